/*
 * Checks a task name a dialog is about to store and finds another task that already holds it.
 * TaskNameProblem trims the caller's string in place, so a dialog that writes the string back
 * shows the trimmed name.
 */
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
        // The name is refused at the first character below 32 or at any of the nine reserved
        // file-name characters.
        if (c < 32 || CString(u"\\/:*?\"<>|").Find(c) >= 0)
            return u"Task name cannot contain any of these characters: \\ / : * ? \" < > |";
    }
    // A name the task already has is its own, even where a restored task shares it.
    if (self && name.Compare(self->taskName) == 0)
        return nullptr;
    // Reached only when the name differs from self's own, even if only in case. If self is "Docs"
    // and another task is "docs", renaming self to "DOCS" is refused.
    if (TaskHoldingName(name, self))
        return u"A task with this name already exists";
    return nullptr;
}

const BackupTask* TaskHoldingName(const CString& name, const BackupTask* self)
{
    for (int i = 0; i < theTasksList.GetSlotCount(); ++i) {
        BackupTask* task = theTasksList.GetTask(i);
        // Null slots are skipped, and self is never its own holder. The first match in slot order
        // is returned.
        if (task && task != self && task->taskName.CompareNoCase(name) == 0)
            return task;
    }
    return nullptr;
}

CString SharedTaskNameMessage(const BackupTask& holder)
{
    CString message;
    message.Format(u"The task \"%s\" has the same name: a task needs a name of its own to be scheduled or to "
                   u"get a desktop icon",
        holder.taskName.GetString());
    return message;
}
