// Scripted drags of sizeable bars: cancelled, forced to float, dropped where they began, docked
// on another side or into a row of two, floated in a frame of their own.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/display/TestDriver.h"
#include "platform/framework/DockBar.h"
#include "platform/framework/MiniDockFrameWnd.h"
#include "platform/framework/WinApp.h"
#include "platform/user/Menus.h"
#include "platform/user/User.h"
#include "platform/user/WindowDC.h"
#include "tests/toolkit/ToolbarTestSupport.h"
#include "toolkit/DockbarSkin.h"
#include "toolkit/DragDockContext.h"
#include "toolkit/SizableMiniDockFrameWnd.h"
#include "toolkit/SizeControlBar.h"
#include "toolkit/SizeDockBar.h"

namespace {

using platform::ui::TestDriver;

// Returns the window's outer rectangle in screen coordinates. Every point the drags below move to
// is computed from these rectangles, so start points, targets and drop points all share one
// coordinate space.
CRect ScreenRectOf(HWND hwnd)
{
    CRect rect;
    ::GetWindowRect(hwnd, &rect);
    return rect;
}

// A bar that counts the float notices it gets.
class CountingBar : public CTkSizeControlBar {
public:
    CountingBar() : CTkSizeControlBar(0) {}
    // Raised once for each WM_TK_SIZEBAR_FLOATED the bar receives. It is never reset, so the tests
    // read it before a drag and compare the difference afterwards.
    int floatedNotices = 0;
    // Counts the float notice and then hands every message, the counted one included, to the size
    // bar's own window procedure, so the bar otherwise behaves exactly as its base.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_TK_SIZEBAR_FLOATED)
            ++floatedNotices;
        return CTkSizeControlBar::WindowProc(message, wParam, lParam);
    }
};

// Every test gets a fresh docking frame made in SetUp, and bars that live in the vector until
// TearDown.
class DragDockContextTest : public bartest::ToolbarTest {
protected:
    void SetUp() override
    {
        ToolbarTest::SetUp();
        // The place and size given here fix which screen points lie outside the frame. The drag
        // target (1100, 700) used as "far outside" lies beyond this frame's right and bottom
        // edges.
        frame = MakeSizeDockingFrame(u"Drags", 60, 40, 640, 460);
        ASSERT_NE(frame, nullptr);
    }
    void TearDown() override
    {
        // The bars are deleted before the base teardown runs, that is, while the frame they were
        // created in still exists.
        bars.clear();
        // app is checked because it may be null; its main-window pointer is reset before the base
        // teardown.
        if (app)
            app->m_pMainWnd = nullptr;
        ToolbarTest::TearDown();
    }
    // Creates the bar, allows docking on every side, docks it on the dock bar with the given id
    // and lays the frame out. Only then does the vector take ownership. If Create fails, null is
    // returned and the unique_ptr deletes the half-made bar.
    CountingBar* MakeBar(UINT dockId, CSize size, const char16_t* title)
    {
        auto bar = std::make_unique<CountingBar>();
        // The id is a fixed base plus the number of bars already made, so bars in one test never
        // share an id: the first gets the base, the second base + 1.
        UINT id = 0xE850 + static_cast<UINT>(bars.size());
        if (!bar->Create(frame, title, id, WS_CHILD | WS_VISIBLE | CBRS_TOP, CRect(CPoint(0, 0), size)))
            return nullptr;
        bar->EnableDocking(CBRS_ALIGN_ANY);
        frame->DockControlBar(bar.get(), dockId);
        frame->RecalcLayout();
        bars.push_back(std::move(bar));
        return bars.back().get();
    }
    // dynamic_cast yields null when the bar's dock context is not the toolkit's drag context. The
    // tests assert on that before calling into it.
    CTkDragDockContext* Context(CControlBar* bar) { return dynamic_cast<CTkDragDockContext*>(bar->m_pDockContext); }

    bartest::NotifiedFrame* frame = nullptr;
    std::vector<std::unique_ptr<CountingBar>> bars;
};

// Each case starts with the bar docked at the top. It then scripts one drag through the modal loop
// of StartDrag and checks where the bar ends, whether it heard it was floated, and that capture,
// window locking and the quit message are left as expected.
TEST_F(DragDockContextTest, EndsOfADragDecideWhereTheBarGoes)
{
    CountingBar* bar = MakeBar(AFX_IDW_DOCKBAR_TOP, CSize(200, 90), u"Log");
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(Context(bar), nullptr);
    // A separate top-level window whose only use is to take the mouse capture away in the
    // "capture" case. It is destroyed after the loop.
    HWND other = ::CreateWindowExW(0, u"BrimvaleFrameOrView", u"", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                                   nullptr, nullptr);
    // end names how the drag is finished, control says whether Ctrl is held during the move,
    // toLeft picks the drop point, and where is the expected result: "top", "left" or "floating".
    struct Case {
        const char* name;
        const char* end;
        bool control;
        bool toLeft; // else far outside the frame
        const char* where;
    };
    const Case cases[] = {
        {"Esc leaves it", "escape", false, false, "top"},
        {"the right button leaves it", "right", false, false, "top"},
        {"a lost capture leaves it", "capture", false, false, "top"},
        {"a quit request leaves it and is passed on", "quit", false, false, "top"},
        {"released at the start point nothing changes", "start", false, false, "top"},
        {"dropped on the left side docks there", "release", false, true, "left"},
        {"Ctrl floats even over a side", "release", true, true, "floating"},
        {"dropped outside floats", "release", false, false, "floating"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Docking back at the top before every case means each case starts from the same place,
        // even after a previous case floated the bar or docked it on the left.
        frame->DockControlBar(bar, AFX_IDW_DOCKBAR_TOP);
        frame->RecalcLayout();
        TestDriver::PumpUntilIdle();
        // Earlier cases may already have raised the counter, so it is compared against this
        // snapshot rather than against zero.
        int noticesBefore = bar->floatedNotices;
        CRect start = ScreenRectOf(bar->m_hWnd);
        // The grip is 20 px right of and 6 px below the bar's top-left corner, a point inside the
        // bar near its top edge.
        CPoint grip(start.left + 20, start.top + 6);
        CRect leftDock = ScreenRectOf(frame->GetControlBar(AFX_IDW_DOCKBAR_LEFT)->m_hWnd);
        // For a left-side drop, the point is 2 px inside the left dock bar's left edge and 120 px
        // below its top. Otherwise it is (1100, 700), far off the frame.
        CPoint to = c.toLeft ? CPoint(leftDock.left + 2, leftDock.top + 120) : CPoint(1100, 700);
        std::string_view end = c.end;
        // In the "start" case the mouse moves to the grip itself, so the release happens exactly
        // where the drag began.
        if (end == "start")
            to = grip;
        // Queued steps run in order inside the modal loop that StartDrag enters. The first step
        // optionally holds Ctrl, then moves the mouse to the target.
        TestDriver::QueueModalStep([&](HWND) {
            if (c.control)
                TestDriver::KeyDown(VK_CONTROL);
            TestDriver::MoveMouse(to);
        });
        // The second step ends the drag in the way the case names. The references to c, end and to
        // stay valid because StartDrag returns only after both steps have run.
        TestDriver::QueueModalStep([&](HWND) {
            // "release" and "start" both end with a button release. The last branch posts WM_QUIT
            // with exit code 3, which the check at the end of the case expects to find still
            // queued.
            if (end == "release" || end == "start")
                TestDriver::Release(WM_LBUTTONDOWN, to);
            else if (end == "escape")
                TestDriver::PressKey(VK_ESCAPE);
            else if (end == "right")
                TestDriver::Press(WM_RBUTTONDOWN, to);
            else if (end == "capture")
                ::SetCapture(other);
            else
                ::PostQuitMessage(3);
        });
        // StartDrag does not return until the modal loop ends, so both steps must be queued before
        // this call.
        bar->m_pDockContext->StartDrag(grip);
        // Ctrl is released after the drag so the next case does not begin with it still down.
        if (c.control)
            TestDriver::KeyUp(VK_CONTROL);
        std::string_view where = c.where;
        if (where == "floating") {
            // The "Ctrl floats" case covers a drop over the left side: holding Ctrl overrides the
            // dock target and still floats the bar.
            EXPECT_TRUE(bar->IsFloating());
            EXPECT_EQ(bar->floatedNotices, noticesBefore + 1) << "the bar hears it was floated";
            CWnd* floating = bar->GetParentFrame();
            ASSERT_NE(floating, nullptr);
            EXPECT_NE(floating, frame);
            EXPECT_TRUE(floating->GetStyle() & 1) << "the floating frame gains style bit 1";
            // The floating parent must be the toolkit's resizable frame, not the framework's plain
            // floating frame.
            ASSERT_NE(dynamic_cast<CTkSizableMiniDockFrameWnd*>(floating), nullptr) << "the resizable floating frame";
            HMENU system = ::GetSystemMenu(floating->m_hWnd, FALSE);
            ASSERT_NE(system, nullptr);
            // GetMenuState returns -1 for an item that is not in the menu, so this checks that
            // Maximize was removed from the floating frame's system menu.
            EXPECT_EQ(::GetMenuState(system, SC_MAXIMIZE, MF_BYCOMMAND), static_cast<UINT>(-1)) << "trimmed";
            WCHAR label[64] = {};
            ::GetMenuStringW(system, SC_CLOSE, label, 64, MF_BYCOMMAND);
            // The Close item of the system menu is relabelled "&Hide".
            EXPECT_EQ(std::u16string(label), u"&Hide") << "closing hides the bar";
        } else {
            // When docked, the bar's parent is a dock bar whose control id names its side. "top"
            // covers every case that cancels the drag or drops it where it began.
            UINT id = where == "left" ? AFX_IDW_DOCKBAR_LEFT : AFX_IDW_DOCKBAR_TOP;
            EXPECT_EQ(::GetDlgCtrlID(::GetParent(bar->m_hWnd)), static_cast<int>(id));
            EXPECT_FALSE(bar->IsFloating());
            EXPECT_EQ(bar->floatedNotices, noticesBefore);
        }
        if (where == "left") {
            EXPECT_EQ(bar->GetBarStyle() & CBRS_ALIGN_ANY, CBRS_ALIGN_LEFT);
        }
        // Every way of ending the drag must give up the bar's mouse capture.
        EXPECT_NE(::GetCapture(), bar->m_hWnd);
        EXPECT_EQ(platform::ui::LockedWindow(), nullptr) << "window updates unlocked";
        MSG quit{};
        // PM_REMOVE takes the quit message out of the queue. Otherwise it would still be waiting
        // and would disturb the next case.
        bool quitPosted = ::PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != FALSE;
        // Only the "quit" case may leave a WM_QUIT queued. Each other way of ending must neither
        // post nor swallow one.
        EXPECT_EQ(quitPosted, end == "quit");
    }
    ::DestroyWindow(other);
}

// Two equal bars share the bottom row. A third bar dragged onto the first one's body should be
// drawn a third of the row wide, join that row, and keep that width when the row is laid out
// again.
TEST_F(DragDockContextTest, ADropOntoARowOfTwoDrawsAThirdOfTheRow)
{
    CountingBar* a = MakeBar(AFX_IDW_DOCKBAR_BOTTOM, CSize(180, 90), u"A");
    CountingBar* b = MakeBar(AFX_IDW_DOCKBAR_BOTTOM, CSize(180, 90), u"B");
    CountingBar* moving = MakeBar(AFX_IDW_DOCKBAR_TOP, CSize(150, 90), u"Moving");
    ASSERT_TRUE(a && b && moving);
    auto* bottom = dynamic_cast<CTkSizeDockBar*>(frame->GetControlBar(AFX_IDW_DOCKBAR_BOTTOM));
    CRect ar = ScreenRectOf(a->m_hWnd);
    // b is placed 30 px right of a at the same top, which puts it in a's row instead of starting a
    // row of its own.
    CRect place(CPoint(ar.right + 30, ar.top), CSize(180, 90));
    frame->DockControlBar(b, bottom, &place);
    frame->RecalcLayout();
    TestDriver::PumpUntilIdle();
    // Equal row starts for both bars confirm that they share one row before the drag begins.
    ASSERT_EQ(bottom->RowStart(bottom->FindBar(a)), bottom->RowStart(bottom->FindBar(b)));
    CRect rowRect = ScreenRectOf(a->m_hWnd);
    // The row's extent before the drop runs from a's left edge to b's right edge. The length check
    // after the drop compares against these values.
    int rowEnd = ScreenRectOf(b->m_hWnd).right;

    CTkDragDockContext* context = Context(moving);
    CRect start = ScreenRectOf(moving->m_hWnd);
    CPoint grip(start.left + 20, start.top + 6);
    // The drop point is 40 px in from and 30 px below a's top-left corner, on a bar's body rather
    // than on a tab strip.
    CPoint to(rowRect.left + 40, rowRect.top + 30);
    CRect drawn;
    DWORD target = 0;
    // The row signature is read before the drop; a change afterwards shows the bottom dock bar's
    // rows were rebuilt.
    UINT before = bottom->GetRowSignature();
    TestDriver::QueueModalStep([&](HWND) { TestDriver::MoveMouse(to); });
    // The drag rectangle and target style are read inside the modal loop, while the mouse is over
    // the target and before the release ends the drag.
    TestDriver::QueueModalStep([&](HWND) {
        drawn = context->m_rectDrag;
        target = context->m_dwTargetStyle;
        // The thin frame of a dock target, a third of the row wide, on the screen.
        bartest::SaveSnapshot(nullptr, "sizebar-drag-row");
        TestDriver::Release(WM_LBUTTONDOWN, to);
    });
    context->StartDrag(grip);
    EXPECT_EQ(target, CBRS_ALIGN_BOTTOM);
    // Integer division: a candidate 301 px wide gives a drawn frame 100 px wide.
    EXPECT_EQ(drawn.Width(), context->m_rectCandidateHorz.Width() / 3) << "a third of the row";
    EXPECT_EQ(moving->m_pDockBar, bottom);
    EXPECT_NE(bottom->GetRowSignature(), before);
    EXPECT_EQ(bottom->GetTabStripHeight(), 0) << "a drop on a bar's body joins the row, not a tab";
    EXPECT_TRUE(a->IsWindowVisible() && b->IsWindowVisible());
    EXPECT_EQ(bottom->RowStart(bottom->FindBar(moving)), bottom->RowStart(bottom->FindBar(a)));
    // The row is laid out again end to end: the dropped bar keeps the third it was drawn with, the
    // two others share what is left of the row, and only the splitters lie between them.
    TestDriver::PumpUntilIdle();
    // The screen rectangles are read after the pump, once the row has been laid out again.
    CRect ra = ScreenRectOf(a->m_hWnd), rm = ScreenRectOf(moving->m_hWnd), rb = ScreenRectOf(b->m_hWnd);
    EXPECT_EQ(rm.Width(), drawn.Width());
    EXPECT_EQ(ra.Width(), rb.Width()) << "equal bars shrink alike";
    // Neighbours are separated by TK_SIZEBAR_GAP less TK_SIZEBAR_OVERLAP, the room a splitter
    // takes.
    EXPECT_EQ(rm.left - ra.right, TK_SIZEBAR_GAP - TK_SIZEBAR_OVERLAP) << "no gap but the splitter";
    EXPECT_EQ(rb.left - rm.right, TK_SIZEBAR_GAP - TK_SIZEBAR_OVERLAP);
    EXPECT_EQ(ra.top, rm.top);
    EXPECT_EQ(rb.top, rm.top);
    // A 4 px tolerance allows for rounding when the two other bars share what the dropped bar
    // leaves of the row.
    EXPECT_NEAR(rb.right - ra.left, rowEnd - rowRect.left, 4) << "the row keeps its length";
    // Three bars in one row need exactly two splitters between them.
    EXPECT_EQ(bottom->GetSplitters().size(), 2u);

    // With Ctrl the same place shows the wide halftone frame of a floating frame; Esc ends it.
    TestDriver::PumpUntilIdle();
    CRect now = ScreenRectOf(moving->m_hWnd);
    CPoint from(now.left + 20, now.top + 6);
    // 60 px right of and 120 px above the new grip, a point off the bar.
    CPoint over(from.x + 60, from.y - 120);
    TestDriver::QueueModalStep([&](HWND) {
        TestDriver::KeyDown(VK_CONTROL);
        TestDriver::MoveMouse(over);
    });
    TestDriver::QueueModalStep([&](HWND) {
        // A target style of 0 means no dock side is targeted, so the drag would float the bar.
        EXPECT_EQ(context->m_dwTargetStyle, 0u);
        bartest::SaveSnapshot(nullptr, "sizebar-drag-float");
        TestDriver::PressKey(VK_ESCAPE);
    });
    // The drag starts from the bar's new place in the bottom row, since the first drop moved it
    // there.
    context->StartDrag(from);
    TestDriver::KeyUp(VK_CONTROL);
    // Escape cancels the drag, so the bar stays in the bottom dock bar it was dropped into.
    EXPECT_EQ(moving->m_pDockBar, bottom) << "Esc left it docked";
}

} // namespace
