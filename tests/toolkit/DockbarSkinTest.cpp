// The dock-bar skins: caption and button layout per look, orientation, floating state and the
// bar's caption flags; the client rectangle; splitters; the captions as they are seen.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/display/TestDriver.h"
#include "platform/framework/DockBar.h"
#include "platform/framework/WinApp.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/TextDrawing.h"
#include "platform/user/User.h"
#include "tests/toolkit/SkinTestSupport.h"
#include "tests/toolkit/ToolbarTestSupport.h"
#include "toolkit/DockbarSkin2003.h"
#include "toolkit/DockbarSkinClassic.h"
#include "toolkit/DockbarSkinXP.h"
#include "toolkit/SizableMiniDockFrameWnd.h"
#include "toolkit/Skin2003.h"
#include "toolkit/SkinXP.h"
#include "toolkit/SkinnedApp.h"
#include "toolkit/SizeControlBar.h"
#include "toolkit/SizeDockBar.h"

// Tests for the dock-bar skins of the Classic, Office XP and Office 2003 looks. Each test selects
// a look through the skinned application and docks size bars in the frame that SetUp builds. It
// then calls skin methods directly (caption layout, client-rectangle calculation, splitter,
// caption and button drawing) and checks the resulting rectangles, canvas pixels or live GDI
// object counts, or saves snapshots of the whole frame. Table-driven tests reuse one bar and
// overwrite its flags and style in every case. This PrintTo lets gtest show CRect values in
// failure messages.
void PrintTo(const CRect& rect, std::ostream* out)
{
    *out << "(" << rect.left << ", " << rect.top << ", " << rect.right << ", " << rect.bottom << ")";
}

namespace {

using platform::ui::TestDriver;
using skintest::Canvas;
using skintest::Rgb;

// The splitter tests expect this colour at pixels that no drawing reached; they check it on
// canvases made without a fill colour.
constexpr COLORREF Untouched = RGB(255, 0, 255);

// Gives each test a skinned application and a 700 by 500 size-docking frame, made fresh for that
// test.
class DockbarSkinTest : public bartest::SizeDockingTest {
protected:
    // Creating a CTkSkinnedApp here is what makes the static_cast in Skinned valid.
    std::unique_ptr<CWinApp> MakeApp() override { return std::make_unique<CTkSkinnedApp>(); }
    CTkSkinnedApp& Skinned() { return static_cast<CTkSkinnedApp&>(*app); }

    // Because this is an ASSERT inside SetUp, gtest skips the test body when the frame could not
    // be made, so tests can use frame without checking it.
    void SetUp() override
    {
        ToolbarTest::SetUp();
        frame = MakeSizeDockingFrame(u"Docking", 40, 30, 700, 500);
        ASSERT_NE(frame, nullptr);
    }
    // Returns whatever DockNewSizeBar gives, which may be null; each test asserts on the result
    // before using it.
    CTkSizeControlBar* MakeSizeBar(UINT dockId, CSize size = CSize(200, 120), const char16_t* title = u"Pane", DWORD flags = 0)
    {
        return DockNewSizeBar(dockId, size, title, flags);
    }

    // A failed selection only records an EXPECT failure, so the returned dock-bar skin may then
    // belong to the look that was current before.
    CTkDockbarSkin* Skin(LPCWSTR name)
    {
        EXPECT_TRUE(Skinned().SelectSkin(name));
        return Skinned().GetCurrentSkin()->GetDockbarSkin();
    }
};

// The skin computes rectangles in the bar's client coordinates, so this window rectangle usually
// has a negative top-left. Subtracting that corner maps skin rectangles onto a canvas the size of
// the window.
CRect WindowInClient(CWnd* bar)
{
    CRect rect;
    bar->GetWindowRect(&rect);
    bar->ScreenToClient(&rect);
    return rect;
}

// A rectangle given from the window rectangle's edges: a negative left or top counts from the
// far edge, as does a right or bottom of zero or less; other values count from the near edge.
struct Edge {
    // Each value is an offset from one edge of the window rectangle, chosen by its sign as
    // described above.
    int left, top, right, bottom;
    // Marks the expected result of a button or caption that is not laid out at all; In then yields
    // an empty CRect.
    bool empty = false;
    // Example with w = (0, 0, 200, 300): {-16, 5, -5, 16} gives (184, 5, 195, 16). Left -16 counts
    // from the right edge, top 5 from the top, right -5 from the right, and bottom 16 from the
    // top.
    CRect In(const CRect& w) const
    {
        if (empty)
            return CRect();
        // A left of 0 counts from the near edge, but a right of 0 counts from the far edge. So {5,
        // 5, -5, -5} is the window inset by 5 on every side.
        return CRect(left < 0 ? w.right + left : w.left + left, top < 0 ? w.bottom + top : w.top + top,
                     right <= 0 ? w.right + right : w.left + right, bottom <= 0 ? w.bottom + bottom : w.top + bottom);
    }
};
// The zeros are never read, because empty short-circuits In.
constexpr Edge None{0, 0, 0, 0, true};

TEST_F(DockbarSkinTest, CaptionAndButtonsAreLaidOutPerLookOrientationStateAndFlags)
{
    CTkSizeControlBar* bar = MakeSizeBar(AFX_IDW_DOCKBAR_LEFT, CSize(200, 300));
    ASSERT_NE(bar, nullptr);
    // Keeps every style bit except alignment and floating, so each case sets exactly those two.
    const DWORD docked = bar->GetBarStyle() & ~(CBRS_ALIGN_ANY | CBRS_FLOATING);
    struct Case {
        const char* name;
        LPCWSTR skin;
        DWORD align;
        bool floating;
        DWORD flags;
        Edge caption, close, max;
    };
    // Flags 0x40 and 0x80 drop the close and maximise buttons, and 0x20 drops the caption; when
    // one button goes, the other takes the far slot. Worked classic left: close spans R-16 to R-5
    // (11 wide), a gap of 2, max spans R-29 to R-18, and the caption ends at R-31, two pixels
    // short of max. With the top alignment the same run goes downward from the top edge.
    const Case cases[] = {
        // Classic: 11-pixel caption inside a 5-pixel margin, buttons 11 square with a gap of 2.
        {"classic left", u"Classic", CBRS_ALIGN_LEFT, false, 0, {5, 5, -31, 16}, {-16, 5, -5, 16}, {-29, 5, -18, 16}},
        {"classic left no close", u"Classic", CBRS_ALIGN_LEFT, false, 0x40, {5, 5, -18, 16}, None, {-16, 5, -5, 16}},
        {"classic left no max", u"Classic", CBRS_ALIGN_LEFT, false, 0x80, {5, 5, -18, 16}, {-16, 5, -5, 16}, None},
        {"classic top", u"Classic", CBRS_ALIGN_TOP, false, 0, {5, 31, 16, -5}, {5, 5, 16, 16}, {5, 18, 16, 29}},
        {"classic top no close", u"Classic", CBRS_ALIGN_TOP, false, 0x40, {5, 18, 16, -5}, None, {5, 5, 16, 16}},
        {"classic floating", u"Classic", CBRS_ALIGN_LEFT, true, 0, {5, 5, -5, -5}, None, None},
        {"classic no caption", u"Classic", CBRS_ALIGN_TOP, false, 0x20, {5, 5, -5, -5}, None, None},
        // XP: Classic's rules with a gap of 3.
        {"xp left", u"Office XP", CBRS_ALIGN_LEFT, false, 0, {5, 5, -33, 16}, {-16, 5, -5, 16}, {-30, 5, -19, 16}},
        {"xp bottom", u"Office XP", CBRS_ALIGN_BOTTOM, false, 0, {5, 33, 16, -5}, {5, 5, 16, 16}, {5, 19, 16, 30}},
        {"xp bottom no both", u"Office XP", CBRS_ALIGN_BOTTOM, false, 0xC0, {5, 5, 16, -5}, None, None},
        // 2003: a 24-pixel caption, 11-pixel squares 14 apart.
        {"2003 left", u"Office 2003", CBRS_ALIGN_LEFT, false, 0, {2, 0, -2, 24}, {-19, 7, -8, 18}, {-33, 7, -22, 18}},
        {"2003 left no close", u"Office 2003", CBRS_ALIGN_LEFT, false, 0x40, {2, 0, -2, 24}, None, {-19, 7, -8, 18}},
        {"2003 top", u"Office 2003", CBRS_ALIGN_TOP, false, 0, {0, 2, 24, -2}, {7, 9, 18, 20}, {7, 23, 18, 34}},
        {"2003 top no close", u"Office 2003", CBRS_ALIGN_TOP, false, 0x40, {0, 2, 24, -2}, None, {7, 9, 18, 20}},
        {"2003 top no max", u"Office 2003", CBRS_ALIGN_TOP, false, 0x80, {0, 2, 24, -2}, {7, 9, 18, 20}, None},
        {"2003 floating", u"Office 2003", CBRS_ALIGN_LEFT, true, 0, {2, 0, -2, 24}, None, None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTkDockbarSkin* skin = Skin(c.skin);
        ASSERT_NE(skin, nullptr);
        // Each case overwrites the shared bar's flags and style, so no case depends on the one
        // before it.
        bar->BarFlags = c.flags;
        bar->SetBarStyle(docked | c.align | (c.floating ? CBRS_FLOATING : 0));
        // Set to TRUE beforehand so that the check below shows LayoutCaption itself clears it.
        bar->HasGripper = TRUE;
        skin->LayoutCaption(bar);
        // The window rectangle is read per case, after layout, since it can change with style.
        const CRect w = WindowInClient(bar);
        EXPECT_EQ(bar->CaptionRect, c.caption.In(w));
        EXPECT_EQ(bar->CloseButtonRect, c.close.In(w));
        EXPECT_EQ(bar->MaxButtonRect, c.max.In(w));
        EXPECT_FALSE(bar->HasGripper) << "laying out resets the caption-layout flag";
    }
    // Leaves the bar docked left with no flags, as it was made.
    bar->BarFlags = 0;
    bar->SetBarStyle(docked | CBRS_ALIGN_LEFT);
}

// CalcClientRect shrinks a given rectangle by a 5-pixel margin and by the caption depth on the
// caption's side, and sets HasGripper when it reserved a caption.
TEST_F(DockbarSkinTest, TheClientRectangleLeavesTheCaptionDepthButNeverPassesTheFarEdge)
{
    CTkSizeControlBar* bar = MakeSizeBar(AFX_IDW_DOCKBAR_LEFT);
    ASSERT_NE(bar, nullptr);
    const DWORD docked = bar->GetBarStyle() & ~(CBRS_ALIGN_ANY | CBRS_FLOATING);
    struct Case {
        const char* name;
        LPCWSTR skin;
        DWORD align;
        bool floating;
        DWORD flags;
        CRect in;
        CRect out;
        BOOL gripper;
    };
    // Classic left: top = 5 margin + 11 caption + 5 = 21. For 2003 it is 5 + 24 = 29. Top or
    // bottom docking moves that depth to the left side. In the 20-pixel cases 21 would pass the
    // far edge at 20 - 5 = 15, so the caption side stops at 15 and leaves an empty rectangle.
    const Case cases[] = {
        {"classic left", u"Classic", CBRS_ALIGN_LEFT, false, 0, {0, 0, 200, 100}, {5, 21, 195, 95}, TRUE},
        {"classic top", u"Classic", CBRS_ALIGN_TOP, false, 0, {0, 0, 200, 100}, {21, 5, 195, 95}, TRUE},
        {"xp left", u"Office XP", CBRS_ALIGN_RIGHT, false, 0, {0, 0, 200, 100}, {5, 21, 195, 95}, TRUE},
        {"2003 left", u"Office 2003", CBRS_ALIGN_LEFT, false, 0, {0, 0, 200, 100}, {5, 29, 195, 95}, TRUE},
        {"2003 bottom", u"Office 2003", CBRS_ALIGN_BOTTOM, false, 0, {0, 0, 200, 100}, {29, 5, 195, 95}, TRUE},
        {"floating", u"Office 2003", CBRS_ALIGN_LEFT, true, 0, {0, 0, 200, 100}, {5, 5, 195, 95}, FALSE},
        {"no caption", u"Classic", CBRS_ALIGN_LEFT, false, 0x20, {0, 0, 200, 100}, {5, 5, 195, 95}, FALSE},
        // A 20-pixel bar: the caption stops at the far edge.
        {"classic 20 left", u"Classic", CBRS_ALIGN_LEFT, false, 0, {0, 0, 20, 20}, {5, 15, 15, 15}, TRUE},
        {"2003 20 top", u"Office 2003", CBRS_ALIGN_TOP, false, 0, {0, 0, 20, 20}, {15, 5, 15, 15}, TRUE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTkDockbarSkin* skin = Skin(c.skin);
        ASSERT_NE(skin, nullptr);
        bar->BarFlags = c.flags;
        bar->SetBarStyle(docked | c.align | (c.floating ? CBRS_FLOATING : 0));
        // Cleared first so that a TRUE result shows CalcClientRect set the flag.
        bar->HasGripper = FALSE;
        CRect rect = c.in;
        skin->CalcClientRect(rect, bar);
        EXPECT_EQ(rect, c.out);
        EXPECT_EQ(bar->HasGripper, c.gripper);
    }
    bar->BarFlags = 0;
    bar->SetBarStyle(docked | CBRS_ALIGN_LEFT);
}

TEST_F(DockbarSkinTest, SplittersOfTheFlatLooksAreFilledNoFurtherThan8000Pixels)
{
    struct Case {
        LPCWSTR skin;
        int orientation;
    };
    // The flat looks are checked for length limits; only XP also gets a horizontal splitter.
    for (const Case& c : {Case{u"Office XP", TkDockSplitter::Vertical}, Case{u"Office 2003", TkDockSplitter::Vertical},
                          Case{u"Office XP", TkDockSplitter::Horizontal}}) {
        SCOPED_TRACE(testing::Message() << (c.skin == std::u16string_view(u"Office XP") ? "xp " : "2003 ") << c.orientation);
        CTkDockbarSkin* skin = Skin(c.skin);
        ASSERT_NE(skin, nullptr);
        // This cast must succeed for the 2003 look too, since the assertion covers both flat
        // cases; CTkSkin2003 is therefore a CTkSkinXP.
        auto* xp = dynamic_cast<CTkSkinXP*>(Skinned().GetCurrentSkin());
        ASSERT_NE(xp, nullptr);
        auto* in2003 = dynamic_cast<CTkSkin2003*>(xp);
        // 2003 fills with its own dock background and separator colours; XP uses the system button
        // face and its separator colour.
        const COLORREF face = in2003 ? in2003->GetDockBackgroundColor() : GetSysColor(COLOR_BTNFACE);
        const COLORREF line = in2003 ? in2003->GetDockSeparatorColor() : xp->GetSeparatorColor();
        // 9010 rows give room to look at pixels past row 8000.
        Canvas canvas(c.orientation == TkDockSplitter::Vertical ? 20 : 400, 9010);
        TkDockSplitter splitter;
        splitter.orientation = c.orientation;
        // The vertical splitter runs from row 0 to 9000. The horizontal one lies in rows 8990 to
        // 8998, wholly past 8000.
        splitter.rect = c.orientation == TkDockSplitter::Vertical ? CRect(2, 0, 10, 9000) : CRect(0, 8990, 400, 8998);
        skin->DrawSplitter(canvas.dc(), splitter, nullptr);
        if (c.orientation == TkDockSplitter::Vertical) {
            // x = 3 is inside the splitter's span of 2 to 10, beside the line; x = 6 is its
            // middle.
            EXPECT_EQ(Rgb(canvas.Pixel(3, 7999)), Rgb(face));
            EXPECT_EQ(Rgb(canvas.Pixel(6, 7999)), Rgb(line)) << "the line through the middle";
            // Row 7999 is filled and row 8000 is not, so the fill stops at exactly 8000 rows.
            EXPECT_EQ(Rgb(canvas.Pixel(3, 8000)), Rgb(Untouched)) << "nothing below 8000";
            EXPECT_EQ(Rgb(canvas.Pixel(6, 8500)), Rgb(Untouched));
        } else {
            EXPECT_EQ(Rgb(canvas.Pixel(10, 8991)), Rgb(Untouched)) << "a splitter wholly below 8000 draws nothing";
        }
    }
    // Classic: four one-pixel lines along the splitter, however long.
    CTkDockbarSkin* classic = Skin(u"Classic");
    // Classic is checked at row 8990 to show that it, unlike the flat looks, draws past 8000.
    Canvas canvas(20, 9010);
    TkDockSplitter splitter{CRect(2, 0, 10, 9000), TkDockSplitter::Vertical};
    classic->DrawSplitter(canvas.dc(), splitter, nullptr);
    // The lines sit at x 3 and 4 beside the left edge and at x 9 and 8 beside the right edge; each
    // is paired with the colour at the same index.
    const int xs[] = {3, 4, 9, 8};
    const int colours[] = {COLOR_BTNFACE, COLOR_BTNHIGHLIGHT, COLOR_WINDOWFRAME, COLOR_BTNSHADOW};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Rgb(canvas.Pixel(xs[i], 8990)), Rgb(GetSysColor(colours[i]))) << xs[i];
    EXPECT_EQ(Rgb(canvas.Pixel(6, 100)), Rgb(Untouched)) << "between the lines nothing";
}

// A docked bar's caption drawn into a canvas of its window's size, with its buttons.
void DrawCaptionArea(CTkDockbarSkin* skin, CTkSizeControlBar* bar, Canvas& canvas)
{
    // Layout comes first so that the caption and button rectangles the drawing calls read are
    // current.
    skin->LayoutCaption(bar);
    skin->DrawCaption(canvas.dc(), bar);
    skin->DrawCloseButton(canvas.dc(), bar);
    skin->DrawResizeButton(canvas.dc(), bar);
}

TEST_F(DockbarSkinTest, TheGripperIsDrawnOnlyWhereMoreThanFivePixelsRemainAfterTheTitle)
{
    for (LPCWSTR look : {u"Classic", u"Office XP"}) {
        CTkDockbarSkin* skin = Skin(look);
        // Flag 0xC0 removes both buttons, so the caption runs to the bar's far edge and only title
        // and gripper share it.
        CTkSizeControlBar* bar = MakeSizeBar(AFX_IDW_DOCKBAR_LEFT, CSize(200, 200), u"Pane", 0xC0);
        ASSERT_NE(bar, nullptr);
        const CRect w = WindowInClient(bar);
        // A long title leaves no room; an empty one leaves the whole caption.
        for (const char16_t* title : {u"", u"A title much longer than any caption of this bar could hold"}) {
            SCOPED_TRACE(testing::Message() << (look[0] == u'C' ? "classic " : "xp ") << (title[0] ? "long" : "empty"));
            bar->SetWindowText(title);
            // Filled with the button face, so any pixel of another colour counts as a mark.
            Canvas canvas(w.Width(), w.Height(), GetSysColor(COLOR_BTNFACE));
            DrawCaptionArea(skin, bar, canvas);
            CRect caption = bar->CaptionRect;
            // Moves the caption from client coordinates into canvas coordinates.
            caption.OffsetRect(-w.left, -w.top);
            int marks = 0;
            // Scans one column 8 pixels in from the caption's end. The mask keeps the low 24 bits,
            // the form this comparison uses.
            for (int y = caption.top; y < caption.bottom; ++y)
                if (canvas.Pixel(caption.right - 8, y) != (GetSysColor(COLOR_BTNFACE) & 0xFFFFFF))
                    ++marks;
            if (title[0])
                EXPECT_EQ(marks, 0) << "no gripper past a title that fills the caption";
            else
                EXPECT_GT(marks, 0) << "a gripper along the caption";
        }
    }
}

// The box around the pixels of exactly one colour (those the text covers fully).
CRect InkBox(Canvas& canvas, const CRect& area, COLORREF colour)
{
    // Empty when no pixel matches; callers assert on that.
    CRect box;
    // The first match seeds a one-pixel box; later matches only widen it.
    bool any = false;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (canvas.Pixel(x, y) == (colour & 0xFFFFFF)) {
                // Right and bottom are exclusive, hence x + 1 and y + 1.
                box = any ? CRect(std::min<LONG>(box.left, x), std::min<LONG>(box.top, y), std::max<LONG>(box.right, x + 1),
                                  std::max<LONG>(box.bottom, y + 1))
                          : CRect(x, y, x + 1, y + 1);
                any = true;
            }
    return box;
}

// The box around every pixel that is not the background.
CRect MarkBox(Canvas& canvas, const CRect& area, COLORREF background)
{
    // A one-pixel box is not empty, so IsRectEmpty tells the first mark from the later ones.
    CRect box;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (canvas.Pixel(x, y) != (background & 0xFFFFFF))
                box = box.IsRectEmpty() ? CRect(x, y, x + 1, y + 1)
                                        : CRect(std::min<LONG>(box.left, x), std::min<LONG>(box.top, y),
                                                std::max<LONG>(box.right, x + 1), std::max<LONG>(box.bottom, y + 1));
    // Empty when every pixel in the area is the background.
    return box;
}

// The title as a font of the given face, size and turn writes it, away from any skin.
struct TitleInk {
    // Measured with the upright font, so cx is always the length along the text, whatever the
    // turn.
    CSize extent; // along the text, across it
    // Only pixels exactly in the text colour count; partly covered edge pixels are left out.
    CSize ink;    // the box of its fully covered pixels
};
// Creates the point font, copies its LOGFONT and sets escapement and orientation to 900 when
// turned. The units are tenths of a degree, so 900 writes the text upward.
TitleInk ReferenceTitle(const char16_t* text, const char16_t* face, int tenths, bool turned, COLORREF colour)
{
    Canvas canvas(300, 300, GetSysColor(COLOR_BTNFACE));
    CFont upright;
    EXPECT_TRUE(upright.CreatePointFont(tenths, face, canvas.dc()));
    LOGFONTW logFont{};
    upright.GetLogFont(&logFont);
    // Turned text rises from its start point, which is why it is drawn from y = 260 instead of 40;
    // that keeps it inside the 300-pixel canvas.
    logFont.lfEscapement = logFont.lfOrientation = turned ? 900 : 0;
    CFont font;
    EXPECT_TRUE(font.CreateFontIndirect(&logFont));
    TitleInk result;
    CFont* old = canvas.dc()->SelectObject(&upright);
    const int length = static_cast<int>(std::char_traits<char16_t>::length(text));
    SIZE size{};
    ::GetTextExtentPoint32W(canvas.dc()->GetSafeHdc(), text, length, &size);
    result.extent = CSize(size.cx, size.cy);
    canvas.dc()->SelectObject(&font);
    canvas.dc()->SetTextColor(colour);
    canvas.dc()->SetBkMode(TRANSPARENT);
    ::TextOutW(canvas.dc()->GetSafeHdc(), 40, turned ? 260 : 40, text, length);
    // Restores the dc's first font before the two CFont objects are destroyed at return. They are
    // declared after the canvas, so they go first.
    canvas.dc()->SelectObject(old);
    // Only the size is kept, so where the text landed on this canvas does not matter.
    result.ink = InkBox(canvas, CRect(0, 0, 300, 300), colour).Size();
    return result;
}

TEST_F(DockbarSkinTest, ACaptionsTitleHasItsLooksFaceTurnAndColourAndTheGripperStartsThreePixelsPastIt)
{
    CTkSizeControlBar* left = MakeSizeBar(AFX_IDW_DOCKBAR_LEFT, CSize(220, 200), u"Trace");
    // A bottom-docked bar carries its caption down the left side, so its title is the turned one.
    CTkSizeControlBar* bottom = MakeSizeBar(AFX_IDW_DOCKBAR_BOTTOM, CSize(220, 200), u"Trace");
    ASSERT_TRUE(left && bottom);
    struct Case {
        LPCWSTR look;
        bool turned;
        bool active;
        const char16_t* face;
        int tenths;
        int colourIndex;
        int deflateX, deflateY; // of the caption before the title's place
    };
    const Case cases[] = {
        {u"Classic", false, true, u"Arial", 100, COLOR_ACTIVECAPTION, 2, 2},
        {u"Classic", false, false, u"Arial", 100, COLOR_INACTIVECAPTION, 2, 2},
        {u"Classic", true, true, u"Arial", 100, COLOR_ACTIVECAPTION, 2, 2},
        {u"Office XP", false, true, u"Tahoma BOLD", 85, COLOR_WINDOWTEXT, 4, 2},
        {u"Office XP", true, false, u"Tahoma BOLD", 85, COLOR_WINDOWTEXT, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.look[0] == u'C' ? "classic" : "xp") << (c.turned ? " turned" : " upright")
                                        << (c.active ? " active" : " inactive"));
        CTkDockbarSkin* skin = Skin(c.look);
        CTkSizeControlBar* bar = c.turned ? bottom : left;
        // Active chooses between the active and inactive caption colours that the Classic cases
        // expect.
        bar->Active = c.active ? TRUE : FALSE;
        const CRect w = WindowInClient(bar);
        Canvas canvas(w.Width(), w.Height(), GetSysColor(COLOR_BTNFACE));
        skin->LayoutCaption(bar);
        skin->DrawCaption(canvas.dc(), bar);
        CRect caption = bar->CaptionRect;
        caption.OffsetRect(-w.left, -w.top);
        // Removes the look's inset around the title before the expected positions are measured
        // from the caption's edges.
        caption.DeflateRect(c.deflateX, c.deflateY);
        const COLORREF colour = GetSysColor(c.colourIndex);
        const TitleInk own = ReferenceTitle(u"Trace", c.face, c.tenths, c.turned, colour);
        // The title's place: from 6 pixels into the caption (up from its bottom when turned) for
        // the measured length of the look's font; the gripper lies past it.
        const int titleEnd = c.turned ? caption.bottom - 6 - own.extent.cx : caption.left + 6 + own.extent.cx;
        const CRect titleArea = c.turned ? CRect(caption.left, titleEnd, caption.right, caption.bottom)
                                         : CRect(caption.left, caption.top, titleEnd, caption.bottom);
        const CRect ink = InkBox(canvas, titleArea, colour);
        ASSERT_FALSE(ink.IsRectEmpty()) << "the title is written in " << Rgb(colour);
        // Face, size and turn: along the text the ink is as long as the look's font makes it, and
        // no longer across than that font (a low caption cuts it).
        const int along = c.turned ? ink.Height() : ink.Width();
        const int across = c.turned ? ink.Width() : ink.Height();
        // Ink length may differ by one pixel from the reference rendering.
        EXPECT_NEAR(along, c.turned ? own.ink.cy : own.ink.cx, 1);
        EXPECT_LE(across, c.turned ? own.ink.cx : own.ink.cy);
        // Measures the same title in the other look's font so the length check can tell the two
        // fonts apart.
        const TitleInk other = ReferenceTitle(u"Trace", c.look[0] == u'C' ? u"Tahoma BOLD" : u"Arial",
                                              c.look[0] == u'C' ? 85 : 100, c.turned, colour);
        // Fails if the two fonts would produce lengths within one pixel, which would make the face
        // check meaningless.
        EXPECT_GT(std::abs(along - (c.turned ? other.ink.cy : other.ink.cx)), 1) << "the other look's font is another length";
        // The gripper's near edge: 3 pixels past the title's measured end.
        const CRect gripperArea = c.turned ? CRect(caption.left, caption.top, caption.right, titleEnd)
                                           : CRect(titleEnd, caption.top, caption.right, caption.bottom);
        const CRect marks = MarkBox(canvas, gripperArea, GetSysColor(COLOR_BTNFACE));
        ASSERT_FALSE(marks.IsRectEmpty());
        if (c.turned)
            EXPECT_EQ(marks.bottom, titleEnd - 3);
        else
            EXPECT_EQ(marks.left, titleEnd + 3);
    }
    // Leaves both bars inactive, as they were made.
    left->Active = bottom->Active = FALSE;
}

TEST_F(DockbarSkinTest, TheClassicCloseButtonIsPushedOnlyForItsOwnCode)
{
    CTkDockbarSkin* skin = Skin(u"Classic");
    CTkSizeControlBar* bar = MakeSizeBar(AFX_IDW_DOCKBAR_LEFT, CSize(200, 200));
    ASSERT_NE(bar, nullptr);
    const CRect w = WindowInClient(bar);
    skin->LayoutCaption(bar);
    // Draws only the close button onto a fresh canvas and returns its pixels row by row, so two
    // calls compare pixel for pixel.
    auto draw = [&](int pressed) {
        bar->PressedButton = pressed;
        Canvas canvas(w.Width(), w.Height());
        skin->DrawCloseButton(canvas.dc(), bar);
        CRect close = bar->CloseButtonRect;
        close.OffsetRect(-w.left, -w.top);
        std::vector<COLORREF> pixels;
        for (int y = close.top; y < close.bottom; ++y)
            for (int x = close.left; x < close.right; ++x)
                pixels.push_back(canvas.Pixel(x, y));
        return pixels;
    };
    const auto normal = draw(TKSCB_PRESSED_NONE);
    EXPECT_NE(draw(TKSCB_PRESSED_CLOSE), normal) << "-3 pushes the close button";
    // Pressing the maximise button must leave the close button drawn exactly as unpressed.
    EXPECT_EQ(draw(TKSCB_PRESSED_MAXIMIZE), normal) << "-2 is the other button's";
    // Leaves the bar with no button pressed, as it was made.
    bar->PressedButton = TKSCB_PRESSED_NONE;
}

TEST_F(DockbarSkinTest, The2003GradientIsOneAcrossNeighbouringDockBars)
{
    Skin(u"Office 2003");
    auto* skin = dynamic_cast<CTkSkin2003*>(Skinned().GetCurrentSkin());
    ASSERT_NE(skin, nullptr);
    auto* top = dynamic_cast<CTkSizeDockBar*>(frame->GetControlBar(AFX_IDW_DOCKBAR_TOP));
    auto* bottom = dynamic_cast<CTkSizeDockBar*>(frame->GetControlBar(AFX_IDW_DOCKBAR_BOTTOM));
    ASSERT_TRUE(top && bottom);
    // Both painted from the frame's left: one screen x gives one colour.
    for (CTkSizeDockBar* dockBar : {top, bottom}) {
        // Gives both dock bars the same 600 by 30 size while keeping their positions, so one
        // screen x lies inside each.
        dockBar->SetWindowPos(nullptr, 0, 0, 600, 30, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // Paints a dock bar's whole window with its top-left screen point as the origin. It reads row
    // 5 at a screen x converted into canvas x.
    auto colourAt = [&](CTkSizeDockBar* dockBar, int screenX) {
        CRect window;
        dockBar->GetWindowRect(&window);
        Canvas canvas(window.Width(), window.Height());
        CRect whole(0, 0, window.Width(), window.Height());
        skin->FillMenuBarGradient(canvas.dc(), whole, dockBar, window.TopLeft());
        return canvas.Pixel(screenX - window.left, 5);
    };
    CRect topWindow;
    top->GetWindowRect(&topWindow);
    const int x = topWindow.left + 150;
    // Equal colours at one screen x show both bars are painted on one shared gradient.
    EXPECT_EQ(Rgb(colourAt(top, x)), Rgb(colourAt(bottom, x)));
    // A point 200 pixels further along must differ, or the equality above would also pass for a
    // flat fill.
    EXPECT_NE(Rgb(colourAt(top, x)), Rgb(colourAt(top, x + 200))) << "a gradient, not one colour";
}

} // namespace

namespace {

TEST_F(DockbarSkinTest, BarsDockedLeftAndBottomInEachLook)
{
    CTkSizeControlBar* left = MakeSizeBar(AFX_IDW_DOCKBAR_LEFT, CSize(180, 200), u"Folders");
    // This bar is active and uses the system caption colours, so the snapshots show that caption
    // style.
    CTkSizeControlBar* solid = MakeSizeBar(AFX_IDW_DOCKBAR_LEFT, CSize(180, 200), u"Active", TKSCB_SYSTEM_CAPTION_COLOURS);
    CTkSizeControlBar* bottom = MakeSizeBar(AFX_IDW_DOCKBAR_BOTTOM, CSize(300, 110), u"Output");
    CTkSizeControlBar* bare = MakeSizeBar(AFX_IDW_DOCKBAR_BOTTOM, CSize(300, 110), u"No buttons", 0xC0);
    ASSERT_TRUE(left && solid && bottom && bare);
    solid->Active = TRUE;
    // The close button is drawn pressed in every look's snapshot.
    bottom->PressedButton = TKSCB_PRESSED_CLOSE;
    for (auto [look, name] : {std::pair{u"Classic", "classic"}, std::pair{u"Office XP", "xp"}, std::pair{u"Office 2003", "2003"}}) {
        ASSERT_TRUE(Skinned().SelectSkin(look));
        // The caption depth differs per look (24 pixels for 2003), so the layout is redone before
        // painting.
        frame->RecalcLayout();
        ::RedrawWindow(frame->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        TestDriver::PumpUntilIdle();
        // One snapshot per look, named after it.
        bartest::SaveSnapshot(frame->m_hWnd, std::string("dockbar-docked-") + name);
    }
}

} // namespace

namespace {

TEST_F(DockbarSkinTest, CaptionPaintsLeaveNoTurnedFontBrushOrBitmapBehind)
{
    CTkSizeControlBar* vertical = MakeSizeBar(AFX_IDW_DOCKBAR_LEFT, CSize(180, 200), u"Folders");
    CTkSizeControlBar* horizontal = MakeSizeBar(AFX_IDW_DOCKBAR_BOTTOM, CSize(300, 110), u"Output", TKSCB_SYSTEM_CAPTION_COLOURS);
    ASSERT_TRUE(vertical && horizontal);
    for (LPCWSTR look : {u"Classic", u"Office XP", u"Office 2003"}) {
        CTkDockbarSkin* skin = Skin(look);
        frame->RecalcLayout();
        // One round first: what a look makes once (its fonts) is not a paint's.
        Canvas canvas(400, 300);
        for (CTkSizeControlBar* bar : {vertical, horizontal})
            DrawCaptionArea(skin, bar, canvas);
        // After 50 rounds of caption, button, non-client and top-dock-bar painting, the live count
        // must be back to this.
        const std::size_t before = platform::ui::LiveGdiObjectCount();
        for (int i = 0; i < 50; ++i) {
            for (CTkSizeControlBar* bar : {vertical, horizontal}) {
                DrawCaptionArea(skin, bar, canvas);
                ::SendMessageW(bar->m_hWnd, WM_NCPAINT, 1, 0);
            }
            // Paints the top dock bar's non-client area through the skin.
            skin->DrawNonClient(dynamic_cast<CTkSizeDockBar*>(frame->GetControlBar(AFX_IDW_DOCKBAR_TOP)));
        }
        // Any GDI object made in a paint and not deleted raises the count and fails the check for
        // that look.
        EXPECT_EQ(platform::ui::LiveGdiObjectCount(), before) << "look " << (look[0] == u'C' ? "classic" : "office");
    }
}

// A set without dock-bar, mini-frame or frame skins.
class BareSet : public CTkSkin {
public:
    // The name is what SelectSkin looks up below.
    BareSet() { m_strName = u"Bare"; }
};

TEST_F(DockbarSkinTest, ASetWithoutTheseSkinsLeavesBarsAndFloatingFramesToTheirDefaults)
{
    // The set defines no dock-bar, mini-frame or frame skin, so every such lookup returns null.
    Skinned().AddSkin(new BareSet);
    ASSERT_TRUE(Skinned().SelectSkin(u"Bare"));
    // Set before floating so that FloatControlBar builds the floating frame of this class, which
    // the cast below requires.
    frame->m_pFloatingFrameClass = RUNTIME_CLASS(CTkSizableMiniDockFrameWnd);
    CTkSizeControlBar* docked = MakeSizeBar(AFX_IDW_DOCKBAR_LEFT, CSize(180, 200), u"Docked");
    CTkSizeControlBar* floating = MakeSizeBar(AFX_IDW_DOCKBAR_LEFT, CSize(180, 200), u"Floating");
    ASSERT_TRUE(docked && floating);
    // With the bare set current, the bar has no dock-bar skin to use.
    EXPECT_EQ(docked->GetDockbarSkin(), nullptr);
    frame->FloatControlBar(floating, CPoint(300, 300));
    TestDriver::PumpUntilIdle();
    auto* mini = dynamic_cast<CTkSizableMiniDockFrameWnd*>(floating->GetParentFrame());
    ASSERT_NE(mini, nullptr);
    // The mini-frame likewise has no skin, so its handlers must fall back to their defaults.
    EXPECT_EQ(mini->GetMiniFrameSkin(), nullptr);
    // Every message that asks the skin is handled by default.
    for (UINT message : {WM_NCPAINT, WM_NCACTIVATE, WM_NCMOUSEMOVE})
        mini->SendMessage(message, 1, 0);
    ::RedrawWindow(frame->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    TestDriver::PumpUntilIdle();
    // The snapshot records the default-drawn floating frame.
    bartest::SaveSnapshot(mini->m_hWnd, "miniframe-bare-set");
    // Docks the bar again so the test ends with no floating frame.
    frame->DockControlBar(floating, AFX_IDW_DOCKBAR_LEFT);
    TestDriver::PumpUntilIdle();
}

} // namespace
