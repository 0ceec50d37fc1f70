#pragma once
// The job runner: started every minute (by the crontab line), it starts each saved job one of
// whose triggers comes due in the current minute of local time, once per minute.

#include <cstdint>
#include <vector>

#include "platform/base/WinTypes.h"
#include "platform/com/JobFile.h"

namespace platform {

// Whether the trigger starts its job at this minute (local time; seconds are ignored): on or
// after the begin date, not after the end date when it has one, at the start time (or a repetition
// of it within the duration, the same day), on a day the type selects. Disabled triggers and the
// event triggers (idle, start-up, logon) never come due here.
bool TriggerFiresAt(const TASK_TRIGGER& trigger, const SYSTEMTIME& localTime);

// Starts the job's program with its parameters (split with the shell's rules). The program is a
// Windows path; the program's own executable runs as BRIMVALE_PROGRAM, else "brimvale-backup"
// beside the runner. A supervisor process runs it and ends it (its whole process group) when it
// runs longer than its maximum run time (INFINITE: no limit); the supervisor ends with the job.
// The supervisor's process id, or -1 when the program could not be started.
int StartJobProgram(const JobRecord& job);

// Runs the due jobs of nowTicks (a FILETIME, UTC) and marks them run for that minute; the ids of
// the processes started go to started when it is not null. The number of jobs started.
int RunDueJobs(std::int64_t nowTicks, std::vector<int>* started = nullptr);

} // namespace platform
