/*
 * Helpers the standard controls use to talk to their parent and to draw: colour messages with a
 * system fallback, WM_COMMAND and WM_DRAWITEM sent to the parent, the control's font and text read
 * back, and a drag image built from a caller's drawing. Each function stands alone, and none keeps
 * state between calls.
 */
#include "platform/controls/ControlSupport.h"

#include "platform/controls/ControlClass.h"

#include "platform/base/EnvironmentProfile.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/ImageList.h"
#include "platform/gdi/Shapes.h"
#include "platform/user/Messages.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowData.h"
#include "platform/user/WindowTree.h"

namespace platform::ui {

HBRUSH ControlBrush(HWND control, HDC dc, UINT ctlColorMessage)
{
    if (HWND parent = GetParent(control)) {
        auto answer = reinterpret_cast<HBRUSH>(
            SendMessageW(parent, ctlColorMessage, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(control)));
        // A brush from the parent is used only when LookupBrush knows it; otherwise the system
        // face colours and brush are used.
        if (answer && LookupBrush(answer))
            return answer;
    }
    SetTextColor(dc, GetSysColor(ctlColorMessage == WM_CTLCOLORBTN ? COLOR_BTNTEXT : COLOR_WINDOWTEXT));
    SetBkColor(dc, GetSysColor(COLOR_3DFACE));
    return GetSysColorBrush(COLOR_3DFACE);
}

void CommandToParent(HWND control, WORD code)
{
    if (HWND parent = GetParent(control))
        SendMessageW(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control), code), reinterpret_cast<LPARAM>(control));
}

HFONT StandardControlFont(HWND control)
{
    return ControlFont(control, static_cast<HFONT>(GetStockObject(SYSTEM_FONT)));
}

void SendDrawItem(HWND control, HDC dc, UINT controlType, UINT action, UINT state)
{
    // The parent draws with the control's font already in the context, and the earlier font goes
    // back in after the parent answers, so the caller gets its context's font back.
    HGDIOBJ oldFont = SelectObject(dc, StandardControlFont(control));
    DRAWITEMSTRUCT item{};
    item.CtlType = controlType;
    item.CtlID = static_cast<UINT>(GetDlgCtrlID(control));
    item.itemAction = action;
    item.itemState = state;
    item.hwndItem = control;
    item.hDC = dc;
    // The item rectangle is the whole client area, since the parent draws the control as one item.
    GetClientRect(control, &item.rcItem);
    if (HWND parent = GetParent(control))
        SendMessageW(parent, WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
    SelectObject(dc, oldFont);
}

std::u16string WindowTextOf(HWND control)
{
    std::u16string text(static_cast<size_t>(GetWindowTextLengthW(control)), u'\0');
    if (!text.empty())
        text.resize(static_cast<size_t>(GetWindowTextW(control, text.data(), static_cast<int>(text.size()) + 1)));
    return text;
}

HIMAGELIST MaskedDragImage(int width, int height, const std::function<void(HDC)>& draw)
{
    constexpr COLORREF maskColour = RGB(255, 0, 255);
    HDC memory = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(nullptr, width, height);
    HGDIOBJ oldBitmap = SelectObject(memory, bitmap);
    HBRUSH brush = CreateSolidBrush(maskColour);
    RECT all{0, 0, width, height};
    // Every pixel starts in the mask colour, so ImageList_AddMasked treats whatever `draw` leaves
    // untouched as transparent.
    FillRect(memory, &all, brush);
    DeleteObject(brush);
    draw(memory);
    // The bitmap is taken out of the memory context before the list is made from it.
    SelectObject(memory, oldBitmap);
    DeleteDC(memory);
    HIMAGELIST list = ImageList_Create(width, height, ILC_COLOR32 | ILC_MASK, 1, 1);
    if (list)
        ImageList_AddMasked(list, bitmap, maskColour);
    // The bitmap is deleted whether or not a list was made; the caller owns only the returned
    // list, which is null when creation failed.
    DeleteObject(bitmap);
    return list;
}

} // namespace platform::ui
