/*
 * Turns injected mouse and key events into queued InputEvent records for the thread that owns the
 * target window, and turns them back into MSGs when that thread reads its queue. The Inject
 * functions update the async key state and the cursor, pick a target and hand the event to Queue,
 * which stamps a serial and wakes waiters. TakeInput walks a queue in serial order and decides at
 * read time the capture, hit test, pass-through of transparent windows, client or non-client form,
 * double clicks, activation and hooks. On removal it also updates the sync key state and click
 * memory and erases the event, and events whose window has gone are dropped as they are met.
 */
#include <algorithm>

#include "platform/base/EnvironmentProfile.h"
#include "platform/user/Input.h"
#include "platform/user/InputInjection.h"
#include "platform/user/Mdi.h"
#include "platform/user/Messages.h"
#include "platform/user/ThreadQueue.h"
#include "platform/user/Timers.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowInternals.h"
#include "platform/user/WindowTable.h"

namespace platform::ui {
namespace {
// Serials only grow, so TakeInput can resume after the last event it looked at.
std::uint64_t nextSerial = 1; // guarded by StateLock()

bool IsMouse(UINT message) { return message >= WM_MOUSEFIRST && message <= WM_MOUSELAST; }
bool IsButtonDown(UINT m) { return m == WM_LBUTTONDOWN || m == WM_RBUTTONDOWN || m == WM_MBUTTONDOWN; }

// The virtual key of a button message; moves, the wheel and other messages give 0.
int ButtonKey(UINT m)
{
    switch (m) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
        return VK_LBUTTON;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
        return VK_RBUTTON;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
        return VK_MBUTTON;
    default:
        return 0;
    }
}

// The thread that read the last mouse event; guarded by StateLock().
std::weak_ptr<ThreadQueue> lastMouseQueue;

void Queue(HWND target, InputEvent event)
{
    {
        StateGuard guard(StateLock());
        Window* window = LookupWindow(target);
        std::shared_ptr<ThreadQueue> queue;
        // Only windows of ours with a queue take input directly; foreign windows and the desktop
        // are handled like no window at all.
        if (window && !window->foreign && !window->isDesktop)
            queue = window->queue;
        else if (IsMouse(event.message))
            // Over no window of ours: the thread that had the mouse may have taken the capture by
            // the time it reads this (a drag that leaves the window).
            queue = lastMouseQueue.lock(), target = nullptr;
        // With no live queue to take it, the event is dropped.
        if (!queue || !queue->alive)
            return;
        if (IsMouse(event.message))
            lastMouseQueue = queue;
        event.target = target;
        // The serial is taken under the same lock as the push, so queue order matches serial
        // order.
        event.serial = nextSerial++;
        queue->input.push_back(event);
    }
    // Waiters are woken after the lock is released.
    WakeWaiters();
}

HWND MouseTarget(POINT screen)
{
    // While a window has the capture, every mouse event is aimed at it rather than at the window
    // under the point.
    if (HWND capture = CaptureWindowNow())
        return capture;
    return WindowFromPoint(screen);
}

void Erase(ThreadQueue& queue, std::uint64_t serial)
{
    StateGuard guard(StateLock());
    // Erased by serial, since the queue may have changed after the lock was released.
    std::erase_if(queue.input, [serial](const InputEvent& e) { return e.serial == serial; });
}

bool ClassWantsDoubleClicks(HWND hwnd)
{
    StateGuard guard(StateLock());
    Window* window = LookupWindow(hwnd);
    return window && window->cls && (window->cls->style & CS_DBLCLKS);
}

// Tests the top-level window, so a child of a disabled owner is refused as well.
bool TopLevelDisabled(HWND hwnd)
{
    StateGuard guard(StateLock());
    Window* window = LookupWindow(TopLevelOf(hwnd));
    return window && (window->style & WS_DISABLED);
}
} // namespace

bool TakeInput(const std::shared_ptr<ThreadQueue>& queue, HWND filter, UINT first, UINT last, bool remove, MSG* out)
{
    // `after` moves past every event examined, so an event skipped for its range is not looked at
    // again in this call and stays queued.
    std::uint64_t after = 0;
    for (;;) {
        InputEvent event;
        {
            StateGuard guard(StateLock());
            auto it = std::find_if(queue->input.begin(), queue->input.end(),
                [&](const InputEvent& e) { return e.serial > after && (!e.target ? !filter : MatchesWindowFilter(e.target, filter)); });
            if (it == queue->input.end())
                return false;
            event = *it;
        }
        after = event.serial;
        HWND target = event.target;
        bool drop = false;
        if (IsMouse(event.message)) {
            // The capture is decided as the message is read: input queued before a window took
            // the capture (a drag loop started by the press) goes to it as well.
            if (HWND capture = CaptureWindowNow(); capture && capture != target) {
                StateGuard guard(StateLock());
                Window* window = LookupWindow(capture);
                // A capture is applied only when the capturing window belongs to this same thread.
                if (window && window->queue == queue)
                    target = capture;
            }
        }
        // The target has been destroyed: its event is erased and the walk goes on.
        if (!LookupWindow(target)) {
            Erase(*queue, event.serial);
            continue;
        }
        MSG message{target, event.message, event.wParam, event.lParam, event.time, event.pt};
        if (IsMouse(event.message)) {
            bool captured = CaptureWindowNow() == target;
            // A captured window is not asked for a hit test and is treated as client.
            LRESULT hit = captured ? HTCLIENT
                                   : SendMessageW(target, WM_NCHITTEST, 0, MAKELPARAM(event.pt.x, event.pt.y));
            // A window that answers HTTRANSPARENT (a group box, a label) passes the mouse to the
            // window under it, when that belongs to the same thread.
            std::vector<HWND> passedThrough;
            // At most 64 transparent windows are passed through for one event.
            while (hit == HTTRANSPARENT && LookupWindow(target) && passedThrough.size() < 64) {
                passedThrough.push_back(target);
                HWND below = WindowFromPointSkipping(event.pt, passedThrough);
                {
                    StateGuard guard(StateLock());
                    Window* window = LookupWindow(below);
                    // The window below must be ours and on this thread, otherwise the transparent
                    // window keeps the message.
                    if (!window || window->queue != queue)
                        break;
                }
                target = below;
                message.hwnd = target;
                hit = SendMessageW(target, WM_NCHITTEST, 0, MAKELPARAM(event.pt.x, event.pt.y));
            }
            if (!LookupWindow(target)) {
                Erase(*queue, event.serial);
                continue;
            }
            // A disabled top-level window (the owner of a modal box) gets no mouse input.
            if (TopLevelDisabled(target) && !captured) {
                Erase(*queue, event.serial);
                continue;
            }
            UINT m = event.message;
            // The wheel always counts as client but keeps screen coordinates in lParam.
            bool client = hit == HTCLIENT || m == WM_MOUSEWHEEL;
            if (m == WM_MOUSEWHEEL) {
                message.lParam = MAKELPARAM(event.pt.x, event.pt.y);
            } else if (client) {
                POINT pt = event.pt;
                ScreenToClient(target, &pt);
                message.lParam = MAKELPARAM(pt.x, pt.y);
            } else {
                // The same offset that turns WM_MOUSEMOVE into WM_NCMOUSEMOVE turns a client
                // button message into its non-client form, with the hit code in wParam.
                m -= WM_MOUSEMOVE - WM_NCMOUSEMOVE;
                message.wParam = static_cast<WPARAM>(hit);
                message.lParam = MAKELPARAM(event.pt.x, event.pt.y);
            }
            bool doubleClick = false;
            if (IsButtonDown(event.message)) {
                StateGuard guard(StateLock());
                int dx = std::abs(event.pt.x - queue->lastClickPoint.x), dy = std::abs(event.pt.y - queue->lastClickPoint.y);
                // A double click needs the same button and window, the double-click time, and a
                // distance of at most half the metric each way; presses in the client area also
                // need CS_DBLCLKS.
                doubleClick = queue->lastClickMessage == event.message && queue->lastClickWindow == target
                    && event.time - queue->lastClickTime <= GetDoubleClickTime()
                    && dx <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 && dy <= GetSystemMetrics(SM_CYDOUBLECLK) / 2
                    && (!client || ClassWantsDoubleClicks(target));
                // The same offset turns a press into its double-click form, e.g. WM_LBUTTONDOWN
                // into WM_LBUTTONDBLCLK.
                if (doubleClick)
                    m += WM_LBUTTONDBLCLK - WM_LBUTTONDOWN;
            }
            message.message = m;
            // The range is tested on the translated message, so a filter sees the final form; a
            // mismatch leaves the event queued.
            if (!MatchesRange(m, first, last))
                continue;
            if (remove) {
                if (IsButtonDown(event.message)) {
                    StateGuard guard(StateLock());
                    // Clearing the message after a double click makes a third click start a new
                    // pair.
                    if (doubleClick) {
                        queue->lastClickMessage = 0;
                    } else {
                        queue->lastClickMessage = event.message;
                        queue->lastClickWindow = target;
                        queue->lastClickTime = event.time;
                        queue->lastClickPoint = event.pt;
                    }
                }
                // Button state in the sync table changes only when the message is removed, not
                // when peeked.
                if (int key = ButtonKey(event.message))
                    SetSyncKeyState(key, IsButtonDown(event.message));
                if (IsButtonDown(event.message) && !captured) {
                    HWND top = TopLevelOf(target);
                    // A press outside a capture on an inactive top-level window asks the target
                    // whether to activate.
                    if (top && top != ActiveWindowNow()) {
                        LRESULT answer = SendMessageW(target, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top),
                            MAKELPARAM(static_cast<int>(hit), static_cast<int>(event.message)));
                        if (answer == MA_ACTIVATE || answer == MA_ACTIVATEANDEAT)
                            ActivateWindow(top, WA_CLICKACTIVE);
                        // The eat answers drop the press as well, after any activation.
                        if (answer == MA_ACTIVATEANDEAT || answer == MA_NOACTIVATEANDEAT)
                            drop = true;
                    }
                }
                if (IsButtonDown(event.message) && !captured && !drop)
                    MdiChildPressed(target);
                // WM_SETCURSOR is sent for each removed mouse message outside a capture that is
                // still delivered.
                if (!captured && !drop && LookupWindow(target))
                    SendMessageW(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target),
                        MAKELPARAM(static_cast<int>(hit), static_cast<int>(event.message)));
            }
            if (!drop && HasHooks(WH_MOUSE)) {
                MOUSEHOOKSTRUCT info{event.pt, target, static_cast<UINT>(hit), 0};
                // Hooks also see peeks, as HC_NOREMOVE; a nonzero answer drops the message.
                if (CallHooks(WH_MOUSE, remove ? HC_ACTION : HC_NOREMOVE, m, reinterpret_cast<LPARAM>(&info)))
                    drop = true;
            }
        } else {
            if (!MatchesRange(event.message, first, last))
                continue;
            if (HasHooks(WH_KEYBOARD)
                && CallHooks(WH_KEYBOARD, remove ? HC_ACTION : HC_NOREMOVE, event.wParam, event.lParam))
                drop = true;
            // WM_CHAR carries a character, not a key, so it leaves the key table alone.
            if (remove && !drop && event.message != WM_CHAR)
                SetSyncKeyState(static_cast<int>(event.wParam), event.message == WM_KEYDOWN || event.message == WM_SYSKEYDOWN);
        }
        // A dropped event goes even on a peek; a peeked event that is kept stays for a later read.
        if (drop || remove)
            Erase(*queue, event.serial);
        if (drop)
            continue;
        // The window may have been destroyed by the messages sent above; the event is then not
        // delivered.
        if (!LookupWindow(target))
            continue;
        *out = message;
        return true;
    }
}

void InjectMouseMove(POINT screen)
{
    SetCursorPositionNoMove(screen);
    CheckMouseLeave(screen);
    InputEvent event;
    event.message = WM_MOUSEMOVE;
    event.pt = screen;
    event.time = GetTickCount();
    // Held buttons and keys come from the async table, the state as of injection.
    event.wParam = MouseKeyFlags(true);
    Queue(MouseTarget(screen), event);
}

void InjectMouseButton(UINT message, POINT screen)
{
    // A press away from the cursor first injects a move, so the windows there see the mouse
    // arrive.
    if (screen.x != CursorPosition().x || screen.y != CursorPosition().y)
        InjectMouseMove(screen);
    // The async state is set before the flags are read, so a left press carries MK_LBUTTON in its
    // own wParam.
    if (int key = ButtonKey(message))
        SetAsyncKeyState(key, IsButtonDown(message));
    InputEvent event;
    event.message = message;
    event.pt = screen;
    event.time = GetTickCount();
    event.wParam = MouseKeyFlags(true);
    Queue(MouseTarget(screen), event);
}

void InjectMouseWheel(POINT screen, int delta)
{
    InputEvent event;
    event.message = WM_MOUSEWHEEL;
    event.pt = screen;
    event.time = GetTickCount();
    event.wParam = MAKEWPARAM(static_cast<int>(MouseKeyFlags(true)), delta);
    // The wheel goes to the focus window first and only without one to the window under the point.
    HWND target = FocusWindowNow();
    if (!target)
        target = MouseTarget(screen);
    if (target)
        Queue(target, event);
}

void InjectKey(int vk, bool down)
{
    // The earlier state gives the previous-state bit, which marks auto-repeat.
    bool wasDown = GetAsyncKeyState(vk) < 0;
    SetAsyncKeyState(vk, down);
    // Alt held without Control makes a system key; with Control the key is ordinary.
    bool alt = GetAsyncKeyState(VK_MENU) < 0 && GetAsyncKeyState(VK_CONTROL) >= 0;
    HWND target = FocusWindowNow();
    // F10 and Alt itself are system keys even on their own.
    bool system = alt || vk == VK_F10 || vk == VK_MENU;
    if (!target) {
        // Without a focus window, keys go to the active window as system keys.
        target = ActiveWindowNow();
        system = true;
    }
    if (!target)
        return;
    InputEvent event;
    event.message = system ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
    event.wParam = static_cast<WPARAM>(vk);
    // Repeat count 1 in the low word, bit 30 for a key already down, bit 31 for a release and bit
    // 29 for Alt; a release of a held key gives 0xC0000001.
    DWORD flags = 1;
    if (wasDown)
        flags |= 1u << 30;
    if (!down)
        flags |= (1u << 31) | (1u << 30);
    if (alt)
        flags |= 1u << 29;
    event.lParam = static_cast<LPARAM>(flags);
    event.pt = CursorPosition();
    event.time = GetTickCount();
    Queue(target, event);
}

void InjectCharacter(WCHAR character)
{
    HWND target = FocusWindowNow();
    if (!target)
        target = ActiveWindowNow();
    if (!target)
        return;
    InputEvent event;
    event.message = WM_CHAR;
    event.wParam = character;
    // A repeat count of 1 with no other flags.
    event.lParam = 1;
    event.pt = CursorPosition();
    event.time = GetTickCount();
    Queue(target, event);
}

} // namespace platform::ui
