/*
 * Drives the dock context's modal drag and resize loops and the floating mini frame through the
 * DragTest fixture: a frame with bar 128 docked on top, plus a separate popup that can take the
 * capture. StartDrag and StartResize run their own loops and return only when those end, so each
 * test queues its steps with TestDriver::QueueModalStep before the call. The queued steps run
 * inside the loop, where they move the mouse, inspect the context's fields and then end the loop.
 * Results are read from the parent chain (bar, dock bar, floating frame), the dock bar lists,
 * screen rectangles and saved pictures of the desktop.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/framework/DockBar.h"
#include "platform/framework/DockContext.h"
#include "platform/framework/MiniDockFrameWnd.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Shapes.h"
#include "platform/user/User.h"
#include "platform/user/WindowDC.h"
#include "tests/docking/DockingTestSupport.h"

namespace {

using docktest::DockBarList;
using docktest::DockingTest;
using docktest::SaveSnapshot;
using docktest::ScreenRect;
using docktest::TestBar;
using platform::ui::TestDriver;

// Reads the whole file as raw bytes so that saved pictures can be compared exactly; a file that
// cannot be opened gives an empty string.
std::string FileBytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Integer midpoint rounding toward zero: left 10 and right 15 give x 12.
POINT Centre(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

class DragTest : public DockingTest {
protected:
    CFrameWnd* frame = nullptr;
    TestBar* bar = nullptr;
    HWND other = nullptr;

    void SetUp() override
    {
        DockingTest::SetUp();
        frame = MakeFrame(100, 80, 480, 320);
        frame->EnableDocking(CBRS_ALIGN_ANY);
        bar = MakeBar(frame, 128);
        frame->DockControlBar(bar, AFX_IDW_DOCKBAR_TOP);
        // A visible popup outside the frame; the capture case hands the capture to it to end a
        // drag.
        other = CreateWindowExW(0, u"BrimvaleFrameOrView", u"", WS_POPUP | WS_VISIBLE, 0, 700, 20, 20, nullptr, nullptr, nullptr, nullptr);
        TestDriver::PumpUntilIdle();
    }
};

// How each drag ends and what it leaves: where the bar is, the capture, the desktop.
TEST_F(DragTest, ADragDocksFloatsOrCancelsAndAlwaysCleansUp)
{
    struct Case {
        const char* name;
        POINT to;          // screen point the mouse goes to
        bool control;      // Ctrl held from the first move
        const char* end;   // "release", "escape", "right", "capture", "quit"
        const char* where; // "top", "left", "floating"
    };
    // Every cancelling ending uses the same outside point as the floating case, so only the way
    // the loop ends differs.
    const Case cases[] = {
        {"dropped on the left edge docks there", {104, 250}, false, "release", "left"},
        {"dropped outside the frame floats", {800, 600}, false, "release", "floating"},
        {"Ctrl floats even over a dock bar", {104, 250}, true, "release", "floating"},
        {"Esc cancels", {800, 600}, false, "escape", "top"},
        {"the right button cancels", {800, 600}, false, "right", "top"},
        {"losing the capture cancels", {800, 600}, false, "capture", "top"},
        {"a quit request ends the loop and is passed on", {800, 600}, false, "quit", "top"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frame->DockControlBar(bar, AFX_IDW_DOCKBAR_TOP);
        frame->RecalcLayout();
        TestDriver::PumpUntilIdle();
        // Desktop picture from before the drag, compared byte for byte after a cancelled drag.
        auto before = docktest::SaveWorkingPicture(nullptr, "docking-desktop-before");
        RECT start = ScreenRect(bar->m_hWnd);
        // The drag starts 10 pixels right of and 5 below the bar's top-left corner.
        POINT grip{start.left + 10, start.top + 5};
        std::string during;

        // First step: holds Ctrl if the case asks, then moves, so the loop draws its tracking
        // frame at the target.
        TestDriver::QueueModalStep([&](HWND) {
            if (c.control)
                TestDriver::KeyDown(VK_CONTROL);
            TestDriver::MoveMouse(c.to);
        });
        // Second step saves the desktop while the tracking frame is shown, then ends the loop in
        // the case's way.
        TestDriver::QueueModalStep([&](HWND) {
            during = FileBytes(docktest::SaveWorkingPicture(nullptr, "docking-desktop-during"));
            std::string_view end = c.end;
            if (end == "release")
                TestDriver::Release(WM_LBUTTONDOWN, c.to);
            else if (end == "escape")
                TestDriver::PressKey(VK_ESCAPE);
            else if (end == "right")
                TestDriver::Press(WM_RBUTTONDOWN, c.to);
            else if (end == "capture")
                ::SetCapture(other);
            else
                ::PostQuitMessage(7);
        });
        bar->m_pDockContext->StartDrag(grip);
        // The loop has ended with Ctrl still held, so the key is let go here.
        if (c.control)
            TestDriver::KeyUp(VK_CONTROL);

        std::string_view where = c.where;
        if (where == "floating") {
            EXPECT_TRUE(bar->IsFloating());
            EXPECT_EQ(DockBarList(frame, AFX_IDW_DOCKBAR_TOP), "| p128 |");
            RECT floating = ScreenRect(::GetParent(::GetParent(bar->m_hWnd)));
            EXPECT_TRUE(::PtInRect(&floating, c.to)) << "the frame lands under the cursor";
            // The remembered float position matches the left edge of the frame that was created.
            EXPECT_EQ(bar->m_pDockContext->m_ptMRUFloatPos.x, floating.left);
        } else {
            UINT id = where == "left" ? AFX_IDW_DOCKBAR_LEFT : AFX_IDW_DOCKBAR_TOP;
            EXPECT_EQ(::GetDlgCtrlID(::GetParent(bar->m_hWnd)), static_cast<int>(id));
            EXPECT_FALSE(bar->IsFloating());
        }
        if (where == "left") {
            EXPECT_EQ(bar->GetBarStyle() & CBRS_ALIGN_ANY, CBRS_ALIGN_LEFT);
        }
        // However the loop ended, the bar no longer holds the capture and LockedWindow reports
        // none.
        EXPECT_NE(::GetCapture(), bar->m_hWnd);
        EXPECT_EQ(platform::ui::LockedWindow(), nullptr);
        // The inverted frame was on the desktop during the drag and is gone after it.
        std::string_view end = c.end;
        EXPECT_TRUE(during != FileBytes(before)) << "no frame was drawn";
        TestDriver::PumpUntilIdle();
        // An empty m_rectLast means the context is tracking no rectangle once the drag is over.
        EXPECT_TRUE(bar->m_pDockContext->m_rectLast.IsRectEmpty());
        // Cancelled, the screen is as it was, pixel for pixel.
        if (where == "top") {
            EXPECT_TRUE(FileBytes(docktest::SaveWorkingPicture(nullptr, "docking-desktop-after")) == FileBytes(before))
                << "a frame was left behind";
        }
        // A quit posted in the loop must still be queued afterwards with its exit code 7, and no
        // other ending may leave a quit behind.
        MSG quit{};
        bool quitPosted = ::PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != FALSE;
        EXPECT_EQ(quitPosted, end == "quit");
        if (quitPosted) {
            EXPECT_EQ(quit.wParam, 7u);
        }
        ::ReleaseCapture();
        if (bar->IsFloating())
            frame->DockControlBar(bar, AFX_IDW_DOCKBAR_TOP);
        TestDriver::PumpUntilIdle();
    }
}

TEST_F(DragTest, TheDragFrameIsThinToDockAndWideHalftoneToFloat)
{
    RECT start = ScreenRect(bar->m_hWnd);
    POINT grip{start.left + 10, start.top + 5};
    TestDriver::QueueModalStep([&](HWND) { TestDriver::MoveMouse(POINT{700, 560}); });
    TestDriver::QueueModalStep([&](HWND) {
        SaveSnapshot(nullptr, "docking-drag-frame-float");
        CDockContext* context = bar->m_pDockContext;
        // Over no dock bar the style is 0 and the frame is drawn wide, SM_CXFRAME - 1, and
        // dithered.
        EXPECT_EQ(context->m_dwOverDockStyle, 0u);
        EXPECT_EQ(context->m_sizeLast.cx, GetSystemMetrics(SM_CXFRAME) - 1);
        EXPECT_TRUE(context->m_bDitherLast);
        TestDriver::MoveMouse(POINT{104, 250});
    });
    TestDriver::QueueModalStep([&](HWND) {
        CDockContext* context = bar->m_pDockContext;
        EXPECT_EQ(context->m_dwOverDockStyle, CBRS_ALIGN_LEFT);
        // Over the left dock bar the frame is 2 wide and solid.
        EXPECT_EQ(context->m_sizeLast.cx, 2);
        EXPECT_FALSE(context->m_bDitherLast);
        // Docking on a side: the bar's own vertical shape.
        EXPECT_EQ(context->m_rectLast.right - context->m_rectLast.left, bar->vertSize.cx);
        EXPECT_EQ(context->m_rectLast.bottom - context->m_rectLast.top, bar->vertSize.cy);
        // Escape ends the loop, so the list check after StartDrag finds the bar still in its top
        // row.
        TestDriver::PressKey(VK_ESCAPE);
    });
    bar->m_pDockContext->StartDrag(grip);
    EXPECT_EQ(DockBarList(frame, AFX_IDW_DOCKBAR_TOP), "| 128 |");
}

TEST_F(DragTest, ToggleDockingFloatsAndReturnsToTheSamePlace)
{
    TestBar* second = MakeBar(frame, 114);
    frame->DockControlBar(second, AFX_IDW_DOCKBAR_TOP);
    EXPECT_EQ(DockBarList(frame, AFX_IDW_DOCKBAR_TOP), "| 128 | 114 |");
    RECT docked = ScreenRect(bar->m_hWnd);

    // First toggle floats the bar, keeps its place in the top list and remembers the top dock bar
    // id.
    bar->m_pDockContext->ToggleDocking();
    EXPECT_TRUE(bar->IsFloating());
    EXPECT_EQ(DockBarList(frame, AFX_IDW_DOCKBAR_TOP), "| p128 | 114 |");
    EXPECT_EQ(bar->m_pDockContext->m_uMRUDockID, AFX_IDW_DOCKBAR_TOP);
    HWND floating = ::GetParent(::GetParent(bar->m_hWnd));
    ::SetWindowPos(floating, nullptr, 640, 500, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    bar->m_pDockContext->m_ptMRUFloatPos = CPoint(640, 500);
    bar->m_pDockContext->m_bHasFloatPos = TRUE;

    // Second toggle returns the bar to its kept place, at the same top as before.
    bar->m_pDockContext->ToggleDocking();
    EXPECT_FALSE(bar->IsFloating());
    EXPECT_EQ(DockBarList(frame, AFX_IDW_DOCKBAR_TOP), "| 128 | 114 |");
    EXPECT_EQ(ScreenRect(bar->m_hWnd).top, docked.top);

    bar->m_pDockContext->ToggleDocking();
    RECT again = ScreenRect(::GetParent(::GetParent(bar->m_hWnd)));
    EXPECT_EQ(again.left, 640) << "floats where it floated last";
    EXPECT_EQ(again.top, 500);

    // A double click on the floating frame's caption docks it back.
    RECT caption = ScreenRect(::GetParent(::GetParent(bar->m_hWnd)));
    TestDriver::DoubleClick(POINT{caption.left + 30, caption.top + 8});
    TestDriver::PumpUntilIdle();
    EXPECT_FALSE(bar->IsFloating());
}

TEST_F(DragTest, ResizingAFloatingBarAsksItForTheLengthAndKeepsTheOppositeEdge)
{
    bar->SetBarStyle(bar->GetBarStyle() | CBRS_SIZE_DYNAMIC);
    frame->FloatControlBar(bar, CPoint(500, 400));
    HWND floating = ::GetParent(::GetParent(bar->m_hWnd));
    struct Case {
        const char* name;
        int hit;
        POINT delta;
        int widthChange;
        bool leftMoves;
        DWORD mode;
    };
    // The width changes by the size of the horizontal delta: the left edge dragged by -25 widens
    // the frame by 25 and keeps the right edge. The bottom edge changes no width and asks for a
    // height with LM_LENGTHY.
    const Case cases[] = {
        {"right edge", HTRIGHT, {40, 0}, 40, false, LM_HORZ},
        {"bottom-right corner", HTBOTTOMRIGHT, {30, 12}, 30, false, LM_HORZ},
        {"left edge", HTLEFT, {-25, 0}, 25, true, LM_HORZ},
        {"top-left corner", HTTOPLEFT, {-20, -5}, 20, true, LM_HORZ},
        {"bottom edge asks a height", HTBOTTOM, {0, 16}, 0, false, LM_HORZ | LM_LENGTHY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RECT before = ScreenRect(floating);
        POINT from = Centre(before);
        POINT to{from.x + c.delta.x, from.y + c.delta.y};
        bar->calls.clear();
        // Move and release are queued before StartResize, which runs the loop they act in.
        TestDriver::QueueModalStep([&](HWND) { TestDriver::MoveMouse(to); });
        TestDriver::QueueModalStep([&](HWND) {
            EXPECT_EQ(bar->m_pDockContext->m_nHitTest, c.hit);
            TestDriver::Release(WM_LBUTTONDOWN, to);
        });
        // The edge is chosen by c.hit, not by the point; the first step checks that the context
        // kept it.
        bar->m_pDockContext->StartResize(c.hit, from);
        // At least one tracking call plus the call that commits the size.
        ASSERT_GE(bar->calls.size(), 2u);
        EXPECT_EQ(bar->calls[0].mode, c.mode);
        bool committed = false;
        // Any call carrying LM_COMMIT counts; the final size must have been committed to the bar.
        for (const auto& call : bar->calls)
            committed = committed || (call.mode & LM_COMMIT);
        EXPECT_TRUE(committed);
        RECT after = ScreenRect(floating);
        EXPECT_EQ((after.right - after.left) - (before.right - before.left), c.widthChange);
        if (c.leftMoves)
            EXPECT_EQ(after.right, before.right);
        else
            EXPECT_EQ(after.left, before.left);
        EXPECT_NE(::GetCapture(), bar->m_hWnd);
    }
}

// The floating frame's caption is the bar's title: taken when the bar floats, followed when the
// bar's text changes while it floats.
TEST_F(DragTest, TheMiniFramesCaptionIsTheFloatingBarsTitle)
{
    frame->FloatControlBar(bar, CPoint(560, 420));
    auto* mini = dynamic_cast<CMiniDockFrameWnd*>(CWnd::FromHandlePermanent(::GetParent(::GetParent(bar->m_hWnd))));
    ASSERT_NE(mini, nullptr);
    EXPECT_EQ(TestDriver::Text(mini->m_hWnd), u"Bar");
    // The empty title is included; the bar, the floating dock bar and the frame must all carry
    // each title.
    for (const char16_t* title : {u"Log window", u"", u"Tools"}) {
        bar->SetWindowText(title);
        EXPECT_EQ(TestDriver::Text(bar->m_hWnd), title) << "the bar keeps its own text";
        EXPECT_EQ(TestDriver::Text(mini->m_wndDockBar.m_hWnd), title);
        EXPECT_EQ(TestDriver::Text(mini->m_hWnd), title);
    }
    // A second bar docked into the same floating dock bar names the frame after itself.
    TestBar* second = MakeBar(frame, 129);
    second->SetWindowText(u"Second");
    // Docks the second bar straight into the floating dock bar rather than through the frame.
    mini->m_wndDockBar.DockControlBar(second);
    EXPECT_EQ(TestDriver::Text(mini->m_hWnd), u"Second");
    // Docked again, its text is its own business.
    frame->DockControlBar(second, AFX_IDW_DOCKBAR_TOP);
    // Read after docking, so that the rename below can be shown to leave it alone.
    std::u16string caption = TestDriver::Text(mini->m_hWnd);
    second->SetWindowText(u"Renamed");
    EXPECT_EQ(TestDriver::Text(mini->m_hWnd), caption);
}

TEST_F(DragTest, TheMiniFrameLooksLikeAClassicToolWindow)
{
    frame->FloatControlBar(bar, CPoint(560, 420));
    bar->SetWindowText(u"Log window");
    auto* mini = dynamic_cast<CMiniDockFrameWnd*>(CWnd::FromHandlePermanent(::GetParent(::GetParent(bar->m_hWnd))));
    ASSERT_NE(mini, nullptr);
    TestDriver::PumpUntilIdle();
    EXPECT_EQ(TestDriver::Text(mini->m_hWnd), u"Log window");
    EXPECT_TRUE(mini->GetExStyle() & WS_EX_TOOLWINDOW);
    // A bar of fixed size: its frame's border moves the frame instead of sizing it.
    RECT outer = ScreenRect(mini->m_hWnd);
    // For a fixed-size bar, a point 2 pixels inside the right edge hits as caption, so pressing
    // there moves the frame.
    EXPECT_EQ(::SendMessageW(mini->m_hWnd, WM_NCHITTEST, 0, MAKELPARAM(outer.right - 2, (outer.top + outer.bottom) / 2)),
              HTCAPTION);
    // The owner's activation decides the look.
    mini->SendMessage(WM_FLOATSTATUS, FS_ACTIVATE, 0);
    TestDriver::PumpUntilIdle();
    SaveSnapshot(mini->m_hWnd, "docking-miniframe-active");
    mini->SendMessage(WM_FLOATSTATUS, FS_DEACTIVATE, 0);
    TestDriver::PumpUntilIdle();
    SaveSnapshot(mini->m_hWnd, "docking-miniframe-inactive");
    EXPECT_FALSE(mini->m_bOwnerActive);

    // Its close box hides the bar, which stays floating for the next show.
    mini->SendMessage(WM_CLOSE);
    EXPECT_FALSE(::IsWindowVisible(mini->m_hWnd));
    EXPECT_FALSE(bar->IsVisible());
    EXPECT_TRUE(bar->IsFloating());
    // Showing the bar again brings back the same frame, since the bar stayed floating.
    frame->ShowControlBar(bar, TRUE, FALSE);
    EXPECT_TRUE(::IsWindowVisible(mini->m_hWnd));
}

TEST_F(DragTest, TheMouseDragsABarByItselfAndSizesItByItsFloatingFramesBorder)
{
    // A press on the bar starts the drag; the release outside the frame floats it there.
    bar->SetBarStyle(bar->GetBarStyle() | CBRS_SIZE_DYNAMIC);
    RECT start = ScreenRect(bar->m_hWnd);
    POINT grip{start.left + 40, start.top + 8};
    POINT away{760, 560};
    TestDriver::QueueModalStep([&](HWND) { TestDriver::MoveMouse(away); });
    TestDriver::QueueModalStep([&](HWND) { TestDriver::Release(WM_LBUTTONDOWN, away); });
    // A press on the bar itself starts the modal drag; the queued steps move away and release
    // there.
    TestDriver::Press(WM_LBUTTONDOWN, grip);
    TestDriver::PumpUntilIdle();
    ASSERT_TRUE(bar->IsFloating());
    HWND floating = ::GetParent(::GetParent(bar->m_hWnd));
    RECT landed = ScreenRect(floating);
    EXPECT_TRUE(::PtInRect(&landed, away));

    // A dynamic bar's floating frame sizes it by its right border.
    RECT before = ScreenRect(floating);
    POINT border{before.right - 2, (before.top + before.bottom) / 2};
    // A dynamic bar gets a sizing border where the fixed bar's border hit as caption.
    ASSERT_EQ(::SendMessageW(floating, WM_NCHITTEST, 0, MAKELPARAM(border.x, border.y)), HTRIGHT);
    POINT wider{border.x + 50, border.y};
    TestDriver::QueueModalStep([&](HWND) { TestDriver::MoveMouse(wider); });
    TestDriver::QueueModalStep([&](HWND) { TestDriver::Release(WM_LBUTTONDOWN, wider); });
    TestDriver::Press(WM_LBUTTONDOWN, border);
    TestDriver::PumpUntilIdle();
    RECT after = ScreenRect(floating);
    // Moved 50 to the right, the right edge moves 50 and the left edge stays put.
    EXPECT_EQ(after.right - before.right, 50);
    EXPECT_EQ(after.left, before.left);
}

// A press and release on the same point is a click, not a drag: the bar stays where it was,
// docked or floating (a floating frame over a dock bar's edge included), so a double click
// reaches the bar with its place unchanged.
TEST_F(DragTest, AClickOnABarLeavesItWhereItIs)
{
    struct Case {
        const char* name;
        bool floating;
        POINT floatAt; // where the floating frame lies: over the bottom dock bar's edge
    };
    // The floating frame lies over the bottom dock bar's edge, where a drag could dock it, so a
    // click must not.
    const Case cases[] = {
        {"docked on top", false, {}},
        {"floating over the frame's bottom edge", true, {200, 360}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.floating)
            frame->FloatControlBar(bar, CPoint(c.floatAt));
        else
            frame->DockControlBar(bar, AFX_IDW_DOCKBAR_TOP);
        frame->RecalcLayout();
        TestDriver::PumpUntilIdle();
        HWND parent = ::GetParent(bar->m_hWnd);
        RECT before = ScreenRect(bar->m_hWnd);
        // Both lists are saved to show that the click changed neither of them.
        std::string top = DockBarList(frame, AFX_IDW_DOCKBAR_TOP), bottom = DockBarList(frame, AFX_IDW_DOCKBAR_BOTTOM);
        POINT grip{before.left + 10, before.top + 5};
        // Only a release at the same point is queued, with no move in between.
        TestDriver::QueueModalStep([&](HWND) { TestDriver::Release(WM_LBUTTONDOWN, grip); });
        TestDriver::Press(WM_LBUTTONDOWN, grip);
        TestDriver::PumpUntilIdle();
        EXPECT_EQ(bar->IsFloating() ? TRUE : FALSE, c.floating ? TRUE : FALSE);
        EXPECT_EQ(::GetParent(bar->m_hWnd), parent);
        RECT after = ScreenRect(bar->m_hWnd);
        EXPECT_TRUE(::EqualRect(&after, &before));
        EXPECT_EQ(DockBarList(frame, AFX_IDW_DOCKBAR_TOP), top);
        EXPECT_EQ(DockBarList(frame, AFX_IDW_DOCKBAR_BOTTOM), bottom);
        EXPECT_NE(::GetCapture(), bar->m_hWnd);
        EXPECT_EQ(platform::ui::LockedWindow(), nullptr);
    }
}

// The floating frame's own least size is its border and caption: a dynamic bar sizes it down to
// the bar's minimum, narrower than a main window may be.
TEST_F(DragTest, AFloatingFrameShrinksToWhatItsBarAllows)
{
    bar->SetBarStyle(bar->GetBarStyle() | CBRS_SIZE_DYNAMIC);
    // The smallest floating size the bar reports; the final bar width below must be this 20.
    bar->minFloat = CSize(20, 24);
    frame->FloatControlBar(bar, CPoint(500, 400));
    TestDriver::PumpUntilIdle();
    HWND floating = ::GetParent(::GetParent(bar->m_hWnd));
    RECT before = ScreenRect(floating);
    POINT from{before.right - 2, (before.top + before.bottom) / 2};
    // 400 pixels left is far past the bar's minimum, so the width is clamped.
    POINT to{from.x - 400, from.y};
    TestDriver::QueueModalStep([&](HWND) { TestDriver::MoveMouse(to); });
    TestDriver::QueueModalStep([&](HWND) { TestDriver::Release(WM_LBUTTONDOWN, to); });
    bar->m_pDockContext->StartResize(HTRIGHT, from);
    TestDriver::PumpUntilIdle();
    RECT after = ScreenRect(floating);
    // FloatingFrameRect of an empty rectangle gives only the frame's border and caption margins.
    CRect margins = platform::FloatingFrameRect(CRect());
    EXPECT_LT(after.right - after.left, GetSystemMetrics(SM_CXMINTRACK));
    // A bar width of 20 plus the margins' width, below SM_CXMINTRACK, with the left edge unmoved.
    EXPECT_EQ(after.right - after.left, 20 + margins.Width());
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(ScreenRect(bar->m_hWnd).right - ScreenRect(bar->m_hWnd).left, 20);
}

TEST_F(DragTest, FloatingFramesFollowTheirOwnersActivation)
{
    frame->FloatControlBar(bar, CPoint(600, 450));
    auto* mini = dynamic_cast<CMiniDockFrameWnd*>(CWnd::FromHandlePermanent(::GetParent(::GetParent(bar->m_hWnd))));
    ASSERT_NE(mini, nullptr);
    // A top-level window with no relation to the frame, used to take activation away.
    HWND stranger = CreateWindowExW(0, u"BrimvaleFrameOrView", u"Other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20,
                                    200, 100, nullptr, nullptr, nullptr, nullptr);
    ::SetActiveWindow(frame->m_hWnd);
    TestDriver::PumpUntilIdle();
    EXPECT_TRUE(mini->m_bOwnerActive);
    ::SetActiveWindow(stranger);
    TestDriver::PumpUntilIdle();
    EXPECT_FALSE(mini->m_bOwnerActive) << "another program's window took over";
    ::SetActiveWindow(frame->m_hWnd);
    TestDriver::PumpUntilIdle();
    EXPECT_TRUE(mini->m_bOwnerActive);
    // Activation moving into the floating frame itself keeps the family active.
    ::SetActiveWindow(mini->m_hWnd);
    TestDriver::PumpUntilIdle();
    EXPECT_TRUE(mini->m_bOwnerActive);
    ::DestroyWindow(stranger);
}

TEST_F(DragTest, AFloatingFrameWhoseSkinPaintsNothingGetsTheClassicCaption)
{
    // A floating frame with a look of its own, which may paint or not.
    class SkinnedFrame : public CMiniDockFrameWnd {
    public:
        bool paints = false;
        BOOL PaintNonClient(HDC dc, BOOL) override
        {
            // FALSE reports that the skin painted nothing, and the frame is then expected to draw
            // the classic caption; TRUE fills the window red.
            if (!paints)
                return FALSE;
            RECT all{0, 0, 400, 400};
            HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
            FillRect(dc, &all, red);
            DeleteObject(red);
            return TRUE;
        }
    };
    for (bool paints : {false, true}) {
        SCOPED_TRACE(paints ? "the skin paints" : "the skin paints nothing");
        auto* mini = new SkinnedFrame;
        mini->paints = paints;
        // Built by hand, not through FloatControlBar, so that the frame is a SkinnedFrame.
        ASSERT_TRUE(mini->Create(frame, CBRS_ALIGN_TOP));
        mini->SetWindowPos(nullptr, 600, 450, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        mini->m_wndDockBar.DockControlBar(bar);
        mini->RecalcLayout();
        mini->ShowWindow(SW_SHOWNOACTIVATE);
        TestDriver::PumpUntilIdle();
        HDC dc = ::GetWindowDC(mini->m_hWnd);
        // A point in window coordinates that lies in the caption.
        COLORREF caption = GetPixel(dc, 6, 8);
        ::ReleaseDC(mini->m_hWnd, dc);
        // The caption's gradient starts at the active caption colour.
        COLORREF expected = paints ? RGB(255, 0, 0) : GetSysColor(COLOR_ACTIVECAPTION);
        // Each channel may differ by up to 8 either way from the expected colour.
        auto near = [](int a, int b) { return a - b <= 8 && b - a <= 8; };
        EXPECT_TRUE(near(GetRValue(caption), GetRValue(expected)) && near(GetGValue(caption), GetGValue(expected)) &&
                    near(GetBValue(caption), GetBValue(expected)))
            << std::hex << caption << " against " << expected;
        SaveSnapshot(mini->m_hWnd, paints ? "docking-miniframe-skinned" : "docking-miniframe-classic");
        // Docks the bar back so the next case can put it into a new frame.
        frame->DockControlBar(bar, AFX_IDW_DOCKBAR_TOP);
        TestDriver::PumpUntilIdle();
    }
}

} // namespace
