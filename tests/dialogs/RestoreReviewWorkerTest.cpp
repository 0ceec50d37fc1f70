/*
 * Tests the review when a restore is started from the task view. SetUp backs up two files through
 * the view, then deletes both originals, so each review row reads "deleted". Each test queues
 * modal steps, sends ID_TASK_RESTORE and waits with Settle. It then checks which files came back,
 * the log, and that no modal dialog is left open. AnswerReview records the caption, the modal
 * count, the statuses and the count text for the test body to compare once the worker is done.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

#include "RestoreReviewIds.h"
#include "engine/RunGlobals.h"
#include "logsink/ModalDialogFlag.h"
#include "platform/base/Utf.h"
#include "platform/controls/Controls.h"
#include "platform/display/TestDriver.h"
#include "platform/user/MessageBox.h"
#include "platform/user/User.h"
#include "shell/taskview/QuestionDialogs.h"
#include "shell/taskview/WorkerQuestions.h"
#include "tests/queue/ViewTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using platform::ui::TestDriver;

// A real restore started from the view: the worker's question 111 opens the review inside its
// send, and what the user leaves checked is what comes back.
class RestoreReviewFromTheWorker : public viewtest::ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        platform::EnsureControlClasses();
        platform::ui::UseDialogMessageBoxes();
        RegisterQuestionDialogs();
        source = testsupport::ScratchFolder("source");
        fs::path dest = testsupport::ScratchFolder("dest");
        ASSERT_TRUE(BackUpTwoFilesFromView(source, dest)) << platform::ToUtf8(log.Text());
        // With both originals gone, a restored file exists again only if its row stayed checked.
        fs::remove(source / "a.txt");
        fs::remove(source / "sub" / "b.txt");
    }
    void TearDown() override
    {
        UnregisterQuestionDialogs();
        ViewTest::TearDown();
        platform::ui::SetMessageBoxPresenter(nullptr);
    }

    // Inside the review: its rows by archive file name, then unmarks the row of `name` (if any)
    // and ends with `button`.
    void AnswerReview(HWND modal, const std::u16string& name, int button)
    {
        caption = TestDriver::Text(modal);
        // Read while the review is open: 1 when it is alone, 2 when it is nested inside the
        // message box.
        modalCount = ModalDialogFlag.load();
        HWND list = TestDriver::ChildById(modal, IDC_RESTORE_LIST);
        auto rows = TestDriver::ListViewRows(list);
        for (size_t row = 0; row < rows.size(); ++row) {
            statuses.push_back(rows[row].at(5));
            // Column 2 holds the archive path, and the match is on its ending. An empty name
            // unmarks nothing.
            if (!name.empty() && rows[row].at(2).ends_with(name)) {
                RECT cell{LVIR_BOUNDS, 0, 0, 0};
                SendMessageW(list, LVM_GETSUBITEMRECT, row, reinterpret_cast<LPARAM>(&cell));
                TestDriver::Click(TestDriver::ScreenPoint(list, {cell.left + 4, cell.top + 3}));
                TestDriver::PumpUntilIdle();
            }
        }
        count = TestDriver::Text(TestDriver::ChildById(modal, IDC_RESTORE_COUNT));
        TestDriver::ClickWindow(TestDriver::ChildById(modal, button));
        // Atomic because the box's step polls it through PumpUntil while the review runs inside
        // the worker's send.
        answered = true;
    }

    void Restore()
    {
        view->SendMessage(WM_COMMAND, ID_TASK_RESTORE, 0);
        ASSERT_TRUE(Settle(60000));
    }

    fs::path source;
    std::u16string caption, count;
    std::vector<std::u16string> statuses;
    int modalCount = 0;
    std::atomic<bool> answered{false};
};

TEST_F(RestoreReviewFromTheWorker, AFileUncheckedInTheReviewIsNotRestored)
{
    TestDriver::QueueModalStep([&](HWND modal) { AnswerReview(modal, u"a.txt", IDOK); });
    Restore();
    EXPECT_EQ(caption, u"Restore data");
    EXPECT_EQ(statuses, (std::vector<std::u16string>{u"deleted", u"deleted"}));
    // One of the two rows unmarked leaves one checked.
    EXPECT_EQ(count, u"1 items checked");
    EXPECT_EQ(modalCount, 1);
    EXPECT_FALSE(fs::exists(source / "a.txt")) << platform::ToUtf8(log.Text());
    EXPECT_EQ(testsupport::ReadFile(source / "sub" / "b.txt"), "beta") << platform::ToUtf8(log.Text());
    EXPECT_FALSE(log.Contains(u"  Restore canceled by user"));
    EXPECT_FALSE(IsModalDialogOpen());
}

TEST_F(RestoreReviewFromTheWorker, CancelInTheReviewRestoresNothing)
{
    TestDriver::QueueModalStep([&](HWND modal) { AnswerReview(modal, u"", IDCANCEL); });
    Restore();
    EXPECT_EQ(count, u"2 items checked");
    EXPECT_TRUE(log.Contains(u"  Restore canceled by user")) << platform::ToUtf8(log.Text());
    EXPECT_FALSE(fs::exists(source / "a.txt"));
    EXPECT_FALSE(fs::exists(source / "sub" / "b.txt"));
    EXPECT_FALSE(IsModalDialogOpen());
}

TEST_F(RestoreReviewFromTheWorker, TheReviewOpensInsideAModalBoxAlreadyOpen)
{
    // The box's loop answers the worker's send; the review's own loop takes the second step.
    TestDriver::QueueModalStep([&](HWND box) {
        view->SendMessage(WM_COMMAND, ID_TASK_RESTORE, 0);
        EXPECT_TRUE(TestDriver::PumpUntil([&] { return answered.load(); }, 60000));
        // The box is closed only after the review has been answered, so the review runs while the
        // box is still open.
        PostMessageW(box, WM_COMMAND, IDOK, 0);
    });
    TestDriver::QueueModalStep([&](HWND modal) { AnswerReview(modal, u"b.txt", IDOK); });
    {
        // The guard counts the box as an open modal dialog, which is why the review sees a count
        // of 2.
        ModalDialogGuard box;
        MessageBoxW(frame->m_hWnd, u"Waiting", u"Information", MB_OK);
    }
    ASSERT_TRUE(Settle(60000));
    EXPECT_EQ(caption, u"Restore data");
    EXPECT_EQ(modalCount, 2) << "the box and the review";
    EXPECT_EQ(testsupport::ReadFile(source / "a.txt"), "alpha") << platform::ToUtf8(log.Text());
    EXPECT_FALSE(fs::exists(source / "sub" / "b.txt"));
    EXPECT_FALSE(IsModalDialogOpen());
}

} // namespace
