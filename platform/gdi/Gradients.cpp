/*
 * Fills rectangles and triangles with colours interpolated between vertices of 16 bits a channel,
 * writing straight into the device context's surface. GradientFill checks the handle and mode,
 * reads the mesh as triangle or rectangle records by mode, and passes each one's vertices to
 * FillTriangle or FillRectGradient. Both map logical coordinates with ToSurface, keep to the clip
 * region and pass colours through MonoPixel on monochrome surfaces.
 */
#include "platform/gdi/Gradients.h"

#include <algorithm>
#include <cmath>

#include "platform/base/LastError.h"
#include "platform/gdi/RasterOps.h"

using namespace platform::ui;

namespace {

// Interpolates each channel at step out of steps in long long and keeps the high byte, with red in
// bits 16-23. For example, red from 0 to 0xFF00 at step 1 of 2 gives 0x7F80, so 0x7F.
Pixel Mix(const TRIVERTEX& a, const TRIVERTEX& b, long long step, long long steps)
{
    auto channel = [&](USHORT from, USHORT to) {
        long long v = from + (static_cast<long long>(to) - from) * step / steps;
        return static_cast<Pixel>((v >> 8) & 0xFF);
    };
    return (channel(a.Red, b.Red) << 16) | (channel(a.Green, b.Green) << 8) | channel(a.Blue, b.Blue);
}

void PutPixel(DeviceContext& dc, DibSurface& s, int x, int y, Pixel p)
{
    if (dc.Clip().Contains(x, y))
        s.Row(y)[x] = s.IsMono() ? MonoPixel(p) : p;
}

void FillRectGradient(DeviceContext& dc, const TRIVERTEX& first, const TRIVERTEX& second, bool vertical)
{
    DibSurface* s = dc.Surface();
    if (!s)
        return;
    const TRIVERTEX* a = &first;
    const TRIVERTEX* b = &second;
    // The colours follow the vertices' order along the shading direction.
    if (vertical ? (a->y > b->y) : (a->x > b->x))
        std::swap(a, b);
    POINT p = dc.ToSurface(std::min(a->x, b->x), std::min(a->y, b->y));
    POINT q = dc.ToSurface(std::max(a->x, b->x), std::max(a->y, b->y));
    RECT area{p.x, p.y, q.x, q.y};
    // One step per pixel along the shading direction. The first pixel takes a's colour and the
    // last stops one step short of b, so a 4-pixel fill uses 0, 1/4, 2/4 and 3/4.
    long long steps = vertical ? area.bottom - area.top : area.right - area.left;
    if (steps <= 0 || area.left >= area.right || area.top >= area.bottom)
        return;
    // Intersecting with each clip rectangle replaces a per-pixel test, and an empty intersection
    // runs no iterations.
    for (const RECT& c : dc.Clip().Rects()) {
        int left = std::max(area.left, c.left);
        int right = std::min(area.right, c.right);
        int top = std::max(area.top, c.top);
        int bottom = std::min(area.bottom, c.bottom);
        for (int y = top; y < bottom; ++y) {
            Pixel* row = s->Row(y);
            for (int x = left; x < right; ++x) {
                Pixel v = Mix(*a, *b, vertical ? y - area.top : x - area.left, steps);
                row[x] = s->IsMono() ? MonoPixel(v) : v;
            }
        }
    }
}

void FillTriangle(DeviceContext& dc, const TRIVERTEX& v1, const TRIVERTEX& v2, const TRIVERTEX& v3)
{
    DibSurface* s = dc.Surface();
    if (!s)
        return;
    POINT p1 = dc.ToSurface(v1.x, v1.y);
    POINT p2 = dc.ToSurface(v2.x, v2.y);
    POINT p3 = dc.ToSurface(v3.x, v3.y);
    // This is twice the signed area. Dividing by it makes the weights positive inside whatever the
    // winding, and zero means the three points are collinear.
    double area = static_cast<double>(p2.x - p1.x) * (p3.y - p1.y) - static_cast<double>(p3.x - p1.x) * (p2.y - p1.y);
    if (area == 0)
        return;
    int top = std::min({p1.y, p2.y, p3.y});
    int bottom = std::max({p1.y, p2.y, p3.y});
    int left = std::min({p1.x, p2.x, p3.x});
    int right = std::max({p1.x, p2.x, p3.x});
    RECT bounds = dc.Clip().Bounds();
    top = std::max(top, static_cast<int>(bounds.top));
    bottom = std::min(bottom, static_cast<int>(bounds.bottom));
    left = std::max(left, static_cast<int>(bounds.left));
    right = std::min(right, static_cast<int>(bounds.right));
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            double cx = x + 0.5;
            double cy = y + 0.5;
            // Barycentric weights at the pixel centre, with w1 equal to 1 at p1 and 0 on the far
            // edge. Any negative weight means the pixel is outside, while pixels exactly on an
            // edge are kept.
            double w1 = ((p2.x - cx) * (p3.y - cy) - (p3.x - cx) * (p2.y - cy)) / area;
            double w2 = ((p3.x - cx) * (p1.y - cy) - (p1.x - cx) * (p3.y - cy)) / area;
            double w3 = 1.0 - w1 - w2;
            if (w1 < 0 || w2 < 0 || w3 < 0)
                continue;
            auto channel = [&](USHORT a, USHORT b, USHORT c) {
                double v = w1 * a + w2 * b + w3 * c;
                return static_cast<Pixel>(static_cast<int>(std::clamp(v, 0.0, 65535.0)) >> 8);
            };
            Pixel p = (channel(v1.Red, v2.Red, v3.Red) << 16) | (channel(v1.Green, v2.Green, v3.Green) << 8) |
                      channel(v1.Blue, v2.Blue, v3.Blue);
            PutPixel(dc, *s, x, y, p);
        }
}

} // namespace

BOOL GradientFill(HDC dc, TRIVERTEX* vertices, ULONG vertexCount, PVOID mesh, ULONG meshCount, ULONG mode)
{
    auto c = LookupDC(dc);
    if (!c || !vertices || !mesh || mode > GRADIENT_FILL_TRIANGLE) {
        SetLastError(c ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // Zero entries draw nothing and succeed. A bad vertex index returns FALSE without setting the
    // last error, and earlier entries stay drawn.
    for (ULONG i = 0; i < meshCount; ++i) {
        if (mode == GRADIENT_FILL_TRIANGLE) {
            const auto& t = static_cast<const GRADIENT_TRIANGLE*>(mesh)[i];
            if (t.Vertex1 >= vertexCount || t.Vertex2 >= vertexCount || t.Vertex3 >= vertexCount)
                return FALSE;
            FillTriangle(*c, vertices[t.Vertex1], vertices[t.Vertex2], vertices[t.Vertex3]);
        } else {
            const auto& r = static_cast<const GRADIENT_RECT*>(mesh)[i];
            if (r.UpperLeft >= vertexCount || r.LowerRight >= vertexCount)
                return FALSE;
            FillRectGradient(*c, vertices[r.UpperLeft], vertices[r.LowerRight], mode == GRADIENT_FILL_RECT_V);
        }
    }
    return TRUE;
}
