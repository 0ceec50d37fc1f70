#include "engine/ScheduledJobs.h"

#include "engine/BackupTask.h"
#include "engine/PathUtils.h"
#include "logsink/LogSink.h"
#include "platform/base/Time.h"
#include "platform/com/ComPtr.h"
#include "platform/com/PersistFile.h"
#include "platform/com/TaskScheduler.h"
#include "platform/files/ModulePath.h"

namespace {

constexpr DWORD JobMaxRunTime = 1800000; // 30 minutes
constexpr HRESULT JobNameExists = HRESULT_FROM_WIN32(ERROR_FILE_EXISTS); // 0x80070050

using ITaskSchedulerPtr = _com_ptr_t<ITaskScheduler>;
using ITaskPtr = _com_ptr_t<ITask>;
using ITaskTriggerPtr = _com_ptr_t<ITaskTrigger>;
using IPersistFilePtr = _com_ptr_t<IPersistFile>;

// The task's recurrence as the scheduler's trigger record; false when it names no real day.
bool BuildTrigger(const BackupTask& task, TASK_TRIGGER& trigger)
{
    trigger = {};
    trigger.cbTriggerSize = sizeof(TASK_TRIGGER);
    SYSTEMTIME start = task.recurStart;
    // A task whose recurrence was never given a start begins now.
    if (start.wYear == 0)
        GetLocalTime(&start);
    trigger.wBeginYear = start.wYear;
    trigger.wBeginMonth = start.wMonth;
    trigger.wBeginDay = start.wDay;
    trigger.wStartHour = start.wHour;
    trigger.wStartMinute = start.wMinute;
    switch (task.RecurMode) {
    case RecurDaily:
        trigger.TriggerType = TASK_TIME_TRIGGER_DAILY;
        trigger.Type.Daily.DaysInterval = 1;
        break;
    case RecurWeekly:
        trigger.TriggerType = TASK_TIME_TRIGGER_WEEKLY;
        trigger.Type.Weekly.WeeksInterval = 1;
        trigger.Type.Weekly.rgfDaysOfTheWeek = task.RecurDatePattern;
        break;
    case RecurMonthly:
        // Only days 1 to 31 have a bit in the scheduler's day mask.
        if (task.RecurDayNmb < 1 || task.RecurDayNmb > 31)
            return false;
        trigger.TriggerType = TASK_TIME_TRIGGER_MONTHLYDATE;
        trigger.Type.MonthlyDate.rgfDays = DayOfMonthBit(task.RecurDayNmb);
        trigger.Type.MonthlyDate.rgfMonths = task.RecurDatePattern;
        break;
    default:
        trigger.TriggerType = TASK_TIME_TRIGGER_ONCE;
        break;
    }
    return true;
}

// A new, unsaved work item named `name`; the scheduler's result (JobNameExists when a job of
// that name is kept already).
HRESULT NewJob(ITaskSchedulerPtr& scheduler, const CString& name, ITaskPtr& job)
{
    IUnknownPtr unknown;
    HRESULT hr = scheduler->NewWorkItem(name, CLSID_CTask, ITask::Iid, &unknown);
    job = SUCCEEDED(hr) ? ITaskPtr(unknown) : ITaskPtr();
    return hr;
}

bool AddTrigger(ITask& job, const TASK_TRIGGER& trigger)
{
    WORD index = 0;
    ITaskTriggerPtr added;
    TASK_TRIGGER copy = trigger;
    return SUCCEEDED(job.CreateTrigger(&index, &added)) && added && SUCCEEDED(added->SetTrigger(&copy));
}

} // namespace

CString FormatTaskArgument(const WCHAR* taskName)
{
    // Backslashes count only before a quote: there they are doubled, and a quote of the name gets
    // one more to make it literal.
    CString out(u"/\"");
    int backslashes = 0;
    for (const WCHAR* p = taskName ? taskName : u""; *p; ++p) {
        if (*p == u'\\') {
            ++backslashes;
            continue;
        }
        if (*p == u'"')
            out += CString(u'\\', backslashes * 2 + 1);
        else if (backslashes)
            out += CString(u'\\', backslashes);
        backslashes = 0;
        out += *p;
    }
    if (backslashes)
        out += CString(u'\\', backslashes * 2);
    out += u'"';
    return out;
}

void BackupTask::GetSchedulerJobName(CString& out) const
{
    out.Format(u"Backup task %s from Brimvale Backup", taskName.GetString());
}

bool BackupTask::ScheduleTaskJob()
{
    ITaskSchedulerPtr scheduler;
    if (FAILED(scheduler.CreateInstance(CLSID_CTaskScheduler, nullptr, CLSCTX_INPROC_SERVER))) {
        LogPrint(u"  Warning: cannot access Task Sheduler, recurrency will be disabled");
        return false;
    }
    CString jobName;
    GetSchedulerJobName(jobName);

    ITaskPtr job;
    HRESULT hr = NewJob(scheduler, jobName, job);
    bool replaces = hr == JobNameExists;
    if (FAILED(hr) && !replaces) {
        LogPrint(u"  Warning: cannot create task, recurrency will be disabled");
        return false;
    }
    // The scheduler judges the trigger before an existing job is deleted: a refused trigger
    // leaves the user the job they had. A work item is kept only once it is saved, so the one
    // made for the check leaves nothing behind.
    TASK_TRIGGER trigger;
    ITaskPtr check;
    if (replaces)
        NewJob(scheduler, u"Brimvale Backup trigger check", check);
    ITask* judge = replaces ? check.GetInterfacePtr() : job.GetInterfacePtr();
    if (!BuildTrigger(*this, trigger) || !judge || !AddTrigger(*judge, trigger)) {
        LogPrint(u"  Warning: cannot set recurrency settings, maybe the date is wrong");
        return false;
    }
    if (replaces) {
        hr = scheduler->Delete(jobName);
        if (SUCCEEDED(hr))
            hr = NewJob(scheduler, jobName, job);
    }
    if (FAILED(hr) || !job) {
        LogPrint(u"  Warning: cannot create task, recurrency will be disabled");
        return false;
    }

    WCHAR program[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, program, MAX_PATH);
    job->SetApplicationName(program);
    job->SetParameters(FormatTaskArgument(taskName));
    job->SetMaxRunTime(JobMaxRunTime);
    job->SetAccountInformation(destDataSeg, destDataOffset);
    if (replaces && !AddTrigger(*job.GetInterfacePtr(), trigger)) {
        LogPrint(u"  Warning: cannot set recurrency settings, maybe the date is wrong");
        return false;
    }

    IPersistFilePtr file(job);
    if (!file || FAILED(file->Save(nullptr, TRUE))) {
        LogPrint(u"  Warning: cannot set recurrency settings, maybe the date is wrong");
        return false;
    }
    return true;
}

bool BackupTask::DeleteTaskJob()
{
    ITaskSchedulerPtr scheduler;
    if (FAILED(scheduler.CreateInstance(CLSID_CTaskScheduler, nullptr, CLSCTX_INPROC_SERVER)))
        return false;
    CString jobName;
    GetSchedulerJobName(jobName);
    return SUCCEEDED(scheduler->Delete(jobName));
}
