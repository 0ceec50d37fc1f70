/*
 * Implements threads as detached standard threads paired with a ThreadObject that waiters can
 * block on. CreateThread numbers the thread from a shared counter. The new thread waits while it
 * is suspended, runs the start routine, and drops its message queue. It then marks the object
 * finished under the state lock and wakes waiters. Sleep can instead move the fake clock forward
 * for the calling thread only, and it records each such sleep.
 */
#include <atomic>
#include <memory>
#include <thread>
#include <unistd.h>

#include "platform/base/LastError.h"
#include "platform/user/ThreadQueue.h"
#include "platform/user/Threads.h"
#include "platform/user/Timers.h"
#include "platform/user/WindowSystem.h"

namespace platform::ui {
namespace {
// CreateThread and AdoptNewThreadId both draw from this counter starting at 0x100, so 0 is never
// handed out and can mean "no id yet".
std::atomic<DWORD> nextThreadId{0x100};
thread_local DWORD currentThreadId = 0;
thread_local bool sleepsOnFakeClock = false;
thread_local std::vector<DWORD> fakeSleeps;

// Signalled once the thread function has returned; holds its exit code. Fields are guarded by
// StateLock().
class ThreadObject final : public WaitableObject {
public:
    DWORD id = 0;
    bool finished = false;
    bool suspended = false;
    DWORD exitCode = STILL_ACTIVE;
    // Acquiring does not reset the object, so once a thread has finished, every later wait on it
    // succeeds.
    bool TryAcquireLocked() override { return finished; }
    bool IsSignaledLocked() const override { return finished; }
};
} // namespace

void SetFakeSleep(bool on)
{
    sleepsOnFakeClock = on;
    fakeSleeps.clear();
}

std::vector<DWORD> FakeSleeps() { return fakeSleeps; }

DWORD AdoptNewThreadId()
{
    currentThreadId = nextThreadId++;
    return currentThreadId;
}

} // namespace platform::ui

using namespace platform::ui;

DWORD GetCurrentThreadId()
{
    // A thread not started by CreateThread gets its id the first time it asks.
    if (!currentThreadId)
        AdoptNewThreadId();
    return currentThreadId;
}

DWORD GetCurrentProcessId() { return static_cast<DWORD>(getpid()); }

HANDLE CreateThread(LPSECURITY_ATTRIBUTES, SIZE_T, LPTHREAD_START_ROUTINE start, LPVOID parameter, DWORD flags,
    LPDWORD threadId)
{
    if (!start) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // If starting the thread throws, the catch releases the object twice, undoing the AddRef below
    // and the reference the handle would have carried.
    auto* object = new ThreadObject;
    object->id = nextThreadId++;
    object->suspended = (flags & CREATE_SUSPENDED) != 0;
    object->AddRef(); // the running thread's own reference
    if (threadId)
        *threadId = object->id;
    try {
        std::thread([object, start, parameter] {
            // Set before the start routine runs, so GetCurrentThreadId inside it matches the id
            // given through threadId.
            currentThreadId = object->id;
            // Blocks until suspended is clear; ResumeThread clears it and calls WakeWaiters so
            // this check runs again.
            WaitUntil([object] {
                StateGuard guard(StateLock());
                return WaitCheck{!object->suspended, {}};
            }, std::nullopt);
            DWORD code = start(parameter);
            // The thread's queue goes first, so the windows it owned are gone when waiters wake.
            if (auto queue = QueueOfThread(object->id))
                DropQueueState(queue);
            {
                StateGuard guard(StateLock());
                // Until this runs, GetExitCodeThread reports STILL_ACTIVE.
                object->exitCode = code;
                object->finished = true;
            }
            // Wakes waiters only after the lock is released, so they see finished set.
            WakeWaiters();
            // Drops the thread's own reference; the object stays alive while the returned handle
            // holds one.
            object->Release();
        }).detach();
    } catch (...) {
        object->Release();
        object->Release();
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    return platform::ToHandle(object);
}

DWORD ResumeThread(HANDLE thread)
{
    auto* object = platform::FromHandle<ThreadObject>(thread);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return static_cast<DWORD>(-1);
    }
    DWORD previous;
    {
        StateGuard guard(StateLock());
        // The suspend state is only a flag, so a first resume returns 1 and any later resume
        // returns 0.
        previous = object->suspended ? 1 : 0;
        object->suspended = false;
    }
    WakeWaiters();
    return previous;
}

BOOL GetExitCodeThread(HANDLE thread, LPDWORD exitCode)
{
    auto* object = platform::FromHandle<ThreadObject>(thread);
    if (!object || !exitCode) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    StateGuard guard(StateLock());
    *exitCode = object->exitCode;
    return TRUE;
}

DWORD GetThreadId(HANDLE thread)
{
    auto* object = platform::FromHandle<ThreadObject>(thread);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    return object->id;
}

void Sleep(DWORD milliseconds)
{
    // A sleep for ever never ends on any clock.
    if (sleepsOnFakeClock && milliseconds != INFINITE) {
        fakeSleeps.push_back(milliseconds);
        AdvanceTickCount(milliseconds);
        return;
    }
    if (milliseconds == INFINITE)
        for (;;)
            std::this_thread::sleep_for(std::chrono::hours(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}
