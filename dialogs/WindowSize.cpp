/*
 * Saves a window's normal rectangle and show state into a profile section, and restores them on
 * request. LoadWindowSize treats each value read as the sentinel WindowSizeNotStored as absent,
 * and keeps the window's current value in its place. It also raises the size to a minimum and
 * moves the result onto the primary screen. The flags choose position, size, show state and
 * whether to redraw.
 */
#include "dialogs/WindowSize.h"

#include <algorithm>

#include "platform/base/EnvironmentProfile.h"
#include "platform/base/SystemMetrics.h"
#include "platform/framework/Wnd.h"
#include "platform/registry/Profile.h"
#include "platform/user/WindowGeometry.h"

namespace {

int ReadValue(const CString& section, const WCHAR* entry)
{
    // A missing entry reads as WindowSizeNotStored, which callers compare against.
    return static_cast<int>(platform::GetProfileIntW(section, entry, WindowSizeNotStored));
}

// Moves the start of a span of the given length so the span lies inside 0..limit when it can.
int KeepInside(int start, int length, int limit)
{
    // For example, start 1800, length 400 and limit 1920 give 1520. A span longer than the limit,
    // such as length 2500, starts at 0 and overhangs the far edge.
    if (start + length > limit)
        start = limit - length;
    return std::max(start, 0);
}

} // namespace

CString WindowSizeSection(CWnd* window, const WCHAR* name)
{
    CString given;
    if (name && *name)
        given = name;
    else
        window->GetWindowText(given);
    if (given.Find(u'\\') >= 0)
        return given;
    return CString(u"Windows\\") + given;
}

void SaveWindowSize(CWnd* window, const WCHAR* name)
{
    if (!window || !window->m_hWnd)
        return;
    CString section = WindowSizeSection(window, name);
    WINDOWPLACEMENT placement{};
    // length must be set before GetWindowPlacement accepts the structure.
    placement.length = sizeof placement;
    if (!GetWindowPlacement(window->m_hWnd, &placement))
        return;
    // The normal position is stored, so a maximised or minimised window saves its restored
    // rectangle.
    const RECT& normal = placement.rcNormalPosition;
    platform::WriteProfileIntW(section, u"X", normal.left);
    platform::WriteProfileIntW(section, u"Y", normal.top);
    platform::WriteProfileIntW(section, u"Width", normal.right - normal.left);
    platform::WriteProfileIntW(section, u"Height", normal.bottom - normal.top);
    platform::WriteProfileIntW(section, u"State", static_cast<int>(placement.showCmd));
}

void LoadWindowSize(CWnd* window, const WCHAR* name, UINT flags, SIZE minimum)
{
    if (!window || !window->m_hWnd)
        return;
    CString section = WindowSizeSection(window, name);
    CRect current;
    window->GetWindowRect(&current);
    int x = ReadValue(section, u"X");
    int y = ReadValue(section, u"Y");
    int width = ReadValue(section, u"Width");
    int height = ReadValue(section, u"Height");
    // Position is applied when the flag asks for it and at least one of X and Y was stored. A lone
    // stored value is used, and the other keeps the current one.
    bool move = (flags & LoadWindowPosition) && !(x == WindowSizeNotStored && y == WindowSizeNotStored);
    bool size = (flags & LoadWindowExtent) && !(width == WindowSizeNotStored && height == WindowSizeNotStored);
    UINT swp = SWP_NOZORDER | SWP_NOACTIVATE;
    if (flags & LoadWindowNoRedraw)
        swp |= SWP_NOREDRAW;
    if (move || size) {
        int newWidth = current.Width(), newHeight = current.Height();
        if (size) {
            if (width != WindowSizeNotStored)
                newWidth = width;
            if (height != WindowSizeNotStored)
                newHeight = height;
        }
        // The minimum applies even when only the position was loaded.
        newWidth = std::max<int>(newWidth, minimum.cx);
        newHeight = std::max<int>(newHeight, minimum.cy);
        int newX = current.left, newY = current.top;
        if (move) {
            if (x != WindowSizeNotStored)
                newX = x;
            if (y != WindowSizeNotStored)
                newY = y;
        }
        // The limits are the primary screen's width and height.
        newX = KeepInside(newX, newWidth, GetSystemMetrics(SM_CXSCREEN));
        newY = KeepInside(newY, newHeight, GetSystemMetrics(SM_CYSCREEN));
        window->SetWindowPos(nullptr, newX, newY, newWidth, newHeight, swp);
    }
    int state = ReadValue(section, u"State");
    // The show state is changed only when asked for by the flag and actually stored. The rectangle
    // already in the placement is kept.
    if ((flags & LoadWindowState) && state != WindowSizeNotStored) {
        WINDOWPLACEMENT placement{};
        placement.length = sizeof placement;
        if (GetWindowPlacement(window->m_hWnd, &placement)) {
            placement.showCmd = static_cast<UINT>(state);
            SetWindowPlacement(window->m_hWnd, &placement);
        }
    }
}
