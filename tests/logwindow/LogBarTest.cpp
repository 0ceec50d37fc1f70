/*
 * Tests the log bar, a docked sizing bar that holds a list of log lines fed through the log sink's
 * LogPrint and the shell's log commands. The fixture builds a frame, docks the bar at the bottom
 * with set sizes, and keeps it in a unique_ptr that it frees before the base teardown runs. Two
 * helpers read the list back: one returns each line's shown text, the other returns the two
 * palette indices stored in front of a line. The tests cover line colours and stamps, the sink's
 * cut and drop rules, clipboard copy, the view command's check mark, ordering across threads
 * during a modal loop, a logging worker racing the bar's destruction, and drawn pictures compared
 * with references.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "logsink/LogSink.h"
#include "platform/base/GlobalMemory.h"
#include "platform/display/TestDriver.h"
#include "platform/framework/CmdUI.h"
#include "platform/gdi/DibSurface.h"
#include "platform/user/Clipboard.h"
#include "platform/user/Snapshot.h"
#include "platform/user/User.h"
#include "shell/logwindow/LogCBar.h"
#include "tests/logwindow/SizingBarTestSupport.h"

namespace {

using platform::ui::TestDriver;
using sizingbartest::SizingBarTest;

class LogBarTest : public SizingBarTest {
protected:
    // A frame with the log bar docked at the bottom, as the main frame makes it.
    CLogCBar* MakeLogBar(CFrameWnd* frame, UINT dockBarId = AFX_IDW_DOCKBAR_BOTTOM)
    {
        // Assigning a new bar frees any bar made before it. Creation fails with nullptr returned,
        // which each test checks with ASSERT_NE before it goes on.
        logBar = std::make_unique<CLogCBar>();
        if (!logBar->Create(u"Log window", frame, 114, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM))
            return nullptr;
        logBar->SetBarStyle(logBar->GetBarStyle() | CBRS_SIZE_DYNAMIC);
        logBar->EnableDocking(CBRS_ALIGN_ANY);
        frame->DockControlBar(logBar.get(), dockBarId);
        // The sizes are set after docking but before Settle, so the layout that Settle runs uses
        // them rather than the bar's defaults.
        logBar->m_szHorz = CSize(200, 130);
        logBar->m_szVert = CSize(180, 200);
        Settle(frame);
        return logBar.get();
    }
    void TearDown() override
    {
        // The bar object goes before the base class tears down the window system it was made in.
        logBar.reset();
        SizingBarTest::TearDown();
    }

    std::vector<std::u16string> Lines() const
    {
        std::vector<std::u16string> lines;
        // Reads the text as the list shows it through GetLineText, which is not the same as the
        // stored string that Colours reads.
        int count = logBar->m_wndList.GetCount();
        for (int i = 0; i < count; ++i) {
            CString text;
            logBar->m_wndList.GetLineText(i, text);
            lines.emplace_back(static_cast<LPCWSTR>(text), text.GetLength());
        }
        return lines;
    }

    // The palette indices a line was stored with (text colour, background).
    std::pair<int, int> Colours(int index) const
    {
        // The stored string starts with two characters, the text and background palette indices
        // each plus one. A line stored with characters 14 and 2 in front gives (13, 1); anything
        // shorter than two characters gives (-1, -1).
        CString stored;
        logBar->m_wndList.GetText(index, stored);
        if (stored.GetLength() < 2)
            return {-1, -1};
        return {static_cast<int>(stored.GetAt(0)) - 1, static_cast<int>(stored.GetAt(1)) - 1};
    }

    std::unique_ptr<CLogCBar> logBar;
};

std::u16string ClipboardText()
{
    std::u16string text;
    if (!OpenClipboard(nullptr))
        return u"<not open>";
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (auto* chars = static_cast<const WCHAR*>(GlobalLock(data))) {
            text = chars;
            GlobalUnlock(data);
        }
    } else {
        text = u"<none>";
    }
    CloseClipboard();
    return text;
}

// Keeps the last values passed to SetCheck and Enable; -1 means the call never came. Enable still
// runs the base so the command UI behaves as usual.
class CheckRecorder : public CCmdUI {
public:
    void SetCheck(int check) override { checked = check; }
    void Enable(BOOL on) override
    {
        CCmdUI::Enable(on);
        enabled = on;
    }
    int checked = -1;
    int enabled = -1;
};

// Colour is the expected text palette index, and the background is expected to be 1 on every line.
// Indented lines and the empty line get no stamp, while lines at the left margin do. As the table
// has it, an indented "Error:" line that also names a warning takes the warning colour 3, and a
// left-margin "ERROR:" keeps colour 0. A CR LF pair is shown as two spaces.
TEST_F(LogBarTest, EachLineGetsItsColourFromItsTextAndAStampWhenItIsAHeadline)
{
    struct Case {
        const char16_t* text;
        int colour;
        bool stamped;
        const char16_t* shown; // null: the text itself
    };
    const Case cases[] = {
        {u"Program started", 0, true, nullptr},
        {u"  Task completed", 13, false, nullptr},
        {u"    Copying a.txt", 15, false, nullptr},
        {u"  Error: task failed", 10, false, nullptr},
        {u"  Warning: file skipped", 3, false, nullptr},
        {u"Error: task 'x' not found", 10, true, nullptr},
        {u"  Error: a, Warning: b", 3, false, nullptr},
        {u"  error: lower case", 10, false, nullptr},
        {u"ERROR: x", 0, true, nullptr},
        {u"", 0, false, nullptr},
        {u"a\r\nb", 0, true, u"a  b"},
        {u"\x01\x7f\xD800 odd", 0, true, nullptr},
    };
    CFrameWnd* frame = MakeFrame();
    ASSERT_NE(MakeLogBar(frame), nullptr);
    for (const Case& c : cases)
        logBar->AddLine(c.text);
    std::vector<std::u16string> lines = Lines();
    ASSERT_EQ(lines.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(i);
        std::u16string shown = c.shown ? c.shown : c.text;
        // StampLogLine(u"x") is the stamp followed by "x", so dropping its last character leaves
        // the bare stamp to put before the shown text.
        std::u16string expected = c.stamped ? shell::StampLogLine(u"x").substr(0, shell::StampLogLine(u"x").size() - 1) + shown : shown;
        EXPECT_EQ(lines[i], expected);
        EXPECT_EQ(Colours(static_cast<int>(i)), std::make_pair(c.colour, 1));
    }
}

TEST_F(LogBarTest, TheSinkCutsLongLinesAndDropsLinesWhenNoBarIsThere)
{
    // No bar exists yet, so this line is dropped; the single line counted below proves it.
    LogPrint(u"before any bar");
    CFrameWnd* frame = MakeFrame();
    ASSERT_NE(MakeLogBar(frame), nullptr);
    EXPECT_EQ(LogBarPtr.load(), logBar.get());
    // Two spaces and 298 characters make 300. The indent keeps the line unstamped, so the expected
    // text is exactly its first 255 characters.
    std::u16string longLine = u"  " + std::u16string(298, u'x');
    LogPrint(u"%s", longLine.c_str());
    std::vector<std::u16string> lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], longLine.substr(0, 255));

    frame->DestroyWindow();
    // Destroying the frame clears the sink's pointer. The print, clear and copy calls that follow
    // must then do nothing with the gone bar.
    EXPECT_EQ(LogBarPtr.load(), nullptr);
    LogPrint(u"after the bar"); // dropped, touches nothing that is gone
    OnLogClear();
    OnLogCopy();
}

TEST_F(LogBarTest, CopyPutsEveryLineOnTheClipboardAndSaysSo)
{
    CFrameWnd* frame = MakeFrame();
    ASSERT_NE(MakeLogBar(frame), nullptr);
    // Copying an empty log puts an empty string on the clipboard and then logs a stamped
    // confirmation line.
    OnLogCopy();
    EXPECT_EQ(ClipboardText(), u"");
    ASSERT_EQ(Lines().size(), 1u);
    EXPECT_EQ(Lines()[0], shell::StampLogLine(u"Log text was stored in clipboard"));

    OnLogClear();
    EXPECT_TRUE(Lines().empty());
    logBar->AddLine(u"  one");
    logBar->AddLine(u"  two\tcolumns");
    logBar->AddLine(u"    three");
    logBar->m_wndList.SetCurSel(1); // selected or not, every line goes
    OnLogCopy();
    // Each line, with its tab kept, ends in CR LF. The confirmation line is added only after the
    // copy, so the clipboard does not hold it even though it becomes the fourth line.
    EXPECT_EQ(ClipboardText(), u"  one\r\n  two\tcolumns\r\n    three\r\n");
    EXPECT_EQ(Lines().size(), 4u);
}

TEST_F(LogBarTest, TheLogWindowCommandTogglesTheBarAndItsCheckFollows)
{
    CheckRecorder ui;
    // With no bar, the view command is unchecked and the log commands are disabled.
    OnUpdateViewLogWindow(&ui);
    EXPECT_EQ(ui.checked, 0);
    OnUpdateLogCommand(&ui);
    EXPECT_EQ(ui.enabled, FALSE);

    CFrameWnd* frame = MakeFrame();
    ASSERT_NE(MakeLogBar(frame), nullptr);
    OnUpdateViewLogWindow(&ui);
    EXPECT_EQ(ui.checked, 1);
    OnUpdateLogCommand(&ui);
    EXPECT_EQ(ui.enabled, TRUE);
    // The view command toggles the bar's visibility, and the check mark follows the window's
    // visible state.
    OnViewLogWindow(frame);
    EXPECT_FALSE(IsWindowVisible(logBar->m_hWnd));
    OnUpdateViewLogWindow(&ui);
    EXPECT_EQ(ui.checked, 0);
    OnViewLogWindow(frame);
    EXPECT_TRUE(IsWindowVisible(logBar->m_hWnd));
    OnUpdateViewLogWindow(&ui);
    EXPECT_EQ(ui.checked, 1);
}

TEST_F(LogBarTest, AWorkerAndTheInterfaceThreadLogInOrderWhileTheInterfaceThreadRunsAModalLoop)
{
    CFrameWnd* frame = MakeFrame();
    ASSERT_NE(MakeLogBar(frame), nullptr);
    constexpr int Count = 10000;
    std::atomic<bool> workerDone{false};
    // The worker sets workerDone before posting WM_NULL. If the order were swapped, the loop could
    // wake, still see the worker running, and then block in GetMessageW for good.
    std::thread worker([&] {
        for (int i = 0; i < Count; ++i)
            LogPrint(u"  w%d", i);
        workerDone = true;
        PostMessageW(frame->m_hWnd, WM_NULL, 0, 0); // wakes the loop
    });
    // The loop a modal dialog runs, with the interface thread logging from inside it.
    int ui = 0;
    MSG msg;
    // The interface thread logs one line each turn until it has logged Count lines. It then waits
    // in GetMessageW and dispatches messages until the worker is done.
    while (!workerDone || ui < Count) {
        if (ui < Count)
            LogPrint(u"    u%d", ui++);
        else if (GetMessageW(&msg, nullptr, 0, 0)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    worker.join();
    // Handles whatever is still queued before the list is read, so all 20000 lines are counted.
    TestDriver::PumpUntilIdle();

    std::vector<std::u16string> lines = Lines();
    ASSERT_EQ(lines.size(), 2u * Count);
    int nextWorker = 0, nextUi = 0;
    for (const std::u16string& line : lines) {
        // Only the worker's lines ("  w" prefix) are checked for order, 0 to 9999. The interface
        // lines are only counted.
        if (line.rfind(u"  w", 0) == 0) {
            std::string number = std::to_string(nextWorker++);
            EXPECT_EQ(line, u"  w" + std::u16string(number.begin(), number.end()));
        } else
            ++nextUi;
    }
    EXPECT_EQ(nextWorker, Count);
    EXPECT_EQ(nextUi, Count);
}

TEST_F(LogBarTest, AWorkerLoggingWhileTheBarIsDestroyedNeverTouchesItAfterwards)
{
    CFrameWnd* frame = MakeFrame();
    ASSERT_NE(MakeLogBar(frame), nullptr);
    std::atomic<bool> stop{false};
    std::atomic<int> logged{0};
    std::thread worker([&] {
        while (!stop) {
            LogPrint(u"  line %d", logged.load());
            ++logged;
        }
    });
    // Waits until the worker is logging steadily before it pulls the frame and the bar object out
    // from under it.
    TestDriver::PumpUntil([&] { return logged > 200; });
    frame->DestroyWindow();
    logBar.reset();
    // The count is taken after destruction, so the second wait needs 200 more prints made with no
    // bar at all.
    int at = logged;
    TestDriver::PumpUntil([&] { return logged > at + 200; });
    stop = true;
    worker.join();
    EXPECT_EQ(LogBarPtr.load(), nullptr);
}

// The log's lines in all five colours, one selected, one with a tab.
void FillWithEveryColour(CLogCBar& bar)
{
    // Six lines: a headline, lines at both indents, an error, a warning, and a tab line. Together
    // they cover the colours checked below.
    for (const char16_t* line : {u"Program started", u"  Task completed", u"    Copying a.txt", u"  Error: task failed",
                                 u"  Warning: file skipped", u"  tab\tstop"})
        bar.AddLine(line);
    bar.m_wndList.SetCurSel(1);
}

TEST_F(LogBarTest, TheLogBarDockedAtTheBottomOnTheLeftAndFloating)
{
    CFrameWnd* frame = MakeFrame();
    ASSERT_NE(MakeLogBar(frame), nullptr);
    FillWithEveryColour(*logBar);
    // Each line in its own colour, the selected one in the highlight colours.
    HWND list = logBar->m_wndList.m_hWnd;
    // The list's item height splits its picture into bands, one per line.
    const int lineHeight = static_cast<int>(logBar->m_wndList.SendMessage(LB_GETITEMHEIGHT, 0));
    ASSERT_GT(lineHeight, 0);
    // Whether the list shows the colour somewhere in the line's band (the list has no border,
    // so its window picture is its client area).
    auto hasPixel = [&](int line, COLORREF colour) {
        TestDriver::PumpUntilIdle();
        auto image = platform::ui::WindowImage(list);
        if (!image)
            return false;
        for (int y = line * lineHeight; y < (line + 1) * lineHeight && y < image->Height(); ++y)
            for (int x = 0; x < image->Width(); ++x)
                if (platform::ui::ColorFromPixel(image->At(x, y)) == colour)
                    return true;
        return false;
    };
    EXPECT_TRUE(hasPixel(0, ListBoxPalette[0]));
    EXPECT_TRUE(hasPixel(1, GetSysColor(COLOR_HIGHLIGHT)));
    EXPECT_FALSE(hasPixel(1, ListBoxPalette[13]));
    EXPECT_TRUE(hasPixel(2, ListBoxPalette[15]));
    EXPECT_TRUE(hasPixel(3, ListBoxPalette[10]));
    EXPECT_TRUE(hasPixel(4, ListBoxPalette[3]));
    sizingbartest::ExpectSameAsReference(frame->m_hWnd, "logbar-docked-bottom");

    frame->DockControlBar(logBar.get(), AFX_IDW_DOCKBAR_LEFT);
    Settle(frame);
    sizingbartest::ExpectSameAsReference(frame->m_hWnd, "logbar-docked-left");

    logBar->m_szFloat = CSize(260, 120);
    frame->FloatControlBar(logBar.get(), CPoint(200, 420));
    Settle(frame);
    // A floating bar sits in a dock bar inside a mini frame, so the frame window is its
    // grandparent. It takes the bar's title as its caption.
    HWND floating = GetParent(GetParent(logBar->m_hWnd));
    EXPECT_EQ(TestDriver::Text(floating), u"Log window");
    sizingbartest::ExpectSameAsReference(floating, "logbar-floating");
}

TEST_F(LogBarTest, TheLogBarsCloseButtonRaisedAndPushedAndItsTrackerMidDrag)
{
    CFrameWnd* frame = MakeFrame();
    ASSERT_NE(MakeLogBar(frame), nullptr);
    FillWithEveryColour(*logBar);
    Settle(frame);

    RECT bar = sizingbartest::ScreenRectOf(logBar->m_hWnd);
    // A point 3 pixels below the top edge of a bottom-docked bar is on its sizing edge, so a press
    // there starts tracking.
    POINT edge{bar.left + 100, bar.top + 3};
    TestDriver::Press(WM_LBUTTONDOWN, edge);
    TestDriver::PumpUntilIdle();
    ASSERT_TRUE(logBar->IsTracking());
    TestDriver::MoveMouse(POINT{edge.x, edge.y - 40});
    TestDriver::PumpUntilIdle();
    sizingbartest::ExpectSameAsReference(frame->m_hWnd, "logbar-tracker-mid-drag");
    // Moving back to the start point before release leaves the bar's size unchanged for the
    // close-button pictures.
    TestDriver::MoveMouse(edge);
    TestDriver::Release(WM_LBUTTONDOWN, edge);
    Settle(frame);
    EXPECT_FALSE(logBar->IsTracking());

    CRect button = logBar->CloseButtonRect();
    // CloseButtonRect is in window coordinates, so the bar's screen origin is added. That origin
    // was taken before the drag, but the drag ended where it started.
    POINT centre{bar.left + button.CenterPoint().x, bar.top + button.CenterPoint().y};
    TestDriver::MoveMouse(centre);
    TestDriver::PumpUntilIdle();
    // Called directly so the bar checks the mouse against its button and sets the raised or pushed
    // flag before that flag is read.
    logBar->OnUpdateCmdUI(frame, FALSE);
    ASSERT_TRUE(logBar->m_bCloseRaised);
    sizingbartest::ExpectSameAsReference(logBar->m_hWnd, "logbar-close-raised");
    TestDriver::Press(WM_LBUTTONDOWN, centre);
    TestDriver::PumpUntilIdle();
    logBar->OnUpdateCmdUI(frame, FALSE);
    ASSERT_TRUE(logBar->m_bClosePushed);
    sizingbartest::ExpectSameAsReference(logBar->m_hWnd, "logbar-close-pushed");
    TestDriver::Release(WM_LBUTTONDOWN, centre);
    TestDriver::PumpUntilIdle();
    EXPECT_FALSE(IsWindowVisible(logBar->m_hWnd));
    // Closing only hides the bar; its window still exists.
    EXPECT_TRUE(IsWindow(logBar->m_hWnd));
}

TEST_F(LogBarTest, TheLogBarSharesItsRowWithAnotherSizingBar)
{
    CFrameWnd* frame = MakeFrame();
    ASSERT_NE(MakeLogBar(frame), nullptr);
    FillWithEveryColour(*logBar);
    CResizableBarG* other = MakeBar(frame, 115, AFX_IDW_DOCKBAR_BOTTOM, CSize(200, 130));
    PutInOneRow(frame, AFX_IDW_DOCKBAR_BOTTOM, {logBar.get(), other});
    Settle(frame);
    RECT client;
    GetClientRect(frame->m_hWnd, &client);
    RECT log = sizingbartest::RectIn(frame->m_hWnd, logBar->m_hWnd);
    RECT next = sizingbartest::RectIn(frame->m_hWnd, other->m_hWnd);
    // The log bar starts 2 pixels before the dock bar, the neighbour starts 2 pixels before the
    // log bar's end, and the row runs 2 pixels past the client edge, all at one thickness.
    EXPECT_EQ(log.left, -2);
    EXPECT_EQ(log.right - 2, next.left);
    EXPECT_EQ(next.right, client.right + 2);
    EXPECT_EQ(log.bottom - log.top, next.bottom - next.top);
    sizingbartest::ExpectSameAsReference(frame->m_hWnd, "logbar-row-of-two");
}

} // namespace
