#pragma once
// Lines with the selected pen: the end point of a line is never drawn, so joined lines touch
// each pixel once; thin pens can be dotted or dashed (gaps in the background colour when the
// background mode is opaque); wide pens are solid with round ends.

#include "platform/gdi/DeviceContext.h"

BOOL MoveToEx(HDC dc, int x, int y, LPPOINT previous);
BOOL LineTo(HDC dc, int x, int y);
BOOL Polyline(HDC dc, const POINT* points, int count);
BOOL PolylineTo(HDC dc, const POINT* points, int count);
BOOL PolyPolyline(HDC dc, const POINT* points, const DWORD* counts, DWORD polylines);

namespace platform::ui {

// The pen of a context, resolved for drawing.
struct PenStroke {
    bool none = true;
    int width = 1;
    UINT style = PS_SOLID;
    Pixel color = 0;
    Pixel back = 0xFFFFFF;
    bool fillGaps = false;
    int rop2 = R2_COPYPEN;
    int phase = 0; // position in the dash pattern, carried from segment to segment
};
PenStroke ResolvePen(DeviceContext& dc);
// A line between two surface points, end point excluded.
void StrokeLine(DeviceContext& dc, PenStroke& pen, POINT from, POINT to);

} // namespace platform::ui
