/*
 * Decides which saved jobs come due in a given minute and starts them under a supervisor process.
 * RunDueJobs lists and loads the jobs, converts the time to local time and asks TriggerFiresAt
 * about each trigger. It starts a due job with StartJobProgram and saves the minute into the job,
 * so a second run in the same minute skips it. TriggerFiresAt checks the dates and the time of day
 * itself and leaves the choice of day to DaySelected, which works on day numbers counted from
 * 1601-01-01.
 */
#include "platform/com/JobRunner.h"

#include <cstdlib>
#include <fcntl.h>
#include <csignal>
#include <ctime>
#include <spawn.h>
#include <sys/wait.h>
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
    // Whole days are the ticks of that midnight divided by the ticks in a day; -1 means the date
    // did not convert, which TriggerFiresAt treats as no match.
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
        // Counts days from the begin date: with an interval of 3 and a begin on day 100, days 100,
        // 103 and 106 match and day 101 does not.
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
        // Weeks are counted from the 1st: days 1 to 7 are the first week and days 8 to 14 the
        // second.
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
        // Windows paths ignore case, so the job's program is recognised as this executable however
        // its path is spelled.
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
    // Relies on the event trigger types being numbered after the time-based ones.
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
        // Example: a start of 09:00 with MinutesInterval 15 and MinutesDuration 60 fires at 09:00,
        // 09:15, 09:30 and 09:45; at 10:00 since is 60, which is not below the duration. A zero
        // interval allows only the start minute.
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
    // The application is quoted so that a path with blanks stays one argument; that first argument
    // is then replaced by the host program.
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
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // Process group 0 makes the job the leader of a new group whose id is its pid, which lets
    // kill(-pid) reach the job and any processes it starts.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    const DWORD limit = job.maxRunTime;

    // A supervisor of its own runs the job: in a session apart from the runner, without the
    // runner's output (cron would hold it open, and mail it, until the job ends), and ends the
    // job's process group when it outlives its maximum run time.
    pid_t supervisor = fork();
    // The runner's side; when fork fails, this same branch returns -1.
    if (supervisor != 0) {
        posix_spawnattr_destroy(&attributes);
        return supervisor;
    }
    setsid();
    int devNull = ::open("/dev/null", O_RDWR);
    if (devNull >= 0) {
        // The job inherits these descriptors, so neither it nor the supervisor writes to the
        // runner's output.
        dup2(devNull, 0);
        dup2(devNull, 1);
        dup2(devNull, 2);
        if (devNull > 2)
            ::close(devNull);
    }
    pid_t pid = -1;
    if (posix_spawn(&pid, program.c_str(), nullptr, &attributes, argv.data(), environ) != 0)
        _exit(127);
    if (limit == INFINITE) {
        waitpid(pid, nullptr, 0);
        _exit(0);
    }
    timespec started{}, now{};
    clock_gettime(CLOCK_MONOTONIC, &started);
    for (;;) {
        if (waitpid(pid, nullptr, WNOHANG) == pid)
            _exit(0);
        clock_gettime(CLOCK_MONOTONIC, &now);
        const std::int64_t elapsed =
            (now.tv_sec - started.tv_sec) * 1000 + (now.tv_nsec - started.tv_nsec) / 1000000;
        // Elapsed milliseconds on the monotonic clock, which does not jump when the wall clock is
        // set, compared with maxRunTime, which is also in milliseconds.
        if (elapsed >= limit)
            break;
        timespec pause{0, 50 * 1000 * 1000};
        nanosleep(&pause, nullptr);
    }
    kill(-pid, SIGTERM);
    // After SIGTERM the job gets 100 checks 50 ms apart, about five seconds, to end before
    // SIGKILL.
    for (int i = 0; i < 100; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid)
            _exit(0);
        timespec pause{0, 50 * 1000 * 1000};
        nanosleep(&pause, nullptr);
    }
    kill(-pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    _exit(0);
}

int RunDueJobs(std::int64_t nowTicks, std::vector<int>* started)
{
    FILETIME utc = TicksToFileTime(nowTicks), local{};
    SYSTEMTIME now{};
    // Triggers are in local time, so the UTC instant is converted before matching; a failed
    // conversion starts nothing.
    if (!FileTimeToLocalFileTime(&utc, &local) || !FileTimeToSystemTime(&local, &now))
        return 0;
    const std::int64_t minute = MinuteOf(nowTicks);
    int count = 0;
    for (const std::u16string& name : ListJobs()) {
        JobRecord job;
        // A job already started in this minute is skipped, so a runner started twice within one
        // minute does not start it twice.
        if (!LoadJob(name, job) || MinuteOf(job.lastRunTicks) == minute)
            continue;
        bool due = false;
        for (const TASK_TRIGGER& trigger : job.triggers)
            due = due || TriggerFiresAt(trigger, now);
        if (!due)
            continue;
        int pid = StartJobProgram(job);
        // A job that fails to start is not marked, so a later run in the same minute tries it
        // again.
        if (pid < 0)
            continue;
        job.lastRunTicks = minute;
        // The saved minute is what the check above reads on the next run.
        SaveJob(name, job);
        if (started)
            started->push_back(pid);
        ++count;
    }
    return count;
}

} // namespace platform
