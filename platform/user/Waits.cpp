/*
 * Implements the wait calls on top of one routine, WaitCore. It resolves each handle to a waitable
 * object and holds a reference on each for the length of the wait. It then has WaitUntil repeat a
 * check, made under the state lock, until objects are signalled, the thread's queue has matching
 * input, or the deadline passes. The result is WAIT_OBJECT_0 + i for object i, WAIT_OBJECT_0 +
 * count for queue input, and WAIT_TIMEOUT otherwise.
 */
#include <vector>

#include "platform/base/LastError.h"
#include "platform/user/ThreadQueue.h"
#include "platform/user/Threads.h"
#include "platform/user/WindowSystem.h"

using namespace platform::ui;

namespace {
// Keeps the waited objects alive for the length of the wait.
struct HeldObjects {
    std::vector<WaitableObject*> objects;
    ~HeldObjects()
    {
        for (auto* object : objects)
            object->Release();
    }
};

DWORD WaitCore(DWORD count, const HANDLE* handles, bool waitAll, DWORD milliseconds, bool withQueue, DWORD wakeMask)
{
    // At most 64 handles. A null array is accepted only with a count of zero, and with the queue
    // flag set that waits on the queue alone.
    if (count > 64 || (count && !handles)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return WAIT_FAILED;
    }
    // The destructor releases every reference taken, including when an invalid handle ends the
    // loop partway through.
    HeldObjects held;
    for (DWORD i = 0; i < count; ++i) {
        auto* object = platform::FromHandle<WaitableObject>(handles[i]);
        if (!object) {
            SetLastError(ERROR_INVALID_HANDLE);
            return WAIT_FAILED;
        }
        object->AddRef();
        held.objects.push_back(object);
    }
    std::shared_ptr<ThreadQueue> queue = withQueue ? CurrentQueue() : nullptr;
    DWORD result = WAIT_TIMEOUT;
    bool done = WaitUntil([&] {
        StateGuard guard(StateLock());
        WaitCheck check;
        // Wait-all acquires nothing until every object is signalled, then acquires them all within
        // the same locked pass.
        if (waitAll && count) {
            bool all = true;
            for (auto* object : held.objects)
                all = all && object->IsSignaledLocked();
            if (all) {
                for (auto* object : held.objects)
                    object->TryAcquireLocked();
                result = WAIT_OBJECT_0;
                check.ready = true;
                return check;
            }
        } else {
            // Wait-any takes the lowest-index object that can be acquired: if handles 1 and 2 are
            // both ready, the result is WAIT_OBJECT_0 + 1.
            for (DWORD i = 0; i < count; ++i)
                if (held.objects[i]->TryAcquireLocked()) {
                    result = WAIT_OBJECT_0 + i;
                    check.ready = true;
                    return check;
                }
        }
        // Objects are checked before the queue, so when both are ready an object wins.
        // QueueHasWakeLocked may also fill check.wakeAt.
        if (queue && QueueHasWakeLocked(*queue, wakeMask, &check.wakeAt)) {
            result = WAIT_OBJECT_0 + count;
            check.ready = true;
        }
        return check;
    }, DeadlineAfter(milliseconds));
    // A false result from WaitUntil means the deadline passed before any check was ready.
    return done ? result : WAIT_TIMEOUT;
}
} // namespace

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds) { return WaitCore(1, &handle, false, milliseconds, false, 0); }

DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds)
{
    if (count == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return WAIT_FAILED;
    }
    return WaitCore(count, handles, waitAll != FALSE, milliseconds, false, 0);
}

DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds, DWORD wakeMask)
{
    return WaitCore(count, handles, waitAll != FALSE, milliseconds, true, wakeMask);
}

DWORD MsgWaitForMultipleObjectsEx(DWORD count, const HANDLE* handles, DWORD milliseconds, DWORD wakeMask, DWORD flags)
{
    return WaitCore(count, handles, (flags & MWMO_WAITALL) != 0, milliseconds, true, wakeMask);
}
