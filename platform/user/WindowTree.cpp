/*
 * Implements the Win32 tree queries and searches over the window table. Each entry point takes
 * StateLock(), resolves handles through LookupWindow and reads parent, owner and children lists,
 * kept in z-order with topmost first. SetParent relinks under the lock, then calls SetWindowPos
 * after releasing it to put the window on top and recompute its frame. The enumerators snapshot
 * handles under the lock, call the callback without it, and skip windows that were destroyed
 * meanwhile. The searches skip foreign windows, except that FindWindowW falls back to
 * FindForeignWindow.
 */
#include "platform/user/WindowTree.h"

#include <algorithm>

#include "platform/base/LastError.h"
#include "platform/user/ProcessBridge.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowTable.h"

namespace platform::ui {
namespace {
// An integer-atom class name is compared to the class atom, a string one without case; a window
// without a class fails any class test, and a null name or caption matches anything.
bool Matches(const Window& window, LPCWSTR className, LPCWSTR windowName)
{
    if (className) {
        if (IS_INTRESOURCE(className)) {
            if (!window.cls || window.cls->atom != static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(className)))
                return false;
        } else if (!window.cls || !EqualNoCase(window.cls->name, className)) {
            return false;
        }
    }
    return !windowName || EqualNoCase(window.text, windowName);
}

// Depth-first, each child followed by all of its descendants: children [A, B] with A holding [C]
// give A, C, B. The caller holds the lock.
void CollectDescendants(HWND hwnd, std::vector<HWND>& out)
{
    Window* window = LookupWindow(hwnd);
    if (!window)
        return;
    for (HWND child : window->children) {
        out.push_back(child);
        CollectDescendants(child, out);
    }
}
} // namespace
} // namespace platform::ui

using namespace platform::ui;

HWND GetDesktopWindow() { return DesktopHandle(); }

// A child reports its parent, a pop-up its owner, and any other window null even when owned.
HWND GetParent(HWND hwnd)
{
    StateGuard guard(StateLock());
    Window* window = LookupWindow(hwnd);
    if (!window) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    if (window->style & WS_CHILD)
        return window->parent;
    return (window->style & WS_POPUP) ? window->owner : nullptr;
}

// The desktop and unknown handles give null, as does any flag other than the three handled.
HWND GetAncestor(HWND hwnd, UINT flags)
{
    StateGuard guard(StateLock());
    Window* window = LookupWindow(hwnd);
    if (!window || window->isDesktop)
        return nullptr;
    switch (flags) {
    case GA_PARENT:
        return window->parent;
    case GA_ROOT:
        return TopLevelOf(hwnd);
    case GA_ROOTOWNER: {
        HWND root = TopLevelOf(hwnd);
        // Follows owner links from the root window until a window has no owner.
        for (Window* w = LookupWindow(root); w && w->owner; w = LookupWindow(root))
            root = w->owner;
        return root;
    }
    default:
        return nullptr;
    }
}

HWND SetParent(HWND hwnd, HWND newParent)
{
    HWND previous;
    {
        // The block releases the lock before SetWindowPos, since nothing that may reach a window
        // procedure runs while it is held.
        StateGuard guard(StateLock());
        Window* window = LookupWindow(hwnd);
        HWND desktop = DesktopHandle();
        if (!newParent)
            newParent = desktop;
        Window* parent = LookupWindow(newParent);
        // Refuses unknown windows, moving the desktop, and any new parent that is the window
        // itself or inside its subtree, which would make a cycle.
        if (!window || !parent || window->isDesktop || newParent == hwnd || IsDescendant(hwnd, newParent)) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        previous = window->parent;
        if (Window* old = LookupWindow(previous))
            std::erase(old->children, hwnd);
        window->parent = newParent;
        // Inserted at the front, so the window becomes topmost among its new siblings.
        parent->children.insert(parent->children.begin(), hwnd);
    }
    // The window keeps its position relative to its new parent's client area, like Windows.
    SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    return previous;
}

HWND GetWindow(HWND hwnd, UINT command)
{
    StateGuard guard(StateLock());
    Window* window = LookupWindow(hwnd);
    if (!window) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    if (command == GW_CHILD)
        return window->children.empty() ? nullptr : window->children.front();
    if (command == GW_OWNER)
        return window->owner;
    // Scans the top-level windows topmost first and returns the first visible, enabled window
    // owned by hwnd.
    if (command == GW_ENABLEDPOPUP) {
        for (HWND other : DesktopWindow().children)
            if (Window* w = LookupWindow(other); w && w->owner == hwnd && (w->style & WS_VISIBLE) && !(w->style & WS_DISABLED))
                return other;
        return nullptr;
    }
    // The desktop has no parent, so every sibling command on it gives null.
    Window* parent = LookupWindow(window->parent);
    if (!parent)
        return nullptr;
    auto& siblings = parent->children;
    auto it = std::find(siblings.begin(), siblings.end(), hwnd);
    switch (command) {
    case GW_HWNDFIRST:
        return siblings.front();
    case GW_HWNDLAST:
        return siblings.back();
    case GW_HWNDNEXT:
        // A window missing from its parent's list, or the bottommost one, has no next sibling.
        return it == siblings.end() || it + 1 == siblings.end() ? nullptr : *(it + 1);
    case GW_HWNDPREV:
        return it == siblings.begin() || it == siblings.end() ? nullptr : *(it - 1);
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
}

// A null handle asks for the topmost top-level window.
HWND GetTopWindow(HWND hwnd) { return GetWindow(hwnd ? hwnd : DesktopHandle(), GW_CHILD); }

HWND GetDlgItem(HWND dialog, int id)
{
    StateGuard guard(StateLock());
    Window* window = LookupWindow(dialog);
    if (!window) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    // Only direct children are searched, topmost first, and the stored id is cut to int before
    // comparing.
    for (HWND child : window->children)
        if (Window* w = LookupWindow(child); w && static_cast<int>(w->menuOrId) == id)
            return child;
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
}

BOOL IsChild(HWND parent, HWND hwnd)
{
    StateGuard guard(StateLock());
    // Only a chain of WS_CHILD windows makes a child; an owned pop-up is not one.
    Window* window = LookupWindow(hwnd);
    // Stops at the first window without WS_CHILD, so nothing above a pop-up in the chain is
    // reported.
    while (window && (window->style & WS_CHILD)) {
        if (window->parent == parent)
            return TRUE;
        window = LookupWindow(window->parent);
    }
    return FALSE;
}

// A null parent enumerates everything under the desktop. Windows created after the snapshot are
// not visited, and a callback returning FALSE stops the walk with FALSE.
BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam)
{
    if (!proc)
        return FALSE;
    std::vector<HWND> all;
    {
        StateGuard guard(StateLock());
        CollectDescendants(parent ? parent : DesktopHandle(), all);
    }
    for (HWND hwnd : all)
        if (LookupWindow(hwnd) && !proc(hwnd, lParam))
            return FALSE;
    return TRUE;
}

// Only the desktop's direct children are enumerated, topmost first, with foreign windows left out.
BOOL EnumWindows(WNDENUMPROC proc, LPARAM lParam)
{
    if (!proc)
        return FALSE;
    std::vector<HWND> tops;
    {
        StateGuard guard(StateLock());
        for (HWND hwnd : DesktopWindow().children)
            if (Window* w = LookupWindow(hwnd); w && !w->foreign)
                tops.push_back(hwnd);
    }
    for (HWND hwnd : tops)
        if (LookupWindow(hwnd) && !proc(hwnd, lParam))
            return FALSE;
    return TRUE;
}

HWND FindWindowExW(HWND parent, HWND childAfter, LPCWSTR className, LPCWSTR windowName)
{
    StateGuard guard(StateLock());
    Window* p = LookupWindow(parent ? parent : DesktopHandle());
    if (!p) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    // The search starts after childAfter; with children [A, B, C] and childAfter B only C is
    // tested, and a childAfter not among the children matches nothing.
    bool passed = childAfter == nullptr;
    for (HWND child : p->children) {
        if (!passed) {
            passed = child == childAfter;
            continue;
        }
        Window* w = LookupWindow(child);
        if (w && !w->foreign && Matches(*w, className, windowName))
            return child;
    }
    return nullptr;
}

HWND FindWindowW(LPCWSTR className, LPCWSTR windowName)
{
    // Windows of this process are searched first, and only then other processes'.
    if (HWND local = FindWindowExW(nullptr, nullptr, className, windowName))
        return local;
    return FindForeignWindow(className, windowName);
}
