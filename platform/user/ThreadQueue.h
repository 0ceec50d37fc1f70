#pragma once
// Internal: the message queue of one thread. Guarded by StateLock().
//
// Messages come out in this order: calls sent from other threads (run, never returned), posted
// messages in order, raw input, WM_QUIT, WM_PAINT, WM_TIMER.

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "platform/user/Forward.h"
#include "platform/user/WindowSystem.h"

namespace platform::ui {

// A message sent to a window of another thread, waiting to be run there.
struct SentCall {
    HWND hwnd = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    LRESULT result = 0;
    bool done = false;
    bool notifyOnly = false; // SendNotifyMessage: the sender does not wait
    std::shared_ptr<ThreadQueue> sender;
};

struct TimerEntry {
    HWND hwnd = nullptr;
    UINT_PTR id = 0;
    UINT elapse = 0;
    TIMERPROC proc = nullptr;
    SteadyClock::time_point due;
};

struct HookEntry {
    HHOOK handle = nullptr;
    int kind = 0;
    HOOKPROC proc = nullptr;
    bool removed = false;
};

// Raw input waiting to become a window message when it is read.
struct InputEvent {
    HWND target = nullptr;
    UINT message = 0; // WM_MOUSEMOVE, WM_LBUTTONDOWN, ..., WM_KEYDOWN, WM_CHAR, ...
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    POINT pt{};
    DWORD time = 0;
    std::uint64_t serial = 0; // events are found again by it after procedures have run
};

struct ThreadQueue {
    DWORD threadId = 0;
    bool alive = true;
    std::deque<std::shared_ptr<SentCall>> incoming;
    std::deque<MSG> posted;
    std::deque<InputEvent> input;
    bool quitPosted = false;
    int quitCode = 0;
    std::vector<TimerEntry> timers;
    std::vector<std::shared_ptr<HookEntry>> hooks; // most recent first
    std::vector<std::shared_ptr<SentCall>> receiving; // sent calls being run now, innermost last
    // TrackMouseEvent: the window whose leaving is reported.
    HWND trackLeave = nullptr;
    // Double clicks: the last button press.
    UINT lastClickMessage = 0;
    HWND lastClickWindow = nullptr;
    DWORD lastClickTime = 0;
    POINT lastClickPoint{};
};

// The calling thread's queue, made on first use.
std::shared_ptr<ThreadQueue> CurrentQueue();
std::shared_ptr<ThreadQueue> QueueOfThread(DWORD threadId);

// Runs every call sent to this thread that is waiting (no lock held by the caller).
void RunIncomingSends(const std::shared_ptr<ThreadQueue>& queue);

// Internal calls between the window-system files.
LRESULT CallWindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
void CompleteCallsFor(HWND hwnd); // a destroyed window's pending calls return 0
void DropQueueState(const std::shared_ptr<ThreadQueue>& queue); // thread ending

} // namespace platform::ui

namespace platform::ui {
// Lock held: whether the queue holds something of the QS_* kinds in mask (a due timer counts;
// a timer not yet due sets wakeAt).
bool QueueHasWakeLocked(const ThreadQueue& queue, DWORD mask, std::optional<SteadyClock::time_point>* wakeAt);
DWORD AdoptNewThreadId();
} // namespace platform::ui

namespace platform::ui {
bool MatchesWindowFilter(HWND messageWindow, HWND filter);
bool MatchesRange(UINT message, UINT first, UINT last);
// Lock held: the first window of the queue's thread that needs WM_PAINT under the filter.
HWND FindPaintWindowLocked(const ThreadQueue& queue, HWND filter);
// Lock held: a due timer under the filter as a WM_TIMER message; when remove, it is rearmed.
bool TakeDueTimerLocked(ThreadQueue& queue, HWND filter, UINT first, UINT last, bool remove, MSG* message);
// Lock held: whether a timer under the filter is due; when not, wakeAt gets the next one.
bool TimerDueLocked(const ThreadQueue& queue, HWND filter, std::optional<SteadyClock::time_point>* wakeAt);
// Turns the queue's raw input into the next mouse or keyboard message under the filter
// (hit testing, activation by click, WM_SETCURSOR, double clicks, WH_MOUSE); no lock held.
bool TakeInput(const std::shared_ptr<ThreadQueue>& queue, HWND filter, UINT first, UINT last, bool remove, MSG* message);
} // namespace platform::ui
