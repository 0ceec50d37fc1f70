/*
 * Exercises how a frame lays out its control bars and what those bars pass on to it, through gtest
 * cases on the DockingTest fixture's MakeFrame, MakeBar and FrameWithTopBar helpers. The cases
 * check the order in which RecalcLayout hands out the sides, that a reposQuery only measures, that
 * delayed show and hide wait for the idle layout, and that a layout asked for during a layout is
 * put off to idle time. Others check that commands and notifications reach the owning frame from a
 * docked or floating bar, that idle updates go to visible bars, fly-by prompts and tips, border
 * drawing, and dock context teardown. Positions are read back as rectangles in the frame's client
 * coordinates through ClientRectIn and compared with the sizes each TestBar reports in horzSize
 * and vertSize.
 */
#include <gtest/gtest.h>

#include "data/resource.h"
#include "platform/controls/Controls.h"
#include "platform/framework/DockBar.h"
#include "platform/framework/DockContext.h"
#include "platform/framework/FrameworkMessages.h"
#include "platform/framework/StatusBar.h"
#include "platform/gdi/Shapes.h"
#include "platform/user/User.h"
#include "platform/user/WindowDC.h"
#include "tests/docking/DockingTestSupport.h"

namespace {

using docktest::ClientRectIn;
using docktest::DockingTest;
using docktest::TestBar;

// Status bar panes: one separator and one indicator; the count 2 passed to SetIndicators must
// match this array's length.
const UINT indicators[] = {ID_SEPARATOR, ID_INDICATOR_QUEUE};

TEST_F(DockingTest, BarsTakeTheirSidesInCreationOrderAndTheViewGetsTheRest)
{
    CFrameWnd* frame = MakeFrame();
    CStatusBar status;
    ASSERT_TRUE(status.Create(frame));
    ASSERT_TRUE(status.SetIndicators(indicators, 2));
    // Creates the frame's dock bars, which the DockControlBar calls and the GetControlBar lookups
    // below rely on.
    frame->EnableDocking(CBRS_ALIGN_ANY);
    TestBar* top = MakeBar(frame, 128);
    TestBar* bottom = MakeBar(frame, 114);
    TestBar* left = MakeBar(frame, 115);
    frame->DockControlBar(top, AFX_IDW_DOCKBAR_TOP);
    frame->DockControlBar(bottom, AFX_IDW_DOCKBAR_BOTTOM);
    frame->DockControlBar(left, AFX_IDW_DOCKBAR_LEFT);
    // One explicit layout pass so that the rectangles read below reflect all three docks without
    // waiting for idle time.
    frame->RecalcLayout();

    RECT client;
    ::GetClientRect(frame->m_hWnd, &client);
    RECT statusRect = ClientRectIn(frame->m_hWnd, status.m_hWnd);
    RECT bottomDock = ClientRectIn(frame->m_hWnd, frame->GetControlBar(AFX_IDW_DOCKBAR_BOTTOM)->m_hWnd);
    RECT topDock = ClientRectIn(frame->m_hWnd, frame->GetControlBar(AFX_IDW_DOCKBAR_TOP)->m_hWnd);
    RECT leftDock = ClientRectIn(frame->m_hWnd, frame->GetControlBar(AFX_IDW_DOCKBAR_LEFT)->m_hWnd);
    RECT viewRect = ClientRectIn(frame->m_hWnd, view);

    // The status bar was made first, so it stays outermost, below the bottom dock bar.
    EXPECT_EQ(statusRect.bottom, client.bottom);
    EXPECT_EQ(statusRect.left, 0);
    EXPECT_EQ(statusRect.right, client.right);
    EXPECT_EQ(bottomDock.bottom, statusRect.top);
    // The bottom dock bar is one row tall, exactly the height the bottom bar reported for its
    // horizontal shape.
    EXPECT_EQ(bottomDock.bottom - bottomDock.top, bottom->horzSize.cy);
    EXPECT_EQ(topDock.top, 0);
    EXPECT_EQ(topDock.bottom, top->horzSize.cy);
    // Top and bottom span the width; the sides fit between them.
    EXPECT_EQ(leftDock.top, topDock.bottom);
    EXPECT_EQ(leftDock.bottom, bottomDock.top);
    // A side dock bar takes its width from the bar's vertical size, not its horizontal one.
    EXPECT_EQ(leftDock.right - leftDock.left, left->vertSize.cx);
    EXPECT_EQ(viewRect.left, leftDock.right);
    EXPECT_EQ(viewRect.top, topDock.bottom);
    EXPECT_EQ(viewRect.right, client.right);
    EXPECT_EQ(viewRect.bottom, bottomDock.top);
    // Docked rows were asked their docked sizes.
    ASSERT_FALSE(top->calls.empty());
    // The last measuring call for the top bar passed length -1 with LM_HORZ | LM_HORZDOCK; the
    // side bar is measured with LM_VERTDOCK alone, with no LM_HORZ bit.
    EXPECT_EQ(top->calls.back().length, -1);
    EXPECT_EQ(top->calls.back().mode, LM_HORZ | LM_HORZDOCK);
    EXPECT_EQ(left->calls.back().mode, static_cast<DWORD>(LM_VERTDOCK));
}

TEST_F(DockingTest, AQueryMeasuresWithoutMovingOrShowingAnything)
{
    auto [frame, bar] = FrameWithTopBar();
    // Hidden without delay first, so that the view starts at the top of the client area.
    frame->ShowControlBar(bar, FALSE, FALSE);
    RECT viewBefore = ClientRectIn(frame->m_hWnd, view);

    // DelayShow records the show for the next layout without showing the window, which is why
    // IsVisible reports TRUE below while IsWindowVisible reports FALSE.
    bar->DelayShow(TRUE);
    CRect rest;
    // A reposQuery over every id from 0 to 0xFFFF only fills rest with the space left for
    // AFX_IDW_PANE_FIRST; rest.top equals the bar's height because the pending show is counted.
    frame->RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST, reposQuery, &rest);
    RECT client;
    ::GetClientRect(frame->m_hWnd, &client);
    // The waiting show counts in the measure, but the bar is still hidden and nothing moved.
    EXPECT_EQ(rest.top, bar->horzSize.cy);
    EXPECT_EQ(rest.bottom, client.bottom);
    EXPECT_FALSE(::IsWindowVisible(bar->m_hWnd));
    EXPECT_TRUE(bar->IsVisible());
    RECT viewAfter = ClientRectIn(frame->m_hWnd, view);
    EXPECT_EQ(viewAfter.top, viewBefore.top);

    // A real layout carries out the delayed show and moves the view down by the bar's height.
    frame->RecalcLayout();
    EXPECT_TRUE(::IsWindowVisible(bar->m_hWnd));
    EXPECT_EQ(ClientRectIn(frame->m_hWnd, view).top, bar->horzSize.cy);
}

TEST_F(DockingTest, DelayedShowAndHideWaitForTheNextLayout)
{
    struct Case {
        const char* name;
        bool startVisible;
        bool show;
    };
    // Each case asks for the opposite of its starting state with delay: hide a visible bar, show a
    // hidden one.
    const Case cases[] = {{"hide", true, false}, {"show", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto [frame, bar] = FrameWithTopBar();
        frame->ShowControlBar(bar, c.startVisible, FALSE);

        // With delay TRUE the call only records the change and sets the frame's idleLayout flag.
        frame->ShowControlBar(bar, c.show, TRUE);
        EXPECT_EQ(::IsWindowVisible(bar->m_hWnd) != FALSE, c.startVisible) << "nothing happens before the layout";
        EXPECT_EQ(bar->IsVisible() != FALSE, c.show) << "but the bar already counts as it will be";
        EXPECT_TRUE(frame->m_nIdleFlags & CFrameWnd::idleLayout);

        // The idle update with TRUE runs the pending layout, after which both the window's
        // visibility and the view's top follow c.show.
        frame->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
        EXPECT_EQ(::IsWindowVisible(bar->m_hWnd) != FALSE, c.show);
        EXPECT_EQ(ClientRectIn(frame->m_hWnd, view).top, c.show ? bar->horzSize.cy : 0);
        // Each case builds its own frame, so this one is destroyed before the next iteration.
        frame->DestroyWindow();
    }
}

TEST_F(DockingTest, ALayoutAskedDuringALayoutIsDeferredNotNested)
{
    // A bar that asks for a layout while it is being measured.
    class EagerBar : public TestBar {
    public:
        // Current nesting of CalcDynamicLayout calls; deepest keeps the largest nesting seen.
        int depth = 0;
        int deepest = 0;
        CSize CalcDynamicLayout(int length, DWORD mode) override
        {
            ++depth;
            deepest = std::max(deepest, depth);
            // If this nested RecalcLayout ran at once, it would measure this bar again and push
            // deepest above 1.
            if (CFrameWnd* frame = GetDockingFrame())
                frame->RecalcLayout();
            --depth;
            return TestBar::CalcDynamicLayout(length, mode);
        }
    };
    CFrameWnd* frame = MakeFrame();
    frame->EnableDocking(CBRS_ALIGN_ANY);
    auto eager = std::make_unique<EagerBar>();
    ASSERT_TRUE(eager->Create(frame, 128));
    eager->EnableDocking(CBRS_ALIGN_ANY);
    frame->DockControlBar(eager.get(), AFX_IDW_DOCKBAR_TOP);
    // Cleared so that the expectation below sees only the flag the nested request sets.
    frame->m_nIdleFlags = 0;
    frame->RecalcLayout();
    EXPECT_EQ(eager->deepest, 1);
    EXPECT_TRUE(frame->m_nIdleFlags & CFrameWnd::idleLayout) << "the inner request waits for idle time";
    // Moved into the fixture's bar list so the bar stays alive past the test body together with
    // the other bars.
    bars.push_back(std::move(eager));
}

// A frame that records what its bars hand on.
class RecordingFrame : public CFrameWnd {
public:
    // Handler names in arrival order; the test compares the whole list.
    std::vector<std::string> seen;
    void OnBarCommand() { seen.push_back("command"); }
    void OnBarNotify(NMHDR* header, LRESULT* result)
    {
        // The result 1 lets the test tell that the value returned from the bar's SendMessage came
        // from this frame.
        seen.push_back("notify " + std::to_string(header->code));
        *result = 1;
    }
    DECLARE_MESSAGE_MAP()
};

// Routes the test command, and the notification with code 32899 from control id 128, which is the
// id the bar gets from MakeBar below.
BEGIN_MESSAGE_MAP(RecordingFrame, CFrameWnd)
    ON_COMMAND(ID_TEST_BAR_COMMAND, &RecordingFrame::OnBarCommand)
    ON_NOTIFY(32899, 128, &RecordingFrame::OnBarNotify)
END_MESSAGE_MAP()

TEST_F(DockingTest, WhatABarDoesNotHandleGoesToItsFrameDockedOrFloating)
{
    // Built by hand, not through MakeFrame, so that the frame is a RecordingFrame.
    auto* frame = new RecordingFrame;
    ASSERT_TRUE(frame->CreateEx(0, nullptr, u"Owner", WS_OVERLAPPEDWINDOW, 100, 100, 400, 300, nullptr, nullptr));
    frame->EnableDocking(CBRS_ALIGN_ANY);
    TestBar* bar = MakeBar(frame, 128);
    frame->DockControlBar(bar, AFX_IDW_DOCKBAR_TOP);
    // The same checks run twice; on the second pass the bar is floated, so it sits in a floating
    // frame and the routing must still reach this frame.
    for (bool floating : {false, true}) {
        SCOPED_TRACE(floating ? "floating" : "docked");
        if (floating)
            frame->FloatControlBar(bar, CPoint(600, 400));
        frame->seen.clear();
        bar->SendMessage(WM_COMMAND, ID_TEST_BAR_COMMAND, 0);
        struct {
            NMHDR header;
            int event;
            int value;
        } notify{{bar->m_hWnd, 128, 32899}, 32892, 0};
        LRESULT answer = bar->SendMessage(WM_NOTIFY, 128, reinterpret_cast<LPARAM>(&notify));
        EXPECT_EQ(frame->seen, (std::vector<std::string>{"command", "notify 32899"}));
        EXPECT_EQ(answer, 1);
    }
}

TEST_F(DockingTest, IdleUpdatesReachVisibleBarsOnly)
{
    struct Case {
        const char* name;
        bool floating;
        bool visible;
        bool updated;
    };
    // Docked or floating makes no difference; only visibility decides whether the bar receives
    // updates.
    const Case cases[] = {
        {"docked and shown", false, true, true},
        {"docked and hidden", false, false, false},
        {"floating and shown", true, true, true},
        {"floating and hidden", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto [frame, bar] = FrameWithTopBar();
        if (c.floating)
            frame->FloatControlBar(bar, CPoint(700, 500));
        frame->ShowControlBar(bar, c.visible, FALSE);
        bar->updates = 0;
        // What the application's idle time sends.
        frame->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
        // Also sends to every descendant; the two TRUE flags mean all levels deep and permanent
        // windows only.
        frame->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
        EXPECT_EQ(bar->updates > 0, c.updated);
        // Releases this case's bars before the frame they belong to is destroyed.
        bars.clear();
        frame->DestroyWindow();
    }
}

TEST_F(DockingTest, FlyByPromptsAndTipsFollowTheMouseOverABarsTools)
{
    // One tool, at the bar's left end.
    class ToolBar : public TestBar {
    public:
        INT_PTR OnToolHitTest(CPoint point, TOOLINFOW*) const override
        {
            // Bar client coordinates: points left of x 40 hit the test command, and -1 elsewhere
            // means no tool.
            return point.x < 40 ? ID_TEST_BAR_COMMAND : -1;
        }
    };
    CFrameWnd* frame = MakeFrame();
    CStatusBar status;
    ASSERT_TRUE(status.Create(frame));
    ASSERT_TRUE(status.SetIndicators(indicators, 2));
    frame->EnableDocking(CBRS_ALIGN_ANY);
    auto bar = std::make_unique<ToolBar>();
    // CBRS_FLYBY turns on the status bar prompts and CBRS_TOOLTIPS the tip window checked below.
    ASSERT_TRUE(bar->Create(frame, 128, u"Tools", WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_FLYBY | CBRS_TOOLTIPS));
    frame->DockControlBar(bar.get(), AFX_IDW_DOCKBAR_TOP);
    // Puts the idle prompt on the status bar first, the text the steps expect whenever the pointer
    // is off the tool.
    frame->SetMessageText(AFX_IDS_IDLEMESSAGE);
    platform::ui::TestDriver::PumpUntilIdle();
    struct Step {
        POINT client; // in the bar, or far away
        const char16_t* prompt;
    };
    // Steps go on the tool, off it, back on, and off the bar, so that every change of prompt is
    // seen, including a return after leaving.
    const Step steps[] = {
        {{10, 8}, u"Runs the bar's command"},
        {{80, 8}, u"Ready"},
        {{20, 8}, u"Runs the bar's command"},
        {{-500, 300}, u"Ready"}, // off the bar altogether
    };
    for (const Step& step : steps) {
        platform::ui::TestDriver::MoveMouse(platform::ui::TestDriver::ScreenPoint(bar->m_hWnd, step.client));
        platform::ui::TestDriver::PumpUntilIdle();
        EXPECT_EQ(platform::ui::TestDriver::Text(status.m_hWnd), step.prompt);
    }

    // The tip: the command's text after its prompt, shown after the pointer rests on the tool.
    platform::ui::TestDriver::MoveMouse(platform::ui::TestDriver::ScreenPoint(bar->m_hWnd, POINT{12, 8}));
    platform::ui::TestDriver::PumpUntilIdle();
    HWND tip = bar->GetToolTipWindow();
    ASSERT_NE(tip, nullptr);
    // One tool in the tip control, matching the single id that OnToolHitTest reports.
    EXPECT_EQ(::SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0), 1);
    EXPECT_EQ(docktest::TipText(tip, bar->m_hWnd), u"Bar command");
    // The tip shows only after the pointer has rested, so this pumps messages until it is visible
    // or the bound of 5000 runs out.
    EXPECT_TRUE(platform::ui::TestDriver::PumpUntil([&] { return ::IsWindowVisible(tip) != FALSE; }, 5000));
    docktest::SaveSnapshot(frame->m_hWnd, "docking-bar-flyby");
    docktest::SaveSnapshot(tip, "docking-bar-tip");
    bars.push_back(std::move(bar));
}

TEST_F(DockingTest, BorderStylesDrawShadowAndHighlightLinesAndNarrowTheInside)
{
    struct Case {
        const char* name;
        DWORD style;
        POINT shadow;    // a pixel of the shadow line, in a 100 x 30 bar
        POINT highlight; // of the highlight line, or (-1, -1) for none
        RECT inside;     // CalcInsideRect of the client rectangle, horizontal, borders 0
    };
    // With borders 0, a plain border takes one pixel and an etched one two. For bottom, etched:
    // shadow on row 28, highlight on row 29, inside bottom 28. For top, etched: shadow on row 0,
    // highlight on row 1, inside top 2.
    const Case cases[] = {
        {"bottom", CBRS_BORDER_BOTTOM, {50, 29}, {-1, -1}, {0, 0, 100, 29}},
        {"bottom, etched", CBRS_BORDER_BOTTOM | CBRS_BORDER_3D, {50, 28}, {50, 29}, {0, 0, 100, 28}},
        {"top, etched", CBRS_BORDER_TOP | CBRS_BORDER_3D, {50, 0}, {50, 1}, {0, 2, 100, 30}},
        {"left", CBRS_BORDER_LEFT, {0, 15}, {-1, -1}, {1, 0, 100, 30}},
        {"right, etched", CBRS_BORDER_RIGHT | CBRS_BORDER_3D, {98, 15}, {99, 15}, {0, 0, 98, 30}},
    };
    CFrameWnd* frame = MakeFrame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestBar* bar = MakeBar(frame, 300, 0, WS_CHILD | WS_VISIBLE | c.style);
        // Zero borders, so CalcInsideRect removes only the border lines and the expected
        // rectangles stay exact.
        bar->SetBorders(0, 0, 0, 0);
        bar->SetWindowPos(nullptr, 0, 0, 100, 30, SWP_NOZORDER);
        // Paints now so that the pixels read below are already drawn.
        bar->UpdateWindow();
        HDC dc = ::GetDC(bar->m_hWnd);
        EXPECT_EQ(GetPixel(dc, c.shadow.x, c.shadow.y), GetSysColor(COLOR_BTNSHADOW));
        if (c.highlight.x >= 0) {
            EXPECT_EQ(GetPixel(dc, c.highlight.x, c.highlight.y), GetSysColor(COLOR_BTNHIGHLIGHT));
        }
        ::ReleaseDC(bar->m_hWnd, dc);
        CRect inside(0, 0, 100, 30);
        bar->CalcInsideRect(inside, TRUE);
        EXPECT_TRUE(inside.EqualRect(&c.inside)) << inside.left << "," << inside.top << "," << inside.right << ","
                                                 << inside.bottom;
        // Drops the last bar in the fixture's list before the next case makes its own.
        bars.pop_back();
    }
}

TEST_F(DockingTest, ADockContextIsDeletedOnceEvenWhenADerivedBarDeletesItFirst)
{
    // A bar that gets rid of its dock context in its own destructor, as some toolkits do.
    class TidyBar : public TestBar {
    public:
        // Deletes the dock context before the base class destructor runs, and the base destructor
        // must then not delete it again.
        ~TidyBar() override { DeleteDockContext(); }
    };
    CFrameWnd* frame = MakeFrame();
    auto bar = std::make_unique<TidyBar>();
    ASSERT_TRUE(bar->Create(frame, 128));
    bar->EnableDocking(CBRS_ALIGN_ANY);
    // EnableDocking is what creates the context; without it there would be nothing to delete.
    ASSERT_NE(bar->m_pDockContext, nullptr);
    bar.reset(); // the sanitizer reports a second delete
    SUCCEED();
}

} // namespace
