/*
 * Turns task records into tree items, texts, images and tips through the TaskTree interface, so
 * the control and an in-memory tree share the same rules. Item data is a slot index for a task,
 * ITEM_SUBITEM for a line under it and ITEM_GROUP for a group.
 */
#include "shell/taskview/TaskTreeItems.h"

#include "engine/BackupTask.h"
#include "engine/BackupTasksList.h"
#include "platform/base/WideCrt.h"

namespace {

const BackupTask* LiveTask(DWORD_PTR data)
{
    // Marker values and out-of-range slots give null; an all-ones value such as -1 is above every
    // marker.
    if (data >= ITEM_SUBITEM || static_cast<int>(data) >= theTasksList.GetSlotCount())
        return nullptr;
    return theTasksList.GetTask(static_cast<int>(data));
}

// The first folder of a synchronisation; a task without sources has none.
CString FirstFolderText(const BackupTask& task)
{
    return task.items.empty() ? CString() : CString(task.items.front().GetDisplayName());
}

} // namespace

// Restore and synchronisation have their own images; every other type is shown by its backup mode,
// as a copy or a compressed task.
int TaskImage(const BackupTask& task)
{
    switch (task.taskType) {
    case TaskRestore:
        return ImageRestoreTask;
    case TaskSynchronize:
        return ImageSyncTask;
    default:
        return task.backupMode == BackupModeCopy ? ImageCopyTask : ImageCompressTask;
    }
}

// Any kind not listed shows as a file.
int SourceLineImage(int kind)
{
    switch (kind) {
    case SourceFolder:
    case SourceKind2:
        return ImageFolder;
    case SourceAllContacts:
        return ImageAllContacts;
    case SourceContact:
        return ImageContact;
    case SourceRegistryKey:
    case SourceKind7:
        return ImageRegistry;
    default:
        return ImageFile;
    }
}

// Backup and restore tasks get one line per source, a synchronisation task gets a single line, and
// any other type gets none.
std::vector<TaskLine> TaskLines(const BackupTask& task)
{
    std::vector<TaskLine> lines;
    if (task.taskType == TaskBackup || task.taskType == TaskRestore) {
        for (const SourceItem& item : task.items)
            lines.push_back({CString(item.GetDisplayName()), SourceLineImage(item.kind)});
    } else if (task.taskType == TaskSynchronize) {
        CString first = FirstFolderText(task);
        const CString& second = task.destination.destPath;
        TaskLine line{CString(), ImageFolder};
        // The direction decides the order of the two folders; a synchronisation type outside these
        // three leaves the line's text empty.
        if (task.syncType == SyncFirstToSecond)
            line.text.Format(u"From %s to %s", first.GetString(), second.GetString());
        else if (task.syncType == SyncSecondToFirst)
            line.text.Format(u"From %s to %s", second.GetString(), first.GetString());
        else if (task.syncType == SyncCompare)
            line.text.Format(u"%s mirror %s", first.GetString(), second.GetString());
        lines.push_back(line);
    }
    return lines;
}

void InsertTaskLines(TaskTree& tree, HTREEITEM item, const BackupTask& task)
{
    for (const TaskLine& line : TaskLines(task))
        tree.InsertItem(item, line.text, line.image, ITEM_SUBITEM);
}

HTREEITEM InsertTaskItem(TaskTree& tree, HTREEITEM parent, int index)
{
    const BackupTask* task = LiveTask(static_cast<DWORD_PTR>(index));
    // A negative index, or a slot that holds no record, inserts nothing.
    if (index < 0 || !task)
        return nullptr;
    CString text;
    task->GetDescription(text);
    HTREEITEM item = tree.InsertItem(parent, text, TaskImage(*task), static_cast<DWORD_PTR>(index));
    if (!item)
        return nullptr;
    InsertTaskLines(tree, item, *task);
    // Expanded so that the task's lines are visible at once.
    tree.Expand(item);
    return item;
}

// Groups are lost; each non-null slot becomes a root item whose data is its index.
void RebuildFlatTree(TaskTree& tree)
{
    tree.DeleteAllItems();
    for (int index = 0; index < theTasksList.GetSlotCount(); ++index)
        if (theTasksList.tasks[index])
            InsertTaskItem(tree, TVI_ROOT, index);
}

void GetItemInfoTip(DWORD_PTR data, int runningIndex, WCHAR* buffer)
{
    // Lines get an empty tip.
    buffer[0] = 0;
    if (data == ITEM_SUBITEM)
        return;
    if (data == ITEM_GROUP) {
        // InfoTipUnits caps the copy, terminator included.
        lstrcpynW(buffer, u"You can create tasks in this group, move tasks between groups", InfoTipUnits);
        return;
    }
    const BackupTask* task = LiveTask(data);
    if (!task)
        return;
    CString tip = task->GetShortDescription();
    // The worker appends to the running task's history while the tip would read it.
    if (static_cast<int>(data) != runningIndex) {
        const WCHAR* last = task->GetLastBackupTimeText();
        if (*last) {
            tip += u"\nLast backup was at ";
            tip += last;
        }
    }
    lstrcpynW(buffer, tip, InfoTipUnits);
}

// For a synchronisation task the folder is the first source's path rather than the line text, or
// empty when the task has no sources; otherwise it is the item's own text.
CString FolderToExplore(const CString& itemText, DWORD_PTR parentData)
{
    const BackupTask* parent = LiveTask(parentData);
    if (parent && parent->taskType == TaskSynchronize)
        return parent->items.empty() ? CString() : CString(parent->items.front().path);
    return itemText;
}
