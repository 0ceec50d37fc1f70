#pragma once
// What a task's name must be: it names the scheduled job, the desktop shortcut and the "/name"
// argument, so it is trimmed, never empty, a valid file name, and held by no other live task.

#include "platform/base/CString.h"

class BackupTask;

// Trims name in place; null when it may be used, else the message to show. self is the task
// being edited (it may keep its own name), or null for a new one.
const WCHAR* TaskNameProblem(CString& name, const BackupTask* self);
