/*
 * Keeps the notification-area icons in one process-wide list, keyed by the pair of window and id.
 * Shell_NotifyIconW changes the list and TrayIcons copies it out. Each change is made under the
 * list's lock; afterwards, outside the lock, the registered TrayHost is told, using a copy of the
 * icon as it now stands, or as it stood before removal. Clicks go the other way: TrayIconClicked
 * reads the icon's callback message under the lock and posts it to the window. It does nothing
 * when the icon is unknown or its message is zero.
 */
#include "platform/user/TrayIcon.h"

#include <algorithm>
#include <atomic>
#include <mutex>

#include "platform/base/LastError.h"
#include "platform/user/Messages.h"
#include "platform/user/WindowInternals.h"

namespace platform::ui {

namespace {

struct Tray {
    std::mutex lock; // guards icons
    std::vector<TrayIconState> icons;
};
Tray& Icons()
{
    // Allocated on first call and never deleted, so the list is never destroyed at exit.
    static auto* tray = new Tray;
    return *tray;
}
std::atomic<TrayHost*> host{nullptr};

// Copies only the fields whose NIF_ flag is set. The tip stops at the first zero or after 127
// characters, so a 200-character szTip with no zero yields a 127-character tip.
void Apply(TrayIconState& icon, const NOTIFYICONDATAW& data)
{
    if (data.uFlags & NIF_MESSAGE)
        icon.callbackMessage = data.uCallbackMessage;
    if (data.uFlags & NIF_ICON)
        icon.icon = data.hIcon;
    if (data.uFlags & NIF_TIP) {
        size_t n = 0;
        while (n < 127 && data.szTip[n])
            ++n;
        icon.tip.assign(data.szTip, n);
    }
    if (data.uFlags & NIF_STATE)
        if (data.dwStateMask & NIS_HIDDEN)
            icon.hidden = (data.dwState & NIS_HIDDEN) != 0;
}

} // namespace

void SetTrayHost(TrayHost* h) { host = h; }

std::vector<TrayIconState> TrayIcons()
{
    Tray& t = Icons();
    std::lock_guard guard(t.lock);
    return t.icons;
}

void TrayIconClicked(HWND window, UINT id, UINT mouseMessage)
{
    UINT message = 0;
    {
        Tray& t = Icons();
        std::lock_guard guard(t.lock);
        for (const auto& icon : t.icons)
            if (icon.window == window && icon.id == id)
                message = icon.callbackMessage;
    }
    // Posted rather than sent, so the window handles it from its own queue; wParam is the icon id
    // and lParam the mouse message.
    if (message)
        PostMessageW(window, message, id, static_cast<LPARAM>(mouseMessage));
}

void TrayIconClicked(HWND window, UINT id, UINT mouseMessage, POINT screen)
{
    SetCursorPositionNoMove(screen);
    TrayIconClicked(window, id, mouseMessage);
}

} // namespace platform::ui

using namespace platform::ui;

BOOL Shell_NotifyIconW(DWORD message, PNOTIFYICONDATAW data)
{
    if (!data) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Copied out under the lock so that the host is called only after the lock is released.
    TrayIconState changed;
    {
        Tray& t = Icons();
        std::lock_guard guard(t.lock);
        auto it = std::find_if(t.icons.begin(), t.icons.end(),
            [&](const TrayIconState& icon) { return icon.window == data->hWnd && icon.id == data->uID; });
        switch (message) {
        case NIM_ADD:
            // A second NIM_ADD for the same window and id fails, which keeps each pair unique in
            // the list.
            if (it != t.icons.end())
                return FALSE;
            changed.window = data->hWnd;
            changed.id = data->uID;
            Apply(changed, *data);
            t.icons.push_back(changed);
            break;
        case NIM_MODIFY:
            if (it == t.icons.end())
                return FALSE;
            Apply(*it, *data);
            changed = *it;
            break;
        case NIM_DELETE:
            if (it == t.icons.end())
                return FALSE;
            changed = *it;
            t.icons.erase(it);
            break;
        case NIM_SETFOCUS:
        case NIM_SETVERSION:
            // These succeed only for a known icon; they store nothing and the host is not told.
            return it != t.icons.end() ? TRUE : FALSE;
        default:
            return FALSE;
        }
    }
    // The host is read once. With none set, the list still changes and TRUE is returned.
    if (TrayHost* h = host.load()) {
        if (message == NIM_ADD)
            h->IconAdded(changed);
        else if (message == NIM_MODIFY)
            h->IconChanged(changed);
        else
            h->IconRemoved(changed);
    }
    return TRUE;
}
