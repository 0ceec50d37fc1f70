#include "dialogs/TaskNameRules.h"

#include "engine/BackupTask.h"
#include "engine/BackupTasksList.h"

const WCHAR* TaskNameProblem(CString& name, const BackupTask* self)
{
    name.Trim();
    if (name.IsEmpty())
        return u"Task name cannot be empty";
    for (int i = 0; i < name.GetLength(); ++i) {
        WCHAR c = name[i];
        if (c < 32 || CString(u"\\/:*?\"<>|").Find(c) >= 0)
            return u"Task name cannot contain any of these characters: \\ / : * ? \" < > |";
    }
    for (int i = 0; i < theTasksList.GetSlotCount(); ++i) {
        BackupTask* task = theTasksList.GetTask(i);
        if (task && task != self && task->taskName.CompareNoCase(name) == 0)
            return u"A task with this name already exists";
    }
    return nullptr;
}
