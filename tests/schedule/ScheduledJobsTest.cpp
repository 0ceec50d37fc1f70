// A recurring task's scheduled job: its name, program, parameters, limit, account and trigger;
// creating, replacing and deleting it; and every failure a warning with a false result.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/BackupTask.h"
#include "engine/BackupTasksList.h"
#include "logsink/LogSink.h"
#include "platform/base/Clock.h"
#include "platform/base/Utf.h"
#include "platform/com/JobRunner.h"
#include "platform/files/PrefixLayout.h"
#include "tests/schedule/ScheduleTestSupport.h"

namespace {

namespace fs = std::filesystem;
using scheduletest::JobNameOf;

// The single warning ScheduleTaskJob logs for every refused trigger and for a failed save alike,
// so the log alone cannot tell those two apart; its two leading spaces are part of the logged
// text.
const char16_t TriggerWarning[] = u"  Warning: cannot set recurrency settings, maybe the date is wrong";

// The seconds are set, but TASK_TRIGGER has no seconds field, so the triggers expected below carry
// only the hour and minute.
SYSTEMTIME Start(int year, int month, int day, int hour, int minute)
{
    SYSTEMTIME time{};
    time.wYear = static_cast<WORD>(year);
    time.wMonth = static_cast<WORD>(month);
    time.wDay = static_cast<WORD>(day);
    time.wHour = static_cast<WORD>(hour);
    time.wMinute = static_cast<WORD>(minute);
    time.wSecond = 41;
    return time;
}

// The base task every test changes: destDataSeg becomes the job's account name, and
// RecurDatePattern is copied unchanged into the weekly trigger's day mask.
BackupTask WeeklyDocs()
{
    BackupTask task;
    task.taskType = TaskBackup;
    task.taskName = u"Weekly Docs";
    task.RecurMode = RecurWeekly;
    task.RecurDatePattern = 0x22;
    task.recurStart = Start(2026, 1, 20, 22, 5);
    task.destDataSeg = u"WORKGROUP\\backup";
    task.destDataOffset = u"pa55";
    return task;
}

// Reads back the job under the name GetSchedulerJobName gives; if no such job was saved, the
// expectation fails and a default record comes back.
platform::JobRecord LoadJobOf(const BackupTask& task)
{
    platform::JobRecord job;
    EXPECT_TRUE(platform::LoadJob(JobNameOf(task.taskName.Text()), job));
    return job;
}

// apartment is declared before log, so COM is set up before the capture starts and is torn down
// after it ends.
class ScheduledJobs : public ::testing::Test {
protected:
    scheduletest::ComApartment apartment;
    shell::LogCapture log;
};

TEST_F(ScheduledJobs, TheJobIsNamedAfterTheTask)
{
    CString name;
    WeeklyDocs().GetSchedulerJobName(name);
    EXPECT_EQ(name.Text(), u"Backup task Weekly Docs from Brimvale Backup");
}

TEST_F(ScheduledJobs, TheJobStartsTheProgramWithTheQuotedNameForHalfAnHourAsTheAccount)
{
    BackupTask task = WeeklyDocs();
    ASSERT_TRUE(task.ScheduleTaskJob());
    EXPECT_EQ(log.Text(), u"");
    platform::JobRecord job = LoadJobOf(task);
    EXPECT_EQ(job.application, platform::ExecutablePath());
    // The task name is wrapped in double quotes after the slash, so a name with spaces reaches the
    // program as one argument.
    EXPECT_EQ(job.parameters, u"/\"Weekly Docs\"");
    // 1800000 ms is 30 × 60 × 1000, the half hour of the test's name.
    EXPECT_EQ(job.maxRunTime, 1800000u);
    EXPECT_EQ(job.accountName, u"WORKGROUP\\backup");
    EXPECT_EQ(platform::ListJobs().size(), 1u);
}

// One recurrence setting and the trigger fields it must yield; interval counts days for a daily
// trigger and weeks for a weekly one.
struct TriggerCase {
    int recurMode;
    WORD datePattern;
    int dayNumber;
    TASK_TRIGGER_TYPE type;
    WORD interval; // days or weeks
    WORD weekDays;
    DWORD monthDays;
    WORD months;
};

TEST_F(ScheduledJobs, EachRecurrenceGivesItsTrigger)
{
    // A monthly day number becomes one bit, day n at bit n − 1: day 1 gives 0x1, day 15 gives
    // 0x4000 and day 31 gives 0x40000000, while the date pattern is copied into the months mask.
    const TriggerCase cases[] = {
        {RecurDaily, 0, 0, TASK_TIME_TRIGGER_DAILY, 1, 0, 0, 0},
        {RecurWeekly, 0x22, 0, TASK_TIME_TRIGGER_WEEKLY, 1, 0x22, 0, 0},
        {RecurWeekly, 0x7F, 0, TASK_TIME_TRIGGER_WEEKLY, 1, 0x7F, 0, 0},
        {RecurMonthly, 0xFFF, 1, TASK_TIME_TRIGGER_MONTHLYDATE, 0, 0, 0x1, 0xFFF},
        {RecurMonthly, 0x0A5, 15, TASK_TIME_TRIGGER_MONTHLYDATE, 0, 0, 0x4000, 0x0A5},
        {RecurMonthly, 0x001, 31, TASK_TIME_TRIGGER_MONTHLYDATE, 0, 0, 0x40000000, 0x001},
    };
    for (const TriggerCase& c : cases) {
        BackupTask task = WeeklyDocs();
        task.RecurMode = c.recurMode;
        task.RecurDatePattern = c.datePattern;
        task.RecurDayNmb = c.dayNumber;
        ASSERT_TRUE(task.ScheduleTaskJob()) << c.recurMode;
        platform::JobRecord job = LoadJobOf(task);
        ASSERT_EQ(job.triggers.size(), 1u);

        TASK_TRIGGER expected{};
        // 48 is the size ScheduleTaskJob must record; the memcmp below covers the whole struct, so
        // any other size or any extra field set fails the case.
        expected.cbTriggerSize = 48;
        expected.wBeginYear = 2026;
        expected.wBeginMonth = 1;
        expected.wBeginDay = 20;
        expected.wStartHour = 22;
        expected.wStartMinute = 5;
        expected.TriggerType = c.type;
        if (c.type == TASK_TIME_TRIGGER_DAILY)
            expected.Type.Daily.DaysInterval = c.interval;
        else if (c.type == TASK_TIME_TRIGGER_WEEKLY)
            expected.Type.Weekly = {c.interval, c.weekDays};
        else
            expected.Type.MonthlyDate = {c.monthDays, c.months};
        // Byte for byte: every field not named is zero.
        EXPECT_EQ(0, std::memcmp(&job.triggers[0], &expected, sizeof expected))
            << "mode " << c.recurMode << " pattern " << c.datePattern << " day " << c.dayNumber;
    }
    EXPECT_EQ(log.Text(), u"");
    // Six schedulings under one task name leave one job, each replacing the one before.
    EXPECT_EQ(platform::ListJobs().size(), 1u);
}

TEST_F(ScheduledJobs, ATaskWhoseStartWasNeverSetBeginsNow)
{
    BackupTask task = WeeklyDocs();
    // An all-zero start makes the trigger begin at the test clock's current time, which gives the
    // values checked below.
    task.recurStart = {};
    ASSERT_TRUE(task.ScheduleTaskJob());
    const TASK_TRIGGER trigger = LoadJobOf(task).triggers.at(0);
    EXPECT_EQ(trigger.wBeginYear, 2026);
    EXPECT_EQ(trigger.wBeginMonth, 1);
    EXPECT_EQ(trigger.wBeginDay, 15);
    EXPECT_EQ(trigger.wStartHour, 10);
    EXPECT_EQ(trigger.wStartMinute, 0);
}

TEST_F(ScheduledJobs, SchedulingAgainReplacesTheJob)
{
    BackupTask task = WeeklyDocs();
    ASSERT_TRUE(task.ScheduleTaskJob());
    task.RecurDatePattern = TASK_SUNDAY;
    task.recurStart = Start(2026, 2, 1, 6, 30);
    ASSERT_TRUE(task.ScheduleTaskJob());
    EXPECT_EQ(log.Text(), u"");
    const TASK_TRIGGER trigger = LoadJobOf(task).triggers.at(0);
    EXPECT_EQ(trigger.Type.Weekly.rgfDaysOfTheWeek, TASK_SUNDAY);
    EXPECT_EQ(trigger.wBeginMonth, 2);
    EXPECT_EQ(trigger.wStartHour, 6);
    EXPECT_EQ(platform::ListJobs().size(), 1u);
}

TEST_F(ScheduledJobs, ARefusedTriggerKeepsTheJobThatWasThere)
{
    struct Case {
        const char* name;
        void (*change)(BackupTask&);
    } cases[] = {
        {"week without days", [](BackupTask& t) { t.RecurDatePattern = 0; }},
        {"day 32 of the month",
         [](BackupTask& t) {
             t.RecurMode = RecurMonthly;
             t.RecurDatePattern = 0xFFF;
             t.RecurDayNmb = 32;
         }},
        {"30 February", [](BackupTask& t) { t.recurStart = Start(2026, 2, 30, 8, 0); }},
    };
    for (const Case& c : cases) {
        BackupTask task = WeeklyDocs();
        ASSERT_TRUE(task.ScheduleTaskJob()) << c.name;
        // The job file's bytes are taken before the refused change and compared after it, so a bad
        // trigger must be found before the old job is touched.
        fs::path jobFile = platform::JobFilePath(JobNameOf(u"Weekly Docs"));
        std::string before = testsupport::ReadFile(jobFile);
        log.Clear();
        c.change(task);
        EXPECT_FALSE(task.ScheduleTaskJob()) << c.name;
        EXPECT_EQ(log.Text(), TriggerWarning) << c.name;
        EXPECT_EQ(testsupport::ReadFile(jobFile), before) << c.name;
        EXPECT_EQ(platform::ListJobs().size(), 1u) << c.name;
    }
}

TEST_F(ScheduledJobs, DeletingTheJobRemovesItOnce)
{
    BackupTask task = WeeklyDocs();
    BackupTask other = WeeklyDocs();
    other.taskName = u"Other";
    ASSERT_TRUE(task.ScheduleTaskJob());
    ASSERT_TRUE(other.ScheduleTaskJob());
    EXPECT_TRUE(task.DeleteTaskJob());
    EXPECT_FALSE(platform::JobExists(JobNameOf(u"Weekly Docs")));
    EXPECT_TRUE(platform::JobExists(JobNameOf(u"Other")));
    EXPECT_FALSE(task.DeleteTaskJob());
}

TEST_F(ScheduledJobs, DeletingARecurringTaskFromTheListDeletesItsJob)
{
    // theTasksList is shared by the whole program, so it is emptied before and after this test.
    theTasksList.Clear();
    BackupTask* task = theTasksList.AddTask(u"Weekly Docs", TaskBackup);
    int oid = task->taskOID;
    BackupTask weekly = WeeklyDocs();
    task->CopyFrom(&weekly);
    // The id the list gave is put back after CopyFrom, which copies the whole task from weekly.
    task->taskOID = oid;
    ASSERT_TRUE(task->ScheduleTaskJob());
    theTasksList.DeleteTask(theTasksList.FindTaskIndexByName(u"Weekly Docs"));
    EXPECT_TRUE(platform::ListJobs().empty());
    theTasksList.Clear();
}

TEST_F(ScheduledJobs, ADayOfTheMonthOutsideOneToThirtyOneIsRefused)
{
    // Days below 1, above 31, and far outside either are all refused before any job exists, with
    // the trigger warning and no job left behind.
    for (int day : {0, 32, -1, 1000}) {
        log.Clear();
        BackupTask task = WeeklyDocs();
        task.RecurMode = RecurMonthly;
        task.RecurDatePattern = 0xFFF;
        task.RecurDayNmb = day;
        EXPECT_FALSE(task.ScheduleTaskJob()) << day;
        EXPECT_EQ(log.Text(), TriggerWarning) << day;
        EXPECT_TRUE(platform::ListJobs().empty()) << day;
    }
}

TEST_F(ScheduledJobs, AWeekWithoutDaysIsRefusedWithTheTriggerWarning)
{
    BackupTask task = WeeklyDocs();
    task.RecurDatePattern = 0;
    EXPECT_FALSE(task.ScheduleTaskJob());
    EXPECT_EQ(log.Text(), TriggerWarning);
    EXPECT_TRUE(platform::ListJobs().empty());
}

TEST_F(ScheduledJobs, AFailedSaveIsAWarningAndAFalseResult)
{
    BackupTask task = WeeklyDocs();
    fs::path jobFile = platform::JobFilePath(JobNameOf(u"Weekly Docs"));
    // The save then fails with the same warning as a refused trigger, and no job file is left.
    fs::create_directories(jobFile.string() + ".tmp"); // the save's temporary file cannot be made
    EXPECT_FALSE(task.ScheduleTaskJob());
    EXPECT_EQ(log.Text(), TriggerWarning);
    EXPECT_FALSE(fs::exists(jobFile));
}

TEST_F(ScheduledJobs, ANameTheSchedulerCannotTakeIsAWarning)
{
    BackupTask task = WeeklyDocs();
    // The colon and slash make the scheduler refuse the name when the work item is created, which
    // logs a different warning from a refused trigger.
    task.taskName = u"Docs: 2/3";
    EXPECT_FALSE(task.ScheduleTaskJob());
    EXPECT_EQ(log.Text(), u"  Warning: cannot create task, recurrency will be disabled");
}

TEST_F(ScheduledJobs, WithoutTheSchedulerNothingIsScheduledOrDeleted)
{
    // A plain file where the job folder belongs makes the scheduler unavailable, so both
    // scheduling and deleting return false.
    testsupport::WriteFile(platform::DriveCFolder() / "WINDOWS" / "Tasks", "not a folder");
    BackupTask task = WeeklyDocs();
    EXPECT_FALSE(task.ScheduleTaskJob());
    EXPECT_EQ(log.Text(), u"  Warning: cannot access Task Sheduler, recurrency will be disabled");
    EXPECT_FALSE(task.DeleteTaskJob());
}

TEST_F(ScheduledJobs, TheRunnerStartsTheProgramWithTheTasksNameAtTheTriggerTime)
{
    scheduletest::RecordingProgram program;
    // BRIMVALE_PROGRAM points the run at the recording script, which writes one line per argument
    // and a --- line per run.
    setenv("BRIMVALE_PROGRAM", program.host.c_str(), 1);
    BackupTask task = WeeklyDocs();
    task.taskName = u"Home & Work  docs";
    task.RecurMode = RecurDaily;
    // A daily trigger that starts at the test clock's current time is due at once, so RunDueJobs
    // starts exactly one run.
    task.recurStart = Start(2026, 1, 15, 10, 0);
    ASSERT_TRUE(task.ScheduleTaskJob());

    std::vector<int> started;
    EXPECT_EQ(platform::RunDueJobs(platform::ClockNow(), &started), 1);
    // Waiting for each started process ensures the script has finished writing before its output
    // is read.
    for (int pid : started)
        waitpid(pid, nullptr, 0);
    unsetenv("BRIMVALE_PROGRAM");
    // The quotes are stripped, while the ampersand and the double space survive, so the slash and
    // name arrive as a single argument.
    EXPECT_EQ(program.Runs(), "/Home & Work  docs\n---\n");
}

} // namespace
