#pragma once
// The new-task command's driver: the task-type chooser, then the backup, restore or
// synchronisation chain of pages; it alone turns the pages' values into a task of the list, logs
// it, schedules it, puts its shortcut on the desktop and its item into the task tree. The task
// settings dialog stores pages 2 and 3 through the same functions.

#include <vector>

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

class BackupTask;
class CTreeCtrl;
class SourceItem;
class WizardPageFactory;
struct DestinationValues;
struct MethodValues;
struct TreeItemHandle;
using HTREEITEM = TreeItemHandle*;

// What the driver needs of the task view.
class NewTaskWizardHost {
public:
    virtual ~NewTaskWizardHost() = default;
    // The paths dropped on the view, in drop order; the view's list is emptied.
    virtual std::vector<CString> TakeDroppedPaths() = 0;
    virtual CTreeCtrl& TaskTree() = 0;
    virtual HTREEITEM InsertTaskItem(HTREEITEM parent, BackupTask* task) = 0;
};

// Runs the whole command (ModalDialogFlag is held throughout).
void RunNewTaskWizard(NewTaskWizardHost& host, WizardPageFactory& pages);

// Dropped paths as sources: files (kind 3) first, then folders (kind 1), each in drop order and
// named as added ones are; answers how many were refused as too long.
int AddDroppedSources(const std::vector<CString>& paths, std::vector<SourceItem>& items);
// The task name without blanks, backslashes and '#': page 3's base archive name.
CString CleanedTaskName(const CString& name);
// The item a new task goes under: the selected group, the group of the selected task, else the root.
HTREEITEM NewTaskParentItem(CTreeCtrl& tree);
// The port text as a decimal number; 0 when it has none.
int PortFromText(const CString& text);
// Page 2's and page 3's values into the task, as the wizard and the task settings store them.
void StoreDestination(const DestinationValues& where, BackupTask& task);
void StoreMethod(const MethodValues& how, BackupTask& task);
