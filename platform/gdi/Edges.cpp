/*
 * Paints three-dimensional borders in the system colours, and the dotted focus rectangle.
 * OuterRing and InnerRing choose the colours of two one-pixel rings from the BDR_ bits, and
 * DrawEdge may recolour them for the mono or flat look. DrawRing paints each ring on the requested
 * BF_ sides and shrinks the rectangle past it. The inner ring, the middle fill and the adjusted
 * rectangle therefore land inside the outer ring. Diagonal edges go to DrawDiagonal, which draws
 * pen lines and may fill a triangle. DrawFocusRect writes straight into the context's pixel
 * surface.
 */
#include "platform/gdi/Edges.h"

#include <algorithm>

#include "platform/base/EnvironmentProfile.h"
#include "platform/gdi/Lines.h"
#include "platform/gdi/RasterOps.h"
#include "platform/gdi/Shapes.h"

using namespace platform::ui;

namespace {

void FillColour(HDC dc, const RECT& r, int colourIndex)
{
    // Empty and inverted rectangles are skipped, so rings on collapsed rectangles draw nothing.
    if (r.left < r.right && r.top < r.bottom)
        FillRect(dc, &r, GetSysColorBrush(colourIndex));
}

// Colours of one border ring: top-left and bottom-right, as system colour indexes (-1: none).
struct Ring {
    // -1 means this ring is absent and takes no space.
    int topLeft = -1;
    int bottomRight = -1;
};

Ring OuterRing(UINT edge, UINT flags)
{
    // Raised is tested before sunken, so when both bits of a ring are set, the raised colours are
    // used. BF_SOFT changes only the top-left shade.
    bool soft = flags & BF_SOFT;
    if (edge & BDR_RAISEDOUTER)
        return {soft ? COLOR_3DHILIGHT : COLOR_3DLIGHT, COLOR_3DDKSHADOW};
    if (edge & BDR_SUNKENOUTER)
        return {soft ? COLOR_3DDKSHADOW : COLOR_3DSHADOW, COLOR_3DHILIGHT};
    return {};
}

Ring InnerRing(UINT edge, UINT flags)
{
    bool soft = flags & BF_SOFT;
    if (edge & BDR_RAISEDINNER)
        return {soft ? COLOR_3DLIGHT : COLOR_3DHILIGHT, COLOR_3DSHADOW};
    if (edge & BDR_SUNKENINNER)
        return {soft ? COLOR_3DSHADOW : COLOR_3DDKSHADOW, COLOR_3DLIGHT};
    return {};
}

// One ring on the chosen sides: top and left lines stop short of the far corners, which belong
// to the bottom and right lines.
void DrawRing(HDC dc, RECT& r, Ring ring, UINT flags)
{
    // Returns without shrinking the rectangle when the ring is absent. For example, for {0, 0, 10,
    // 10} with all sides, the left line covers x 0 and y 0 to 8, and the top line covers y 0 and x
    // 0 to 8. The right and bottom lines run the full length, and the rectangle becomes {1, 1, 9,
    // 9}.
    if (ring.topLeft < 0 && ring.bottomRight < 0)
        return;
    if (ring.topLeft >= 0) {
        if (flags & BF_LEFT)
            FillColour(dc, RECT{r.left, r.top, r.left + 1, r.bottom - ((flags & BF_BOTTOM) ? 1 : 0)}, ring.topLeft);
        if (flags & BF_TOP)
            FillColour(dc, RECT{r.left, r.top, r.right - ((flags & BF_RIGHT) ? 1 : 0), r.top + 1}, ring.topLeft);
    }
    if (ring.bottomRight >= 0) {
        if (flags & BF_RIGHT)
            FillColour(dc, RECT{r.right - 1, r.top, r.right, r.bottom}, ring.bottomRight);
        if (flags & BF_BOTTOM)
            FillColour(dc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, ring.bottomRight);
    }
    if (flags & BF_LEFT)
        ++r.left;
    if (flags & BF_TOP)
        ++r.top;
    if (flags & BF_RIGHT)
        --r.right;
    if (flags & BF_BOTTOM)
        --r.bottom;
}

void DiagonalLine(HDC dc, POINT from, POINT to, int colourIndex)
{
    // A pen is created in the system colour for each line and deleted once the line is drawn.
    HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(colourIndex));
    HGDIOBJ old = SelectObject(dc, pen);
    MoveToEx(dc, from.x, from.y, nullptr);
    LineTo(dc, to.x, to.y);
    SelectObject(dc, old);
    DeleteObject(pen);
}

BOOL DrawDiagonal(HDC dc, LPRECT rect, UINT edge, UINT flags)
{
    RECT r = *rect;
    // The diagonal lies in the square at the rectangle's top-left whose side is the shorter of its
    // two sides.
    int size = std::min(r.right - r.left, r.bottom - r.top);
    if (size <= 0)
        return FALSE;
    Ring outer = OuterRing(edge, flags);
    Ring inner = InnerRing(edge, flags);
    // The line's end tells its direction; the edge's raised side faces up and left.
    bool up = (flags & BF_TOP) != 0;
    bool right = (flags & BF_RIGHT) != 0;
    // When BF_TOP and BF_RIGHT are both set or both clear, the line takes each ring's bottom-right
    // colour. Otherwise it takes the top-left colour.
    int colourOuter = (up == right) ? outer.bottomRight : outer.topLeft;
    int colourInner = (up == right) ? inner.bottomRight : inner.topLeft;
    for (int ring = 0; ring < 2; ++ring) {
        int colour = ring == 0 ? colourOuter : colourInner;
        if (colour < 0)
            continue;
        // The inner ring's line is offset by one pixel from the outer ring's line.
        int o = ring;
        POINT from = right ? POINT{r.left + o, up ? r.top + size - 1 : r.top + o} : POINT{r.left + size - 1 - o, up ? r.top + size - 1 : r.top + o};
        POINT to = right ? POINT{r.left + size, up ? r.top - 1 + o : r.top + size + o} : POINT{r.left - 1, up ? r.top - 1 + o : r.top + size};
        DiagonalLine(dc, from, to, colour);
    }
    if (flags & BF_MIDDLE) {
        POINT triangle[3] = {{r.left, r.top}, {r.left + size, r.top}, {r.left, r.top + size}};
        // The filled triangle has its right angle at the top-left. In the case that takes the
        // bottom-right colours, that corner moves to the bottom-right.
        if (up == right)
            triangle[0] = POINT{r.left + size, r.top + size};
        HBRUSH face = GetSysColorBrush(COLOR_3DFACE);
        HGDIOBJ oldBrush = SelectObject(dc, face);
        // The null pen keeps Polygon from outlining the face-coloured triangle over the lines just
        // drawn.
        HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
        Polygon(dc, triangle, 3);
        SelectObject(dc, oldPen);
        SelectObject(dc, oldBrush);
    }
    // With BF_ADJUST, a diagonal shrinks the caller's rectangle by two on every side, whichever
    // sides were asked for.
    if (flags & BF_ADJUST)
        *rect = RECT{r.left + 2, r.top + 2, r.right - 2, r.bottom - 2};
    return TRUE;
}

} // namespace

BOOL DrawEdge(HDC dc, LPRECT rect, UINT edge, UINT flags)
{
    // A null rectangle or an unknown context draws nothing and returns FALSE.
    if (!rect || !LookupDC(dc))
        return FALSE;
    if (flags & BF_DIAGONAL)
        return DrawDiagonal(dc, rect, edge, flags);
    RECT r = *rect;
    Ring outer = OuterRing(edge, flags);
    Ring inner = InnerRing(edge, flags);
    int middle = COLOR_3DFACE;
    if (flags & BF_MONO) {
        // One frame colour and the window colour; the inner ring continues the middle.
        if (outer.topLeft >= 0)
            outer = {COLOR_WINDOWFRAME, COLOR_WINDOWFRAME};
        if (inner.topLeft >= 0)
            inner = {COLOR_WINDOW, COLOR_WINDOW};
        middle = COLOR_WINDOW;
    } else if (flags & BF_FLAT) {
        if (outer.topLeft >= 0)
            outer = {COLOR_3DSHADOW, COLOR_3DSHADOW};
        if (inner.topLeft >= 0)
            inner = {COLOR_3DFACE, COLOR_3DFACE};
    }
    DrawRing(dc, r, outer, flags);
    DrawRing(dc, r, inner, flags);
    if (flags & BF_MIDDLE)
        FillColour(dc, r, middle);
    // With BF_ADJUST, the caller's rectangle becomes the area inside the rings that were drawn.
    if (flags & BF_ADJUST)
        *rect = r;
    return TRUE;
}

BOOL DrawFocusRect(HDC dc, const RECT* rect)
{
    auto c = LookupDC(dc);
    if (!c || !rect)
        return FALSE;
    // Every other pixel inverted (XOR), so drawing it twice removes it.
    RECT r = c->ToSurface(*rect);
    DibSurface* s = c->Surface();
    // A context without a surface, or an empty rectangle, still reports success.
    if (!s || r.left >= r.right || r.top >= r.bottom)
        return TRUE;
    auto flip = [&](int x, int y) {
        if (c->Clip().Contains(x, y)) {
            Pixel& p = s->Row(y)[x];
            // Inverting and then masking with PixelMask keeps only the bits inside that mask.
            p = (~p) & PixelMask;
        }
    };
    for (int x = r.left; x < r.right; ++x) {
        // A pixel is flipped when its x and y distances from the top-left corner sum to an even
        // number. The dots therefore run on unbroken round the corners. For example, in a 5 by 3
        // rectangle, both the top and bottom rows flip x 0, 2 and 4.
        if (((x - r.left) & 1) == 0)
            flip(x, r.top);
        if (r.bottom - 1 > r.top && ((x - r.left + (r.bottom - 1 - r.top)) & 1) == 0)
            flip(x, r.bottom - 1);
    }
    // The side columns skip the top and bottom rows. A corner flipped twice would be inverted back
    // and vanish.
    for (int y = r.top + 1; y < r.bottom - 1; ++y) {
        if (((y - r.top) & 1) == 0)
            flip(r.left, y);
        if (r.right - 1 > r.left && ((y - r.top + (r.right - 1 - r.left)) & 1) == 0)
            flip(r.right - 1, y);
    }
    return TRUE;
}
