/*
 * Shared window-system state is guarded by one recursive lock, and blocked threads wait on a
 * generation counter. WakeWaiters bumps the counter after any change, and WaitUntil reruns its
 * caller's check until that check reports ready or the deadline passes.
 */
#include "platform/ui/WindowSystem.h"

#include <condition_variable>
#include <cstdint>

#include "platform/base/WinTypes.h"

namespace platform::ui {
namespace {
// The wake-up: a generation counter under its own small lock, so a waiter that checked its
// condition can tell whether anything changed before it went to sleep.
std::mutex wakeMutex;
std::condition_variable wakeCondition;
std::uint64_t wakeGeneration = 0; // guarded by wakeMutex
} // namespace

std::recursive_mutex& StateLock()
{
    static std::recursive_mutex lock;
    return lock;
}

void WakeWaiters()
{
    {
        std::lock_guard guard(wakeMutex);
        ++wakeGeneration;
    }
    wakeCondition.notify_all();
}

// The generation is read before the check runs. A wake that lands between the check and the wait
// therefore changes it, and the loop checks again instead of sleeping.
bool WaitUntil(const std::function<WaitCheck()>& check, std::optional<SteadyClock::time_point> deadline)
{
    for (;;) {
        std::uint64_t seen;
        {
            std::lock_guard guard(wakeMutex);
            seen = wakeGeneration;
        }
        WaitCheck result = check();
        if (result.ready)
            return true;
        auto until = deadline;
        if (result.wakeAt && (!until || *result.wakeAt < *until))
            until = result.wakeAt;
        std::unique_lock lock(wakeMutex);
        if (wakeGeneration != seen)
            continue;
        if (until) {
            wakeCondition.wait_until(lock, *until, [&] { return wakeGeneration != seen; });
            // Only a timeout at the caller's deadline ends the wait; reaching an earlier wakeAt
            // from the check just loops back to check again.
            if (wakeGeneration == seen && deadline && SteadyClock::now() >= *deadline) {
                lock.unlock();
                return check().ready;
            }
        } else {
            wakeCondition.wait(lock, [&] { return wakeGeneration != seen; });
        }
    }
}

std::optional<SteadyClock::time_point> DeadlineAfter(unsigned long milliseconds)
{
    if (milliseconds == INFINITE)
        return std::nullopt;
    return SteadyClock::now() + std::chrono::milliseconds(milliseconds);
}

} // namespace platform::ui
