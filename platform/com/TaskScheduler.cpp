/*
 * Serves Task Scheduler 1.0 objects over the job folder. SchedulerObject::NewWorkItem checks the
 * name and creates an in-memory TaskObject. Its setters only fill a JobRecord, and nothing reaches
 * the folder until IPersistFile::Save hands that record to SaveJob. CreateTrigger appends a
 * default entry to the record and returns a TriggerObject, which keeps the task alive and writes
 * validated records back into its slot by index. CreateTaskScheduler refuses to create a scheduler
 * when JobFolder is empty.
 */
#include "platform/com/TaskScheduler.h"

#include <new>
#include <string>

#include "platform/com/ComObject.h"
#include "platform/com/JobFolder.h"
#include "platform/com/PersistFile.h"
#include "platform/files/PathResolver.h"

namespace platform {
namespace {

class TaskObject final : public ComObject<ITask, IPersistFile> {
public:
    explicit TaskObject(std::u16string name) : name(std::move(name)) { }

    HRESULT CreateTrigger(WORD* newTrigger, ITaskTrigger** trigger) override;
    // The password argument is ignored; only the account name is stored.
    HRESULT SetAccountInformation(LPCWSTR accountName, LPCWSTR) override
    {
        if (!accountName)
            return E_INVALIDARG;
        job.accountName = accountName;
        return S_OK;
    }
    HRESULT SetApplicationName(LPCWSTR applicationName) override
    {
        if (!applicationName)
            return E_INVALIDARG;
        job.application = applicationName;
        return S_OK;
    }
    HRESULT SetParameters(LPCWSTR parameters) override
    {
        if (!parameters)
            return E_INVALIDARG;
        job.parameters = parameters;
        return S_OK;
    }
    HRESULT SetMaxRunTime(DWORD maxRunTimeMS) override
    {
        job.maxRunTime = maxRunTimeMS;
        return S_OK;
    }

    // With a name, the host path must sit directly in the job folder and end in .job, and its stem
    // names the saved job: Backup.job there saves job Backup. With remember set, later saves
    // without a name go to that job too. Without a name, the task is saved under the name given to
    // NewWorkItem.
    HRESULT Save(LPCWSTR fileName, BOOL remember) override
    {
        if (fileName) {
            // Saving under another file name in the job folder makes it that job.
            auto host = ResolvePath(fileName);
            if (!host)
                return HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND);
            std::filesystem::path folder = JobFolder();
            if (folder.empty() || host->parent_path() != folder || host->extension() != ".job")
                return E_INVALIDARG;
            std::u16string target = host->stem().u16string();
            if (!SaveJob(target, job))
                return HRESULT_FROM_WIN32(ERROR_WRITE_FAULT);
            if (remember)
                name = target;
            return S_OK;
        }
        return SaveJob(name, job) ? S_OK : HRESULT_FROM_WIN32(ERROR_WRITE_FAULT);
    }

    // The trigger objects write through to the task's record.
    bool SetTriggerAt(WORD index, const TASK_TRIGGER& trigger)
    {
        // Returns false for an index beyond the list, which SetTrigger reports as
        // SCHED_E_TRIGGER_NOT_FOUND.
        if (index >= job.triggers.size())
            return false;
        job.triggers[index] = trigger;
        return true;
    }

private:
    ~TaskObject() = default;

    std::u16string name;
    JobRecord job;
};

class TriggerObject final : public ComObject<ITaskTrigger> {
public:
    // The task reference taken here is released in the destructor, so the record this trigger
    // writes into lives as long as the trigger.
    TriggerObject(TaskObject* task, WORD index) : task(task), index(index) { task->AddRef(); }

    HRESULT SetTrigger(const PTASK_TRIGGER trigger) override
    {
        if (!trigger)
            return E_INVALIDARG;
        // A rejected record leaves the stored trigger unchanged.
        if (!IsValidTaskTrigger(*trigger))
            return E_INVALIDARG;
        return task->SetTriggerAt(index, *trigger) ? S_OK : SCHED_E_TRIGGER_NOT_FOUND;
    }

private:
    ~TriggerObject() { task->Release(); }

    TaskObject* task;
    WORD index;
};

HRESULT TaskObject::CreateTrigger(WORD* newTrigger, ITaskTrigger** trigger)
{
    if (!newTrigger || !trigger)
        return E_INVALIDARG;
    *trigger = nullptr;
    // The list never grows past MaxJobTriggers, and reaching that limit is reported as out of
    // memory.
    if (job.triggers.size() >= MaxJobTriggers)
        return E_OUTOFMEMORY;
    // A new trigger starts as the scheduler's: a one-time trigger at today's date with no masks.
    TASK_TRIGGER fresh{};
    fresh.cbTriggerSize = sizeof(TASK_TRIGGER);
    // Zero-initialization leaves TriggerType at TASK_TIME_TRIGGER_ONCE. 1601-01-01 is the earliest
    // begin date IsValidTaskTrigger accepts, so the default record passes it.
    fresh.wBeginYear = 1601;
    fresh.wBeginMonth = 1;
    fresh.wBeginDay = 1;
    job.triggers.push_back(fresh);
    WORD index = static_cast<WORD>(job.triggers.size() - 1);
    auto* object = new (std::nothrow) TriggerObject(this, index);
    // The entry just added is removed, so the list keeps no slot that has no trigger object.
    if (!object) {
        job.triggers.pop_back();
        return E_OUTOFMEMORY;
    }
    *newTrigger = index;
    *trigger = object;
    return S_OK;
}

class SchedulerObject final : public ComObject<ITaskScheduler> {
public:
    HRESULT Delete(LPCWSTR name) override
    {
        if (!name)
            return E_INVALIDARG;
        // Checking existence first tells a missing job (file not found) apart from one that could
        // not be removed (access denied).
        if (!JobExists(name))
            return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
        return DeleteJob(name) ? S_OK : E_ACCESSDENIED;
    }

    HRESULT NewWorkItem(LPCWSTR name, REFCLSID clsid, REFIID riid, IUnknown** unknown) override
    {
        if (!unknown)
            return E_POINTER;
        *unknown = nullptr;
        if (!name)
            return E_INVALIDARG;
        // Only CLSID_CTask is made. A name already in use is refused here, even though the task is
        // written only on Save.
        if (!(clsid == CLSID_CTask))
            return CLASS_E_CLASSNOTAVAILABLE;
        if (!IsValidJobName(name))
            return HRESULT_FROM_WIN32(ERROR_INVALID_NAME);
        if (JobExists(name))
            return HRESULT_FROM_WIN32(ERROR_FILE_EXISTS);
        auto* task = new (std::nothrow) TaskObject(name);
        if (!task)
            return E_OUTOFMEMORY;
        HRESULT hr = task->QueryInterface(riid, reinterpret_cast<void**>(unknown));
        task->Release();
        return hr;
    }

private:
    ~SchedulerObject() = default;
};

} // namespace

bool IsTaskSchedulerInstalled() { return true; }

HRESULT CreateTaskScheduler(REFIID riid, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    // The scheduler service is unreachable when its job folder cannot be had.
    if (JobFolder().empty())
        return HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND);
    auto* scheduler = new (std::nothrow) SchedulerObject();
    if (!scheduler)
        return E_OUTOFMEMORY;
    HRESULT hr = scheduler->QueryInterface(riid, object);
    scheduler->Release();
    return hr;
}

} // namespace platform
