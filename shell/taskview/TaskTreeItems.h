#pragma once
// What the task tree shows of a task: its item's image, the lines under it, its info tip, and
// the folder an item stands for. Items carry a task's slot index, or one of the values of TaskTreeIds.h.

#include <vector>

#include "platform/base/CString.h"
#include "resources/TaskTreeIds.h"
#include "shell/taskview/TaskTree.h"

class BackupTask;

int TaskImage(const BackupTask& task);
int SourceLineImage(int kind);

struct TaskLine {
    CString text;
    int image = ImageFile;
};
// A line per source item of a backup or restore task; one line for a synchronisation.
std::vector<TaskLine> TaskLines(const BackupTask& task);

// The task of the slot, with its lines, appended under parent and expanded; null for an empty slot.
HTREEITEM InsertTaskItem(TaskTree& tree, HTREEITEM parent, int index);
// Appends the task's lines under its item (InsertTaskItem, and Modify after a change).
void InsertTaskLines(TaskTree& tree, HTREEITEM item, const BackupTask& task);
// Every live task at the root, in slot order.
void RebuildFlatTree(TaskTree& tree);

// The tip buffer of the view holds this many units, the terminator included.
constexpr int InfoTipUnits = 255;
// The tip of an item with this data into buffer (InfoTipUnits). runningIndex is the task a worker
// is running (-1 when none): its history is being written, so its tip stays short.
void GetItemInfoTip(DWORD_PTR data, int runningIndex, WCHAR* buffer);

// The folder "Explore selected folder" opens for an item with the folder image: the text of a
// source line, or the first folder of the synchronisation whose line it is.
CString FolderToExplore(const CString& itemText, DWORD_PTR parentData);
