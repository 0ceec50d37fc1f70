// The synchronisation chain with the program's own pages: Previous on the folders page goes back
// to the first page, both pages show what they were left with, and Finish makes the task.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "SyncIds.h"
#include "WizardIds.h"
#include "dialogs/NewTaskWizard.h"
#include "dialogs/ProgramWizardPages.h"
#include "engine/BackupTask.h"
#include "engine/BackupTasksList.h"
#include "logsink/ModalDialogFlag.h"
#include "platform/display/TestDriver.h"
#include "platform/user/Dialogs.h"
#include "platform/user/User.h"
#include "tests/support/TestSupport.h"
#include "tests/wizard/PageRunner.h"
#include "tests/wizard/WizardDoubles.h"
#include "tests/wizard/WizardTestSupport.h"

namespace {

using platform::ui::TestDriver;
using wizardtest::ClickItem;
using wizardtest::ItemText;
using wizardtest::SetItemText;

class SyncChainTest : public wizardtest::ChainTest {};

TEST_F(SyncChainTest, PreviousAndBackKeepEveryValueAndFinishMakesTheTask)
{
    wizardtest::HostDouble host;
    std::u16string captions;
    // Keeps the last three characters of each page's caption, such as "1/2", plus a space, so the
    // string checked after the run records the order in which the pages appeared.
    auto caption = [&](HWND d) { captions += TestDriver::Text(d).substr(TestDriver::Text(d).size() - 3) + u" "; };
    // Answers the type chooser by picking synchronisation, which opens the two-page sync chain.
    Step([](HWND chooser) {
        ClickItem(chooser, IDC_TYPE_SYNC);
        ClickItem(chooser, IDOK);
    });
    Step([&](HWND d) { // page 1
        caption(d);
        // The name is given with spaces around it; page 1 is later expected to show "Mirror", so
        // the page trims it.
        SetItemText(d, IDC_SYNC_TASK_NAME, u" Mirror ");
        // Clear-destination is ticked before the both-ways choice; that choice hides the box, but
        // the finished task must still carry its ticked value.
        ClickItem(d, IDC_SYNC_CLEAR_DEST);
        ClickItem(d, IDC_SYNC_MIRROR_BOTH);
        ClickItem(d, IDC_SYNC_NEXT);
    });
    Step([&](HWND d) { // page 2, then back
        caption(d);
        // These four values must survive Previous and Next unchanged; the task check maps the
        // first user to SrcFolderUDat and the second password to destBurn.
        SetItemText(d, IDC_SYNC_FIRST_FOLDER, u"D:\\Work");
        SetItemText(d, IDC_SYNC_FIRST_USER, u"bob");
        SetItemText(d, IDC_SYNC_SECOND_FOLDER, u"\\\\nas\\work");
        SetItemText(d, IDC_SYNC_SECOND_PASSWORD, u"pw2");
        // Previous must go back to page 1 rather than closing the chain.
        ClickItem(d, IDC_SYNC_PREVIOUS);
    });
    Step([&](HWND d) { // page 1 again, as it was left
        caption(d);
        EXPECT_EQ(ItemText(d, IDC_SYNC_TASK_NAME), u"Mirror");
        EXPECT_EQ(IsDlgButtonChecked(d, IDC_SYNC_MIRROR_BOTH), BST_CHECKED);
        EXPECT_FALSE(TestDriver::Visible(GetDlgItem(d, IDC_SYNC_CLEAR_DEST)));
        // Next returns to page 2, whose own Next, as the last page, finishes the wizard.
        ClickItem(d, IDC_SYNC_NEXT);
    });
    Step([&](HWND d) { // page 2 again, as it was left
        caption(d);
        EXPECT_EQ(ItemText(d, IDC_SYNC_FIRST_FOLDER), u"D:\\Work");
        EXPECT_EQ(ItemText(d, IDC_SYNC_SECOND_FOLDER), u"\\\\nas\\work");
        EXPECT_EQ(ItemText(d, IDC_SYNC_SECOND_PASSWORD), u"pw2");
        ClickItem(d, IDC_SYNC_NEXT);
    });
    // A page left open by a failure above closes, ending the chain.
    for (int i = 0; i < 4; ++i)
        Step([](HWND d) { SendMessageW(d, WM_COMMAND, IDCANCEL, 0); });
    ProgramWizardPages pages;
    RunNewTaskWizard(host, pages);

    // Four captions, in the order page 1, page 2, page 1, page 2, show that Previous and Next each
    // moved exactly one page.
    EXPECT_EQ(captions, u"1/2 2/2 1/2 2/2 ");
    // The flag must be back to zero once every modal page has closed.
    EXPECT_EQ(ModalDialogFlag.load(), 0);
    ASSERT_EQ(theTasksList.GetTaskCount(), 1);
    // Reached only when one task exists, so at(0) has an insertion to read.
    const BackupTask& task = *host.inserted.at(0).task;
    EXPECT_EQ(std::u16string(task.taskName), u"Mirror");
    EXPECT_EQ(task.taskType, TaskSynchronize);
    EXPECT_EQ(task.syncType, 3);
    EXPECT_EQ(task.syncClearDest, 1) << "the box hidden for both ways keeps its value";
    ASSERT_EQ(task.items.size(), 1u);
    EXPECT_EQ(std::u16string(task.items[0].path), u"D:\\Work");
    EXPECT_EQ(std::u16string(task.items[0].SrcFolderUDat), u"bob");
    EXPECT_EQ(std::u16string(task.destination.destPath), u"\\\\nas\\work");
    EXPECT_EQ(std::u16string(task.destination.destBurn), u"pw2");
}

// Cancel on either page leaves no task.
TEST_F(SyncChainTest, CancelOnEitherPageLeavesNoTask)
{
    // Pass 1 cancels page 1 directly; pass 2 moves to page 2, and the following step cancels it
    // there.
    for (int cancelOn = 1; cancelOn <= 2; ++cancelOn) {
        // Labels any failure with the pass, so it shows which page was cancelled.
        SCOPED_TRACE(cancelOn);
        wizardtest::HostDouble host;
        Step([](HWND chooser) {
            ClickItem(chooser, IDC_TYPE_SYNC);
            ClickItem(chooser, IDOK);
        });
        Step([&](HWND d) {
            SetItemText(d, IDC_SYNC_TASK_NAME, u"Mirror");
            ClickItem(d, cancelOn == 1 ? IDCANCEL : IDC_SYNC_NEXT);
        });
        Step([](HWND d) { ClickItem(d, IDCANCEL); });
        for (int i = 0; i < 3; ++i)
            Step([](HWND d) { SendMessageW(d, WM_COMMAND, IDCANCEL, 0); });
        ProgramWizardPages pages;
        RunNewTaskWizard(host, pages);
        EXPECT_EQ(theTasksList.GetTaskCount(), 0);
        EXPECT_TRUE(host.inserted.empty());
        // Each pass queues more steps than it can use when it cancels early, so the driver is
        // reset before the next pass queues its own.
        TestDriver::Reset();
    }
}

} // namespace
