/*
 * Drives the main frame made by the fixture and checks what it builds at creation, how the status
 * bar's progress bar, the queue pane and the tray icon follow progress calls from this and from a
 * worker thread, how tray clicks, closing, minimising and saved placements and bar states behave,
 * and how commands reach the toolbar, log bar and icon menu. Most tests make a frame, act by
 * sending messages or calling the progress and tray functions, pump the test driver until idle,
 * and read back window state, profile entries, tray icons and log bar lines. Steps queued with
 * QueueModalStep run inside a dialog or menu the code opens, so a test can look around and dismiss
 * it. Globals such as the worker thread handle, the modal dialog counter, the tray host and the
 * message box presenter are set by a test and put back before it ends.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <string>
#include <vector>

#include "engine/Estimate.h"
#include "engine/RunGlobals.h"
#include "logsink/LogSink.h"
#include "logsink/ModalDialogFlag.h"
#include "logsink/Progress.h"
#include "platform/base/ResourceModule.h"
#include "platform/controls/Controls.h"
#include "platform/display/TestDriver.h"
#include "platform/framework/CmdUI.h"
#include "platform/user/Input.h"
#include "platform/user/MessageBox.h"
#include "platform/user/TrayIcon.h"
#include "platform/user/User.h"
#include "shell/taskview/QuorvelView.h"
#include "tests/backup/BackupTestSupport.h"
#include "tests/mainframe/MainFrameFixture.h"
#include "tests/support/FreshPaint.h"
#include "tests/support/TestSupport.h"

namespace {

using mainframetest::MainFrameTest;
using platform::ui::TestDriver;

// Copies every line of the log bar's list in order, so a test can compare whole lines; the vector
// is empty after the log is cleared.
std::vector<std::u16string> LogBarLines(CMainFrame* frame)
{
    std::vector<std::u16string> lines;
    int count = frame->m_wndLogBar.m_wndList.GetCount();
    for (int i = 0; i < count; ++i) {
        CString text;
        frame->m_wndLogBar.m_wndList.GetLineText(i, text);
        lines.emplace_back(static_cast<LPCWSTR>(text), text.GetLength());
    }
    return lines;
}

// Log lines may carry text before the message, so tests match only their end; an end longer than
// the text never matches.
bool EndsWith(const std::u16string& text, const std::u16string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The first tray icon, or a default state when there is none, so a missing icon fails a comparison
// instead of reading an empty vector.
platform::ui::TrayIconState TrayIcon()
{
    auto icons = platform::ui::TrayIcons();
    return icons.empty() ? platform::ui::TrayIconState{} : icons.front();
}

TEST_F(MainFrameTest, CreationBuildsTheBarsTheTrayIconAndLogsTheStart)
{
    ASSERT_NE(MakeFrame(), nullptr);
    EXPECT_EQ(TestDriver::Text(frame->m_hWnd), u"Brimvale Backup Pro");
    // The control ids the frame gives its status bar, log bar and toolbar are checked as they
    // stand.
    EXPECT_EQ(frame->m_wndStatusBar.GetDlgCtrlID(), 59393);
    EXPECT_EQ(frame->m_wndLogBar.GetDlgCtrlID(), 114);
    EXPECT_EQ(TestDriver::Text(frame->m_wndLogBar.m_hWnd), u"Log window");
    EXPECT_EQ(frame->m_wndToolBar.GetDlgCtrlID(), 128);
    EXPECT_EQ(std::u16string(frame->m_wndStatusBar.GetPaneText(1)), u"No tasks in queue");
    EXPECT_EQ(frame->m_wndStatusBar.GetItemID(1), ID_INDICATOR_QUEUE);

    EXPECT_TRUE(frame->m_wndToolBar.GetStyle() & TBSTYLE_FLAT);
    EXPECT_NE(frame->SendMessage(WM_GETICON, 0, 0), 0);
    // The buttons show the tip field of their commands' strings.
    EXPECT_EQ(std::u16string(frame->m_wndToolBar.GetButtonText(0)), u"New task");
    // The button is found by its command id, since its index depends on the toolbar's layout.
    EXPECT_EQ(std::u16string(frame->m_wndToolBar.GetButtonText(frame->m_wndToolBar.CommandToIndex(32775))), u"Stop");

    // The progress bar lies hidden on the status bar until a run starts.
    HWND progress = TestDriver::ChildById(frame->m_wndStatusBar.m_hWnd, 413);
    ASSERT_NE(progress, nullptr);
    EXPECT_FALSE(TestDriver::Visible(progress));

    auto tray = TrayIcon();
    EXPECT_EQ(tray.window, frame->m_hWnd);
    EXPECT_EQ(tray.id, 1u);
    EXPECT_EQ(tray.callbackMessage, WM_USER + 3);
    EXPECT_EQ(tray.tip, u"Backup manager.\r\nLeft click - activate program, right click - context menu.");
    // The idle icon is shown at creation, yet every busy icon must already be loaded for a run to
    // switch to.
    EXPECT_EQ(tray.icon, frame->m_hIdleIcon);
    for (HICON icon : frame->m_hBusyIcons)
        EXPECT_NE(icon, nullptr);

    auto lines = LogBarLines(frame);
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(EndsWith(lines.back(), u"Program started"));
    SaveSnapshot(frame->m_hWnd, "mainframe-start");

    // The button under the mouse shows its hot image.
    RECT start{};
    // The button's rectangle is in toolbar client coordinates; its middle, e.g. (34, 13) for {23,
    // 2, 46, 24}, is converted to screen coordinates before the mouse moves there.
    frame->m_wndToolBar.GetItemRect(frame->m_wndToolBar.CommandToIndex(32774), &start);
    TestDriver::MoveMouse(TestDriver::ScreenPoint(frame->m_wndToolBar.m_hWnd, POINT{(start.left + start.right) / 2, (start.top + start.bottom) / 2}));
    TestDriver::PumpUntilIdle();
    SaveSnapshot(frame->m_wndToolBar.m_hWnd, "mainframe-toolbar-hot");
}

TEST_F(MainFrameTest, TheStartSoundPlaysOnlyWhenItsEventIsEnabled)
{
    struct Case {
        int play;
        bool heard;
    };
    // One round with the start event enabled and one disabled; each round writes its own log file,
    // so a sound from the first cannot be read by the second.
    for (const Case& c : {Case{1, true}, Case{0, false}}) {
        SCOPED_TRACE(c.play);
        auto soundLog = testsupport::ScratchFolder("sound-" + std::to_string(c.play)) / "sounds.log";
        // The start sound is read back from the file this variable names.
        setenv("BRIMVALE_SOUND_LOG", soundLog.c_str(), 1);
        app->WriteProfileInt(u"Main", u"SndItem1Play", c.play);
        app->WriteProfileString(u"Main", u"SndItem1File", u"C:\\start.wav");
        ASSERT_NE(MakeFrame(), nullptr);
        // A file that was never written counts as nothing played.
        std::string played = std::filesystem::exists(soundLog) ? testsupport::ReadFile(soundLog) : "";
        EXPECT_EQ(played.find("start.wav") != std::string::npos, c.heard) << played;
        // The frame is destroyed each round so the next MakeFrame builds a new one that reads the
        // new profile values; the template stays registered.
        frame->DestroyWindow();
        frame = nullptr;
        unsetenv("BRIMVALE_SOUND_LOG");
    }
}

TEST_F(MainFrameTest, ACreationThatFailsLeavesNoWindow)
{
    // Without the program's resources the toolbar cannot load, so the frame is not made.
    platform::SetProgramResourceModule(EmptyResources());
    EXPECT_EQ(MakeFrame(), nullptr);
    // A failed creation leaves neither a top-level window nor a tray icon behind.
    EXPECT_TRUE(TestDriver::TopLevelWindows().empty());
    EXPECT_TRUE(platform::ui::TrayIcons().empty());
}

TEST_F(MainFrameTest, LinesLoggedBeforeTheLogBarAreShownWhenItAppears)
{
    // Lines logged before any log bar exists are kept and handed to the bar when it is made, ahead
    // of its own start line.
    shell::KeepEarlyLines();
    LogPrint(u"Warning: the groups file could not be read");
    LogPrint(u"  second line");
    ASSERT_NE(MakeFrame(), nullptr);
    auto lines = LogBarLines(frame);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_TRUE(EndsWith(lines[0], u"Warning: the groups file could not be read"));
    EXPECT_EQ(lines[1], u"  second line");
    EXPECT_TRUE(EndsWith(lines[2], u"Program started"));
}

TEST_F(MainFrameTest, OnlyTheFirst200EarlyLinesAreKept)
{
    shell::KeepEarlyLines();
    for (int i = 0; i < 250; ++i)
        LogPrint(u"  early %d", i);
    ASSERT_NE(MakeFrame(), nullptr);
    auto lines = LogBarLines(frame);
    // 200 early lines are kept and the frame's start line follows them: 201 lines, with early 199
    // the last kept and 200 to 249 dropped.
    ASSERT_EQ(lines.size(), 201u);
    EXPECT_EQ(lines[199], u"  early 199");
}

// ---- Progress and tray ----

TEST_F(MainFrameTest, ProgressPositionsPickTheBusyIcon)
{
    struct Case {
        int low, high, position, icon;
    };
    // The table's expected index grows with the position's share of the range up to 10: 50 of
    // 0..100 gives 5, 99 and 100 both give 10, 1 of 0..3 gives 3, a position below the range gives
    // 0, and 100000 of 0..200000 gives 5 like 50 of 0..100.
    const Case cases[] = {
        {0, 100, 0, 0}, {0, 100, 50, 5}, {0, 100, 99, 10}, {0, 100, 100, 10}, {10, 20, 5, 0}, {0, 3, 1, 3},
        {7, 7, 7, 0}, // an empty range shows the first busy icon
        {0, 200000, 100000, 5},
    };
    ASSERT_NE(MakeFrame(), nullptr);
    HWND bar = frame->m_wndProgress.m_hWnd;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.low << ".." << c.high << " at " << c.position);
        // Each case starts a run of its own and hides the bar at its end, so no range or position
        // carries over.
        ProgressStart();
        ProgressSetRange(c.low, c.high);
        ProgressSetPos(c.position);
        EXPECT_EQ(TrayIcon().icon, frame->m_hBusyIcons[c.icon]);
        EXPECT_EQ(TrayIcon().tip, u"Brimvale Backup. Processing data...");
        // An empty range has no share to compare, so only the tray is checked for it.
        if (c.high > c.low) {
            // The bar holds 16-bit values: the share of the range is what must survive.
            auto low = static_cast<int>(SendMessageW(bar, PBM_GETRANGE, TRUE, 0));
            auto high = static_cast<int>(SendMessageW(bar, PBM_GETRANGE, FALSE, 0));
            auto pos = static_cast<int>(SendMessageW(bar, PBM_GETPOS, 0, 0));
            EXPECT_LE(high, 0xFFFF);
            // Percentages are compared, so 100000 of 0..200000 must read as 50 on whatever range
            // up to 0xFFFF the bar was given.
            EXPECT_EQ((pos - low) * 100 / (high - low), (c.position - c.low) * 100 / (c.high - c.low));
        }
        ProgressHide();
    }
}

TEST_F(MainFrameTest, AHiddenBarIgnoresRangeAndPositionButTheTrayStillFollows)
{
    ASSERT_NE(MakeFrame(), nullptr);
    HWND bar = frame->m_wndProgress.m_hWnd;
    ProgressStart();
    ProgressSetRange(0, 100);
    ProgressHide();
    // While hidden, a new range is refused with 0 and the bar keeps the range 0..100 it had, as
    // the reads below check.
    EXPECT_EQ(ProgressSetRange(0, 50), 0u);
    ProgressSetPos(25);
    EXPECT_EQ(SendMessageW(bar, PBM_GETPOS, 0, 0), 0);
    EXPECT_EQ(SendMessageW(bar, PBM_GETRANGE, FALSE, 0), 100);
    // The tray still follows position 25, picking busy icon 2.
    EXPECT_EQ(TrayIcon().icon, frame->m_hBusyIcons[2]);
    EXPECT_FALSE(TestDriver::Visible(bar));
}

TEST_F(MainFrameTest, TrayTipsFollowTheRunInOrder)
{
    // Records every tray change in order: additions marked with a plus, changes as their tip,
    // removal as a minus.
    struct Recorder : platform::ui::TrayHost {
        void IconAdded(const platform::ui::TrayIconState& icon) override { tips.push_back(u"+" + icon.tip); }
        void IconChanged(const platform::ui::TrayIconState& icon) override { tips.push_back(icon.tip); }
        void IconRemoved(const platform::ui::TrayIconState&) override { tips.push_back(u"-"); }
        std::vector<std::u16string> tips;
    } host;
    platform::ui::SetTrayHost(&host);
    ASSERT_NE(MakeFrame(), nullptr);
    // TraySetBusy and ProgressStart each give one busy tip, TraySetIdle the idle tip, which
    // differs from the tip set at creation, and destroying the frame removes the icon.
    TraySetBusy(0);
    ProgressStart();
    TraySetIdle();
    frame->DestroyWindow();
    frame = nullptr;
    platform::ui::SetTrayHost(nullptr);
    const std::u16string busy = u"Brimvale Backup. Processing data...";
    const std::vector<std::u16string> expected = {
        u"+Backup manager.\r\nLeft click - activate program, right click - context menu.", busy, busy,
        u"Brimvale Backup.\r\nLeft click - activate program, right click - context menu.", u"-"};
    EXPECT_EQ(host.tips, expected);
}

TEST_F(MainFrameTest, AWorkerThreadDrivesTheBarAndTheQueuePane)
{
    ASSERT_NE(MakeFrame(), nullptr);
    frame->SetWindowPos(nullptr, 40, 30, 560, 380, SWP_NOZORDER);
    Settle();
    // Handshake with the worker: 1 when its calls have returned, 2 when this thread has checked
    // the frame, 3 when the worker has hidden the bar and set the tray idle.
    std::atomic<int> step{0};
    // The worker waits in each call until this thread has handled it, as a real run does.
    std::thread worker([&] {
        ProgressStart();
        ProgressSetText(u"Stage 1/2, copy files");
        ProgressSetRange(0, 100);
        ProgressSetPos(30);
        SetQueueStatusText(u"1 tasks in queue");
        step = 1;
        while (step != 2)
            std::this_thread::yield();
        ProgressHide();
        TraySetIdle();
        step = 3;
    });
    // Pumping here is what lets each of the worker's calls return; a plain wait on step would
    // stall both threads.
    ASSERT_TRUE(TestDriver::PumpUntil([&] { return step == 1; }));
    Settle();
    HWND bar = frame->m_wndProgress.m_hWnd;
    EXPECT_TRUE(TestDriver::Visible(bar));
    EXPECT_EQ(SendMessageW(bar, PBM_GETPOS, 0, 0), 30);
    EXPECT_EQ(TestDriver::Text(bar), u"Stage 1/2, copy files");
    EXPECT_EQ(std::u16string(frame->m_wndStatusBar.GetPaneText(1)), u"1 tasks in queue");
    RECT pane{}, placed{};
    frame->m_wndStatusBar.GetItemRect(0, &pane);
    GetWindowRect(bar, &placed);
    // The bar's screen rectangle is mapped into status bar coordinates so its edges can be
    // compared with pane 0.
    MapWindowPoints(nullptr, frame->m_wndStatusBar.m_hWnd, reinterpret_cast<POINT*>(&placed), 2);
    EXPECT_EQ(placed.left, pane.left);
    EXPECT_EQ(placed.right, pane.right);
    SaveSnapshot(frame->m_hWnd, "mainframe-running");
    // A wider window widens pane 0, and the bar follows it.
    frame->SetWindowPos(nullptr, 0, 0, 700, 380, SWP_NOZORDER | SWP_NOMOVE);
    Settle();
    frame->m_wndStatusBar.GetItemRect(0, &pane);
    GetWindowRect(bar, &placed);
    MapWindowPoints(nullptr, frame->m_wndStatusBar.m_hWnd, reinterpret_cast<POINT*>(&placed), 2);
    EXPECT_EQ(placed.right, pane.right);
    // The worker may now hide the bar; the pump below handles its last calls until it reaches step
    // 3.
    step = 2;
    ASSERT_TRUE(TestDriver::PumpUntil([&] { return step == 3; }));
    worker.join();
    EXPECT_FALSE(TestDriver::Visible(bar));
    EXPECT_EQ(TrayIcon().icon, frame->m_hIdleIcon);
}

TEST_F(MainFrameTest, ARealRunShowsItsProgressOnTheFrameAndLeavesTheTrayIdle)
{
    // Five files of 1000 to 5000 bytes in a source folder, backed up by a task named Docs into the
    // target folder and stored in the tasks file.
    auto source = testsupport::ScratchFolder("source");
    auto target = testsupport::ScratchFolder("target");
    for (int i = 0; i < 5; ++i)
        backuptest::MakeFile(source / ("file" + std::to_string(i) + ".txt"), std::string(1000 * (i + 1), 'x'));
    BackupTask task = backuptest::MakeTask(testsupport::WinPath(target));
    task.items.emplace_back(testsupport::WinPath(source).c_str(), SourceFolder, u"Docs");
    backuptest::StoreAndLoad(task);
    theTasksList.Clear(); // the view loads the tasks file itself

    struct Recorder : platform::ui::TrayHost {
        void IconAdded(const platform::ui::TrayIconState&) override {}
        void IconChanged(const platform::ui::TrayIconState& icon) override { tips.push_back(icon.tip); }
        void IconRemoved(const platform::ui::TrayIconState&) override {}
        std::vector<std::u16string> tips;
    } host;
    platform::ui::SetTrayHost(&host);
    // Collects the names of the progress calls, read back through Calls once the run is over.
    shell::ProgressRecorder progress;
    ASSERT_NE(MakeFrame(), nullptr);
    auto* view = dynamic_cast<CQuorvelView*>(frame->GetActiveView());
    ASSERT_NE(view, nullptr);
    view->StartTaskByName(u"Docs");
    // The run is over when no worker handle is left and the log bar's last line is the completion
    // line.
    ASSERT_TRUE(TestDriver::PumpUntil([&] {
        auto lines = LogBarLines(frame);
        return !WorkerThreadHandle && !lines.empty() && lines.back() == u"  Task completed";
    }));
    platform::ui::SetTrayHost(nullptr);
    // file4.txt is the last and largest of the five, 5000 bytes.
    EXPECT_TRUE(std::filesystem::exists(target / "Docs" / "file4.txt"));
    auto calls = progress.Calls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), u"ProgressStart"), calls.end());
    ASSERT_FALSE(host.tips.empty());
    EXPECT_EQ(host.tips.front(), u"Brimvale Backup. Processing data...");
    // The first tray change is to the busy tip and the last back to the idle tip.
    EXPECT_EQ(host.tips.back(), u"Brimvale Backup.\r\nLeft click - activate program, right click - context menu.");
    EXPECT_EQ(TrayIcon().icon, frame->m_hIdleIcon);
    EXPECT_FALSE(TestDriver::Visible(frame->m_wndProgress.m_hWnd));
    // After the run the queue pane shows no tasks again.
    EXPECT_EQ(std::u16string(frame->m_wndStatusBar.GetPaneText(1)), u"No tasks in queue");
}

TEST_F(MainFrameTest, MenuPromptsLeavePaneZeroToTheProgressBar)
{
    ASSERT_NE(MakeFrame(), nullptr);
    // With no run the frame shows the command's prompt in the status bar's text.
    frame->SendMessage(WM_SETMESSAGESTRING, 32774, 0);
    EXPECT_EQ(TestDriver::Text(frame->m_wndStatusBar.m_hWnd), u"Start the selected task or every task of the selected group");
    frame->SendMessage(WM_SETMESSAGESTRING, 0, reinterpret_cast<LPARAM>(u"Ready"));
    ProgressStart();
    TestDriver::PumpUntilIdle();
    // While the progress bar covers pane 0, a prompt leaves the text as it was, yet the frame
    // still records the id as its last message and as tracked.
    frame->SendMessage(WM_SETMESSAGESTRING, 32775, 0);
    EXPECT_EQ(TestDriver::Text(frame->m_wndStatusBar.m_hWnd), u"Ready");
    EXPECT_EQ(frame->m_nIDLastMessage, 32775u);
    EXPECT_EQ(frame->m_nIDTracking, 32775u);
    ProgressHide();
}

// ---- Tray clicks ----

TEST_F(MainFrameTest, TrayClicksBringTheWindowBackOrOpenTheTrayMenu)
{
    enum class Before { Normal, Hidden, Minimised };
    struct Case {
        const char* name;
        Before before;
        UINT mouse;
        bool modal;
        bool visibleAfter, iconicAfter, menuShown;
    };
    // Each case gives the window's state before the click, the mouse message, whether a modal
    // dialog is open, and the expected visibility, minimised state and whether the tray menu
    // opened.
    const Case cases[] = {
        {"left on hidden", Before::Hidden, WM_LBUTTONDOWN, false, true, false, false},
        {"left on minimised", Before::Minimised, WM_LBUTTONDOWN, false, true, false, false},
        {"left on normal", Before::Normal, WM_LBUTTONDOWN, false, true, false, false},
        {"right", Before::Normal, WM_RBUTTONDOWN, false, true, false, true},
        {"right with a modal dialog", Before::Normal, WM_RBUTTONDOWN, true, true, false, false},
        {"double click", Before::Hidden, WM_LBUTTONDBLCLK, false, false, false, false},
    };
    ASSERT_NE(MakeFrame(), nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from a restored window and then hides or minimises it as the case
        // asks.
        frame->ShowWindow(SW_RESTORE);
        if (c.before == Before::Hidden)
            frame->ShowWindow(SW_HIDE);
        if (c.before == Before::Minimised)
            frame->ShowWindow(SW_MINIMIZE);
        TestDriver::PumpUntilIdle();
        bool menuShown = false;
        // Only a right click with no dialog queues a step; it runs inside the menu loop, notes
        // whether the open menu starts with the show item, and presses Escape so the loop ends.
        if (c.mouse == WM_RBUTTONDOWN && !c.modal)
            TestDriver::QueueModalStep([&](HWND) {
                auto menus = TestDriver::OpenMenus();
                menuShown = !menus.empty() && TestDriver::MenuItems(menus.back()).front().id == ID_TRAY_SHOW;
                TestDriver::PressKey(VK_ESCAPE);
            });
        // Raising the modal counter makes the click behave as if a dialog were open, and the
        // counter is lowered again before the checks.
        if (c.modal)
            ++ModalDialogFlag;
        // Id 1 is the tray icon's id checked at creation.
        platform::ui::TrayIconClicked(frame->m_hWnd, 1, c.mouse);
        TestDriver::PumpUntilIdle();
        if (c.modal)
            --ModalDialogFlag;
        EXPECT_EQ(TestDriver::Visible(frame->m_hWnd), c.visibleAfter);
        EXPECT_EQ(frame->IsIconic() != FALSE, c.iconicAfter);
        EXPECT_EQ(menuShown, c.menuShown);
    }
}

// ---- Closing and minimising ----

class MainFrameClose : public MainFrameTest {
protected:
    // An entry counts as saved when either its string or its integer read differs from an unlikely
    // default.
    bool Saved(LPCWSTR section, LPCWSTR entry)
    {
        return app->GetProfileString(section, entry, u"<none>") != CString(u"<none>") ||
               app->GetProfileInt(section, entry, -12345) != static_cast<UINT>(-12345);
    }
    // Returns the size of the saved placement record, 0 when there is none; the buffer the profile
    // call allocates is freed here.
    UINT PlacementBytesSaved()
    {
        BYTE* data = nullptr;
        UINT bytes = 0;
        app->GetProfileBinary(u"MainFrame", u"WP", &data, &bytes);
        delete[] data;
        return bytes;
    }
};

TEST_F(MainFrameClose, ARunningWorkerKeepsTheWindowOpen)
{
    ASSERT_NE(MakeFrame(), nullptr);
    // The handle is set only around the close, so the close sees a run in progress while teardown
    // sees none.
    WorkerThreadHandle = reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(0x1234));
    // The queued OK answers the warning box, so the close returns to the test.
    TestDriver::QueueMessageBoxAnswer(IDOK);
    frame->SendMessage(WM_CLOSE);
    WorkerThreadHandle = nullptr;
    ASSERT_TRUE(IsWindow(frame->m_hWnd));
    auto boxes = TestDriver::MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, u"Cannot exit when backup is in progress. Please stop the tasks and try again.");
    EXPECT_EQ(boxes[0].caption, u"Warning");
    EXPECT_EQ(boxes[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONEXCLAMATION));
    // A refused close writes no placement.
    EXPECT_EQ(PlacementBytesSaved(), 0u);
}

TEST_F(MainFrameClose, TheRefusalIsSeen)
{
    ASSERT_NE(MakeFrame(), nullptr);
    frame->SetWindowPos(nullptr, 40, 30, 560, 380, SWP_NOZORDER);
    Settle();
    // Real dialog boxes are used so the refusal can be seen; the queued step shoots the whole
    // screen while the box is open and Enter dismisses it.
    platform::ui::UseDialogMessageBoxes();
    WorkerThreadHandle = reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(0x1234));
    TestDriver::QueueModalStep([&](HWND) {
        SaveSnapshot(nullptr, "mainframe-close-refused");
        TestDriver::PressKey(VK_RETURN);
    });
    frame->SendMessage(WM_CLOSE);
    WorkerThreadHandle = nullptr;
    platform::ui::SetMessageBoxPresenter(nullptr);
    EXPECT_TRUE(IsWindow(frame->m_hWnd));
}

TEST_F(MainFrameClose, AnIdleCloseKeepsPlacementBarsAndLogSizes)
{
    ASSERT_NE(MakeFrame(), nullptr);
    frame->SendMessage(WM_CLOSE);
    TestDriver::PumpUntilIdle();
    frame = nullptr;
    // An idle close saves the 44-byte placement record, the bar states and the log bar's height,
    // and writes MinToTray as 0.
    EXPECT_EQ(PlacementBytesSaved(), 44u);
    EXPECT_TRUE(Saved(u"BarStates", u"Bars"));
    EXPECT_TRUE(Saved(u"LogState-SCBar-114", u"sizeHorzCY"));
    EXPECT_EQ(app->GetProfileInt(u"Main", u"MinToTray", -1), 0u);
}

TEST_F(MainFrameClose, AMinimisedCloseWritesNothingButMinToTray)
{
    ASSERT_NE(MakeFrame(), nullptr);
    // A minimised close leaves placement, bars and log sizes unwritten, but MinToTray is still
    // written.
    frame->ShowWindow(SW_MINIMIZE);
    TestDriver::PumpUntilIdle();
    frame->SendMessage(WM_CLOSE);
    TestDriver::PumpUntilIdle();
    frame = nullptr;
    EXPECT_EQ(PlacementBytesSaved(), 0u);
    EXPECT_FALSE(Saved(u"BarStates", u"Bars"));
    EXPECT_FALSE(Saved(u"LogState-SCBar-114", u"sizeHorzCY"));
    EXPECT_EQ(app->GetProfileInt(u"Main", u"MinToTray", -1), 0u);
}

TEST_F(MainFrameClose, ASavedPlacementComesBackAtTheFirstShowAndStaysOnTheScreen)
{
    struct Case {
        const char* name;
        RECT saved;
        UINT bytes;
        bool applied;
        RECT expected;
        UINT showCmd = SW_SHOWNORMAL;
    };
    // Off-screen records are brought onto the screen at their width of 400; records of a size
    // other than 44 bytes are not applied; records saved hidden or minimised still come back shown
    // normally.
    const Case cases[] = {
        {"as saved", {50, 40, 450, 340}, 44, true, {50, 40, 450, 340}},
        {"off the screen", {5000, -900, 5400, -600}, 44, true, {0, 0, 0, 0}},
        {"a short record", {50, 40, 450, 340}, 40, false, {}},
        {"a long record", {50, 40, 450, 340}, 48, false, {}},
        {"saved hidden", {50, 40, 450, 340}, 44, true, {50, 40, 450, 340}, SW_HIDE},
        {"saved minimised", {50, 40, 450, 340}, 44, true, {50, 40, 450, 340}, SW_SHOWMINIMIZED},
    };
    int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WINDOWPLACEMENT placement{};
        placement.length = sizeof placement;
        placement.showCmd = c.showCmd;
        placement.rcNormalPosition = c.saved;
        // The record is cut or padded with zeros to the case's size: 40 keeps its first 40 bytes,
        // 48 adds 4 zero bytes after it.
        std::vector<BYTE> bytes(c.bytes, 0);
        std::copy_n(reinterpret_cast<BYTE*>(&placement), std::min<size_t>(c.bytes, sizeof placement), bytes.begin());
        app->WriteProfileBinary(u"MainFrame", u"WP", bytes.data(), c.bytes);
        ASSERT_NE(MakeFrame(), nullptr);
        EXPECT_TRUE(TestDriver::Visible(frame->m_hWnd));
        EXPECT_FALSE(frame->IsIconic());
        RECT shown = TestDriver::ScreenRect(frame->m_hWnd);
        if (!c.applied) {
            EXPECT_NE(shown.left, c.saved.left);
        } else if (c.expected.right) {
            EXPECT_EQ(shown.left, c.expected.left);
            EXPECT_EQ(shown.top, c.expected.top);
            EXPECT_EQ(shown.right, c.expected.right);
            EXPECT_EQ(shown.bottom, c.expected.bottom);
        } else {
            EXPECT_GE(shown.left, 0);
            EXPECT_GE(shown.top, 0);
            EXPECT_LE(shown.right, screenWidth);
            EXPECT_EQ(shown.right - shown.left, 400);
        }
        frame->ShowWindow(SW_MINIMIZE); // closes without saving over the next case's record
        frame->DestroyWindow();
        frame = nullptr;
        TestDriver::PumpUntilIdle();
    }
}

// A worker that ends well at once, and one whose completion is followed by the window
// manager's close, so the close waits in the queue while the view handles the completion.
DWORD RunThatEndsWell(LPVOID slot)
{
    // Reports a good result in the record it is given and posts the finish command to the view, as
    // a completed run does.
    static_cast<ActiveTaskRecord*>(slot)->result = 1;
    PostMessageW(TaskViewPtr.load(), WM_COMMAND, ID_TASK_FINISHED, 0);
    return 0;
}
DWORD RunThenWindowManagerClose(LPVOID slot)
{
    RunThatEndsWell(slot);
    // The close goes to the view's parent, the frame, after the finish was posted, so it waits in
    // the queue behind the completion.
    PostMessageW(GetParent(TaskViewPtr.load()), WM_CLOSE, 0, 0);
    return 0;
}
DWORD EstimateOfNothing(LPVOID)
{
    // An estimate of 0 bytes makes the view log a size of 0 bytes.
    EstimatedTotal = 0;
    PostMessageW(TaskViewPtr.load(), WM_COMMAND, ID_ESTIMATE_FINISHED, 0);
    return 0;
}

TEST_F(MainFrameClose, ACloseWhileAViewHandlerRunsWaitsUntilItReturns)
{
    // The window manager posts its close even while a dialog has disabled the frame.
    struct Case {
        const char* name;
        LPTHREAD_START_ROUTINE run;
        bool shutdownWhenComplete; // the countdown opens after the run
        bool estimate;             // "Task info" opens after the estimate
        std::u16string lastLine;   // the handler's last line, logged before the window closes
    };
    const Case cases[] = {
        {"during the shutdown countdown", RunThatEndsWell, true, false, u"  Task completed"},
        {"during the estimate's answer", nullptr, false, true, u"  Unpacked size of selected task(s) data: 0 bytes"},
        {"while the completion is logged", RunThenWindowManagerClose, false, false, u"  Task completed"},
    };
    BackupTask task = backuptest::MakeTask(testsupport::WinPath(testsupport::ScratchFolder("target")));
    backuptest::StoreAndLoad(task);
    theTasksList.Clear();
    // Dialog message boxes give the shutdown countdown and the estimate's answer a modal loop in
    // which the queued steps run.
    platform::ui::UseDialogMessageBoxes();
    // Beside the log bar, whose line handling pumps as it does in the program.
    std::vector<std::u16string> lines;
    // Each logged line is also collected here, so the handler's last line can be found after the
    // frame is gone.
    shell::SetLogEchoHandler([&](const std::u16string& line) { lines.push_back(line); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lines.clear();
        // The view starts these functions as its workers; the first is the case's run, the last
        // the estimate.
        SetWorkerThreads(c.run, nullptr, EstimateOfNothing);
        ASSERT_NE(MakeFrame(), nullptr);
        HWND window = frame->m_hWnd;
        auto* view = dynamic_cast<CQuorvelView*>(frame->GetActiveView());
        ASSERT_NE(view, nullptr);
        // The shutdown option is toggled only when it differs from what the case needs, since the
        // command flips it.
        if (c.shutdownWhenComplete != view->IsShutdownWhenComplete())
            view->SendMessage(WM_COMMAND, ID_SHUTDOWN_WHEN_COMPLETE);
        bool modal = c.shutdownWhenComplete || c.estimate;
        bool openDuringTheLoop = false;
        if (modal) {
            // The first step posts the close while a dialog is open; the second checks the frame
            // is still there and shown, then cancels the dialog so the handler can finish.
            TestDriver::QueueModalStep([&](HWND) { PostMessageW(window, WM_CLOSE, 0, 0); });
            TestDriver::QueueModalStep([&](HWND dialog) {
                openDuringTheLoop = IsWindow(window) && TestDriver::Visible(window);
                PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
            });
        }
        if (c.estimate)
            view->SendMessage(WM_COMMAND, ID_TASK_ESTIMATE);
        else
            view->StartTaskByName(task.taskName);
        // The test waits until the frame is destroyed by the queued close.
        ASSERT_TRUE(TestDriver::PumpUntil([&] { return !IsWindow(window); }));
        frame = nullptr;
        // The frame stays open through the loop exactly when a dialog ran.
        EXPECT_EQ(openDuringTheLoop, modal);
        EXPECT_EQ(WorkerThreadHandle, nullptr);
        // The handler ran to its end, and the close then saved what a close saves.
        EXPECT_NE(std::find(lines.begin(), lines.end(), c.lastLine), lines.end());
        EXPECT_EQ(PlacementBytesSaved(), 44u);
        EXPECT_TRUE(theTasksList.GetTaskCount() == 0); // the view's destruction cleared it
        TestDriver::PumpUntilIdle();
        // The tasks file still holds the one task, so the close lost nothing.
        theTasksList.LoadTasksList();
        EXPECT_EQ(theTasksList.GetTaskCount(), 1);
        theTasksList.Clear();
    }
    shell::SetLogEchoHandler(nullptr);
    // Worker functions, echo handler and presenter are all put back so later tests run the
    // program's own.
    SetWorkerThreads(nullptr, nullptr, nullptr);
    platform::ui::SetMessageBoxPresenter(nullptr);
}

TEST_F(MainFrameTest, MinToTrayHidesTheMinimisedWindowAndIsKept)
{
    ASSERT_NE(MakeFrame(), nullptr);
    EXPECT_EQ(frame->m_MinToTray, 0);
    frame->ShowWindow(SW_MINIMIZE);
    TestDriver::PumpUntilIdle();
    EXPECT_TRUE(TestDriver::Visible(frame->m_hWnd)); // on the task bar, not in the tray
    frame->ShowWindow(SW_RESTORE);

    // The command turns the option on; after it a minimised frame leaves the task bar and only the
    // tray icon remains.
    frame->SendMessage(WM_COMMAND, ID_VIEW_MIN_TO_TRAY, 0);
    EXPECT_EQ(frame->m_MinToTray, 1);
    frame->ShowWindow(SW_MINIMIZE);
    TestDriver::PumpUntilIdle();
    EXPECT_FALSE(TestDriver::Visible(frame->m_hWnd));
    EXPECT_EQ(platform::ui::TrayIcons().size(), 1u);

    // A left click on the tray icon shows the window again, restored.
    platform::ui::TrayIconClicked(frame->m_hWnd, 1, WM_LBUTTONDOWN);
    TestDriver::PumpUntilIdle();
    EXPECT_TRUE(TestDriver::Visible(frame->m_hWnd));
    EXPECT_FALSE(frame->IsIconic());

    frame->DestroyWindow();
    frame = nullptr;
    // Destroying the frame writes the option, and the next frame reads it back.
    EXPECT_EQ(app->GetProfileInt(u"Main", u"MinToTray", 0), 1u);
    // The next frame starts with it set.
    ASSERT_NE(MakeFrame(), nullptr);
    EXPECT_EQ(frame->m_MinToTray, 1);
}

TEST_F(MainFrameTest, ShiftAtStartIgnoresTheSavedBarsAndLogSizes)
{
    // A first run leaves the log bar hidden and a tall log.
    ASSERT_NE(MakeFrame(), nullptr);
    // Hiding the log bar and setting its height to 211 before the close gives a saved layout
    // unlike the default one.
    frame->SendMessage(WM_COMMAND, ID_VIEW_LOG_WINDOW, 0);
    frame->m_wndLogBar.m_szHorz.cy = 211;
    frame->SendMessage(WM_CLOSE);
    TestDriver::PumpUntilIdle();
    frame = nullptr;

    for (bool shift : {false, true}) {
        SCOPED_TRACE(shift);
        // Keys reach a window that has the focus: the user holds Shift in another one.
        HWND other = CreateWindowExW(0, u"Static", u"", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr, nullptr,
                                     nullptr);
        // Shift is pressed while another window has the focus, and released there after the frame
        // is made.
        SetFocus(other);
        if (shift)
            TestDriver::KeyDown(VK_SHIFT);
        TestDriver::PumpUntilIdle();
        ASSERT_NE(MakeFrame(), nullptr);
        if (shift) {
            SetFocus(other);
            TestDriver::KeyUp(VK_SHIFT);
            TestDriver::PumpUntilIdle();
        }
        DestroyWindow(other);
        // With Shift held the saved state is skipped: the log bar is shown and its height is not
        // 211; without Shift both come back as saved.
        EXPECT_EQ(frame->m_wndLogBar.IsVisible() != FALSE, shift);
        EXPECT_EQ(frame->m_wndLogBar.m_szHorz.cy == 211, !shift);
        frame->ShowWindow(SW_MINIMIZE); // keep the saved layout for the next round
        frame->DestroyWindow();
        frame = nullptr;
        TestDriver::PumpUntilIdle();
    }
}

TEST_F(MainFrameTest, SavedBarStatesFromElsewhereAreSkippedOrBroughtOnScreen)
{
    // A run that leaves the log bar floating.
    ASSERT_NE(MakeFrame(), nullptr);
    frame->FloatControlBar(&frame->m_wndLogBar, CPoint(120, 140));
    Settle();
    frame->SendMessage(WM_CLOSE);
    TestDriver::PumpUntilIdle();
    frame = nullptr;
    // The saved bar states are edited: the log bar's line, id 114, gets a far-off position in
    // place of its saved x, y and anything before its mru field, and a line for an unknown bar and
    // a line that is no bar line are put in front.
    std::u16string saved(static_cast<LPCWSTR>(app->GetProfileString(u"BarStates", u"Bars", u"")));
    auto at = saved.find(u"id=114 ");
    ASSERT_NE(at, std::u16string::npos) << std::string(saved.begin(), saved.end());
    auto x = saved.find(u" x=", at), end = saved.find(u" mru", at);
    ASSERT_NE(x, std::u16string::npos);
    // Someone else's profile: an id no bar has, a line that is not one, the log bar far off the screen.
    saved.replace(x, (end == std::u16string::npos ? saved.find(u'\n', at) : end) - x, u" x=90000 y=-70000");
    saved = u"id=999 visible=1 floating=1 horz=1 dock=0 row=0 place=0 x=10 y=10\ngarbage line\n" + saved;
    app->WriteProfileString(u"BarStates", u"Bars", saved.c_str());

    ASSERT_NE(MakeFrame(), nullptr);
    // The log bar still floats but lies on the screen, and the toolbar shows, so the bad lines
    // were skipped without breaking the rest.
    ASSERT_TRUE(frame->m_wndLogBar.IsFloating());
    RECT floating = TestDriver::ScreenRect(frame->m_wndLogBar.GetDockingFrame()->m_hWnd);
    EXPECT_GE(floating.left, 0);
    EXPECT_GE(floating.top, 0);
    EXPECT_LE(floating.right, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_LE(floating.bottom, GetSystemMetrics(SM_CYSCREEN));
    EXPECT_TRUE(frame->m_wndToolBar.IsVisible());
}

// ---- Commands ----

class CheckRecorder : public CCmdUI {
public:
    // Records the check the update handler sets; -1 means none was set.
    void SetCheck(int check) override { checked = check; }
    int checked = -1;
};

TEST_F(MainFrameTest, TheToolbarCommandHidesAndShowsTheToolbar)
{
    ASSERT_NE(MakeFrame(), nullptr);
    CheckRecorder ui;
    ui.m_nID = ID_VIEW_TOOLBAR;
    // The update is routed through the frame's command handlers, as a menu or toolbar update would
    // be.
    ui.DoUpdate(frame, TRUE);
    EXPECT_EQ(ui.checked, 1);
    frame->SendMessage(WM_COMMAND, ID_VIEW_TOOLBAR, 0);
    Settle();
    EXPECT_FALSE(frame->m_wndToolBar.IsVisible());
    ui.DoUpdate(frame, TRUE);
    EXPECT_EQ(ui.checked, 0);
    frame->SendMessage(WM_COMMAND, ID_VIEW_TOOLBAR, 0);
    Settle();
    EXPECT_TRUE(frame->m_wndToolBar.IsVisible());
}

TEST_F(MainFrameTest, TheLogCommandsReachTheLogBar)
{
    ASSERT_NE(MakeFrame(), nullptr);
    ASSERT_FALSE(LogBarLines(frame).empty());
    // Clearing the log empties the bar's list; the command for the log window then hides and shows
    // the bar in turn.
    frame->SendMessage(WM_COMMAND, ID_LOG_CLEAR, 0);
    EXPECT_TRUE(LogBarLines(frame).empty());
    frame->SendMessage(WM_COMMAND, ID_VIEW_LOG_WINDOW, 0);
    EXPECT_FALSE(frame->m_wndLogBar.IsVisible());
    frame->SendMessage(WM_COMMAND, ID_VIEW_LOG_WINDOW, 0);
    EXPECT_TRUE(frame->m_wndLogBar.IsVisible());
}

TEST_F(MainFrameTest, MenuCharactersOfTheIconMenuExecuteTheirItem)
{
    ASSERT_NE(MakeFrame(), nullptr);
    // The frame's icon menu is built, and its fourth popup is asked about the character d.
    HMENU menu = frame->BuildIconMenu();
    ASSERT_NE(menu, nullptr);
    HMENU options = GetSubMenu(menu, 3);
    LRESULT answer = frame->SendMessage(WM_MENUCHAR, MAKEWPARAM(u'd', MF_POPUP), reinterpret_cast<LPARAM>(options));
    // The answer tells the menu to execute item 1 of that popup.
    EXPECT_EQ(answer, MAKELRESULT(1, MNC_EXECUTE));
}

} // namespace

// Hiding and showing the log bar, or moving its splitter, leaves every window as a fresh paint
// draws it: the task tree keeps its sunken edge.
TEST_F(MainFrameTest, TheLogBarsChangesLeaveTheViewAsAFreshPaintDrawsIt)
{
    // The log bar is hidden and then shown again, and each time the frame is compared with a fresh
    // paint of itself; the count of differing pixels must be 0, and the first difference's place
    // is reported when it is not.
    ASSERT_NE(MakeFrame(), nullptr);
    frame->SendMessage(WM_COMMAND, ID_VIEW_LOG_WINDOW, 0);
    Settle();
    auto hidden = testsupport::DifferenceFromAFreshPaint(frame->m_hWnd);
    EXPECT_EQ(hidden.pixels, 0) << "first at " << hidden.first.x << "," << hidden.first.y;
    frame->SendMessage(WM_COMMAND, ID_VIEW_LOG_WINDOW, 0);
    Settle();
    auto shown = testsupport::DifferenceFromAFreshPaint(frame->m_hWnd);
    EXPECT_EQ(shown.pixels, 0) << "first at " << shown.first.x << "," << shown.first.y;
}
