/*
 * Implements the shape, fill, frame, invert and pixel calls on a device context's surface. Each
 * call looks up the context through WithDC, converts logical coordinates to surface coordinates,
 * builds a Region for the area to paint and hands it to the raster helpers along with the brush
 * resolved from the context. Rectangles, rounded rectangles and ellipses go through DrawFigure,
 * which splits a figure into a brush-filled interior and a pen-coloured ring. Polygons are
 * scan-converted by PolygonRegion and then outlined edge by edge with StrokeLine.
 */
#include "platform/gdi/Shapes.h"

#include <algorithm>
#include <cmath>

#include "platform/base/LastError.h"
#include "platform/gdi/Lines.h"
#include "platform/gdi/RasterOps.h"

using namespace platform::ui;

namespace {

// Swaps corners so that left <= right and top <= bottom; for example {10, 5, 2, 1} becomes {2, 1,
// 10, 5}.
RECT Normalized(RECT r)
{
    if (r.left > r.right)
        std::swap(r.left, r.right);
    if (r.top > r.bottom)
        std::swap(r.top, r.bottom);
    return r;
}

// Moves every edge inwards by the given amount, which turns the box outside the pen into the
// figure's interior; a large amount can leave an empty rectangle.
RECT Deflated(RECT r, int by) { return RECT{r.left + by, r.top + by, r.right - by, r.bottom - by}; }

// Pixels of the pen's outline and of the interior, for a figure made by shape(box).
template <class Shape>
void DrawFigure(DeviceContext& dc, RECT box, Shape shape)
{
    box = Normalized(dc.ToSurface(box));
    PenStroke pen = ResolvePen(dc);
    PaintSource brush = ResolveBrush(dc, dc.state.brushObject.get());
    if (pen.none) {
        // Without a pen, the shape is built on a box one pixel smaller on the right and bottom, so
        // Rectangle(0, 0, 10, 10) fills only columns and rows 0 to 8.
        Region inside = shape(RECT{box.left, box.top, box.right - 1, box.bottom - 1});
        if (!brush.none)
            FillSurfaceRegion(dc, inside, brush, 0xF0);
        return;
    }
    int w = pen.width;
    RECT outer = box;
    // A wide pen grows the box so that the stroke straddles the edge: half the width goes out on
    // the left and top, and the rest minus one on the right and bottom. For w = 4 that is 2 and 1.
    // With PS_INSIDEFRAME or a one-pixel pen, the stroke stays inside the given box.
    if (w > 1 && dc.state.penObject->style != PS_INSIDEFRAME) {
        // A wide pen is centred on the figure's edge.
        int half = w / 2;
        outer = RECT{box.left - half, box.top - half, box.right + (w - 1 - half), box.bottom + (w - 1 - half)};
    }
    Region outside = shape(outer);
    // The brush fills only the figure shrunk by the pen width, and the ring below is what is left
    // outside it, so pen and brush never paint the same pixel.
    Region inside = shape(Deflated(outer, w));
    if (!brush.none)
        FillSurfaceRegion(dc, inside, brush, 0xF0);
    Region ring = Region::Combine(outside, inside, RGN_DIFF);
    DibSurface* s = dc.Surface();
    if (!s)
        return;
    // Dashes apply only to one-pixel pens. The pattern runs along x + y in on/off blocks of 3
    // pixels for PS_DOT and 6 for the other dashed styles; for PS_DASH, sums 0 to 5 are drawn and
    // 6 to 11 are gaps.
    bool styled = w <= 1 && pen.style >= PS_DASH && pen.style <= PS_DASHDOTDOT;
    // The ring is clipped here because the loop below writes the surface directly instead of going
    // through the fill helpers.
    Region visible = Region::Combine(ring, dc.Clip(), RGN_AND);
    for (const RECT& r : visible.Rects())
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) {
                Pixel colour = pen.color;
                if (styled && ((x + y) / (pen.style == PS_DOT ? 3 : 6)) % 2) {
                    if (!pen.fillGaps)
                        continue;
                    colour = pen.back;
                }
                Pixel& d = s->Row(y)[x];
                // The pen's binary raster operation combines its colour with the masked
                // destination pixel; on a monochrome surface the result is mapped back to a mono
                // pixel.
                Pixel v = Rop2(pen.rop2, colour, d & PixelMask);
                d = s->IsMono() ? MonoPixel(v) : v;
            }
}

// Runs f on the context behind an HDC. For an unknown handle it sets ERROR_INVALID_HANDLE and
// returns a value-initialized result, which is FALSE or 0 for the callers here.
template <class F>
auto WithDC(HDC dc, F&& f) -> decltype(f(std::declval<DeviceContext&>()))
{
    auto c = LookupDC(dc);
    if (!c) {
        SetLastError(ERROR_INVALID_HANDLE);
        return {};
    }
    return f(*c);
}

// Scan conversion at pixel centres: a pixel is inside when its centre is, by the fill mode.
Region PolygonRegion(const std::vector<std::vector<POINT>>& polygons, int mode)
{
    // Only rows between the lowest and highest vertex can hold pixel centres; when every point
    // shares one y, or there are no points, the region is empty.
    int top = INT32_MAX;
    int bottom = INT32_MIN;
    for (const auto& poly : polygons)
        for (const POINT& p : poly) {
            top = std::min(top, p.y);
            bottom = std::max(bottom, p.y);
        }
    if (top >= bottom)
        return Region();
    std::vector<std::vector<std::pair<int, int>>> rows(static_cast<size_t>(bottom - top));
    for (int y = top; y < bottom; ++y) {
        double cy = y + 0.5;
        std::vector<std::pair<double, int>> crossings;
        for (const auto& poly : polygons) {
            size_t n = poly.size();
            for (size_t i = 0; i < n; ++i) {
                POINT a = poly[i];
                POINT b = poly[(i + 1) % n];
                if (a.y == b.y)
                    continue;
                // dir records whether the edge originally ran down (+1) or up (-1), for the
                // winding count, before the endpoints are put in top-to-bottom order.
                int dir = a.y < b.y ? 1 : -1;
                if (a.y > b.y)
                    std::swap(a, b);
                // The half-open range [a.y, b.y) counts a vertex shared by two edges once, not
                // twice.
                if (cy < a.y || cy >= b.y)
                    continue;
                double x = a.x + (cy - a.y) * (b.x - a.x) / static_cast<double>(b.y - a.y);
                crossings.emplace_back(x, dir);
            }
        }
        std::sort(crossings.begin(), crossings.end());
        int winding = 0;
        auto& row = rows[static_cast<size_t>(y - top)];
        // Crossings i and i+1 bound a span. In winding mode the span is inside when the running
        // sum of directions is non-zero; in alternate mode every other gap is inside, starting
        // with the first.
        for (size_t i = 0; i + 1 < crossings.size(); ++i) {
            winding += crossings[i].second;
            bool in = mode == WINDING ? winding != 0 : (i % 2) == 0;
            if (!in)
                continue;
            // A pixel is inside when its centre x + 0.5 is at or past a crossing, hence ceil(c -
            // 0.5). For the rectangle (0,0),(4,0),(4,3),(0,3), row 0 crosses at 0 and 4, which
            // gives pixels 0 to 3.
            int x0 = static_cast<int>(std::ceil(crossings[i].first - 0.5));
            int x1 = static_cast<int>(std::ceil(crossings[i + 1].first - 0.5));
            if (x0 < x1)
                row.emplace_back(x0, x1);
        }
    }
    return Region::FromRows(top, rows);
}

// All polygons are filled as one region, so the fill mode decides how they overlap. Each polygon
// is then stroked edge by edge, including the closing edge from the last point back to the first.
BOOL DrawPolygons(HDC dc, const std::vector<std::vector<POINT>>& logical)
{
    return WithDC(dc, [&](DeviceContext& c) -> BOOL {
        std::vector<std::vector<POINT>> polys;
        for (const auto& poly : logical) {
            std::vector<POINT> p;
            for (const POINT& q : poly)
                p.push_back(c.ToSurface(q.x, q.y));
            polys.push_back(std::move(p));
        }
        PaintSource brush = ResolveBrush(c, c.state.brushObject.get());
        if (!brush.none)
            FillSurfaceRegion(c, PolygonRegion(polys, c.state.polyFillMode), brush, 0xF0);
        PenStroke pen = ResolvePen(c);
        for (const auto& poly : polys)
            for (size_t i = 0; i < poly.size(); ++i)
                StrokeLine(c, pen, poly[i], poly[(i + 1) % poly.size()]);
        return TRUE;
    });
}

} // namespace

BOOL Rectangle(HDC dc, int left, int top, int right, int bottom)
{
    return WithDC(dc, [&](DeviceContext& c) -> BOOL {
        DrawFigure(c, RECT{left, top, right, bottom}, [](const RECT& r) { return Region(r); });
        return TRUE;
    });
}

BOOL RoundRect(HDC dc, int left, int top, int right, int bottom, int width, int height)
{
    return WithDC(dc, [&](DeviceContext& c) -> BOOL {
        DrawFigure(c, RECT{left, top, right, bottom}, [&](const RECT& r) { return Region::RoundRect(r, width, height); });
        return TRUE;
    });
}

BOOL Ellipse(HDC dc, int left, int top, int right, int bottom)
{
    return WithDC(dc, [&](DeviceContext& c) -> BOOL {
        DrawFigure(c, RECT{left, top, right, bottom}, [](const RECT& r) { return Region::Ellipse(r); });
        return TRUE;
    });
}

BOOL Polygon(HDC dc, const POINT* points, int count)
{
    if (!points || count < 2) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return DrawPolygons(dc, {std::vector<POINT>(points, points + count)});
}

BOOL PolyPolygon(HDC dc, const POINT* points, const INT* counts, int polygons)
{
    // Points are consumed in order, counts[i] of them for polygon i. Any count below two rejects
    // the whole call before anything is drawn, and no last error is set.
    if (!points || !counts || polygons <= 0)
        return FALSE;
    std::vector<std::vector<POINT>> all;
    for (int i = 0; i < polygons; ++i) {
        if (counts[i] < 2)
            return FALSE;
        all.emplace_back(points, points + counts[i]);
        points += counts[i];
    }
    return DrawPolygons(dc, all);
}

int FillRect(HDC dc, const RECT* rect, HBRUSH brush)
{
    // A small number instead of a brush is a system colour index plus one.
    auto value = reinterpret_cast<ULONG_PTR>(brush);
    // For example, a value of 6 selects GetSysColorBrush(5); larger values are looked up as brush
    // handles.
    if (value > 0 && value <= static_cast<ULONG_PTR>(COLOR_COUNT))
        brush = GetSysColorBrush(static_cast<int>(value - 1));
    return WithDC(dc, [&](DeviceContext& c) -> int {
        auto object = LookupBrush(brush);
        if (!rect || !object)
            return 0;
        FillSurfaceRect(c, Normalized(c.ToSurface(*rect)), ResolveBrush(c, object.get()), 0xF0);
        return 1;
    });
}

int FrameRect(HDC dc, const RECT* rect, HBRUSH brush)
{
    return WithDC(dc, [&](DeviceContext& c) -> int {
        auto object = LookupBrush(brush);
        if (!rect || !object)
            return 0;
        RECT r = Normalized(c.ToSurface(*rect));
        // An empty rectangle draws nothing and returns 0. Otherwise four one-pixel bands are
        // painted along the inside edge: {0,0,5,3} paints rows 0 and 2 and columns 0 and 4.
        if (r.left >= r.right || r.top >= r.bottom)
            return 0;
        PaintSource source = ResolveBrush(c, object.get());
        FillSurfaceRect(c, RECT{r.left, r.top, r.right, r.top + 1}, source, 0xF0);
        FillSurfaceRect(c, RECT{r.left, r.bottom - 1, r.right, r.bottom}, source, 0xF0);
        FillSurfaceRect(c, RECT{r.left, r.top, r.left + 1, r.bottom}, source, 0xF0);
        FillSurfaceRect(c, RECT{r.right - 1, r.top, r.right, r.bottom}, source, 0xF0);
        return 1;
    });
}

BOOL InvertRect(HDC dc, const RECT* rect)
{
    return WithDC(dc, [&](DeviceContext& c) -> BOOL {
        if (!rect)
            return FALSE;
        FillSurfaceRect(c, Normalized(c.ToSurface(*rect)), PaintSource{}, 0x55);
        return TRUE;
    });
}

COLORREF SetPixel(HDC dc, int x, int y, COLORREF color)
{
    auto c = LookupDC(dc);
    if (!c)
        return CLR_INVALID;
    // The device pixel is written straight into the surface, without the context's raster
    // operation, and the colour rebuilt from that stored pixel is returned. A point outside the
    // clip, or a context without a surface, gives CLR_INVALID.
    POINT p = c->ToSurface(x, y);
    DibSurface* s = c->Surface();
    if (!s || !c->Clip().Contains(p.x, p.y))
        return CLR_INVALID;
    Pixel v = DevicePixel(*c, color);
    s->Row(p.y)[p.x] = v;
    return ColorFromPixel(v);
}

BOOL SetPixelV(HDC dc, int x, int y, COLORREF color) { return SetPixel(dc, x, y, color) != CLR_INVALID; }

COLORREF GetPixel(HDC dc, int x, int y)
{
    auto c = LookupDC(dc);
    if (!c)
        return CLR_INVALID;
    POINT p = c->ToSurface(x, y);
    DibSurface* s = c->Surface();
    if (!s || !c->Clip().Contains(p.x, p.y))
        return CLR_INVALID;
    return ColorFromPixel(s->At(p.x, p.y) & PixelMask);
}

BOOL FillRgn(HDC dc, HRGN region, HBRUSH brush)
{
    return WithDC(dc, [&](DeviceContext& c) -> BOOL {
        auto r = LookupRegion(region);
        auto b = LookupBrush(brush);
        if (!r || !b)
            return FALSE;
        // A region's coordinates are logical. A copy is shifted by where the logical origin lands
        // on the surface, and the region object itself is left unchanged.
        Region area = r->region;
        POINT at = c.ToSurface(0, 0);
        area.Offset(at.x, at.y);
        FillSurfaceRegion(c, area, ResolveBrush(c, b.get()), 0xF0);
        return TRUE;
    });
}

BOOL PaintRgn(HDC dc, HRGN region)
{
    auto c = LookupDC(dc);
    // Fills with the brush handle currently selected into the context.
    return c ? FillRgn(dc, region, c->state.brush) : FALSE;
}

BOOL InvertRgn(HDC dc, HRGN region)
{
    return WithDC(dc, [&](DeviceContext& c) -> BOOL {
        auto r = LookupRegion(region);
        if (!r)
            return FALSE;
        Region area = r->region;
        POINT at = c.ToSurface(0, 0);
        area.Offset(at.x, at.y);
        FillSurfaceRegion(c, area, PaintSource{}, 0x55);
        return TRUE;
    });
}

BOOL FrameRgn(HDC dc, HRGN region, HBRUSH brush, int width, int height)
{
    return WithDC(dc, [&](DeviceContext& c) -> BOOL {
        auto r = LookupRegion(region);
        auto b = LookupBrush(brush);
        if (!r || !b || width <= 0 || height <= 0)
            return FALSE;
        // The frame is the region less the region shrunk by the frame's width and height: a
        // pixel stays inside only when its neighbours that far away are inside too.
        Region shrunk = r->region;
        // A pixel survives only if the pixels width away on each side and height away above and
        // below are in the region too. For a square spanning x 0 to 10 with width 2, the shifted
        // copies cover -2..8 and 2..12, so columns 0-1 and 8-9 become the frame.
        for (int dx : {-width, width}) {
            Region moved = r->region;
            moved.Offset(dx, 0);
            shrunk = Region::Combine(shrunk, moved, RGN_AND);
        }
        for (int dy : {-height, height}) {
            Region moved = r->region;
            moved.Offset(0, dy);
            shrunk = Region::Combine(shrunk, moved, RGN_AND);
        }
        Region frame = Region::Combine(r->region, shrunk, RGN_DIFF);
        POINT at = c.ToSurface(0, 0);
        frame.Offset(at.x, at.y);
        FillSurfaceRegion(c, frame, ResolveBrush(c, b.get()), 0xF0);
        return TRUE;
    });
}
