#pragma once
// The one line in the user's crontab that runs the job runner every minute for this prefix.
// The line carries a tag naming the prefix, so it is found again and no other line is touched.
// BRIMVALE_NO_CRONTAB (set and not "0") leaves the crontab alone; the tests always set it.

#include <filesystem>
#include <string>

namespace platform {

bool CrontabDisabled();
// The runner program: BRIMVALE_JOB_RUNNER, else "brimvale-jobrun" beside the running executable.
std::filesystem::path JobRunnerPath();
// "* * * * * BRIMVALE_PREFIX='<prefix>' '<runner>' # brimvale-job-runner <prefix>" (cron's % escaped).
std::string JobRunnerCrontabLine(const std::filesystem::path& runner, const std::filesystem::path& prefix);
// The crontab text with this prefix's tagged line replaced by line (removed when line is empty).
// Every other line stays as it was, in its place.
std::string MergeCrontab(const std::string& crontab, const std::filesystem::path& prefix, const std::string& line);

// False when the crontab could not be read or written (or is left alone: true then).
bool InstallJobRunnerLine();
bool RemoveJobRunnerLine();

} // namespace platform
