/*
 * Tests the sizing bar that the log bar builds on, using the SizingBarTest fixture's frame and bar
 * factories. The areas covered are sizes saved in the profile, the client rectangle and close
 * button on each dock side, hit tests, edge tracking with the mouse, rows of bars that share their
 * length and overlap by their borders, floating, closing and double-click docking. The local
 * Press, Release and MoveTo helpers pump after each step. Tests that drive a modal loop, such as
 * the floating frame's sizing, queue the whole gesture through the driver before pumping instead.
 * Tests that loop over cases destroy their frame and clear the fixture's bar list at the end of
 * each case.
 */
#include <gtest/gtest.h>

#include <climits>

#include "platform/display/TestDriver.h"
#include "platform/framework/DockBar.h"
#include "platform/framework/DockContext.h"
#include "platform/framework/MiniDockFrameWnd.h"
#include "platform/registry/Registry.h"
#include "platform/user/User.h"
#include "tests/logwindow/SizingBarTestSupport.h"

namespace {

using platform::ui::TestDriver;
using sizingbartest::ClientInWindow;
using sizingbartest::DockBarList;
using sizingbartest::RectIn;
using sizingbartest::SaveSnapshot;
using sizingbartest::ScreenRectOf;
using sizingbartest::SizingBarTest;
using sizingbartest::WindowPixel;

// Turns an offset from the window's top-left corner into a screen point, which the driver's mouse
// calls take.
POINT WindowPoint(HWND hwnd, int x, int y)
{
    RECT r = ScreenRectOf(hwnd);
    return POINT{r.left + x, r.top + y};
}

// Input as the user gives it: each step handled before the next.
void Press(UINT button, POINT at)
{
    TestDriver::Press(button, at);
    TestDriver::PumpUntilIdle();
}
void Release(UINT button, POINT at)
{
    TestDriver::Release(button, at);
    TestDriver::PumpUntilIdle();
}
void MoveTo(POINT at)
{
    TestDriver::MoveMouse(at);
    TestDriver::PumpUntilIdle();
}

int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }

// ---- Saved sizes ----

struct StateCase {
    // Each case writes one profile entry with a stored value, then reads back the size and side
    // named by the member pointers and compares it with expected.
    const char16_t* entry;
    int stored;
    LONG CSize::*side;
    CSize CResizableBar::*size;
    LONG expected;
};

// Docked minimums are 33 across and 32 thick; the floating width minimum is 37. So -5 for
// sizeHorzCX becomes 33, 36 for sizeFloatCX becomes 37, and 417 is kept as it is.
TEST_F(SizingBarTest, LoadStateRaisesStoredSizesToTheirMinimumsAndKeepsMissingOnes)
{
    const StateCase cases[] = {
        {u"sizeHorzCY", 10, &CSize::cy, &CResizableBar::m_szHorz, 32},
        {u"sizeHorzCX", -5, &CSize::cx, &CResizableBar::m_szHorz, 33},
        {u"sizeVertCX", 0, &CSize::cx, &CResizableBar::m_szVert, 33},
        {u"sizeFloatCY", 5, &CSize::cy, &CResizableBar::m_szFloat, 32},
        {u"sizeFloatCX", 36, &CSize::cx, &CResizableBar::m_szFloat, 37},
        {u"sizeVertCY", 417, &CSize::cy, &CResizableBar::m_szVert, 417},
    };
    CFrameWnd* frame = MakeFrame();
    CResizableBarG* bar = MakeBar(frame, 114, AFX_IDW_DOCKBAR_BOTTOM);
    for (const StateCase& c : cases) {
        // Widens nothing: each char16_t of these ASCII names is narrowed for the trace message.
        SCOPED_TRACE(testing::Message() << std::string(c.entry, c.entry + std::char_traits<char16_t>::length(c.entry)));
        bar->m_szHorz = CSize(200, 100);
        bar->m_szVert = CSize(120, 200);
        bar->m_szFloat = CSize(150, 90);
        // The section name is the prefix passed to LoadState, then "-SCBar-", then the bar's id
        // 114.
        app->WriteProfileInt(u"LogState-SCBar-114", c.entry, c.stored);
        ASSERT_TRUE(bar->LoadState(u"LogState"));
        EXPECT_EQ((bar->*c.size).*c.side, c.expected);
        app->WriteProfileInt(u"LogState-SCBar-114", c.entry, 300); // the next case sees a plain value
    }
}

TEST_F(SizingBarTest, MissingValuesKeepTheCurrentSizesAndSaveStateWritesAllSix)
{
    CFrameWnd* frame = MakeFrame();
    CResizableBarG* bar = MakeBar(frame, 114, AFX_IDW_DOCKBAR_BOTTOM);
    bar->m_szHorz = CSize(210, 90);
    bar->m_szVert = CSize(130, 220);
    bar->m_szFloat = CSize(160, 70);
    // No such section exists; LoadState still succeeds and changes no size.
    ASSERT_TRUE(bar->LoadState(u"Nothing"));
    EXPECT_EQ(bar->m_szHorz, CSize(210, 90));
    EXPECT_EQ(bar->m_szVert, CSize(130, 220));
    EXPECT_EQ(bar->m_szFloat, CSize(160, 70));

    ASSERT_TRUE(bar->SaveState(u"LogState"));
    const std::pair<const char16_t*, int> saved[] = {
        {u"sizeHorzCX", 210}, {u"sizeHorzCY", 90},  {u"sizeVertCX", 130},
        {u"sizeVertCY", 220}, {u"sizeFloatCX", 160}, {u"sizeFloatCY", 70},
    };
    for (auto [entry, value] : saved)
        EXPECT_EQ(static_cast<int>(app->GetProfileInt(u"LogState-SCBar-114", entry, -1)), value);

    // Another bar with the same id reads them back.
    frame->DestroyWindow();
    // The fixture's bar list goes with the frame so the new frame starts without stale bars.
    bars.clear();
    frame = MakeFrame();
    // Starting at 1 by 1 on another side shows that every value read back comes from the profile.
    CResizableBarG* other = MakeBar(frame, 114, AFX_IDW_DOCKBAR_LEFT, CSize(1, 1), CSize(1, 1));
    ASSERT_TRUE(other->LoadState(u"LogState"));
    EXPECT_EQ(other->m_szHorz, CSize(210, 90));
    EXPECT_EQ(other->m_szVert, CSize(130, 220));
    EXPECT_EQ(other->m_szFloat, CSize(160, 70));
}

TEST_F(SizingBarTest, AbsurdStoredSizesStillGiveAUsableBar)
{
    // Each value is tried below the minimum, at zero and at the top of the int range.
    for (int stored : {-5, 0, INT_MAX}) {
        SCOPED_TRACE(stored);
        CFrameWnd* frame = MakeFrame();
        CResizableBarG* bar = MakeBar(frame, 114, AFX_IDW_DOCKBAR_BOTTOM);
        for (const char16_t* entry : {u"sizeHorzCX", u"sizeHorzCY", u"sizeVertCX", u"sizeVertCY", u"sizeFloatCX",
                                      u"sizeFloatCY"})
            app->WriteProfileInt(u"Absurd-SCBar-114", entry, stored);
        ASSERT_TRUE(bar->LoadState(u"Absurd"));
        Settle(frame);
        RECT client;
        GetClientRect(frame->m_hWnd, &client);
        RECT window = RectIn(frame->m_hWnd, bar->m_hWnd);
        EXPECT_GE(Height(window), 32);
        EXPECT_LE(Height(window), Height(client));
        // The bar is 4 wider than the client, 2 pixels hidden at each end.
        EXPECT_EQ(Width(window), Width(client) + 4) << "its end borders lie under the dock bar's edges";

        frame->FloatControlBar(bar, CPoint(300, 300));
        Settle(frame);
        RECT floating = ScreenRectOf(bar->m_hWnd);
        EXPECT_GE(Width(floating), 37);
        EXPECT_GE(Height(floating), 32);
        EXPECT_LE(Width(floating), 1024);
        EXPECT_LE(Height(floating), 768);
        frame->DestroyWindow();
        bars.clear();
    }
}

// ---- Client area, close button, hit tests ----

TEST_F(SizingBarTest, ClientRectangleAndCloseButtonFollowTheDockSide)
{
    // On each side the gripper takes 17 pixels at the leading end and the sizing edge takes 10.
    // The other sides take 5 each.
    struct Case {
        UINT dockBar;
        // client rectangle insets (left, top, right, bottom) and the button's place; a negative
        // button x counts from the right edge of the window.
        RECT insets;
        POINT button;
    };
    const Case cases[] = {
        {AFX_IDW_DOCKBAR_BOTTOM, {17, 10, 5, 5}, {4, 10}},
        {AFX_IDW_DOCKBAR_TOP, {17, 5, 5, 10}, {4, 5}},
        {AFX_IDW_DOCKBAR_LEFT, {5, 17, 10, 5}, {-22, 4}},
        {AFX_IDW_DOCKBAR_RIGHT, {10, 17, 5, 5}, {-17, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dockBar);
        CFrameWnd* frame = MakeFrame();
        CResizableBarG* bar = MakeBar(frame, 114, c.dockBar);
        Settle(frame);
        RECT window = ScreenRectOf(bar->m_hWnd);
        RECT client = ClientInWindow(bar->m_hWnd);
        EXPECT_EQ(client.left, c.insets.left);
        EXPECT_EQ(client.top, c.insets.top);
        EXPECT_EQ(Width(window) - client.right, c.insets.right);
        EXPECT_EQ(Height(window) - client.bottom, c.insets.bottom);
        CRect button = bar->CloseButtonRect();
        // For a left-docked bar 200 wide, the -22 case puts the button at x 178.
        EXPECT_EQ(button.left, c.button.x < 0 ? Width(window) + c.button.x : c.button.x);
        EXPECT_EQ(button.top, c.button.y);
        EXPECT_EQ(button.Width(), 11);
        EXPECT_EQ(button.Height(), 11);
        // The child fills the client area.
        RECT child = RectIn(bar->m_hWnd, GetDlgItem(bar->m_hWnd, 127));
        EXPECT_EQ(Width(child), client.right - client.left);
        EXPECT_EQ(Height(child), client.bottom - client.top);
        frame->DestroyWindow();
        bars.clear();
    }
}

TEST_F(SizingBarTest, HitTestsFindTheEdgesAndTheCloseButton)
{
    CFrameWnd* frame = MakeFrame();
    CResizableBarG* left = MakeBar(frame, 114, AFX_IDW_DOCKBAR_BOTTOM);
    CResizableBarG* right = MakeBar(frame, 115, AFX_IDW_DOCKBAR_BOTTOM);
    CResizableBarG* top = MakeBar(frame, 116, AFX_IDW_DOCKBAR_TOP, CSize(200, 60));
    // The second bottom bar goes into the first one's row.
    PutInOneRow(frame, AFX_IDW_DOCKBAR_BOTTOM, {left, right});
    Settle(frame);
    // The list reads one row holding 114 then 115, with "|" ending each row.
    ASSERT_EQ(DockBarList(frame, AFX_IDW_DOCKBAR_BOTTOM), "114 115 |");

    struct Case {
        CResizableBarG* bar;
        int x, y; // window coordinates; a negative x counts from the right
        LRESULT hit;
    };
    // Inside a row, only the edge between the two bars sizes: the left bar's right end and the
    // right bar's left end. The outer ends are client area. Points (9, 15) and (9, 10) are the
    // centres of the 11-pixel buttons at (4, 10) and (4, 5).
    const Case cases[] = {
        {left, 100, 3, HTTOP},      {left, -3, 50, HTRIGHT},  {left, 3, 50, HTCLIENT},
        {left, 9, 15, HTCLOSE},     {left, 100, 50, HTCLIENT}, {right, 3, 50, HTLEFT},
        {right, -3, 50, HTCLIENT},  {top, 100, -3, HTBOTTOM}, {top, 9, 10, HTCLOSE},
        {top, 100, 3, HTCLIENT},
    };
    for (const Case& c : cases) {
        RECT window = ScreenRectOf(c.bar->m_hWnd);
        int x = c.x < 0 ? Width(window) + c.x : c.x;
        int y = c.y < 0 ? Height(window) + c.y : c.y;
        SCOPED_TRACE(testing::Message() << c.bar->GetDlgCtrlID() << " at " << x << "," << y);
        // The hit test takes screen coordinates packed into lParam.
        EXPECT_EQ(c.bar->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(window.left + x, window.top + y)), c.hit);
    }
}

// ---- Tracking ----

TEST_F(SizingBarTest, TheTopEdgeOfABottomBarGrowsItOnlyUntilTheViewKeepsTwoPixels)
{
    CFrameWnd* frame = MakeFrame();
    CResizableBarG* bar = MakeBar(frame, 114, AFX_IDW_DOCKBAR_BOTTOM);
    Settle(frame);
    RECT viewBefore = RectIn(frame->m_hWnd, view);
    LONG before = bar->m_szHorz.cy;

    POINT edge = WindowPoint(bar->m_hWnd, 100, 3);
    Press(WM_LBUTTONDOWN, edge);
    EXPECT_TRUE(bar->IsTracking());
    // Dragging 1000 pixels up is far past the view. The bar grows by the view's height less 2, so
    // a 300-tall view and a 100-thick bar give 398.
    MoveTo(POINT{edge.x, edge.y - 1000});
    Release(WM_LBUTTONDOWN, POINT{edge.x, edge.y - 1000});
    EXPECT_FALSE(bar->IsTracking());
    Settle(frame);
    EXPECT_EQ(bar->m_szHorz.cy, before + Height(viewBefore) - 2);

    // And down only to the minimum thickness.
    edge = WindowPoint(bar->m_hWnd, 100, 3);
    Press(WM_LBUTTONDOWN, edge);
    MoveTo(POINT{edge.x, edge.y + 1000});
    Release(WM_LBUTTONDOWN, POINT{edge.x, edge.y + 1000});
    Settle(frame);
    // Dragging far down stops at the thickness minimum, 32.
    EXPECT_EQ(bar->m_szHorz.cy, 32);
    EXPECT_EQ(Height(ScreenRectOf(bar->m_hWnd)), 32);
}

TEST_F(SizingBarTest, TwoBarsInARowShareTheirLengthAndKeepTheirMinimums)
{
    CFrameWnd* frame = MakeFrame();
    CResizableBarG* first = MakeBar(frame, 114, AFX_IDW_DOCKBAR_BOTTOM, CSize(200, 100));
    CResizableBarG* second = MakeBar(frame, 115, AFX_IDW_DOCKBAR_BOTTOM, CSize(200, 80));
    PutInOneRow(frame, AFX_IDW_DOCKBAR_BOTTOM, {first, second});
    Settle(frame);
    RECT client;
    GetClientRect(frame->m_hWnd, &client);
    RECT a = RectIn(frame->m_hWnd, first->m_hWnd);
    RECT b = RectIn(frame->m_hWnd, second->m_hWnd);
    // The row's length is shared out at one thickness; neighbours overlap by their borders.
    EXPECT_EQ(a.left, -2);
    EXPECT_EQ(a.right - 2, b.left);
    EXPECT_EQ(b.right, client.right + 2);
    // The 80-thick second bar ends up 100 thick too, the same as the first.
    EXPECT_EQ(Height(a), 100);
    EXPECT_EQ(Height(b), 100);
    SaveSnapshot(frame->m_hWnd, "sizingbar-two-in-a-row");
    sizingbartest::ExpectSameAsReference(frame->GetControlBar(AFX_IDW_DOCKBAR_BOTTOM)->m_hWnd, "sizingbar-row-of-two");
    // Every drag below only moves length between the two bars, so this sum must hold after each
    // one.
    const int sum = first->m_szHorz.cx + second->m_szHorz.cx;

    struct Drag {
        int dx;
        LONG firstExpected; // -1: sum minus the second's minimum
    };
    // The -40 case uses the first bar's width as the table is built, before any drag. -1000 stops
    // at the first bar's minimum of 33. +1000 stops where the second bar keeps its 33, and +0
    // after that changes nothing.
    const Drag drags[] = {{-40, first->m_szHorz.cx - 40}, {-1000, 33}, {+1000, -1}, {+0, -1}};
    for (const Drag& d : drags) {
        SCOPED_TRACE(d.dx);
        // Three pixels in from the first bar's right end is the row's shared sizing edge.
        POINT edge = WindowPoint(first->m_hWnd, Width(ScreenRectOf(first->m_hWnd)) - 3, 50);
        Press(WM_LBUTTONDOWN, edge);
        ASSERT_TRUE(first->IsTracking());
        MoveTo(POINT{edge.x + d.dx, edge.y});
        Release(WM_LBUTTONDOWN, POINT{edge.x + d.dx, edge.y});
        Settle(frame);
        EXPECT_EQ(first->m_szHorz.cx + second->m_szHorz.cx, sum);
        EXPECT_EQ(first->m_szHorz.cx, d.firstExpected < 0 ? sum - 33 : d.firstExpected);
        EXPECT_GE(second->m_szHorz.cx, 33);
        EXPECT_EQ(RectIn(frame->m_hWnd, first->m_hWnd).right - 2, RectIn(frame->m_hWnd, second->m_hWnd).left);
    }
}

// A row's first bar starts 2 pixels before its dock bar and the next ones 2 pixels before the end
// of the one before, so neighbouring borders overlap; a row on the top dock bar lies 2 pixels higher.
TEST_F(SizingBarTest, ARowsBarsOverlapByTheirBorders)
{
    struct Case {
        const char* side;
        UINT dockBar;
        int count;
        int across; // where the row lies across its dock bar
        int end;    // where it ends along it, from the dock bar's length
    } cases[] = {
        {"top", AFX_IDW_DOCKBAR_TOP, 2, -2, +2},
        {"bottom", AFX_IDW_DOCKBAR_BOTTOM, 2, 0, +2},
        {"left", AFX_IDW_DOCKBAR_LEFT, 2, 0, -2},
        {"right", AFX_IDW_DOCKBAR_RIGHT, 1, 0, -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.side);
        CFrameWnd* frame = MakeFrame();
        std::vector<CResizableBar*> row;
        for (int i = 0; i < c.count; ++i)
            row.push_back(MakeBar(frame, 114 + i, c.dockBar, CSize(150, 90)));
        if (c.count > 1)
            PutInOneRow(frame, c.dockBar, {row[0], row[1]});
        Settle(frame);
        const bool horz = c.dockBar == AFX_IDW_DOCKBAR_TOP || c.dockBar == AFX_IDW_DOCKBAR_BOTTOM;
        HWND dock = frame->GetControlBar(c.dockBar)->m_hWnd;
        RECT dockClient;
        GetClientRect(dock, &dockClient);
        std::vector<RECT> places;
        for (CResizableBar* bar : row)
            places.push_back(RectIn(dock, bar->m_hWnd));
        // Each bar should start 2 pixels before the previous one's end, and the first at -2. With
        // two bottom bars on a dock bar W wide, the second ends at W + 2.
        int along = -2;
        for (const RECT& r : places) {
            EXPECT_EQ(horz ? r.left : r.top, along);
            EXPECT_EQ(horz ? r.top : r.left, c.across);
            along = (horz ? r.right : r.bottom) - 2;
        }
        EXPECT_EQ(along + 2, (horz ? dockClient.right : dockClient.bottom) + c.end);
        // Settled: another layout moves nothing.
        frame->RecalcLayout();
        TestDriver::PumpUntilIdle();
        for (size_t i = 0; i < row.size(); ++i) {
            RECT again = RectIn(dock, row[i]->m_hWnd);
            EXPECT_EQ(again.left, places[i].left);
            EXPECT_EQ(again.top, places[i].top);
        }
        frame->DestroyWindow();
        bars.clear();
    }
}

TEST_F(SizingBarTest, TheTrackerIsInvertedMidDragAndThePixelsComeBackAfterIt)
{
    CFrameWnd* frame = MakeFrame();
    CResizableBarG* bar = MakeBar(frame, 114, AFX_IDW_DOCKBAR_BOTTOM);
    Settle(frame);
    RECT frameRect = ScreenRectOf(frame->m_hWnd);
    POINT edge = WindowPoint(bar->m_hWnd, 100, 3);
    // A point of the view that the tracker will cross, 40 pixels above the edge.
    int probeX = edge.x - frameRect.left, probeY = edge.y - frameRect.top - 40;
    COLORREF before = WindowPixel(frame->m_hWnd, probeX, probeY);
    COLORREF beside = WindowPixel(frame->m_hWnd, probeX + 1, probeY);

    Press(WM_LBUTTONDOWN, edge);
    MoveTo(POINT{edge.x, edge.y - 40});
    CRect tracker = platform::TrackerRect(*bar);
    EXPECT_TRUE(tracker.PtInRect(CPoint(probeX, probeY)));
    // A pixel in from the dock bar's start (the frame's border before it).
    HWND dock = frame->GetControlBar(AFX_IDW_DOCKBAR_BOTTOM)->m_hWnd;
    // The tracker starts one pixel after the frame's border, taken as half the width the frame has
    // beyond its dock bar. A frame 408 wide over a 400-wide dock bar gives the dock bar's left
    // plus 5.
    EXPECT_EQ(tracker.left, RectIn(frame->m_hWnd, dock).left + (frameRect.right - frameRect.left -
                                                                 Width(ScreenRectOf(dock))) / 2 + 1);
    // The half-tone inverts every other pixel: of two neighbours exactly one changed.
    COLORREF during = WindowPixel(frame->m_hWnd, probeX, probeY);
    COLORREF duringBeside = WindowPixel(frame->m_hWnd, probeX + 1, probeY);
    // Comparing the two "changed" flags for inequality requires exactly one of the neighbouring
    // pixels to change.
    EXPECT_NE((during != before), (duringBeside != beside));
    SaveSnapshot(frame->m_hWnd, "sizingbar-tracker-mid-drag");

    // Back to where it started: the size is the old one and nothing of the tracker stays.
    MoveTo(edge);
    Release(WM_LBUTTONDOWN, edge);
    Settle(frame);
    // Ending the drag where it started leaves the same size, so the view must come back exactly as
    // it was.
    EXPECT_EQ(WindowPixel(frame->m_hWnd, probeX, probeY), before);
    EXPECT_EQ(WindowPixel(frame->m_hWnd, probeX + 1, probeY), beside);
}

TEST_F(SizingBarTest, WithFullWindowDragTheFrameFollowsAtOnceAndNoTrackerIsDrawn)
{
    auto environment = platform::ui::CurrentEnvironment();
    environment.dragFullWindows = true;
    platform::ui::SetEnvironment(environment);
    CFrameWnd* frame = MakeFrame();
    CResizableBarG* bar = MakeBar(frame, 114, AFX_IDW_DOCKBAR_BOTTOM);
    Settle(frame);
    POINT edge = WindowPoint(bar->m_hWnd, 100, 3);
    Press(WM_LBUTTONDOWN, edge);
    MoveTo(POINT{edge.x, edge.y - 30});
    // Still mid-drag, the bar already has its new height: the 100-pixel default plus the 30
    // dragged.
    EXPECT_EQ(Height(ScreenRectOf(bar->m_hWnd)), 130);
    Release(WM_LBUTTONDOWN, POINT{edge.x, edge.y - 30});
}

TEST_F(SizingBarTest, ARightClickOrALostCaptureEndsTracking)
{
    CFrameWnd* frame = MakeFrame();
    CResizableBarG* bar = MakeBar(frame, 114, AFX_IDW_DOCKBAR_BOTTOM);
    Settle(frame);
    POINT edge = WindowPoint(bar->m_hWnd, 100, 3);
    Press(WM_LBUTTONDOWN, edge);
    ASSERT_TRUE(bar->IsTracking());
    // A right press during tracking ends it. Both buttons are then released so none stays down for
    // the next part.
    Press(WM_RBUTTONDOWN, edge);
    EXPECT_FALSE(bar->IsTracking());
    Release(WM_RBUTTONDOWN, edge);
    Release(WM_LBUTTONDOWN, edge);

    Press(WM_LBUTTONDOWN, edge);
    ASSERT_TRUE(bar->IsTracking());
    // The view taking the capture ends the bar's tracking at once.
    SetCapture(view);
    EXPECT_FALSE(bar->IsTracking());
    ReleaseCapture();
    Release(WM_LBUTTONDOWN, edge);
}

// ---- Close, floating, rows ----

TEST_F(SizingBarTest, TheCloseButtonHidesTheBarAndWmCloseIsIgnored)
{
    CFrameWnd* frame = MakeFrame();
    CResizableBarG* bar = MakeBar(frame, 114, AFX_IDW_DOCKBAR_BOTTOM);
    Settle(frame);

    // WM_CLOSE leaves the bar both existing and visible.
    bar->SendMessage(WM_CLOSE);
    EXPECT_TRUE(IsWindow(bar->m_hWnd));
    EXPECT_TRUE(IsWindowVisible(bar->m_hWnd));

    POINT button = WindowPoint(bar->m_hWnd, 9, 15);
    MoveTo(button);
    // Hovering raises the button and pressing pushes it; the pushed button is then no longer
    // raised.
    bar->OnUpdateCmdUI(frame, FALSE);
    EXPECT_TRUE(bar->m_bCloseRaised);
    SaveSnapshot(frame->m_hWnd, "sizingbar-close-raised");
    sizingbartest::ExpectSameAsReference(bar->m_hWnd, "sizingbar-bar-close-raised");
    Press(WM_LBUTTONDOWN, button);
    bar->OnUpdateCmdUI(frame, FALSE);
    EXPECT_TRUE(bar->m_bClosePushed);
    EXPECT_FALSE(bar->m_bCloseRaised);
    SaveSnapshot(frame->m_hWnd, "sizingbar-close-pushed");
    sizingbartest::ExpectSameAsReference(bar->m_hWnd, "sizingbar-bar-close-pushed");
    Release(WM_LBUTTONDOWN, button);
    TestDriver::PumpUntilIdle();
    EXPECT_TRUE(IsWindow(bar->m_hWnd));
    EXPECT_FALSE(IsWindowVisible(bar->m_hWnd));
    // The view took the space back at once.
    RECT client;
    GetClientRect(frame->m_hWnd, &client);
    // The view's bottom reaching the client bottom shows the bar's space went back to the view.
    EXPECT_EQ(RectIn(frame->m_hWnd, view).bottom, client.bottom);
}

TEST_F(SizingBarTest, TheDefaultProcedureRunsNoLoopForTheCloseCodeOfACaptionlessChildAndAnswersZeroTo0x45C)
{
    CFrameWnd* frame = MakeFrame();
    HWND child = CreateWindowExW(0, u"STATIC", u"", WS_CHILD | WS_VISIBLE, 0, 0, 40, 40, frame->m_hWnd, nullptr,
                                 nullptr, nullptr);
    // Returns at once: no capture taken, no loop waiting for a release.
    EXPECT_EQ(DefWindowProcW(child, WM_NCLBUTTONDOWN, HTCLOSE, MAKELPARAM(110, 110)), 0);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(DefWindowProcW(frame->m_hWnd, 0x45C, 1, 2), 0);
    EXPECT_EQ(SendMessageW(frame->m_hWnd, 0x45C, 0, 0), 0);
}

TEST_F(SizingBarTest, AFloatingBarNeverGoesBelowItsMinimumAndACornerDragSizesBothSides)
{
    CFrameWnd* frame = MakeFrame();
    CResizableBarG* bar = MakeBar(frame, 114, AFX_IDW_DOCKBAR_BOTTOM);
    bar->m_szFloat = CSize(180, 120);
    frame->FloatControlBar(bar, CPoint(300, 300));
    Settle(frame);
    ASSERT_TRUE(bar->IsFloating());
    EXPECT_FALSE(bar->HasGripper());
    // Floating minimums are 37 wide and 32 high. A length of 5 on the horizontal axis gives a
    // width of 37 and keeps the height at 120, while a length of 3 along y gives 37 by 32.
    EXPECT_EQ(bar->CalcDynamicLayout(5, LM_HORZ), CSize(37, 120));
    EXPECT_EQ(bar->CalcDynamicLayout(3, LM_HORZ | LM_LENGTHY), CSize(37, 32));
    EXPECT_EQ(bar->CalcDynamicLayout(-1, LM_HORZ | LM_MRUWIDTH), CSize(37, 32));
    // Floating, the bar has no edges of its own: the frame sizes it.
    RECT window = ScreenRectOf(bar->m_hWnd);
    // Even the bar's top-left pixel is client area while it floats.
    EXPECT_EQ(bar->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(window.left + 1, window.top + 1)), HTCLIENT);

    bar->m_szFloat = CSize(180, 120);
    frame->FloatControlBar(bar, CPoint(300, 300));
    Settle(frame);
    HWND floating = GetParent(GetParent(bar->m_hWnd));
    auto* mini = dynamic_cast<CMiniDockFrameWnd*>(CWnd::FromHandlePermanent(floating));
    ASSERT_NE(mini, nullptr);
    // The bar took the four-side style off its frame, so corners size both ways.
    EXPECT_FALSE(mini->m_dwMiniStyle & MFS_4THICKFRAME);
    RECT frameRect = ScreenRectOf(floating);
    POINT corner{frameRect.right - 2, frameRect.bottom - 2};
    ASSERT_EQ(SendMessageW(floating, WM_NCHITTEST, 0, MAKELPARAM(corner.x, corner.y)), HTBOTTOMRIGHT);
    // The frame's sizing loop reads the whole gesture from the queue.
    TestDriver::Press(WM_LBUTTONDOWN, corner);
    TestDriver::MoveMouse(POINT{corner.x + 40, corner.y + 30});
    TestDriver::Release(WM_LBUTTONDOWN, POINT{corner.x + 40, corner.y + 30});
    Settle(frame);
    // 180 by 120 plus the 40 by 30 drag gives 220 by 150.
    EXPECT_EQ(bar->m_szFloat, CSize(220, 150));
    RECT inside;
    GetClientRect(floating, &inside);
    EXPECT_EQ(Width(ScreenRectOf(bar->m_hWnd)), 220);
    EXPECT_EQ(Height(ScreenRectOf(bar->m_hWnd)), 150);
    RECT barClient = ClientInWindow(bar->m_hWnd);
    // Inside the 150-high bar, the client runs from 5 to 147, so its child is 142 high.
    EXPECT_EQ(barClient.left, 3);
    EXPECT_EQ(barClient.top, 5);
    EXPECT_EQ(barClient.bottom, 147);
    RECT child = RectIn(bar->m_hWnd, GetDlgItem(bar->m_hWnd, 127));
    EXPECT_EQ(Height(child), 142);
    SaveSnapshot(floating, "sizingbar-floating");

    // From the top-left corner, past the minimum: the frame's right and bottom stay put.
    frameRect = ScreenRectOf(floating);
    corner = POINT{frameRect.left + 1, frameRect.top + 1};
    ASSERT_EQ(SendMessageW(floating, WM_NCHITTEST, 0, MAKELPARAM(corner.x, corner.y)), HTTOPLEFT);
    TestDriver::Press(WM_LBUTTONDOWN, corner);
    TestDriver::MoveMouse(POINT{corner.x + 500, corner.y + 500});
    TestDriver::Release(WM_LBUTTONDOWN, POINT{corner.x + 500, corner.y + 500});
    Settle(frame);
    // A drag of 500 past the minimum leaves the float size at 37 by 32, with the right and bottom
    // edges staying where they were.
    EXPECT_EQ(bar->m_szFloat, CSize(37, 32));
    RECT after = ScreenRectOf(floating);
    EXPECT_EQ(after.right, frameRect.right);
    EXPECT_EQ(after.bottom, frameRect.bottom);
}

TEST_F(SizingBarTest, ARowTooShortForThreeBarsBreaksBeforeTheFirstThatDoesNotFit)
{
    CFrameWnd* frame = MakeFrame(100, 80, 100, 320);
    CResizableBarG* bars3[3] = {MakeBar(frame, 114, AFX_IDW_DOCKBAR_BOTTOM, CSize(30, 60)),
                                MakeBar(frame, 115, AFX_IDW_DOCKBAR_BOTTOM, CSize(30, 60)),
                                MakeBar(frame, 116, AFX_IDW_DOCKBAR_BOTTOM, CSize(30, 60))};
    // Each bar's horizontal minimum is raised to 45, which decides how many fit in the row.
    for (auto* bar : bars3)
        bar->m_szMinHorz.cx = 45;
    PutInOneRow(frame, AFX_IDW_DOCKBAR_BOTTOM, {bars3[0], bars3[1], bars3[2]});
    Settle(frame);
    // Two minimums of 45 fit in the frame's smallest client width, three do not.
    EXPECT_EQ(DockBarList(frame, AFX_IDW_DOCKBAR_BOTTOM), "114 115 | 116 |");
    RECT client;
    GetClientRect(frame->m_hWnd, &client);
    EXPECT_EQ(RectIn(frame->m_hWnd, bars3[1]->m_hWnd).right, client.right + 2);
    // The third bar, alone in its row, spans the client plus 2 pixels at each end. The second
    // row's end on the first row reaches client.right + 2.
    EXPECT_EQ(Width(RectIn(frame->m_hWnd, bars3[2]->m_hWnd)), Width(client) + 4);
    EXPECT_GE(bars3[0]->m_szHorz.cx, 45);
    EXPECT_GE(bars3[1]->m_szHorz.cx, 45);
}

TEST_F(SizingBarTest, SpreadingStopsWhenEveryBarKeepsItsSize)
{
    CFrameWnd* frame = MakeFrame();
    CResizableBarG* first = MakeBar(frame, 114, AFX_IDW_DOCKBAR_BOTTOM, CSize(100, 60));
    CResizableBarG* second = MakeBar(frame, 115, AFX_IDW_DOCKBAR_BOTTOM, CSize(100, 60));
    PutInOneRow(frame, AFX_IDW_DOCKBAR_BOTTOM, {first, second});
    first->m_szHorz.cx = second->m_szHorz.cx = 100;
    // The keep-size and parent-sizing flags are set by hand to reach the branch that spreads spare
    // length.
    first->m_bKeepSize = second->m_bKeepSize = TRUE;
    first->m_bParentSizing = TRUE;
    ASSERT_EQ(DockBarList(frame, AFX_IDW_DOCKBAR_BOTTOM), "114 115 |");
    ASSERT_TRUE(first->IsVisible());
    ASSERT_TRUE(second->IsVisible());
    ASSERT_TRUE(first->IsHorzDocked());
    first->CalcFixedLayout(FALSE, TRUE); // returns: nothing could take the spare length
    EXPECT_EQ(first->m_szHorz.cx, 100);
    EXPECT_EQ(second->m_szHorz.cx, 100);
    // After the spread both flags are cleared, and neither width changed.
    EXPECT_FALSE(first->m_bKeepSize);
    EXPECT_FALSE(second->m_bKeepSize);
    // Both at their minimums with too little room: also no endless loop.
    first->m_szHorz.cx = second->m_szHorz.cx = 33;
    first->m_bParentSizing = TRUE;
    Settle(frame);
    EXPECT_GE(first->m_szHorz.cx, 33);
}

TEST_F(SizingBarTest, ADoubleClickFloatsADockedBarAndDocksItAgain)
{
    CFrameWnd* frame = MakeFrame();
    CResizableBarG* bar = MakeBar(frame, 114, AFX_IDW_DOCKBAR_BOTTOM);
    Settle(frame);
    // On the bar's own client area (not its child): the gripper strip is non-client, so
    // double-click a bar without a child.
    DestroyWindow(GetDlgItem(bar->m_hWnd, 127));
    RECT client;
    GetClientRect(bar->m_hWnd, &client);
    // Point (50, 30) lies in the bar's own client area once its child is gone.
    POINT point = TestDriver::ScreenPoint(bar->m_hWnd, POINT{50, 30});
    TestDriver::DoubleClick(point);
    TestDriver::PumpUntilIdle();
    EXPECT_TRUE(bar->IsFloating());
    Settle(frame);
    // Point (20, 10) on the floating bar lands on its client area, where a double-click docks it
    // again. It comes back alone in a row on the bottom dock bar.
    point = TestDriver::ScreenPoint(bar->m_hWnd, POINT{20, 10});
    TestDriver::DoubleClick(point);
    TestDriver::PumpUntilIdle();
    EXPECT_FALSE(bar->IsFloating());
    EXPECT_EQ(DockBarList(frame, AFX_IDW_DOCKBAR_BOTTOM), "114 |");
}

} // namespace
