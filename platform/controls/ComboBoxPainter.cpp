/*
 * Lays out and paints a combo box's closed part from a ComboLook: ComboInnerRect gives the area
 * inside the sunken edge, ComboButtonRect takes the drop-down button from its right end, and
 * PaintComboBox draws the edge, field, button and, for a drop-down list, the chosen text with its
 * highlight.
 */
#include "platform/controls/ComboBoxPainter.h"

#include "platform/base/EnvironmentProfile.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/DrawText.h"
#include "platform/gdi/Edges.h"
#include "platform/gdi/FrameControls.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Shapes.h"

namespace platform::ui {

RECT ComboInnerRect(const ComboLook& look)
{
    // The bottom sits fieldHeight below the client top, not at client.bottom, so a simple combo's
    // list stays outside; client {0,0,120,200}, fieldHeight 24 and an edge of 2 give {2,2,118,22}.
    int edge = GetSystemMetrics(SM_CXEDGE);
    return RECT{look.client.left + edge, look.client.top + edge, look.client.right - edge, look.client.top + look.fieldHeight - edge};
}

RECT ComboButtonRect(const ComboLook& look)
{
    RECT inner = ComboInnerRect(look);
    // A simple combo gets a zero-width button at the right edge, so the field spans the whole
    // inner width.
    if (look.simple)
        return RECT{inner.right, inner.top, inner.right, inner.bottom};
    return RECT{inner.right - GetSystemMetrics(SM_CXVSCROLL), inner.top, inner.right, inner.bottom};
}

void PaintComboBox(HDC dc, const ComboLook& look)
{
    RECT frame{look.client.left, look.client.top, look.client.right, look.client.top + look.fieldHeight};
    DrawEdge(dc, &frame, EDGE_SUNKEN, BF_RECT);
    RECT button = ComboButtonRect(look);
    RECT inner = ComboInnerRect(look);
    RECT field{inner.left, inner.top, button.left, inner.bottom};
    FillRect(dc, &field, GetSysColorBrush(look.enabled ? COLOR_WINDOW : COLOR_3DFACE));
    if (!look.simple) {
        UINT state = DFCS_SCROLLCOMBOBOX | (look.enabled ? 0 : DFCS_INACTIVE);
        DrawFrameControl(dc, &button, DFC_SCROLL, state);
    }
    if (!look.drawsText)
        return;
    RECT text{field.left + 1, field.top + 1, field.right - 1, field.bottom - 1};
    // The highlight shows only when the combo is enabled; a disabled combo gets grey text with no
    // focus rectangle.
    bool highlight = look.focused && look.enabled;
    if (highlight)
        FillRect(dc, &text, GetSysColorBrush(COLOR_HIGHLIGHT));
    COLORREF colour = !look.enabled ? GetSysColor(COLOR_GRAYTEXT) : highlight ? GetSysColor(COLOR_HIGHLIGHTTEXT) : GetSysColor(COLOR_WINDOWTEXT);
    COLORREF oldColour = SetTextColor(dc, colour);
    int oldMode = SetBkMode(dc, TRANSPARENT);
    RECT words{text.left + 2, text.top, text.right, text.bottom};
    DrawTextW(dc, look.text.data(), static_cast<int>(look.text.size()), &words, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    // The caller's colour and background mode are put back.
    SetBkMode(dc, oldMode);
    SetTextColor(dc, oldColour);
    if (highlight)
        DrawFocusRect(dc, &text);
}

} // namespace platform::ui
