// The job runner: which minutes a trigger comes due in, and starting due jobs once each.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/base/Clock.h"
#include "platform/base/Time.h"
#include "platform/base/Utf.h"
#include "platform/com/JobFolder.h"
#include "platform/com/JobRunner.h"
#include "platform/files/PrefixLayout.h"
#include "tests/support/TestSupport.h"
#include "tests/schedule/ScheduleTestSupport.h"

namespace {

namespace fs = std::filesystem;
using scheduletest::RecordingProgram;

// Tests the job runner in two parts. TriggerFiresAt decides whether a trigger is due in a given
// minute. RunDueJobs starts every saved job that is due at a tick count, collects the process ids
// it started and returns how many it started. The helpers build triggers of each recurrence type
// with fixed begin days and start times, and Ticks packs a FILETIME into the single 64-bit count
// that RunDueJobs takes. Saved jobs run a recording program whose Runs text lists each run's
// argument followed by a --- line, and WaitAll reaps the started processes before that text is
// read.
TASK_TRIGGER Trigger(TASK_TRIGGER_TYPE type, int year, int month, int day, int hour, int minute)
{
    TASK_TRIGGER trigger{};
    trigger.cbTriggerSize = sizeof trigger;
    trigger.wBeginYear = static_cast<WORD>(year);
    trigger.wBeginMonth = static_cast<WORD>(month);
    trigger.wBeginDay = static_cast<WORD>(day);
    trigger.wStartHour = static_cast<WORD>(hour);
    trigger.wStartMinute = static_cast<WORD>(minute);
    trigger.TriggerType = type;
    return trigger;
}

TASK_TRIGGER Daily(int interval)
{
    // Daily triggers start at 10:30 on the helper's begin day.
    TASK_TRIGGER trigger = Trigger(TASK_TIME_TRIGGER_DAILY, 2026, 1, 15, 10, 30);
    trigger.Type.Daily.DaysInterval = static_cast<WORD>(interval);
    return trigger;
}

TASK_TRIGGER Weekly(WORD days)
{
    TASK_TRIGGER trigger = Trigger(TASK_TIME_TRIGGER_WEEKLY, 2026, 1, 15, 8, 0);
    trigger.Type.Weekly.WeeksInterval = 1;
    trigger.Type.Weekly.rgfDaysOfTheWeek = days;
    return trigger;
}

TASK_TRIGGER MonthlyDate(DWORD days, WORD months)
{
    // Monthly-by-date triggers start at 23:59, the last minute of the day.
    TASK_TRIGGER trigger = Trigger(TASK_TIME_TRIGGER_MONTHLYDATE, 2026, 1, 1, 23, 59);
    trigger.Type.MonthlyDate.rgfDays = days;
    trigger.Type.MonthlyDate.rgfMonths = months;
    return trigger;
}

TASK_TRIGGER MonthlyDow(WORD week, WORD days)
{
    TASK_TRIGGER trigger = Trigger(TASK_TIME_TRIGGER_MONTHLYDOW, 2026, 1, 1, 7, 0);
    trigger.Type.MonthlyDOW.wWhichWeek = week;
    trigger.Type.MonthlyDOW.rgfDaysOfTheWeek = days;
    trigger.Type.MonthlyDOW.rgfMonths = 0xFFF;
    return trigger;
}

SYSTEMTIME At(int year, int month, int day, int hour, int minute)
{
    // Through FILETIME, so the weekday is the calendar's.
    SYSTEMTIME time{};
    time.wYear = static_cast<WORD>(year);
    time.wMonth = static_cast<WORD>(month);
    time.wDay = static_cast<WORD>(day);
    time.wHour = static_cast<WORD>(hour);
    time.wMinute = static_cast<WORD>(minute);
    FILETIME file{};
    SystemTimeToFileTime(&time, &file);
    FileTimeToSystemTime(&file, &time);
    return time;
}

struct FireCase {
    const char* what;
    TASK_TRIGGER trigger;
    SYSTEMTIME when;
    bool fires;
};

TEST(TriggerFiresAt, EachRecurrenceComesDueOnItsDaysAtItsStartTime)
{
    TASK_TRIGGER ended = Daily(1);
    ended.rgFlags = TASK_TRIGGER_FLAG_HAS_END_DATE;
    ended.wEndYear = 2026;
    ended.wEndMonth = 1;
    ended.wEndDay = 20;
    TASK_TRIGGER disabled = Daily(1);
    disabled.rgFlags = TASK_TRIGGER_FLAG_DISABLED;
    TASK_TRIGGER repeated = Daily(1);
    // Repeating every 30 minutes for 120 minutes from 10:30 makes 11:30 due (60 minutes in) and
    // 11:45 not due (not a multiple of 30). 12:30 is not due either, since the end of the duration
    // is excluded.
    repeated.MinutesDuration = 120;
    repeated.MinutesInterval = 30;
    TASK_TRIGGER idle = Daily(1);
    // Only the trigger type changes, so the idle event trigger is not due even at the daily start
    // time.
    idle.TriggerType = TASK_EVENT_TRIGGER_ON_IDLE;

    // Every 2 days from the begin day, one day after is not due and two days after is. A
    // 31st-of-month trigger is not due on the 28th of a month without a 31st, so it does not move
    // to that month's last day.
    const FireCase cases[] = {
        {"once, on its date", Trigger(TASK_TIME_TRIGGER_ONCE, 2026, 1, 15, 10, 30), At(2026, 1, 15, 10, 30), true},
        {"once, a day later", Trigger(TASK_TIME_TRIGGER_ONCE, 2026, 1, 15, 10, 30), At(2026, 1, 16, 10, 30), false},
        {"daily, first day", Daily(1), At(2026, 1, 15, 10, 30), true},
        {"daily, a minute early", Daily(1), At(2026, 1, 15, 10, 29), false},
        {"daily, a minute late", Daily(1), At(2026, 1, 15, 10, 31), false},
        {"daily, before the begin date", Daily(1), At(2026, 1, 14, 10, 30), false},
        {"daily, weeks later", Daily(1), At(2026, 3, 1, 10, 30), true},
        {"every 2 days, odd day", Daily(2), At(2026, 1, 16, 10, 30), false},
        {"every 2 days, even day", Daily(2), At(2026, 1, 17, 10, 30), true},
        {"daily, until its end date", ended, At(2026, 1, 20, 10, 30), true},
        {"daily, after its end date", ended, At(2026, 1, 21, 10, 30), false},
        {"disabled", disabled, At(2026, 1, 15, 10, 30), false},
        {"repeated within the duration", repeated, At(2026, 1, 15, 11, 30), true},
        {"between repetitions", repeated, At(2026, 1, 15, 11, 45), false},
        {"at the end of the duration", repeated, At(2026, 1, 15, 12, 30), false},
        {"idle trigger", idle, At(2026, 1, 15, 10, 30), false},
        {"weekly Mon+Fri, Friday", Weekly(TASK_MONDAY | TASK_FRIDAY), At(2026, 1, 16, 8, 0), true},
        {"weekly Mon+Fri, Saturday", Weekly(TASK_MONDAY | TASK_FRIDAY), At(2026, 1, 17, 8, 0), false},
        {"weekly Mon+Fri, Monday", Weekly(TASK_MONDAY | TASK_FRIDAY), At(2026, 1, 19, 8, 0), true},
        {"weekly Mon+Fri, Monday before begin", Weekly(TASK_MONDAY | TASK_FRIDAY), At(2026, 1, 12, 8, 0), false},
        {"weekly Thursday, begin day", Weekly(TASK_THURSDAY), At(2026, 1, 15, 8, 0), true},
        {"monthly 31st, January", MonthlyDate(0x40000000, 0xFFF), At(2026, 1, 31, 23, 59), true},
        {"monthly 31st, 30th", MonthlyDate(0x40000000, 0xFFF), At(2026, 1, 30, 23, 59), false},
        {"monthly 31st, end of February", MonthlyDate(0x40000000, 0xFFF), At(2026, 2, 28, 23, 59), false},
        {"monthly 31st, March", MonthlyDate(0x40000000, 0xFFF), At(2026, 3, 31, 23, 59), true},
        {"monthly 31st of January only, March", MonthlyDate(0x40000000, TASK_JANUARY), At(2026, 3, 31, 23, 59), false},
        {"monthly 1st and 15th, 15th", MonthlyDate(0x4001, 0xFFF), At(2026, 6, 15, 23, 59), true},
        {"last Friday, January 30", MonthlyDow(TASK_LAST_WEEK, TASK_FRIDAY), At(2026, 1, 30, 7, 0), true},
        {"last Friday, January 23", MonthlyDow(TASK_LAST_WEEK, TASK_FRIDAY), At(2026, 1, 23, 7, 0), false},
        {"first Monday, January 5", MonthlyDow(TASK_FIRST_WEEK, TASK_MONDAY), At(2026, 1, 5, 7, 0), true},
        {"first Monday, January 12", MonthlyDow(TASK_FIRST_WEEK, TASK_MONDAY), At(2026, 1, 12, 7, 0), false},
    };
    for (const FireCase& c : cases)
        EXPECT_EQ(platform::TriggerFiresAt(c.trigger, c.when), c.fires) << c.what;
}

void WaitAll(const std::vector<int>& pids)
{
    for (int pid : pids) {
        int status = 0;
        waitpid(pid, &status, 0);
    }
}

std::int64_t Ticks(int year, int month, int day, int hour, int minute)
{
    SYSTEMTIME time = At(year, month, day, hour, minute);
    FILETIME file{};
    SystemTimeToFileTime(&time, &file);
    // FILETIME's two 32-bit halves, joined high to low.
    return (static_cast<std::int64_t>(file.dwHighDateTime) << 32) | file.dwLowDateTime;
}

TEST(JobRunner, StartsADueJobOncePerMinuteWithItsParameters)
{
    RecordingProgram program;
    platform::JobRecord job;
    job.application = program.windowsPath;
    job.parameters = u"/\"Weekly Docs\"";
    TASK_TRIGGER trigger = Daily(1);
    trigger.wStartHour = 10;
    trigger.wStartMinute = 0;
    job.triggers = {trigger};
    // SaveJob writes the job into the job folder, where RunDueJobs finds it.
    ASSERT_TRUE(platform::SaveJob(u"Backup task Weekly Docs from Brimvale Backup", job));

    std::vector<int> started;
    // A minute before the start time nothing is due; at 10:00 exactly one job starts.
    EXPECT_EQ(platform::RunDueJobs(Ticks(2026, 1, 15, 9, 59), &started), 0);
    EXPECT_EQ(platform::RunDueJobs(Ticks(2026, 1, 15, 10, 0), &started), 1);
    WaitAll(started);
    // The quotes around the task name are gone from the recorded argument.
    EXPECT_EQ(program.Runs(), "/Weekly Docs\n---\n");

    // The same minute again (the runner started twice, or late): not again.
    started.clear();
    // Thirty seconds into the same minute counts as the same minute, so the job is not started a
    // second time.
    EXPECT_EQ(platform::RunDueJobs(Ticks(2026, 1, 15, 10, 0) + 30 * platform::TicksPerSecond, &started), 0);
    // The next day's 10:00 is due again.
    EXPECT_EQ(platform::RunDueJobs(Ticks(2026, 1, 16, 10, 0), &started), 1);
    WaitAll(started);
    EXPECT_EQ(program.Runs(), "/Weekly Docs\n---\n/Weekly Docs\n---\n");
}

TEST(JobRunner, NothingStartsBeforeTheBeginDate)
{
    RecordingProgram program;
    platform::JobRecord job;
    job.application = program.windowsPath;
    TASK_TRIGGER trigger = Daily(1);
    // The begin day is moved one day later than the helper's.
    trigger.wBeginDay = 16;
    trigger.wStartHour = 10;
    trigger.wStartMinute = 0;
    job.triggers = {trigger};
    ASSERT_TRUE(platform::SaveJob(u"later", job));

    std::vector<int> started;
    // At the clock's current reading nothing starts; at the new begin day's 10:00 one job does.
    EXPECT_EQ(platform::RunDueJobs(platform::ClockNow(), &started), 0);
    EXPECT_EQ(platform::RunDueJobs(Ticks(2026, 1, 16, 10, 0), &started), 1);
    WaitAll(started);
    // No parameters were saved, so only the run separator is recorded.
    EXPECT_EQ(program.Runs(), "---\n");
}

TEST(JobRunner, AJobWhoseProgramIsMissingOrWhoseFileIsDamagedIsSkipped)
{
    RecordingProgram program;
    platform::JobRecord job;
    job.application = u"C:\\jobs\\missing.exe";
    TASK_TRIGGER trigger = Daily(1);
    trigger.wStartHour = 10;
    trigger.wStartMinute = 0;
    job.triggers = {trigger};
    ASSERT_TRUE(platform::SaveJob(u"missing", job));
    // This file has an Application line with no value and no trigger line; it must be skipped
    // without stopping the other jobs.
    testsupport::WriteFile(platform::JobFolder() / "damaged.job", "BrimvaleJob 1\nApplication=");
    job.application = program.windowsPath;
    ASSERT_TRUE(platform::SaveJob(u"present", job));

    std::vector<int> started;
    // Of the three job files, only the one whose program exists starts.
    EXPECT_EQ(platform::RunDueJobs(platform::ClockNow(), &started), 1);
    WaitAll(started);
    EXPECT_EQ(program.Runs(), "---\n");
}

TEST(JobRunner, AJobLongerThanItsMaximumRunTimeIsEnded)
{
    const fs::path output = testsupport::ScratchFolder("limit") / "out.txt";
    const fs::path script = platform::DriveCFolder() / "jobs" / "slow.sh";
    // The script records a start, sleeps 60 seconds and only then records a finish.
    testsupport::WriteFile(script, "#!/bin/sh\necho started >> '" + output.string() + "'\nsleep 60\necho finished >> '" +
                                       output.string() + "'\n");
    // The script is made executable so the job can be started at all.
    fs::permissions(script, fs::perms::owner_all);
    platform::JobRecord job;
    job.application = u"C:\\jobs\\slow.sh";
    // A maximum run time of 1000, far short of the script's 60-second sleep.
    job.maxRunTime = 1000;
    TASK_TRIGGER trigger = Daily(1);
    trigger.wStartHour = 10;
    trigger.wStartMinute = 0;
    job.triggers = {trigger};
    ASSERT_TRUE(platform::SaveJob(u"slow", job));

    std::vector<int> started;
    ASSERT_EQ(platform::RunDueJobs(platform::ClockNow(), &started), 1);
    // The supervisor ends when the job has been ended, long before the job's own minute.
    WaitAll(started);
    // Only the start line is there, because the job was ended before it could record its finish.
    EXPECT_EQ(testsupport::ReadFile(output), "started\n");
}

} // namespace
