/*
 * Implements pixel raster operations and the brush fills built on them. A brush is first resolved
 * against a context into a PaintSource, whose At gives the pixel for any surface point.
 * FillSurfaceRect walks each clip rectangle that overlaps the target and combines that pixel with
 * the destination through Rop3, while PlotPixel sets one point with a Rop2 mode. Results written
 * to a monochrome surface pass through MonoPixel.
 */
#include "platform/gdi/RasterOps.h"

#include <algorithm>

namespace platform::ui {

Pixel Rop3(BYTE rop, Pixel p, Pixel s, Pixel d)
{
    switch (rop) {
    case 0x00: return 0;
    case 0xFF: return PixelMask;
    case 0xCC: return s;
    case 0xF0: return p;
    case 0xAA: return d;
    case 0x55: return ~d & PixelMask;
    case 0x33: return ~s & PixelMask;
    case 0x88: return s & d;
    case 0xEE: return s | d;
    case 0x66: return s ^ d;
    case 0x44: return s & ~d & PixelMask;
    case 0x11: return ~(s | d) & PixelMask;
    case 0xC0: return p & s;
    case 0xBB: return (~s | d) & PixelMask;
    case 0xFB: return (p | ~s | d) & PixelMask;
    case 0x5A: return p ^ d;
    case 0xA0: return p & d;
    case 0xFA: return p | d;
    case 0xB8: return ((p ^ d) & s) ^ p; // copies the pattern where the source is black
    case 0xE2: return ((p ^ d) & s) ^ d;
    default: break;
    }
    // Any other code is built as a sum of products: each set bit i adds the minterm of P, S and D
    // picked by i's three bits. For 0x96, bits 1, 2, 4 and 7 give ~P~SD | ~PS~D | P~S~D | PSD,
    // which is P^S^D.
    Pixel result = 0;
    for (int i = 0; i < 8; ++i) {
        if (!((rop >> i) & 1))
            continue;
        Pixel term = ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
        result |= term;
    }
    // Complemented terms also set the top byte, so the result is masked back to 24 bits.
    return result & PixelMask;
}

Pixel PaintSource::At(int x, int y) const
{
    if (solid)
        return color;
    int w = pattern->Width();
    int h = pattern->Height();
    // The double modulo also wraps negative offsets: with w 8 and x three left of the origin, (-3
    // % 8 + 8) % 8 is 5.
    int px = ((x - origin.x) % w + w) % w;
    int py = ((y - origin.y) % h + h) % h;
    Pixel v = pattern->At(px, py) & PixelMask;
    // In a monochrome pattern, set bits take the background colour and clear bits the foreground.
    if (patternMono)
        return v ? back : fore;
    return v;
}

bool PaintSource::IsBack(int x, int y) const
{
    if (solid || !patternMono)
        return false;
    int w = pattern->Width();
    int h = pattern->Height();
    return (pattern->At(((x - origin.x) % w + w) % w, ((y - origin.y) % h + h) % h) & PixelMask) != 0;
}

Pixel DevicePixel(DeviceContext& dc, COLORREF color)
{
    Pixel p = PixelFromColor(color & 0xFFFFFF);
    return dc.IsMono() ? MonoPixel(p) : p;
}

PaintSource ResolveBrush(DeviceContext& dc, const BrushObject* brush)
{
    PaintSource source;
    if (!brush || brush->style == BS_NULL) {
        source.none = true;
        return source;
    }
    COLORREF colour = brush->color;
    // The DC_BRUSH stock brush takes the context's DC brush colour, but only while it is the
    // selected brush.
    if (brush == dc.state.brushObject.get() && dc.state.brush == GetStockObject(DC_BRUSH))
        colour = dc.state.dcBrushColor;
    source.color = DevicePixel(dc, colour);
    if (brush->style == BS_SOLID || !brush->pattern)
        return source;
    source.solid = false;
    source.pattern = brush->pattern.get();
    source.patternMono = brush->pattern->IsMono();
    // The brush origin is shifted by the context origin so patterns line up in surface
    // coordinates.
    source.origin = POINT{dc.origin.x + dc.state.brushOrg.x, dc.origin.y + dc.state.brushOrg.y};
    if (brush->style == BS_HATCHED) {
        // Hatches draw in the brush's own colour over the background colour, and that background
        // is skipped in transparent mode. Other monochrome patterns use the text and background
        // colours.
        source.fore = DevicePixel(dc, brush->color);
        source.back = DevicePixel(dc, dc.state.bkColor);
        source.skipBack = dc.state.bkMode == TRANSPARENT;
    } else {
        source.fore = DevicePixel(dc, dc.state.textColor);
        source.back = DevicePixel(dc, dc.state.bkColor);
    }
    return source;
}

PaintSource ResolveBrush(DeviceContext& dc, HBRUSH brush)
{
    auto object = LookupBrush(brush);
    return ResolveBrush(dc, object.get());
}

void FillSurfaceRect(DeviceContext& dc, const RECT& rect, const PaintSource& brush, BYTE rop)
{
    DibSurface* s = dc.Surface();
    // Nothing is drawn without a surface, or with a null brush under an operation that reads the
    // pattern.
    if (!s || (brush.none && RopUsesPattern(rop)))
        return;
    bool mono = s->IsMono();
    for (const RECT& c : dc.Clip().Rects()) {
        int left = std::max(rect.left, c.left);
        int right = std::min(rect.right, c.right);
        int top = std::max(rect.top, c.top);
        int bottom = std::min(rect.bottom, c.bottom);
        if (left >= right || top >= bottom)
            continue;
        for (int y = top; y < bottom; ++y) {
            Pixel* row = s->Row(y);
            // A solid brush with PATCOPY fills the whole span at once, with no per-pixel
            // operation.
            if (brush.solid && rop == 0xF0) {
                std::fill(row + left, row + right, brush.color);
                continue;
            }
            for (int x = left; x < right; ++x) {
                if (brush.skipBack && brush.IsBack(x, y))
                    continue;
                Pixel p = brush.none ? 0 : brush.At(x, y);
                // The source is passed as 0 because rectangle fills have no source bitmap.
                Pixel v = Rop3(rop, p, 0, row[x] & PixelMask);
                row[x] = mono ? MonoPixel(v) : v;
            }
        }
    }
}

void FillSurfaceRegion(DeviceContext& dc, const Region& region, const PaintSource& brush, BYTE rop)
{
    for (const RECT& r : region.Rects())
        FillSurfaceRect(dc, r, brush, rop);
}

void PlotPixel(DeviceContext& dc, int x, int y, Pixel pen, int rop2)
{
    DibSurface* s = dc.Surface();
    // The point is in surface coordinates and is dropped when it falls outside the clip.
    if (!s || !dc.Clip().Contains(x, y))
        return;
    Pixel& d = s->Row(y)[x];
    Pixel v = Rop2(rop2, pen, d & PixelMask);
    d = s->IsMono() ? MonoPixel(v) : v;
}

} // namespace platform::ui
