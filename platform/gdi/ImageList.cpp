/*
 * Keeps image lists as GDI objects holding cells of one size, each a colour surface with its own
 * mask surface and an alpha flag, and draws those cells into device contexts. Bitmaps arrive as
 * horizontal strips that Slice cuts into cells at the list's size, while ReplaceIcon resamples an
 * icon to that size. DrawEntry is the one drawing path: per pixel it chooses between mask, alpha
 * blend, background fill and plain image, optionally tinted towards a foreground colour.
 * GetImageInfo rebuilds strip bitmaps from the cells on demand, and the list holds those handles
 * until its next call or its destruction.
 */
#include "platform/gdi/ImageList.h"

#include <algorithm>
#include <utility>

#include "platform/base/EnvironmentProfile.h"
#include "platform/base/LastError.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Icons.h"
#include "platform/gdi/ImageFiles.h"
#include "platform/gdi/RasterOps.h"

namespace platform::ui {
namespace {

// One cell: image and mask always have the list's width and height, since every function that
// creates an entry builds both at that size, and DrawEntry reads them without null checks.
struct Entry {
    std::shared_ptr<DibSurface> image; // 0x00RRGGBB, or premultiplied-free alpha in the top byte
    std::shared_ptr<DibSurface> mask; // white: transparent
    bool alpha = false;
};

// The state behind an HIMAGELIST handle; all cells share width and height, and width and height
// change only through SetIconSize, which also empties the list.
struct ImageListObject : GdiObject {
    ImageListObject() : GdiObject(GdiKind::ImageList) {}
    int width = 16;
    int height = 16;
    UINT flags = 0;
    std::vector<Entry> entries;
    COLORREF background = CLR_NONE;
    // Slot 0 is never set or read: SetOverlayImage and ImageList_DrawEx accept only overlays 1 to
    // 15, and each slot holds a cell index or -1.
    int overlays[16] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    // Owned by the list: replaced on each ImageList_GetImageInfo call and deleted by
    // ImageList_Destroy, so callers must not delete these handles.
    HBITMAP stripImage = nullptr; // made for ImageList_GetImageInfo, kept until destroyed
    HBITMAP stripMask = nullptr;
    bool shared = false; // the system image list: one per process, never destroyed by a caller
    bool HasMask() const { return flags & ILC_MASK; }
};

std::shared_ptr<ImageListObject> Lookup(HIMAGELIST list) { return LookupGdi<ImageListObject>(list, GdiKind::ImageList); }

// Cuts cell index out of a horizontal strip, so cell i starts at column i * width. Pixels past the
// strip's right or bottom edge become black and opaque. An alpha cell takes its mask from the
// alpha byte (alpha 0 is transparent); otherwise any non-black mask pixel makes the cell pixel
// transparent.
Entry Slice(const ImageListObject& list, const DibSurface& image, const DibSurface* mask, int index, bool alpha)
{
    Entry e;
    e.image = std::make_shared<DibSurface>(list.width, list.height);
    e.mask = std::make_shared<DibSurface>(list.width, list.height, true);
    e.alpha = alpha;
    for (int y = 0; y < list.height; ++y)
        for (int x = 0; x < list.width; ++x) {
            int sx = index * list.width + x;
            bool inside = sx < image.Width() && y < image.Height();
            Pixel p = inside ? image.At(sx, y) : 0;
            e.image->Row(y)[x] = alpha ? p : (p & PixelMask);
            bool clear = alpha ? (p >> 24) == 0 : (mask && inside && sx < mask->Width() && y < mask->Height() && (mask->At(sx, y) & PixelMask));
            e.mask->Row(y)[x] = clear ? 0xFFFFFFu : 0u;
        }
    return e;
}

// A 32-bit bitmap counts as having alpha only if some pixel has a nonzero top byte, so a 32-bit
// bitmap whose alpha bytes are all zero is treated as opaque and masked.
bool HasAlpha(const std::shared_ptr<BitmapObject>& bitmap)
{
    if (bitmap->bitsPerPixel != 32)
        return false;
    const DibSurface& s = *bitmap->surface;
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x)
            if (s.At(x, y) >> 24)
                return true;
    return false;
}

// Appends each whole cell of the strip; integer division drops a partial cell, so a 40-pixel-wide
// strip in a 16-wide list adds two cells and ignores the last 8 columns. A strip narrower than one
// cell adds nothing and gives -1.
int AddStrip(ImageListObject& list, const std::shared_ptr<BitmapObject>& image, const DibSurface* mask, int at)
{
    int count = image->surface->Width() / list.width;
    if (count <= 0)
        return -1;
    // The 0xFE mask drops the ILC_MASK bit and every flag above the low byte, so ILC_COLOR32 |
    // ILC_MASK still counts as 32-bit.
    bool alpha = (list.flags & 0xFE) == ILC_COLOR32 && HasAlpha(image);
    int first = at < 0 ? static_cast<int>(list.entries.size()) : at;
    for (int i = 0; i < count; ++i) {
        Entry e = Slice(list, *image->surface, list.HasMask() ? mask : nullptr, i, alpha);
        if (at >= 0 && at + i < static_cast<int>(list.entries.size()))
            list.entries[static_cast<size_t>(at + i)] = std::move(e);
        else
            list.entries.push_back(std::move(e));
    }
    return first;
}

// Weighted average of each of the three colour bytes, rounded, with weightOfB from 0 (all a) to
// 255 (all b); the top byte of the result is always 0. Example: a channel 0, b channel 255, weight
// 128 gives (255 * 128 + 127) / 255 = 128.
Pixel Blend(Pixel a, Pixel b, unsigned weightOfB)
{
    Pixel out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        unsigned av = (a >> shift) & 0xFF;
        unsigned bv = (b >> shift) & 0xFF;
        out |= ((av * (255 - weightOfB) + bv * weightOfB + 127) / 255) << shift;
    }
    return out;
}

// Draws one cell at logical (x, y), clipped to each of the DC's clip rectangles; width and height
// must not exceed the cell size, because sx and sy index the cell surfaces directly.
void DrawEntry(DeviceContext& dc, const ImageListObject& list, const Entry& e, int x, int y, int width, int height,
               COLORREF background, COLORREF foreground, UINT style)
{
    DibSurface* d = dc.Surface();
    if (!d)
        return;
    // With no background colour there is nothing to fill transparent pixels with, so CLR_NONE acts
    // like ILD_TRANSPARENT.
    bool transparent = (style & ILD_TRANSPARENT) || background == CLR_NONE;
    bool maskOnly = (style & ILD_MASK) != 0;
    bool imageOnly = (style & ILD_IMAGE) != 0;
    unsigned blend = (style & ILD_BLEND50) ? 128 : (style & ILD_BLEND25) ? 64 : 0;
    // The default tint colour is the highlight colour; CLR_NONE still picks one here but then
    // turns the blend off below.
    Pixel fore = PixelFromColor(foreground == CLR_DEFAULT || foreground == CLR_NONE ? GetSysColor(COLOR_HIGHLIGHT) : foreground);
    if (foreground == CLR_NONE)
        blend = 0;
    Pixel back = PixelFromColor(background & 0xFFFFFF);
    RECT target = dc.ToSurface(RECT{x, y, x + width, y + height});
    // Alpha cells carry a mask built from their alpha byte, so they honour it even in lists
    // without ILC_MASK.
    bool useMask = list.HasMask() || e.alpha;
    for (const RECT& c : dc.Clip().Rects())
        for (int ty = std::max(target.top, c.top); ty < std::min(target.bottom, c.bottom); ++ty)
            for (int tx = std::max(target.left, c.left); tx < std::min(target.right, c.right); ++tx) {
                int sx = tx - target.left;
                int sy = ty - target.top;
                Pixel& dp = d->Row(ty)[tx];
                bool clear = useMask && (e.mask->At(sx, sy) & PixelMask);
                Pixel out;
                // ILD_MASK writes the mask itself (white where transparent, black elsewhere);
                // without a mask every pixel comes out black.
                if (maskOnly) {
                    out = clear ? 0xFFFFFFu : 0u;
                } else if (e.alpha && !imageOnly) {
                    Pixel s = e.image->At(sx, sy);
                    unsigned a = s >> 24;
                    Pixel under = transparent ? (dp & PixelMask) : back;
                    out = Blend(under, s & PixelMask, a);
                    if (blend && a)
                        out = Blend(out, fore, blend);
                } else if (clear && !imageOnly) {
                    // Transparent masked pixels are left untouched rather than written.
                    if (transparent)
                        continue;
                    out = back;
                } else {
                    out = e.image->At(sx, sy) & PixelMask;
                    if (blend)
                        out = Blend(out, fore, blend);
                }
                // A monochrome destination gets each result reduced through MonoPixel.
                dp = d->IsMono() ? MonoPixel(out) : out;
            }
}

} // namespace
} // namespace platform::ui

using namespace platform::ui;

// The initial and grow counts are accepted but not used; storage grows as cells are added.
HIMAGELIST ImageList_Create(int width, int height, UINT flags, int, int)
{
    if (width <= 0 || height <= 0 || width > 4096 || height > 4096) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto list = std::make_shared<ImageListObject>();
    list->width = width;
    list->height = height;
    list->flags = flags;
    return static_cast<HIMAGELIST>(AddGdiObject(list));
}

BOOL ImageList_Destroy(HIMAGELIST handle)
{
    auto list = Lookup(handle);
    if (!list)
        return FALSE;
    // A shared list reports success without being removed, so every window that attached it can
    // call this safely.
    if (list->shared)
        return TRUE;
    if (list->stripImage)
        DeleteObject(list->stripImage);
    if (list->stripMask)
        DeleteObject(list->stripMask);
    return RemoveGdiObject(handle) ? TRUE : FALSE;
}

int ImageList_GetImageCount(HIMAGELIST handle)
{
    auto list = Lookup(handle);
    return list ? static_cast<int>(list->entries.size()) : 0;
}

// New cells are pushed with real surfaces because a default Entry has null image and mask
// pointers, which DrawEntry and GetImageInfo would dereference; resize then only ever shrinks the
// list.
BOOL ImageList_SetImageCount(HIMAGELIST handle, UINT count)
{
    auto list = Lookup(handle);
    if (!list)
        return FALSE;
    while (list->entries.size() < count) {
        Entry e;
        e.image = std::make_shared<DibSurface>(list->width, list->height);
        e.mask = std::make_shared<DibSurface>(list->width, list->height, true);
        list->entries.push_back(std::move(e));
    }
    list->entries.resize(count);
    return TRUE;
}

int ImageList_Add(HIMAGELIST handle, HBITMAP image, HBITMAP mask)
{
    auto list = Lookup(handle);
    auto bitmap = LookupBitmap(image);
    if (!list || !bitmap)
        return -1;
    auto maskBitmap = LookupBitmap(mask);
    // A missing or unknown mask handle gives no mask; AddStrip also ignores a given mask unless
    // the list has ILC_MASK.
    return AddStrip(*list, bitmap, maskBitmap ? maskBitmap->surface.get() : nullptr, -1);
}

int ImageList_AddMasked(HIMAGELIST handle, HBITMAP image, COLORREF maskColour)
{
    auto list = Lookup(handle);
    auto bitmap = LookupBitmap(image);
    if (!list || !bitmap)
        return -1;
    const DibSurface& s = *bitmap->surface;
    // CLR_DEFAULT takes the colour of the top-left pixel, or black for an empty bitmap.
    if (maskColour == CLR_DEFAULT)
        maskColour = s.Width() && s.Height() ? ColorFromPixel(s.At(0, 0) & PixelMask) : 0;
    Pixel key = PixelFromColor(maskColour & 0xFFFFFF);
    DibSurface mask(s.Width(), s.Height(), true);
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x)
            mask.Row(y)[x] = (s.At(x, y) & PixelMask) == key ? 0xFFFFFFu : 0u;
    // Without ILC_MASK the computed mask is discarded and the bitmap's pixels are stored
    // unchanged.
    if (!list->HasMask())
        return AddStrip(*list, bitmap, nullptr, -1);
    // The mask colour becomes black in the stored image, as Windows leaves it.
    auto copy = std::make_shared<BitmapObject>();
    // Keeping the source depth lets AddStrip still detect alpha on the copy.
    copy->bitsPerPixel = bitmap->bitsPerPixel;
    copy->surface = std::make_shared<DibSurface>(s.Width(), s.Height());
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x)
            copy->surface->Row(y)[x] = mask.At(x, y) ? 0u : s.At(x, y);
    return AddStrip(*list, copy, &mask, -1);
}

BOOL ImageList_Replace(HIMAGELIST handle, int index, HBITMAP image, HBITMAP mask)
{
    auto list = Lookup(handle);
    auto bitmap = LookupBitmap(image);
    if (!list || !bitmap || index < 0 || index >= static_cast<int>(list->entries.size()))
        return FALSE;
    auto maskBitmap = LookupBitmap(mask);
    bool alpha = (list->flags & 0xFE) == ILC_COLOR32 && HasAlpha(bitmap);
    // Only the first cell of the bitmap is used, however wide it is.
    list->entries[static_cast<size_t>(index)] = Slice(*list, *bitmap->surface, maskBitmap ? maskBitmap->surface.get() : nullptr, 0, alpha);
    return TRUE;
}

int ImageList_ReplaceIcon(HIMAGELIST handle, int index, HICON icon)
{
    auto list = Lookup(handle);
    std::shared_ptr<DibSurface> color, mask;
    bool alpha = false;
    // Index -1 appends; any other index must name an existing cell.
    if (!list || !IconSurfaces(icon, color, mask, alpha) || index >= static_cast<int>(list->entries.size()) || index < -1)
        return -1;
    SIZE own = IconSize(icon);
    Entry e;
    e.image = std::make_shared<DibSurface>(list->width, list->height);
    e.mask = std::make_shared<DibSurface>(list->width, list->height, true);
    e.alpha = alpha;
    for (int y = 0; y < list->height; ++y)
        for (int x = 0; x < list->width; ++x) {
            // Nearest-pixel resampling from the icon's own size to the cell size: a 32-pixel icon
            // in a 16-pixel list maps cell column 5 to icon column 10.
            int sx = own.cx ? x * own.cx / list->width : 0;
            int sy = own.cy ? y * own.cy / list->height : 0;
            // An icon with no colour surface keeps its colour rows in the mask, below the own.cy
            // mask rows.
            Pixel p = color ? color->At(sx, sy) : (mask->At(sx, sy + own.cy) & PixelMask);
            bool clear = alpha ? (p >> 24) == 0 : (mask && (mask->At(sx, sy) & PixelMask));
            e.image->Row(y)[x] = alpha ? p : (p & PixelMask);
            e.mask->Row(y)[x] = clear ? 0xFFFFFFu : 0u;
        }
    if (index < 0) {
        list->entries.push_back(std::move(e));
        return static_cast<int>(list->entries.size()) - 1;
    }
    list->entries[static_cast<size_t>(index)] = std::move(e);
    return index;
}

BOOL ImageList_Remove(HIMAGELIST handle, int index)
{
    auto list = Lookup(handle);
    if (!list)
        return FALSE;
    // Index -1 empties the list, as ImageList_RemoveAll relies on; removing one cell shifts every
    // later index down by one.
    if (index == -1) {
        list->entries.clear();
        return TRUE;
    }
    if (index < 0 || index >= static_cast<int>(list->entries.size()))
        return FALSE;
    list->entries.erase(list->entries.begin() + index);
    return TRUE;
}

BOOL ImageList_DrawEx(HIMAGELIST handle, int index, HDC dc, int x, int y, int width, int height, COLORREF background,
                      COLORREF foreground, UINT style)
{
    auto list = Lookup(handle);
    auto c = LookupDC(dc);
    if (!list || !c || index < 0 || index >= static_cast<int>(list->entries.size()))
        return FALSE;
    // Zero or negative sizes mean the whole cell, and larger sizes are cut to the cell size, which
    // DrawEntry requires.
    if (width <= 0)
        width = list->width;
    if (height <= 0)
        height = list->height;
    width = std::min(width, list->width);
    height = std::min(height, list->height);
    if (background == CLR_DEFAULT)
        background = list->background;
    DrawEntry(*c, *list, list->entries[static_cast<size_t>(index)], x, y, width, height, background, foreground, style & ~ILD_OVERLAYMASK);
    // Bits 8 to 11 of the style select overlay slot 1 to 15; the overlay cell is drawn after the
    // main cell, always transparently, with the same blend but no background.
    UINT overlay = (style & ILD_OVERLAYMASK) >> 8;
    if (overlay >= 1 && overlay <= 15) {
        int image = list->overlays[overlay];
        // Overlay slots are checked against the current cell count only here, since
        // SetOverlayImage stores any index.
        if (image >= 0 && image < static_cast<int>(list->entries.size()))
            DrawEntry(*c, *list, list->entries[static_cast<size_t>(image)], x, y, width, height, CLR_NONE, foreground,
                      ILD_TRANSPARENT | (style & (ILD_BLEND25 | ILD_BLEND50)));
    }
    return TRUE;
}

BOOL ImageList_Draw(HIMAGELIST list, int index, HDC dc, int x, int y, UINT style)
{
    // CLR_DEFAULT for both colours means the list's background and the highlight tint.
    return ImageList_DrawEx(list, index, dc, x, y, 0, 0, CLR_DEFAULT, CLR_DEFAULT, style);
}

HICON ImageList_GetIcon(HIMAGELIST handle, int index, UINT)
{
    auto list = Lookup(handle);
    if (!list || index < 0 || index >= static_cast<int>(list->entries.size()))
        return nullptr;
    const Entry& e = list->entries[static_cast<size_t>(index)];
    IconImage image;
    // The icon receives the cell's surfaces by shared pointer; nothing is copied here.
    image.color = e.image;
    image.mask = e.mask;
    image.hasAlpha = e.alpha;
    return NewIcon(image, true);
}

BOOL ImageList_GetIconSize(HIMAGELIST handle, int* width, int* height)
{
    auto list = Lookup(handle);
    if (!list || !width || !height)
        return FALSE;
    *width = list->width;
    *height = list->height;
    return TRUE;
}

BOOL ImageList_SetIconSize(HIMAGELIST handle, int width, int height)
{
    auto list = Lookup(handle);
    if (!list || width <= 0 || height <= 0)
        return FALSE;
    list->width = width;
    list->height = height;
    // Cells cannot keep their pixels at another size, so all of them are dropped.
    list->entries.clear(); // a new size empties the list
    return TRUE;
}

COLORREF ImageList_SetBkColor(HIMAGELIST handle, COLORREF colour)
{
    auto list = Lookup(handle);
    // Returns the previous background colour, or CLR_NONE for an unknown handle.
    return list ? std::exchange(list->background, colour) : CLR_NONE;
}

COLORREF ImageList_GetBkColor(HIMAGELIST handle)
{
    auto list = Lookup(handle);
    return list ? list->background : CLR_NONE;
}

BOOL ImageList_SetOverlayImage(HIMAGELIST handle, int image, int overlay)
{
    auto list = Lookup(handle);
    if (!list || overlay < 1 || overlay > 15)
        return FALSE;
    // The image index is not checked here; ImageList_DrawEx skips an out-of-range one.
    list->overlays[overlay] = image;
    return TRUE;
}

BOOL ImageList_GetImageInfo(HIMAGELIST handle, int index, IMAGEINFO* info)
{
    auto list = Lookup(handle);
    if (!list || !info || index < 0 || index >= static_cast<int>(list->entries.size()))
        return FALSE;
    // The strips are rebuilt from the entries each time they are asked for.
    int count = static_cast<int>(list->entries.size());
    // Deleting the previous strips invalidates handles returned by earlier calls.
    if (list->stripImage)
        DeleteObject(list->stripImage);
    if (list->stripMask)
        DeleteObject(list->stripMask);
    // Both strips hold every cell side by side, cell i at columns i * width to (i + 1) * width;
    // the image strip keeps the alpha byte.
    auto image = NewBitmap(list->width * count, list->height, 32);
    auto mask = NewBitmap(list->width * count, list->height, 1);
    for (int i = 0; i < count; ++i)
        for (int y = 0; y < list->height; ++y)
            for (int x = 0; x < list->width; ++x) {
                image->surface->Row(y)[i * list->width + x] = list->entries[static_cast<size_t>(i)].image->At(x, y);
                mask->surface->Row(y)[i * list->width + x] = list->entries[static_cast<size_t>(i)].mask->At(x, y);
            }
    list->stripImage = static_cast<HBITMAP>(AddGdiObject(image));
    // Without ILC_MASK the mask strip is built but never registered, and hbmMask is null.
    list->stripMask = list->HasMask() ? static_cast<HBITMAP>(AddGdiObject(mask)) : nullptr;
    info->hbmImage = list->stripImage;
    info->hbmMask = list->stripMask;
    // The cell's place in the strip: index 2 of a 16-wide list gives left 32 and right 48.
    info->rcImage = RECT{index * list->width, 0, (index + 1) * list->width, list->height};
    return TRUE;
}

HIMAGELIST ImageList_Duplicate(HIMAGELIST handle)
{
    auto list = Lookup(handle);
    if (!list)
        return nullptr;
    auto copy = std::make_shared<ImageListObject>();
    copy->width = list->width;
    copy->height = list->height;
    copy->flags = list->flags;
    // Copying the vector copies shared pointers, so the two lists share cell surfaces; the shown
    // functions replace whole entries rather than drawing into them. The shared flag and strip
    // handles start fresh, so the copy can be destroyed.
    copy->entries = list->entries;
    copy->background = list->background;
    std::copy(std::begin(list->overlays), std::end(list->overlays), copy->overlays);
    return static_cast<HIMAGELIST>(AddGdiObject(copy));
}

namespace platform::ui {
HIMAGELIST ImageListOfOne(HIMAGELIST handle, int index)
{
    auto list = Lookup(handle);
    if (!list || index < 0 || index >= static_cast<int>(list->entries.size()))
        return nullptr;
    // ILC_MASK is always added so the single cell keeps its transparency when drawn.
    HIMAGELIST own = ImageList_Create(list->width, list->height, list->flags | ILC_MASK, 1, 0);
    Lookup(own)->entries.push_back(list->entries[static_cast<size_t>(index)]);
    return own;
}
void MarkImageListShared(HIMAGELIST handle)
{
    // Unknown handles are ignored.
    if (auto list = Lookup(handle))
        list->shared = true;
}

} // namespace platform::ui
