/*
 * Checks the order of bars held by each dock bar, read as text through DockBarList, together with
 * how a floating frame lives and goes and how the View menu toggles the toolbar. In these lists
 * each row sits between vertical bars and holds its bars' ids. An entry written as p followed by
 * an id marks the place kept for a bar that left, as the first test's steps show. The steps and
 * cases run in sequence on the same frame, so every expected list depends on what came before.
 */
#include <gtest/gtest.h>

#include "platform/framework/CmdUI.h"
#include "platform/framework/DockBar.h"
#include "platform/framework/DockContext.h"
#include "platform/framework/MiniDockFrameWnd.h"
#include "platform/user/User.h"
#include "tests/docking/DockingTestSupport.h"

namespace {

using docktest::DockBarList;
using docktest::DockingTest;
using docktest::ScreenRect;
using docktest::TestBar;

TEST_F(DockingTest, DockBarListsFollowDockingFloatingAndHiding)
{
    CFrameWnd* frame = MakeFrame();
    frame->EnableDocking(CBRS_ALIGN_ANY);
    TestBar* a = MakeBar(frame, 128);
    TestBar* b = MakeBar(frame, 114);
    // This bar allows only left and right, so a plain DockControlBar puts it on the left.
    TestBar* c = MakeBar(frame, 115, CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT);

    struct Step {
        const char* what;
        std::function<void()> act;
        const char* top;
        const char* left;
    };
    // The steps act on the same bars in order, so each expected list is the sum of all steps so
    // far.
    const Step steps[] = {
        {"each bar docks on its first allowed side, one row each",
         [&] {
             // With no dock bar given, each bar goes to the first side it allows, which is the top
             // for the first two.
             frame->DockControlBar(a);
             frame->DockControlBar(b);
             frame->DockControlBar(c);
         },
         "| 128 | 114 |", "| 115 |"},
        {"a hidden bar keeps its place", [&] { frame->ShowControlBar(b, FALSE, FALSE); }, "| 128 | 114 |", "| 115 |"},
        {"a floated bar leaves its id behind",
         [&] {
             // Shows b again first, so the float is the only change this step adds.
             frame->ShowControlBar(b, TRUE, FALSE);
             frame->FloatControlBar(a, CPoint(650, 450));
         },
         "| p128 | 114 |", "| 115 |"},
        {"docked again it takes that place back", [&] { frame->DockControlBar(a, AFX_IDW_DOCKBAR_TOP); },
         "| 128 | 114 |", "| 115 |"},
        {"a bar docked elsewhere leaves no place behind", [&] { frame->DockControlBar(a, AFX_IDW_DOCKBAR_LEFT); },
         "| 114 |", "| 115 | 128 |"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(DockBarList(frame, AFX_IDW_DOCKBAR_TOP), step.top);
        EXPECT_EQ(DockBarList(frame, AFX_IDW_DOCKBAR_LEFT), step.left);
    }
}

TEST_F(DockingTest, ADropPointChoosesTheRowOrANewRowBetweenRows)
{
    CFrameWnd* frame = MakeFrame();
    frame->EnableDocking(CBRS_ALIGN_ANY);
    TestBar* first = MakeBar(frame, 128);
    TestBar* second = MakeBar(frame, 114);
    TestBar* moving = MakeBar(frame, 115);
    frame->DockControlBar(first, AFX_IDW_DOCKBAR_TOP);
    frame->DockControlBar(second, AFX_IDW_DOCKBAR_TOP);
    frame->FloatControlBar(moving, CPoint(650, 450));
    RECT firstRect = ScreenRect(first->m_hWnd);
    RECT secondRect = ScreenRect(second->m_hWnd);
    // The two rows must touch for the case points below to fall where their names say.
    ASSERT_EQ(firstRect.bottom, secondRect.top);

    struct Case {
        const char* where;
        int x;
        int y; // the drop rectangle's top
        const char* list;
    };
    // Height of the drop rectangle: the moving bar's horizontal row height.
    const int h = moving->horzSize.cy;
    // Example: "above every row" uses a top of firstRect.top - h + 2, so the drop rectangle
    // overlaps the first row by only 2 pixels and still makes a new row above it.
    const Case cases[] = {
        {"beside the first bar, in its row", firstRect.right + 10, firstRect.top, "| 128 115 | 114 |"},
        {"above every row", firstRect.left, firstRect.top - h + 2, "| 115 | 128 | 114 |"},
        {"below the last row", firstRect.left, secondRect.bottom + 1, "| 128 | 114 | 115 |"},
        {"before the second bar, in its row", secondRect.left, secondRect.top, "| 128 | 115 114 |"},
    };
    auto* top = dynamic_cast<CDockBar*>(frame->GetControlBar(AFX_IDW_DOCKBAR_TOP));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        // Back to where it was before each drop.
        frame->FloatControlBar(moving, CPoint(650, 450));
        // Clears what the float left in the top list, as the assertion after it checks, so every
        // drop starts from the same two rows.
        top->RemoveControlBar(moving, -1, -1);
        ASSERT_EQ(DockBarList(frame, AFX_IDW_DOCKBAR_TOP), "| 128 | 114 |");
        // Read again because the previous drop may have moved the rows.
        firstRect = ScreenRect(first->m_hWnd);
        secondRect = ScreenRect(second->m_hWnd);
        RECT drop{c.x, c.y, c.x + moving->horzSize.cx, c.y + h};
        // Docking with a rectangle lets the dock bar pick the row and position from it instead of
        // adding a row.
        frame->DockControlBar(moving, top, &drop);
        EXPECT_EQ(DockBarList(frame, AFX_IDW_DOCKBAR_TOP), c.list);
        EXPECT_EQ(moving->m_pDockBar, top);
        EXPECT_EQ(::GetParent(moving->m_hWnd), top->m_hWnd);
    }
}

TEST_F(DockingTest, AFloatingFrameHidesWithoutVisibleBarsAndGoesWithoutBars)
{
    CFrameWnd* frame = MakeFrame();
    frame->EnableDocking(CBRS_ALIGN_ANY);
    TestBar* bar = MakeBar(frame, 128);
    frame->DockControlBar(bar, AFX_IDW_DOCKBAR_TOP);
    frame->FloatControlBar(bar, CPoint(620, 420));
    // The bar's parent is the floating dock bar, and that dock bar's parent is the floating frame.
    HWND floating = ::GetParent(::GetParent(bar->m_hWnd));
    ASSERT_TRUE(::IsWindowVisible(floating));
    EXPECT_EQ(::GetWindow(floating, GW_OWNER), frame->m_hWnd);
    EXPECT_EQ(::GetDlgCtrlID(::GetParent(bar->m_hWnd)), static_cast<int>(AFX_IDW_DOCKBAR_FLOAT));
    EXPECT_TRUE(bar->IsFloating());

    frame->ShowControlBar(bar, FALSE, FALSE);
    EXPECT_FALSE(::IsWindowVisible(floating)) << "no visible bar: the frame hides";
    frame->ShowControlBar(bar, TRUE, FALSE);
    EXPECT_TRUE(::IsWindowVisible(floating));

    frame->DockControlBar(bar, AFX_IDW_DOCKBAR_TOP);
    EXPECT_FALSE(::IsWindowVisible(floating));
    // The hidden frame is destroyed only once messages are pumped, not inside DockControlBar.
    platform::ui::TestDriver::PumpUntilIdle();
    EXPECT_FALSE(::IsWindow(floating)) << "no bar at all: the frame goes";
    EXPECT_TRUE(::IsWindow(bar->m_hWnd));
    EXPECT_FALSE(bar->IsFloating());
}

TEST_F(DockingTest, TheViewMenuTogglesAndChecksTheBars)
{
    CFrameWnd* frame = MakeFrame();
    frame->EnableDocking(CBRS_ALIGN_ANY);
    // AFX_IDW_TOOLBAR is the bar id that the ID_VIEW_TOOLBAR command shows, hides and checks.
    TestBar* bar = MakeBar(frame, AFX_IDW_TOOLBAR);
    frame->DockControlBar(bar);
    struct CheckRecorder : CCmdUI {
        int check = -1;
        void SetCheck(int value) override { check = value; }
    };
    // The bar starts shown, so the first command hides it and clears the check, and the second
    // shows it and sets the check.
    for (int expected : {0, 1}) {
        frame->SendMessage(WM_COMMAND, ID_VIEW_TOOLBAR, 0);
        EXPECT_EQ(::IsWindowVisible(bar->m_hWnd) != FALSE, expected == 1);
        CheckRecorder ui;
        ui.m_nID = ID_VIEW_TOOLBAR;
        // DoUpdate routes the update through the frame, and CheckRecorder keeps whatever SetCheck
        // receives.
        ui.DoUpdate(frame, TRUE);
        EXPECT_EQ(ui.check, expected);
    }
    // Without a status bar the command is nobody's.
    CheckRecorder ui;
    ui.m_nID = ID_VIEW_STATUS_BAR;
    EXPECT_FALSE(frame->OnCmdMsg(ID_VIEW_STATUS_BAR, CN_COMMAND, nullptr, nullptr));
}

} // namespace
