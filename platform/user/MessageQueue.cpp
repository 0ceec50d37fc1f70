/*
 * Per-thread message queues. Each thread gets a ThreadQueue on first use, registered by thread id
 * so other threads can post to it. A send to another thread's window pushes a SentCall onto that
 * queue's incoming list and blocks, while the sender keeps running calls sent to itself. PeekCore
 * hands out work in a fixed order: sent calls, then posted messages, raw input, quit, paint and
 * timers. Queue state is read and changed under StateLock(), and window procedures are called with
 * it released. When a thread ends, its queue is dropped: waiting senders get 0 and its windows are
 * forgotten without messages.
 */
#include <algorithm>
#include <map>

#include "platform/base/LastError.h"
#include "platform/user/Hooks.h"
#include "platform/user/Input.h"
#include "platform/user/Messages.h"
#include "platform/user/ProcessBridge.h"
#include "platform/user/ThreadQueue.h"
#include "platform/user/Threads.h"
#include "platform/user/Timers.h"
#include "platform/user/WindowInternals.h"
#include "platform/user/WindowTable.h"

namespace platform::ui {
namespace {
// Guarded by StateLock(): the queue of every thread that has one, for PostThreadMessage.
std::map<DWORD, std::weak_ptr<ThreadQueue>>& QueueRegistry()
{
    // Allocated once and never freed, so QueueHolder destructors running at thread exit can still
    // erase from it after static objects are gone. Entries are weak, so the registry does not keep
    // a queue alive.
    static auto* registry = new std::map<DWORD, std::weak_ptr<ThreadQueue>>;
    return *registry;
}

// Ends the thread's queue with the thread: windows still alive are removed without messages
// (their procedures may refer to objects already gone), and senders waiting on it get 0.
struct QueueHolder {
    std::shared_ptr<ThreadQueue> queue;
    ~QueueHolder()
    {
        if (queue)
            DropQueueState(queue);
    }
};
// Thread-local, so the holder's destructor (and DropQueueState) runs when its thread exits.
thread_local QueueHolder currentQueue;
// The last message PeekCore handed out on this thread, even when it was only peeked;
// GetMessageTime and GetMessagePos read it.
thread_local MSG lastMessage{};

bool HasWaitingSend(const ThreadQueue& queue) { return !queue.incoming.empty(); }

LRESULT SendToOtherThread(const std::shared_ptr<ThreadQueue>& target, HWND hwnd, UINT message, WPARAM wParam,
    LPARAM lParam, std::optional<SteadyClock::time_point> deadline, bool* timedOut)
{
    auto me = CurrentQueue();
    auto call = std::make_shared<SentCall>();
    call->hwnd = hwnd;
    call->message = message;
    call->wParam = wParam;
    call->lParam = lParam;
    // The sender's queue travels with the call so the receiving side can tell who is waiting.
    call->sender = me;
    {
        StateGuard guard(StateLock());
        // A target whose thread has ended answers 0 at once instead of leaving the sender waiting
        // forever.
        if (!target->alive)
            return 0;
        target->incoming.push_back(call);
    }
    // Wakes the target's wait so it re-checks and finds the new call.
    WakeWaiters();
    // While waiting, this thread still runs calls sent to it, so a target that sends back to the
    // sender during its handling gets answered instead of both threads blocking on each other.
    bool finished = WaitUntil([&] {
        RunIncomingSends(me);
        StateGuard guard(StateLock());
        return WaitCheck{call->done, {}};
    }, deadline);
    if (!finished) {
        StateGuard guard(StateLock());
        auto& incoming = target->incoming;
        // Withdraws the call if the target has not taken it yet; if the target already took it,
        // only the notifyOnly mark below applies.
        incoming.erase(std::remove(incoming.begin(), incoming.end(), call), incoming.end());
        call->notifyOnly = true; // nobody waits for the answer any more
        if (timedOut)
            *timedOut = true;
        return 0;
    }
    // done and result are written by the receiver under the lock, so the result is read under it
    // too.
    StateGuard guard(StateLock());
    return call->result;
}

bool PeekCore(MSG* message, HWND hwnd, UINT first, UINT last, bool remove)
{
    auto queue = CurrentQueue();
    // Sent calls run first, whatever the filter, because a sender is blocked until they are
    // answered.
    RunIncomingSends(queue);
    {
        StateGuard guard(StateLock());
        // Posted messages are searched in arrival order; the first that passes both filters wins.
        // The erase invalidates it, which is harmless because the function returns right away.
        for (auto it = queue->posted.begin(); it != queue->posted.end(); ++it) {
            if (MatchesWindowFilter(it->hwnd, hwnd) && MatchesRange(it->message, first, last)) {
                *message = *it;
                if (remove)
                    queue->posted.erase(it);
                lastMessage = *message;
                return true;
            }
        }
    }
    if (TakeInput(queue, hwnd, first, last, remove, message)) {
        lastMessage = *message;
        return true;
    }
    StateGuard guard(StateLock());
    // WM_QUIT comes out only when no matching posted message or input remains; removing it clears
    // the flag, so one quit is delivered per PostQuitMessage.
    if (queue->quitPosted && MatchesRange(WM_QUIT, first, last)) {
        *message = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(queue->quitCode), 0, GetTickCount(), CursorPosition()};
        if (remove)
            queue->quitPosted = false;
        lastMessage = *message;
        return true;
    }
    // WM_PAINT is made up on demand and never taken out of the queue, even with remove; the window
    // keeps producing it until it is no longer found as needing paint.
    if (MatchesRange(WM_PAINT, first, last)) {
        if (HWND paint = FindPaintWindowLocked(*queue, hwnd)) {
            *message = MSG{paint, WM_PAINT, 0, 0, GetTickCount(), CursorPosition()};
            lastMessage = *message;
            return true;
        }
    }
    // Timers come last, after every other kind of work.
    if (TakeDueTimerLocked(*queue, hwnd, first, last, remove, message)) {
        lastMessage = *message;
        return true;
    }
    return false;
}

// Lock held: whether PeekCore would find something under the filter.
WaitCheck CheckFiltered(const ThreadQueue& queue, HWND hwnd, UINT first, UINT last)
{
    WaitCheck check;
    // A pending send counts as ready under any filter, so the waiting loop wakes, and PeekCore
    // runs the call even if it then finds nothing matching.
    if (HasWaitingSend(queue))
        check.ready = true;
    for (auto& message : queue.posted)
        if (MatchesWindowFilter(message.hwnd, hwnd) && MatchesRange(message.message, first, last))
            check.ready = true;
    // Raw input counts when the range can hold what it becomes (a mouse event may become a
    // non-client message), so a loop waiting for keys does not spin on mouse input.
    auto overlaps = [&](UINT low, UINT high) { return (first == 0 && last == 0) || (first <= high && last >= low); };
    for (auto& event : queue.input) {
        bool mouse = event.message >= WM_MOUSEFIRST && event.message <= WM_MOUSELAST;
        bool inRange = mouse ? overlaps(WM_MOUSEFIRST, WM_MOUSELAST) || overlaps(WM_NCMOUSEMOVE, WM_NCMBUTTONDBLCLK)
                             : overlaps(WM_KEYFIRST, WM_KEYLAST);
        // Input with no target window counts only when there is no window filter.
        if (inRange && (event.target ? MatchesWindowFilter(event.target, hwnd) : !hwnd))
            check.ready = true;
    }
    if (queue.quitPosted && MatchesRange(WM_QUIT, first, last))
        check.ready = true;
    if (MatchesRange(WM_PAINT, first, last) && FindPaintWindowLocked(queue, hwnd))
        check.ready = true;
    // TimerDueLocked may also fill wakeAt with when the next timer falls due, so a wait with
    // nothing ready can end at that time.
    if (MatchesRange(WM_TIMER, first, last) && TimerDueLocked(queue, hwnd, &check.wakeAt))
        check.ready = true;
    return check;
}
} // namespace

// Creates the queue lazily on the thread's first call. The map assignment replaces any older entry
// registered under the same thread id.
std::shared_ptr<ThreadQueue> CurrentQueue()
{
    if (!currentQueue.queue) {
        auto queue = std::make_shared<ThreadQueue>();
        queue->threadId = GetCurrentThreadId();
        StateGuard guard(StateLock());
        QueueRegistry()[queue->threadId] = queue;
        currentQueue.queue = queue;
    }
    return currentQueue.queue;
}

// Answers null for an id that was never registered, a queue already freed, or one marked dead by
// DropQueueState.
std::shared_ptr<ThreadQueue> QueueOfThread(DWORD threadId)
{
    StateGuard guard(StateLock());
    auto it = QueueRegistry().find(threadId);
    if (it == QueueRegistry().end())
        return nullptr;
    auto queue = it->second.lock();
    return queue && queue->alive ? queue : nullptr;
}

// A null filter matches every message, and -1 matches only thread messages (null hwnd). Any other
// filter matches that window or one for which IsDescendant(filter, window) holds.
bool MatchesWindowFilter(HWND messageWindow, HWND filter)
{
    if (!filter)
        return true;
    if (filter == reinterpret_cast<HWND>(-1))
        return messageWindow == nullptr;
    return messageWindow == filter || IsDescendant(filter, messageWindow);
}

// A 0..0 range means no filtering; otherwise both bounds are inclusive.
bool MatchesRange(UINT message, UINT first, UINT last)
{
    if (first == 0 && last == 0)
        return true;
    return message >= first && message <= last;
}

// Takes calls one at a time in arrival order. Each call sits in receiving while its procedure
// runs, so InSendMessage and ReplyMessage can see it, and the lock is released so the procedure
// can itself send or post.
void RunIncomingSends(const std::shared_ptr<ThreadQueue>& queue)
{
    for (;;) {
        std::shared_ptr<SentCall> call;
        {
            StateGuard guard(StateLock());
            if (queue->incoming.empty())
                return;
            call = queue->incoming.front();
            queue->incoming.pop_front();
            queue->receiving.push_back(call);
        }
        LRESULT result = 0;
        // A call to a window already destroyed is still completed, with 0.
        if (LookupWindow(call->hwnd))
            result = CallWindowProcedure(call->hwnd, call->message, call->wParam, call->lParam);
        {
            StateGuard guard(StateLock());
            queue->receiving.erase(std::find(queue->receiving.begin(), queue->receiving.end(), call));
            // If ReplyMessage already answered the call, its result stands and the procedure's
            // return value is dropped.
            if (!call->done) {
                call->result = result;
                call->done = true;
            }
        }
        // Wakes the sender blocked in SendToOtherThread.
        WakeWaiters();
    }
}

// Copies the procedure under the lock and calls it after releasing, so the procedure can reenter
// queue functions that take StateLock(). A missing window or procedure yields 0.
LRESULT CallWindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    WNDPROC proc;
    {
        StateGuard guard(StateLock());
        Window* window = LookupWindow(hwnd);
        if (!window || !window->proc)
            return 0;
        proc = window->proc;
    }
    return proc(hwnd, message, wParam, lParam);
}

// For a window going away, every thread's queue is swept: pending sends to it complete with 0, and
// its posted messages, input and timers are dropped. Calls already being handled (in receiving)
// are left alone.
void CompleteCallsFor(HWND hwnd)
{
    {
        StateGuard guard(StateLock());
        for (auto& [id, weak] : QueueRegistry()) {
            auto queue = weak.lock();
            if (!queue)
                continue;
            for (auto it = queue->incoming.begin(); it != queue->incoming.end();) {
                if ((*it)->hwnd == hwnd) {
                    (*it)->result = 0;
                    (*it)->done = true;
                    it = queue->incoming.erase(it);
                } else {
                    ++it;
                }
            }
            std::erase_if(queue->posted, [hwnd](const MSG& m) { return m.hwnd == hwnd; });
            std::erase_if(queue->input, [hwnd](const InputEvent& e) { return e.target == hwnd; });
            std::erase_if(queue->timers, [hwnd](const TimerEntry& t) { return t.hwnd == hwnd; });
        }
    }
    WakeWaiters();
}

// The alive flag makes this a one-time step; later calls return at once.
void DropQueueState(const std::shared_ptr<ThreadQueue>& queue)
{
    std::vector<HWND> owned;
    {
        StateGuard guard(StateLock());
        if (!queue->alive)
            return;
        queue->alive = false;
        for (auto& call : queue->incoming) {
            call->result = 0;
            call->done = true;
        }
        queue->incoming.clear();
        queue->posted.clear();
        queue->input.clear();
        queue->timers.clear();
        queue->hooks.clear();
        // Windows are only collected under the lock and forgotten after it is released.
        for (HWND hwnd : AllWindows())
            if (Window* window = LookupWindow(hwnd); window && window->queue == queue)
                owned.push_back(hwnd);
        QueueRegistry().erase(queue->threadId);
    }
    for (HWND hwnd : owned)
        ForgetWindowQuietly(hwnd);
    WakeWaiters();
}

// Tests the wake kinds named in mask. A pending WM_QUIT counts as a posted message, and input is
// sorted into mouse or key by its message range. Paint and timers are checked with no window
// filter.
bool QueueHasWakeLocked(const ThreadQueue& queue, DWORD mask, std::optional<SteadyClock::time_point>* wakeAt)
{
    if ((mask & QS_SENDMESSAGE) && !queue.incoming.empty())
        return true;
    if ((mask & (QS_POSTMESSAGE | QS_ALLPOSTMESSAGE)) && (!queue.posted.empty() || queue.quitPosted))
        return true;
    for (auto& event : queue.input) {
        bool mouse = event.message >= WM_MOUSEFIRST && event.message <= WM_MOUSELAST;
        if ((mouse && (mask & QS_MOUSE)) || (!mouse && (mask & QS_KEY)))
            return true;
    }
    if ((mask & QS_PAINT) && FindPaintWindowLocked(queue, nullptr))
        return true;
    return (mask & QS_TIMER) && TimerDueLocked(queue, nullptr, wakeAt);
}

} // namespace platform::ui

using namespace platform::ui;

// An unanswered or failed send gives 0.
LRESULT SendMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    DWORD_PTR result = 0;
    SendMessageTimeoutW(hwnd, message, wParam, lParam, SMTO_NORMAL, INFINITE, &result);
    return static_cast<LRESULT>(result);
}

// The SMTO flags are ignored; only timeout bounds a cross-thread wait.
LRESULT SendMessageTimeoutW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT, UINT timeout,
    PDWORD_PTR result)
{
    if (result)
        *result = 0;
    // Broadcast sends to each non-foreign top-level window in turn, discards their answers and
    // always reports TRUE.
    if (hwnd == HWND_BROADCAST) {
        for (HWND top : AllWindows())
            if (Window* window = LookupWindow(top); window && IsTopLevel(*window) && !window->foreign)
                SendMessageTimeoutW(top, message, wParam, lParam, 0, timeout, nullptr);
        return TRUE;
    }
    std::shared_ptr<ThreadQueue> target;
    bool foreign = false;
    {
        StateGuard guard(StateLock());
        Window* window = LookupWindow(hwnd);
        if (!window || window->isDesktop) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return 0;
        }
        foreign = window->foreign;
        target = window->queue;
    }
    // Foreign windows are reached through ForeignSendMessage; any failure there is reported as
    // ERROR_TIMEOUT.
    if (foreign) {
        LRESULT answer = 0;
        if (!ForeignSendMessage(hwnd, message, wParam, lParam, timeout, &answer)) {
            SetLastError(ERROR_TIMEOUT);
            return 0;
        }
        if (result)
            *result = static_cast<DWORD_PTR>(answer);
        return TRUE;
    }
    // A window of this thread gets a direct call: queuing the call would leave this thread waiting
    // on itself.
    if (target == CurrentQueue()) {
        LRESULT answer = CallWindowProcedure(hwnd, message, wParam, lParam);
        if (result)
            *result = static_cast<DWORD_PTR>(answer);
        return TRUE;
    }
    bool timedOut = false;
    LRESULT answer = SendToOtherThread(target, hwnd, message, wParam, lParam, DeadlineAfter(timeout), &timedOut);
    if (timedOut) {
        SetLastError(ERROR_TIMEOUT);
        return 0;
    }
    if (result)
        *result = static_cast<DWORD_PTR>(answer);
    return TRUE;
}

// Calls the procedure directly for this thread's windows. Otherwise it queues a notify-only call
// and returns TRUE without waiting, even when the target thread has already ended and the call is
// dropped.
BOOL SendNotifyMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    std::shared_ptr<ThreadQueue> target;
    {
        StateGuard guard(StateLock());
        Window* window = LookupWindow(hwnd);
        if (!window || window->foreign) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        target = window->queue;
    }
    if (target == CurrentQueue()) {
        CallWindowProcedure(hwnd, message, wParam, lParam);
        return TRUE;
    }
    auto call = std::make_shared<SentCall>();
    call->hwnd = hwnd;
    call->message = message;
    call->wParam = wParam;
    call->lParam = lParam;
    call->notifyOnly = true;
    {
        StateGuard guard(StateLock());
        if (target->alive)
            target->incoming.push_back(call);
    }
    WakeWaiters();
    return TRUE;
}

BOOL PostMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // A null window posts a thread message to the calling thread.
    if (!hwnd)
        return PostThreadMessageW(GetCurrentThreadId(), message, wParam, lParam);
    if (hwnd == HWND_BROADCAST) {
        for (HWND top : AllWindows())
            if (Window* window = LookupWindow(top); window && IsTopLevel(*window) && !window->foreign)
                PostMessageW(top, message, wParam, lParam);
        return TRUE;
    }
    {
        StateGuard guard(StateLock());
        Window* window = LookupWindow(hwnd);
        // Foreign windows, the desktop and windows whose thread has ended cannot take posts.
        if (!window || window->foreign || window->isDesktop || !window->queue->alive) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        window->queue->posted.push_back(MSG{hwnd, message, wParam, lParam, GetTickCount(), CursorPosition()});
    }
    WakeWaiters();
    return TRUE;
}

BOOL PostThreadMessageW(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The calling thread gets a queue created on demand; any other thread must already have a live
    // one, or the post fails with ERROR_INVALID_THREAD_ID.
    auto queue = threadId == GetCurrentThreadId() ? CurrentQueue() : QueueOfThread(threadId);
    if (!queue) {
        SetLastError(ERROR_INVALID_THREAD_ID);
        return FALSE;
    }
    {
        StateGuard guard(StateLock());
        queue->posted.push_back(MSG{nullptr, message, wParam, lParam, GetTickCount(), CursorPosition()});
    }
    WakeWaiters();
    return TRUE;
}

// Sets a flag rather than posting a message, so a second call before retrieval only replaces the
// exit code.
void PostQuitMessage(int exitCode)
{
    auto queue = CurrentQueue();
    {
        StateGuard guard(StateLock());
        queue->quitPosted = true;
        queue->quitCode = exitCode;
    }
    WakeWaiters();
}

// Returns -1 for a null message or an unknown window filter, FALSE when the message taken is
// WM_QUIT, and TRUE otherwise.
BOOL GetMessageW(LPMSG message, HWND hwnd, UINT first, UINT last)
{
    if (!message) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    if (hwnd && hwnd != reinterpret_cast<HWND>(-1) && !LookupWindow(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return -1;
    }
    auto queue = CurrentQueue();
    for (;;) {
        if (PeekCore(message, hwnd, first, last, true))
            return message->message == WM_QUIT ? FALSE : TRUE;
        // Blocks until CheckFiltered reports something, then loops back so PeekCore takes it.
        WaitUntil([&] {
            StateGuard guard(StateLock());
            return CheckFiltered(*queue, hwnd, first, last);
        }, std::nullopt);
    }
}

BOOL PeekMessageW(LPMSG message, HWND hwnd, UINT first, UINT last, UINT remove)
{
    if (!message) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Only the PM_REMOVE bit of remove is looked at.
    return PeekCore(message, hwnd, first, last, (remove & PM_REMOVE) != 0) ? TRUE : FALSE;
}

// Waits for work of any kind under no filter; it takes nothing from the queue.
BOOL WaitMessage()
{
    auto queue = CurrentQueue();
    WaitUntil([&] {
        StateGuard guard(StateLock());
        return CheckFiltered(*queue, nullptr, 0, 0);
    }, std::nullopt);
    return TRUE;
}

// Only key-down and system-key-down messages with a character from CharacterForKey produce a
// character. It is posted, so it arrives after messages already in the queue, carrying the key
// message's lParam.
BOOL TranslateMessage(const MSG* message)
{
    if (!message || (message->message != WM_KEYDOWN && message->message != WM_SYSKEYDOWN))
        return FALSE;
    WCHAR ch = CharacterForKey(static_cast<int>(message->wParam));
    if (!ch)
        return FALSE;
    UINT charMessage = message->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
    if (message->hwnd)
        PostMessageW(message->hwnd, charMessage, ch, message->lParam);
    else
        PostThreadMessageW(GetCurrentThreadId(), charMessage, ch, message->lParam);
    return TRUE;
}

LRESULT DispatchMessageW(const MSG* message)
{
    if (!message) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // A timer message with a procedure in lParam calls that procedure instead of the window's,
    // with the current tick count as its time argument.
    if (message->message == WM_TIMER && message->lParam) {
        // Only a procedure of a live timer is called, so a forged lParam calls nothing.
        if (!TimerProcedureIsLive(message->hwnd, message->wParam, reinterpret_cast<TIMERPROC>(message->lParam)))
            return 0;
        reinterpret_cast<TIMERPROC>(message->lParam)(message->hwnd, WM_TIMER, message->wParam, GetTickCount());
        return 0;
    }
    // Thread messages have no window and are not dispatched.
    if (!message->hwnd)
        return 0;
    {
        StateGuard guard(StateLock());
        Window* window = LookupWindow(message->hwnd);
        if (!window) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return 0;
        }
        // Windows of another thread are refused rather than run on this one.
        if (window->queue != CurrentQueue()) {
            SetLastError(ERROR_WINDOW_OF_OTHER_THREAD);
            return 0;
        }
    }
    return CallWindowProcedure(message->hwnd, message->message, message->wParam, message->lParam);
}

// Counts only cross-thread sends: a send from the same thread calls the procedure directly and
// never enters receiving.
BOOL InSendMessage()
{
    auto queue = CurrentQueue();
    StateGuard guard(StateLock());
    return queue->receiving.empty() ? FALSE : TRUE;
}

// Answers the innermost call being handled, so its sender resumes while the procedure keeps
// running. Returns FALSE when nothing is being handled or the call is already answered.
BOOL ReplyMessage(LRESULT result)
{
    auto queue = CurrentQueue();
    {
        StateGuard guard(StateLock());
        if (queue->receiving.empty() || queue->receiving.back()->done)
            return FALSE;
        queue->receiving.back()->result = result;
        queue->receiving.back()->done = true;
    }
    WakeWaiters();
    return TRUE;
}

LONG GetMessageTime() { return static_cast<LONG>(lastMessage.time); }

// Each coordinate is cut to 16 bits, x in the low word and y in the high; x = -1 becomes 0xFFFF.
DWORD GetMessagePos() { return MAKELONG(static_cast<WORD>(lastMessage.pt.x), static_cast<WORD>(lastMessage.pt.y)); }

// Tests each requested kind on its own. Because QueueHasWakeLocked checks mouse input against all
// of QS_MOUSE, any queued mouse event sets whichever of QS_MOUSEMOVE and QS_MOUSEBUTTON was asked
// for.
DWORD GetQueueStatus(UINT flags)
{
    auto queue = CurrentQueue();
    StateGuard guard(StateLock());
    DWORD status = 0;
    for (DWORD kind : {QS_KEY, QS_MOUSEMOVE, QS_MOUSEBUTTON, QS_POSTMESSAGE, QS_TIMER, QS_PAINT, QS_SENDMESSAGE})
        if ((flags & kind) && QueueHasWakeLocked(*queue, kind, nullptr))
            status |= kind;
    // The high and low words carry the same set of bits.
    return status << 16 | status;
}
