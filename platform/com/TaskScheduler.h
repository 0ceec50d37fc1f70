#pragma once
// Task Scheduler 1.0: the scheduler of the local computer, its work items (tasks) and their
// triggers, over the job folder (platform/com/JobFolder.h). A task is written only when it is
// saved through IPersistFile; the job runner starts it when a trigger comes due.

#include "platform/com/ComBase.h"
#include "platform/com/TaskTrigger.h"

constexpr CLSID CLSID_CTaskScheduler = {0x148BD52A, 0xA2AB, 0x11CE, {0xB1, 0x1F, 0x00, 0xAA, 0x00, 0x53, 0x05, 0x03}};
constexpr CLSID CLSID_CTask = {0x148BD520, 0xA2AB, 0x11CE, {0xB1, 0x1F, 0x00, 0xAA, 0x00, 0x53, 0x05, 0x03}};

constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = static_cast<HRESULT>(0x80040111);
// A trigger index the task does not have.
constexpr HRESULT SCHED_E_TRIGGER_NOT_FOUND = static_cast<HRESULT>(0x80041309);

struct ITaskTrigger : IUnknown {
    static constexpr IID Iid = {0x148BD52B, 0xA2AB, 0x11CE, {0xB1, 0x1F, 0x00, 0xAA, 0x00, 0x53, 0x05, 0x03}};
    // E_INVALIDARG for a record the scheduler does not accept (IsValidTaskTrigger).
    virtual HRESULT SetTrigger(const PTASK_TRIGGER trigger) = 0;

protected:
    ~ITaskTrigger() = default;
};

struct ITask : IUnknown {
    static constexpr IID Iid = {0x148BD524, 0xA2AB, 0x11CE, {0xB1, 0x1F, 0x00, 0xAA, 0x00, 0x53, 0x05, 0x03}};
    // A new trigger at the end of the task's list: its index and its interface.
    virtual HRESULT CreateTrigger(WORD* newTrigger, ITaskTrigger** trigger) = 0;
    virtual HRESULT SetAccountInformation(LPCWSTR accountName, LPCWSTR password) = 0;
    virtual HRESULT SetApplicationName(LPCWSTR applicationName) = 0;
    virtual HRESULT SetParameters(LPCWSTR parameters) = 0;
    virtual HRESULT SetMaxRunTime(DWORD maxRunTimeMS) = 0;

protected:
    ~ITask() = default;
};

struct ITaskScheduler : IUnknown {
    static constexpr IID Iid = {0x148BD527, 0xA2AB, 0x11CE, {0xB1, 0x1F, 0x00, 0xAA, 0x00, 0x53, 0x05, 0x03}};
    // HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND) when there is no such work item.
    virtual HRESULT Delete(LPCWSTR name) = 0;
    // A new, unsaved task (CLSID_CTask). HRESULT_FROM_WIN32(ERROR_FILE_EXISTS) (0x80070050) when a
    // work item of that name exists, HRESULT_FROM_WIN32(ERROR_INVALID_NAME) for a name that is
    // not a file name.
    virtual HRESULT NewWorkItem(LPCWSTR name, REFCLSID clsid, REFIID riid, IUnknown** unknown) = 0;

protected:
    ~ITaskScheduler() = default;
};

namespace platform {

// The class factory's entry: a scheduler over the job folder; fails when the folder cannot be had.
HRESULT CreateTaskScheduler(REFIID riid, void** object);
bool IsTaskSchedulerInstalled();

} // namespace platform
