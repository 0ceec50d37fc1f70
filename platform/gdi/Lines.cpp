/*
 * Draws pen strokes one pixel at a time: ResolvePen turns the DC's selected pen into a PenStroke,
 * and StrokeLine walks a Bresenham line between surface points, stamping a single pixel or a round
 * brush at each step. Thin styled pens follow a dash pattern whose phase lives in the PenStroke,
 * so segments drawn with one stroke continue the dashes across their joins. MoveToEx, LineTo and
 * the polyline functions keep the current position in logical coordinates and convert each point
 * with ToSurface before drawing.
 */
#include "platform/gdi/Lines.h"

#include <cstdlib>

#include "platform/base/LastError.h"
#include "platform/gdi/RasterOps.h"

namespace platform::ui {

namespace {

// Dash patterns of thin pens as on/off run lengths in pixels.
struct DashPattern {
    // Alternating on and off run lengths, starting with an on run; only the first count entries
    // are used.
    int runs[6];
    int count;
};
constexpr DashPattern Dash{{18, 6}, 2};
constexpr DashPattern Dot{{3, 3}, 2};
constexpr DashPattern DashDot{{9, 6, 3, 6}, 4};
constexpr DashPattern DashDotDot{{9, 3, 3, 3, 3, 3}, 6};

const DashPattern* PatternOf(UINT style)
{
    switch (style) {
    case PS_DASH: return &Dash;
    case PS_DOT: return &Dot;
    case PS_DASHDOT: return &DashDot;
    case PS_DASHDOTDOT: return &DashDotDot;
    // Solid and every other style give no pattern, so the line is drawn without gaps.
    default: return nullptr;
    }
}

// Reduces the phase modulo the pattern length and finds its run: for DashDot (length 24) phase 30
// becomes 6, inside the first run, so on; phase 10 falls in the second run, so off.
bool DashOn(const DashPattern& pattern, int phase)
{
    int total = 0;
    for (int i = 0; i < pattern.count; ++i)
        total += pattern.runs[i];
    phase %= total;
    for (int i = 0; i < pattern.count; ++i) {
        if (phase < pattern.runs[i])
            return (i % 2) == 0;
        phase -= pattern.runs[i];
    }
    return true;
}

// A width of 0 or 1 plots one pixel; wider pens plot a disc of that diameter. Width 3 covers a
// full 3x3 square because the corners lie 1.41 from the centre, within radius 1.5; width 4 spans
// offsets -2 to 1, leaving out the four corners.
void Stamp(DeviceContext& dc, const PenStroke& pen, int x, int y)
{
    if (pen.width <= 1) {
        PlotPixel(dc, x, y, pen.color, pen.rop2);
        return;
    }
    // A round brush of the pen's width centred on the point.
    int r = pen.width / 2;
    int lo = -r;
    int hi = pen.width - 1 - r;
    double c = (hi + lo) / 2.0;
    double radius = pen.width / 2.0;
    for (int dy = lo; dy <= hi; ++dy)
        for (int dx = lo; dx <= hi; ++dx) {
            double fx = dx - c;
            double fy = dy - c;
            if (fx * fx + fy * fy <= radius * radius)
                PlotPixel(dc, x + dx, y + dy, pen.color, pen.rop2);
        }
}

} // namespace

PenStroke ResolvePen(DeviceContext& dc)
{
    PenStroke stroke;
    PenObject* pen = dc.state.penObject.get();
    // With no pen object or PS_NULL the default stroke is returned, and StrokeLine then draws
    // nothing.
    if (!pen || pen->style == PS_NULL)
        return stroke;
    stroke.none = false;
    stroke.width = pen->width;
    stroke.style = pen->style;
    // The stock DC_PEN takes its colour from the DC's own pen colour rather than from the pen
    // object.
    COLORREF colour = dc.state.pen == GetStockObject(DC_PEN) ? dc.state.dcPenColor : pen->color;
    stroke.color = DevicePixel(dc, colour);
    stroke.back = DevicePixel(dc, dc.state.bkColor);
    // An opaque background mode paints the off runs of a dash in the background colour.
    stroke.fillGaps = dc.state.bkMode == OPAQUE;
    stroke.rop2 = dc.state.rop2;
    return stroke;
}

void StrokeLine(DeviceContext& dc, PenStroke& pen, POINT from, POINT to)
{
    if (pen.none)
        return;
    int dx = std::abs(to.x - from.x);
    int dy = std::abs(to.y - from.y);
    int sx = from.x < to.x ? 1 : -1;
    int sy = from.y < to.y ? 1 : -1;
    // Dash patterns apply to thin pens only; wide styled pens draw solid.
    const DashPattern* pattern = pen.width <= 1 ? PatternOf(pen.style) : nullptr;
    int steps = dx > dy ? dx : dy;
    // Wide pens cover their end with the round cap, thin ones stop one pixel short.
    if (pen.width > 1)
        ++steps;
    int x = from.x;
    int y = from.y;
    // The error term starts at half the major axis, and the two independent tests allow a diagonal
    // step when both thresholds are passed.
    int err = (dx > dy ? dx : -dy) / 2;
    for (int i = 0; i < steps; ++i) {
        if (!pattern || DashOn(*pattern, pen.phase))
            Stamp(dc, pen, x, y);
        else if (pen.fillGaps)
            PlotPixel(dc, x, y, pen.back, pen.rop2);
        // The phase advances on every step, including gaps, and stays in pen for the next segment.
        ++pen.phase;
        int e = err;
        if (e > -dx) {
            err -= dy;
            x += sx;
        }
        if (e < dy) {
            err += dx;
            y += sy;
        }
    }
}

} // namespace platform::ui

using namespace platform::ui;

BOOL MoveToEx(HDC dc, int x, int y, LPPOINT previous)
{
    auto c = LookupDC(dc);
    if (!c) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (previous)
        *previous = c->state.position;
    // The position is stored in logical coordinates; LineTo converts it when it draws.
    c->state.position = POINT{x, y};
    return TRUE;
}

BOOL LineTo(HDC dc, int x, int y)
{
    auto c = LookupDC(dc);
    if (!c) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    PenStroke pen = ResolvePen(*c);
    StrokeLine(*c, pen, c->ToSurface(c->state.position.x, c->state.position.y), c->ToSurface(x, y));
    c->state.position = POINT{x, y};
    return TRUE;
}

BOOL Polyline(HDC dc, const POINT* points, int count)
{
    auto c = LookupDC(dc);
    if (!c || !points || count < 2) {
        // The error code tells a bad handle from bad arguments.
        SetLastError(c ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return FALSE;
    }
    PenStroke pen = ResolvePen(*c);
    // One stroke is shared by all segments so the dash pattern runs on across vertices; the
    // current position is not changed.
    for (int i = 1; i < count; ++i)
        StrokeLine(*c, pen, c->ToSurface(points[i - 1].x, points[i - 1].y), c->ToSurface(points[i].x, points[i].y));
    return TRUE;
}

BOOL PolylineTo(HDC dc, const POINT* points, int count)
{
    auto c = LookupDC(dc);
    if (!c || !points || count < 1)
        return FALSE;
    PenStroke pen = ResolvePen(*c);
    // Drawing starts from the current position, which ends at the last point.
    POINT last = c->state.position;
    for (int i = 0; i < count; ++i) {
        StrokeLine(*c, pen, c->ToSurface(last.x, last.y), c->ToSurface(points[i].x, points[i].y));
        last = points[i];
    }
    c->state.position = last;
    return TRUE;
}

BOOL PolyPolyline(HDC dc, const POINT* points, const DWORD* counts, DWORD polylines)
{
    if (!points || !counts)
        return FALSE;
    for (DWORD i = 0; i < polylines; ++i) {
        // Each polyline resolves its pen anew, restarting the dash pattern; a polyline with fewer
        // than two points stops the whole call, and those already drawn stay drawn.
        if (!Polyline(dc, points, static_cast<int>(counts[i])))
            return FALSE;
        points += counts[i];
    }
    return TRUE;
}
