/*
 * Tracks the active top-level window and the keyboard focus window, both under StateLock(), and
 * changes them by sending the activation and focus messages. Each function reads or changes the
 * state inside a short guard and sends messages only after releasing it. It then looks windows up
 * again, because any handler may destroy them or move focus. ActivateWindow runs the sequence: CBT
 * hook veto, record the new active window, deactivate the old one, WM_ACTIVATEAPP when the thread
 * changes, raise the window, then WM_NCACTIVATE and WM_ACTIVATE.
 */
#include <algorithm>

#include "platform/base/LastError.h"
#include "platform/user/Input.h"
#include "platform/user/Messages.h"
#include "platform/user/ProcessBridge.h"
#include "platform/user/ThreadQueue.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowInternals.h"
#include "platform/user/WindowTable.h"

namespace platform::ui {
namespace {
// The active top-level window and the focus window of the desktop, guarded by StateLock().
HWND active = nullptr;
HWND focus = nullptr;

std::shared_ptr<ThreadQueue> QueueOf(HWND hwnd)
{
    StateGuard guard(StateLock());
    Window* window = LookupWindow(hwnd);
    return window ? window->queue : nullptr;
}

// Windows are gathered under the lock and sent to after it; lParam carries the other side's thread
// id, or 0 when that side has no queue.
void SendActivateApp(const std::shared_ptr<ThreadQueue>& queue, bool activating, DWORD otherThread)
{
    if (!queue)
        return;
    std::vector<HWND> tops;
    {
        StateGuard guard(StateLock());
        for (HWND hwnd : AllWindows())
            if (Window* w = LookupWindow(hwnd); w && w->queue == queue && IsTopLevel(*w) && !w->foreign)
                tops.push_back(hwnd);
    }
    for (HWND hwnd : tops)
        SendMessageW(hwnd, WM_ACTIVATEAPP, activating ? TRUE : FALSE, static_cast<LPARAM>(otherThread));
}

bool IsMinimized(HWND hwnd)
{
    StateGuard guard(StateLock());
    Window* window = LookupWindow(hwnd);
    return window && (window->style & WS_MINIMIZE);
}

// Takes StateLock() itself; the lock is recursive, so callers already holding it do not block.
bool CanActivate(HWND hwnd)
{
    StateGuard guard(StateLock());
    Window* window = LookupWindow(hwnd);
    return window && !window->foreign && IsTopLevel(*window) && (window->style & WS_VISIBLE)
        && !(window->style & WS_DISABLED) && window->state != WindowState::Destroying;
}

// Focus is dropped only when it sits in the old window or below it. WM_KILLFOCUS goes last, after
// the deactivation messages, and only if that window still exists.
void Deactivate(HWND old, HWND next)
{
    if (!old || !LookupWindow(old))
        return;
    HWND lostFocus = nullptr;
    {
        StateGuard guard(StateLock());
        if (focus && (focus == old || IsDescendant(old, focus))) {
            lostFocus = focus;
            focus = nullptr;
        }
    }
    SendMessageW(old, WM_NCACTIVATE, FALSE, 0);
    SendMessageW(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, IsMinimized(old) ? 1 : 0), reinterpret_cast<LPARAM>(next));
    if (lostFocus && LookupWindow(lostFocus))
        SendMessageW(lostFocus, WM_KILLFOCUS, 0, 0);
}
} // namespace

HWND ActiveWindowNow()
{
    StateGuard guard(StateLock());
    // A stale handle to a destroyed window is cleared here, so this never returns one.
    if (active && !LookupWindow(active))
        active = nullptr;
    return active;
}

HWND FocusWindowNow()
{
    StateGuard guard(StateLock());
    if (focus && !LookupWindow(focus))
        focus = nullptr;
    return focus;
}

void ActivateWindow(HWND hwnd, WORD how)
{
    HWND top = TopLevelOf(hwnd);
    // Activation always targets the top-level window; activating the already-active one sends
    // nothing.
    if (!top || !CanActivate(top) || ActiveWindowNow() == top)
        return;
    HWND old = ActiveWindowNow();
    if (HasHooks(WH_CBT)) {
        CBTACTIVATESTRUCT info{how == WA_CLICKACTIVE ? TRUE : FALSE, old};
        if (CallHooks(WH_CBT, HCBT_ACTIVATE, reinterpret_cast<WPARAM>(top), reinterpret_cast<LPARAM>(&info)))
            return;
    }
    {
        StateGuard guard(StateLock());
        // Set before any message, so handlers asking for the active window already see the new
        // one.
        active = top;
    }
    // The queues are taken before Deactivate, whose messages may destroy the old window.
    auto oldQueue = QueueOf(old);
    auto newQueue = QueueOf(top);
    Deactivate(old, top);
    if (oldQueue != newQueue) {
        SendActivateApp(oldQueue, false, newQueue ? newQueue->threadId : 0);
        SendActivateApp(newQueue, true, oldQueue ? oldQueue->threadId : 0);
    }
    // The earlier messages may have destroyed the new window.
    if (!LookupWindow(top))
        return;
    SetWindowPos(top, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SendMessageW(top, WM_NCACTIVATE, TRUE, 0);
    SendMessageW(top, WM_ACTIVATE, MAKEWPARAM(how, IsMinimized(top) ? 1 : 0), reinterpret_cast<LPARAM>(old));
}

void ActivateAnotherThan(HWND leaving)
{
    HWND next = nullptr;
    {
        StateGuard guard(StateLock());
        Window* window = LookupWindow(leaving);
        // The owner is preferred. Otherwise the first desktop child in order is taken that can be
        // activated and is neither under nor owned by the leaving window.
        if (window && window->owner && window->owner != leaving && CanActivate(window->owner))
            next = window->owner;
        if (!next)
            for (HWND candidate : DesktopWindow().children)
                if (candidate != leaving && CanActivate(candidate) && !IsDescendant(leaving, candidate)) {
                    Window* c = LookupWindow(candidate);
                    if (c && c->owner == leaving)
                        continue;
                    next = candidate;
                    break;
                }
    }
    if (next) {
        ActivateWindow(next, WA_ACTIVE);
        return;
    }
    // With no candidate, nothing stays active, and the old window's thread gets WM_ACTIVATEAPP
    // FALSE with thread 0.
    HWND old;
    {
        StateGuard guard(StateLock());
        old = active;
        active = nullptr;
    }
    auto oldQueue = QueueOf(old);
    Deactivate(old, nullptr);
    SendActivateApp(oldQueue, false, 0);
}

void DropFocusAndCapture(HWND root)
{
    HWND lostFocus = nullptr;
    bool releaseCapture = false;
    {
        StateGuard guard(StateLock());
        if (focus && (focus == root || IsDescendant(root, focus))) {
            lostFocus = focus;
            focus = nullptr;
        }
        HWND capture = CaptureWindowNow();
        releaseCapture = capture && (capture == root || IsDescendant(root, capture));
    }
    if (lostFocus && LookupWindow(lostFocus)) {
        bool dying;
        {
            StateGuard guard(StateLock());
            Window* w = LookupWindow(lostFocus);
            // A window already being destroyed is not sent WM_KILLFOCUS.
            dying = !w || w->state != WindowState::Alive;
        }
        if (!dying)
            SendMessageW(lostFocus, WM_KILLFOCUS, 0, 0);
    }
    if (releaseCapture)
        ReleaseCapture();
}

} // namespace platform::ui

using namespace platform::ui;

HWND SetFocus(HWND hwnd)
{
    // A null window clears the focus and sends WM_KILLFOCUS with wParam 0 to the old one, with no
    // hook call or activation.
    if (!hwnd) {
        HWND old;
        {
            StateGuard guard(StateLock());
            old = FocusWindowNow();
            focus = nullptr;
        }
        if (old)
            SendMessageW(old, WM_KILLFOCUS, 0, 0);
        return old;
    }
    {
        StateGuard guard(StateLock());
        Window* window = LookupWindow(hwnd);
        if (!window || window->foreign || window->isDesktop) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return nullptr;
        }
        // A disabled window, or one inside a disabled parent, cannot take the keyboard.
        for (Window* w = window; w && !w->isDesktop; w = LookupWindow(w->parent))
            if (w->style & WS_DISABLED)
                return nullptr;
    }
    HWND old = FocusWindowNow();
    if (old == hwnd)
        return old;
    if (HasHooks(WH_CBT)
        && CallHooks(WH_CBT, HCBT_SETFOCUS, reinterpret_cast<WPARAM>(hwnd), reinterpret_cast<LPARAM>(old)))
        return nullptr;
    HWND top = TopLevelOf(hwnd);
    // Activating the top-level window first can move the focus through its handlers, so the old
    // focus is read again after it.
    if (top != ActiveWindowNow())
        ActivateWindow(top, WA_ACTIVE);
    old = FocusWindowNow();
    if (old == hwnd)
        return old;
    {
        StateGuard guard(StateLock());
        focus = hwnd;
    }
    if (old && LookupWindow(old))
        SendMessageW(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
    // The old window's WM_KILLFOCUS handler may have moved the focus elsewhere, in which case
    // WM_SETFOCUS is not sent.
    if (FocusWindowNow() == hwnd)
        SendMessageW(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
    return old;
}

HWND GetFocus() { return FocusWindowNow(); }

HWND SetActiveWindow(HWND hwnd)
{
    HWND old = ActiveWindowNow();
    if (!LookupWindow(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    ActivateWindow(hwnd, WA_ACTIVE);
    // Returns the previous active window even when the hook or CanActivate stops the activation.
    return old;
}

HWND GetActiveWindow() { return ActiveWindowNow(); }

BOOL SetForegroundWindow(HWND hwnd)
{
    bool foreign = false;
    {
        StateGuard guard(StateLock());
        Window* window = LookupWindow(hwnd);
        if (!window) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        foreign = window->foreign;
    }
    if (foreign)
        return ForeignSetForeground(hwnd);
    // Returns TRUE even when the activation is refused.
    ActivateWindow(hwnd, WA_ACTIVE);
    return TRUE;
}

HWND GetForegroundWindow() { return ActiveWindowNow(); }

BOOL EnableWindow(HWND hwnd, BOOL enable)
{
    bool wasDisabled;
    {
        StateGuard guard(StateLock());
        Window* window = LookupWindow(hwnd);
        if (!window) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        wasDisabled = (window->style & WS_DISABLED) != 0;
        // With no change, the previous state is returned at once; for example, disabling a
        // disabled window returns TRUE and sends nothing.
        if (enable == !wasDisabled)
            return wasDisabled ? TRUE : FALSE;
    }
    // WM_CANCELMODE goes while the window is still enabled; the window is then looked up again,
    // since the handler may destroy it.
    if (!enable)
        SendMessageW(hwnd, WM_CANCELMODE, 0, 0);
    {
        StateGuard guard(StateLock());
        Window* window = LookupWindow(hwnd);
        if (!window)
            return wasDisabled ? TRUE : FALSE;
        if (enable)
            window->style &= ~WS_DISABLED;
        else
            window->style |= WS_DISABLED;
    }
    if (!enable) {
        HWND current = FocusWindowNow();
        // Focus in the subtree goes through SetFocus(nullptr) so its holder gets WM_KILLFOCUS;
        // DropFocusAndCapture then releases any capture held there.
        if (current && (current == hwnd || IsDescendant(hwnd, current)))
            SetFocus(nullptr);
        DropFocusAndCapture(hwnd);
    }
    SendMessageW(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
    return wasDisabled ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND hwnd)
{
    StateGuard guard(StateLock());
    Window* window = LookupWindow(hwnd);
    return window && !(window->style & WS_DISABLED) ? TRUE : FALSE;
}
