#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/BackupTask.h"
#include "engine/BackupTasksList.h"
#include "engine/SourceItem.h"
#include "logsink/ModalDialogFlag.h"
#include "platform/base/Utf.h"
#include "platform/display/TestDriver.h"
#include "platform/registry/Profile.h"
#include "platform/user/User.h"
#include "tests/queue/ScriptedWorker.h"
#include "tests/queue/ViewTestSupport.h"
#include "tests/support/PrivateBus.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using platform::ui::TestDriver;
using viewtest::ViewTest;

fs::path frameSavedMarker;
void FrameSaves() { testsupport::WriteFile(frameSavedMarker, "saved"); }

class QueueEnd : public ViewTest {
protected:
    // A task that backs up a real folder, so its run writes history into the task's record.
    void AddFolderBackup()
    {
        fs::path source = testsupport::ScratchFolder("source");
        dest = testsupport::ScratchFolder("dest");
        testsupport::WriteFile(source / "a.txt", "alpha");
        BackupTask* task = theTasksList.AddTask(u"Docs", TaskBackup);
        task->destination.destPath = testsupport::WinPath(dest).c_str();
        task->destination.destType = DestFolder;
        task->backupMode = BackupModeCopy;
        task->items.emplace_back(testsupport::WinPath(source).c_str(), SourceFolder, u"F");
    }
    fs::path dest;
};

TEST_F(QueueEnd, TheCountdownsOkSavesWhatAnExitSavesThenPowersOff)
{
    testsupport::PrivateBus bus;
    ASSERT_TRUE(bus.Running());
    fs::path requests = testsupport::ScratchFolder("logind") / "requests.txt";
    testsupport::Peer manager({testsupport::DebianPython(), BRIMVALE_SOURCE_DIR "/tests/desktop/data/fake_logind.py",
                               bus.Address(), "yes", requests.string()});
    ASSERT_EQ(manager.FirstLine(), "ready");
    frameSavedMarker = testsupport::ScratchFolder("frame") / "saved.txt";
    AddFolderBackup();
    platform::WriteProfileIntW(u"Main", u"ShutdownWhenComplete", 0);

    EXPECT_EXIT(
        {
            SetShutdownSaveHook(FrameSaves);
            OpenView();
            view->SendMessage(WM_COMMAND, ID_SHUTDOWN_WHEN_COMPLETE, 0);
            TestDriver::QueueModalStep([](HWND countdown) { PostMessageW(countdown, WM_COMMAND, IDOK, 0); });
            SelectTask(0);
            view->SendMessage(WM_COMMAND, ID_TASK_START, 0);
            Settle(60000);
            std::fprintf(stderr, "still running\n");
            std::_Exit(3);
        },
        testing::ExitedWithCode(0), "");

    EXPECT_EQ(testsupport::ReadFile(requests), "PowerOff interactive=False\n");
    EXPECT_EQ(testsupport::ReadFile(dest / "F" / "a.txt"), "alpha");
    EXPECT_TRUE(fs::exists(frameSavedMarker));
    // The flag and the tasks file with the run's history, as closing the window would leave them.
    EXPECT_EQ(platform::GetProfileIntW(u"Main", u"ShutdownWhenComplete", 0), 1u);
    theTasksList.Clear();
    theTasksList.LoadTasksList();
    ASSERT_EQ(theTasksList.GetTaskCount(), 1);
    EXPECT_EQ(theTasksList.GetTask(0)->prevBackups.size(), 1u);
}

TEST_F(QueueEnd, ARefusedPowerOffIsLoggedAndTheProgramGoesOn)
{
    struct Case {
        const char* name;
        const char* answer; // the login manager's, or null for none on the bus
    };
    const Case cases[] = {{"the manager says no", "no"}, {"the manager refuses access", "denied"},
                          {"a challenge it cannot put to anyone", "challenge"}, {"no login manager", nullptr}};
    static int frameSaves = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::PrivateBus bus;
        ASSERT_TRUE(bus.Running());
        fs::path requests = testsupport::ScratchFolder("logind") / "requests.txt";
        std::unique_ptr<testsupport::Peer> manager;
        if (c.answer) {
            manager = std::make_unique<testsupport::Peer>(std::vector<std::string>{testsupport::DebianPython(),
                BRIMVALE_SOURCE_DIR "/tests/desktop/data/fake_logind.py", bus.Address(), c.answer, requests.string()});
            ASSERT_EQ(manager->FirstLine(), "ready");
        }
        theTasksList.Clear();
        AddFolderBackup();
        platform::WriteProfileIntW(u"Main", u"ShutdownWhenComplete", 0);
        // In a process of its own: a program that ended here would end the test with it.
        EXPECT_EXIT(
            {
                frameSaves = 0;
                SetShutdownSaveHook([] { ++frameSaves; });
                OpenView();
                view->SendMessage(WM_COMMAND, ID_SHUTDOWN_WHEN_COMPLETE, 0);
                TestDriver::QueueModalStep([](HWND countdown) { PostMessageW(countdown, WM_COMMAND, IDOK, 0); });
                SelectTask(0);
                view->SendMessage(WM_COMMAND, ID_TASK_START, 0);
                Settle(60000);
                // Still here: the window, the state saved once, the line that says why.
                bool stays = IsWindow(view->m_hWnd) && frameSaves == 1 && !fs::exists(requests) &&
                             log.Lines().back() == u"  Error: cannot shut down the computer";
                // A task started afterwards runs as ever, and its countdown is cancelled.
                TestDriver::QueueModalStep([](HWND countdown) { PostMessageW(countdown, WM_COMMAND, IDCANCEL, 0); });
                SelectTask(0);
                view->SendMessage(WM_COMMAND, ID_TASK_START, 0);
                Settle(60000);
                bool runsAgain = log.Lines().back() == u"  Task completed" && frameSaves == 1;
                std::fprintf(stderr, "stays %d, runs again %d\n%s\n", stays, runsAgain,
                             platform::ToUtf8(log.Text()).c_str());
                std::_Exit(stays && runsAgain ? 5 : 6);
            },
            testing::ExitedWithCode(5), "");
    }
}

TEST_F(QueueEnd, AWorkerStartedDuringTheCountdownKeepsTheComputerOn)
{
    scripted::Install();
    scripted::runs[1] = scripted::Latched();
    AddTask(u"Docs");
    AddTask(u"Photos");
    OpenView();
    view->SendMessage(WM_COMMAND, ID_SHUTDOWN_WHEN_COMPLETE, 0);
    // During the countdown a second instance hands over a task name; then the time runs out.
    TestDriver::QueueModalStep([this](HWND countdown) {
        EXPECT_TRUE(IsModalDialogOpen());
        view->StartTaskByName(u"Photos");
        PostMessageW(countdown, WM_COMMAND, IDOK, 0);
        // Let go only now: the worker's completion then queues behind the OK.
        scripted::Release();
    });
    // The countdown after that task is cancelled.
    TestDriver::QueueModalStep([](HWND countdown) { PostMessageW(countdown, WM_COMMAND, IDCANCEL, 0); });
    SelectTask(0);
    view->SendMessage(WM_COMMAND, ID_TASK_START, 0);
    // The fixture's save hook fails the test if the computer would go off.
    ASSERT_TRUE(Settle());
    EXPECT_EQ(log.Lines(), (std::vector<std::u16string>{u"Starting task...", u"engine: run 0", u"  Task completed",
                                                        u"Starting task...", u"engine: run 1", u"  Task completed"}));
    scripted::Uninstall();
}

// A task started during the countdown that ends while the countdown is still open opens no second
// countdown: the open one goes on after a success and is cancelled after a failure.
TEST_F(QueueEnd, ATaskEndingDuringTheCountdownLeavesTheDecisionToIt)
{
    for (bool secondSucceeds : {true, false}) {
        SCOPED_TRACE(secondSucceeds ? "the second task ends well" : "the second task fails");
        theTasksList.Clear();
        log.Clear();
        scripted::Install();
        scripted::runs.clear();
        scripted::runs[1] = scripted::Latched(secondSucceeds);
        AddTask(u"Docs");
        AddTask(u"Photos");
        platform::WriteProfileIntW(u"Main", u"ShutdownWhenComplete", 0);
        OpenView();
        view->SendMessage(WM_COMMAND, ID_SHUTDOWN_WHEN_COMPLETE, 0);
        int countdowns = 0;
        TestDriver::QueueModalStep([&](HWND countdown) {
            ++countdowns;
            view->StartTaskByName(u"Photos");
            scripted::Release();
            TestDriver::PumpUntil([&] { return log.Lines().size() >= 6; });
            TestDriver::PumpUntilIdle();
            // After a success the user cancels the countdown that is still open; after a failure
            // it has been cancelled already (else it would run out, and the fixture refuses that).
            if (secondSucceeds)
                PostMessageW(countdown, WM_COMMAND, IDCANCEL, 0);
        });
        // Only a second countdown would take this step.
        TestDriver::QueueModalStep([&](HWND countdown) {
            ++countdowns;
            PostMessageW(countdown, WM_COMMAND, IDCANCEL, 0);
        });
        SelectTask(0);
        view->SendMessage(WM_COMMAND, ID_TASK_START, 0);
        ASSERT_TRUE(Settle());
        EXPECT_EQ(countdowns, 1);
        EXPECT_EQ(log.Lines(), (std::vector<std::u16string>{u"Starting task...", u"engine: run 0", u"  Task completed",
                                                            u"Starting task...", u"engine: run 1",
                                                            secondSucceeds ? u"  Task completed" : u"  Error: task failed"}));
        TestDriver::Reset();
        CloseView();
        scripted::Uninstall();
    }
}

} // namespace
