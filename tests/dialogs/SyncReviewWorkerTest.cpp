// The synchronisation review through the real worker: a "compare both" task started from the task
// view asks its question while the worker waits in its send; the review opens inside it, and the
// actions chosen there are what the engine does to the folders.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "SyncIds.h"
#include "engine/BackupTask.h"
#include "engine/BackupTasksList.h"
#include "engine/RunGlobals.h"
#include "engine/SourceItem.h"
#include "logsink/ModalDialogFlag.h"
#include "platform/base/Utf.h"
#include "platform/controls/Controls.h"
#include "platform/display/TestDriver.h"
#include "platform/user/MessageBox.h"
#include "platform/user/User.h"
#include "shell/taskview/QuestionDialogs.h"
#include "shell/taskview/QuorvelView.h"
#include "shell/taskview/WorkerQuestions.h"
#include "tests/queue/ViewTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using platform::ui::TestDriver;

class SyncReviewWorker : public viewtest::ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        platform::ui::UseDialogMessageBoxes();
        RegisterQuestionDialogs();
        first = testsupport::ScratchFolder("first");
        second = testsupport::ScratchFolder("second");
        // Only in the first folder, only in the second, and in both alike (no difference).
        testsupport::WriteFile(first / "only-first.txt", "1");
        testsupport::WriteFile(second / "only-second.txt", "2");
        testsupport::WriteFile(first / "same.txt", "s");
        fs::copy_file(first / "same.txt", second / "same.txt");
        fs::last_write_time(second / "same.txt", fs::last_write_time(first / "same.txt"));
        int index = AddTask(u"Folders", TaskSynchronize);
        BackupTask* task = theTasksList.GetTask(index);
        task->syncType = 3;
        task->items.emplace_back(testsupport::WinPath(first).c_str(), SourceFolder, u"");
        task->destination.destPath = testsupport::WinPath(second).c_str();
        task->destination.destType = DestFolder;
    }
    void TearDown() override
    {
        ViewTest::TearDown();
        UnregisterQuestionDialogs();
        platform::ui::SetMessageBoxPresenter(nullptr);
    }

    // The review's step: the rows it shows, whether the modal flag was set, then the buttons.
    std::function<void(HWND)> Review(std::vector<int> buttons)
    {
        return [this, buttons](HWND d) {
            caption = TestDriver::Text(d);
            rows = TestDriver::ListViewRows(TestDriver::ChildById(d, IDC_SYNC_LIST));
            flagInReview = IsModalDialogOpen();
            for (int id : buttons) {
                TestDriver::ClickWindow(TestDriver::ChildById(d, id));
                TestDriver::PumpUntilIdle();
            }
        };
    }
    void Start()
    {
        SelectTask(0);
        view->SendMessage(WM_COMMAND, ID_TASK_START, 0);
    }

    fs::path first, second;
    std::u16string caption;
    std::vector<std::vector<std::u16string>> rows;
    bool flagInReview = false;
};

TEST_F(SyncReviewWorker, TheChosenActionsAreAppliedToTheFolders)
{
    OpenView();
    TestDriver::QueueModalStep(Review({IDC_SYNC_MIRROR_LEFT_TO_RIGHT, IDC_SYNC_START}));
    Start();
    ASSERT_TRUE(Settle(60000));
    EXPECT_EQ(caption, u"Folders synchronization: list of changed items");
    ASSERT_EQ(rows.size(), 2u) << platform::ToUtf8(log.Text());
    EXPECT_TRUE(flagInReview);
    EXPECT_FALSE(IsModalDialogOpen());
    // Mirror left to right: the first folder's file is copied, the second's own file erased.
    EXPECT_EQ(testsupport::ReadFile(second / "only-first.txt"), "1");
    EXPECT_FALSE(fs::exists(second / "only-second.txt"));
    EXPECT_TRUE(fs::exists(first / "only-first.txt"));
    EXPECT_FALSE(fs::exists(first / "only-second.txt"));
    EXPECT_TRUE(log.Contains(u"  Task completed")) << platform::ToUtf8(log.Text());
}

TEST_F(SyncReviewWorker, CancelAppliesNothing)
{
    OpenView();
    TestDriver::QueueModalStep(Review({IDC_SYNC_COPY_LEFT_TO_RIGHT, IDCANCEL}));
    Start();
    ASSERT_TRUE(Settle(60000));
    ASSERT_EQ(rows.size(), 2u) << platform::ToUtf8(log.Text());
    EXPECT_FALSE(SyncConfirmed.load());
    EXPECT_FALSE(fs::exists(second / "only-first.txt"));
    EXPECT_TRUE(fs::exists(second / "only-second.txt"));
    EXPECT_FALSE(fs::exists(first / "only-second.txt"));
    EXPECT_TRUE(SyncItemList.empty());
}

// A message box already open over the view: the question is answered inside its loop, the review
// opening over it, and the box stays until the user closes it.
TEST_F(SyncReviewWorker, TheReviewOpensWhileAModalBoxIsOpen)
{
    OpenView();
    bool boxOpenAfter = false;
    TestDriver::QueueModalStep([&](HWND box) {
        Start();
        EXPECT_TRUE(TestDriver::PumpUntil([] { return WorkerThreadHandle == nullptr; }, 60000));
        boxOpenAfter = IsWindowVisible(box) != FALSE;
        PostMessageW(box, WM_COMMAND, IDOK, 0);
    });
    TestDriver::QueueModalStep(Review({IDC_SYNC_COPY_RIGHT_TO_LEFT, IDC_SYNC_START}));
    MessageBoxW(view->m_hWnd, u"Another question", u"Warning", MB_OK);
    ASSERT_TRUE(Settle(60000));
    EXPECT_TRUE(boxOpenAfter);
    ASSERT_EQ(rows.size(), 2u) << platform::ToUtf8(log.Text());
    // Copy right to left: the second folder's file comes over; the first's own file stays alone.
    EXPECT_EQ(testsupport::ReadFile(first / "only-second.txt"), "2");
    EXPECT_FALSE(fs::exists(second / "only-first.txt"));
    EXPECT_FALSE(IsModalDialogOpen());
}

} // namespace
