/*
 * Helpers the control classes share: registering a control class once as a global class, picking
 * and measuring a control's font, copying text into a caller's buffer, and sending WM_NOTIFY to
 * the parent.
 */
#include "platform/controls/ControlClass.h"

#include <algorithm>

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/TextDrawing.h"
#include "platform/user/WindowDC.h"

#include "platform/base/LastError.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/SystemFonts.h"
#include "platform/user/DefWindowProc.h"
#include "platform/user/Input.h"
#include "platform/user/Messages.h"
#include "platform/user/WindowClass.h"
#include "platform/user/WindowTree.h"

namespace platform::ui {

bool RegisterControlClass(LPCWSTR name, WNDPROC proc, UINT style, HBRUSH background)
{
    // A class that already exists counts as registered and is left untouched.
    WNDCLASSEXW existing{};
    existing.cbSize = sizeof existing;
    if (GetClassInfoExW(nullptr, name, &existing))
        return true;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = style | CS_GLOBALCLASS;
    wc.lpfnWndProc = proc;
    wc.cbWndExtra = ControlExtraBytes;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = background;
    wc.lpszClassName = name;
    // Losing a race to another registration of the same name still reports success.
    return RegisterClassExW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

HFONT CreateStatusFont()
{
    LOGFONTW font = SystemFont(SystemFontKind::Status);
    return CreateFontIndirectW(&font);
}

HFONT ControlFont(HWND hwnd, HFONT own)
{
    // The font set with WM_SETFONT, as DefWindowProcW reports it; without one the control's own
    // font is used.
    auto given = reinterpret_cast<HFONT>(DefWindowProcW(hwnd, WM_GETFONT, 0, 0));
    return given ? given : own;
}

int FontHeight(HWND hwnd, HFONT font)
{
    HDC dc = GetDC(hwnd);
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(hwnd, dc);
    return metrics.tmHeight;
}

int CopyTextTo(const std::u16string& text, LPWSTR buffer, int capacity)
{
    if (!buffer || capacity <= 0)
        return 0;
    // One slot stays for the terminator: 10 characters into capacity 5 copies 4 and returns 4; a
    // null buffer or capacity of zero or less writes nothing.
    size_t count = std::min(text.size(), static_cast<size_t>(capacity - 1));
    std::copy_n(text.data(), count, buffer);
    buffer[count] = 0;
    return static_cast<int>(count);
}

LRESULT NotifyParent(HWND control, UINT code, NMHDR* header)
{
    // The header is filled even when there is no parent, in which case the result is 0.
    header->hwndFrom = control;
    header->idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(control));
    header->code = code;
    HWND parent = GetParent(control);
    if (!parent)
        return 0;
    return SendMessageW(parent, WM_NOTIFY, header->idFrom, reinterpret_cast<LPARAM>(header));
}

LRESULT NotifyParent(HWND control, UINT code)
{
    NMHDR header{};
    return NotifyParent(control, code, &header);
}

} // namespace platform::ui
