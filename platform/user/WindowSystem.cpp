#include "platform/user/WindowSystem.h"

#include <condition_variable>
#include <cstdint>

#include "platform/base/WinTypes.h"

namespace platform::ui {
namespace {
// The wake-up: a generation counter under its own small lock, so a waiter that checked its
// condition can tell whether anything changed before it went to sleep. Like the state lock, it
// is never destroyed: detached threads (the process bridge) may still use it while the process exits.
struct Wake {
    std::mutex mutex;
    std::condition_variable condition;
    std::uint64_t generation = 0; // guarded by mutex
};
Wake& TheWake()
{
    static auto* wake = new Wake;
    return *wake;
}
} // namespace

std::recursive_mutex& StateLock()
{
    static auto* lock = new std::recursive_mutex;
    return *lock;
}

void WakeWaiters()
{
    Wake& wake = TheWake();
    {
        std::lock_guard guard(wake.mutex);
        ++wake.generation;
    }
    wake.condition.notify_all();
}

bool WaitUntil(const std::function<WaitCheck()>& check, std::optional<SteadyClock::time_point> deadline)
{
    Wake& wake = TheWake();
    for (;;) {
        std::uint64_t seen;
        {
            std::lock_guard guard(wake.mutex);
            seen = wake.generation;
        }
        WaitCheck result = check();
        if (result.ready)
            return true;
        auto until = deadline;
        if (result.wakeAt && (!until || *result.wakeAt < *until))
            until = result.wakeAt;
        std::unique_lock lock(wake.mutex);
        if (wake.generation != seen)
            continue;
        if (until) {
            wake.condition.wait_until(lock, *until, [&] { return wake.generation != seen; });
            if (wake.generation == seen && deadline && SteadyClock::now() >= *deadline) {
                lock.unlock();
                return check().ready;
            }
        } else {
            wake.condition.wait(lock, [&] { return wake.generation != seen; });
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
