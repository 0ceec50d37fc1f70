/*
 * Paints the picker's client area in one pass: it fills the area with the window colour, or the
 * button face when disabled, and adds the sunken edge only when asked. It then draws each
 * segment's text at its rectangle's top-left over a transparent background. The font and
 * background mode are put back before returning.
 */
#include "platform/controls/DateTimePickerPainter.h"

#include "platform/base/EnvironmentProfile.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Edges.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Rectangles.h"
#include "platform/gdi/Shapes.h"
#include "platform/gdi/TextDrawing.h"

namespace platform::ui {

void PaintDateTimePicker(HDC dc, const RECT& client, const std::vector<PickerSegment>& segments, const PickerPaint& paint)
{
    RECT inside = client;
    FillRect(dc, &inside, GetSysColorBrush(paint.enabled ? COLOR_WINDOW : COLOR_BTNFACE));
    if (paint.ownEdge)
        DrawEdge(dc, &inside, EDGE_SUNKEN, BF_RECT);
    HGDIOBJ oldFont = SelectObject(dc, paint.font);
    int oldMode = SetBkMode(dc, TRANSPARENT);
    for (int i = 0; i < static_cast<int>(segments.size()); ++i) {
        const PickerSegment& segment = segments[static_cast<size_t>(i)];
        // Only the selected segment is highlighted, and only while the picker is focused and
        // enabled; -1 as the selected segment matches no index.
        bool highlighted = paint.focused && paint.enabled && i == paint.selectedSegment;
        if (highlighted)
            FillRect(dc, &segment.rect, GetSysColorBrush(COLOR_HIGHLIGHT));
        SetTextColor(dc, GetSysColor(!paint.enabled ? COLOR_GRAYTEXT : highlighted ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        TextOutW(dc, segment.rect.left, segment.rect.top, segment.text.c_str(), static_cast<int>(segment.text.size()));
    }
    SetBkMode(dc, oldMode);
    SelectObject(dc, oldFont);
}

} // namespace platform::ui
