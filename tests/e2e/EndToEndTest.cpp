// The built program under a virtual X server, driven from outside by xdotool and read back with
// screenshots; and the same program without any display, as a scheduled job starts it.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "tests/e2e/ProgramRun.h"
#include "platform/base/Utf.h"
#include "engine/BackupTask.h"
#include "engine/BackupTasksList.h"
#include "tests/support/DocsTask.h"
#include "tests/support/TestSupport.h"

namespace {

using e2e::ProgramRun;
using e2e::WaitUntil;

constexpr const char* MainWindowName = "^Brimvale Backup Pro$";

void PressAltF4(ProgramRun& run, unsigned long window)
{
    run.Xdotool("mousemove --window " + std::to_string(window) + " 20 60");
    run.Xdotool("key alt+F4");
}

// Alt+F4 until the program ends: while its worker still finishes a task it refuses, and Return
// dismisses the refusal. The program's exit status.
int CloseWhenIdle(ProgramRun& run, unsigned long window, pid_t pid)
{
    int status = -1;
    for (int attempt = 0; attempt < 20; ++attempt) {
        PressAltF4(run, window);
        if (run.Exited(pid, 1500, &status))
            break;
        if (!run.FindWindows("^Warning$", 200).empty())
            run.Xdotool("key Return");
    }
    return status;
}

class WithDisplay : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(run.DisplayName().empty()) << "Xvfb did not start";
        testsupport::WriteFile(run.source() / "a.txt", "alpha");
        testsupport::WriteFile(run.source() / "b.txt", "beta");
        run.StoreDocsTask();
    }

    // Starts the first instance and waits for its one main window; the splash is closed by a key.
    unsigned long StartFirst(const std::vector<std::string>& arguments = {})
    {
        first = run.Start(arguments);
        auto windows = run.FindWindows(MainWindowName);
        EXPECT_EQ(windows.size(), 1u) << run.Output(first);
        return windows.empty() ? 0 : windows[0];
    }
    void CloseSplash(unsigned long window)
    {
        run.Xdotool("mousemove --window " + std::to_string(window) + " 20 60");
        run.Xdotool("key Escape");
        EXPECT_TRUE(WaitUntil([&] { return run.MappedTopLevels(true) == 0; }, 10000)) << "the splash went away";
    }
    void PressAltF4(unsigned long window) { ::PressAltF4(run, window); }

    ProgramRun run{true};
    pid_t first = -1;
};

// Shift held as the program starts leaves the stored bar layout aside: the log bar comes at its
// own height, which the exit then keeps. The key is held before the program has a window.
TEST_F(WithDisplay, ShiftHeldAtStartLeavesTheStoredBarLayoutAside)
{
    for (bool shift : {false, true}) {
        SCOPED_TRACE(shift ? "Shift held" : "no key held");
        run.WriteProfileInt(u"LogState-SCBar-114", u"sizeHorzCY", 300);
        pid_t holder = shift ? run.HoldKey("shift") : -1;
        unsigned long window = StartFirst();
        if (shift)
            run.ReleaseKey(holder);
        ASSERT_NE(window, 0u);
        CloseSplash(window);
        PressAltF4(window);
        EXPECT_EQ(run.Wait(first), 0) << run.Output(first);
        int height = run.ProfileInt(u"LogState-SCBar-114", u"sizeHorzCY", 0);
        if (shift)
            EXPECT_NE(height, 300);
        else
            EXPECT_EQ(height, 300);
    }
}

TEST_F(WithDisplay, OneWindowAndASecondStartHandsItsTaskOverAndEnds)
{
    unsigned long window = StartFirst();
    ASSERT_NE(window, 0u);
    run.Snapshot("main-window-start-splash");
    CloseSplash(window);
    run.Snapshot("main-window-start");

    pid_t second = -1;
    EXPECT_EQ(run.RunToEnd({"/Docs"}, &second), 0) << run.Output(second);
    EXPECT_TRUE(WaitUntil([&] { return std::filesystem::exists(run.CopyOf("b.txt")); })) << run.Output(first);
    EXPECT_EQ(run.FindWindows(MainWindowName).size(), 1u) << "the second start shows no window of its own";
    run.Snapshot("main-window-after-hand-over");

    PressAltF4(window);
    EXPECT_EQ(run.Wait(first), 0) << run.Output(first);
    EXPECT_EQ(run.SavedHistory(), 1u) << "the history entry is saved";
    EXPECT_EQ(run.ProfileBinary(u"MainFrame", u"WP").size(), 44u);
}

TEST_F(WithDisplay, ClosingDuringARunIsRefusedAndAfterItTheProgramSavesAndEnds)
{
    // The copy reads this pipe last and waits on it until the test writes to it.
    auto hold = run.source() / "z-hold";
    ASSERT_EQ(mkfifo(hold.c_str(), 0600), 0);
    unsigned long window = StartFirst();
    ASSERT_NE(window, 0u);
    CloseSplash(window);
    pid_t second = -1;
    EXPECT_EQ(run.RunToEnd({"/Docs"}, &second), 0) << run.Output(second);
    EXPECT_TRUE(WaitUntil([&] { return std::filesystem::exists(run.CopyOf("b.txt")); })) << run.Output(first);
    run.Snapshot("main-window-mid-run");

    PressAltF4(window);
    auto warnings = run.FindWindows("^Warning$");
    ASSERT_EQ(warnings.size(), 1u) << run.Output(first);
    // The box is found as soon as it is mapped; its text and button are painted just after, and the
    // picture should show them.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    run.Snapshot("close-refusal");
    run.Xdotool("key Return");
    EXPECT_TRUE(WaitUntil([&] { return run.FindWindows("^Warning$", 200).empty(); })) << "Return dismissed it";
    EXPECT_EQ(run.FindWindows(MainWindowName).size(), 1u) << "the program still runs";

    int fd = open(hold.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, "held", 4), 4);
    close(fd);
    EXPECT_TRUE(WaitUntil([&] { return testsupport::ReadFile(run.CopyOf("z-hold")) == "held"; }));

    // Once the worker has ended (a moment after the last file), Alt+F4 closes the program.
    EXPECT_EQ(CloseWhenIdle(run, window, first), 0) << run.Output(first);
    EXPECT_EQ(run.SavedHistory(), 1u);
    EXPECT_EQ(run.ProfileBinary(u"MainFrame", u"WP").size(), 44u);
}

TEST_F(WithDisplay, AFirstInstanceRunsItsTaskOnceAKeyClosesTheSplash)
{
    unsigned long window = StartFirst({"/Docs"});
    ASSERT_NE(window, 0u);
    EXPECT_EQ(run.MappedTopLevels(true), 1) << "the splash, over the frame";
    std::string geometry;
    run.Xdotool("getwindowgeometry --shell " + std::to_string(window), &geometry);
    int x = 0, y = 0, width = 0, height = 0;
    std::sscanf(geometry.c_str(), "WINDOW=%*u X=%d Y=%d WIDTH=%d HEIGHT=%d", &x, &y, &width, &height);
    // The splash's bitmap is centred on the frame; its middle is not the frame's face colour.
    EXPECT_TRUE(WaitUntil([&] { return run.ScreenPixel(x + width / 2, y + height / 2) != 0xD4D0C8; }, 2500))
        << "the splash shows over the frame";
    run.Snapshot("splash");
    EXPECT_FALSE(std::filesystem::exists(run.CopyOf("a.txt"))) << "nothing starts before the splash closes";
    CloseSplash(window);
    EXPECT_TRUE(WaitUntil([&] { return std::filesystem::exists(run.CopyOf("b.txt")); })) << run.Output(first);
}

// A synchronisation that asks: its review opens in the running program while the worker waits,
// and the actions chosen there are carried out on the real folders.
TEST_F(WithDisplay, ASynchronisationsReviewOpensAndItsChoiceIsCarriedOut)
{
    theTasksList.Clear();
    BackupTask* task = theTasksList.AddTask(u"Mirror", TaskSynchronize);
    task->items.emplace_back(testsupport::WinPath(run.source()).c_str(), SourceFolder, u"");
    task->destination.destPath = testsupport::WinPath(run.destination()).c_str();
    task->destination.destType = DestFolder;
    task->syncType = 3;
    ASSERT_TRUE(theTasksList.SaveTasksList());
    theTasksList.Clear();

    unsigned long window = StartFirst({"/Mirror"});
    ASSERT_NE(window, 0u);
    CloseSplash(window);
    auto reviews = run.FindWindows("^Folders synchronization: list of changed items$");
    ASSERT_EQ(reviews.size(), 1u) << run.Output(first);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    run.Snapshot("sync-review-in-program");
    EXPECT_FALSE(std::filesystem::exists(run.destination() / "a.txt")) << "nothing is done before the review ends";

    // The first button ("Copy left to right") has the focus; six tabs on is "Start synchronize".
    run.Xdotool("key space");
    run.Xdotool("key Tab Tab Tab Tab Tab Tab");
    run.Xdotool("key space");
    EXPECT_TRUE(WaitUntil([&] { return testsupport::ReadFile(run.destination() / "b.txt") == "beta"; }))
        << run.Output(first);
    EXPECT_EQ(testsupport::ReadFile(run.destination() / "a.txt"), "alpha");
    EXPECT_EQ(CloseWhenIdle(run, window, first), 0) << run.Output(first);
}

// The toolbar's Modify on a task opens its settings in the running program; a new name saved
// there is the task's name in the tasks file the program saves on exit.
TEST_F(WithDisplay, ModifyOpensTheTaskSettingsAndASavedNameStays)
{
    unsigned long window = StartFirst();
    ASSERT_NE(window, 0u);
    CloseSplash(window);
    const std::string frame = std::to_string(window);
    run.Xdotool("mousemove --window " + frame + " 60 108 click 1"); // the task's item in the tree
    run.Xdotool("mousemove --window " + frame + " 477 65 click 1"); // the toolbar's Modify
    auto dialogs = run.FindWindows("^Task settings$");
    ASSERT_EQ(dialogs.size(), 1u) << run.Output(first);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    run.Snapshot("task-settings-in-program");

    // The name edit has the focus once the dialog has painted.
    run.Xdotool("key End shift+Home");
    run.Xdotool("type Papers");
    run.Xdotool("mousemove --window " + std::to_string(dialogs[0]) + " 649 348 click 1"); // Save
    EXPECT_TRUE(WaitUntil([&] { return run.FindWindows("^Task settings$", 200).empty(); })) << "Save closed it";
    EXPECT_EQ(CloseWhenIdle(run, window, first), 0) << run.Output(first);
    theTasksList.Clear();
    theTasksList.LoadTasksList();
    EXPECT_GE(theTasksList.FindTaskIndexByName(u"Papers"), 0) << run.Output(first);
    EXPECT_LT(theTasksList.FindTaskIndexByName(u"Docs"), 0);
    theTasksList.Clear();
}

TEST_F(WithDisplay, HiddenToTheTrayItUnmapsAndASecondStartMapsItAgain)
{
    run.WriteProfileInt(u"Main", u"MinToTray", 1);
    unsigned long window = StartFirst();
    ASSERT_NE(window, 0u);
    CloseSplash(window);
    run.Xdotool("mousemove --window " + std::to_string(window) + " 20 60");
    run.Xdotool("key alt+space n"); // the system menu's Minimize
    EXPECT_TRUE(WaitUntil([&] { return !run.IsMapped(window); }, 10000)) << "hidden, only the tray icon is left";
    run.Snapshot("hidden-to-tray");
    pid_t second = -1;
    EXPECT_EQ(run.RunToEnd({}, &second), 0) << run.Output(second);
    EXPECT_TRUE(WaitUntil([&] { return run.IsMapped(window); }, 10000)) << "a second start shows it again";
    run.Snapshot("shown-again");
}

TEST_F(WithDisplay, UnderATrayTheIconDocks)
{
    pid_t tray = fork();
    if (tray == 0) {
        execlp("trayer", "trayer", "--edge", "bottom", "--align", "right", "--widthtype", "pixel", "--width", "64",
            "--height", "24", "--SetDockType", "true", static_cast<char*>(nullptr));
        _exit(127);
    }
    ASSERT_FALSE(run.FindWindows("^panel$", 10000).empty()) << "trayer is up";
    unsigned long window = StartFirst();
    ASSERT_NE(window, 0u);
    CloseSplash(window);
    std::vector<unsigned long> icons;
    EXPECT_TRUE(WaitUntil([&] {
        icons = run.FindWindows("^Backup manager", 500);
        return icons.size() == 1 && run.ParentOf(icons[0]) != run.Root();
    }, 15000)) << "the icon is embedded in the tray";
    ASSERT_EQ(icons.size(), 1u);
    EXPECT_GE(run.WidthOf(icons[0]), 16) << "the tray gave the icon room to show";
    run.Snapshot("tray-docked");
    kill(tray, SIGTERM);
    waitpid(tray, nullptr, 0);
}

TEST(EightStarts, TogetherTheyMakeOneWindowAndEveryTaskRuns)
{
    ProgramRun run(true);
    ASSERT_FALSE(run.DisplayName().empty());
    std::vector<testsupport::CopyTask> tasks;
    for (int i = 0; i < 8; ++i) {
        auto name = "T" + std::to_string(i);
        auto source = testsupport::ScratchFolder("source-" + name);
        testsupport::WriteFile(source / "file.txt", name);
        tasks.push_back({platform::ToUtf16(name), source, testsupport::ScratchFolder("destination-" + name)});
    }
    ASSERT_TRUE(testsupport::StoreCopyTasks(tasks));
    std::vector<pid_t> pids;
    for (int i = 0; i < 8; ++i)
        pids.push_back(run.Start({"/T" + std::to_string(i)}));
    auto windows = run.FindWindows(MainWindowName);
    ASSERT_EQ(windows.size(), 1u);
    // Seven hand over and end; the one left shows the window (its own task waits for the splash).
    int ended = 0;
    pid_t first = -1;
    for (pid_t pid : pids) {
        int status = -1;
        if (run.Exited(pid, 15000, &status)) {
            EXPECT_EQ(status, 0) << run.Output(pid);
            ++ended;
        } else {
            first = pid;
        }
    }
    EXPECT_EQ(ended, 7);
    EXPECT_EQ(run.FindWindows(MainWindowName).size(), 1u);
    run.Xdotool("mousemove --window " + std::to_string(windows[0]) + " 20 60");
    run.Xdotool("key Escape");
    for (const auto& task : tasks)
        EXPECT_TRUE(WaitUntil([&] { return std::filesystem::exists(task.destination / "Docs" / "file.txt"); }))
            << platform::ToUtf8(task.name) << " ran";
    run.Snapshot("eight-starts");
    if (first > 0) {
        EXPECT_EQ(CloseWhenIdle(run, windows[0], first), 0) << run.Output(first);
    }
}

TEST(WithoutDisplay, NoTaskIsAnErrorWithItsOwnStatus)
{
    ProgramRun run(false);
    pid_t pid = -1;
    EXPECT_EQ(run.RunToEnd({}, &pid), 2);
    EXPECT_EQ(run.Output(pid),
        "Brimvale Backup Pro needs an X display (DISPLAY is not set or cannot be opened). To run a task without one: "
        "./setup.sh run /TaskName. To see the window on a virtual screen: xvfb-run -a ./setup.sh run\n");
}

TEST(WithoutDisplay, ATaskRunsSavesItsHistoryAndTellsHowItEnded)
{
    ProgramRun run(false);
    testsupport::WriteFile(run.source() / "a.txt", "alpha");
    run.StoreDocsTask();
    pid_t pid = -1;
    EXPECT_EQ(run.RunToEnd({"/Docs"}, &pid), 0) << run.Output(pid);
    EXPECT_EQ(testsupport::ReadFile(run.CopyOf("a.txt")), "alpha");
    EXPECT_EQ(run.SavedHistory(), 1u) << "saved as on a normal exit";
    EXPECT_NE(run.Output(pid).find("Task completed"), std::string::npos) << "the log lines on stderr";

    std::filesystem::remove_all(run.source());
    EXPECT_EQ(run.RunToEnd({"/Docs"}, &pid), 1) << run.Output(pid);
    EXPECT_NE(run.Output(pid).find("Error: task failed"), std::string::npos) << run.Output(pid);

    EXPECT_EQ(run.RunToEnd({"/Missing"}, &pid), 1) << run.Output(pid);
    EXPECT_NE(run.Output(pid).find("Error: task 'Missing' not found"), std::string::npos) << run.Output(pid);
}

} // namespace
