/*
 * Gives a standard control its drawing colours, its notifications to the parent and its font, each
 * by asking the parent or the control first and falling back to system defaults when no answer
 * comes.
 */
#include "platform/controls/ControlParent.h"

#include "platform/base/EnvironmentProfile.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/user/Messages.h"
#include "platform/user/WindowData.h"
#include "platform/user/WindowTree.h"

namespace platform::ui {

HBRUSH ControlBrush(HWND control, HDC dc, UINT ctlColorMessage)
{
    if (HWND parent = GetParent(control)) {
        auto answer = reinterpret_cast<HBRUSH>(
            SendMessageW(parent, ctlColorMessage, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(control)));
        // A brush the parent returns is used only when LookupBrush knows it; any other answer,
        // like a missing parent, gets the system face brush.
        if (answer && LookupBrush(answer))
            return answer;
    }
    // Button colour messages take the button text colour and every other kind the window text
    // colour, both on the face colour.
    SetTextColor(dc, GetSysColor(ctlColorMessage == WM_CTLCOLORBTN ? COLOR_BTNTEXT : COLOR_WINDOWTEXT));
    SetBkColor(dc, GetSysColor(COLOR_3DFACE));
    return GetSysColorBrush(COLOR_3DFACE);
}

void NotifyParent(HWND control, WORD code)
{
    if (HWND parent = GetParent(control))
        SendMessageW(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control), code), reinterpret_cast<LPARAM>(control));
}

HFONT ControlFont(HWND control)
{
    if (auto font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)))
        return font;
    return static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
}

} // namespace platform::ui
