#pragma once
// The notification-area icon (Shell_NotifyIconW): icons are kept as state by window and id,
// and shown by a tray host when the backend has one (the X11 backend docks them in the XEmbed
// system tray). A host reports clicks by posting the icon's callback message to its window.

#include <string>
#include <vector>

#include "platform/gdi/GdiTypes.h"
#include "platform/user/UserTypes.h"

struct GUID_ {
    DWORD Data1;
    WORD Data2;
    WORD Data3;
    BYTE Data4[8];
};

struct NOTIFYICONDATAW {
    DWORD cbSize;
    HWND hWnd;
    UINT uID;
    UINT uFlags;
    UINT uCallbackMessage;
    HICON hIcon;
    WCHAR szTip[128];
    DWORD dwState;
    DWORD dwStateMask;
    WCHAR szInfo[256];
    union {
        UINT uTimeout;
        UINT uVersion;
    };
    WCHAR szInfoTitle[64];
    DWORD dwInfoFlags;
    GUID_ guidItem;
    HICON hBalloonIcon;
};
using PNOTIFYICONDATAW = NOTIFYICONDATAW*;

constexpr DWORD NIM_ADD = 0x00000000;
constexpr DWORD NIM_MODIFY = 0x00000001;
constexpr DWORD NIM_DELETE = 0x00000002;
constexpr DWORD NIM_SETFOCUS = 0x00000003;
constexpr DWORD NIM_SETVERSION = 0x00000004;
constexpr UINT NIF_MESSAGE = 0x00000001;
constexpr UINT NIF_ICON = 0x00000002;
constexpr UINT NIF_TIP = 0x00000004;
constexpr UINT NIF_STATE = 0x00000008;
constexpr UINT NIF_INFO = 0x00000010;
constexpr DWORD NIS_HIDDEN = 0x00000001;

BOOL Shell_NotifyIconW(DWORD message, PNOTIFYICONDATAW data);

namespace platform::ui {

struct TrayIconState {
    HWND window = nullptr;
    UINT id = 0;
    UINT callbackMessage = 0;
    HICON icon = nullptr;
    std::u16string tip;
    bool hidden = false;
};

class TrayHost {
public:
    virtual ~TrayHost() = default;
    virtual void IconAdded(const TrayIconState& icon) = 0;
    virtual void IconChanged(const TrayIconState& icon) = 0;
    virtual void IconRemoved(const TrayIconState& icon) = 0;
};
void SetTrayHost(TrayHost* host);
std::vector<TrayIconState> TrayIcons();
// What a host calls on a click: posts the callback message (wParam the id, lParam the mouse
// message) to the icon's window.
void TrayIconClicked(HWND window, UINT id, UINT mouseMessage);
// The same for a click at a point of the screen, which the cursor's position becomes first: the
// icon's window reads it to open its menu where the user clicked.
void TrayIconClicked(HWND window, UINT id, UINT mouseMessage, POINT screen);

} // namespace platform::ui
