#pragma once
// Threads, events and waits. Thread and event handles are kernel objects: CloseHandle releases
// them, and WaitForSingleObject waits on either (a thread is signalled when it has ended).

#include <vector>

#include "platform/base/KernelObject.h"
#include "platform/user/UserTypes.h"

HANDLE CreateThread(LPSECURITY_ATTRIBUTES attributes, SIZE_T stackSize, LPTHREAD_START_ROUTINE start,
    LPVOID parameter, DWORD flags, LPDWORD threadId);
DWORD ResumeThread(HANDLE thread);
BOOL GetExitCodeThread(HANDLE thread, LPDWORD exitCode);
DWORD GetThreadId(HANDLE thread);
DWORD GetCurrentThreadId();
DWORD GetCurrentProcessId();
void Sleep(DWORD milliseconds);

HANDLE CreateEventW(LPSECURITY_ATTRIBUTES attributes, BOOL manualReset, BOOL initialState, LPCWSTR name);
BOOL SetEvent(HANDLE event);
BOOL ResetEvent(HANDLE event);

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds);
DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds);
// Also returns WAIT_OBJECT_0 + count when the calling thread's queue holds input of the kinds in wakeMask.
DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds, DWORD wakeMask);
DWORD MsgWaitForMultipleObjectsEx(DWORD count, const HANDLE* handles, DWORD milliseconds, DWORD wakeMask, DWORD flags);

namespace platform::ui {

// Tests: the calling thread's Sleep runs on the fake clock: instead of blocking it moves
// GetTickCount and the timers forward by the time asked (as AdvanceTickCount does) and notes the
// sleep. Other threads sleep as before; false ends it and forgets the notes.
void SetFakeSleep(bool on);
// The calling thread's sleeps on the fake clock, in order.
std::vector<DWORD> FakeSleeps();

// A kernel object that can be waited on. signaled is guarded by StateLock().
class WaitableObject : public platform::KernelObject {
public:
    bool IsWaitable() const override { return true; }
    // Lock held: whether a wait is satisfied now; an auto-reset object is reset by it.
    virtual bool TryAcquireLocked() = 0;
    virtual bool IsSignaledLocked() const = 0;
};

} // namespace platform::ui
