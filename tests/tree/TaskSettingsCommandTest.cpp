// The view's "Modify task/group settings..." on a task opens the program's task settings dialog;
// a Save there is logged as "Task was changed" and the tree shows the new name.

#include <gtest/gtest.h>

#include <string>

#include "TaskPropertiesIds.h"
#include "WizardIds.h"
#include "engine/BackupTask.h"
#include "engine/BackupTasksList.h"
#include "logsink/ModalDialogFlag.h"
#include "platform/controls/Controls.h"
#include "platform/display/TestDriver.h"
#include "platform/user/Dialogs.h"
#include "platform/user/User.h"
#include "shell/taskview/SettingsDialogs.h"
#include "tests/queue/ViewTestSupport.h"

using platform::ui::TestDriver;

namespace {

class TaskSettingsCommand : public viewtest::ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        theTasksList.Clear();
        platform::EnsureControlClasses();
    }
    void TearDown() override
    {
        SetTaskSettingsEditor(nullptr);
        ViewTest::TearDown();
    }
};

// The name edit of the first page: a descendant of the dialog (pages sit inside the tab control).
HWND NameEdit(HWND dialog)
{
    HWND tabs = GetDlgItem(dialog, IDC_TASK_TABS);
    for (HWND page = GetWindow(tabs, GW_CHILD); page; page = GetWindow(page, GW_HWNDNEXT))
        if (HWND edit = GetDlgItem(page, IDC_TASK_NAME))
            return edit;
    return nullptr;
}

TEST_F(TaskSettingsCommand, ModifyOpensTheSettingsDialogAndASaveIsLogged)
{
    int docs = AddTask(u"Docs");
    theTasksList.tasks[docs]->items = {SourceItem(u"C:\\Documents\\", SourceFolder, u"Documents")};
    theTasksList.tasks[docs]->destination.destPath = u"D:\\Backups\\";
    theTasksList.tasks[docs]->backupMode = BackupModeCopy;
    OpenView();
    RegisterSettingsDialogs();

    // Cancelled: nothing logged, nothing changed.
    SelectTask(docs);
    std::u16string caption;
    TestDriver::QueueModalStep([&](HWND modal) {
        caption = TestDriver::Text(modal);
        PostMessageW(modal, WM_COMMAND, IDCANCEL, 0);
    });
    Command(ID_TASK_MODIFY);
    EXPECT_EQ(caption, u"Task settings");
    EXPECT_FALSE(log.Contains(u"Task was changed"));

    TestDriver::QueueModalStep([&](HWND modal) {
        HWND name = NameEdit(modal);
        ASSERT_NE(name, nullptr);
        SetWindowTextW(name, u"Papers");
        SendMessageW(GetDlgItem(modal, IDC_TASK_SAVE), BM_CLICK, 0, 0);
    });
    Command(ID_TASK_MODIFY);
    EXPECT_TRUE(log.Contains(u"Task was changed"));
    EXPECT_EQ(theTasksList.tasks[docs]->taskName.Text(), u"Papers");
    CTreeCtrl& tree = view->GetTreeCtrl();
    EXPECT_EQ(tree.GetItemText(tree.GetSelectedItem()).Left(7), CString(u"Papers."));
    EXPECT_EQ(ModalDialogFlag.load(), 0);
}

} // namespace
