#include "platform/controls/TrackbarPainter.h"

#include "platform/base/EnvironmentProfile.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Edges.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Lines.h"
#include "platform/gdi/Shapes.h"

namespace platform::ui {
namespace {

void Line(HDC dc, int x1, int y1, int x2, int y2, int systemColor)
{
    HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(systemColor));
    HGDIOBJ old = SelectObject(dc, pen);
    MoveToEx(dc, x1, y1, nullptr);
    LineTo(dc, x2, y2);
    SelectObject(dc, old);
    DeleteObject(pen);
}

} // namespace

void PaintTrackbarChannel(HDC dc, const TrackbarLayout& layout)
{
    RECT channel = layout.channel;
    DrawEdge(dc, &channel, EDGE_SUNKEN, BF_RECT);
}

void PaintTrackbarTicks(HDC dc, const TrackbarLayout& layout)
{
    for (std::size_t i = 0; i < layout.ticks.size(); ++i) {
        // The two ends are marked a pixel longer than the ticks between them.
        bool end = i == 0 || i + 1 == layout.ticks.size();
        int length = layout.tickLength + (end ? 1 : 0);
        int along = layout.ticks[i];
        if (layout.vertical)
            Line(dc, layout.tickFrom, along, layout.tickFrom + length, along, COLOR_BTNTEXT);
        else
            Line(dc, along, layout.tickFrom, along, layout.tickFrom + length, COLOR_BTNTEXT);
    }
}

void PaintTrackbarThumb(HDC dc, const TrackbarLayout& layout, DWORD style, bool pressed)
{
    RECT thumb = layout.thumb;
    bool pointed = !layout.vertical && !(style & (TBS_BOTH | TBS_TOP));
    if (!pointed) {
        DrawEdge(dc, &thumb, EDGE_RAISED, BF_RECT | BF_MIDDLE);
        return;
    }
    // A block with a point downwards, towards the ticks: the point is half the thumb wide.
    int l = thumb.left, r = thumb.right - 1, t = thumb.top;
    int half = (thumb.right - thumb.left) / 2;
    int bodyBottom = thumb.bottom - 1 - half;
    int tipX = l + half, tipY = thumb.bottom - 1;
    POINT outline[] = {{l, t}, {r, t}, {r, bodyBottom}, {tipX, tipY}, {l, bodyBottom}};
    HBRUSH face = pressed ? CreateSolidBrush(GetSysColor(COLOR_3DLIGHT)) : GetSysColorBrush(COLOR_BTNFACE);
    HGDIOBJ oldBrush = SelectObject(dc, face);
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
    Polygon(dc, outline, 5);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    if (pressed)
        DeleteObject(face);
    // Light from the top left: highlight on the top, left and left slope; dark shadow on the
    // right and right slope, with the shadow one pixel inside them.
    Line(dc, l, t, r, t, COLOR_BTNHIGHLIGHT);
    Line(dc, l, t, l, bodyBottom + 1, COLOR_BTNHIGHLIGHT);
    Line(dc, l, bodyBottom, tipX, tipY, COLOR_BTNHIGHLIGHT);
    Line(dc, r, t, r, bodyBottom + 1, COLOR_3DDKSHADOW);
    Line(dc, r, bodyBottom, tipX - 1, tipY + 1, COLOR_3DDKSHADOW);
    Line(dc, r - 1, t + 1, r - 1, bodyBottom, COLOR_BTNSHADOW);
    Line(dc, r - 1, bodyBottom, tipX - 1, tipY, COLOR_BTNSHADOW);
}

void PaintTrackbarFocus(HDC dc, const RECT& client)
{
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    DrawFocusRect(dc, &client);
}

} // namespace platform::ui
