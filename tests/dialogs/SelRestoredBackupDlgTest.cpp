/*
 * Tests the dialog that lists a task's earlier backups and lets the user pick one to restore from.
 * Each test queues steps that run against the dialog once it is open: they read the list, select
 * rows and press buttons. The test then checks what DoModal or ChooseRestoredBackup returned and
 * which history index was chosen. The list shows the history newest first, so with n backups row r
 * maps to index n-1-r. The last two tests start a restore through the task view, so the engine's
 * worker asks the question and the chooser opens while that worker waits for the answer.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

#include "RestoreWizardIds.h"
#include "dialogs/SelRestoredBackupDlg.h"
#include "engine/BackupTask.h"
#include "engine/BackupTasksList.h"
#include "engine/RestoreItems.h"
#include "engine/RunGlobals.h"
#include "engine/SourceItem.h"
#include "logsink/ModalDialogFlag.h"
#include "platform/base/EnvironmentProfile.h"
#include "platform/base/Utf.h"
#include "platform/controls/Controls.h"
#include "platform/display/TestDriver.h"
#include "platform/framework/ControlWrappers.h"
#include "platform/user/User.h"
#include "shell/taskview/QuestionDialogs.h"
#include "shell/taskview/QuorvelView.h"
#include "shell/taskview/WorkerQuestions.h"
#include "tests/dialogs/DialogsTestSupport.h"
#include "tests/queue/ViewTestSupport.h"
#include "tests/support/TestSupport.h"

namespace dialogstest {
namespace {

namespace fs = std::filesystem;
using platform::ui::TestDriver;
using Rows = std::vector<std::vector<std::u16string>>;

// A local time; the day of the week is not shown.
SYSTEMTIME At(WORD year, WORD month, WORD day, WORD hour, WORD minute, WORD second)
{
    // SYSTEMTIME's fields run year, month, day of week, day, hour, minute, second, milliseconds,
    // so the third field is the day of the week, left at 0, and milliseconds are 0.
    return {year, month, 0, day, hour, minute, second, 0};
}

// Three backups in the order the history keeps them: the oldest first.
std::vector<PreviousBackup> ThreeBackups()
{
    // The entries cover a folder with a trailing backslash and no file name, a folder without one
    // plus a file name, and a network path. The seconds 30, 59 and 1 let the tests show that the
    // displayed time drops seconds rather than rounding them.
    return {
        {u"D:\\Backups\\01032026\\", u"", At(2026, 3, 1, 9, 5, 30)},
        {u"D:\\Backups\\02032026", u"Docs02032026.zip", At(2026, 3, 2, 14, 45, 59)},
        {u"\\\\server\\share\\03032026\\", u"Docs.zip", At(2026, 3, 3, 0, 0, 1)},
    };
}

// The helpers read and set the backup list's state with list-view messages, so the tests see what
// the control itself holds rather than the dialog's members.
class BackupChooser : public DialogTest {
protected:
    static HWND List(HWND dialog) { return TestDriver::ChildById(dialog, IDC_SELBACKUP_LIST); }
    static int ColumnWidth(HWND dialog, int column)
    {
        return static_cast<int>(SendMessageW(List(dialog), LVM_GETCOLUMNWIDTH, column, 0));
    }
    static int Selected(HWND dialog)
    {
        // Starting from -1 asks for the first item in the selected state; the result is -1 when no
        // row is selected.
        return static_cast<int>(SendMessageW(List(dialog), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    }
    static void SelectRow(HWND dialog, int row)
    {
        LVITEMW state{};
        state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        // A negative row clears both states, and a wParam of -1 applies the change to every item,
        // which is how a test removes the dialog's own preselection.
        state.state = row < 0 ? 0 : LVIS_SELECTED | LVIS_FOCUSED;
        SendMessageW(List(dialog), LVM_SETITEMSTATE, row < 0 ? static_cast<WPARAM>(-1) : row, reinterpret_cast<LPARAM>(&state));
    }
};

TEST_F(BackupChooser, ShowsTheLatestFirstWithShortDateAndTimeAndTheStorageFolder)
{
    std::vector<PreviousBackup> backups = ThreeBackups();
    Rows rows;
    int selected = -2, width0 = 0, width1 = 0, client = 0;
    std::u16string caption;
    // Everything is read while the dialog is open; the step then presses OK so that DoModal
    // returns.
    QueueSteps({[&](HWND dialog) {
        caption = TestDriver::Text(dialog);
        rows = TestDriver::ListViewRows(List(dialog));
        selected = Selected(dialog);
        width0 = ColumnWidth(dialog, 0);
        width1 = ColumnWidth(dialog, 1);
        RECT inside{};
        GetClientRect(List(dialog), &inside);
        client = inside.right;
        SaveSnapshot(dialog, "backup-chooser");
        Click(dialog, IDOK);
    }});
    CSelRestoredBackupDlg dialog;
    dialog.m_backups = &backups;
    EXPECT_EQ(dialog.DoModal(), 1);
    EXPECT_EQ(caption, u"Several backups found");
    // Newest first. The storage column joins folder and file name, adding a backslash only when
    // the folder lacks one (D:\Backups\02032026 plus Docs02032026.zip), and shows the folder alone
    // when the name is empty; 00:00:01 shows as 12:00 AM.
    EXPECT_EQ(rows, (Rows{{u"3/3/2026, 12:00 AM", u"\\\\server\\share\\03032026\\Docs.zip"},
                          {u"3/2/2026, 2:45 PM", u"D:\\Backups\\02032026\\Docs02032026.zip"},
                          {u"3/1/2026, 9:05 AM", u"D:\\Backups\\01032026\\"}}));
    // The newest row is preselected, so OK without touching the list takes it.
    EXPECT_EQ(selected, 0);
    EXPECT_EQ(width0, 140);
    // The date column is fixed at 140, and the storage column takes the list's client width less
    // 141.
    EXPECT_EQ(width1, client - 141);
    // With three backups, row 0 maps to index 3-1-0 = 2.
    EXPECT_EQ(dialog.m_chosen, 2) << "the first row is the last backup of the history";
    // A selected row means OK raises no warning box.
    EXPECT_TRUE(Boxes().empty());
}

// OK takes the selected row's backup; with no row selected it says so and stays; Cancel leaves
// the index at -1.
TEST_F(BackupChooser, OkTakesTheSelectedRowAndCancelChoosesNothing)
{
    struct Case {
        const char* name;
        int row;    // selected before the button; -1: none
        int button; // pressed first
        INT_PTR result;
        int chosen;
        std::vector<std::u16string> boxes;
    };
    // Rows map to indexes in reverse, so row 0 gives 2, row 1 gives 1 and row 2 gives 0. A refused
    // OK ends as IDCANCEL only because the step then posts Cancel.
    const Case cases[] = {
        {"first row", 0, IDOK, 1, 2, {}},
        {"last row", 2, IDOK, 1, 0, {}},
        {"middle row", 1, IDOK, 1, 1, {}},
        {"no row", -1, IDOK, IDCANCEL, -1, {u"Warning: You must select item from the list"}},
        {"cancel", 1, IDCANCEL, IDCANCEL, -1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestDriver::Reset();
        // Every message box is answered OK, so the warning does not block the step.
        TestDriver::SetMessageBoxHandler([](const platform::ui::MessageBoxRecord&) { return IDOK; });
        std::vector<PreviousBackup> backups = ThreeBackups();
        // Starts at 1, so a box whose type was never read fails the check against 0.
        UINT style = 1;
        QueueSteps({[&](HWND dialog) {
            // The dialog preselects row 0, so every case first clears the selection to make c.row
            // the only selected row.
            SelectRow(dialog, -1);
            if (c.row >= 0)
                SelectRow(dialog, c.row);
            Click(dialog, c.button);
            TestDriver::PumpUntilIdle();
            // A refused OK leaves the dialog open: it is cancelled, which the result shows.
            if (!TestDriver::MessageBoxes().empty()) {
                style = TestDriver::MessageBoxes()[0].type;
                PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
            }
        }});
        // 7 is not a possible result, so the checks show that ChooseRestoredBackup overwrote it,
        // with -1 on cancel or on a refused OK.
        int chosen = 7;
        EXPECT_EQ(ChooseRestoredBackup(backups, chosen), c.result);
        EXPECT_EQ(chosen, c.chosen);
        EXPECT_EQ(Boxes(), c.boxes);
        if (!c.boxes.empty()) {
            // MB_OK is 0 and any icon flag would make the type nonzero, so 0 means a plain OK box
            // without an icon.
            EXPECT_EQ(style, 0u);
        }
    }
}

// When the rows do not fit, the storage column gives up the scroll bar's width.
TEST_F(BackupChooser, ManyRowsNarrowTheStorageColumnByTheScrollBar)
{
    std::vector<PreviousBackup> few = ThreeBackups();
    std::vector<PreviousBackup> many;
    // Twenty-eight rows are meant to need the vertical scroll bar, while the three of the other
    // history do not.
    for (WORD day = 1; day <= 28; ++day)
        many.push_back({u"D:\\Backups\\", u"", At(2026, 2, day, 10, 0, 0)});
    // Opens the dialog over the given history, notes the storage column's width and cancels; an
    // empty snapshot name skips the snapshot.
    auto widthWith = [](std::vector<PreviousBackup>& backups, const std::string& snapshot) {
        int width = 0;
        QueueSteps({[&](HWND dialog) {
            width = ColumnWidth(dialog, 1);
            if (!snapshot.empty())
                SaveSnapshot(dialog, snapshot);
            PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        }});
        CSelRestoredBackupDlg dialog;
        dialog.m_backups = &backups;
        dialog.DoModal();
        return width;
    };
    int wide = widthWith(few, "");
    int narrow = widthWith(many, "backup-chooser-many");
    // The column is expected to lose the scroll bar's width plus one pixel.
    EXPECT_EQ(wide - narrow, GetSystemMetrics(SM_CXVSCROLL) + 1);
}

TEST_F(BackupChooser, OneBackupIsOneSelectedRow)
{
    // A single backup still opens the chooser with one preselected row; index 0 is both the first
    // row and the only history entry.
    std::vector<PreviousBackup> one = {{u"D:\\B\\", u"", At(2026, 1, 5, 8, 30, 0)}};
    Rows rows;
    QueueSteps({[&](HWND dialog) {
        rows = TestDriver::ListViewRows(List(dialog));
        Click(dialog, IDOK);
    }});
    int chosen = -1;
    EXPECT_EQ(ChooseRestoredBackup(one, chosen), 1);
    EXPECT_EQ(rows, (Rows{{u"1/5/2026, 8:30 AM", u"D:\\B\\"}}));
    EXPECT_EQ(chosen, 0);
}

// ---- Through the real worker ----

// A restore of a task whose destination holds a date pattern and whose history holds two backups
// makes the engine ask which one; the chooser opens inside the worker's send.
class ChooserFromWorker : public viewtest::ViewTest {
protected:
    void SetUp() override
    {
        // Builds a destination holding two dated backup folders with different contents for
        // F\a.txt. It adds a copy-mode task whose destination path holds the #DD#MM#YY pattern and
        // whose history lists both folders, plus a restore-only task used by the last test; any
        // restore-files dialog is answered OK at once.
        ViewTest::SetUp();
        platform::EnsureControlClasses();
        platform::ui::UseDialogMessageBoxes();
        RegisterQuestionDialogs();
        SetRestoreFilesDialog([](std::vector<RestoreFileEntry>&) { return IDOK; });
        source = testsupport::ScratchFolder("source");
        // C:\Dest lies at drive_c\Dest under the test prefix, so the folders written here are the
        // ones the task's history names.
        fs::path dest = testsupport::Prefix() / "drive_c" / "Dest";
        // Only the older backup holds a.txt as "old"; the newer one holds "new".
        testsupport::WriteFile(dest / "01032026" / "F" / "a.txt", "old");
        testsupport::WriteFile(dest / "02032026" / "F" / "a.txt", "new");
        int index = AddTask(u"Docs");
        BackupTask& task = *theTasksList.tasks[index];
        task.destination.destPath = u"C:\\Dest\\#DD#MM#YY\\";
        task.destination.destType = DestFolder;
        task.backupMode = BackupModeCopy;
        task.items.emplace_back(testsupport::WinPath(source).c_str(), SourceFolder, u"F");
        task.prevBackups = {{u"C:\\Dest\\01032026\\", u"", At(2026, 3, 1, 10, 0, 0)},
                            {u"C:\\Dest\\02032026\\", u"", At(2026, 3, 2, 10, 0, 0)}};
        AddTask(u"Old", TaskRestore);
    }
    void TearDown() override
    {
        // The base teardown runs first; then the message-box presenter and the question dialogs
        // set up above are cleared.
        ViewTest::TearDown();
        platform::ui::SetMessageBoxPresenter(nullptr);
        UnregisterQuestionDialogs();
    }
    // The chooser's step: notes its rows and the open dialogs, picks the older backup, OK.
    void Choose(HWND chooser)
    {
        rows = TestDriver::ListViewRows(TestDriver::ChildById(chooser, IDC_SELBACKUP_LIST));
        // Read while the chooser is open; the tests expect 1 when the chooser is alone and 2 when
        // a box is open beneath it.
        flagInChooser = ModalDialogFlag.load();
        LVITEMW state{};
        // Row 1 is the older backup, because the list is newest first, so this picks history index
        // 0.
        state.stateMask = state.state = LVIS_SELECTED | LVIS_FOCUSED;
        SendMessageW(TestDriver::ChildById(chooser, IDC_SELBACKUP_LIST), LVM_SETITEMSTATE, 1,
                     reinterpret_cast<LPARAM>(&state));
        Click(chooser, IDOK);
        // Set after OK so that a waiting step can see the answer has been given; it is atomic
        // because another step polls it.
        chosen = true;
    }
    void ExpectTheOlderBackupRestored()
    {
        // Two rows, newest first, each shown as a bare folder because its file name is empty.
        EXPECT_EQ(rows, (Rows{{u"3/2/2026, 10:00 AM", u"C:\\Dest\\02032026\\"},
                              {u"3/1/2026, 10:00 AM", u"C:\\Dest\\01032026\\"}}));
        EXPECT_EQ(ChosenBackupIndex.load(), 0);
        // a.txt back in the source reads "old", the older backup's content; the log is printed
        // when it does not.
        EXPECT_EQ(testsupport::ReadFile(source / "a.txt"), "old") << platform::ToUtf8(log.Text());
        EXPECT_FALSE(log.Contains(u"  Restore canceled by user"));
        // The restore finished without a cancel and left no modal dialog open.
        EXPECT_FALSE(IsModalDialogOpen());
    }

    fs::path source;
    Rows rows;
    // Stays -1 until Choose runs, so a chooser that never opened fails the flag check.
    int flagInChooser = -1;
    std::atomic<bool> chosen{false};
};

TEST_F(ChooserFromWorker, TheRestoreAsksWhichBackupAndRestoresTheChosenOne)
{
    OpenView();
    // The step is queued before the command, because the chooser opens during the restore that the
    // command starts.
    TestDriver::QueueModalStep([&](HWND chooser) { Choose(chooser); });
    SelectTask(0);
    view->SendMessage(WM_COMMAND, ID_TASK_RESTORE, 0);
    // Settle must succeed before the results are read.
    ASSERT_TRUE(Settle(60000));
    ExpectTheOlderBackupRestored();
    EXPECT_EQ(flagInChooser, 1);
}

TEST_F(ChooserFromWorker, TheQuestionIsAnsweredUnderAModalBoxAlreadyOpen)
{
    OpenView();
    // The box (Start on the restore-only task) and the chooser open in either order; each step
    // serves whichever it gets.
    auto step = [&](HWND modal) {
        if (TestDriver::Text(modal) == u"Several backups found") {
            Choose(modal);
            return;
        }
        EXPECT_TRUE(TestDriver::PumpUntil([&] { return chosen.load(); }, 60000));
        PostMessageW(modal, WM_COMMAND, IDOK, 0);
    };
    // Two modal dialogs open, so the same step is queued twice.
    TestDriver::QueueModalStep(step);
    TestDriver::QueueModalStep(step);
    SelectTask(0);
    view->SendMessage(WM_COMMAND, ID_TASK_RESTORE, 0);
    SelectTask(1);
    view->SendMessage(WM_COMMAND, ID_TASK_START, 0);
    ASSERT_TRUE(Settle(60000));
    ExpectTheOlderBackupRestored();
    EXPECT_EQ(flagInChooser, 2) << "the box and the chooser were both open";
}

} // namespace
} // namespace dialogstest
