#pragma once
// One scheduled job as the job folder keeps it: a small UTF-8 text file, a "key=value" line per
// field, the triggers as their 48-byte records in hexadecimal. The account's password is not
// kept: jobs run as the host user who owns the job folder.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/com/TaskTrigger.h"

namespace platform {

struct JobRecord {
    std::u16string application;
    std::u16string parameters;
    DWORD maxRunTime = 72 * 60 * 60 * 1000; // the scheduler's default, 72 hours
    std::u16string accountName;
    std::vector<TASK_TRIGGER> triggers;
    // The minute the runner last started the job (FILETIME ticks, UTC); 0 when never.
    std::int64_t lastRunTicks = 0;
};

// Jobs hold no more triggers than this, and a job file is never longer than this.
constexpr size_t MaxJobTriggers = 64;
constexpr size_t MaxJobFileBytes = 64 * 1024;

std::string WriteJobText(const JobRecord& job);
// False for anything but a whole, well-formed job text (the record is then unspecified).
bool ReadJobText(std::string_view text, JobRecord& job);

} // namespace platform
