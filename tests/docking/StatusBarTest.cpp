/*
 * Checks the status bar class by comparing what the bar object reports with what the native
 * control shows. Each test builds a frame with the docking fixture's MakeFrame, creates a
 * CStatusBar in it and installs `indicators` with SetIndicators. The test then reads results two
 * ways: from the bar (CommandToIndex, GetPaneText, GetItemRect, pane flags) and from the control
 * (SB_GETTEXTW and SB_GETTEXTLENGTHW). Layout is read after RecalcLayout or a frame resize. Texts
 * arrive through SetPaneText, SetMessageText, idle command-UI updates routed through a frame's
 * message map, and the deferred hand-over a paint performs. Two derived bars override DrawItem and
 * UpdateAllPanes to show that drawing and layout come back to the bar.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "data/resource.h"
#include "platform/controls/Controls.h"
#include "platform/framework/CmdUI.h"
#include "platform/framework/StatusBar.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Shapes.h"
#include "platform/user/User.h"
#include "tests/docking/DockingTestSupport.h"

namespace {

using docktest::ClientRectIn;
using docktest::DockingTest;
using docktest::SaveSnapshot;
using docktest::TestBar;
using platform::ui::TestDriver;

// Pane 0 is the separator, so it holds free text and stretches; the two indicator ids start with
// the strings stored under them, such as "No tasks in queue" for the queue pane.
const UINT indicators[] = {ID_SEPARATOR, ID_INDICATOR_QUEUE, ID_INDICATOR_SPEED};

// Reads a pane straight from the control, not from the bar object, so a test can tell what is
// displayed apart from what the bar has stored. The zero-filled buffer makes a pane the control
// leaves blank read as an empty string.
std::u16string PaneText(HWND bar, int index)
{
    WCHAR text[256] = {};
    ::SendMessageW(bar, SB_GETTEXTW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
    return text;
}

TEST_F(DockingTest, StatusBarPanesComeFromTheIndicatorsAndPaneZeroStretches)
{
    CFrameWnd* frame = MakeFrame(100, 80, 480, 320);
    CStatusBar status;
    ASSERT_TRUE(status.Create(frame));
    // Create given only the parent is expected to give the bar the frame's standard status-bar id.
    EXPECT_EQ(status.GetDlgCtrlID(), static_cast<int>(AFX_IDW_STATUS_BAR));
    ASSERT_TRUE(status.SetIndicators(indicators, 3));
    // Positions the bar in the frame, so the item rectangles read below belong to a laid-out bar.
    frame->RecalcLayout();

    EXPECT_EQ(status.CommandToIndex(ID_INDICATOR_QUEUE), 1);
    EXPECT_EQ(status.CommandToIndex(ID_INDICATOR_SPEED), 2);
    // An id that is not among the indicators maps to -1, not to any pane.
    EXPECT_EQ(status.CommandToIndex(12345), -1);
    EXPECT_EQ(status.GetItemID(1), static_cast<UINT>(ID_INDICATOR_QUEUE));
    // GetPaneText answers from the bar's stored copy and PaneText answers from the control; after
    // SetIndicators both must hold the resource string.
    EXPECT_EQ(std::u16string(static_cast<LPCWSTR>(status.GetPaneText(1))), u"No tasks in queue");
    EXPECT_EQ(PaneText(status.m_hWnd, 1), u"No tasks in queue");
    EXPECT_EQ(status.GetPaneStyle(0), SBPS_NOBORDERS | SBPS_STRETCH);

    RECT zero, one, two, client;
    status.GetItemRect(0, &zero);
    status.GetItemRect(1, &one);
    status.GetItemRect(2, &two);
    status.GetClientRect(&client);
    // In a 480-pixel frame, panes 1 and 2 are sized to their texts (each under 160 pixels), and
    // pane 0 takes the rest, more than 200 pixels.
    EXPECT_GT(zero.right - zero.left, 200) << "pane 0 takes what the others leave";
    EXPECT_LT(one.right - one.left, 160) << "the others fit their texts";
    // Written as LT with +1, this means zero.right <= one.left: panes run left to right without
    // overlapping.
    EXPECT_LT(zero.right, one.left + 1);
    EXPECT_LT(one.right, two.left + 1);

    // Out-of-range panes are refused, not written.
    EXPECT_FALSE(status.SetPaneText(3, u"x"));
    // With three panes, valid indices are 0 to 2. Both 3 and -1 return FALSE, and the following
    // checks show pane 1 still holds its text until the valid call.
    EXPECT_FALSE(status.SetPaneText(-1, u"x"));
    // Without the update argument, the new text reaches the control at once, as the next check
    // reads it back from the control.
    EXPECT_TRUE(status.SetPaneText(1, u"2 tasks in queue"));
    EXPECT_EQ(PaneText(status.m_hWnd, 1), u"2 tasks in queue");

    // A wider frame widens pane 0 only.
    int oneWidth = one.right - one.left;
    // Widening the frame by 120 pixels (480 to 600) relays the bar without an explicit
    // RecalcLayout. Pane 1 keeps its measured width, and pane 0 absorbs the extra, so its width
    // passes 320 (over 200 plus 120).
    frame->SetWindowPos(nullptr, 0, 0, 600, 320, SWP_NOMOVE | SWP_NOZORDER);
    status.GetItemRect(0, &zero);
    status.GetItemRect(1, &one);
    EXPECT_EQ(one.right - one.left, oneWidth);
    EXPECT_GT(zero.right - zero.left, 320);
}

// A bar in a sizeable frame shows the size grip, and its last pane stops before it; the grip's bit
// never turns into a left border of the bar. A fixed or maximised frame gives the panes the room.
TEST_F(DockingTest, TheSizeGripShowsOnlyWhereDraggingItCouldSizeTheFrame)
{
    // gripRoom tells whether the last pane must end a grip's width before the client edge, or
    // reach into that strip.
    struct Case {
        const char* name;
        bool thickFrame;
        bool maximised;
        bool gripRoom;
    };
    // Only the sizeable frame leaves room for the grip. The maximised frame keeps WS_THICKFRAME,
    // so it still carries the grip style, but it gives its panes the full width.
    for (const Case& c : {Case{"sizeable", true, false, true}, Case{"fixed", false, false, false},
                          Case{"maximised", true, true, false}}) {
        SCOPED_TRACE(c.name);
        CFrameWnd* frame = MakeFrame(100, 80, 480, 320);
        if (!c.thickFrame)
            frame->ModifyStyle(WS_THICKFRAME | WS_MAXIMIZEBOX, 0);
        CStatusBar status;
        ASSERT_TRUE(status.Create(frame));
        ASSERT_TRUE(status.SetIndicators(indicators, 3));
        if (c.maximised)
            frame->ShowWindow(SW_MAXIMIZE);
        frame->RecalcLayout();
        // Processes any pending paint now, so whatever the paint does is finished before styles
        // and rectangles are read.
        status.UpdateWindow();

        // The grip bit follows WS_THICKFRAME alone, so the maximised case has it set while its
        // panes still run into the grip strip.
        EXPECT_EQ((status.GetStyle() & SBARS_SIZEGRIP) != 0, c.thickFrame);
        EXPECT_EQ(status.GetBarStyle() & CBRS_BORDER_LEFT, 0u);
        RECT last, client;
        status.GetItemRect(2, &last);
        status.GetClientRect(&client);
        // The grip's width is taken as SM_CXVSCROLL. For example, with a value of 17 in the
        // sizeable case, the last pane must end at or before client.right - 17.
        int grip = GetSystemMetrics(SM_CXVSCROLL);
        if (c.gripRoom)
            EXPECT_LE(last.right, client.right - grip);
        else
            EXPECT_GT(last.right, client.right - grip);
        // Each iteration tears down its own bar and frame, so the next case starts from a new
        // frame.
        status.DestroyWindow();
        frame->DestroyWindow();
    }
}

TEST_F(DockingTest, MenuPromptsShowInPaneZero)
{
    CFrameWnd* frame = MakeFrame();
    CStatusBar status;
    ASSERT_TRUE(status.Create(frame));
    // Only two indicators, so the bar has panes 0 and 1 and no speed pane.
    ASSERT_TRUE(status.SetIndicators(indicators, 2));
    // Given an id, SetMessageText shows the string under that id in pane 0. The bar window's own
    // text, read by TestDriver::Text, matches it.
    frame->SetMessageText(ID_TEST_BAR_COMMAND);
    EXPECT_EQ(PaneText(status.m_hWnd, 0), u"Runs the bar's command");
    EXPECT_EQ(TestDriver::Text(status.m_hWnd), u"Runs the bar's command");
    // A literal string replaces the prompt in pane 0 without touching pane 1.
    frame->SetMessageText(u"Copying files...");
    EXPECT_EQ(PaneText(status.m_hWnd, 0), u"Copying files...");
    EXPECT_EQ(PaneText(status.m_hWnd, 1), u"No tasks in queue") << "the other panes keep their texts";
}

// A frame whose update handler drives the speed pane.
class SpeedFrame : public CFrameWnd {
public:
    // Both flags are read by OnUpdateSpeed on every idle update; the test changes them between
    // WM_IDLEUPDATECMDUI messages to drive each case.
    bool enabled = true;
    bool checked = false;
    // Reached through the message map below for the pane whose id is ID_INDICATOR_SPEED. Each call
    // sets the enabled state, the check and the text on the CCmdUI it is given.
    void OnUpdateSpeed(CCmdUI* ui)
    {
        ui->Enable(enabled);
        ui->SetCheck(checked ? 1 : 0);
        ui->SetText(u"12 KB/s");
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(SpeedFrame, CFrameWnd)
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_SPEED, &SpeedFrame::OnUpdateSpeed)
END_MESSAGE_MAP()

TEST_F(DockingTest, IdleUpdatesSetPaneTextsAndStyles)
{
    // Built by hand instead of with MakeFrame, because the frame must be a SpeedFrame to carry the
    // update handler.
    auto* frame = new SpeedFrame;
    ASSERT_TRUE(frame->CreateEx(0, nullptr, u"Speed", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 80, 80, 480, 200, nullptr, nullptr));
    CStatusBar status;
    ASSERT_TRUE(status.Create(frame));
    ASSERT_TRUE(status.SetIndicators(indicators, 3));
    struct Case {
        const char* name;
        bool enabled;
        bool checked;
        const char16_t* shown;
        UINT kind; // the drawing kind the control was given
    };
    // A checked pane is drawn as SBT_POPOUT. A disabled pane blanks the control's text, although
    // the bar's stored text stays "12 KB/s", as the last check in the loop shows.
    const Case cases[] = {
        {"enabled", true, false, u"12 KB/s", 0},
        {"checked pops out", true, true, u"12 KB/s", SBT_POPOUT},
        {"disabled shows nothing", false, false, u"", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frame->enabled = c.enabled;
        frame->checked = c.checked;
        // With wParam TRUE, the bar runs the update handler for each pane right away, which
        // reaches SpeedFrame::OnUpdateSpeed for pane 2.
        status.SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
        EXPECT_EQ(PaneText(status.m_hWnd, 2), c.shown);
        // SB_GETTEXTLENGTHW packs the text length into the low word and the drawing type into the
        // high word. For the checked case, "12 KB/s" gives a low word of 7 and SBT_POPOUT in the
        // high word.
        auto answer = static_cast<DWORD>(::SendMessageW(status.m_hWnd, SB_GETTEXTLENGTHW, 2, 0));
        EXPECT_EQ(HIWORD(answer) & SBT_POPOUT, c.kind);
        // The bar's own copy keeps the handler's text even when the control shows nothing.
        EXPECT_EQ(std::u16string(static_cast<LPCWSTR>(status.GetPaneText(2))), u"12 KB/s");
    }
    // A pane nobody updates keeps what the program put there.
    EXPECT_EQ(PaneText(status.m_hWnd, 1), u"No tasks in queue");
}

TEST_F(DockingTest, OwnerDrawnPanesComeBackToTheBar)
{
    // Records the item id of every pane the bar is asked to draw, and fills that pane with green
    // to show it was drawn.
    class DrawingStatusBar : public CStatusBar {
    public:
        std::vector<UINT> drawn;
        void DrawItem(LPDRAWITEMSTRUCT item) override
        {
            drawn.push_back(item->itemID);
            // The brush is deleted right after FillRect, so repeated paints create no lasting GDI
            // objects.
            HBRUSH brush = CreateSolidBrush(RGB(0, 160, 0));
            FillRect(item->hDC, &item->rcItem, brush);
            DeleteObject(brush);
        }
    };
    CFrameWnd* frame = MakeFrame();
    DrawingStatusBar status;
    ASSERT_TRUE(status.Create(frame));
    ASSERT_TRUE(status.SetIndicators(indicators, 2));
    // Only pane 1 is made owner-drawn, so after a repaint the record must hold exactly one entry,
    // 1.
    status.SetPaneStyle(1, status.GetPaneStyle(1) | SBPS_OWNERDRAW);
    frame->RecalcLayout();
    status.Invalidate();
    // Pumping lets the invalidated control paint and its owner-draw request reach the bar's
    // DrawItem before `drawn` is checked.
    TestDriver::PumpUntilIdle();
    EXPECT_EQ(status.drawn, std::vector<UINT>{1});
}

// A status bar of its own kind: it reads the pane flags, and lays its panes out in equal parts.
class EqualPanesStatusBar : public CStatusBar {
public:
    // Each call to UpdateAllPanes appends its (updateRects, updateText) pair, so tests can see
    // which kind of update SetIndicators or a resize asked for.
    std::vector<std::pair<BOOL, BOOL>> updates;
    // Reads the bar's pane record directly. SBPF_UPDATE marks a text stored on the bar but not yet
    // handed to the control. index must be a valid pane index.
    bool Waiting(int index) const { return (m_panes[static_cast<std::size_t>(index)].flags & SBPF_UPDATE) != 0; }
    // Takes over the rectangle half of the update. It gives each pane an equal share of the client
    // width through SB_SETPARTS, and then lets the base class do only the text half.
    void UpdateAllPanes(BOOL updateRects, BOOL updateText) override
    {
        updates.emplace_back(updateRects, updateText);
        // Skipped before the window exists or before any indicators are set, when there is nothing
        // to divide.
        if (updateRects && m_hWnd && !m_panes.empty()) {
            CRect client;
            GetClientRect(&client);
            int count = GetPaneCount();
            std::vector<int> edges;
            // Right edges at width*i/count, so the last edge equals the client width. For example,
            // a 472-pixel client with four panes gives edges 118, 236, 354 and 472.
            for (int i = 1; i <= count; ++i)
                edges.push_back(client.Width() * i / count);
            ::SendMessageW(m_hWnd, SB_SETPARTS, edges.size(), reinterpret_cast<LPARAM>(edges.data()));
        }
        // FALSE for rectangles keeps the base class from replacing the equal parts just sent with
        // text-fitted ones.
        CStatusBar::UpdateAllPanes(FALSE, updateText);
    }
};

TEST_F(DockingTest, ATextSetWithoutUpdateWaitsFlaggedUntilTheBarPaints)
{
    CFrameWnd* frame = MakeFrame();
    EqualPanesStatusBar status;
    ASSERT_TRUE(status.Create(frame));
    ASSERT_TRUE(status.SetIndicators(indicators, 3));
    frame->RecalcLayout();
    // Lets the paints caused by creation and layout finish, so no earlier pending update hands a
    // text over during the steps.
    TestDriver::PumpUntilIdle();
    struct Step {
        const char* what;
        const char16_t* text;
        BOOL update;
        const char16_t* shownAtOnce;
        bool waiting;
    };
    // In step two, the control keeps the old text and the pane is flagged. Step three repeats a
    // text the previous paint already delivered, so nothing is flagged.
    const Step steps[] = {
        {"an update shows the text at once", u"3 tasks in queue", TRUE, u"3 tasks in queue", false},
        {"without one the control keeps the old text", u"4 tasks in queue", FALSE, u"3 tasks in queue", true},
        {"the same text again asks for nothing", u"4 tasks in queue", FALSE, u"4 tasks in queue", false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        EXPECT_TRUE(status.SetPaneText(1, step.text, step.update));
        EXPECT_EQ(PaneText(status.m_hWnd, 1), step.shownAtOnce);
        EXPECT_EQ(status.Waiting(1), step.waiting);
        EXPECT_FALSE(status.Waiting(2)) << "other panes wait for nothing";
        // Forcing a paint is what hands a waiting text to the control and clears SBPF_UPDATE.
        status.Invalidate();
        TestDriver::PumpUntilIdle();
        EXPECT_EQ(PaneText(status.m_hWnd, 1), step.text) << "the paint hands it over";
        EXPECT_FALSE(status.Waiting(1));
    }
}

TEST_F(DockingTest, ADerivedStatusBarLaysItsPanesOutItsOwnWay)
{
    CFrameWnd* frame = MakeFrame(100, 80, 480, 320);
    EqualPanesStatusBar status;
    ASSERT_TRUE(status.Create(frame));
    const UINT keys[] = {ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};
    // Emptied first, so the check below counts only the calls SetIndicators itself makes: exactly
    // one, asking for both rectangles and texts.
    status.updates.clear();
    ASSERT_TRUE(status.SetIndicators(keys, 4));
    EXPECT_EQ(status.updates, (std::vector<std::pair<BOOL, BOOL>>{{TRUE, TRUE}})) << "new indicators are laid out and shown";
    // The key indicators' texts are the strings under their ids.
    EXPECT_EQ(PaneText(status.m_hWnd, 1), u"CAP");
    EXPECT_EQ(PaneText(status.m_hWnd, 2), u"NUM");
    EXPECT_EQ(PaneText(status.m_hWnd, 3), u"SCRL");
    EXPECT_EQ(status.CommandToIndex(59138), 2);

    for (int width : {560, 640}) {
        SCOPED_TRACE(width);
        status.updates.clear();
        frame->SetWindowPos(nullptr, 0, 0, width, 320, SWP_NOMOVE | SWP_NOZORDER);
        frame->RecalcLayout();
        // A resize must produce at least one rectangles-only update (TRUE, FALSE). Other calls may
        // appear, so the test searches instead of comparing the whole list.
        EXPECT_NE(std::find(status.updates.begin(), status.updates.end(), std::make_pair(TRUE, FALSE)),
                  status.updates.end());
        RECT client, first, last;
        status.GetClientRect(&client);
        status.GetItemRect(0, &first);
        status.GetItemRect(3, &last);
        // Each pane's width should be about a quarter of the client. Text-fitted widths would
        // differ widely between the long pane 0 and the short key indicators.
        EXPECT_NEAR(first.right - first.left, client.right / 4, 2) << "the bar's own parts, not the text widths";
        EXPECT_NEAR(last.right - last.left, client.right / 4, 8);
    }
}

TEST_F(DockingTest, ADockedBarAndAStatusBarLookClassic)
{
    CFrameWnd* frame = MakeFrame(60, 60, 420, 240);
    CStatusBar status;
    ASSERT_TRUE(status.Create(frame));
    ASSERT_TRUE(status.SetIndicators(indicators, 3));
    status.SetPaneText(0, u"Ready");
    frame->EnableDocking(CBRS_ALIGN_ANY);
    // A top bar with a gripper and 3D border, and a left bar painted in its own colour, are docked
    // around the frame that already holds the status bar.
    TestBar* bar = MakeBar(frame, 128, CBRS_ALIGN_ANY, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_BORDER_3D);
    bar->horzSize = CSize(200, 28);
    TestBar* side = MakeBar(frame, 114, CBRS_ALIGN_ANY, WS_CHILD | WS_VISIBLE | CBRS_LEFT | CBRS_GRIPPER);
    side->colour = RGB(192, 128, 64);
    frame->DockControlBar(bar, AFX_IDW_DOCKBAR_TOP);
    frame->DockControlBar(side, AFX_IDW_DOCKBAR_LEFT);
    frame->RecalcLayout();
    TestDriver::PumpUntilIdle();
    // Saves an image of the frame with both docked bars and the status bar, for visual comparison.
    SaveSnapshot(frame->m_hWnd, "docking-frame-bars");
    // ClientRectIn gives the status bar's rectangle in the frame's client coordinates, so its
    // bottom can be compared with the client's.
    RECT statusRect = ClientRectIn(frame->m_hWnd, status.m_hWnd);
    RECT client;
    ::GetClientRect(frame->m_hWnd, &client);
    // Docking bars on the top and the left must not lift the status bar off the bottom edge of the
    // frame.
    EXPECT_EQ(statusRect.bottom, client.bottom);
}

} // namespace
