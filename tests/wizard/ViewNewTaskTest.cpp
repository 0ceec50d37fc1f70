// The task view's new-task command opens the wizard: the chooser, then page 1 of the backup chain.

#include <gtest/gtest.h>

#include "WizardIds.h"
#include "engine/BackupTasksList.h"
#include "logsink/ModalDialogFlag.h"
#include "platform/display/TestDriver.h"
#include "platform/user/DialogCodes.h"
#include "platform/user/User.h"
#include "tests/queue/ViewTestSupport.h"

namespace {

using platform::ui::TestDriver;

class ViewNewTaskTest : public viewtest::ViewTest { };

TEST_F(ViewNewTaskTest, TheCommandOpensTheChooserAndThenPageOne)
{
    OpenView();
    std::u16string chooserCaption, pageCaption;
    int modalWhileOpen = 0;
    // Clicks OK without choosing a type; the caption expected for the next page shows that the
    // backup chain follows.
    TestDriver::QueueModalStep([&](HWND chooser) {
        chooserCaption = TestDriver::Text(chooser);
        // Read while the chooser is still open, so it must be above zero, and back to zero once
        // both dialogs have closed.
        modalWhileOpen = ModalDialogFlag.load();
        SendMessageW(GetDlgItem(chooser, IDOK), BM_CLICK, 0, 0);
    });
    TestDriver::QueueModalStep([&](HWND page) {
        pageCaption = TestDriver::Text(page);
        // Cancelling page 1 ends the wizard, so the task count must stay at zero.
        SendMessageW(GetDlgItem(page, IDCANCEL), BM_CLICK, 0, 0);
    });
    Command(ID_FILE_NEW);
    EXPECT_EQ(chooserCaption, u"Select task type");
    EXPECT_EQ(pageCaption, u"New backup wizard, step 1/4");
    EXPECT_GT(modalWhileOpen, 0);
    EXPECT_EQ(ModalDialogFlag.load(), 0);
    EXPECT_EQ(theTasksList.GetTaskCount(), 0);
}

} // namespace
