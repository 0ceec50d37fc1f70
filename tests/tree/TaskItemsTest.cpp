/*
 * Tests how tasks appear in the task tree. TaskImage and TaskLines pick an icon and one line per
 * source item from the task's type, mode, sync direction and sources. InsertTaskItem adds a task
 * node with its lines, GetItemInfoTip builds a tooltip from an item's data, and FolderToExplore
 * turns a line back into a folder. NewTask adds tasks to theTasksList, so a task's slot is the
 * item data the tree and tooltip use.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/BackupTasksList.h"
#include "platform/base/Utf.h"
#include "shell/taskview/MemoryTaskTree.h"
#include "shell/taskview/TaskTreeItems.h"
#include "tests/tree/TreeTestSupport.h"

namespace {

class TaskItems : public treetest::TaskListTest {};

std::string Lines(const std::vector<TaskLine>& lines)
{
    std::string out;
    for (const TaskLine& line : lines)
        out += std::to_string(line.image) + ":" + platform::ToUtf8(line.text.GetString()) + "|";
    return out;
}

BackupTask& NewTask(int type, int mode)
{
    // Every task is named Docs and has the same destination and archive name, which the node text
    // below relies on.
    BackupTask* task = theTasksList.AddTask(u"Docs", type);
    task->backupMode = mode;
    task->destination.destPath = u"D:\\Out";
    task->archiveName = u"docs.zip";
    return *task;
}

} // namespace

TEST_F(TaskItems, ImagesAndLinesFollowTheTaskAndItsSources)
{
    struct Case {
        const char* name;
        int type, mode, syncType;
        std::vector<SourceItem> items;
        int image;
        std::string lines;
    } cases[] = {
        {"copy backup", TaskBackup, BackupModeCopy, 0,
         {SourceItem(u"C:\\Docs", SourceFolder, u"Docs"), SourceItem(u"C:\\a.txt", SourceFile, u"")},
         ImageCopyTask, "7:C:\\Docs|6:C:\\a.txt|"},
        {"zip backup", TaskBackup, BackupModeZip, 0, {SourceItem(SourceAllContacts)}, ImageCompressTask, "4:All Outlook contacts|"},
        {"stored rar backup", TaskBackup, BackupModeRar, 0, {}, ImageCompressTask, ""},
        {"restore", TaskRestore, BackupModeZip, 0,
         {SourceItem(u"John", u"", u"Smith", SourceContact), SourceItem(u"HKEY_CURRENT_USER\\Software\\X", u"X")},
         ImageRestoreTask, "3:John Smith|5:HKEY_CURRENT_USER\\Software\\X|"},
        {"old kinds", TaskBackup, BackupModeCopy, 0,
         {SourceItem(u"C:\\Old", SourceKind2, u""), SourceItem(u"HKEY_LOCAL_MACHINE\\Y", SourceKind7, u""), SourceItem(u"C:\\z", 9, u"")},
         ImageCopyTask, "7:C:\\Old|5:HKEY_LOCAL_MACHINE\\Y|6:Unknown item|"},
        {"sync first to second", TaskSynchronize, BackupModeCopy, SyncFirstToSecond, {SourceItem(u"C:\\One", SourceFolder, u"")},
         ImageSyncTask, "7:From C:\\One to D:\\Out|"},
        {"sync second to first", TaskSynchronize, BackupModeCopy, SyncSecondToFirst, {SourceItem(u"C:\\One", SourceFolder, u"")},
         ImageSyncTask, "7:From D:\\Out to C:\\One|"},
        {"sync both ways", TaskSynchronize, BackupModeZip, SyncCompare, {SourceItem(u"C:\\One", SourceFolder, u"")},
         ImageSyncTask, "7:C:\\One mirror D:\\Out|"},
        // A synchronisation stored without its first folder still shows, with that part empty.
        {"sync without sources", TaskSynchronize, BackupModeCopy, SyncFirstToSecond, {}, ImageSyncTask, "7:From  to D:\\Out|"},
    };
    for (const Case& c : cases) {
        // Each case adds another task, but only the returned task is examined.
        BackupTask& task = NewTask(c.type, c.mode);
        task.syncType = c.syncType;
        task.items = c.items;
        EXPECT_EQ(TaskImage(task), c.image) << c.name;
        EXPECT_EQ(Lines(TaskLines(task)), c.lines) << c.name;
    }
}

TEST_F(TaskItems, InsertTaskItemAppendsTheTaskWithItsLinesExpanded)
{
    BackupTask& task = NewTask(TaskBackup, BackupModeZip);
    task.items = {SourceItem(u"C:\\Docs", SourceFolder, u"Docs"), SourceItem(u"C:\\a.txt", SourceFile, u"")};
    MemoryTaskTree tree;
    HTREEITEM group = tree.InsertItem(TVI_ROOT, u"G", ImageGroup, ITEM_GROUP);
    HTREEITEM earlier = tree.InsertItem(group, u"earlier", ImageCopyTask, 5);
    // The first task takes slot 0, so 0 is its item data. The node is appended after the existing
    // child "earlier", and its text joins the name, the action, the destination and the archive
    // name.
    HTREEITEM item = InsertTaskItem(tree, group, 0);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(tree.GetNextSiblingItem(earlier), item);
    EXPECT_EQ(tree.GetItemText(item), CString(u"Docs. Backup and compress items to D:\\Out in docs.zip"));
    EXPECT_EQ(tree.GetItemImage(item), ImageCompressTask);
    EXPECT_EQ(tree.GetItemData(item), 0u);
    EXPECT_TRUE(tree.IsExpanded(item));
    HTREEITEM line = tree.GetChildItem(item);
    EXPECT_EQ(tree.GetItemText(line), CString(u"C:\\Docs"));
    EXPECT_EQ(tree.GetItemData(line), ITEM_SUBITEM);
    EXPECT_EQ(tree.GetItemText(tree.GetNextSiblingItem(line)), CString(u"C:\\a.txt"));
    EXPECT_EQ(tree.GetItemImage(tree.GetNextSiblingItem(line)), ImageFile);

    // An empty slot, or a slot past the list, inserts nothing.
    theTasksList.DeleteTask(0);
    int count = tree.GetCount();
    EXPECT_EQ(InsertTaskItem(tree, TVI_ROOT, 0), nullptr);
    EXPECT_EQ(InsertTaskItem(tree, TVI_ROOT, 7), nullptr);
    EXPECT_EQ(InsertTaskItem(tree, TVI_ROOT, -1), nullptr);
    EXPECT_EQ(tree.GetCount(), count);
}

TEST_F(TaskItems, TipsTellWhatAnItemIsAndWhenItsTaskLastRan)
{
    BackupTask& never = NewTask(TaskBackup, BackupModeCopy);
    never.items = {SourceItem(u"C:\\Docs", SourceFolder, u"Docs")};
    BackupTask& ran = NewTask(TaskBackup, BackupModeCopy);
    ran.items = never.items;
    PreviousBackup backup;
    backup.time = SYSTEMTIME{2026, 3, 4, 5, 9, 0, 0, 0};
    ran.prevBackups = {backup};
    BackupTask& wordy = NewTask(TaskRestore, BackupModeCopy);
    wordy.items.assign(3, SourceItem(u"C:\\Docs", SourceFolder, u"Docs"));
    wordy.prevBackups = {backup};
    theTasksList.AddTask(u"gone", TaskBackup);
    // Slots 0 to 2 hold the never-run, ran and restore tasks, and slot 3 is deleted. A tip uses
    // the item data as a slot index.
    theTasksList.DeleteTask(3);

    struct Case {
        const char* name;
        DWORD_PTR data;
        int running;
        std::u16string tip;
    } cases[] = {
        {"line", ITEM_SUBITEM, -1, u""},
        {"group", ITEM_GROUP, -1, u"You can create tasks in this group, move tasks between groups"},
        {"never backed up", 0, -1, u"Backup 1 items to local/network folder"},
        {"backed up", 1, -1, u"Backup 1 items to local/network folder\nLast backup was at Thursday, March 5, 2026"},
        {"restore backed up", 2, -1, u"Restore 3 items\nLast backup was at Thursday, March 5, 2026"},
        {"running task", 1, 1, u"Backup 1 items to local/network folder"},
        {"another task running", 1, 0, u"Backup 1 items to local/network folder\nLast backup was at Thursday, March 5, 2026"},
        {"deleted task", 3, -1, u""},
        {"past the list", 40, -1, u""},
        {"no item data", static_cast<DWORD_PTR>(-1), -1, u""},
    };
    for (const Case& c : cases) {
        WCHAR buffer[InfoTipUnits];
        // Lines, deleted slots, slots past the list and an all-ones data value all give an empty
        // tip.
        GetItemInfoTip(c.data, c.running, buffer);
        EXPECT_EQ(std::u16string(buffer), c.tip) << c.name;
    }
}

TEST_F(TaskItems, ExploreOpensASourceFolderOrTheSynchronisationsFirstFolder)
{
    BackupTask& backup = NewTask(TaskBackup, BackupModeCopy);
    backup.items = {SourceItem(u"C:\\Docs", SourceFolder, u"Docs")};
    BackupTask& sync = NewTask(TaskSynchronize, BackupModeCopy);
    sync.syncType = SyncFirstToSecond;
    sync.items = {SourceItem(u"C:\\One", SourceFolder, u"")};
    BackupTask& empty = NewTask(TaskSynchronize, BackupModeCopy);
    (void)empty;
    EXPECT_EQ(FolderToExplore(u"C:\\Docs", 0), CString(u"C:\\Docs"));
    // For a backup, the line text is returned as it is. For a synchronisation, the first folder is
    // taken from "From X to Y", so an empty first part gives an empty result.
    EXPECT_EQ(FolderToExplore(u"From C:\\One to D:\\Out", 1), CString(u"C:\\One"));
    EXPECT_EQ(FolderToExplore(u"From  to D:\\Out", 2), CString());
}
