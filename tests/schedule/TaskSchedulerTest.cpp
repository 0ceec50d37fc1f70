// Task Scheduler 1.0's objects over the job folder: result codes as the scheduler gives them,
// and nothing written until the task is saved.

#include <gtest/gtest.h>

#include "platform/com/ComPtr.h"
#include "platform/com/JobFolder.h"
#include "platform/com/PersistFile.h"
#include "platform/com/TaskScheduler.h"
#include "platform/base/Utf.h"
#include <cstring>
#include "tests/schedule/ScheduleTestSupport.h"

namespace {

using ITaskSchedulerPtr = _com_ptr_t<ITaskScheduler>;
using ITaskPtr = _com_ptr_t<ITask>;

// A valid daily trigger on the last day of its month in a non-leap year, at the day's last minute,
// so bad[1] and bad[2] each go one step past a limit.
TASK_TRIGGER DailyTrigger()
{
    TASK_TRIGGER trigger{};
    trigger.cbTriggerSize = sizeof trigger;
    trigger.wBeginYear = 2026;
    trigger.wBeginMonth = 2;
    trigger.wBeginDay = 28;
    trigger.wStartHour = 23;
    trigger.wStartMinute = 59;
    trigger.TriggerType = TASK_TIME_TRIGGER_DAILY;
    trigger.Type.Daily.DaysInterval = 1;
    return trigger;
}

TEST(TaskScheduler, ATaskIsWrittenWhenSavedAndItsNameIsThenTaken)
{
    scheduletest::ComApartment apartment;
    ITaskSchedulerPtr scheduler;
    ASSERT_EQ(scheduler.CreateInstance(CLSID_CTaskScheduler, nullptr, CLSCTX_INPROC_SERVER), S_OK);

    IUnknownPtr unknown;
    ASSERT_EQ(scheduler->NewWorkItem(u"Nightly", CLSID_CTask, ITask::Iid, &unknown), S_OK);
    ITaskPtr task(unknown);
    ASSERT_TRUE(task);
    EXPECT_EQ(task->SetApplicationName(u"C:\\tools\\run.exe"), S_OK);
    EXPECT_EQ(task->SetParameters(u"/x"), S_OK);
    EXPECT_EQ(task->SetMaxRunTime(60000), S_OK);
    EXPECT_EQ(task->SetAccountInformation(u"someone", u"secret"), S_OK);
    // index starts at 99, so the check below proves that CreateTrigger writes 0 for a task's first
    // trigger.
    WORD index = 99;
    _com_ptr_t<ITaskTrigger> trigger;
    ASSERT_EQ(task->CreateTrigger(&index, &trigger), S_OK);
    EXPECT_EQ(index, 0);
    TASK_TRIGGER record = DailyTrigger();
    EXPECT_EQ(trigger->SetTrigger(&record), S_OK);

    // Not saved yet: the name is free.
    EXPECT_FALSE(platform::JobExists(u"Nightly"));
    _com_ptr_t<IPersistFile> file(task);
    ASSERT_TRUE(file);
    // Save with a null name writes to the name given to NewWorkItem; only now does the job exist.
    ASSERT_EQ(file->Save(nullptr, TRUE), S_OK);

    platform::JobRecord job;
    ASSERT_TRUE(platform::LoadJob(u"Nightly", job));
    EXPECT_EQ(job.application, u"C:\\tools\\run.exe");
    EXPECT_EQ(job.parameters, u"/x");
    EXPECT_EQ(job.maxRunTime, 60000u);
    EXPECT_EQ(job.accountName, u"someone");
    ASSERT_EQ(job.triggers.size(), 1u);
    // The saved trigger comes back byte for byte as it was set.
    EXPECT_EQ(0, std::memcmp(&job.triggers[0], &record, sizeof record));
    // The password is not kept in the job file.
    EXPECT_EQ(testsupport::ReadFile(platform::JobFilePath(u"Nightly")).find("secret"), std::string::npos);

    IUnknownPtr again;
    // Once saved, the name is taken: a second NewWorkItem under it fails with this code and leaves
    // the pointer empty.
    EXPECT_EQ(scheduler->NewWorkItem(u"Nightly", CLSID_CTask, ITask::Iid, &again), static_cast<HRESULT>(0x80070050));
    EXPECT_FALSE(again);
    EXPECT_EQ(scheduler->Delete(u"Nightly"), S_OK);
    EXPECT_FALSE(platform::JobExists(u"Nightly"));
    // Deleting a job that is already gone fails with file-not-found instead of succeeding a second
    // time.
    EXPECT_EQ(scheduler->Delete(u"Nightly"), HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
}

TEST(TaskScheduler, RefusesBadNamesClassesAndTriggers)
{
    scheduletest::ComApartment apartment;
    ITaskSchedulerPtr scheduler;
    ASSERT_EQ(scheduler.CreateInstance(CLSID_CTaskScheduler, nullptr, CLSCTX_INPROC_SERVER), S_OK);
    IUnknownPtr unknown;
    // An empty name, path separators, a question mark, a trailing dot and a double quote all give
    // ERROR_INVALID_NAME.
    for (const char16_t* name : {u"", u"a/b", u"a\\b", u"what?", u"end.", u"quote\"d"})
        EXPECT_EQ(scheduler->NewWorkItem(name, CLSID_CTask, ITask::Iid, &unknown), HRESULT_FROM_WIN32(ERROR_INVALID_NAME))
            << platform::ToUtf8(name);
    // Only CLSID_CTask makes work items; asking for the scheduler's own class is refused.
    EXPECT_EQ(scheduler->NewWorkItem(u"ok", CLSID_CTaskScheduler, ITask::Iid, &unknown), CLASS_E_CLASSNOTAVAILABLE);

    ASSERT_EQ(scheduler->NewWorkItem(u"ok", CLSID_CTask, ITask::Iid, &unknown), S_OK);
    ITaskPtr task(unknown);
    WORD index = 0;
    _com_ptr_t<ITaskTrigger> trigger;
    ASSERT_EQ(task->CreateTrigger(&index, &trigger), S_OK);

    // Each entry changes a single field of a valid trigger, so each E_INVALIDARG comes from that
    // one change.
    TASK_TRIGGER bad[8];
    for (TASK_TRIGGER& t : bad)
        t = DailyTrigger();
    // 40 differs from sizeof TASK_TRIGGER, so the size check fails.
    bad[0].cbTriggerSize = 40;
    bad[1].wBeginDay = 29; // 2026 is no leap year
    bad[2].wStartHour = 24;
    bad[3].Type.Daily.DaysInterval = 0;
    bad[4].TriggerType = TASK_TIME_TRIGGER_WEEKLY;
    bad[4].Type.Weekly = {1, 0};
    bad[5].TriggerType = TASK_TIME_TRIGGER_MONTHLYDATE;
    bad[5].Type.MonthlyDate = {0x80000000u, 0xFFF}; // a 32nd day
    bad[6].TriggerType = TASK_TIME_TRIGGER_MONTHLYDATE;
    // A month day with no month selected.
    bad[6].Type.MonthlyDate = {1, 0};
    bad[7].rgFlags = TASK_TRIGGER_FLAG_HAS_END_DATE; // without an end date
    for (TASK_TRIGGER& t : bad)
        EXPECT_EQ(trigger->SetTrigger(&t), E_INVALIDARG) << &t - bad;
}

TEST(TaskScheduler, IsUnavailableWithoutItsJobFolder)
{
    scheduletest::ComApartment apartment;
    // A file where the job folder belongs stops the scheduler object from being created at all.
    testsupport::WriteFile(platform::DriveCFolder() / "WINDOWS" / "Tasks", "not a folder");
    ITaskSchedulerPtr scheduler;
    EXPECT_TRUE(FAILED(scheduler.CreateInstance(CLSID_CTaskScheduler, nullptr, CLSCTX_INPROC_SERVER)));
}

} // namespace
