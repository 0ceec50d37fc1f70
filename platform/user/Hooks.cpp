/*
 * Keeps a per-thread list of hooks in the calling thread's queue, newest first, and runs them as a
 * chain. SetWindowsHookExW checks the kind, procedure and thread, then puts a new entry at the
 * front with a handle taken from a shared counter. CallHooks starts a chain at the first entry of
 * a kind, and each procedure continues it through CallNextHookEx, which uses NextHook to find the
 * entry after its own handle. The list is only read or changed under StateLock(), but hook
 * procedures run after the lock is released.
 */
#include "platform/user/Hooks.h"

#include <algorithm>
#include <atomic>

#include "platform/base/LastError.h"
#include "platform/user/ThreadQueue.h"
#include "platform/user/Threads.h"
#include "platform/user/WindowInternals.h"

namespace platform::ui {
namespace {
// Handle counter shared by all threads; each new hook advances it by 4, so handles stay distinct.
std::atomic<std::uintptr_t> nextHook{0x20010};

// The hook after `from` (or the first, when from is null) of the same kind on this thread.
std::shared_ptr<HookEntry> NextHook(int kind, HHOOK from)
{
    // The returned shared_ptr keeps the entry alive while its procedure runs, even if the hook is
    // unhooked meanwhile.
    auto queue = CurrentQueue();
    StateGuard guard(StateLock());
    // With a null `from`, the first matching entry is returned; with list [C(kind 1), B(kind 2),
    // A(kind 1)], NextHook(1, C) passes C, skips B and returns A.
    bool passed = from == nullptr;
    for (auto& hook : queue->hooks) {
        if (hook->removed || hook->kind != kind) {
            // A skipped entry can still be `from`, so passing it is recorded here as well.
            if (hook->handle == from)
                passed = true;
            continue;
        }
        if (passed)
            return hook;
        if (hook->handle == from)
            passed = true;
    }
    // No later hook of this kind: the chain ends and callers answer 0.
    return nullptr;
}
} // namespace

LRESULT CallHooks(int kind, int code, WPARAM wParam, LPARAM lParam)
{
    auto hook = NextHook(kind, nullptr);
    // The first hook's answer stands for the chain; with no hook the result is 0.
    return hook ? hook->proc(code, wParam, lParam) : 0;
}

// Callers check this first so they build hook structures only when a hook exists.
bool HasHooks(int kind) { return NextHook(kind, nullptr) != nullptr; }

} // namespace platform::ui

using namespace platform::ui;

HHOOK SetWindowsHookExW(int kind, HOOKPROC proc, HINSTANCE, DWORD threadId)
{
    // Only these four kinds are kept; any other fails with ERROR_INVALID_HOOK_FILTER.
    if (kind != WH_MOUSE && kind != WH_KEYBOARD && kind != WH_CBT && kind != WH_MSGFILTER) {
        SetLastError(ERROR_INVALID_HOOK_FILTER);
        return nullptr;
    }
    if (!proc) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // Hooks of other threads or of the whole desktop would need the other side's cooperation.
    if (threadId != 0 && threadId != GetCurrentThreadId()) {
        SetLastError(ERROR_HOOK_NEEDS_HMOD);
        return nullptr;
    }
    auto entry = std::make_shared<HookEntry>();
    // fetch_add returns the value before the increment, so the first hook gets the counter's start
    // value.
    entry->handle = reinterpret_cast<HHOOK>(nextHook.fetch_add(4));
    entry->kind = kind;
    entry->proc = proc;
    auto queue = CurrentQueue();
    StateGuard guard(StateLock());
    // Inserting at the front makes the most recent hook run first.
    queue->hooks.insert(queue->hooks.begin(), entry);
    return entry->handle;
}

BOOL UnhookWindowsHookEx(HHOOK hook)
{
    auto queue = CurrentQueue();
    StateGuard guard(StateLock());
    // Only the calling thread's queue is searched, so a handle set on another thread is not found.
    auto it = std::find_if(queue->hooks.begin(), queue->hooks.end(),
        [hook](const std::shared_ptr<HookEntry>& h) { return h->handle == hook; });
    if (it == queue->hooks.end()) {
        SetLastError(ERROR_INVALID_HOOK_HANDLE);
        return FALSE;
    }
    (*it)->removed = true;
    queue->hooks.erase(it);
    return TRUE;
}

LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam)
{
    int kind = 0;
    {
        auto queue = CurrentQueue();
        StateGuard guard(StateLock());
        auto it = std::find_if(queue->hooks.begin(), queue->hooks.end(),
            [hook](const std::shared_ptr<HookEntry>& h) { return h->handle == hook; });
        // An unknown handle ends the chain with 0 and calls no further hook.
        if (it == queue->hooks.end())
            return 0;
        kind = (*it)->kind;
    }
    // The guard's scope has ended, so NextHook can take the lock itself and the next procedure
    // runs unlocked.
    auto next = NextHook(kind, hook);
    return next ? next->proc(code, wParam, lParam) : 0;
}

BOOL CallMsgFilterW(LPMSG message, int code)
{
    // A null message, or no WH_MSGFILTER hook, gives FALSE without calling anything.
    if (!message || !HasHooks(WH_MSGFILTER))
        return FALSE;
    // The message goes in lParam; any nonzero answer from the chain becomes TRUE.
    return CallHooks(WH_MSGFILTER, code, 0, reinterpret_cast<LPARAM>(message)) ? TRUE : FALSE;
}
