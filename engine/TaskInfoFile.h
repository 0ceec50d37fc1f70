#pragma once
// The task-parameters file ("TSK"): an XmlPropertyBag file with the root "programSettings" and
// one section "TaskParameters", left beside every successful backup, from which a restore task
// can be set up from the backup alone. It holds no accounts, passwords, recurrence, filters or
// mail address.

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

class BackupTask;
class CFtpLink;

// Where BackupTask::ReadTaskInfoFile finds the file.
enum TaskInfoSource : int { TaskInfoLocal = 1, TaskInfoFtp = 2 };

// Writes the file of a run that has just succeeded: into the destination folder for the run
// time, or uploaded through the link below its base folder. Logs and returns false on failure.
bool WriteTaskInfoFile(const BackupTask& task, CFtpLink* link, const SYSTEMTIME* runTime);

// The "taskName" of a local task-parameters file; empty when the file or the key is missing.
// A buffer of this thread's that the next call overwrites.
const WCHAR* ReadTaskNameFromInfoFile(const WCHAR* path);

// The file's name for a task: the task name with the characters a Windows file name cannot hold
// replaced by "_", and the extension "TSK".
CString TaskInfoFileName(const WCHAR* taskName);
