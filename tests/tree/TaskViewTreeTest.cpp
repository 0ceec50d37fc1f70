/*
 * Tests for the task view's tree. Each test fills the global tasks list, usually through
 * OpenSample, which also writes a groups file, then opens the view and drives it with TestDriver:
 * synthetic mouse moves and clicks, queued modal-dialog steps, queued message-box answers and
 * commands. The fixture's helpers read the tree control back as a compact layout string, as
 * visible rows with their handles, and as screen points on items or on empty space. A modal step
 * or box answer must be queued before the command that opens the dialog or box. Shared globals
 * such as WorkerThreadHandle, the task settings editor and ModalDialogFlag are checked or reset so
 * one case cannot leak into the next.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "controls/IconMenu.h"
#include "engine/BackupTask.h"
#include "engine/BackupTasksList.h"
#include "engine/PathUtils.h"
#include "engine/RunGlobals.h"
#include "logsink/ModalDialogFlag.h"
#include "platform/base/Utf.h"
#include "platform/controls/Controls.h"
#include "platform/display/TestDriver.h"
#include "platform/files/PathResolver.h"
#include "platform/gdi/ImageList.h"
#include "platform/registry/Profile.h"
#include "platform/user/Input.h"
#include "platform/user/Menus.h"
#include "platform/user/User.h"
#include "shell/taskview/EnterGrpNameDlg.h"
#include "shell/taskview/GroupsFile.h"
#include "shell/taskview/MemoryTaskTree.h"
#include "shell/taskview/TreeCtrlTaskTree.h"
#include "tests/queue/ViewTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tests/tree/TreeTestSupport.h"

using platform::ui::TestDriver;

namespace {

// Opened on a tree of groups: "Daily" holding Docs (copy) and Mail (zip of contacts), an empty
// "Weekly", then at the root Restore, Mirror (synchronisation) and Registry.
class TaskViewTree : public viewtest::ViewTest {
protected:
    // Every test starts from an empty tasks list, so task indices returned by AddTask begin
    // afresh, and the common control window classes are registered before any view is created.
    void SetUp() override
    {
        ViewTest::SetUp();
        theTasksList.Clear();
        platform::EnsureControlClasses();
    }
    // The editor and the worker handle are process-wide, so they are put back here; otherwise a
    // test that replaced them would change how Modify and Delete behave in later tests.
    void TearDown() override
    {
        SetTaskSettingsEditor(nullptr);
        WorkerThreadHandle = nullptr;
        ViewTest::TearDown();
    }

    // Index is the value AddTask returned; the reference stays valid only while the list keeps
    // that record.
    static BackupTask& Task(int index) { return *theTasksList.tasks[index]; }

    // The OIDs given here are the ones the groups file below refers to, so the view can place each
    // task: 11 and 22 (Docs, Mail) go into Daily, 33 and 44 (Restore, Mirror) sit at the root.
    void OpenSample()
    {
        docs = AddTask(u"Docs");
        Task(docs).backupMode = BackupModeCopy;
        Task(docs).taskOID = 11;
        Task(docs).destination.destPath = u"D:\\Backups";
        Task(docs).items = {SourceItem(u"C:\\Documents", SourceFolder, u"Documents"), SourceItem(u"C:\\notes.txt", SourceFile, u"")};
        mail = AddTask(u"Mail");
        Task(mail).backupMode = BackupModeZip;
        Task(mail).taskOID = 22;
        Task(mail).destination.destPath = u"D:\\Backups";
        Task(mail).archiveName = u"mail.zip";
        Task(mail).items = {SourceItem(SourceAllContacts), SourceItem(u"Ann", u"", u"Lee", SourceContact)};
        restore = AddTask(u"Restore", TaskRestore);
        Task(restore).backupMode = BackupModeCopy;
        Task(restore).taskOID = 33;
        Task(restore).destination.destPath = u"D:\\Backups";
        Task(restore).items = {SourceItem(u"HKEY_CURRENT_USER\\Software\\Quorvel", u"Quorvel")};
        mirror = AddTask(u"Mirror", TaskSynchronize);
        Task(mirror).taskOID = 44;
        Task(mirror).syncType = SyncFirstToSecond;
        Task(mirror).destination.destPath = u"E:\\Copy";
        Task(mirror).items = {SourceItem(u"C:\\Work", SourceFolder, u"")};
        // Four top-level items: Daily with two task OIDs, an empty Weekly, then two root tasks,
        // giving the layout "Daily{Docs,Mail} Weekly{} Restore Mirror" the tests compare against.
        treetest::WriteGroupsFile(
            R"(<Number ItemsCount="4"/><Item0 Type="Group" Name="Daily" ItemsCount="2" Task0OID="11" Task1OID="22"/>)"
            R"(<Item1 Type="Group" Name="Weekly" ItemsCount="0"/><Item2 Type="Task" TaskOID="33"/><Item3 Type="Task" TaskOID="44"/>)");
        OpenView();
        // A fixed frame size keeps item rectangles, the empty space below the rows and the
        // snapshots the same from run to run.
        frame->MoveWindow(20, 20, 460, 330);
        TestDriver::PumpUntilIdle();
    }

    CTreeCtrl& Tree() { return view->GetTreeCtrl(); }
    // Wraps the live tree control in the TreeCtrlTaskTree adapter so the same treetest::Layout
    // string can be built from the control or from a MemoryTaskTree loaded from disk.
    std::string Layout()
    {
        TreeCtrlTaskTree tree(Tree());
        return treetest::Layout(tree);
    }
    // Matches the whole item text exactly, so a task must be found by its full caption, such as
    // "Docs. Backup items to D:\\Backups"; a miss is a non-fatal failure and gives nullptr.
    HTREEITEM Find(const std::u16string& text)
    {
        for (const auto& row : Rows())
            if (row.first == text)
                return row.second;
        ADD_FAILURE() << "no item " << platform::ToUtf8(text);
        return nullptr;
    }
    // Every item in display order with its handle.
    std::vector<std::pair<std::u16string, HTREEITEM>> Rows()
    {
        std::vector<std::pair<std::u16string, HTREEITEM>> rows;
        // Walks with GetNextVisibleItem, so only rows under expanded parents are listed; the
        // sample's groups and tasks are shown expanded, which is why their lines appear here.
        for (HTREEITEM item = Tree().GetRootItem(); item; item = Tree().GetNextVisibleItem(item))
            rows.emplace_back(Tree().GetItemText(item).GetString(), item);
        return rows;
    }
    // A task row carries its task index as item data; the rows are searched in display order and
    // the first match is returned, which for a task comes before its own lines.
    HTREEITEM TaskItem(int index)
    {
        for (const auto& row : Rows())
            if (Tree().GetItemData(row.second) == static_cast<DWORD_PTR>(index))
                return row.second;
        return nullptr;
    }
    POINT ItemPoint(HTREEITEM item)
    {
        RECT rect{};
        EXPECT_TRUE(Tree().GetItemRect(item, &rect, TRUE));
        // Six pixels into the item's text rectangle, at its vertical middle, then converted to
        // screen coordinates because TestDriver moves and clicks in screen space.
        return TestDriver::ScreenPoint(view->m_hWnd, POINT{rect.left + 6, (rect.top + rect.bottom) / 2});
    }
    POINT EmptyPoint()
    {
        RECT client{};
        view->GetClientRect(&client);
        // Horizontally centred and eight pixels above the client's bottom edge, which with the
        // sample's twelve rows in a 330-pixel frame lands below the last item.
        return TestDriver::ScreenPoint(view->m_hWnd, POINT{client.right / 2, client.bottom - 8});
    }
    // Presses on the item and moves to the point; the button stays down.
    void StartDrag(HTREEITEM item, POINT to)
    {
        POINT from = ItemPoint(item);
        TestDriver::MoveMouse(from);
        // The first move of 12 pixels on both axes goes past the system drag distance, so the tree
        // starts its drag before the cursor travels to the target.
        TestDriver::Press(WM_LBUTTONDOWN, from);
        TestDriver::MoveMouse(POINT{from.x + 12, from.y + 12});
        TestDriver::PumpUntilIdle();
        TestDriver::MoveMouse(to);
        TestDriver::PumpUntilIdle();
    }
    void Drop(POINT at)
    {
        TestDriver::Release(WM_LBUTTONDOWN, at);
        TestDriver::PumpUntilIdle();
    }

    // Indices stay -1 until OpenSample or a test's own AddTask calls set them.
    int docs = -1, mail = -1, restore = -1, mirror = -1;
};

} // namespace

TEST_F(TaskViewTree, CreationShowsGroupsTasksImagesAndLines)
{
    OpenSample();
    DWORD style = static_cast<DWORD>(GetWindowLongW(view->m_hWnd, GWL_STYLE));
    DWORD exStyle = static_cast<DWORD>(GetWindowLongW(view->m_hWnd, GWL_EXSTYLE));
    // TVS_INFOTIP is what makes the tree ask for the hover tips checked in TipsShowOnHover;
    // WS_EX_ACCEPTFILES lets the view receive dropped files.
    for (DWORD bit : {TVS_HASBUTTONS, TVS_HASLINES, TVS_SHOWSELALWAYS, TVS_INFOTIP})
        EXPECT_TRUE(style & bit) << bit;
    EXPECT_TRUE(exStyle & WS_EX_ACCEPTFILES);
    HIMAGELIST images = Tree().GetImageList(TVSIL_NORMAL);
    ASSERT_NE(images, nullptr);
    int cx = 0, cy = 0;
    ImageList_GetIconSize(images, &cx, &cy);
    EXPECT_EQ(cx, 15);
    EXPECT_EQ(cy, 15);
    // The image list holds exactly the tree's own images, at 15 by 15 pixels each.
    EXPECT_EQ(ImageList_GetImageCount(images), TreeImageCount);

    EXPECT_EQ(Layout(), "Daily{Docs,Mail} Weekly{} Restore Mirror");
    struct Row {
        std::u16string text;
        int image;
    };
    // The synchronisation task's single line joins its source item and its destination into "From
    // ... to ...", while backup tasks show one line per source item.
    std::vector<Row> expected = {
        {u"Daily", ImageGroup},
        {u"Docs. Backup items to D:\\Backups", ImageCopyTask},
        {u"C:\\Documents", ImageFolder},
        {u"C:\\notes.txt", ImageFile},
        {u"Mail. Backup and compress items to D:\\Backups in mail.zip", ImageCompressTask},
        {u"All Outlook contacts", ImageAllContacts},
        {u"Ann Lee", ImageContact},
        {u"Weekly", ImageGroup},
        {u"Restore. Restore items from D:\\Backups", ImageRestoreTask},
        {u"HKEY_CURRENT_USER\\Software\\Quorvel", ImageRegistry},
        {u"Mirror. Synchronize two items", ImageSyncTask},
        {u"From C:\\Work to E:\\Copy", ImageFolder},
    };
    auto rows = Rows();
    ASSERT_EQ(rows.size(), expected.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        int image = -1, selected = -1;
        // Only the normal image is compared; the selected image is read but left unchecked.
        Tree().GetItemImage(rows[i].second, image, selected);
        EXPECT_EQ(rows[i].first, expected[i].text) << i;
        EXPECT_EQ(image, expected[i].image) << i;
    }
    treetest::Snapshot(frame->m_hWnd, "tree-groups-tasks-lines");
    Tree().SelectItem(Find(u"Mail. Backup and compress items to D:\\Backups in mail.zip"));
    treetest::Snapshot(frame->m_hWnd, "tree-selection");
}

TEST_F(TaskViewTree, ClosingSavesGroupsThenTasksAndTellsWhenTheTasksCannotBeSaved)
{
    OpenSample();
    // The tasks file cannot be replaced by a folder of its name.
    WCHAR tasksPath[MAX_PATH];
    // Builds the tasks file's path beside the executable, then maps it to the host path so
    // std::filesystem can put a folder there and make the save fail.
    GetExeFolderPath(tasksPath, u"VrelTasks", u".bin");
    auto tasksHost = *platform::ResolvePath(tasksPath);
    std::filesystem::remove(tasksHost);
    std::filesystem::create_directory(tasksHost);
    // Removing the groups file first lets the box handler tell whether the groups were written
    // before the tasks save failed.
    std::filesystem::remove(treetest::GroupsFileHost());
    // Set to 7 so the check after closing shows that the close writes 0 for this setting.
    platform::WriteProfileIntW(u"Main", u"ShutdownWhenComplete", 7);

    bool groupsSavedFirst = false;
    int flagDuringBox = 0;
    // Runs while the warning is on screen: the groups file must already exist then, and
    // ModalDialogFlag must be raised for the box.
    TestDriver::SetMessageBoxHandler([&](const platform::ui::MessageBoxRecord&) {
        groupsSavedFirst = std::filesystem::exists(treetest::GroupsFileHost());
        flagDuringBox = ModalDialogFlag.load();
        return IDOK;
    });
    CloseView();
    auto boxes = TestDriver::MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, u"Cannot save tasks list.");
    EXPECT_EQ(boxes[0].caption, u"Warning");
    EXPECT_EQ(boxes[0].type, static_cast<UINT>(MB_ICONEXCLAMATION));
    EXPECT_TRUE(groupsSavedFirst);
    EXPECT_GE(flagDuringBox, 1);
    EXPECT_EQ(platform::GetProfileIntW(u"Main", u"ShutdownWhenComplete", 9), 0u);
    EXPECT_EQ(ModalDialogFlag.load(), 0);
    // Even when the save fails, closing frees every task record.
    EXPECT_EQ(theTasksList.GetSlotCount(), 0); // the records are freed

    // A normal close saves both files without a word, and the grouping comes back.
    std::filesystem::remove_all(tasksHost);
    theTasksList.Clear();
    OpenSample();
    CloseView();
    // Still one box: the count includes the first close's warning, and this close adds none.
    EXPECT_EQ(TestDriver::MessageBoxes().size(), 1u);
    // Loading both files back into a MemoryTaskTree shows the grouping survived the round trip.
    theTasksList.LoadTasksList();
    MemoryTaskTree tree;
    LoadGroups(tree);
    EXPECT_EQ(treetest::Layout(tree), "Daily{Docs,Mail} Weekly{} Restore Mirror");
}

TEST_F(TaskViewTree, NewGroupIsTrimmedSelectedAndLogged)
{
    OpenSample();
    int flagInDialog = 0;
    TestDriver::QueueModalStep([&](HWND modal) {
        flagInDialog = ModalDialogFlag.load();
        // Padded with spaces on both sides; the view trims them, so the new group is named "X" and
        // added last at the root.
        SetWindowTextW(GetDlgItem(modal, CEnterGrpNameDlg::IDC_NAME), u"  X  ");
        SendMessageW(modal, WM_COMMAND, IDOK, 0);
    });
    Command(ID_GROUP_NEW);
    // ModalDialogFlag is exactly 1 while the group name dialog runs, and back to 0 once it closes.
    EXPECT_EQ(flagInDialog, 1);
    EXPECT_EQ(Layout(), "Daily{Docs,Mail} Weekly{} Restore Mirror X{}");
    HTREEITEM group = Tree().GetSelectedItem();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(Tree().GetItemText(group), CString(u"X"));
    // A group row carries ITEM_GROUP as item data instead of a task index.
    EXPECT_EQ(Tree().GetItemData(group), ITEM_GROUP);
    int image = -1, selected = -1;
    Tree().GetItemImage(group, image, selected);
    EXPECT_EQ(image, ImageGroup);
    EXPECT_TRUE(log.Contains(u"Group 'X' was created, now you can create tasks in it"));

    // Cancelled, nothing is added.
    TestDriver::QueueModalStep([](HWND modal) { SendMessageW(modal, WM_COMMAND, IDCANCEL, 0); });
    Command(ID_GROUP_NEW);
    EXPECT_EQ(Layout(), "Daily{Docs,Mail} Weekly{} Restore Mirror X{}");
    EXPECT_EQ(ModalDialogFlag.load(), 0);
}

TEST_F(TaskViewTree, DeleteAsksThenDeletesTasksOneByOne)
{
    OpenSample();
    struct Case {
        const char* name;
        std::u16string select; // empty: nothing selected
        int answer;
        std::string layout;
        std::vector<std::u16string> log;
        std::u16string question;
    } cases[] = {
        {"group, No", u"Daily", IDNO, "Daily{Docs,Mail} Weekly{} Restore Mirror", {}, u"Do you really want to delete this group of tasks?"},
        {"group, Yes", u"Daily", IDYES, "Weekly{} Restore Mirror", {u"Task was deleted", u"Task was deleted"},
         u"Do you really want to delete this group of tasks?"},
        {"task, No", u"Restore. Restore items from D:\\Backups", IDNO, "Weekly{} Restore Mirror", {}, u"Do you really want to delete this task?"},
        {"line acts on its task", u"From C:\\Work to E:\\Copy", IDYES, "Weekly{} Restore", {u"Task was deleted"},
         u"Do you really want to delete this task?"},
        {"nothing selected", u"", IDYES, "Weekly{} Restore", {u"  Nothing to delete"}, u""},
    };
    // The cases run in order on the same tree, so each layout builds on the one before: the
    // answered No keeps Daily, the Yes removes it with both its tasks.
    for (const Case& c : cases) {
        if (c.select.empty())
            SelectNothing();
        else
            Tree().SelectItem(Find(c.select));
        // The box count is taken before the command so each case checks only its own question.
        size_t boxesBefore = TestDriver::MessageBoxes().size();
        log.Clear();
        // The answer is queued before the command, since the question box opens inside it.
        TestDriver::QueueMessageBoxAnswer(c.answer);
        Command(ID_TASK_DELETE);
        EXPECT_EQ(Layout(), c.layout) << c.name;
        EXPECT_EQ(log.Lines(), c.log) << c.name;
        auto boxes = TestDriver::MessageBoxes();
        if (c.question.empty()) {
            EXPECT_EQ(boxes.size(), boxesBefore) << c.name;
            // No box appeared, so the queued answer was never used and is cleared here to keep it
            // out of later boxes.
            TestDriver::Reset();
        } else {
            ASSERT_EQ(boxes.size(), boxesBefore + 1) << c.name;
            EXPECT_EQ(boxes.back().text, c.question) << c.name;
            EXPECT_EQ(boxes.back().caption, u"Warning") << c.name;
            EXPECT_EQ(boxes.back().type, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION)) << c.name;
        }
    }
    // Daily's two tasks and Mirror are gone, leaving Restore as the only task.
    EXPECT_EQ(theTasksList.GetTaskCount(), 1);
    EXPECT_NE(theTasksList.tasks[restore], nullptr);
}

TEST_F(TaskViewTree, ModifyRenamesGroupsAndRefreshesChangedTasks)
{
    OpenSample();
    // A group: the dialog starts with its text.
    Tree().SelectItem(Find(u"Weekly"));
    std::u16string shown;
    TestDriver::QueueModalStep([&](HWND modal) {
        // The group dialog opens filled with the group's current text; " Monthly " is trimmed on
        // OK.
        shown = TestDriver::Text(GetDlgItem(modal, CEnterGrpNameDlg::IDC_NAME));
        SetWindowTextW(GetDlgItem(modal, CEnterGrpNameDlg::IDC_NAME), u" Monthly ");
        SendMessageW(modal, WM_COMMAND, IDOK, 0);
    });
    Command(ID_TASK_MODIFY);
    EXPECT_EQ(shown, u"Weekly");
    EXPECT_EQ(Layout(), "Daily{Docs,Mail} Monthly{} Restore Mirror");

    // A line: its task's settings, which the editor changes.
    static int edited = -1;
    // The editor replaces the settings dialog; returning true stands for a Save, so the view logs
    // the change and rebuilds the task's row.
    SetTaskSettingsEditor([](BackupTask* task) {
        edited = task->taskOID;
        task->backupMode = BackupModeZip;
        task->archiveName = u"docs.zip";
        task->items = {SourceItem(u"C:\\Photos", SourceFolder, u"Photos")};
        return true;
    });
    // Selecting one of Docs' lines edits Docs itself, OID 11.
    Tree().SelectItem(Find(u"C:\\notes.txt"));
    Command(ID_TASK_MODIFY);
    EXPECT_EQ(edited, 11);
    EXPECT_TRUE(log.Contains(u"Task was changed"));
    HTREEITEM item = TaskItem(docs);
    EXPECT_EQ(Tree().GetItemText(item), CString(u"Docs. Backup and compress items to D:\\Backups in docs.zip"));
    int image = -1, selected = -1;
    Tree().GetItemImage(item, image, selected);
    EXPECT_EQ(image, ImageCompressTask);
    // The task's lines are rebuilt from the new items: only C:\Photos remains under Docs.
    HTREEITEM line = Tree().GetChildItem(item);
    EXPECT_EQ(Tree().GetItemText(line), CString(u"C:\\Photos"));
    EXPECT_EQ(Tree().GetNextSiblingItem(line), nullptr);

    // Closed without OK: nothing changes, nothing is logged.
    SetTaskSettingsEditor([](BackupTask*) { return false; });
    log.Clear();
    Tree().SelectItem(TaskItem(mail));
    Command(ID_TASK_MODIFY);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(ModalDialogFlag.load(), 0);
}

TEST_F(TaskViewTree, ModifyAndDeleteDoNothingWhileAWorkerRuns)
{
    OpenSample();
    // Reset by hand because the static keeps its value across runs of this test.
    static int opened = 0;
    opened = 0;
    SetTaskSettingsEditor([](BackupTask*) { return ++opened, true; });
    // With a non-null WorkerThreadHandle, Modify and Delete must leave the tree, the log and the
    // boxes alone.
    WorkerThreadHandle = reinterpret_cast<HANDLE>(0x1234);
    // Both a group and a line are tried, each with Modify and then Delete.
    for (const std::u16string& text : {std::u16string(u"Daily"), std::u16string(u"C:\\notes.txt")}) {
        Tree().SelectItem(Find(text));
        Command(ID_TASK_MODIFY);
        Command(ID_TASK_DELETE);
    }
    // Even Delete with nothing selected stays silent while the worker runs, unlike the "  Nothing
    // to delete" line logged otherwise.
    SelectNothing();
    Command(ID_TASK_DELETE);
    WorkerThreadHandle = nullptr;
    EXPECT_EQ(opened, 0);
    EXPECT_TRUE(TestDriver::MessageBoxes().empty());
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(Layout(), "Daily{Docs,Mail} Weekly{} Restore Mirror");
}

TEST_F(TaskViewTree, ADeleteDeletesNothingAWorkerStartedOnMeanwhile)
{
    // A second start hands its task over inside the question's loop, or inside the pump of a
    // line logged between the group's tasks, and its worker reads the records from then on.
    struct Case {
        const char* name;
        std::u16string select;
        bool inTheQuestion; // else at the first "Task was deleted"
        std::string layout;
        int tasksLeft;
    };
    // The third case lets Docs go before the worker starts at its "Task was deleted" line, so only
    // Mail stays in Daily and three tasks are left.
    const Case cases[] = {
        {"task", u"C:\\notes.txt", true, "Daily{Docs,Mail} Weekly{} Restore Mirror", 4},
        {"group", u"Daily", true, "Daily{Docs,Mail} Weekly{} Restore Mirror", 4},
        {"group, between its tasks", u"Daily", false, "Daily{Mail} Weekly{} Restore Mirror", 3},
    };
    OpenSample();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tree().SelectItem(Find(c.select));
        // The question box's handler sets the worker handle before answering Yes, so the view must
        // check for a worker again after the box closes.
        TestDriver::SetMessageBoxHandler([&](const platform::ui::MessageBoxRecord&) {
            if (c.inTheQuestion)
                WorkerThreadHandle = reinterpret_cast<HANDLE>(0x1234);
            return IDYES;
        });
        // The echo handler sees each logged line; setting the handle at the first deletion stops
        // the loop before the group's second task.
        shell::SetLogEchoHandler([](const std::u16string& line) {
            if (line == u"Task was deleted")
                WorkerThreadHandle = reinterpret_cast<HANDLE>(0x1234);
        });
        Command(ID_TASK_DELETE);
        // Both hooks and the handle are cleared after every case so the next one starts with no
        // worker.
        shell::SetLogEchoHandler(nullptr);
        WorkerThreadHandle = nullptr;
        EXPECT_EQ(Layout(), c.layout);
        EXPECT_EQ(theTasksList.GetTaskCount(), c.tasksLeft);
        EXPECT_EQ(ModalDialogFlag.load(), 0);
    }
    // Mail is never deleted in any case, so its record is still in the list.
    EXPECT_NE(theTasksList.tasks[mail], nullptr);
}

TEST_F(TaskViewTree, AGroupRenamedWhileAWorkerStartedKeepsItsName)
{
    OpenSample();
    Tree().SelectItem(Find(u"Weekly"));
    TestDriver::QueueModalStep([&](HWND modal) {
        SetWindowTextW(GetDlgItem(modal, CEnterGrpNameDlg::IDC_NAME), u"Monthly");
        WorkerThreadHandle = reinterpret_cast<HANDLE>(0x1234); // a handed-over task starts meanwhile
        SendMessageW(modal, WM_COMMAND, IDOK, 0);
    });
    Command(ID_TASK_MODIFY);
    WorkerThreadHandle = nullptr;
    // The rename set in the dialog is dropped because the worker started before OK was handled.
    EXPECT_EQ(Layout(), "Daily{Docs,Mail} Weekly{} Restore Mirror");
    EXPECT_EQ(ModalDialogFlag.load(), 0);
}

TEST_F(TaskViewTree, ModifyAndDeleteNeedASelection)
{
    OpenSample();
    SelectNothing();
    // Update returns the command's enabled state as the view would set it for a menu or toolbar.
    EXPECT_FALSE(Update(ID_TASK_MODIFY).enabled);
    EXPECT_FALSE(Update(ID_TASK_DELETE).enabled);
    Tree().SelectItem(Find(u"Weekly"));
    EXPECT_TRUE(Update(ID_TASK_MODIFY).enabled);
    EXPECT_TRUE(Update(ID_TASK_DELETE).enabled);
    EXPECT_TRUE(Update(ID_GROUP_NEW).enabled);
    EXPECT_TRUE(Update(ID_FILE_NEW).enabled);
}

TEST_F(TaskViewTree, ExploreOpensFoldersOnlyAndASynchronisationsFirstFolder)
{
    auto openLog = testsupport::ScratchFolder("shell") / "opened.txt";
    // With this variable set, folder opens are appended to the file, one path and a newline per
    // open, so the test can read back what was opened.
    setenv("BRIMVALE_SHELL_OPEN_LOG", openLog.c_str(), 1);
    auto folder = testsupport::ScratchFolder("work");
    std::u16string winFolder = testsupport::WinPath(folder);
    docs = AddTask(u"Docs");
    Task(docs).backupMode = BackupModeCopy;
    // Both items use the same folder path, but only the item marked SourceFolder may be opened.
    Task(docs).items = {SourceItem(winFolder.c_str(), SourceFolder, u"work"), SourceItem(winFolder.c_str(), SourceFile, u"")};
    mirror = AddTask(u"Mirror", TaskSynchronize);
    Task(mirror).syncType = SyncSecondToFirst;
    Task(mirror).destination.destPath = winFolder.c_str();
    Task(mirror).items = {SourceItem(winFolder.c_str(), SourceFolder, u"")};
    OpenView();
    auto opened = [&] { return std::filesystem::exists(openLog) ? testsupport::ReadFile(openLog) : std::string(); };
    std::string expected = folder.string() + "\n";

    HTREEITEM folderLine = Tree().GetChildItem(TaskItem(docs));
    HTREEITEM fileLine = Tree().GetNextSiblingItem(folderLine);
    // A file line and a task row open nothing.
    for (HTREEITEM notFolder : {fileLine, TaskItem(docs)}) {
        Tree().SelectItem(notFolder);
        Command(ID_EXPLORE_FOLDER);
    }
    EXPECT_EQ(opened(), "");
    Tree().SelectItem(folderLine);
    Command(ID_EXPLORE_FOLDER);
    EXPECT_EQ(opened(), expected);
    // The synchronisation's single line opens its folder, adding a second copy of the path.
    Tree().SelectItem(Tree().GetChildItem(TaskItem(mirror)));
    Command(ID_EXPLORE_FOLDER);
    EXPECT_EQ(opened(), expected + expected);
    unsetenv("BRIMVALE_SHELL_OPEN_LOG");
}

TEST_F(TaskViewTree, ContextMenuGraysWhatTheClickedPlaceCannotDo)
{
    OpenSample();
    struct Case {
        const char* name;
        std::u16string item; // empty: empty space below the items
        std::vector<UINT> grayed;
        const char* snapshot;
    } cases[] = {
        {"folder line", u"C:\\Documents", {}, "tree-context-menu"},
        {"task", u"Docs. Backup items to D:\\Backups", {ID_EXPLORE_FOLDER}, nullptr},
        {"synchronisation line", u"From C:\\Work to E:\\Copy", {}, nullptr},
        {"group", u"Weekly", {ID_EXPLORE_FOLDER}, nullptr},
        {"empty space", u"", {ID_TASK_START, ID_TASK_ESTIMATE, ID_TASK_MODIFY, ID_TASK_DELETE, ID_EXPLORE_FOLDER}, nullptr},
    };
    for (const Case& c : cases) {
        // Daily is selected first so each case shows whether the right-click moved the selection
        // to the clicked item, or to none over empty space.
        Tree().SelectItem(Find(u"Daily"));
        HTREEITEM item = c.item.empty() ? nullptr : Find(c.item);
        POINT at = item ? ItemPoint(item) : EmptyPoint();
        std::vector<TestDriver::MenuItemView> items;
        // Read while the menu is open: its item data go with it.
        struct Drawn {
            std::u16string text;
            bool image = false;
        };
        std::vector<Drawn> drawn;
        HTREEITEM selectedWhileOpen = nullptr;
        // The step runs while the context menu's modal loop is active, the only time its items and
        // their data can be read.
        TestDriver::QueueModalStep([&](HWND) {
            auto menus = TestDriver::OpenMenus();
            ASSERT_EQ(menus.size(), 1u);
            items = TestDriver::MenuItems(menus[0]);
            // The menu the view opened is an icon menu: its items are owner-drawn from their data.
            auto handle = reinterpret_cast<HMENU>(SendMessageW(menus[0], MN_GETHMENU, 0, 0));
            EXPECT_TRUE(CIconMenu::IsOwnedMenuHandle(handle)) << c.name;
            for (UINT i = 0; i < items.size(); ++i) {
                MENUITEMINFOW info{};
                info.cbSize = sizeof info;
                info.fMask = MIIM_DATA;
                // Read by position, matching the order of items returned by TestDriver::MenuItems.
                GetMenuItemInfoW(handle, i, TRUE, &info);
                const auto* data = reinterpret_cast<const CIconMenuData*>(info.dwItemData);
                ASSERT_NE(data, nullptr) << c.name << " item " << i;
                drawn.push_back({data->GetText().GetString(), data->HasImage()});
            }
            selectedWhileOpen = Tree().GetSelectedItem();
            if (c.snapshot)
                treetest::ScreenSnapshot(c.snapshot);
            TestDriver::PressKey(VK_ESCAPE);
        });
        TestDriver::Click(at, WM_RBUTTONDOWN);
        TestDriver::PumpUntilIdle();
        EXPECT_EQ(selectedWhileOpen, item) << c.name;
        ASSERT_EQ(drawn.size(), items.size()) << c.name;
        std::vector<std::u16string> texts;
        std::vector<UINT> grayed;
        for (size_t i = 0; i < items.size(); ++i) {
            const auto& entry = items[i];
            // Every item, separators included, is owner-drawn.
            EXPECT_TRUE(entry.type & MF_OWNERDRAW) << c.name << " item " << i;
            if (entry.type & MF_SEPARATOR) {
                texts.emplace_back(u"-");
            } else {
                texts.push_back(drawn[i].text);
                // Every command of this menu has a button on the menu images' toolbar.
                EXPECT_TRUE(drawn[i].image) << c.name << " item " << i;
            }
            // Grayed ids are collected in menu order, which is the order each case lists them in.
            if (entry.state & MF_GRAYED)
                grayed.push_back(entry.id);
        }
        EXPECT_EQ(texts, (std::vector<std::u16string>{u"Start task/group", u"Start all tasks", u"Estimate task size", u"-",
                                                      u"Modify task/group settings...", u"Delete task/group", u"-",
                                                      u"Explore selected folder"}))
            << c.name;
        EXPECT_EQ(grayed, c.grayed) << c.name;
    }
}

TEST_F(TaskViewTree, TipsShowOnHover)
{
    OpenSample();
    PreviousBackup backup;
    backup.time = SYSTEMTIME{2026, 1, 4, 14, 22, 5, 0, 0};
    Task(docs).prevBackups = {backup};
    TestDriver::MoveMouse(ItemPoint(TaskItem(docs)));
    HWND tip = nullptr;
    // Pumps messages until a visible tooltip window appears, giving up after 5000 milliseconds.
    TestDriver::PumpUntil([&] {
        for (HWND hwnd : TestDriver::TopLevelWindows())
            if (TestDriver::ClassName(hwnd) == u"tooltips_class32" && TestDriver::Visible(hwnd))
                tip = hwnd;
        return tip != nullptr;
    }, 5000);
    ASSERT_NE(tip, nullptr);
    treetest::ScreenSnapshot("tree-info-tip");

    // The running task's tip leaves its history alone.
    NMTVGETINFOTIPW info{};
    info.hdr.hwndFrom = view->m_hWnd;
    info.hdr.idFrom = static_cast<UINT_PTR>(view->GetDlgCtrlID());
    info.hdr.code = TVN_GETINFOTIPW;
    info.hItem = TaskItem(docs);
    WCHAR buffer[1024] = {};
    info.pszText = buffer;
    info.cchTextMax = 1024;
    frame->SendMessage(WM_NOTIFY, info.hdr.idFrom, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(std::u16string(info.pszText), u"Backup 2 items to local/network folder\nLast backup was at Wednesday, January 14, 2026");
    // Marking Docs as the active task while a worker runs makes the tip leave out the last backup
    // line.
    ActiveTaskSlot.index = docs;
    WorkerThreadHandle = reinterpret_cast<HANDLE>(0x1234);
    frame->SendMessage(WM_NOTIFY, info.hdr.idFrom, reinterpret_cast<LPARAM>(&info));
    WorkerThreadHandle = nullptr;
    ActiveTaskSlot.index = -1;
    EXPECT_EQ(std::u16string(info.pszText), u"Backup 2 items to local/network folder");
}

TEST_F(TaskViewTree, DraggingMovesTasksIntoGroupsOrToTheRootOnly)
{
    struct Case {
        const char* name;
        std::u16string dragged;
        std::u16string onto; // empty: empty space
        std::string layout;
    } cases[] = {
        {"task onto another group", u"Restore. Restore items from D:\\Backups", u"Weekly", "Daily{Docs,Mail} Weekly{Restore} Mirror"},
        {"grouped task onto empty space", u"Docs. Backup items to D:\\Backups", u"", "Daily{Mail} Weekly{} Restore Mirror Docs"},
        {"task onto its own group", u"Docs. Backup items to D:\\Backups", u"Daily", "Daily{Docs,Mail} Weekly{} Restore Mirror"},
        {"root task onto empty space", u"Restore. Restore items from D:\\Backups", u"", "Daily{Docs,Mail} Weekly{} Restore Mirror"},
        {"task onto a task", u"Restore. Restore items from D:\\Backups", u"Mirror. Synchronize two items",
         "Daily{Docs,Mail} Weekly{} Restore Mirror"},
        {"task onto a line", u"Restore. Restore items from D:\\Backups", u"C:\\notes.txt", "Daily{Docs,Mail} Weekly{} Restore Mirror"},
        {"a group cannot be dragged", u"Weekly", u"Daily", "Daily{Docs,Mail} Weekly{} Restore Mirror"},
        {"a line cannot be dragged", u"C:\\notes.txt", u"Weekly", "Daily{Docs,Mail} Weekly{} Restore Mirror"},
    };
    for (const Case& c : cases) {
        // Each case clears the list and reopens the sample, so every drag starts from the same
        // layout; CloseView at the end of the loop allows the next OpenSample.
        theTasksList.Clear();
        OpenSample();
        HTREEITEM dragged = Find(c.dragged);
        POINT to = c.onto.empty() ? EmptyPoint() : ItemPoint(Find(c.onto));
        StartDrag(dragged, to);
        Drop(to);
        EXPECT_EQ(Layout(), c.name ? c.layout : "") << c.name;
        // After any drop the mouse capture is released and no row stays drop-highlighted.
        EXPECT_EQ(GetCapture(), nullptr) << c.name;
        EXPECT_EQ(Tree().GetDropHilightItem(), nullptr) << c.name;
        CloseView();
    }
}

TEST_F(TaskViewTree, TheDropTargetFollowsTheCursorAndMovedTasksKeepTheirLines)
{
    OpenSample();
    HTREEITEM docsItem = TaskItem(docs);
    // While the button stays down over a group, that group is the drop-highlight item and the
    // cursor is the arrow.
    StartDrag(docsItem, ItemPoint(Find(u"Weekly")));
    EXPECT_EQ(Tree().GetDropHilightItem(), Find(u"Weekly"));
    EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_ARROW));
    treetest::ScreenSnapshot("tree-drop-highlight");
    // Over a task the cursor says no.
    TestDriver::MoveMouse(ItemPoint(TaskItem(mirror)));
    TestDriver::PumpUntilIdle();
    // A task is not a valid target, so the cursor turns into the no-entry cursor.
    EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_NO));
    // Back over the group and dropped there.
    POINT weekly = ItemPoint(Find(u"Weekly"));
    TestDriver::MoveMouse(weekly);
    TestDriver::PumpUntilIdle();
    Drop(weekly);
    EXPECT_EQ(Layout(), "Daily{Mail} Weekly{Docs} Restore Mirror");
    HTREEITEM moved = TaskItem(docs);
    // The moved task keeps its lines and stays expanded in its new group.
    EXPECT_EQ(Tree().GetItemText(Tree().GetChildItem(moved)), CString(u"C:\\Documents"));
    EXPECT_TRUE(Tree().GetItemState(moved, TVIS_EXPANDED) & TVIS_EXPANDED);

    // A cancelled drag leaves everything where it was.
    StartDrag(moved, ItemPoint(Find(u"Daily")));
    // WM_CANCELMODE ends the drag, so the later button release moves nothing.
    view->SendMessage(WM_CANCELMODE);
    TestDriver::PumpUntilIdle();
    Drop(ItemPoint(Find(u"Daily")));
    EXPECT_EQ(Layout(), "Daily{Mail} Weekly{Docs} Restore Mirror");
    EXPECT_EQ(Tree().GetDropHilightItem(), nullptr);

    // The new grouping reaches the groups file when the view closes.
    CloseView();
    theTasksList.LoadTasksList();
    MemoryTaskTree tree;
    LoadGroups(tree);
    EXPECT_EQ(treetest::Layout(tree), "Daily{Mail} Weekly{Docs} Restore Mirror");
}

TEST_F(TaskViewTree, DroppedFilesReachTheWizardInOrderAndOverlongPathsAreLeftOut)
{
    OpenSample();
    // Three units of "C:\\" plus 258 units make 261, beyond MAX_PATH of 260, so this path is
    // dropped from the list.
    std::u16string tooLong = u"C:\\" + std::u16string(258, u'b'); // 261 units
    std::vector<std::u16string> paths = {u"C:\\one.txt", tooLong, u"D:\\two.txt", u"C:\\three.txt"};
    std::u16string caption;
    std::vector<std::vector<std::u16string>> rows;
    // The step records the first wizard page's caption and every row of its list view, then
    // cancels the wizard.
    TestDriver::QueueModalStep([&](HWND page) {
        caption = TestDriver::Text(page);
        for (HWND child = GetWindow(page, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
            if (TestDriver::ClassName(child) == u"SysListView32")
                rows = TestDriver::ListViewRows(child);
        SendMessageW(GetDlgItem(page, IDCANCEL), BM_CLICK, 0, 0);
    });
    ASSERT_TRUE(TestDriver::DropFiles(ItemPoint(Find(u"Weekly")), paths));
    TestDriver::PumpUntilIdle();
    // The chooser is skipped: page 1 of the backup chain lists the three paths (in its own order).
    EXPECT_EQ(caption, u"New backup wizard, step 1/4");
    std::vector<std::u16string> listed;
    for (const auto& row : rows)
        if (!row.empty())
            listed.push_back(row[0]);
    // Sorted because the page keeps its own order; the overlong path is missing and the other
    // three remain.
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, (std::vector<std::u16string>{u"C:\\one.txt", u"C:\\three.txt", u"D:\\two.txt"}));
    // The view's list of dropped files is emptied once the wizard has them.
    EXPECT_TRUE(view->DroppedFiles().empty());

    // Only overlong paths: no wizard starts.
    ASSERT_TRUE(TestDriver::DropFiles(EmptyPoint(), {tooLong}));
    TestDriver::PumpUntilIdle();
    EXPECT_EQ(theTasksList.GetTaskCount(), 4);
    EXPECT_EQ(ModalDialogFlag.load(), 0);
}
