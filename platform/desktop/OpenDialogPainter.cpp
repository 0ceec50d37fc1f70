/*
 * Draws the owner-drawn Up One Level button: a push-button frame, sunk when selected, with a
 * 16-pixel folder icon centred in it and an arrow drawn over the icon. The viewport origin is
 * moved to the icon's corner so the icon and arrow use fixed coordinates from 0 to 16, and SaveDC
 * and RestoreDC put the origin back afterwards.
 */
#include "platform/desktop/OpenDialogPainter.h"

#include "platform/desktop/ShellIconPainter.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/FrameControls.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Shapes.h"
#include "platform/user/OwnerDraw.h"

namespace platform {

void PaintUpButton(HDC dc, RECT rect, UINT itemState)
{
    bool pressed = itemState & ODS_SELECTED;
    bool disabled = itemState & ODS_DISABLED;
    DrawFrameControl(dc, &rect, DFC_BUTTON, DFCS_BUTTONPUSH | (pressed ? DFCS_PUSHED : 0));
    // When pressed, the image moves one pixel right and down, matching the sunken frame.
    int x = rect.left + (rect.right - rect.left - 16) / 2 + (pressed ? 1 : 0);
    int y = rect.top + (rect.bottom - rect.top - 16) / 2 + (pressed ? 1 : 0);
    int saved = SaveDC(dc);
    SetViewportOrgEx(dc, x, y, nullptr);
    PaintShellIcon(dc, ShellIconKind::Folder, 16);
    // The arrow: a dark shaft and head over the folder's right half, grey when there is no parent.
    COLORREF arrow = disabled ? RGB(128, 128, 128) : RGB(0, 0, 0);
    HBRUSH brush = CreateSolidBrush(arrow);
    HPEN pen = CreatePen(PS_SOLID, 1, arrow);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    POINT head[] = {{10, 3}, {14, 7}, {6, 7}};
    Polygon(dc, head, 3);
    RECT shaft{9, 7, 12, 12};
    FillRect(dc, &shaft, brush);
    // The old pen and brush are reselected before the new ones are deleted, because GDI objects
    // still selected into a DC should not be deleted.
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(pen);
    DeleteObject(brush);
    RestoreDC(dc, saved);
}

} // namespace platform
