#pragma once
// The scheduler's job folder, C:\WINDOWS\Tasks of the prefix: one "<name>.job" file per job.
// Saving the first job installs the runner's crontab line, deleting the last removes it.

#include <filesystem>
#include <string>
#include <vector>

#include "platform/com/JobFile.h"

namespace platform {

// The host folder, created when missing; empty when it cannot be had.
std::filesystem::path JobFolder();
// Job names are file names: not empty, none of \ / : * ? " < > | or control characters, and
// short enough for the host's file names.
bool IsValidJobName(const std::u16string& name);
std::filesystem::path JobFilePath(const std::u16string& name);
bool JobExists(const std::u16string& name);
// Names of the saved jobs, sorted.
std::vector<std::u16string> ListJobs();
bool LoadJob(const std::u16string& name, JobRecord& job);
// Written whole to a temporary file first (mode 0600), then renamed into place.
bool SaveJob(const std::u16string& name, const JobRecord& job);
bool DeleteJob(const std::u16string& name);

} // namespace platform
