/*
 * Tests the classic toolbar skin by calling its drawing and custom-draw methods directly on a
 * white memory bitmap and then reading pixels back. Canvas owns the bitmap and its context and
 * wraps the context in a CDC for the methods that take one. ClassicSkinTest builds a frame and
 * bar, and ItemPrepaint passes a hand-made NMTBCUSTOMDRAW for the Run button through OnCustomDraw.
 * SetColours gives each state's set distinct reds (text r, border r+1, background r+2), so one
 * pixel or text colour shows which set was applied.
 */
#include <gtest/gtest.h>

#include "data/ToolbarIds.h"
#include "platform/controls/Controls.h"
#include "platform/framework/DC.h"
#include "platform/framework/DockContext.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Shapes.h"
#include "platform/user/User.h"
#include "platform/user/WindowDC.h"
#include "tests/toolkit/ToolbarTestSupport.h"
#include "toolkit/ToolbarSkinClassic.h"

namespace {

using bartest::ToolbarTest;
using platform::ui::TestDriver;

constexpr COLORREF White = RGB(255, 255, 255);

// A white memory canvas to draw a skin's parts on.
class Canvas {
public:
    // The bitmap is made compatible with the screen so it shares its colour format. It is filled
    // white, so any pixel the skin leaves alone reads back as White.
    Canvas(int width, int height)
    {
        HDC screen = GetDC(nullptr);
        dc = CreateCompatibleDC(screen);
        bitmap = CreateCompatibleBitmap(screen, width, height);
        ReleaseDC(nullptr, screen);
        old = SelectObject(dc, bitmap);
        RECT all{0, 0, width, height};
        HBRUSH white = CreateSolidBrush(White);
        FillRect(dc, &all, white);
        DeleteObject(white);
        wrapper.Attach(dc);
    }
    // The wrapper is detached first so the CDC does not own the context. The old object is
    // selected back before the bitmap is deleted, because a bitmap still selected into a context
    // should not be deleted.
    ~Canvas()
    {
        wrapper.Detach();
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    COLORREF At(int x, int y) const { return GetPixel(dc, x, y); }
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ old = nullptr;
    CDC wrapper;
};

class ClassicSkinTest : public ToolbarTest {
protected:
    // The skin is a separate object; each call passes in the bar whose colours and style it should
    // use.
    CTkToolbarSkinClassic skin;
    bartest::NotifiedFrame* frame = nullptr;
    CTkCoolToolBar* bar = nullptr;
    void Make()
    {
        frame = MakeFrame();
        bar = MakeBar(frame);
        ASSERT_NE(bar, nullptr);
    }
    // An item prepaint of the Run button in the given state, drawn on `canvas`.
    LRESULT ItemPrepaint(Canvas& canvas, UINT itemState, NMTBCUSTOMDRAW& record)
    {
        record = NMTBCUSTOMDRAW{};
        record.nmcd.hdr.hwndFrom = bar->m_hWnd;
        record.nmcd.hdr.idFrom = 128;
        record.nmcd.hdr.code = NM_CUSTOMDRAW;
        record.nmcd.dwDrawStage = CDDS_ITEMPREPAINT;
        record.nmcd.hdc = canvas.dc;
        record.nmcd.rc = RECT{4, 4, 28, 26};
        record.nmcd.dwItemSpec = ID_TASK_RUN;
        record.nmcd.uItemState = itemState;
        record.clrText = RGB(1, 2, 3);
        LRESULT answer = -1;
        skin.OnCustomDraw(&record.nmcd.hdr, &answer, bar);
        return answer;
    }
    void SetColours()
    {
        // The comma operator chains three assignments per state: default 10/11/12, hot 20/21/22,
        // selected 30/31/32, checked 40/41/42.
        bar->DefaultTextColor = RGB(10, 0, 0), bar->DefaultBorderColor = RGB(11, 0, 0), bar->DefaultBkColor = RGB(12, 0, 0);
        bar->HotTextColor = RGB(20, 0, 0), bar->HotBorderColor = RGB(21, 0, 0), bar->HotBkColor = RGB(22, 0, 0);
        bar->SelectedTextColor = RGB(30, 0, 0), bar->SelectedBorderColor = RGB(31, 0, 0), bar->SelectedBkColor = RGB(32, 0, 0);
        bar->CheckedTextColor = RGB(40, 0, 0), bar->CheckedBorderColor = RGB(41, 0, 0), bar->CheckedBkColor = RGB(42, 0, 0);
    }
};

TEST_F(ClassicSkinTest, ASeparatorNineOrMorePixelsWideGetsNoLine)
{
    Make();
    COLORREF shadow = GetSysColor(COLOR_BTNSHADOW), highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
    for (int width : {8, 9}) {
        SCOPED_TRACE(width);
        Canvas canvas(40, 30);
        skin.DrawSeparator(&canvas.wrapper, CRect(10, 2, 10 + width, 24), bar);
        // For width 8 the rectangle spans x 10 to 18, so centre is 14. The etched line must be
        // shadow at 13, highlight at 14, and white at 12 and 15. For width 9, no pixel on row 10
        // may change.
        int centre = (10 + 10 + width) / 2;
        if (width == 8) {
            EXPECT_EQ(canvas.At(centre - 1, 10), shadow) << "etched: shadow on the left";
            EXPECT_EQ(canvas.At(centre, 10), highlight) << "highlight on the right";
            EXPECT_EQ(canvas.At(centre - 1, 2), shadow);
            EXPECT_EQ(canvas.At(centre - 2, 10), White);
            EXPECT_EQ(canvas.At(centre + 1, 10), White);
        } else {
            for (int x = 0; x < 40; ++x)
                EXPECT_EQ(canvas.At(x, 10), White) << x;
        }
    }
}

TEST_F(ClassicSkinTest, ItemColoursFollowTheStateWithCheckedAndHotAsSelected)
{
    Make();
    SetColours();
    struct Case {
        const char* name;
        UINT state;
        int red; // of the set: text red, border red + 1, background red + 2
        bool checkedSet;
    };
    // Checked plus hot draws with the selected set (30), not the checked one. Only plain checked
    // uses the checked set, and only that case adds TBCDRF_NOETCHEDEFFECT to the answer.
    const Case cases[] = {
        {"checked and hot", CDIS_CHECKED | CDIS_HOT, 30, false},
        {"checked", CDIS_CHECKED, 40, true},
        {"plain", 0, 10, false},
        {"selected", CDIS_SELECTED, 30, false},
        {"selected and hot", CDIS_SELECTED | CDIS_HOT, 30, false},
        {"hot", CDIS_HOT, 20, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas canvas(40, 30);
        NMTBCUSTOMDRAW record{};
        LRESULT answer = ItemPrepaint(canvas, c.state, record);
        EXPECT_EQ(record.clrText, RGB(c.red, 0, 0));
        EXPECT_EQ(canvas.At(4, 4), RGB(c.red + 1, 0, 0)) << "the border";
        EXPECT_EQ(canvas.At(27, 25), RGB(c.red + 1, 0, 0));
        EXPECT_EQ(canvas.At(5, 5), RGB(c.red + 2, 0, 0)) << "the background inside it";
        EXPECT_EQ(canvas.At(28, 26), White);
        LRESULT expected = CDRF_NOTIFYPOSTPAINT | TBCDRF_NOEDGES | (c.checkedSet ? TBCDRF_NOETCHEDEFFECT : 0);
        EXPECT_EQ(answer, expected);
    }
}

TEST_F(ClassicSkinTest, OldCommonControlsTakeTheTextColourOnTheContext)
{
    // The version is set before Make so the bar is built under common controls 4.70. The hot text
    // colour then goes onto the context with the record untouched, and the answer drops the TBCDRF
    // bits.
    SetComCtlVersion(4, 70);
    Make();
    SetColours();
    Canvas canvas(40, 30);
    NMTBCUSTOMDRAW record{};
    LRESULT answer = ItemPrepaint(canvas, CDIS_HOT, record);
    EXPECT_EQ(record.clrText, RGB(1, 2, 3)) << "the record is left alone";
    EXPECT_EQ(GetTextColor(canvas.dc), RGB(20, 0, 0));
    EXPECT_EQ(answer, CDRF_NOTIFYPOSTPAINT) << "no answer bits the old library does not know";
}

TEST_F(ClassicSkinTest, UnsetColoursChangeNothingButTheAnswers)
{
    Make();
    // With no colours set, each state must leave the record and canvas alone. The canvas is
    // sampled every third pixel, and the answers must be CDRF_NOTIFYPOSTPAINT at item prepaint and
    // 0 at item postpaint.
    for (UINT state : {0u, CDIS_HOT, CDIS_CHECKED, CDIS_CHECKED | CDIS_HOT, CDIS_SELECTED}) {
        SCOPED_TRACE(state);
        Canvas canvas(40, 30);
        NMTBCUSTOMDRAW record{};
        EXPECT_EQ(ItemPrepaint(canvas, state, record), CDRF_NOTIFYPOSTPAINT);
        EXPECT_EQ(record.clrText, RGB(1, 2, 3));
        for (int y = 0; y < 30; y += 3)
            for (int x = 0; x < 40; x += 3)
                ASSERT_EQ(canvas.At(x, y), White) << x << "," << y;
        record.nmcd.dwDrawStage = CDDS_ITEMPOSTPAINT;
        LRESULT answer = -1;
        skin.OnCustomDraw(&record.nmcd.hdr, &answer, bar);
        EXPECT_EQ(answer, 0);
    }
    // At the bar-level prepaint stage the skin must ask for both per-item and post-paint
    // notifications.
    Canvas canvas(40, 30);
    NMTBCUSTOMDRAW record{};
    record.nmcd.hdr = NMHDR{bar->m_hWnd, 128, NM_CUSTOMDRAW};
    record.nmcd.dwDrawStage = CDDS_PREPAINT;
    record.nmcd.hdc = canvas.dc;
    LRESULT answer = -1;
    skin.OnCustomDraw(&record.nmcd.hdr, &answer, bar);
    EXPECT_EQ(answer, CDRF_NOTIFYITEMDRAW | CDRF_NOTIFYPOSTPAINT);
}

TEST_F(ClassicSkinTest, AFrameThatDrawsItselfGetsItsResultReturnedAndNothingIsPainted)
{
    Make();
    SetColours();
    frame->drawsItself = true;
    // Pending paints are pumped before the offer count is read, so only the two ItemPrepaint calls
    // below change it. While drawsItself is set, the frame's 0x1234 answer must come back
    // unchanged with nothing drawn; once cleared, the skin paints normally.
    TestDriver::PumpUntilIdle();
    int offers = frame->customDrawOffers;
    Canvas canvas(40, 30);
    NMTBCUSTOMDRAW record{};
    EXPECT_EQ(ItemPrepaint(canvas, CDIS_HOT, record), 0x1234);
    EXPECT_EQ(frame->customDrawOffers, offers + 1);
    EXPECT_EQ(record.clrText, RGB(1, 2, 3));
    EXPECT_EQ(canvas.At(5, 5), White);
    frame->drawsItself = false;
    EXPECT_EQ(ItemPrepaint(canvas, CDIS_HOT, record), CDRF_NOTIFYPOSTPAINT | TBCDRF_NOEDGES);
    EXPECT_EQ(frame->customDrawOffers, offers + 2);
}

TEST_F(ClassicSkinTest, TheGripperIsTwoRaisedBarsInsideTheBar)
{
    Make();
    COLORREF shadow = GetSysColor(COLOR_BTNSHADOW), highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
    struct Case {
        const char* name;
        DWORD style;
        bool dockContext;
        CRect first; // the first bar's rectangle for a gripper over (0, 0, 40, 30)
    };
    // Across: deflated by 1, one down; a dock context moves it 2 right and its bottom 2 up.
    const Case cases[] = {
        {"on top, docking", CBRS_ALIGN_TOP, true, CRect(3, 2, 6, 28 - 2)},
        {"on top, bottom border", CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM, false, CRect(1, 0, 4, 28 - 2)},
        {"on the left, docking", CBRS_ALIGN_LEFT, true, CRect(2, 2, 38, 5)},
    };
    // Each case may clear the dock context, so it is saved here and put back after the loop.
    CDockContext* context = bar->m_pDockContext;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bar->m_pDockContext = c.dockContext ? context : nullptr;
        DWORD saved = bar->GetBarStyle();
        // The style is written directly and restored right after drawing, so the next case and the
        // teardown see the bar's own style.
        bar->m_dwStyle = c.style;
        Canvas canvas(40, 30);
        skin.DrawGripper(&canvas.wrapper, CRect(0, 0, 40, 30), bar);
        bar->m_dwStyle = saved;
        EXPECT_EQ(canvas.At(c.first.left, c.first.top), highlight);
        EXPECT_EQ(canvas.At(c.first.right - 1, c.first.bottom - 1), shadow);
        bool across = (c.style & CBRS_ORIENT_HORZ) != 0;
        // The second bar lies 3 pixels along the orientation. For "on top, docking" the first
        // spans (3,2)-(6,26), so the second has highlight at (6,2) and shadow at (8,25). For the
        // left case, the offset is 3 downward instead.
        int dx = across ? 3 : 0, dy = across ? 0 : 3;
        EXPECT_EQ(canvas.At(c.first.left + dx, c.first.top + dy), highlight) << "the second bar";
        EXPECT_EQ(canvas.At(c.first.right - 1 + dx, c.first.bottom - 1 + dy), shadow);
    }
    bar->m_pDockContext = context;
    // Floating: no gripper.
    Canvas canvas(40, 30);
    DWORD saved = bar->GetBarStyle();
    // With CBRS_FLOATING the gripper must draw nothing, checked along row 10.
    bar->m_dwStyle = CBRS_ALIGN_TOP | CBRS_FLOATING;
    skin.DrawGripper(&canvas.wrapper, CRect(0, 0, 40, 30), bar);
    bar->m_dwStyle = saved;
    for (int x = 0; x < 40; ++x)
        EXPECT_EQ(canvas.At(x, 10), White);
}

} // namespace
