/*
 * Keeps icons and cursors as table objects holding a colour surface, a one-bit mask surface, an
 * alpha flag and a hotspot. Each is built through NewIcon, which deep-copies the surfaces given to
 * it, whether from bitmaps (CreateIconIndirect), another icon (CopyIcon) or shapes drawn on a
 * memory DC (SystemIcon). DrawIconEx scales by nearest pixel and either alpha-blends the colour
 * image or applies the mask by AND and the image by XOR. System icons are cached per id and size
 * and marked stock, so DestroyIcon leaves them in place.
 */
#include "platform/gdi/Icons.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "platform/base/EnvironmentProfile.h"
#include "platform/base/LastError.h"
#include "platform/gdi/Blits.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/ImageFiles.h"
#include "platform/gdi/RasterOps.h"
#include "platform/gdi/Regions.h"
#include "platform/gdi/Shapes.h"
#include "platform/gdi/TextDrawing.h"

namespace platform::ui {

// color may be null, in which case mask holds the mask rows above the image rows in one surface
// twice as tall. NewIcon never stores both as null.
struct IconObject : GdiObject {
    IconObject() : GdiObject(GdiKind::Icon) {}
    std::shared_ptr<DibSurface> color;
    std::shared_ptr<DibSurface> mask;
    bool hasAlpha = false;
    bool isIcon = true;
    POINT hotspot{0, 0};
};

namespace {

std::shared_ptr<IconObject> LookupIcon(HICON icon) { return LookupGdi<IconObject>(icon, GdiKind::Icon); }

std::shared_ptr<DibSurface> Copy(const DibSurface& s)
{
    auto copy = std::make_shared<DibSurface>(s.Width(), s.Height(), s.IsMono());
    for (int y = 0; y < s.Height(); ++y)
        std::copy_n(s.Row(y), s.Width(), copy->Row(y));
    return copy;
}

// Each call adds a new bitmap object, so every GetIconInfo call hands out fresh handles.
HBITMAP BitmapOf(const DibSurface& s, int bits)
{
    auto bitmap = NewBitmap(s.Width(), s.Height(), bits);
    for (int y = 0; y < s.Height(); ++y)
        std::copy_n(s.Row(y), s.Width(), bitmap->surface->Row(y));
    return static_cast<HBITMAP>(AddGdiObject(bitmap));
}

} // namespace

HICON NewIcon(const IconImage& image, bool isIcon)
{
    if (!image.color && !image.mask)
        return nullptr;
    auto icon = std::make_shared<IconObject>();
    icon->color = image.color ? Copy(*image.color) : nullptr;
    icon->mask = image.mask ? Copy(*image.mask) : nullptr;
    icon->hasAlpha = image.hasAlpha;
    icon->isIcon = isIcon;
    icon->hotspot = image.hotspot;
    return static_cast<HICON>(AddGdiObject(icon));
}

bool IconSurfaces(HICON handle, std::shared_ptr<DibSurface>& color, std::shared_ptr<DibSurface>& mask, bool& hasAlpha)
{
    auto icon = LookupIcon(handle);
    if (!icon)
        return false;
    color = icon->color;
    mask = icon->mask;
    hasAlpha = icon->hasAlpha;
    return true;
}

SIZE IconSize(HICON handle)
{
    auto icon = LookupIcon(handle);
    if (!icon)
        return SIZE{0, 0};
    // A stacked monochrome surface counts half its height, so a 32x64 mask gives a 32x32 icon.
    const DibSurface* s = icon->color ? icon->color.get() : icon->mask.get();
    int height = icon->color ? s->Height() : s->Height() / 2;
    return SIZE{s->Width(), height};
}

HICON SystemIcon(ULONG_PTR id, int size)
{
    static std::mutex lock;
    static std::map<std::pair<ULONG_PTR, int>, HICON> made;
    std::lock_guard guard(lock);
    // The cache is checked under the lock before the id check, so each id and size is drawn once.
    // Ids outside 32512-32517 are not cached and give null.
    if (auto it = made.find({id, size}); it != made.end())
        return it->second;
    if (id < 32512 || id > 32517)
        return nullptr;
    // Drawn once on a transparent background: the mask is white where nothing was drawn.
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateBitmap(size, size, 1, 32, nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    // The bitmap starts filled with this key colour, and pixels still holding it after drawing
    // become transparent. No shape or letter colour here uses it.
    const COLORREF key = RGB(255, 0, 255);
    RECT all{0, 0, size, size};
    HBRUSH keyBrush = CreateSolidBrush(key);
    FillRect(dc, &all, keyBrush);
    DeleteObject(keyBrush);
    auto shape = [&](COLORREF fill, bool circle) {
        HBRUSH brush = CreateSolidBrush(fill);
        HGDIOBJ oldBrush = SelectObject(dc, brush);
        HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
        if (circle) {
            Ellipse(dc, 1, 1, size - 1, size - 1);
        } else {
            POINT triangle[3] = {{size / 2, 1}, {size - 2, size - 3}, {1, size - 3}};
            Polygon(dc, triangle, 3);
        }
        SelectObject(dc, oldPen);
        SelectObject(dc, oldBrush);
        DeleteObject(brush);
    };
    auto letter = [&](const char16_t* text, COLORREF colour) {
        LOGFONTW lf{};
        // A negative height asks for a character height of two thirds of the icon, 21 for 32
        // pixels. The text is centred at size/2 and vertically by tmHeight; for 32515 it drops
        // size/8 into the triangle's wider lower part.
        lf.lfHeight = -(size * 2 / 3);
        lf.lfWeight = FW_BOLD;
        HFONT font = CreateFontIndirectW(&lf);
        HGDIOBJ oldFont = SelectObject(dc, font);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, colour);
        SetTextAlign(dc, TA_CENTER | TA_TOP);
        TEXTMETRICW tm{};
        GetTextMetricsW(dc, &tm);
        TextOutW(dc, size / 2, (size - tm.tmHeight) / 2 + (id == 32515 ? size / 8 : 0), text, 1);
        SelectObject(dc, oldFont);
        DeleteObject(font);
    };
    switch (id) {
    case 32512: // application: a small window
    case 32517: {
        // For 32 pixels this draws a black frame {2,4,30,28}, a navy caption {3,5,29,9} and a
        // white client {3,9,29,27}.
        RECT frame{2, 4, size - 2, size - 4};
        FillRect(dc, &frame, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        RECT inside{3, 5 + size / 8, size - 3, size - 5};
        FillRect(dc, &inside, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        RECT caption{3, 5, size - 3, 5 + size / 8};
        HBRUSH blue = CreateSolidBrush(RGB(0, 0, 128));
        FillRect(dc, &caption, blue);
        DeleteObject(blue);
        break;
    }
    case 32513: shape(RGB(255, 0, 0), true); letter(u"X", RGB(255, 255, 255)); break;
    case 32514: shape(RGB(255, 255, 255), true); letter(u"?", RGB(0, 0, 255)); break;
    case 32515: shape(RGB(255, 255, 0), false); letter(u"!", RGB(0, 0, 0)); break;
    case 32516: shape(RGB(255, 255, 255), true); letter(u"i", RGB(0, 0, 255)); break;
    default: break;
    }
    IconImage image;
    auto surface = LookupBitmap(bitmap)->surface;
    image.color = std::make_shared<DibSurface>(size, size);
    image.mask = std::make_shared<DibSurface>(size, size, true);
    // Clear pixels get colour 0 over a white mask and drawn pixels keep their colour over a black
    // one. AND then XOR therefore keeps the background only where nothing was drawn.
    Pixel keyPixel = PixelFromColor(key);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            Pixel p = surface->At(x, y) & PixelMask;
            bool clear = p == keyPixel;
            image.color->Row(y)[x] = clear ? 0 : p;
            image.mask->Row(y)[x] = clear ? 0xFFFFFFu : 0u;
        }
    // These are released only after the copy loop, and NewIcon then copies the surfaces again.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    HICON icon = NewIcon(image, true);
    // Marking it stock lets DestroyIcon succeed without removing it, so the cached handle stays
    // valid.
    if (auto object = LookupIcon(icon))
        object->stock = true;
    made[{id, size}] = icon;
    return icon;
}

} // namespace platform::ui

using namespace platform::ui;

HICON CreateIconIndirect(ICONINFO* info)
{
    if (!info) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto mask = LookupBitmap(info->hbmMask);
    auto color = LookupBitmap(info->hbmColor);
    // Only the mask is required; with no colour bitmap the mask is read as the stacked monochrome
    // form.
    if (!mask) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    IconImage image;
    image.mask = mask->surface;
    if (color) {
        image.color = color->surface;
        // Alpha is assumed only for a 32-bit colour bitmap with some nonzero top byte. The break
        // ends a row and the outer condition ends the scan.
        if (color->bitsPerPixel == 32)
            for (int y = 0; y < image.color->Height() && !image.hasAlpha; ++y)
                for (int x = 0; x < image.color->Width(); ++x)
                    if (image.color->At(x, y) >> 24) {
                        image.hasAlpha = true;
                        break;
                    }
    }
    image.hotspot = POINT{static_cast<LONG>(info->xHotspot), static_cast<LONG>(info->yHotspot)};
    return NewIcon(image, info->fIcon != 0);
}

BOOL GetIconInfo(HICON handle, ICONINFO* info)
{
    auto icon = LookupIcon(handle);
    if (!icon || !info) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    info->fIcon = icon->isIcon;
    info->xHotspot = static_cast<DWORD>(icon->hotspot.x);
    info->yHotspot = static_cast<DWORD>(icon->hotspot.y);
    // These are objects separate from the icon: a 1-bit mask and a 32-bit colour bitmap.
    info->hbmMask = icon->mask ? BitmapOf(*icon->mask, 1) : nullptr;
    info->hbmColor = icon->color ? BitmapOf(*icon->color, 32) : nullptr;
    return TRUE;
}

BOOL DestroyIcon(HICON icon)
{
    auto object = LookupIcon(icon);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (object->stock)
        return TRUE;
    return RemoveGdiObject(icon) ? TRUE : FALSE;
}

BOOL DestroyCursor(HCURSOR cursor) { return DestroyIcon(cursor); }

HICON CopyIcon(HICON handle)
{
    auto icon = LookupIcon(handle);
    if (!icon)
        return nullptr;
    IconImage image;
    image.color = icon->color;
    image.mask = icon->mask;
    image.hasAlpha = icon->hasAlpha;
    image.hotspot = icon->hotspot;
    return NewIcon(image, icon->isIcon);
}

BOOL DrawIconEx(HDC dc, int x, int y, HICON handle, int width, int height, UINT, HBRUSH background, UINT flags)
{
    auto c = LookupDC(dc);
    auto icon = LookupIcon(handle);
    if (!c || !icon) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    SIZE own = IconSize(handle);
    // A zero size takes the system icon metric under DI_DEFAULTSIZE, otherwise the icon's own
    // size. Flags with neither DI_MASK nor DI_IMAGE act as DI_NORMAL.
    if (width == 0)
        width = (flags & DI_DEFAULTSIZE) ? GetSystemMetrics(SM_CXICON) : own.cx;
    if (height == 0)
        height = (flags & DI_DEFAULTSIZE) ? GetSystemMetrics(SM_CYICON) : own.cy;
    if (!(flags & DI_NORMAL))
        flags |= DI_NORMAL;
    DibSurface* d = c->Surface();
    // A DC with no surface or an icon of zero size draws nothing but still succeeds.
    if (!d || own.cx <= 0 || own.cy <= 0)
        return TRUE;
    if (background) {
        RECT r{x, y, x + width, y + height};
        FillRect(dc, &r, background);
    }
    RECT target = c->ToSurface(RECT{x, y, x + width, y + height});
    bool mono = d->IsMono();
    for (const RECT& clip : c->Clip().Rects())
        for (int ty = std::max(target.top, clip.top); ty < std::min(target.bottom, clip.bottom); ++ty)
            for (int tx = std::max(target.left, clip.left); tx < std::min(target.right, clip.right); ++tx) {
                // Nearest-pixel scaling: a 16-pixel icon drawn 32 wide maps target columns 0 and 1
                // to source column 0, and columns 2 and 3 to column 1.
                int sx = static_cast<int>(static_cast<long long>(tx - target.left) * own.cx / width);
                int sy = static_cast<int>(static_cast<long long>(ty - target.top) * own.cy / height);
                Pixel& dp = d->Row(ty)[tx];
                Pixel dst = dp & PixelMask;
                Pixel out = dst;
                // Per-channel blend with rounding that ignores the mask. Source 255 at alpha 128
                // over 0 gives (255*128 + 127) / 255 = 128, and the result's top byte is 0.
                if (icon->hasAlpha && icon->color && (flags & DI_NORMAL) == DI_NORMAL) {
                    Pixel s = icon->color->At(sx, sy);
                    unsigned a = s >> 24;
                    out = 0;
                    for (int shift = 0; shift <= 16; shift += 8) {
                        unsigned sv = (s >> shift) & 0xFF;
                        unsigned dv = (dst >> shift) & 0xFF;
                        out |= ((sv * a + dv * (255 - a) + 127) / 255) << shift;
                    }
                } else {
                    // A monochrome icon keeps its image under its mask in one bitmap twice as tall.
                    bool stacked = !icon->color;
                    Pixel m = icon->mask ? (icon->mask->At(sx, sy) & PixelMask) : 0;
                    Pixel img = stacked ? (icon->mask->At(sx, sy + own.cy) & PixelMask) : (icon->color->At(sx, sy) & PixelMask);
                    // A white mask bit keeps the destination and a black one clears it before the
                    // image is XORed in.
                    if (flags & DI_MASK)
                        out &= m;
                    if (flags & DI_IMAGE)
                        out ^= img;
                }
                dp = mono ? MonoPixel(out) : out;
            }
    return TRUE;
}

BOOL DrawIcon(HDC dc, int x, int y, HICON icon) { return DrawIconEx(dc, x, y, icon, 0, 0, 0, nullptr, DI_NORMAL | DI_DEFAULTSIZE); }
