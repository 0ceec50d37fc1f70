/*
 * Keeps every window of the process in one map from handle value to a shared window record,
 * guarded by StateLock(), and derives tree and screen geometry from it. The desktop window is made
 * lazily by the first lookup or addition and takes the first handle. Each later window gets the
 * next handle, four past the last one, so handles stay unique and never return. Lookups treat a
 * Dead window as absent while its record is still in the map; RemoveWindow drops the record
 * itself. The geometry helpers walk parent links up to the desktop, adding each parent's client
 * origin.
 */
#include "platform/user/WindowTable.h"

#include <cwctype>

#include "platform/base/EnvironmentProfile.h"
#include "platform/user/WindowSystem.h"

namespace platform::ui {
namespace {
// Guarded by StateLock(). Handles count up and are never reused, so a stale handle stays invalid.
struct Table {
    // Shared ownership lets a holder of WindowRef keep a record alive after RemoveWindow erases
    // its entry.
    std::map<std::uintptr_t, std::shared_ptr<Window>> windows;
    // Each handle taken moves this on by 4.
    std::uintptr_t nextHandle = 0x10010;
    std::shared_ptr<Window> desktop;
};

Table& TheTable()
{
    static Table* table = new Table; // outlives every thread's exit handlers
    return *table;
}

// Creates the desktop only once, but resets its rectangle on every call, so DesktopWindow()
// follows a changed screen size; a 1024x768 screen gives rect and client {0,0,1024,768}.
Window& MakeDesktop(Table& table)
{
    if (!table.desktop) {
        auto desktop = std::make_shared<Window>();
        desktop->isDesktop = true;
        desktop->state = WindowState::Alive;
        desktop->style = WS_VISIBLE | WS_CLIPCHILDREN | WS_POPUP;
        desktop->text = u"";
        desktop->handle = reinterpret_cast<HWND>(table.nextHandle);
        table.nextHandle += 4;
        table.windows[reinterpret_cast<std::uintptr_t>(desktop->handle)] = desktop;
        table.desktop = desktop;
    }
    // The screen size comes from the environment profile, which a test may change.
    SIZE screen = ScreenSize();
    table.desktop->rect = RECT{0, 0, screen.cx, screen.cy};
    table.desktop->client = table.desktop->rect;
    return *table.desktop;
}
} // namespace

// Makes the desktop first, so the desktop handle resolves even before any window was added.
Window* LookupWindow(HWND hwnd)
{
    StateGuard guard(StateLock());
    auto& table = TheTable();
    if (!table.desktop)
        MakeDesktop(table);
    auto it = table.windows.find(reinterpret_cast<std::uintptr_t>(hwnd));
    if (it == table.windows.end() || it->second->state == WindowState::Dead)
        return nullptr;
    return it->second.get();
}

// Unlike LookupWindow this never makes the desktop, and the returned ownership stays valid after
// the lock is released.
std::shared_ptr<Window> WindowRef(HWND hwnd)
{
    StateGuard guard(StateLock());
    auto& table = TheTable();
    auto it = table.windows.find(reinterpret_cast<std::uintptr_t>(hwnd));
    if (it == table.windows.end() || it->second->state == WindowState::Dead)
        return nullptr;
    return it->second;
}

Window& DesktopWindow()
{
    StateGuard guard(StateLock());
    return MakeDesktop(TheTable());
}

// Does not refresh the desktop's rectangle the way DesktopWindow() does.
HWND DesktopHandle()
{
    StateGuard guard(StateLock());
    auto& table = TheTable();
    if (!table.desktop)
        MakeDesktop(table);
    return table.desktop->handle;
}

// Calling MakeDesktop first gives the desktop a lower handle than any added window; any handle
// already in the window is overwritten.
HWND AddWindow(std::shared_ptr<Window> window)
{
    StateGuard guard(StateLock());
    auto& table = TheTable();
    MakeDesktop(table);
    window->handle = reinterpret_cast<HWND>(table.nextHandle);
    table.nextHandle += 4;
    table.windows[reinterpret_cast<std::uintptr_t>(window->handle)] = window;
    return window->handle;
}

// Only the map entry goes; parent and children lists are left as they are, and erasing an unknown
// handle does nothing.
void RemoveWindow(HWND hwnd)
{
    StateGuard guard(StateLock());
    TheTable().windows.erase(reinterpret_cast<std::uintptr_t>(hwnd));
}

// The map is ordered by handle value and handles only grow, so this order is creation order.
std::vector<HWND> AllWindows()
{
    StateGuard guard(StateLock());
    std::vector<HWND> result;
    for (auto& [value, window] : TheTable().windows)
        if (window->state != WindowState::Dead && !window->isDesktop)
            result.push_back(window->handle);
    return result;
}

// Compares UTF-16 units one by one after towlower, which follows the current C locale; different
// lengths fail at once.
bool EqualNoCase(std::u16string_view a, std::u16string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::towlower(static_cast<wint_t>(a[i])) != std::towlower(static_cast<wint_t>(b[i])))
            return false;
    return true;
}

bool IsTopLevel(const Window& window) { return !window.isDesktop && window.parent == DesktopHandle(); }

// Example: a top-level window at left 100, top 50 with client offset (4, 30) has its client origin
// at (104, 80).
POINT ClientOriginOnScreen(const Window& window)
{
    StateGuard guard(StateLock());
    if (window.isDesktop)
        return POINT{0, 0};
    RECT rect = WindowRectOnScreen(window);
    return POINT{rect.left + window.client.left, rect.top + window.client.top};
}

// Recurses with ClientOriginOnScreen up the parent chain; a child at left 10 in a parent whose
// client origin is (104, 80) lands at screen left 114.
RECT WindowRectOnScreen(const Window& window)
{
    StateGuard guard(StateLock());
    if (window.isDesktop)
        return window.rect;
    POINT origin{0, 0};
    if (Window* parent = LookupWindow(window.parent); parent && !parent->isDesktop)
        origin = ClientOriginOnScreen(*parent);
    return RECT{window.rect.left + origin.x, window.rect.top + origin.y, window.rect.right + origin.x,
        window.rect.bottom + origin.y};
}

// Climbs until the parent is the desktop; an unknown handle, or a chain that reaches a missing
// window, gives null, and the desktop itself is returned unchanged.
HWND TopLevelOf(HWND hwnd)
{
    StateGuard guard(StateLock());
    HWND desktop = DesktopHandle();
    Window* window = LookupWindow(hwnd);
    while (window && window->parent && window->parent != desktop) {
        hwnd = window->parent;
        window = LookupWindow(hwnd);
    }
    return window ? hwnd : nullptr;
}

bool IsVisibleOnScreen(HWND hwnd)
{
    StateGuard guard(StateLock());
    for (Window* window = LookupWindow(hwnd); window && !window->isDesktop; window = LookupWindow(window->parent))
        if (!(window->style & WS_VISIBLE))
            return false;
    return LookupWindow(hwnd) != nullptr;
}

// A window is never its own descendant, and every live window is a descendant of the desktop
// through its parent chain.
bool IsDescendant(HWND ancestor, HWND hwnd)
{
    StateGuard guard(StateLock());
    Window* window = LookupWindow(hwnd);
    while (window && window->parent) {
        if (window->parent == ancestor)
            return true;
        window = LookupWindow(window->parent);
    }
    return false;
}

} // namespace platform::ui
