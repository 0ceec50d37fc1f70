#pragma once
// What the task tests share: the tasks file's host path, Windows paths for host files, and a
// task of each type with every field set.

#include <filesystem>
#include <string>

#include "engine/BackupTask.h"
#include "platform/base/CString.h"

namespace taskstest {

// The host file behind the tasks file path in the program's folder (its folder is created).
std::filesystem::path TasksFileHost();
// The program's name for a host path (Z: is the host root).
CString WindowsPath(const std::filesystem::path& host);
SYSTEMTIME Time(WORD year, WORD month, WORD day, WORD hour, WORD minute, WORD second = 0);
// Fills every field of task with values that differ from the defaults, for the given type.
void FillTask(BackupTask& task, int type);
// Field-by-field equality with a readable failure.
void ExpectSameTask(const BackupTask& expected, const BackupTask& actual);

} // namespace taskstest
