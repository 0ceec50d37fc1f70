/*
 * Implements the region handle calls on top of Region. Each creator builds a Region from corners
 * normalised by Ordered and stores it in a new RegionObject through AddGdiObject. The other calls
 * look the handle up with LookupRegion and then change the stored region in place or query it.
 * Where a call reports a result, it returns the region's complexity.
 */
#include "platform/gdi/Regions.h"

#include <algorithm>
#include <cmath>

#include "platform/base/LastError.h"
#include "platform/gdi/GdiObjects.h"

using namespace platform::ui;

namespace {

HRGN NewRegion(Region region)
{
    auto object = std::make_shared<RegionObject>();
    object->region = std::move(region);
    return static_cast<HRGN>(AddGdiObject(object));
}

RECT Ordered(int left, int top, int right, int bottom)
{
    // Corners given in any order are normalised: (10, 10, 0, 0) becomes (0, 0, 10, 10).
    return RECT{std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
}

} // namespace

// Pixels are inside when their centres are, by the fill mode, as for filled polygons.
HRGN CreatePolygonRgn(const POINT* points, int count, int mode)
{
    if (!points || count < 3)
        return nullptr;
    int top = points[0].y;
    int bottom = points[0].y;
    for (int i = 0; i < count; ++i) {
        top = std::min(top, points[i].y);
        bottom = std::max(bottom, points[i].y);
    }
    // There is one row per pixel row, from the top vertex down to but not including the bottom
    // one.
    std::vector<std::vector<std::pair<int, int>>> rows(static_cast<size_t>(std::max(0, bottom - top)));
    for (int y = top; y < bottom; ++y) {
        double cy = y + 0.5;
        std::vector<std::pair<double, int>> xs;
        for (int i = 0; i < count; ++i) {
            POINT a = points[i];
            POINT b = points[(i + 1) % count];
            // Horizontal edges never cross a row centre, so they are skipped.
            if (a.y == b.y)
                continue;
            // dir records whether the edge runs down or up, for the winding count.
            int dir = a.y < b.y ? 1 : -1;
            if (a.y > b.y)
                std::swap(a, b);
            // Edges are half-open in y, so a vertex shared by two edges is counted once.
            if (cy < a.y || cy >= b.y)
                continue;
            xs.emplace_back(a.x + (cy - a.y) * (b.x - a.x) / static_cast<double>(b.y - a.y), dir);
        }
        std::sort(xs.begin(), xs.end());
        int winding = 0;
        for (size_t i = 0; i + 1 < xs.size(); ++i) {
            winding += xs[i].second;
            // With WINDING, an interval is inside while the running sum of directions is nonzero.
            // Otherwise every other interval is inside, counted by index.
            if (mode == WINDING ? winding == 0 : (i % 2) != 0)
                continue;
            // A pixel is inside when its centre is at or right of the crossing: a crossing at 2.3
            // starts at pixel 2, and one at 2.7 starts at pixel 3.
            int x0 = static_cast<int>(std::ceil(xs[i].first - 0.5));
            int x1 = static_cast<int>(std::ceil(xs[i + 1].first - 0.5));
            if (x0 < x1)
                rows[static_cast<size_t>(y - top)].emplace_back(x0, x1);
        }
    }
    return NewRegion(Region::FromRows(top, rows));
}

HRGN CreateRectRgn(int left, int top, int right, int bottom) { return NewRegion(Region(Ordered(left, top, right, bottom))); }

HRGN CreateRectRgnIndirect(const RECT* rect)
{
    return rect ? CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom) : nullptr;
}

HRGN CreateEllipticRgn(int left, int top, int right, int bottom)
{
    return NewRegion(Region::Ellipse(Ordered(left, top, right, bottom)));
}

HRGN CreateEllipticRgnIndirect(const RECT* rect)
{
    return rect ? CreateEllipticRgn(rect->left, rect->top, rect->right, rect->bottom) : nullptr;
}

HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int width, int height)
{
    return NewRegion(Region::RoundRect(Ordered(left, top, right, bottom), width, height));
}

int CombineRgn(HRGN destination, HRGN first, HRGN second, int mode)
{
    auto d = LookupRegion(destination);
    auto a = LookupRegion(first);
    if (!d || !a || mode < RGN_AND || mode > RGN_COPY) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return ERROR;
    }
    // RGN_COPY reads only the first region, so the second handle is not looked up.
    if (mode == RGN_COPY) {
        d->region = a->region;
        return d->region.Complexity();
    }
    auto b = LookupRegion(second);
    if (!b) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return ERROR;
    }
    // The result is built apart before it is assigned, so the destination handle may also be one
    // of the operands.
    d->region = Region::Combine(a->region, b->region, mode);
    return d->region.Complexity();
}

BOOL SetRectRgn(HRGN region, int left, int top, int right, int bottom)
{
    auto r = LookupRegion(region);
    if (!r)
        return FALSE;
    r->region = Region(Ordered(left, top, right, bottom));
    return TRUE;
}

int OffsetRgn(HRGN region, int dx, int dy)
{
    auto r = LookupRegion(region);
    if (!r)
        return ERROR;
    r->region.Offset(dx, dy);
    return r->region.Complexity();
}

int GetRgnBox(HRGN region, LPRECT rect)
{
    auto r = LookupRegion(region);
    if (!r || !rect)
        return ERROR;
    *rect = r->region.Bounds();
    // An empty region gives the all-zero rectangle and NULLREGION.
    return r->region.Complexity();
}

BOOL PtInRegion(HRGN region, int x, int y)
{
    auto r = LookupRegion(region);
    return r && r->region.Contains(x, y) ? TRUE : FALSE;
}

BOOL RectInRegion(HRGN region, const RECT* rect)
{
    auto r = LookupRegion(region);
    // The rectangle is normalised before it is tested for any overlap.
    return r && rect && r->region.Intersects(Ordered(rect->left, rect->top, rect->right, rect->bottom)) ? TRUE : FALSE;
}

BOOL EqualRgn(HRGN first, HRGN second)
{
    auto a = LookupRegion(first);
    auto b = LookupRegion(second);
    if (!a || !b)
        return ERROR;
    return a->region == b->region ? TRUE : FALSE;
}
