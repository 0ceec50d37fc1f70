/*
 * Implements the block transfers over DibSurface pixels. Each call resolves its contexts, turns
 * the logical target rectangle into surface coordinates, and writes only the target pixels that
 * fall inside the destination's clip rectangles. StretchBlt, and BitBlt through it, first undoes
 * mirroring and then picks one of two paths: CopyUnstretched's row copies, or Transfer's per-pixel
 * nearest sampling. SourceMapping converts pixels between monochrome and colour surfaces along the
 * way. MaskBlt, TransparentBlt and AlphaBlend run their own loops over the same clip. The DIB
 * calls draw through a temporary 32-bit bitmap selected into a memory context.
 */
#include "platform/gdi/Blits.h"

#include <algorithm>
#include <cstdlib>

#include "platform/base/LastError.h"
#include "platform/gdi/DibFormats.h"
#include "platform/gdi/RasterOps.h"

using namespace platform::ui;

namespace {

// Maps a source pixel onto the target's kind of surface.
struct SourceMapping {
    // MappingFor sets at most one of toMono and fromMono; when both stay false, Map only masks the
    // pixel.
    bool toMono = false; // colour source onto a monochrome target
    bool fromMono = false; // monochrome source onto a colour target
    // Compared with the masked source pixel; an equal pixel becomes white on the monochrome target
    // and any other pixel becomes black.
    Pixel sourceBack = 0; // the source context's background colour
    Pixel fore = 0;
    // fore and back are used only when fromMono is set, and MappingFor overwrites both in that
    // case.
    Pixel back = 0xFFFFFF;
    // The mask is applied first, so bits outside PixelMask never take part in the comparison or
    // the choice. With fromMono set, a nonzero (white) bit becomes back and a zero bit becomes
    // fore.
    Pixel Map(Pixel s) const
    {
        s &= PixelMask;
        if (toMono)
            return s == sourceBack ? 0xFFFFFFu : 0u;
        if (fromMono)
            return s ? back : fore;
        return s;
    }
};

// Same-kind surfaces (both monochrome or both colour) keep the default pass-through mapping.
// Colour to monochrome reads the source's background colour; monochrome to colour reads the
// destination's text and background colours.
SourceMapping MappingFor(DeviceContext& dest, DeviceContext& source)
{
    SourceMapping m;
    bool destMono = dest.IsMono();
    bool sourceMono = source.IsMono();
    if (destMono && !sourceMono) {
        m.toMono = true;
        m.sourceBack = PixelFromColor(source.state.bkColor);
    } else if (!destMono && sourceMono) {
        m.fromMono = true;
        m.fore = PixelFromColor(dest.state.textColor);
        m.back = PixelFromColor(dest.state.bkColor);
    }
    return m;
}

// The common loop: for every target pixel inside the clip, the source pixel it comes from.
template <class Pick>
void Transfer(DeviceContext& dest, RECT target, BYTE rop, const PaintSource& brush, Pick pick)
{
    // A context with no surface, such as a memory context without a bitmap, draws nothing.
    DibSurface* d = dest.Surface();
    if (!d)
        return;
    bool mono = d->IsMono();
    bool usesPattern = RopUsesPattern(rop);
    // Each clip rectangle is cut down to the target; when they do not overlap, the loop bounds
    // cross and nothing runs.
    for (const RECT& c : dest.Clip().Rects()) {
        int left = std::max(target.left, c.left);
        int right = std::min(target.right, c.right);
        int top = std::max(target.top, c.top);
        int bottom = std::min(target.bottom, c.bottom);
        for (int y = top; y < bottom; ++y) {
            Pixel* row = d->Row(y);
            for (int x = left; x < right; ++x) {
                Pixel s = 0;
                // pick returns false to leave a target pixel untouched; TransparentBlt uses this
                // for key-coloured pixels and for pixels that sample outside the source.
                if (!pick(x, y, s))
                    continue;
                // The brush is sampled only when the raster code reads the pattern and a brush
                // exists; otherwise the pattern input is 0.
                Pixel p = usesPattern && !brush.none ? brush.At(x, y) : 0;
                // Code 0xCC stores the source pixel as it is; every other code combines pattern,
                // source and the masked destination pixel through Rop3.
                Pixel v = rop == 0xCC ? s : Rop3(rop, p, s, row[x] & PixelMask);
                // Monochrome surfaces store the result reduced by MonoPixel.
                row[x] = mono ? MonoPixel(v) : v;
            }
        }
    }
}

// A copy without stretching, row by row: plain copies move whole rows at once.
void CopyUnstretched(DeviceContext& dest, const RECT& target, const DibSurface& src, POINT sOrigin, const SourceMapping& map,
                     BYTE rop, const PaintSource& brush)
{
    DibSurface* d = dest.Surface();
    if (!d)
        return;
    // Only a straight copy between surfaces of the same kind can move source pixels without
    // mapping, so only that case may use std::copy.
    bool plain = rop == 0xCC && !map.toMono && !map.fromMono;
    bool mono = d->IsMono();
    bool usesPattern = RopUsesPattern(rop);
    // dx and dy turn target coordinates into source coordinates. Example: source origin x 4 and
    // target.left 10 give dx -6, so target x 12 reads source x 6.
    int dx = sOrigin.x - target.left;
    int dy = sOrigin.y - target.top;
    for (const RECT& c : dest.Clip().Rects()) {
        int left = std::max(target.left, c.left);
        int right = std::min(target.right, c.right);
        int top = std::max(target.top, c.top);
        int bottom = std::min(target.bottom, c.bottom);
        for (int y = top; y < bottom; ++y) {
            Pixel* row = d->Row(y);
            int syy = y + dy;
            // Rows above or below the source read as Map(0) for every pixel.
            bool rowInside = syy >= 0 && syy < src.Height();
            const Pixel* srow = rowInside ? src.Row(syy) : nullptr;
            // The part of the row the source covers.
            int inLeft = std::max(left, -dx);
            // Example: with dx -6 and a source 20 pixels wide, source columns 0..19 land on target
            // x 6..25, so inLeft is max(left, 6) and inRight is min(right, 26).
            int inRight = std::min(right, src.Width() - dx);
            if (plain && rowInside && inLeft < inRight && !mono) {
                std::copy(srow + inLeft + dx, srow + inRight + dx, row + inLeft);
                // Pixels outside the source are cleared to 0 here, which is what Map(0) gives when
                // there is no mono conversion.
                for (int x = left; x < inLeft; ++x)
                    row[x] = 0;
                for (int x = std::max(inRight, left); x < right; ++x)
                    row[x] = 0;
                continue;
            }
            for (int x = left; x < right; ++x) {
                int sxx = x + dx;
                // Outside the source Map(0) is used. In toMono it is white only when sourceBack is
                // 0; in fromMono it is the target's text colour.
                Pixel sp = rowInside && sxx >= 0 && sxx < src.Width() ? map.Map(srow[sxx]) : map.Map(0);
                Pixel p = usesPattern && !brush.none ? brush.At(x, y) : 0;
                Pixel v = rop == 0xCC ? sp : Rop3(rop, p, sp, row[x] & PixelMask);
                row[x] = mono ? MonoPixel(v) : v;
            }
        }
    }
}

// Only the corner is converted; width and height are added as surface pixels without scaling.
RECT TargetRect(DeviceContext& dc, int x, int y, int width, int height)
{
    POINT a = dc.ToSurface(x, y);
    return RECT{a.x, a.y, a.x + width, a.y + height};
}

BOOL Stretch(DeviceContext& dest, int x, int y, int width, int height, DeviceContext* source, int sx, int sy, int sw,
             int sh, DWORD rop)
{
    // The ternary raster code is the third byte of rop; the low word is not read.
    BYTE code = static_cast<BYTE>((rop >> 16) & 0xFF);
    PaintSource brush = ResolveBrush(dest, dest.state.brushObject.get());
    // Negative sizes mirror; the rectangle then runs back from its first pixel, which it keeps.
    bool flipX = (width < 0) != (sw < 0);
    bool flipY = (height < 0) != (sh < 0);
    if (width < 0) {
        // Example: x 10 and width -4 become x 7 and width 4, covering 7..10, so pixel 10 stays
        // included.
        x += width + 1;
        width = -width;
    }
    if (height < 0) {
        y += height + 1;
        height = -height;
    }
    if (sw < 0) {
        sx += sw + 1;
        sw = -sw;
    }
    if (sh < 0) {
        sy += sh + 1;
        sh = -sh;
    }
    RECT target = TargetRect(dest, x, y, width, height);
    // A code that does not read a source fills with the brush even when a source was passed; a
    // code that reads a source fails when there is none.
    if (!RopUsesSource(code) || !source) {
        if (RopUsesSource(code))
            return FALSE;
        FillSurfaceRect(dest, target, brush, code);
        return TRUE;
    }
    DibSurface* s = source->Surface();
    if (!s || sw == 0 || sh == 0)
        return FALSE;
    SourceMapping map = MappingFor(dest, *source);
    POINT sOrigin = source->ToSurface(sx, sy);
    // A memory source is limited only by its bitmap's bounds. Any other source is also checked
    // against its clip, pixel by pixel.
    const Region& sourceClip = source->type == DcType::Memory ? Region() : source->Clip();
    bool checkSource = source->type != DcType::Memory;
    // Only a same-size, unmirrored copy from a memory source takes the row-wise path; every other
    // case samples each pixel.
    if (width == sw && height == sh && !flipX && !flipY && !checkSource) {
        CopyUnstretched(dest, target, *s, sOrigin, map, code, brush);
        return TRUE;
    }
    Transfer(dest, target, code, brush, [&](int tx, int ty, Pixel& out) {
        int ox = tx - target.left;
        int oy = ty - target.top;
        if (flipX)
            ox = width - 1 - ox;
        if (flipY)
            oy = height - 1 - oy;
        // Nearest-pixel sampling maps offset ox to ox*sw/width, computed in 64 bits so large sizes
        // do not overflow. Example: width 4 and sw 2 map ox 0..3 to 0, 0, 1, 1.
        int px = sOrigin.x + static_cast<int>(static_cast<long long>(ox) * sw / width);
        int py = sOrigin.y + static_cast<int>(static_cast<long long>(oy) * sh / height);
        // Points outside the source surface or its clip read as Map(0) rather than being skipped.
        if (!s->Contains(px, py) || (checkSource && !sourceClip.Contains(px, py))) {
            out = map.Map(0);
            return true;
        }
        out = map.Map(s->At(px, py));
        return true;
    });
    return TRUE;
}

} // namespace

// Fills with the selected brush, and refuses codes that read a source. A negative size moves the
// start back by the whole size: x 10 with width -4 becomes x 6 with width 4, covering 6..9.
BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop)
{
    auto c = LookupDC(dc);
    if (!c) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    BYTE code = static_cast<BYTE>((rop >> 16) & 0xFF);
    if (RopUsesSource(code)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (width < 0) {
        x += width;
        width = -width;
    }
    if (height < 0) {
        y += height;
        height = -height;
    }
    FillSurfaceRect(*c, TargetRect(*c, x, y, width, height), ResolveBrush(*c, c->state.brushObject.get()), code);
    return TRUE;
}

// Equal sizes let StretchBlt take the row-wise path, but only when the source is a memory context.
BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy, DWORD rop)
{
    return StretchBlt(dest, x, y, width, height, source, sx, sy, width, height, rop);
}

BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy, int sw, int sh, DWORD rop)
{
    auto d = LookupDC(dest);
    if (!d) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // A null source handle is accepted for pattern-only codes; a non-null handle that names no
    // context fails.
    auto s = source ? LookupDC(source) : nullptr;
    if (source && !s) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // Copying a context onto itself reads from a copy, so overlapping moves come out whole.
    std::shared_ptr<DeviceContext> snapshot;
    // When both contexts draw on the same surface, the source is replaced by a screen-type copy of
    // the context over a private copy of the pixels. Because the copy is screen-type, Surface()
    // returns it through target and Stretch checks the source clip per pixel. A memory source gets
    // visible set to the whole copy so its clip covers the bitmap, and the copy's state holds no
    // bitmap.
    if (s && s->Surface() && d->Surface() == s->Surface()) {
        snapshot = std::make_shared<DeviceContext>(*s);
        snapshot->type = DcType::Screen;
        auto copy = std::make_shared<DibSurface>(s->Surface()->Width(), s->Surface()->Height(), s->Surface()->IsMono());
        for (int row = 0; row < copy->Height(); ++row)
            std::copy_n(s->Surface()->Row(row), copy->Width(), copy->Row(row));
        snapshot->target = copy;
        if (s->type == DcType::Memory)
            snapshot->visible = Region(RECT{0, 0, copy->Width(), copy->Height()});
        snapshot->state.bitmapObject.reset();
        // The cached clip has to be rebuilt for the new surface and visible region.
        snapshot->ClipChanged();
        s = snapshot;
    }
    return Stretch(*d, x, y, width, height, s.get(), sx, sy, sw, sh, rop);
}

// A mask handle that names no bitmap turns the call into a BitBlt whose top byte is cleared, so
// only the foreground code is used.
BOOL MaskBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy, HBITMAP mask, int mx, int my, DWORD rop)
{
    auto m = LookupBitmap(mask);
    if (!m)
        return BitBlt(dest, x, y, width, height, source, sx, sy, rop & 0x00FFFFFF);
    auto d = LookupDC(dest);
    auto s = LookupDC(source);
    if (!d || !s || !s->Surface())
        return FALSE;
    // White mask bits take the foreground operation (low byte of the high word), black ones the
    // background operation (high byte).
    BYTE fore = static_cast<BYTE>((rop >> 16) & 0xFF);
    BYTE back = static_cast<BYTE>((rop >> 24) & 0xFF);
    PaintSource brush = ResolveBrush(*d, d->state.brushObject.get());
    SourceMapping map = MappingFor(*d, *s);
    RECT target = TargetRect(*d, x, y, width, height);
    POINT so = s->ToSurface(sx, sy);
    DibSurface* src = s->Surface();
    DibSurface* dst = d->Surface();
    if (!dst)
        return FALSE;
    for (const RECT& c : d->Clip().Rects())
        for (int ty = std::max(target.top, c.top); ty < std::min(target.bottom, c.bottom); ++ty)
            for (int tx = std::max(target.left, c.left); tx < std::min(target.right, c.right); ++tx) {
                int ox = tx - target.left;
                int oy = ty - target.top;
                // A mask pixel counts as on when it lies inside the mask surface and is nonzero
                // after masking; pixels beyond the mask take the background code.
                bool on = m->surface->Contains(mx + ox, my + oy) && (m->surface->At(mx + ox, my + oy) & PixelMask);
                int px = so.x + ox;
                int py = so.y + oy;
                // Source pixels outside the source surface read as 0 here, not as Map(0).
                Pixel sp = src->Contains(px, py) ? map.Map(src->At(px, py)) : 0;
                Pixel& dp = dst->Row(ty)[tx];
                Pixel v = Rop3(on ? fore : back, brush.none ? 0 : brush.At(tx, ty), sp, dp & PixelMask);
                dp = dst->IsMono() ? MonoPixel(v) : v;
            }
    return TRUE;
}

// A stretched copy that leaves two kinds of target pixels untouched: those whose raw source pixel
// equals the key, and those that sample outside the source. Sizes of zero or less are refused, so
// no mirroring is possible here.
BOOL TransparentBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy, int sw, int sh, UINT transparent)
{
    auto d = LookupDC(dest);
    auto s = LookupDC(source);
    if (!d || !s || !s->Surface() || width <= 0 || height <= 0 || sw <= 0 || sh <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // The key is compared with the raw masked source pixel, before any monochrome mapping.
    Pixel key = PixelFromColor(transparent & 0xFFFFFF);
    DibSurface* src = s->Surface();
    SourceMapping map = MappingFor(*d, *s);
    POINT so = s->ToSurface(sx, sy);
    RECT target = TargetRect(*d, x, y, width, height);
    // Code 0xCC with an empty brush makes Transfer store the mapped pixel directly.
    Transfer(*d, target, 0xCC, PaintSource{}, [&](int tx, int ty, Pixel& out) {
        int px = so.x + static_cast<int>(static_cast<long long>(tx - target.left) * sw / width);
        int py = so.y + static_cast<int>(static_cast<long long>(ty - target.top) * sh / height);
        if (!src->Contains(px, py))
            return false;
        Pixel raw = src->At(px, py) & PixelMask;
        if (raw == key)
            return false;
        out = map.Map(raw);
        return true;
    });
    return TRUE;
}

BOOL AlphaBlend(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy, int sw, int sh, BLENDFUNCTION blend)
{
    auto d = LookupDC(dest);
    auto s = LookupDC(source);
    // Only source-over blending is accepted. Negative sizes fail, while zero sizes succeed without
    // drawing.
    if (!d || !s || !s->Surface() || width < 0 || height < 0 || sw < 0 || sh < 0 || blend.BlendOp != AC_SRC_OVER) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (width == 0 || height == 0 || sw == 0 || sh == 0)
        return TRUE;
    DibSurface* src = s->Surface();
    DibSurface* dst = d->Surface();
    if (!dst)
        return FALSE;
    POINT so = s->ToSurface(sx, sy);
    // The source must lie inside its bitmap, as on Windows.
    if (so.x < 0 || so.y < 0 || so.x + sw > src->Width() || so.y + sh > src->Height()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    RECT target = TargetRect(*d, x, y, width, height);
    unsigned constant = blend.SourceConstantAlpha;
    bool perPixel = (blend.AlphaFormat & AC_SRC_ALPHA) != 0;
    for (const RECT& c : d->Clip().Rects())
        for (int ty = std::max(target.top, c.top); ty < std::min(target.bottom, c.bottom); ++ty)
            for (int tx = std::max(target.left, c.left); tx < std::min(target.right, c.right); ++tx) {
                int px = so.x + static_cast<int>(static_cast<long long>(tx - target.left) * sw / width);
                int py = so.y + static_cast<int>(static_cast<long long>(ty - target.top) * sh / height);
                Pixel sp = src->At(px, py);
                Pixel& dp = dst->Row(ty)[tx];
                // Per-pixel sources are premultiplied: dest = src * k + dest * (1 - alpha * k).
                unsigned alpha = perPixel ? ((sp >> 24) * constant + 127) / 255 : constant;
                Pixel out = 0;
                // Only the three colour bytes at shifts 0, 8 and 16 are blended here; the top byte
                // is handled after the loop.
                for (int shift = 0; shift <= 16; shift += 8) {
                    unsigned sc = (sp >> shift) & 0xFF;
                    unsigned dc = (dp >> shift) & 0xFF;
                    // Example of a constant blend: sc 255, dc 0 and alpha 128 give (32640+127)/255
                    // = 128. The min below caps premultiplied sums at 255.
                    unsigned v = perPixel ? (sc * constant + 127) / 255 + (dc * (255 - alpha) + 127) / 255
                                          : (sc * alpha + dc * (255 - alpha) + 127) / 255;
                    out |= std::min(v, 255u) << shift;
                }
                unsigned da = (dp >> 24) & 0xFF;
                // Destination alpha combines as alpha + da*(1-alpha). It is written only for
                // per-pixel sources; otherwise the destination's top byte is kept.
                unsigned na = std::min(255u, alpha + (da * (255 - alpha) + 127) / 255);
                dp = (dst->IsMono() ? MonoPixel(out) : out) | (perPixel ? (na << 24) : (dp & 0xFF000000u));
            }
    return TRUE;
}

int StretchDIBits(HDC dc, int x, int y, int width, int height, int sx, int sy, int sw, int sh, const void* bits,
                  const BITMAPINFO* info, UINT usage, DWORD rop)
{
    // Null bits or a null header draw nothing and return 0.
    if (!bits || !info)
        return 0;
    const BITMAPINFOHEADER& h = info->bmiHeader;
    // A negative biHeight marks a top-down DIB; the row count is its magnitude.
    LONG rows = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    // Drawn through a colour bitmap, so a monochrome DIB keeps the two colours of its table.
    HBITMAP bitmap = CreateBitmap(h.biWidth, rows, 1, 32, nullptr);
    if (!bitmap)
        return 0;
    int lines = SetDIBits(dc, bitmap, 0, static_cast<UINT>(rows), bits, info, usage);
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(memory, bitmap);
    // Source coordinates count from the bottom of a bottom-up DIB.
    int top = h.biHeight < 0 ? sy : static_cast<int>(rows) - sy - sh;
    StretchBlt(dc, x, y, width, height, memory, sx, top, sw, sh, rop);
    SelectObject(memory, old);
    DeleteDC(memory);
    DeleteObject(bitmap);
    // The result is the number of rows SetDIBits stored, whatever the StretchBlt returned.
    return lines;
}

int SetDIBitsToDevice(HDC dc, int x, int y, DWORD width, DWORD height, int sx, int sy, UINT start, UINT lines,
                      const void* bits, const BITMAPINFO* info, UINT usage)
{
    if (!info || start != 0)
        return 0;
    int w = static_cast<int>(width);
    int h = static_cast<int>(height);
    // Draws with SRCCOPY and no stretching. On success it returns the lines argument, not the
    // number of rows stored.
    return StretchDIBits(dc, x, y, w, h, sx, sy, w, h, bits, info, usage, SRCCOPY) ? static_cast<int>(lines) : 0;
}
