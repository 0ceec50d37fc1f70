// The skinned status bar: its pane layout, inner rectangles, progress panes and bitmap panes, and
// its paint under each skin set (and under its own Classic skin when no set is current).

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/controls/Controls.h"
#include "platform/controls/ProgressBarCodes.h"
#include "platform/controls/StatusBar.h"
#include "platform/framework/FrameWnd.h"
#include "platform/gdi/Blits.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Shapes.h"
#include "platform/user/Input.h"
#include "platform/user/User.h"
#include "platform/user/WindowDC.h"
#include "tests/toolkit/SkinTestSupport.h"
#include "tests/toolkit/SkinnedTestApplication.h"
#include "tests/toolkit/ToolbarTestSupport.h"
#include "toolkit/Skin2003.h"
#include "toolkit/SkinnedApp.h"
#include "toolkit/SkinnedStatusBar.h"
#include "toolkit/StatusbarSkins.h"

namespace {

using platform::ui::TestDriver;
using skintest::Canvas;
using skintest::Rgb;
using skintest::ScreenPixel;

// The bar's per-pane records are filled as the skinned application fills them.
using TestStatusBar = skinapp::AppStatusBar;
using skinapp::MakePaneBitmap;

struct Borders {
    int horizontal, vertical, gap;
};

// SB_GETBORDERS fills three ints in order: the horizontal border, the vertical border and the gap
// between panes.
Borders BordersOf(HWND bar)
{
    int values[3] = {};
    ::SendMessageW(bar, SB_GETBORDERS, 0, reinterpret_cast<LPARAM>(values));
    return Borders{values[0], values[1], values[2]};
}

std::vector<int> Parts(HWND bar)
{
    // The first call asks only for the part count. The second fills a vector of that size with
    // each part's right edge.
    int count = static_cast<int>(::SendMessageW(bar, SB_GETPARTS, 0, 0));
    std::vector<int> edges(static_cast<std::size_t>(count));
    ::SendMessageW(bar, SB_GETPARTS, edges.size(), reinterpret_cast<LPARAM>(edges.data()));
    return edges;
}

class StatusBarSkinTest : public bartest::ToolbarTest {
protected:
    // The fixture's app is made as a CTkSkinnedApp, which is what makes the static_cast in Skinned
    // valid.
    std::unique_ptr<CWinApp> MakeApp() override { return std::make_unique<CTkSkinnedApp>(); }
    CTkSkinnedApp& Skinned() { return static_cast<CTkSkinnedApp&>(*app); }
    void TearDown() override
    {
        // The bar is destroyed before the base TearDown, while its parent frame still exists.
        bar.reset();
        ToolbarTest::TearDown();
    }
    // A frame with the bar along its bottom, the bar laid out at the given width.
    void MakeBar(int width = 400, DWORD frameStyle = WS_OVERLAPPEDWINDOW)
    {
        frame = MakeFrame(40, 40, width + 40, 200);
        ASSERT_NE(frame, nullptr);
        // A frame style without WS_THICKFRAME has that bit stripped from the frame, which is what
        // the grip tests use to get a frame that cannot be sized.
        if (!(frameStyle & WS_THICKFRAME))
            frame->ModifyStyle(WS_THICKFRAME, 0);
        bar = std::make_unique<TestStatusBar>();
        ASSERT_TRUE(bar->Create(frame));
        // The bar is laid out at the requested width and 22 pixels high, whatever the frame's own
        // layout would give it.
        bar->MoveWindow(0, 0, width, 22);
    }
    bartest::NotifiedFrame* frame = nullptr;
    std::unique_ptr<TestStatusBar> bar;
};

TEST_F(StatusBarSkinTest, StretchingPanesShareTheSpareWidthAndTheFirstGetsTheSmallerHalf)
{
    MakeBar(401);
    Borders b = BordersOf(bar->m_hWnd);
    // The width inside the bar's own borders.
    CRect window;
    bar->GetWindowRect(&window);
    window.OffsetRect(-window.left, -window.top);
    // CalcInsideRect takes the bar's own borders off the window rectangle, leaving the width the
    // panes share.
    bar->CalcInsideRect(window, TRUE);
    int width = window.Width();
    constexpr UINT S = TKSBPS_STRETCH;
    struct Case {
        const char* name;
        std::vector<int> widths;
        std::vector<UINT> styles;
        std::vector<int> extra; // what each pane gets beyond text + 6, given the spare width
    };
    // The spare width of three panes of 50, 60 and 70 at this width.
    int third = 70;
    // Each pane takes its text width plus 6 and one gap; the last gap is not needed, hence the +
    // b.gap. With width 390 and gap 2, the spare is 392 - (180 + 24) = 188.
    int spare = width + b.gap - (50 + 60 + third + 3 * (b.gap + 6));
    // An even spare is made odd by widening the third pane, so 188 becomes 187 with a 71-wide
    // third pane. The two-pane case then splits it 93 and 94, and the three-pane case 62, 62 and
    // 63.
    if (spare % 2 == 0) {
        ++third;
        --spare;
    }
    ASSERT_GT(spare, 0);
    std::vector<Case> cases = {
        {"no stretching pane: the spare is left at the end", {50, 60, third}, {0, 0, 0}, {0, 0, 0}},
        {"one stretching pane takes it all", {50, 60, third}, {S, 0, 0}, {spare, 0, 0}},
        {"two share it, the first rounded down", {50, 60, third}, {0, S, S}, {0, spare / 2, spare - spare / 2}},
        {"three share it", {50, 60, third}, {S, S, S}, {spare / 3, (spare - spare / 3) / 2,
                                                      spare - spare / 3 - (spare - spare / 3) / 2}},
        {"a negative spare gives nothing", {250, 260, 70}, {S, 0, S}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bar->SetPanes({0, 0, 0}, c.widths, c.styles);
        std::vector<int> edges = Parts(bar->m_hWnd);
        ASSERT_EQ(edges.size(), 3u);
        // Expected edges are built the way the bar lays the panes out: from the horizontal border,
        // each pane adds its text width, 6 and its extra, and a gap separates it from the next.
        int right = b.horizontal;
        for (std::size_t i = 0; i < 3; ++i) {
            right += c.widths[i] + 6 + c.extra[i];
            EXPECT_EQ(edges[i], right) << "pane " << i;
            right += b.gap;
        }
    }
    // This check confirms that the adjustment above left an odd spare, so the two-pane case really
    // tests the uneven split.
    EXPECT_EQ(spare % 2, 1) << "the two-pane case is meant to split an odd width";
}

TEST_F(StatusBarSkinTest, InnerRectanglesLeaveTheGapsAndBordersAndAnEmptyPaneHasNone)
{
    MakeBar();
    bar->SetPanes({0, 0, 0}, {80, 40, 0}, {TKSBPS_STRETCH, 0, 0});
    Borders b = BordersOf(bar->m_hWnd);
    RECT item, wide, narrow;
    bar->GetItemRect(1, &item);
    ASSERT_TRUE(bar->GetPaneInnerRect(1, wide, FALSE));
    ASSERT_TRUE(bar->GetPaneInnerRect(1, narrow, TRUE));
    // The wide inner rectangle is the item rectangle less the gap on both sides, and less the
    // horizontal border plus one pixel at the top and bottom.
    EXPECT_EQ(wide.left, item.left + b.gap);
    EXPECT_EQ(wide.right, item.right - b.gap);
    EXPECT_EQ(wide.top, item.top + b.horizontal + 1);
    EXPECT_EQ(wide.bottom, item.bottom - b.horizontal - 1);
    // The TRUE form is the same rectangle one pixel shorter at the bottom.
    EXPECT_EQ(narrow.bottom, wide.bottom - 1);
    EXPECT_EQ(narrow.top, wide.top);
    // Outside the panes there is no rectangle to give.
    for (int pane : {-1, 3, 1000}) {
        RECT none{1, 2, 3, 4};
        EXPECT_FALSE(bar->GetPaneInnerRect(pane, none, FALSE)) << pane;
        // A failed call also empties the rectangle it was given, so the caller cannot mistake the
        // stale {1, 2, 3, 4} for a result.
        EXPECT_TRUE(::IsRectEmpty(&none));
    }
    // A pane pushed past the bar's end has an empty item rectangle, so no inner one.
    bar->SetPanes({0, 0}, {2000, 40}, {0, 0});
    bar->GetItemRect(1, &item);
    ASSERT_TRUE(::IsRectEmpty(&item));
    RECT empty;
    EXPECT_FALSE(bar->GetPaneInnerRect(1, empty, FALSE));
}

TEST_F(StatusBarSkinTest, AProgressPaneGetsItsControlOnceItHasRoomRightOfThePercentText)
{
    CWnd parent;
    // A plain parent window, not a frame, so no frame layout moves the bar.
    parent.Attach(skintest::CreatePlainWindow(WS_OVERLAPPED | WS_VISIBLE, RECT{20, 20, 360, 120}));
    bar = std::make_unique<TestStatusBar>();
    ASSERT_TRUE(bar->Create(&parent));
    TkPaneProgress plain, percent;
    percent.showPercent = TRUE;
    // No room at first: a wide first pane pushes the progress panes past the bar's end.
    bar->SetProgress(1, &plain);
    bar->SetProgress(2, &percent);
    bar->SetPanes({0, 0, 0}, {2000, 80, 80}, {0, TKSBPS_PROGRESS, TKSBPS_PROGRESS});
    RECT none;
    // No room means either a failed call or an empty rectangle, and no control is made for either
    // record.
    EXPECT_FALSE(bar->GetPaneInnerRect(1, none, TRUE) && !::IsRectEmpty(&none));
    EXPECT_FALSE(plain.created);
    EXPECT_FALSE(percent.created);
    EXPECT_EQ(plain.progress, nullptr);

    // Given room, the controls come; the percent one starts after "999%" in the bar's font.
    bar->SetPaneInfo(0, 0, TKSBPS_STRETCH, 40);
    bar->UpdatePanes(TRUE, FALSE);
    ASSERT_TRUE(plain.created);
    ASSERT_TRUE(percent.created);
    RECT one, two;
    ASSERT_TRUE(bar->GetPaneInnerRect(1, one, TRUE));
    ASSERT_TRUE(bar->GetPaneInnerRect(2, two, TRUE));
    RECT placed;
    ::GetWindowRect(plain.progress, &placed);
    ::MapWindowPoints(nullptr, bar->m_hWnd, reinterpret_cast<POINT*>(&placed), 2);
    EXPECT_EQ(placed.left, one.left);
    EXPECT_EQ(placed.bottom, one.bottom);
    // The control takes the pane's index as its control id, and it has no static edge.
    EXPECT_EQ(::GetDlgCtrlID(plain.progress), 1);
    EXPECT_FALSE(::GetWindowLongW(plain.progress, GWL_EXSTYLE) & WS_EX_STATICEDGE);
    ::GetWindowRect(percent.progress, &placed);
    ::MapWindowPoints(nullptr, bar->m_hWnd, reinterpret_cast<POINT*>(&placed), 2);
    int percentWidth = bar->PercentWidth(2);
    EXPECT_GT(percentWidth, 10);
    // The percent control starts PercentWidth pixels to the right of the inner rectangle's left
    // edge, leaving space for the percent text.
    EXPECT_EQ(placed.left, two.left + percentWidth);
    EXPECT_EQ(bar->GetPaneText(1), CString(u""));

    // Made once: a second layout moves the same control.
    HWND first = plain.progress;
    bar->UpdatePanes(TRUE, FALSE);
    EXPECT_EQ(plain.progress, first);
    // A pane outside the arrays measures in the bar's font and has no records.
    EXPECT_EQ(bar->PercentWidth(500), bar->PercentWidth(2));
    EXPECT_EQ(bar->GetPaneProgress(500), nullptr);
    EXPECT_EQ(bar->GetPaneBitmap(-1), nullptr);
    EXPECT_EQ(bar->GetPaneFont(77), nullptr);
    bar.reset();
    parent.DestroyWindow();
}

TEST_F(StatusBarSkinTest, PaneBitmapsArePlacedByTheirCodeAndKeepTheBackgroundWhereTransparent)
{
    MakeBar(400);
    bar->SetPanes({0, 0}, {60, 100}, {TKSBPS_STRETCH, 0});
    RECT inner;
    ASSERT_TRUE(bar->GetPaneInnerRect(1, inner, FALSE));
    int paneWidth = inner.right - inner.left;
    int paneHeight = inner.bottom - inner.top;
    constexpr COLORREF Green = RGB(0, 255, 0);
    constexpr COLORREF Grey = RGB(128, 128, 128);
    constexpr COLORREF Blue = RGB(0, 0, 255);
    constexpr COLORREF Red = RGB(255, 0, 0);
    struct Size {
        const char* name;
        int width, height;
    } sizes[] = {{"small", 10, 6}, {"oversized", 2 * paneWidth, paneHeight + 8}};
    for (const Size& size : sizes) {
        HBITMAP bitmap = MakePaneBitmap(size.width, size.height, Green);
        // Codes 0 to 7 are placements; 9 is a value outside that range and is expected to behave
        // like a left-placed code.
        for (int code : {0, 1, 2, 3, 4, 5, 6, 7, 9}) {
            SCOPED_TRACE(testing::Message() << size.name << " code " << code);
            TkPaneBitmap record{bitmap, size.width, size.height, code, Green};
            bar->SetBitmap(1, &record);
            Canvas canvas(inner.right + 40, 30, Grey);
            bar->DrawPaneBitmap(canvas.dc(), 1, 0);
            // The expected placement follows the codes: 3 and 6 centre, 4 and 7 align right, 1
            // stretches over the pane, and the rest align left. For a pane 100 wide and the small
            // 10-wide bitmap, code 3 starts 45 pixels in.
            int placedWidth = std::min(size.width, paneWidth);
            int left = inner.left;
            if (code == 3 || code == 6)
                left += (paneWidth - placedWidth) / 2;
            if (code == 4 || code == 7)
                left += paneWidth - placedWidth;
            int right = code == 1 ? inner.right : left + placedWidth;
            int middle = (inner.top + inner.bottom) / 2;
            // Column 0 is the transparent colour, so the canvas grey shows through at the bitmap's
            // first column and on either side of it.
            EXPECT_EQ(Rgb(canvas.Pixel(left, middle)), Rgb(Grey)) << "the transparent column";
            EXPECT_EQ(Rgb(canvas.Pixel(left - 1, middle)), Rgb(Grey));
            EXPECT_EQ(Rgb(canvas.Pixel(right, middle)), Rgb(Grey));
            // Stretched, the transparent column widens with the rest.
            int probe = code == 1 ? left + paneWidth / 4 : left + 3;
            EXPECT_EQ(Rgb(canvas.Pixel(probe, middle)), Rgb(Blue));
            // Codes 5 to 7 cut an oversized bitmap to the pane, so the pixel near its right end is
            // still in the blue half. The other codes squeeze it, so red shows there.
            bool cut = code >= 5 && code <= 7;
            // Squeezed, the red half shows; cut to the pane, only the blue half does.
            EXPECT_EQ(Rgb(canvas.Pixel(right - 2, middle)), Rgb(cut && size.width > paneWidth ? Blue : Red));
            // Taller than the pane it starts at the pane's top, else it is centred.
            int top = size.height > paneHeight ? inner.top : inner.top + (paneHeight - size.height) / 2;
            if (code != 1) {
                EXPECT_EQ(Rgb(canvas.Pixel(left + 3, top)), Rgb(Blue));
                EXPECT_EQ(Rgb(canvas.Pixel(left + 3, top - 1)), Rgb(Grey));
            }
            // Hidden by the no-bitmap style.
            Canvas hidden(inner.right + 40, 30, Grey);
            bar->DrawPaneBitmap(hidden.dc(), 1, TKSBPS_NOBITMAP);
            EXPECT_EQ(Rgb(hidden.Pixel(left + 3, middle)), Rgb(Grey));
        }
        bar->SetBitmap(1, nullptr);
        ::DeleteObject(bitmap);
    }
    // No bitmap, an empty one, or a pane past the arrays: nothing drawn, nothing read.
    TkPaneBitmap empty{nullptr, 10, 10, 2, Green};
    // A record with zero width and negative height, whose handle is a stock brush rather than a
    // bitmap; with any of these nothing may be drawn.
    TkPaneBitmap zero{reinterpret_cast<HBITMAP>(::GetStockObject(BLACK_BRUSH)), 0, -3, 2, Green};
    Canvas canvas(inner.right + 40, 30, Grey);
    for (TkPaneBitmap* record : {&empty, &zero}) {
        bar->SetBitmap(1, record);
        bar->DrawPaneBitmap(canvas.dc(), 1, 0);
    }
    // Pane 40 lies beyond the record arrays.
    bar->DrawPaneBitmap(canvas.dc(), 40, 0);
    // Only one pixel is checked, which covers all three draws because all of them used the same
    // grey canvas.
    EXPECT_EQ(Rgb(canvas.Pixel(inner.left + 3, (inner.top + inner.bottom) / 2)), Rgb(Grey));
}

TEST_F(StatusBarSkinTest, DrawingAPaneBitmapFreesWhatItMakesForEveryCodeAndSize)
{
    MakeBar(400);
    bar->SetPanes({0, 0}, {60, 100}, {TKSBPS_STRETCH, 0});
    HBITMAP small = MakePaneBitmap(10, 6, RGB(0, 255, 0));
    HBITMAP large = MakePaneBitmap(300, 40, RGB(0, 255, 0));
    struct Size {
        const char* name;
        HBITMAP bitmap;
        int width, height;
    } sizes[] = {{"small", small, 10, 6}, {"oversized", large, 300, 40}, {"no height", small, 10, 0},
        {"negative width", small, -10, 6}, {"none", nullptr, 10, 6}};
    Canvas canvas(440, 30, RGB(128, 128, 128));
    for (const Size& size : sizes)
        for (int code = -1; code <= 9; ++code) {
            SCOPED_TRACE(testing::Message() << size.name << " code " << code);
            TkPaneBitmap record{size.bitmap, size.width, size.height, code, RGB(0, 255, 0)};
            bar->SetBitmap(1, &record);
            std::size_t before = platform::ui::LiveGdiObjectCount();
            bar->DrawPaneBitmap(canvas.dc(), 1, 0);
            EXPECT_EQ(platform::ui::LiveGdiObjectCount(), before);
            bar->SetBitmap(1, nullptr);
        }
    ::DeleteObject(small);
    ::DeleteObject(large);
}

// The bar as it shows, into a snapshot: its own paint on the screen, read back.
void Shot(HWND hwnd, const std::string& name)
{
    RECT client;
    ::GetClientRect(hwnd, &client);
    // The snapshot copies what the window shows through its own DC, not a fresh paint into the
    // canvas.
    HDC dc = ::GetDC(hwnd);
    Canvas shot(client.right, client.bottom);
    ::BitBlt(shot.dc()->GetSafeHdc(), 0, 0, client.right, client.bottom, dc, 0, 0, SRCCOPY);
    ::ReleaseDC(hwnd, dc);
    shot.Save(name);
}

void Repaint(HWND hwnd)
{
    ::RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    TestDriver::PumpUntilIdle();
}

TEST_F(StatusBarSkinTest, EachSetPaintsTheBarAndAnUnknownNameFallsBackToTheBarsOwnClassicSkin)
{
    MakeBar(400);
    struct Case {
        LPCWSTR name;
        const std::type_info& skin;
    } cases[] = {
        {u"Classic", typeid(CTkStatusbarSkinClassic)},
        {u"Office XP", typeid(CTkStatusbarSkinXP)},
        {u"Office 2003", typeid(CTkStatusbarSkin2003)},
        {u"office xp", typeid(CTkStatusbarSkinClassic)},
    };
    bar->SetPanes({0, ID_INDICATOR_CAPS, ID_INDICATOR_NUM}, {60, 30, 30}, {TKSBPS_STRETCH, 0, 0});
    for (const Case& c : cases) {
        // The pointer difference gives the case's index for the trace.
        SCOPED_TRACE(testing::Message() << "set " << (&c - cases));
        Skinned().SelectSkin(c.name);
        CTkStatusbarSkin* skin = bar->GetStatusbarSkin();
        ASSERT_NE(skin, nullptr);
        // typeid of the dereferenced pointer gives the skin's dynamic type, not CTkStatusbarSkin.
        EXPECT_EQ(typeid(*skin), c.skin);
        Repaint(bar->m_hWnd);
    }
    // Without a set the bar's own skin is kept: the same object twice.
    EXPECT_EQ(Skinned().GetCurrentSkin(), nullptr);
    // Two calls return the same object, so the bar keeps one fallback skin rather than making one
    // per call.
    EXPECT_EQ(bar->GetStatusbarSkin(), bar->GetStatusbarSkin());
}

TEST_F(StatusBarSkinTest, TheOfficeGripsShowOnlyInASizeableUnmaximisedFrame)
{
    struct Case {
        LPCWSTR set;
        DWORD frameStyle;
        bool maximised;
        bool grip;
    } cases[] = {
        {u"Office XP", WS_OVERLAPPEDWINDOW, false, true},
        {u"Office 2003", WS_OVERLAPPEDWINDOW, false, true},
        {u"Office XP", WS_OVERLAPPEDWINDOW, true, false},
        {u"Office 2003", WS_OVERLAPPEDWINDOW & ~WS_THICKFRAME, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        // Each case builds its own frame and bar and destroys both at the end of the loop.
        MakeBar(300, c.frameStyle);
        ASSERT_TRUE(Skinned().SelectSkin(c.set));
        bar->SetPanes({0, 0}, {60, 40}, {TKSBPS_STRETCH, 0});
        if (c.maximised)
            frame->ShowWindow(SW_MAXIMIZE);
        bar->MoveWindow(0, 0, 300, 22);
        Repaint(bar->m_hWnd);
        RECT client;
        bar->GetClientRect(&client);
        // The grip square's side is the client height if that is odd, else one less: a 22-high
        // client gives side 21, with the square's top-left corner 21 pixels in from the
        // bottom-right.
        int side = (client.bottom - client.top) % 2 ? client.bottom - client.top : client.bottom - client.top - 1;
        int left = client.right - side;
        int top = client.bottom - side;
        bool is2003 = std::u16string(c.set) == u"Office 2003";
        if (is2003) {
            auto* skin = dynamic_cast<CTkSkin2003*>(Skinned().GetCurrentSkin());
            ASSERT_NE(skin, nullptr);
            // The dot at i = 2, j = 2 and its darker square up and left; none at i = j = 0.
            int x = left + 15, y = top + 15;
            EXPECT_EQ(ScreenPixel(bar->m_hWnd, x + 1, y + 1) == ::GetSysColor(COLOR_WINDOW), c.grip);
            EXPECT_EQ(ScreenPixel(bar->m_hWnd, x - 1, y - 1) == skin->GetGripperColor(), c.grip);
            EXPECT_NE(ScreenPixel(bar->m_hWnd, left + 6, top + 6), skin->GetGripperColor());
        } else {
            // Offset 4: shadow at x + y = right + bottom - 4, white one further out.
            EXPECT_EQ(ScreenPixel(bar->m_hWnd, client.right - 1, client.bottom - 3) == ::GetSysColor(COLOR_BTNSHADOW),
                c.grip);
            EXPECT_EQ(ScreenPixel(bar->m_hWnd, client.right - 1, client.bottom - 4) == RGB(255, 255, 255), c.grip);
        }
        // Snapshots are kept only for cases that show the grip.
        if (c.grip)
            Shot(bar->m_hWnd, std::string("statusbar-") + (is2003 ? "office2003" : "officexp") + "-grip");
        bar.reset();
        frame->DestroyWindow();
    }
}

TEST_F(StatusBarSkinTest, EachLookShowsStretchingProgressBitmapAndIndicatorPanes)
{
    MakeBar(460);
    HBITMAP bitmap = MakePaneBitmap(14, 10, RGB(0, 255, 0));
    TkPaneBitmap record{bitmap, 14, 10, 3, RGB(0, 255, 0)};
    TkPaneProgress progress;
    progress.showPercent = TRUE;
    bar->SetBitmap(2, &record);
    // The records are attached before SetPanes, so this layout already creates the progress
    // control, which the assertion below requires.
    bar->SetProgress(1, &progress);
    // The last pane is kept clear of the grip by an empty one.
    bar->SetPanes({0, 0, 0, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, 0}, {90, 90, 24, 30, 30, 12},
        {TKSBPS_STRETCH, TKSBPS_PROGRESS, 0, 0, 0, 0});
    bar->SetPaneText(0, u"Ready");
    bar->SetPaneText(1, u"42%");
    bar->SetPaneText(3, u"CAP");
    bar->SetPaneText(4, u"NUM");
    ASSERT_TRUE(progress.created);
    ::SendMessageW(progress.progress, PBM_SETPOS, 42, 0);
    for (const skintest::Look& look : skintest::Looks) {
        SCOPED_TRACE(look.name);
        // environment is the profile of the bartest fixture, changed and put in force by
        // SelectLook for each look.
        ASSERT_TRUE(skintest::SelectLook(Skinned(), environment, look));
        Repaint(bar->m_hWnd);
        Shot(bar->m_hWnd, std::string("statusbar-") + look.name + "-panes");
    }
    bar.reset();
    ::DeleteObject(bitmap);
}

TEST_F(StatusBarSkinTest, EachLookShowsBitmapPanesOfEveryAlignment)
{
    MakeBar(460);
    // Narrower than its panes and taller than them: placed, squeezed or cut by its code.
    HBITMAP bitmap = MakePaneBitmap(20, 24, RGB(0, 255, 0));
    // The vector is filled completely before any address is taken, because push_back may
    // reallocate and move earlier records.
    std::vector<TkPaneBitmap> records;
    for (int code = 1; code <= 7; ++code)
        records.push_back(TkPaneBitmap{bitmap, 20, 24, code, RGB(0, 255, 0)});
    for (int code = 1; code <= 7; ++code)
        bar->SetBitmap(code, &records[static_cast<std::size_t>(code - 1)]);
    // Pane 8 is an empty 12-wide pane that keeps pane 7 clear of the grip.
    bar->SetPanes({0, 0, 0, 0, 0, 0, 0, 0, 0}, {60, 30, 30, 30, 30, 30, 30, 30, 12},
        {TKSBPS_STRETCH, 0, 0, 0, 0, 0, 0, 0, 0});
    bar->SetPaneText(0, u"Codes 1 to 7");
    for (const skintest::Look& look : skintest::Looks) {
        SCOPED_TRACE(look.name);
        ASSERT_TRUE(skintest::SelectLook(Skinned(), environment, look));
        Repaint(bar->m_hWnd);
        // Every pane shows the bitmap's blue half somewhere inside it.
        for (int pane = 1; pane <= 7; ++pane) {
            RECT inner;
            ASSERT_TRUE(bar->GetPaneInnerRect(pane, inner, FALSE));
            bool blue = false;
            for (int y = inner.top; y < inner.bottom && !blue; ++y)
                for (int x = inner.left; x < inner.right && !blue; ++x)
                    blue = ScreenPixel(bar->m_hWnd, x, y) == RGB(0, 0, 255);
            EXPECT_TRUE(blue) << "code " << pane;
        }
        Shot(bar->m_hWnd, std::string("statusbar-") + look.name + "-bitmaps");
    }
    bar.reset();
    ::DeleteObject(bitmap);
}

TEST_F(StatusBarSkinTest, IndicatorsAreWrittenInTheTextColourOnlyWhileTheirKeyIsOn)
{
    MakeBar(300);
    ASSERT_TRUE(Skinned().SelectSkin(u"Office XP"));
    bar->SetPanes({0, ID_INDICATOR_CAPS, 0}, {60, 60, 20}, {TKSBPS_STRETCH, 0, 0});
    bar->SetPaneText(1, u"CAP");
    // Repaints, then scans pane 1 for the button-text colour and for the XP skin's disabled-text
    // colour, returning which of the two appeared.
    auto colours = [&] {
        Repaint(bar->m_hWnd);
        RECT rect;
        bar->GetItemRect(1, &rect);
        bool text = false, grey = false;
        auto* skin = dynamic_cast<CTkSkinXP*>(Skinned().GetCurrentSkin());
        for (int y = rect.top; y < rect.bottom; ++y)
            for (int x = rect.left; x < rect.right; ++x) {
                COLORREF c = ScreenPixel(bar->m_hWnd, x, y);
                text = text || c == ::GetSysColor(COLOR_BTNTEXT);
                grey = grey || c == skin->GetDisabledTextColor();
            }
        return std::make_pair(text, grey);
    };
    // The low bit of the key state is Caps Lock's toggle, so the first pass sees whichever state
    // the test started in.
    bool on = (::GetKeyState(VK_CAPITAL) & 1) != 0;
    auto first = colours();
    Shot(bar->m_hWnd, std::string("statusbar-officexp-indicator-") + (on ? "on" : "off"));
    // The key reaches the window with the focus, and the thread's key state with it.
    ::SetForegroundWindow(frame->m_hWnd);
    ::SetFocus(frame->m_hWnd);
    TestDriver::PressKey(VK_CAPITAL);
    TestDriver::PumpUntilIdle();
    // The toggle must have flipped, or the second pass would only repeat the first.
    ASSERT_NE((::GetKeyState(VK_CAPITAL) & 1) != 0, on);
    auto second = colours();
    Shot(bar->m_hWnd, std::string("statusbar-officexp-indicator-") + (on ? "off" : "on"));
    // The two passes are sorted by key state: lit holds the pass with the key on, dark the one
    // with it off.
    auto lit = on ? first : second;
    auto dark = on ? second : first;
    EXPECT_TRUE(lit.first);
    EXPECT_FALSE(lit.second);
    EXPECT_TRUE(dark.second);
    EXPECT_FALSE(dark.first);
}

TEST_F(StatusBarSkinTest, HundredsOfPanesWithOversizedBitmapsAndOddAlignmentCodesPaintInEveryLook)
{
    MakeBar(400);
    std::vector<UINT> ids(300, 0), styles(300, 0);
    std::vector<int> widths(300, 5);
    styles[0] = TKSBPS_STRETCH;
    ids[299] = ID_INDICATOR_SCRL;
    HBITMAP bitmap = MakePaneBitmap(40, 40, RGB(0, 255, 0));
    // Bitmaps on panes 1, 101 and 201 use a stretch code and the out-of-range codes 99 and -4;
    // their transparent colour is 0.
    TkPaneBitmap records[3] = {{bitmap, 40, 40, 1, 0}, {bitmap, 40, 40, 99, 0}, {bitmap, 40, 40, -4, 0}};
    for (int i = 0; i < 3; ++i)
        bar->SetBitmap(i * 100 + 1, &records[i]);
    bar->SetPanes(ids, widths, styles);
    for (LPCWSTR set : {u"Classic", u"Office XP", u"Office 2003"}) {
        Skinned().SelectSkin(set);
        Repaint(bar->m_hWnd);
        // No update region left means every invalidated part of the bar was painted and validated.
        EXPECT_FALSE(::GetUpdateRect(bar->m_hWnd, nullptr, FALSE));
    }
    bar.reset();
    ::DeleteObject(bitmap);
}

TEST_F(StatusBarSkinTest, OddPaneWidthsRecordsAndBarHeightsPaintInEveryLookAndLeakNothing)
{
    HBITMAP bitmap = MakePaneBitmap(30, 30, RGB(0, 255, 0));
    TkPaneBitmap record{bitmap, 30, 30, 4, RGB(0, 255, 0)};
    TkPaneBitmap flat{bitmap, 30, 0, 6, RGB(0, 255, 0)};
    TkPaneProgress progress;
    progress.showPercent = TRUE;
    struct Case {
        const char* name;
        int height;
        std::vector<UINT> ids;
        std::vector<int> widths;
        std::vector<UINT> styles;
    };
    constexpr UINT S = TKSBPS_STRETCH, P = TKSBPS_PROGRESS;
    std::vector<Case> cases = {
        {"no panes", 22, {}, {}, {}},
        {"negative and zero widths", 22, {0, 0, ID_INDICATOR_CAPS, 0}, {-40, 0, -5, -1000}, {S, 0, 0, S}},
        {"progress style on panes without a record", 22, {0, 0, 0, 0, 0}, {30, 40, 40, 40, 40}, {S, 0, P, P, P}},
        {"a bar lower than its grip", 5, {0, ID_INDICATOR_NUM, 0}, {60, 30, 40}, {S, 0, P}},
        {"a bar one pixel high", 1, {0, 0, 0}, {60, 30, 40}, {S, P, 0}},
        {"a bar of no height", 0, {0, 0, 0}, {60, 30, 40}, {S, P, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeBar(300);
        // Records on panes 1 and 2 and on a pane the bar does not have.
        bar->SetProgress(1, &progress);
        bar->SetBitmap(2, &record);
        bar->SetBitmap(3, &flat);
        bar->SetBitmap(12, &record);
        bar->SetPanes(c.ids, c.widths, c.styles);
        bar->MoveWindow(0, 0, 300, c.height);
        bar->UpdatePanes(TRUE, TRUE);
        for (LPCWSTR set : {u"Classic", u"Office XP", u"Office 2003", u"Office 2007"}) {
            SCOPED_TRACE(testing::Message() << static_cast<const void*>(set));
            Skinned().SelectSkin(set);
            Repaint(bar->m_hWnd);
            // The first Repaint under a set is not counted, so objects made on first paint are not
            // taken for leaks; the next two paints must leave the count unchanged.
            std::size_t before = platform::ui::LiveGdiObjectCount();
            Repaint(bar->m_hWnd);
            Repaint(bar->m_hWnd);
            EXPECT_EQ(platform::ui::LiveGdiObjectCount(), before);
            EXPECT_FALSE(::GetUpdateRect(bar->m_hWnd, nullptr, FALSE));
        }
        // A progress control only where a pane has both the style and a record, and room.
        RECT inner;
        bool room = bar->GetPaneInnerRect(1, inner, TRUE) && !::IsRectEmpty(&inner);
        // A control is expected only where pane 1 has the progress style, its record and a
        // non-empty inner rectangle. In the case where pane 1 has style 0 and the progress panes
        // have no record, none is made.
        EXPECT_EQ(progress.created != FALSE, room && c.styles.size() > 1 && (c.styles[1] & P));
        bar.reset();
        frame->DestroyWindow();
        // The record is reset between cases, because its created flag and control handle would
        // otherwise carry over into the next bar.
        progress = TkPaneProgress{};
        progress.showPercent = TRUE;
    }
    ::DeleteObject(bitmap);
}

TEST_F(StatusBarSkinTest, RepeatedPaintsUnderEverySkinLeaveNoGdiObjectBehind)
{
    MakeBar(400);
    HBITMAP bitmap = MakePaneBitmap(12, 8, RGB(0, 255, 0));
    TkPaneBitmap record{bitmap, 12, 8, 3, RGB(0, 255, 0)};
    TkPaneProgress progress;
    progress.showPercent = TRUE;
    bar->SetBitmap(2, &record);
    bar->SetProgress(1, &progress);
    bar->SetPanes({0, 0, 0, ID_INDICATOR_NUM}, {60, 80, 30, 30}, {TKSBPS_STRETCH, TKSBPS_PROGRESS, 0, 0});
    // "none" is not the name of any set, so the bar's own fallback skin is also repainted 200
    // times.
    for (LPCWSTR set : {u"Classic", u"Office XP", u"Office 2003", u"none"}) {
        Skinned().SelectSkin(set);
        Repaint(bar->m_hWnd);
        std::size_t before = platform::ui::LiveGdiObjectCount();
        for (int i = 0; i < 200; ++i)
            Repaint(bar->m_hWnd);
        EXPECT_EQ(platform::ui::LiveGdiObjectCount(), before) << "set " << static_cast<const void*>(set);
    }
    bar.reset();
    ::DeleteObject(bitmap);
}

} // namespace
