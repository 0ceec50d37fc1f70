#pragma once
// What a task's name must be: it names the scheduled job, the desktop shortcut and the "/name"
// argument, so it is trimmed, never empty, a valid file name, and held by no other live task.
// A restored task keeps the name of the backup it was read from, so two tasks may share one; such
// a task keeps its name but gets neither a job nor a shortcut, which would be the other task's.

#include "platform/base/CString.h"

class BackupTask;

// Trims name in place; null when it may be used, else the message to show. self is the task
// being edited (it may keep its own name, even one another task holds), or null for a new one.
const WCHAR* TaskNameProblem(CString& name, const BackupTask* self);

// Another live task with that name (case aside, as job and shortcut files are found), or null.
const BackupTask* TaskHoldingName(const CString& name, const BackupTask* self);
// The message that refuses a schedule or a desktop icon to a name that holder also has.
CString SharedTaskNameMessage(const BackupTask& holder);
