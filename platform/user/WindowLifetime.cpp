/*
 * Creates and destroys windows in the shared window table, sending creation and destruction
 * messages in a fixed order. Window records change only under StateLock, and every SendMessageW
 * runs with the lock released. After each message the code looks the handle up again, because a
 * window procedure may have destroyed the window in the meantime. Destruction runs through
 * DestroyWindow, then SendDestroy from the top down, then SendNcDestroy from the bottom up, with
 * Finish removing each record last. ForgetWindowQuietly skips the messages and only runs Finish in
 * child-first order.
 */
#include "platform/user/WindowLifetime.h"

#include "platform/user/Mdi.h"

#include <algorithm>
#include <string_view>

#include "platform/base/EnvironmentProfile.h"
#include "platform/base/LastError.h"
#include "platform/user/Backend.h"
#include "platform/user/Mdi.h"
#include "platform/user/Messages.h"
#include "platform/user/ProcessBridge.h"
#include "platform/user/Themes.h"
#include "platform/user/ThreadQueue.h"
#include "platform/user/Threads.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowInternals.h"
#include "platform/user/WindowTable.h"

namespace platform::ui {
namespace {
// Counts overlapped windows created at the default position; each one takes the next of eight
// cascade offsets.
int cascadeStep = 0; // guarded by StateLock()

// Takes the handle out of its parent's child list, and does nothing when the parent is no longer
// in the table; Finish calls it with StateLock held.
void Detach(Window& window)
{
    if (Window* parent = LookupWindow(window.parent))
        std::erase(parent->children, window.handle);
}

// Lock held: the window and its subtree, children before parents.
void CollectPostOrder(HWND hwnd, std::vector<HWND>& out)
{
    // A handle already removed from the table contributes nothing, and neither do its children.
    Window* window = LookupWindow(hwnd);
    if (!window)
        return;
    for (HWND child : window->children)
        CollectPostOrder(child, out);
    // Pushed after the recursion so each child comes before its parent: parent P with children A
    // and B, where A has child C, yields C, A, B, P.
    out.push_back(hwnd);
}

// Marks one window Dead and removes it from the table under the lock, then kills its timers,
// completes pending calls and tells the backend outside the lock. A second call for the same
// handle returns at the lookup and does nothing.
void Finish(HWND hwnd)
{
    {
        StateGuard guard(StateLock());
        Window* window = LookupWindow(hwnd);
        if (!window)
            return;
        Detach(*window);
        window->state = WindowState::Dead;
        // Each caller finishes every child before its parent, so by now the child handles are gone
        // from the table and the list is simply dropped.
        window->children.clear();
        RemoveWindow(hwnd);
    }
    KillTimersOf(hwnd);
    CompleteCallsFor(hwnd);
    CurrentBackend().WindowDestroyed(hwnd);
}

void SendDestroy(HWND hwnd)
{
    std::vector<HWND> children;
    {
        StateGuard guard(StateLock());
        Window* window = LookupWindow(hwnd);
        if (!window)
            return;
        // Set before WM_DESTROY so that a DestroyWindow call made from the handler returns TRUE at
        // once instead of starting destruction again.
        window->state = WindowState::Destroying;
        // The child list is copied, because handlers run without the lock and may change it.
        children = window->children;
    }
    // The parent's WM_DESTROY arrives while all its children still exist.
    SendMessageW(hwnd, WM_DESTROY, 0, 0);
    for (HWND child : children)
        SendDestroy(child);
}

// Children first, then this window's WM_NCDESTROY, then Finish, so each record is still in the
// table when its own WM_NCDESTROY arrives.
void SendNcDestroy(HWND hwnd)
{
    std::vector<HWND> children;
    {
        StateGuard guard(StateLock());
        if (Window* window = LookupWindow(hwnd))
            children = window->children;
    }
    for (HWND child : children)
        SendNcDestroy(child);
    // A child's handler may already have destroyed this window; it then gets no message, and the
    // Finish call that follows does nothing.
    if (LookupWindow(hwnd))
        SendMessageW(hwnd, WM_NCDESTROY, 0, 0);
    Finish(hwnd);
}

// WM_PARENTNOTIFY carries the event in the low word and the child id in the high word of wParam,
// with the child handle in lParam. Top-level windows and windows with WS_EX_NOPARENTNOTIFY send
// nothing.
void NotifyParents(HWND hwnd, UINT event)
{
    HWND parent = nullptr;
    UINT_PTR id = 0;
    {
        StateGuard guard(StateLock());
        Window* window = LookupWindow(hwnd);
        if (!window || !(window->style & WS_CHILD) || (window->exStyle & WS_EX_NOPARENTNOTIFY))
            return;
        parent = window->parent;
        id = window->menuOrId;
    }
    // The notice climbs while the windows on the way are children that accept it.
    while (parent && parent != DesktopHandle()) {
        SendMessageW(parent, WM_PARENTNOTIFY, MAKEWPARAM(static_cast<int>(event), static_cast<int>(id)),
            reinterpret_cast<LPARAM>(hwnd));
        // The lock is taken only after the send, to read the next parent; the climb stops at the
        // desktop, at a non-child, or at a window that refuses notices.
        StateGuard guard(StateLock());
        Window* window = LookupWindow(parent);
        if (!window || !(window->style & WS_CHILD) || (window->exStyle & WS_EX_NOPARENTNOTIFY))
            break;
        parent = window->parent;
    }
}
} // namespace

// Snapshots the subtree in child-first order, drops focus and capture, then finishes each window
// without sending WM_DESTROY or WM_NCDESTROY.
void ForgetWindowQuietly(HWND hwnd)
{
    std::vector<HWND> order;
    {
        StateGuard guard(StateLock());
        CollectPostOrder(hwnd, order);
    }
    DropFocusAndCapture(hwnd);
    for (HWND each : order)
        Finish(each);
}

} // namespace platform::ui

using namespace platform::ui;

HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width,
    int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID parameter)
{
    // Links the optional libraries' exports into every program that makes windows.
    RegisterSystemLibraryExports();
    // The > 0xFFFF test stops an atom-style class name, which is a small integer, from being read
    // as a string.
    auto cls = FindClass(className, instance);
    // The system's own "MDICLIENT" class exists from the first window asking for it.
    if (!cls && reinterpret_cast<UINT_PTR>(className) > 0xFFFF && std::u16string_view(className) == u"MDICLIENT") {
        RegisterMdiClientClass();
        cls = FindClass(className, instance);
    }
    if (!cls) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    HWND desktop = DesktopHandle();
    // A desktop parent counts as no parent, so a WS_CHILD window asked for under the desktop fails
    // below.
    if (parent == desktop)
        parent = nullptr;
    if ((style & WS_CHILD) && !parent) {
        SetLastError(ERROR_TLW_WITH_WSCHILD);
        return nullptr;
    }
    if (parent && !LookupWindow(parent)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    auto window = std::make_shared<Window>();
    window->cls = cls;
    window->proc = cls->proc;
    window->exStyle = exStyle;
    // Overlapped windows always have a caption and clip their siblings.
    if (!(style & (WS_CHILD | WS_POPUP)))
        style |= WS_CAPTION | WS_CLIPSIBLINGS;
    // The stored style drops the show states, while the local style keeps them; the ShowWindow
    // calls at the end apply them once the creation messages are done.
    window->style = style & ~(WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE);
    window->queue = CurrentQueue();
    window->instance = instance;
    window->extra.assign(static_cast<std::size_t>(cls->cbWndExtra), 0);
    if (style & WS_CHILD) {
        window->parent = parent;
        window->menuOrId = reinterpret_cast<UINT_PTR>(menu);
    } else {
        window->parent = desktop;
        // For a top-level window, the parent argument becomes the owner, raised to its top-level
        // ancestor, and its real parent is the desktop.
        window->owner = parent ? TopLevelOf(parent) : nullptr;
        window->menuOrId = reinterpret_cast<UINT_PTR>(menu);
    }
    SIZE screen = ScreenSize();
    if (!(style & (WS_CHILD | WS_POPUP))) {
        StateGuard guard(StateLock());
        if (x == CW_USEDEFAULT) {
            // Step 0 gives (0,0) and step 3 gives (66,66); step 8 wraps back to (0,0). A default x
            // also overwrites the caller's y.
            x = y = 22 * (cascadeStep++ % 8);
        }
        if (width == CW_USEDEFAULT) {
            // A 1920x1080 screen gives a 1440x810 window.
            width = screen.cx * 3 / 4;
            height = screen.cy * 3 / 4;
        }
    }
    // Child and popup windows do not cascade: a default position becomes (0,0) and a default size
    // becomes 0x0.
    if (x == CW_USEDEFAULT)
        x = y = 0;
    if (width == CW_USEDEFAULT)
        width = height = 0;

    CREATESTRUCTW create{parameter, instance, menu, parent, height, width, y, x, static_cast<LONG>(style), windowName,
        className, exStyle};
    // The window enters the table before any message, so hooks and handlers can look it up.
    HWND hwnd = AddWindow(window);
    {
        StateGuard guard(StateLock());
        // A new top-level window starts on top; a new child goes below its siblings, so the
        // controls of a dialog keep their creation order (the tab order) from the top down.
        if (Window* parentWindow = LookupWindow(window->parent)) {
            if (style & WS_CHILD)
                parentWindow->children.push_back(hwnd);
            else
                parentWindow->children.insert(parentWindow->children.begin(), hwnd);
        }
    }
    // A nonzero hook answer cancels creation before the window procedure sees any message.
    if (HasHooks(WH_CBT)) {
        CBT_CREATEWNDW cbt{&create, HWND_TOP};
        if (CallHooks(WH_CBT, HCBT_CREATEWND, reinterpret_cast<WPARAM>(hwnd), reinterpret_cast<LPARAM>(&cbt))) {
            ForgetWindowQuietly(hwnd);
            return nullptr;
        }
    }
    if ((style & WS_THICKFRAME) || !(style & (WS_POPUP | WS_CHILD))) {
        MINMAXINFO info{};
        FillMinMaxInfo(hwnd, info);
        SendMessageW(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
        // The lower bound is min(minTrack, maxTrack), so clamp never gets a lower bound above the
        // upper one: with a minimum of 100 and a maximum of 80, the width becomes 80.
        create.cx = std::clamp<int>(create.cx, std::min(info.ptMinTrackSize.x, info.ptMaxTrackSize.x), info.ptMaxTrackSize.x);
        create.cy = std::clamp<int>(create.cy, std::min(info.ptMinTrackSize.y, info.ptMaxTrackSize.y), info.ptMaxTrackSize.y);
    }
    // A negative width or height gives an empty rectangle.
    RECT rect{create.x, create.y, create.x + std::max(create.cx, 0), create.y + std::max(create.cy, 0)};
    {
        StateGuard guard(StateLock());
        window->rect = rect;
        // Until WM_NCCALCSIZE answers, the client area is the whole window, in window coordinates.
        window->client = RECT{0, 0, rect.right - rect.left, rect.bottom - rect.top};
    }
    // A FALSE answer still brings WM_NCDESTROY, but no WM_DESTROY, before the record is dropped.
    if (!SendMessageW(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&create))) {
        SendMessageW(hwnd, WM_NCDESTROY, 0, 0);
        ForgetWindowQuietly(hwnd);
        return nullptr;
    }
    RECT client = rect;
    SendMessageW(hwnd, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&client));
    {
        StateGuard guard(StateLock());
        if (!LookupWindow(hwnd))
            return nullptr;
        // The answer is in parent coordinates and is stored as offsets from the window's corner: a
        // window at (10,20)-(210,220) with client (14,40)-(206,216) stores (4,20)-(196,196).
        window->client = RECT{client.left - window->rect.left, client.top - window->rect.top,
            client.right - window->rect.left, client.bottom - window->rect.top};
        // An inverted answer is flattened to an empty client area.
        if (window->client.right < window->client.left)
            window->client.right = window->client.left;
        if (window->client.bottom < window->client.top)
            window->client.bottom = window->client.top;
    }
    // -1 goes through the full DestroyWindow path, so the window also gets WM_DESTROY and
    // WM_NCDESTROY.
    if (SendMessageW(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    RECT clientRect{}, windowRect{};
    {
        StateGuard guard(StateLock());
        if (!LookupWindow(hwnd))
            return nullptr;
        window->state = WindowState::Alive;
        clientRect = window->client;
        windowRect = window->rect;
    }
    SendMessageW(hwnd, WM_SIZE, SIZE_RESTORED,
        MAKELPARAM(clientRect.right - clientRect.left, clientRect.bottom - clientRect.top));
    // WM_MOVE reports the client area's corner in parent coordinates, which is the window corner
    // plus the client offset.
    SendMessageW(hwnd, WM_MOVE, 0, MAKELPARAM(windowRect.left + clientRect.left, windowRect.top + clientRect.top));
    NotifyParents(hwnd, WM_CREATE);
    if (!LookupWindow(hwnd))
        return nullptr;
    CurrentBackend().WindowCreated(hwnd);
    if (!(style & WS_CHILD))
        EnsureBridgeListening();
    if (style & WS_MINIMIZE)
        ShowWindow(hwnd, (style & WS_VISIBLE) ? SW_SHOWMINIMIZED : SW_MINIMIZE);
    else if (style & WS_MAXIMIZE)
        ShowWindow(hwnd, SW_SHOWMAXIMIZED);
    else if (style & WS_VISIBLE)
        ShowWindow(hwnd, SW_SHOW);
    // ShowWindow handlers may destroy the window, and the function then returns nullptr.
    return LookupWindow(hwnd) ? hwnd : nullptr;
}

BOOL DestroyWindow(HWND hwnd)
{
    std::vector<HWND> owned;
    bool visible;
    {
        StateGuard guard(StateLock());
        Window* window = LookupWindow(hwnd);
        // The desktop and foreign windows cannot be destroyed, and only the thread that owns the
        // window's queue may destroy it.
        if (!window || window->isDesktop || window->foreign) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        if (window->queue != CurrentQueue()) {
            SetLastError(ERROR_ACCESS_DENIED);
            return FALSE;
        }
        if (window->state == WindowState::Destroying)
            return TRUE;
        visible = (window->style & WS_VISIBLE) != 0;
    }
    // A nonzero CBT answer vetoes destruction before anything has changed.
    if (HasHooks(WH_CBT) && CallHooks(WH_CBT, HCBT_DESTROYWND, reinterpret_cast<WPARAM>(hwnd), 0))
        return FALSE;
    NotifyParents(hwnd, WM_DESTROY);
    if (visible && LookupWindow(hwnd))
        SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
            SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
    {
        StateGuard guard(StateLock());
        // Owned windows are gathered under the lock but destroyed after it is released; those
        // already being destroyed are skipped.
        for (HWND other : AllWindows())
            if (Window* w = LookupWindow(other); w && w->owner == hwnd && w->state != WindowState::Destroying)
                owned.push_back(other);
    }
    for (HWND each : owned)
        DestroyWindow(each);
    // Destroying an owned window may have taken this one with it.
    if (!LookupWindow(hwnd))
        return TRUE;
    // Activation moves elsewhere before focus and capture are dropped and before the window hears
    // WM_DESTROY.
    if (ActiveWindowNow() == hwnd)
        ActivateAnotherThan(hwnd);
    DropFocusAndCapture(hwnd);
    SendDestroy(hwnd);
    SendNcDestroy(hwnd);
    return TRUE;
}

BOOL IsWindow(HWND hwnd)
{
    StateGuard guard(StateLock());
    return LookupWindow(hwnd) ? TRUE : FALSE;
}

DWORD GetWindowThreadProcessId(HWND hwnd, LPDWORD processId)
{
    StateGuard guard(StateLock());
    Window* window = LookupWindow(hwnd);
    if (!window) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    if (processId)
        *processId = GetCurrentProcessId();
    // A window without a queue reports thread 0; processId is always the current process.
    return window->queue ? window->queue->threadId : 0;
}
