/*
 * Keeps window positions, sizes, z-order and show state in the shared window table and provides
 * the Win32-style geometry calls on top of it. SetWindowPos is the hub. It takes a snapshot under
 * StateLock, lets the window alter the request through WM_WINDOWPOSCHANGING and size its client
 * area through WM_NCCALCSIZE, then stores the result and invalidates the old and new areas. It
 * also tells the backend about top-level windows, sends WM_WINDOWPOSCHANGED and adjusts
 * activation. ShowWindow, MoveWindow, BringWindowToTop, SetWindowPlacement and ScreenChanged all
 * end in it. The lock is released around every message, and the window is looked up again
 * afterwards. Child lists run from front (topmost) to back.
 */
#include "platform/user/WindowGeometry.h"

#include <algorithm>

#include "platform/base/EnvironmentProfile.h"
#include "platform/base/LastError.h"
#include "platform/gdi/Rectangles.h"
#include "platform/user/Backend.h"
#include "platform/user/Messages.h"
#include "platform/user/NonClient.h"
#include "platform/user/ProcessBridge.h"
#include "platform/user/ThreadQueue.h"
#include "platform/user/WindowInternals.h"
#include "platform/user/WindowTable.h"

namespace platform::ui {
namespace {
int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }

// Lock held: moves hwnd within its parent's children as insertAfter asks.
void Reorder(Window& window, HWND insertAfter)
{
    // A window whose parent does not resolve keeps its place.
    Window* parent = LookupWindow(window.parent);
    if (!parent)
        return;
    auto& list = parent->children;
    // The window is removed first, so the insert positions below are computed without it.
    std::erase(list, window.handle);
    auto isTopmost = [](HWND h) {
        Window* w = LookupWindow(h);
        return w && (w->exStyle & WS_EX_TOPMOST);
    };
    // HWND_TOPMOST and HWND_NOTOPMOST first change the flag, then place the window the same way as
    // HWND_TOP.
    if (insertAfter == HWND_TOPMOST)
        window.exStyle |= WS_EX_TOPMOST;
    else if (insertAfter == HWND_NOTOPMOST)
        window.exStyle &= ~WS_EX_TOPMOST;
    // The first window that is not topmost marks the end of the topmost band; a non-topmost window
    // brought to the top is placed there, just below all topmost windows.
    auto firstNonTopmost = std::find_if(list.begin(), list.end(), [&](HWND h) { return !isTopmost(h); });
    if (insertAfter == HWND_BOTTOM) {
        list.push_back(window.handle);
    } else if (insertAfter == HWND_TOP || insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST) {
        if (window.exStyle & WS_EX_TOPMOST)
            list.insert(list.begin(), window.handle);
        else
            list.insert(firstNonTopmost, window.handle);
    } else {
        // Placed right after the named sibling; if that handle is not in the list, the window goes
        // to the front.
        auto it = std::find(list.begin(), list.end(), insertAfter);
        list.insert(it == list.end() ? list.begin() : it + 1, window.handle);
    }
    // Owned windows stay above their owner.
    if (parent->isDesktop) {
        // Only among top-level windows: each window owned by this one is moved to just before it,
        // keeping the owned windows' relative order. For example, [W, A, X, B] with A and B owned
        // by W becomes [A, B, W, X].
        std::vector<HWND> owned;
        for (HWND h : list)
            if (Window* w = LookupWindow(h); w && w->owner == window.handle)
                owned.push_back(h);
        for (HWND h : owned) {
            std::erase(list, h);
            list.insert(std::find(list.begin(), list.end(), window.handle), h);
        }
    }
}

RECT MinimizedRect(const Window&)
{
    // The window is parked far off screen with a fixed width of 160. For example, a caption of 19
    // and a frame of 4 give a height of 19 + 2 * 4 = 27.
    int frame = GetSystemMetrics(SM_CXFRAME);
    return RECT{-32000, -32000, -32000 + 160, -32000 + GetSystemMetrics(SM_CYCAPTION) + 2 * frame};
}

RECT MaximizedRect(HWND hwnd)
{
    MINMAXINFO info{};
    // The defaults come first, and WM_GETMINMAXINFO may then override the maximized position and
    // size.
    FillMinMaxInfo(hwnd, info);
    SendMessageW(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    return RECT{info.ptMaxPosition.x, info.ptMaxPosition.y, info.ptMaxPosition.x + info.ptMaxSize.x,
        info.ptMaxPosition.y + info.ptMaxSize.y};
}

HWND FromPointIn(HWND parentHandle, POINT screen, const std::vector<HWND>& skipped)
{
    StateGuard guard(StateLock());
    Window* parent = LookupWindow(parentHandle);
    if (!parent)
        return nullptr;
    // Children are tried front to back, and the first one that contains the point wins.
    for (HWND child : parent->children) {
        Window* window = LookupWindow(child);
        if (!window || window->foreign || !(window->style & WS_VISIBLE))
            continue;
        if (std::find(skipped.begin(), skipped.end(), child) != skipped.end())
            continue;
        // Disabled windows are skipped only when they are children; a disabled top-level window
        // still takes the point.
        if ((window->style & WS_CHILD) && (window->style & WS_DISABLED))
            continue;
        RECT rect = WindowRectOnScreen(*window);
        // The right and bottom edges are exclusive.
        if (screen.x < rect.left || screen.x >= rect.right || screen.y < rect.top || screen.y >= rect.bottom)
            continue;
        POINT origin = ClientOriginOnScreen(*window);
        RECT client{origin.x, origin.y, origin.x + Width(window->client), origin.y + Height(window->client)};
        // A point in the client area is searched among the child's own children; on the frame, or
        // when no descendant contains it, the child itself is the answer.
        if (screen.x >= client.left && screen.x < client.right && screen.y >= client.top && screen.y < client.bottom)
            if (HWND deeper = FromPointIn(child, screen, skipped))
                return deeper;
        return child;
    }
    // Null when no child contains the point, so WindowFromPoint returns null over the bare
    // desktop.
    return nullptr;
}
} // namespace

void ScreenChanged(SIZE size, RECT workArea)
{
    SetDisplayScreen(size, workArea);
    std::vector<HWND> maximised;
    {
        StateGuard guard(StateLock());
        // Maximized top-level windows of this process are collected under the lock and resized
        // only after it is released, because SetWindowPos sends messages.
        for (HWND hwnd : DesktopWindow().children)
            if (Window* w = LookupWindow(hwnd); w && !w->foreign && (w->style & WS_MAXIMIZE) && !(w->style & WS_CHILD))
                maximised.push_back(hwnd);
    }
    // Each one is refitted to the rect MaximizedRect computes now that the new display is set.
    for (HWND hwnd : maximised) {
        RECT fill = MaximizedRect(hwnd);
        SetWindowPos(hwnd, nullptr, fill.left, fill.top, Width(fill), Height(fill), SWP_NOZORDER | SWP_NOACTIVATE);
    }
}
} // namespace platform::ui

using namespace platform::ui;

BOOL GetWindowRect(HWND hwnd, LPRECT rect)
{
    StateGuard guard(StateLock());
    Window* window = LookupWindow(hwnd);
    if (!window || !rect) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    *rect = WindowRectOnScreen(*window);
    return TRUE;
}

BOOL GetClientRect(HWND hwnd, LPRECT rect)
{
    // The client rect is kept relative to the window rect, and only its size is exposed, so left
    // and top are always 0.
    StateGuard guard(StateLock());
    Window* window = LookupWindow(hwnd);
    if (!window || !rect) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    *rect = RECT{0, 0, Width(window->client), Height(window->client)};
    return TRUE;
}

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int width, int height, UINT flags)
{
    RECT oldRect, oldClient;
    bool wasVisible, topLevel;
    {
        StateGuard guard(StateLock());
        Window* window = LookupWindow(hwnd);
        if (!window || window->isDesktop || window->foreign) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        oldRect = window->rect;
        oldClient = window->client;
        wasVisible = (window->style & WS_VISIBLE) != 0;
        topLevel = IsTopLevel(*window);
    }
    WINDOWPOS pos{hwnd, insertAfter, x, y, width, height, flags};
    // The current values are filled in so that the WM_WINDOWPOSCHANGING handler sees real
    // coordinates instead of the ignored arguments.
    if (flags & SWP_NOMOVE) {
        pos.x = oldRect.left;
        pos.y = oldRect.top;
    }
    if (flags & SWP_NOSIZE) {
        pos.cx = Width(oldRect);
        pos.cy = Height(oldRect);
    }
    // A show request for a visible window, or a hide request for a hidden one, is dropped, so the
    // later steps do not treat it as a change.
    if (wasVisible && (flags & SWP_SHOWWINDOW))
        pos.flags &= ~SWP_SHOWWINDOW;
    if (!wasVisible && (flags & SWP_HIDEWINDOW))
        pos.flags &= ~SWP_HIDEWINDOW;
    if (!(pos.flags & SWP_NOSENDCHANGING))
        SendMessageW(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
    // If the handler destroyed the window, the call fails here.
    if (!LookupWindow(hwnd))
        return FALSE;
    // Everything below uses pos as the handler left it, flags included. For example, old rect
    // {10,10,110,60} with pos (50,20) becomes {50,20,150,70}.
    RECT newRect = oldRect;
    if (!(pos.flags & SWP_NOMOVE))
        OffsetRectBy(newRect, pos.x - oldRect.left, pos.y - oldRect.top);
    if (!(pos.flags & SWP_NOSIZE)) {
        // Negative sizes are clamped to 0.
        newRect.right = newRect.left + std::max(pos.cx, 0);
        newRect.bottom = newRect.top + std::max(pos.cy, 0);
    }
    bool sizeChanged = Width(newRect) != Width(oldRect) || Height(newRect) != Height(oldRect);
    bool moved = newRect.left != oldRect.left || newRect.top != oldRect.top;
    RECT newClient{oldClient.left, oldClient.top, oldClient.right, oldClient.bottom};
    // The client area is recomputed only when the size changes or SWP_FRAMECHANGED is set; a plain
    // move keeps the client's offsets inside the window.
    if (sizeChanged || (pos.flags & SWP_FRAMECHANGED)) {
        NCCALCSIZE_PARAMS params{};
        params.rgrc[0] = newRect;
        params.rgrc[1] = oldRect;
        params.rgrc[2] = RECT{oldRect.left + oldClient.left, oldRect.top + oldClient.top, oldRect.left + oldClient.right,
            oldRect.top + oldClient.bottom};
        params.lppos = &pos;
        // The frame's size depends on the minimised and maximised state the caller has set already.
        SendMessageW(hwnd, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&params));
        // The handler's client rect is made relative to the new window rect, with a negative width
        // or height clamped to 0. For example, newRect {10,20,210,170} and rgrc[0] {14,43,206,166}
        // give client {4,23,196,146}.
        RECT c = params.rgrc[0];
        newClient = RECT{c.left - newRect.left, c.top - newRect.top, std::max(c.right, c.left) - newRect.left,
            std::max(c.bottom, c.top) - newRect.top};
    }
    bool nowVisible = wasVisible;
    {
        StateGuard guard(StateLock());
        Window* window = LookupWindow(hwnd);
        if (!window)
            return FALSE;
        window->rect = newRect;
        window->client = newClient;
        if (pos.flags & SWP_SHOWWINDOW)
            window->style |= WS_VISIBLE;
        if (pos.flags & SWP_HIDEWINDOW)
            window->style &= ~WS_VISIBLE;
        nowVisible = (window->style & WS_VISIBLE) != 0;
        // The z-order changes only after the new rect is stored.
        if (!(pos.flags & SWP_NOZORDER))
            Reorder(*window, pos.hwndInsertAfter);
    }
    if (!(pos.flags & SWP_NOREDRAW)) {
        if (wasVisible && (!nowVisible || moved || sizeChanged)) {
            // The old rect is put back briefly, so that InvalidateParentArea exposes the area the
            // window used to cover, and the new rect is restored afterwards. The lock is not held
            // during the invalidation.
            RECT keep = newRect;
            {
                StateGuard guard(StateLock());
                if (Window* window = LookupWindow(hwnd))
                    window->rect = oldRect;
            }
            InvalidateParentArea(hwnd);
            StateGuard guard(StateLock());
            if (Window* window = LookupWindow(hwnd))
                window->rect = keep;
        }
        // A child's drawing lives in its top-level window's surface: moved, it paints itself
        // again at its new place.
        if (nowVisible && (!wasVisible || sizeChanged || (moved && !topLevel) || (pos.flags & SWP_FRAMECHANGED)))
            InvalidateAll(hwnd, true, true);
    }
    WINDOWPOS done = pos;
    done.x = newRect.left;
    done.y = newRect.top;
    done.cx = Width(newRect);
    done.cy = Height(newRect);
    // The client flags compare client size and client screen position. For example, a plain move
    // with an unchanged frame sets SWP_NOCLIENTSIZE but not SWP_NOCLIENTMOVE.
    if (Width(newClient) == Width(oldClient) && Height(newClient) == Height(oldClient))
        done.flags |= SWP_NOCLIENTSIZE;
    if (newRect.left + newClient.left == oldRect.left + oldClient.left
        && newRect.top + newClient.top == oldRect.top + oldClient.top)
        done.flags |= SWP_NOCLIENTMOVE;
    // Only top-level windows are reported to the backend, with their screen rect.
    if (topLevel) {
        RECT screen;
        GetWindowRect(hwnd, &screen);
        CurrentBackend().WindowChanged(hwnd, screen, nowVisible);
    }
    SendMessageW(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&done));
    // The window may have gone during WM_WINDOWPOSCHANGED. A visible top-level window is activated
    // unless SWP_NOACTIVATE or SWP_HIDEWINDOW is set, and one that is hidden while active hands
    // activation to another window.
    if (topLevel && LookupWindow(hwnd)) {
        if (nowVisible && !(pos.flags & SWP_NOACTIVATE) && !(pos.flags & SWP_HIDEWINDOW))
            ActivateWindow(hwnd, WA_ACTIVE);
        else if (!nowVisible && ActiveWindowNow() == hwnd)
            ActivateAnotherThan(hwnd);
    }
    // Hidden windows, children included, lose focus and capture.
    if (!nowVisible)
        DropFocusAndCapture(hwnd);
    return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint)
{
    // repaint FALSE maps to SWP_NOREDRAW; the z-order and activation stay untouched.
    return SetWindowPos(hwnd, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

// SWP_NOACTIVATE is not passed, so a visible top-level window is also activated.
BOOL BringWindowToTop(HWND hwnd) { return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }

BOOL ShowWindow(HWND hwnd, int command)
{
    DWORD style;
    bool child, foreign;
    RECT current;
    {
        StateGuard guard(StateLock());
        Window* window = LookupWindow(hwnd);
        if (!window || window->isDesktop) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        style = window->style;
        child = (style & WS_CHILD) != 0;
        foreign = window->foreign;
        current = window->rect;
    }
    // Another process's window is handed off directly, without any messages.
    if (foreign)
        return ForeignShowWindow(hwnd, command);
    bool wasVisible = (style & WS_VISIBLE) != 0;
    bool show = command != SW_HIDE;
    // Every command ends in SetWindowPos with a show or hide flag; SetWindowPos drops that flag
    // when the window is already in that state.
    UINT flags = SWP_NOSIZE | SWP_NOMOVE | (show ? SWP_SHOWWINDOW : SWP_HIDEWINDOW);
    bool activate = true;
    enum { Keep, Minimize, Maximize, Restore } state = Keep;
    switch (command) {
    case SW_HIDE:
        // Hiding a hidden window returns FALSE and sends nothing.
        if (!wasVisible)
            return FALSE;
        flags |= SWP_NOZORDER | SWP_NOACTIVATE;
        activate = false;
        break;
    case SW_SHOWMINNOACTIVE:
    case SW_MINIMIZE:
    case SW_FORCEMINIMIZE:
        activate = false;
        [[fallthrough]];
    case SW_SHOWMINIMIZED:
        state = Minimize;
        break;
    case SW_SHOWMAXIMIZED:
        state = Maximize;
        break;
    case SW_SHOWNA:
        activate = false;
        break;
    case SW_SHOW:
        break;
    case SW_SHOWNOACTIVATE:
        activate = false;
        [[fallthrough]];
    case SW_SHOWNORMAL:
    case SW_RESTORE:
    case SW_SHOWDEFAULT:
        // A restore happens only from the minimized or maximized state; otherwise these commands
        // just show the window.
        if (style & (WS_MINIMIZE | WS_MAXIMIZE))
            state = Restore;
        break;
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Child windows are never activated and never change their z-order here.
    if (child) {
        activate = false;
        flags |= SWP_NOZORDER;
    }
    if (!activate)
        flags |= SWP_NOACTIVATE;
    // WM_SHOWWINDOW is sent only when visibility actually changes.
    if (show != wasVisible)
        SendMessageW(hwnd, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
    // If the window was destroyed during WM_SHOWWINDOW, the result is its previous visibility.
    if (!LookupWindow(hwnd))
        return wasVisible;
    RECT target = current;
    if (state != Keep) {
        StateGuard guard(StateLock());
        Window* window = LookupWindow(hwnd);
        // The normal rect is saved only from the normal state, so minimizing a maximized window
        // keeps the rect it had before maximizing.
        if (!(window->style & (WS_MINIMIZE | WS_MAXIMIZE))) {
            window->normalRect = window->rect;
            window->hasNormalRect = true;
        }
        // The style bits are changed before SetWindowPos runs, so its WM_NCCALCSIZE sees the new
        // state.
        window->style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
        if (state == Minimize) {
            window->style |= WS_MINIMIZE;
            target = MinimizedRect(*window);
        } else if (state == Restore) {
            target = window->hasNormalRect ? window->normalRect : window->rect;
        } else {
            window->style |= WS_MAXIMIZE;
        }
        // Moving and sizing are enabled, and SWP_FRAMECHANGED forces WM_NCCALCSIZE even when the
        // size ends up unchanged.
        flags &= ~(SWP_NOSIZE | SWP_NOMOVE);
        flags |= SWP_FRAMECHANGED;
    }
    // Computed after the lock is released, because MaximizedRect sends WM_GETMINMAXINFO.
    if (state == Maximize)
        target = MaximizedRect(hwnd);
    SetWindowPos(hwnd, HWND_TOP, target.left, target.top, target.right - target.left, target.bottom - target.top, flags);
    // Only SW_MINIMIZE and SW_SHOWMINNOACTIVE pass activation on to another window;
    // SW_SHOWMINIMIZED leaves the minimized window active.
    if ((command == SW_MINIMIZE || command == SW_SHOWMINNOACTIVE) && ActiveWindowNow() == hwnd)
        ActivateAnotherThan(hwnd);
    // Returns the previous visibility, not whether anything changed.
    return wasVisible ? TRUE : FALSE;
}

static bool IsForeign(HWND hwnd)
{
    // The check is made under the lock; the query that follows runs without it.
    StateGuard guard(StateLock());
    Window* window = LookupWindow(hwnd);
    return window && window->foreign;
}

BOOL IsWindowVisible(HWND hwnd)
{
    // Another process's window is asked without holding the lock.
    if (IsForeign(hwnd))
        return ForeignQuery(hwnd, ForeignQueryKind::Visible);
    StateGuard guard(StateLock());
    return IsVisibleOnScreen(hwnd) ? TRUE : FALSE;
}

BOOL IsIconic(HWND hwnd)
{
    if (IsForeign(hwnd))
        return ForeignQuery(hwnd, ForeignQueryKind::Iconic);
    StateGuard guard(StateLock());
    Window* window = LookupWindow(hwnd);
    return window && (window->style & WS_MINIMIZE) ? TRUE : FALSE;
}

BOOL IsZoomed(HWND hwnd)
{
    StateGuard guard(StateLock());
    Window* window = LookupWindow(hwnd);
    return window && (window->style & WS_MAXIMIZE) ? TRUE : FALSE;
}

BOOL GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* placement)
{
    StateGuard guard(StateLock());
    Window* window = LookupWindow(hwnd);
    if (!window || !placement) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    placement->length = sizeof(WINDOWPLACEMENT);
    placement->flags = 0;
    // The show command is derived from the style bits, with minimized taking precedence over
    // maximized.
    placement->showCmd = (window->style & WS_MINIMIZE) ? SW_SHOWMINIMIZED
        : (window->style & WS_MAXIMIZE)                ? SW_SHOWMAXIMIZED
                                                       : SW_SHOWNORMAL;
    // Minimized and maximized positions are not tracked, so both are reported as (-1,-1).
    placement->ptMinPosition = POINT{-1, -1};
    placement->ptMaxPosition = POINT{-1, -1};
    // The saved normal rect is reported only while the window is minimized or maximized; otherwise
    // it is the current rect.
    placement->rcNormalPosition =
        (window->style & (WS_MINIMIZE | WS_MAXIMIZE)) && window->hasNormalRect ? window->normalRect : window->rect;
    return TRUE;
}

BOOL SetWindowPlacement(HWND hwnd, const WINDOWPLACEMENT* placement)
{
    if (!placement) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    bool normal;
    {
        StateGuard guard(StateLock());
        Window* window = LookupWindow(hwnd);
        if (!window) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        // The normal rect is always stored, so a later restore returns to it.
        window->normalRect = placement->rcNormalPosition;
        window->hasNormalRect = true;
        normal = !(window->style & (WS_MINIMIZE | WS_MAXIMIZE));
    }
    // Only a window in the normal state moves now; a minimized or maximized window keeps its
    // current rect until it is restored.
    if (normal) {
        const RECT& r = placement->rcNormalPosition;
        SetWindowPos(hwnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // ShowWindow's result is ignored, and the call reports TRUE once the window was found.
    ShowWindow(hwnd, static_cast<int>(placement->showCmd));
    return TRUE;
}

BOOL ClientToScreen(HWND hwnd, LPPOINT point)
{
    StateGuard guard(StateLock());
    Window* window = LookupWindow(hwnd);
    if (!window || !point) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // ClientOriginOnScreen gives the offset between client and screen coordinates; ScreenToClient
    // below subtracts the same offset.
    POINT origin = ClientOriginOnScreen(*window);
    point->x += origin.x;
    point->y += origin.y;
    return TRUE;
}

BOOL ScreenToClient(HWND hwnd, LPPOINT point)
{
    StateGuard guard(StateLock());
    Window* window = LookupWindow(hwnd);
    if (!window || !point) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    POINT origin = ClientOriginOnScreen(*window);
    point->x -= origin.x;
    point->y -= origin.y;
    return TRUE;
}

int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count)
{
    StateGuard guard(StateLock());
    // A null handle stands for the screen, whose origin is (0,0).
    POINT a{0, 0}, b{0, 0};
    if (from) {
        Window* window = LookupWindow(from);
        if (!window) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return 0;
        }
        a = ClientOriginOnScreen(*window);
    }
    if (to) {
        Window* window = LookupWindow(to);
        if (!window) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return 0;
        }
        b = ClientOriginOnScreen(*window);
    }
    // The offset between the two client origins. For example, origins (100,50) and (40,20) give dx
    // = 60 and dy = 30.
    LONG dx = a.x - b.x, dy = a.y - b.y;
    for (UINT i = 0; points && i < count; ++i) {
        points[i].x += dx;
        points[i].y += dy;
    }
    // The last error is cleared, so a zero offset can be told apart from a failure.
    SetLastError(0);
    // Returns dx in the low word and dy in the high word: the example gives 0x001E003C, and a dx
    // of -60 would appear as 0xFFC4.
    return static_cast<int>(MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy)));
}

// The search starts at the desktop with nothing skipped.
HWND WindowFromPoint(POINT point) { return FromPointIn(DesktopHandle(), point, {}); }

namespace platform::ui {
HWND WindowFromPointSkipping(POINT screen, const std::vector<HWND>& skipped)
{
    return FromPointIn(DesktopHandle(), screen, skipped);
}
} // namespace platform::ui

// CWP_ALL skips no child.
HWND ChildWindowFromPoint(HWND parent, POINT point) { return ChildWindowFromPointEx(parent, point, CWP_ALL); }

HWND ChildWindowFromPointEx(HWND parentHandle, POINT point, UINT flags)
{
    StateGuard guard(StateLock());
    Window* parent = LookupWindow(parentHandle);
    if (!parent)
        return nullptr;
    // The point is in the parent's client coordinates; a point outside the client area yields null
    // even if it lies on the parent's frame.
    if (point.x < 0 || point.y < 0 || point.x >= Width(parent->client) || point.y >= Height(parent->client))
        return nullptr;
    // Only direct children are searched, front to back, and foreign windows are always skipped.
    for (HWND child : parent->children) {
        Window* window = LookupWindow(child);
        if (!window || window->foreign)
            continue;
        if ((flags & CWP_SKIPINVISIBLE) && !(window->style & WS_VISIBLE))
            continue;
        if ((flags & CWP_SKIPDISABLED) && (window->style & WS_DISABLED))
            continue;
        if ((flags & CWP_SKIPTRANSPARENT) && (window->exStyle & WS_EX_TRANSPARENT))
            continue;
        // Each child's stored rect is compared with the point as it is, without any coordinate
        // conversion.
        const RECT& r = window->rect;
        if (point.x >= r.left && point.x < r.right && point.y >= r.top && point.y < r.bottom)
            return child;
    }
    // When no child contains the point, the result is the parent itself.
    return parentHandle;
}

BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle)
{
    if (!rect) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // A window that is neither a child nor a popup always gets a caption.
    if (!(style & (WS_CHILD | WS_POPUP)))
        style |= WS_CAPTION;
    // The rect grows by the frame insets. For example, client {0,0,300,200} with insets {4,23,4,4}
    // becomes {-4,-23,304,204}.
    RECT insets = NonClientInsets(style, exStyle, menu != FALSE);
    rect->left -= insets.left;
    rect->top -= insets.top;
    rect->right += insets.right;
    rect->bottom += insets.bottom;
    return TRUE;
}
