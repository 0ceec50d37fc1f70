/*
 * Implements event objects on the WaitableObject waiting machinery. The signaled flag is read and
 * changed only under StateLock(). TryAcquireLocked lets a waiter through while the flag is set and
 * clears it for an auto-reset event, so after one SetEvent only the first acquire succeeds. A
 * manual-reset event stays set until ResetEvent. SetEvent sets the flag and wakes waiters after
 * its lock scope has closed.
 */
#include "platform/base/LastError.h"
#include "platform/user/Threads.h"
#include "platform/user/WindowSystem.h"

namespace platform::ui {
namespace {
// signaled is guarded by StateLock().
class EventObject final : public WaitableObject {
public:
    bool manualReset = false;
    bool signaled = false;
    bool TryAcquireLocked() override
    {
        if (!signaled)
            return false;
        if (!manualReset)
            signaled = false;
        return true;
    }
    bool IsSignaledLocked() const override { return signaled; }
};

// Sets ERROR_INVALID_HANDLE when FromHandle yields null, so SetEvent and ResetEvent fail with that
// error.
EventObject* EventFrom(HANDLE handle)
{
    auto* event = platform::FromHandle<EventObject>(handle);
    if (!event)
        SetLastError(ERROR_INVALID_HANDLE);
    return event;
}
} // namespace
} // namespace platform::ui

using namespace platform::ui;

// Security attributes and name are ignored, so each call makes a new, separate event.
HANDLE CreateEventW(LPSECURITY_ATTRIBUTES, BOOL manualReset, BOOL initialState, LPCWSTR)
{
    auto* event = new EventObject;
    event->manualReset = manualReset != FALSE;
    event->signaled = initialState != FALSE;
    return platform::ToHandle(event);
}

BOOL SetEvent(HANDLE handle)
{
    auto* event = EventFrom(handle);
    if (!event)
        return FALSE;
    {
        StateGuard guard(StateLock());
        event->signaled = true;
    }
    // The guard's scope ends before this call, so the flag is already set and the lock released
    // when waiters are woken.
    WakeWaiters();
    return TRUE;
}

BOOL ResetEvent(HANDLE handle)
{
    auto* event = EventFrom(handle);
    if (!event)
        return FALSE;
    // Clearing needs no wake-up, since it can release no waiter.
    StateGuard guard(StateLock());
    event->signaled = false;
    return TRUE;
}
