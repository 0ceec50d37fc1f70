#pragma once
// Bitwise raster operations on pixels: the 16 binary modes of SetROP2 (pen against destination)
// and the 256 ternary operations of BitBlt and PatBlt (pattern, source, destination), plus the
// fills every drawing call shares: a brush resolved for a context, spans and rectangles through
// the clip region.

#include "platform/gdi/DeviceContext.h"

namespace platform::ui {

constexpr Pixel PixelMask = 0x00FFFFFFu;

inline Pixel Rop2(int mode, Pixel pen, Pixel dst)
{
    switch (mode) {
    case R2_BLACK: return 0;
    case R2_NOTMERGEPEN: return ~(pen | dst) & PixelMask;
    case R2_MASKNOTPEN: return ~pen & dst & PixelMask;
    case R2_NOTCOPYPEN: return ~pen & PixelMask;
    case R2_MASKPENNOT: return pen & ~dst & PixelMask;
    case R2_NOT: return ~dst & PixelMask;
    case R2_XORPEN: return (pen ^ dst) & PixelMask;
    case R2_NOTMASKPEN: return ~(pen & dst) & PixelMask;
    case R2_MASKPEN: return pen & dst & PixelMask;
    case R2_NOTXORPEN: return ~(pen ^ dst) & PixelMask;
    case R2_NOP: return dst;
    case R2_MERGENOTPEN: return (~pen | dst) & PixelMask;
    case R2_COPYPEN: return pen;
    case R2_MERGEPENNOT: return (pen | ~dst) & PixelMask;
    case R2_MERGEPEN: return (pen | dst) & PixelMask;
    case R2_WHITE: return PixelMask;
    default: return dst;
    }
}

// The ternary operation whose truth table is the byte rop: bit (P*4 + S*2 + D) of rop is the
// result for pattern bit P, source bit S and destination bit D, applied to every bit.
Pixel Rop3(BYTE rop, Pixel pattern, Pixel source, Pixel dest);
// Whether an operation reads the pattern, the source or the destination.
inline bool RopUsesPattern(BYTE rop) { return ((rop >> 4) ^ rop) & 0x0F; }
inline bool RopUsesSource(BYTE rop) { return ((rop >> 2) ^ rop) & 0x33; }

// A brush as a context paints it: a solid pixel, or an 8x8 (or larger) pattern whose
// monochrome pixels become the context's colours; hatch backgrounds stay when transparent.
struct PaintSource {
    bool none = false; // null brush or pen
    bool solid = true;
    Pixel color = 0;
    const DibSurface* pattern = nullptr;
    bool patternMono = false;
    Pixel fore = 0; // monochrome pattern's black bits
    Pixel back = 0xFFFFFF; // and white bits
    bool skipBack = false; // transparent hatch background
    POINT origin{0, 0}; // brush origin in surface coordinates
    Pixel At(int x, int y) const;
    bool IsBack(int x, int y) const;
};
PaintSource ResolveBrush(DeviceContext& dc, const BrushObject* brush);
PaintSource ResolveBrush(DeviceContext& dc, HBRUSH brush);
// The colour a pen or text colour takes on this context's surface.
Pixel DevicePixel(DeviceContext& dc, COLORREF color);

// Fills a rectangle in surface coordinates through the context's clip with a ternary operation.
void FillSurfaceRect(DeviceContext& dc, const RECT& rect, const PaintSource& brush, BYTE rop);
// Fills a region (surface coordinates) through the clip with the brush (PATCOPY).
void FillSurfaceRegion(DeviceContext& dc, const Region& region, const PaintSource& brush, BYTE rop);
// One pixel through the clip with the binary mode.
void PlotPixel(DeviceContext& dc, int x, int y, Pixel pen, int rop2);

} // namespace platform::ui
