#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/BackupTask.h"
#include "engine/BackupTasksList.h"
#include "engine/RestoreItems.h"
#include "engine/RunGlobals.h"
#include "engine/SourceItem.h"
#include "logsink/ModalDialogFlag.h"
#include "platform/base/Printf.h"
#include "platform/base/Utf.h"
#include "platform/controls/Controls.h"
#include "platform/display/TestDriver.h"
#include "platform/framework/FrameWnd.h"
#include "platform/user/MessageBox.h"
#include "platform/user/User.h"
#include "shell/logwindow/LogCBar.h"
#include "shell/taskview/WorkerQuestions.h"
#include "tests/queue/ScriptedWorker.h"
#include "tests/queue/ViewTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using platform::ui::TestDriver;
using viewtest::ViewTest;

// Real message boxes, with their own modal loops, and the scripted worker.
class WorkerThreads : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        platform::ui::UseDialogMessageBoxes();
        scripted::Install();
    }
    void TearDown() override
    {
        scripted::Uninstall();
        logBar.reset();
        ViewTest::TearDown();
        platform::ui::SetMessageBoxPresenter(nullptr);
        SetSelectBackupDialog(nullptr);
        PreviousBackupsToChoose = nullptr;
    }

    // Starts task 0 (latched), then opens a real message box over the view (Start on task 1, a
    // restore task); `whileOpen` runs inside the box's modal loop, and the box is then closed.
    void WithBoxOpenWhileTaskRuns(const std::function<void()>& whileOpen)
    {
        SelectTask(0);
        view->SendMessage(WM_COMMAND, ID_TASK_START, 0);
        SelectTask(1);
        TestDriver::QueueModalStep([&](HWND box) {
            EXPECT_EQ(TestDriver::Text(box), u"Warning");
            whileOpen();
            PostMessageW(box, WM_COMMAND, IDOK, 0);
        });
        view->SendMessage(WM_COMMAND, ID_TASK_START, 0);
        ASSERT_TRUE(Settle());
    }

    // The main frame's log bar, docked at the bottom of the test frame.
    void AddLogBar()
    {
        frame->EnableDocking(CBRS_ALIGN_ANY);
        logBar = std::make_unique<CLogCBar>();
        ASSERT_TRUE(logBar->Create(u"Log window", frame, 114, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM));
        logBar->EnableDocking(CBRS_ALIGN_ANY);
        frame->DockControlBar(logBar.get(), AFX_IDW_DOCKBAR_BOTTOM);
        frame->RecalcLayout();
        TestDriver::PumpUntilIdle();
    }
    std::vector<std::u16string> BarLines() const
    {
        std::vector<std::u16string> lines;
        for (int i = 0; i < logBar->m_wndList.GetCount(); ++i) {
            CString text;
            logBar->m_wndList.GetLineText(i, text);
            std::u16string line(static_cast<LPCWSTR>(text), text.GetLength());
            // The stamp a line gets in front: "<date and time>: ".
            if (!line.empty() && line[0] != u' ')
                line = line.substr(line.find(u": ") + 2);
            lines.push_back(line);
        }
        return lines;
    }

    std::unique_ptr<CLogCBar> logBar;
};

TEST_F(WorkerThreads, AThousandLinesReachTheLogWhileAModalBoxIsOpen)
{
    scripted::Run chatty = scripted::Latched();
    for (int i = 1; i <= 1000; ++i)
        chatty.lines.push_back(platform::FormatWide(u"line %d", i));
    scripted::runs[0] = chatty;
    AddTask(u"Docs");
    AddTask(u"Old", TaskRestore);
    OpenView();
    AddLogBar();
    size_t linesWhileOpen = 0;
    WithBoxOpenWhileTaskRuns([&] {
        scripted::Release();
        // The worker's sends are answered by the box's loop as they come.
        EXPECT_TRUE(TestDriver::PumpUntil([&] { return BarLines().size() >= 1003; }));
        linesWhileOpen = BarLines().size();
        EXPECT_TRUE(IsModalDialogOpen());
    });
    EXPECT_GE(linesWhileOpen, 1003u);
    std::vector<std::u16string> expected{u"Starting task...", u"  Error: this task can be used only for data restore",
                                         u"engine: run 0"};
    expected.insert(expected.end(), chatty.lines.begin(), chatty.lines.end());
    expected.push_back(u"  Task completed");
    EXPECT_EQ(BarLines(), expected);
    EXPECT_FALSE(IsModalDialogOpen());
}

std::atomic<int> flagInDialog{-1};
int ChooseSecondBackup(const std::vector<PreviousBackup>&, int& chosen)
{
    flagInDialog = ModalDialogFlag.load();
    chosen = 1;
    return IDOK;
}

TEST_F(WorkerThreads, AQuestionSentWhileAMessageBoxIsOpenIsAnsweredInsideIt)
{
    std::vector<PreviousBackup> backups(2);
    PreviousBackupsToChoose = &backups;
    SetSelectBackupDialog(ChooseSecondBackup);
    flagInDialog = -1;
    ChosenBackupIndex = -1;
    scripted::runs[0] = scripted::Latched();
    scripted::runs[0].question = ID_RESTORE_SELECT_BACKUP;
    AddTask(u"Docs");
    AddTask(u"Old", TaskRestore);
    OpenView();
    WithBoxOpenWhileTaskRuns([&] {
        scripted::Release();
        EXPECT_TRUE(TestDriver::PumpUntil([] { return flagInDialog.load() != -1; }));
    });
    // Counted twice while both were open; the box closing after the dialog leaves nothing set.
    EXPECT_EQ(flagInDialog.load(), 2);
    EXPECT_EQ(ChosenBackupIndex.load(), 1);
    EXPECT_FALSE(IsModalDialogOpen());
    EXPECT_TRUE(log.Contains(u"  Task completed"));
    EXPECT_FALSE(log.Contains(u"  Restore canceled by user"));
}

// With no review dialog registered, a worker's question reaches the view and is answered as Cancel.
TEST_F(WorkerThreads, UnregisteredQuestionsAreAnsweredAsCancel)
{
    scripted::runs[0].question = ID_RESTORE_SELECT_FILES;
    scripted::runs[1].question = ID_RESTORE_SELECT_BACKUP;
    scripted::runs[2].question = ID_SYNC_CONFIRM_CHANGES;
    AddTask(u"Files");
    AddTask(u"Backups");
    AddTask(u"Folders", TaskSynchronize);
    OpenView();
    RestoreProceed = 1;
    SyncConfirmed = true;
    std::vector<PreviousBackup> backups(2);
    PreviousBackupsToChoose = &backups;
    view->SendMessage(WM_COMMAND, ID_TASK_START_ALL, 0);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(RestoreProceed.load(), 0);
    EXPECT_EQ(ChosenBackupIndex.load(), -1);
    EXPECT_FALSE(SyncConfirmed.load());
    EXPECT_FALSE(IsModalDialogOpen());
    // The cancelled choice stops its run.
    EXPECT_EQ(log.Lines(), (std::vector<std::u16string>{u"Starting all task...", u"  Add task 'Files' to queue",
                                                        u"  Add task 'Backups' to queue", u"  Add task 'Folders' to queue",
                                                        u"Starting task...", u"engine: run 0", u"  Restore canceled by user",
                                                        u"  Task completed", u"Starting task...", u"engine: run 1",
                                                        u"  Restore canceled by user", u"  Task has been aborted",
                                                        u"Starting task...", u"engine: run 2", u"  Task completed"}));
}

TEST_F(WorkerThreads, AWorkerLingeringAfterItsPostIsWaitedForTwoSecondsOnly)
{
    scripted::runs[0].lingerMs = 3000;
    AddTask(u"Docs");
    AddTask(u"Photos");
    OpenView();
    auto start = std::chrono::steady_clock::now();
    view->SendMessage(WM_COMMAND, ID_TASK_START_ALL, 0);
    ASSERT_TRUE(Settle());
    auto waited = std::chrono::steady_clock::now() - start;
    // The next entry started once the 2 s were up, while the first thread still slept.
    EXPECT_GE(waited, std::chrono::milliseconds(1900));
    EXPECT_LT(waited, std::chrono::milliseconds(2900));
    EXPECT_EQ(log.Lines(), (std::vector<std::u16string>{u"Starting all task...", u"  Add task 'Docs' to queue",
                                                        u"  Add task 'Photos' to queue", u"Starting task...",
                                                        u"engine: run 0", u"  Task completed", u"Starting task...",
                                                        u"engine: run 1", u"  Task completed"}));
}

// The engine itself: a folder backup started from the view copies the folder, and a restore of
// it, with no review dialog registered, restores nothing.
class RealEngine : public ViewTest {};

TEST_F(RealEngine, AFolderBackupStartedFromTheViewCopiesTheFolder)
{
    fs::path source = testsupport::ScratchFolder("source");
    fs::path dest = testsupport::ScratchFolder("dest");
    ASSERT_TRUE(BackUpTwoFilesFromView(source, dest)) << platform::ToUtf8(log.Text());
    EXPECT_EQ(testsupport::ReadFile(dest / "F" / "a.txt"), "alpha");
    EXPECT_EQ(testsupport::ReadFile(dest / "F" / "sub" / "b.txt"), "beta");
    EXPECT_EQ(Played(), "1 C:\\done.wav\n");

    // Restore with no review registered: the question is answered as Cancel.
    fs::remove(source / "a.txt");
    view->SendMessage(WM_COMMAND, ID_TASK_RESTORE, 0);
    ASSERT_TRUE(Settle(60000));
    EXPECT_FALSE(fs::exists(source / "a.txt")) << platform::ToUtf8(log.Text());
    EXPECT_TRUE(log.Contains(u"  Restore canceled by user")) << platform::ToUtf8(log.Text());
}

} // namespace
