#include "platform/com/JobRunner.h"

#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/base/CString.h"
#include "platform/base/Clock.h"
#include "platform/base/CommandLine.h"
#include "platform/base/LocalMemory.h"
#include "platform/base/Time.h"
#include "platform/base/Utf.h"
#include "platform/com/JobFolder.h"
#include "platform/files/ModulePath.h"
#include "platform/files/PathResolver.h"

extern char** environ;

namespace platform {
namespace {

constexpr std::int64_t TicksPerMinute = 60 * TicksPerSecond;

// Days since 1601-01-01 of a civil date (the proleptic Gregorian calendar, as FILETIME counts).
std::int64_t DayNumber(int year, int month, int day)
{
    SYSTEMTIME date{};
    date.wYear = static_cast<WORD>(year);
    date.wMonth = static_cast<WORD>(month);
    date.wDay = static_cast<WORD>(day);
    FILETIME time{};
    if (!SystemTimeToFileTime(&date, &time))
        return -1;
    return FileTimeToTicks(time) / (24 * 60 * TicksPerMinute);
}

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

bool DaySelected(const TASK_TRIGGER& trigger, const SYSTEMTIME& now, std::int64_t today, std::int64_t begin)
{
    const WORD weekdayBit = static_cast<WORD>(1u << now.wDayOfWeek);
    const WORD monthBit = static_cast<WORD>(1u << (now.wMonth - 1));
    switch (trigger.TriggerType) {
    case TASK_TIME_TRIGGER_ONCE:
        return today == begin;
    case TASK_TIME_TRIGGER_DAILY:
        return trigger.Type.Daily.DaysInterval != 0 && (today - begin) % trigger.Type.Daily.DaysInterval == 0;
    case TASK_TIME_TRIGGER_WEEKLY: {
        if (trigger.Type.Weekly.WeeksInterval == 0 || !(trigger.Type.Weekly.rgfDaysOfTheWeek & weekdayBit))
            return false;
        // Weeks run Sunday to Saturday; day 0 (1601-01-01) was a Monday.
        std::int64_t beginWeek = (begin + 1) / 7, thisWeek = (today + 1) / 7;
        return (thisWeek - beginWeek) % trigger.Type.Weekly.WeeksInterval == 0;
    }
    case TASK_TIME_TRIGGER_MONTHLYDATE:
        return (trigger.Type.MonthlyDate.rgfMonths & monthBit) &&
               (trigger.Type.MonthlyDate.rgfDays & (1u << (now.wDay - 1)));
    case TASK_TIME_TRIGGER_MONTHLYDOW: {
        const MONTHLYDOW& dow = trigger.Type.MonthlyDOW;
        if (!(dow.rgfMonths & monthBit) || !(dow.rgfDaysOfTheWeek & weekdayBit))
            return false;
        if (dow.wWhichWeek == TASK_LAST_WEEK)
            return now.wDay + 7 > DaysInMonth(now.wYear, now.wMonth);
        return dow.wWhichWeek >= TASK_FIRST_WEEK && (now.wDay - 1) / 7 + 1 == dow.wWhichWeek;
    }
    default:
        return false;
    }
}

std::int64_t MinuteOf(std::int64_t ticks) { return ticks - ticks % TicksPerMinute; }

std::string HostProgram(const std::u16string& application)
{
    WCHAR self[MAX_PATH];
    DWORD length = GetModuleFileNameW(nullptr, self, MAX_PATH);
    if (length > 0 && length < MAX_PATH) {
        CString ownPath(self);
        if (ownPath.CompareNoCase(application.c_str()) == 0) {
            if (const char* program = std::getenv("BRIMVALE_PROGRAM"); program && *program)
                return program;
            std::error_code ec;
            return (std::filesystem::read_symlink("/proc/self/exe", ec).parent_path() / "brimvale-backup").string();
        }
    }
    auto host = ResolvePath(application.c_str());
    return host ? host->string() : std::string();
}

} // namespace

bool TriggerFiresAt(const TASK_TRIGGER& trigger, const SYSTEMTIME& now)
{
    if (!IsValidTaskTrigger(trigger) || (trigger.rgFlags & TASK_TRIGGER_FLAG_DISABLED))
        return false;
    if (trigger.TriggerType >= TASK_EVENT_TRIGGER_ON_IDLE)
        return false;
    const std::int64_t today = DayNumber(now.wYear, now.wMonth, now.wDay);
    const std::int64_t begin = DayNumber(trigger.wBeginYear, trigger.wBeginMonth, trigger.wBeginDay);
    if (today < 0 || begin < 0 || today < begin)
        return false;
    if ((trigger.rgFlags & TASK_TRIGGER_FLAG_HAS_END_DATE) &&
        today > DayNumber(trigger.wEndYear, trigger.wEndMonth, trigger.wEndDay))
        return false;
    const int minuteOfDay = now.wHour * 60 + now.wMinute;
    const int start = trigger.wStartHour * 60 + trigger.wStartMinute;
    if (minuteOfDay < start)
        return false;
    const int since = minuteOfDay - start;
    if (since != 0) {
        if (trigger.MinutesInterval == 0 || static_cast<DWORD>(since) >= trigger.MinutesDuration ||
            since % trigger.MinutesInterval != 0)
            return false;
    }
    return DaySelected(trigger, now, today, begin);
}

int StartJobProgram(const JobRecord& job)
{
    const std::string program = HostProgram(job.application);
    if (program.empty() || ::access(program.c_str(), X_OK) != 0)
        return -1;
    std::u16string commandLine = u"\"" + job.application + u"\" " + job.parameters;
    int count = 0;
    LPWSTR* args = CommandLineToArgvW(commandLine.c_str(), &count);
    if (!args)
        return -1;
    std::vector<std::string> argStrings{program};
    for (int i = 1; i < count; ++i)
        argStrings.push_back(ToUtf8(args[i]));
    LocalFree(args);
    std::vector<char*> argv;
    for (auto& arg : argStrings)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    // The job runs on its own: in a session of its own and without the runner's output, which
    // cron would otherwise hold open (and mail) until the job ends.
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    pid_t pid = -1;
    int error = posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return error == 0 ? pid : -1;
}

int RunDueJobs(std::int64_t nowTicks, std::vector<int>* started)
{
    FILETIME utc = TicksToFileTime(nowTicks), local{};
    SYSTEMTIME now{};
    if (!FileTimeToLocalFileTime(&utc, &local) || !FileTimeToSystemTime(&local, &now))
        return 0;
    const std::int64_t minute = MinuteOf(nowTicks);
    int count = 0;
    for (const std::u16string& name : ListJobs()) {
        JobRecord job;
        if (!LoadJob(name, job) || MinuteOf(job.lastRunTicks) == minute)
            continue;
        bool due = false;
        for (const TASK_TRIGGER& trigger : job.triggers)
            due = due || TriggerFiresAt(trigger, now);
        if (!due)
            continue;
        int pid = StartJobProgram(job);
        if (pid < 0)
            continue;
        job.lastRunTicks = minute;
        SaveJob(name, job);
        if (started)
            started->push_back(pid);
        ++count;
    }
    return count;
}

} // namespace platform
