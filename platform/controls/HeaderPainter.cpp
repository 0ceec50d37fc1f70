/*
 * Draws a header control's client area from its HeaderState. The background is filled with the
 * button face colour, each item with a nonzero width is drawn as a push button with its text, and
 * the space right of the last item becomes one blank button. It relies on HeaderItemRect for
 * positions and restores the text colour, background mode and font it changed.
 */
#include "platform/controls/HeaderPainter.h"

#include "platform/base/EnvironmentProfile.h"
#include "platform/base/SystemMetrics.h"
#include "platform/gdi/Shapes.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/DrawText.h"
#include "platform/gdi/FrameControls.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Rectangles.h"
#include "platform/gdi/TextDrawing.h"

namespace platform::ui {

void PaintHeader(HDC dc, const HeaderState& state, const RECT& client, HFONT font)
{
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    HGDIOBJ oldFont = SelectObject(dc, font);
    int oldMode = SetBkMode(dc, TRANSPARENT);
    COLORREF oldColour = SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    int right = client.left;
    for (int i = 0; i < static_cast<int>(state.items.size()); ++i) {
        RECT rect = HeaderItemRect(state, i, client);
        // right tracks the end of the last item even when that item is skipped, so the filler
        // starts after all items.
        right = rect.right;
        if (rect.right <= rect.left)
            continue;
        // A button looks pushed only while the pointer is still inside it.
        bool pushed = i == state.pressed && state.pressedInside;
        DrawFrameControl(dc, &rect, DFC_BUTTON, DFCS_BUTTONPUSH | (pushed ? DFCS_PUSHED : 0));
        const HeaderItem& item = state.items[static_cast<size_t>(i)];
        // The text is inset 6 pixels on each side and moves by one pixel when pushed, so it sinks
        // with the button.
        RECT text{rect.left + 6, rect.top + 1, rect.right - 6, rect.bottom - 1};
        if (pushed)
            OffsetRect(&text, 1, 1);
        // A right or centre setting under HDF_JUSTIFYMASK picks that alignment, and any other
        // value aligns left.
        UINT align = (item.fmt & HDF_JUSTIFYMASK) == HDF_RIGHT ? DT_RIGHT : (item.fmt & HDF_JUSTIFYMASK) == HDF_CENTER ? DT_CENTER : DT_LEFT;
        if (text.right > text.left && !item.text.empty())
            DrawTextW(dc, item.text.c_str(), static_cast<int>(item.text.size()), &text,
                align | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
    }
    // This filler is drawn only when the items end before the client's right edge.
    if (right < client.right) {
        RECT rest{right, client.top, client.right, client.bottom};
        DrawFrameControl(dc, &rest, DFC_BUTTON, DFCS_BUTTONPUSH);
    }
    SetTextColor(dc, oldColour);
    SetBkMode(dc, oldMode);
    SelectObject(dc, oldFont);
}

} // namespace platform::ui
