/*
 * Keeps timers as entries with due times in the queue of the thread that owns them, and reads
 * everything from a clock shifted by a process-wide offset. AdvanceTickCount moves GetTickCount
 * and every timer forward together without waiting. The message loop takes the earliest due timer
 * as WM_TIMER and rearms it. The wait code asks TimerDueLocked for the real time at which to wake
 * next.
 */
#include "platform/user/Timers.h"

#include <algorithm>
#include <atomic>

#include "platform/base/LastError.h"
#include "platform/user/ThreadQueue.h"
#include "platform/user/WindowInternals.h"
#include "platform/user/WindowTable.h"

namespace platform::ui {
namespace {
// Milliseconds added by AdvanceTickCount; they are only ever added, never removed.
std::atomic<long long> tickOffsetMs{0};
// Thread timers (null window) get ids counting up from 0x7000.
UINT_PTR nextThreadTimerId = 0x7000; // guarded by StateLock()

SteadyClock::time_point TimerNow() { return SteadyClock::now() + std::chrono::milliseconds(tickOffsetMs.load()); }

// Lock held: the queue a timer of hwnd (null: this thread) lives in.
std::shared_ptr<ThreadQueue> QueueFor(HWND hwnd)
{
    if (!hwnd)
        return CurrentQueue();
    Window* window = LookupWindow(hwnd);
    // A foreign window has no queue here, so its timers cannot be set, queried or killed.
    return window && !window->foreign ? window->queue : nullptr;
}
} // namespace

void AdvanceTickCount(DWORD milliseconds)
{
    tickOffsetMs += milliseconds;
    // Waiters re-check, since timers may have become due under the new offset.
    WakeWaiters();
}

bool TimerProcedureIsLive(HWND hwnd, UINT_PTR id, TIMERPROC proc)
{
    StateGuard guard(StateLock());
    auto queue = QueueFor(hwnd);
    if (!queue)
        return false;
    return std::any_of(queue->timers.begin(), queue->timers.end(),
        [&](const TimerEntry& t) { return t.hwnd == hwnd && t.id == id && t.proc == proc; });
}

void KillTimersOf(HWND hwnd)
{
    StateGuard guard(StateLock());
    auto queue = CurrentQueue();
    // Only the calling thread's queue is searched, so timers of this window kept in another
    // thread's queue stay.
    std::erase_if(queue->timers, [hwnd](const TimerEntry& t) { return t.hwnd == hwnd; });
}

bool TakeDueTimerLocked(ThreadQueue& queue, HWND filter, UINT first, UINT last, bool remove, MSG* message)
{
    // A message range that excludes WM_TIMER yields nothing, even when a timer is due.
    if (!MatchesRange(WM_TIMER, first, last))
        return false;
    auto now = TimerNow();
    TimerEntry* due = nullptr;
    for (auto& timer : queue.timers)
        if (timer.due <= now && MatchesWindowFilter(timer.hwnd, filter) && (!due || timer.due < due->due))
            due = &timer;
    if (!due)
        return false;
    *message = MSG{due->hwnd, WM_TIMER, due->id, reinterpret_cast<LPARAM>(due->proc), GetTickCount(), CursorPosition()};
    if (remove)
        due->due = now + std::chrono::milliseconds(due->elapse);
    return true;
}

bool TimerDueLocked(const ThreadQueue& queue, HWND filter, std::optional<SteadyClock::time_point>* wakeAt)
{
    auto now = TimerNow();
    bool due = false;
    for (auto& timer : queue.timers) {
        if (!MatchesWindowFilter(timer.hwnd, filter))
            continue;
        if (timer.due <= now)
            due = true;
        else if (wakeAt) {
            // Converts back to the real steady clock: with an offset of 5000 ms, a timer due at
            // real now plus 5200 ms wakes the waiter in 200 real ms.
            auto real = timer.due - std::chrono::milliseconds(tickOffsetMs.load());
            if (!*wakeAt || real < **wakeAt)
                *wakeAt = real;
        }
    }
    return due;
}

} // namespace platform::ui

using namespace platform::ui;

DWORD GetTickCount()
{
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now().time_since_epoch()).count();
    // The DWORD cast wraps the count every 2^32 ms.
    return static_cast<DWORD>(ms + tickOffsetMs.load());
}

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc)
{
    {
        StateGuard guard(StateLock());
        auto queue = QueueFor(hwnd);
        if (!queue) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return 0;
        }
        // A timer cannot be set on another thread's window.
        if (hwnd && queue != CurrentQueue()) {
            SetLastError(ERROR_ACCESS_DENIED);
            return 0;
        }
        // An elapse of 0 or 5 becomes 10 ms; values above 0x7FFFFFFF are cut down to it.
        elapse = std::clamp<UINT>(elapse, 10, 0x7FFFFFFF);
        auto existing = std::find_if(queue->timers.begin(), queue->timers.end(),
            [&](const TimerEntry& t) { return t.hwnd == hwnd && t.id == id; });
        // A thread timer whose id matches none of this thread's timers gets a fresh id, so the id
        // asked for is used only to replace an existing thread timer.
        if (!hwnd && existing == queue->timers.end())
            id = nextThreadTimerId++;
        // Replacing an existing timer also restarts its due time from now.
        TimerEntry entry{hwnd, id, elapse, proc, TimerNow() + std::chrono::milliseconds(elapse)};
        if (existing != queue->timers.end())
            *existing = entry;
        else
            queue->timers.push_back(entry);
    }
    WakeWaiters();
    // A window timer with id 0 reports 1 so that success is never 0; a thread timer reports the id
    // it was given.
    return hwnd ? (id ? id : 1) : id;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id)
{
    StateGuard guard(StateLock());
    auto queue = QueueFor(hwnd);
    if (!queue)
        return FALSE;
    auto before = queue->timers.size();
    std::erase_if(queue->timers, [&](const TimerEntry& t) { return t.hwnd == hwnd && t.id == id; });
    // Returns FALSE when no timer matched the window and id.
    return queue->timers.size() != before ? TRUE : FALSE;
}
