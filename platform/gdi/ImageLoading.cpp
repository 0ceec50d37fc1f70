/*
 * Loads bitmaps, icons and cursors for LoadImageW from either a file on disk or a resource's
 * bytes, then turns them into GDI objects. Resource bytes come from a process-wide provider
 * function when one is set, otherwise from the compiled resource sets. Bitmaps are decoded by
 * ReadBmp and optionally recoloured, scaled and reduced in depth by MakeBitmap; icons are decoded
 * by ReadIcon, stretched with their mask and hotspot to the asked-for size, and handed to NewIcon.
 */
#include "platform/gdi/ImageLoading.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <mutex>

#include "platform/base/EnvironmentProfile.h"
#include "platform/base/LastError.h"
#include "platform/base/ResourceModule.h"
#include "platform/files/PathResolver.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Icons.h"
#include "platform/gdi/ImageFiles.h"

namespace platform::ui {
namespace {
// The provider may be set from any thread, so every read or write of theProvider holds this lock.
std::mutex providerLock; // guards theProvider
ImageResourceProvider theProvider;

bool ResourceBytes(HINSTANCE instance, LPCWSTR type, LPCWSTR name, std::vector<BYTE>& bytes)
{
    // The provider is copied under the lock and called after releasing it, so a slow provider
    // holds no lock and one that calls SetImageResourceProvider cannot deadlock on this
    // non-recursive mutex.
    ImageResourceProvider provider;
    {
        std::lock_guard guard(providerLock);
        provider = theProvider;
    }
    // Without a provider of its own, a program's images come from its compiled resource sets.
    if (!provider)
        return platform::ResourceAsFile(instance, type, name, bytes);
    return provider(instance, type, name, bytes);
}

bool FileBytes(LPCWSTR name, std::vector<BYTE>& bytes)
{
    // Both failures report ERROR_FILE_NOT_FOUND, but LoadImageW overwrites that with
    // ERROR_RESOURCE_NAME_NOT_FOUND.
    auto path = platform::ResolvePath(name);
    if (!path) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return false;
    }
    std::ifstream in(*path, std::ios::binary);
    if (!in) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// The classic grey shades of a bitmap become the current 3D colours.
void MapSystemColours(DibSurface& s)
{
    // Only exact matches on the three colour bytes are replaced; the top byte is ignored when
    // comparing.
    const std::pair<Pixel, int> map[] = {{0x808080, COLOR_3DSHADOW}, {0xC0C0C0, COLOR_3DFACE}, {0xDFDFDF, COLOR_3DLIGHT}};
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x)
            for (const auto& [grey, index] : map)
                if ((s.At(x, y) & 0xFFFFFF) == grey)
                    s.Row(y)[x] = PixelFromColor(GetSysColor(index));
}

// Recolours image.pixels in place before scaling. The result keeps a 1-bit or 32-bit depth, keeps
// depths below 8, and turns every other depth into 24; a 4-bit file stays 4-bit while an 8-bit one
// becomes 24-bit.
HBITMAP MakeBitmap(const BmpImage& image, UINT flags, int width, int height)
{
    DibSurface& s = *image.pixels;
    if (flags & LR_LOADTRANSPARENT) {
        // The first pixel's colour becomes the window colour.
        Pixel key = s.At(0, 0) & 0xFFFFFF;
        Pixel window = PixelFromColor(GetSysColor(COLOR_WINDOW));
        for (int y = 0; y < s.Height(); ++y)
            for (int x = 0; x < s.Width(); ++x)
                if ((s.At(x, y) & 0xFFFFFF) == key)
                    s.Row(y)[x] = window;
    }
    if (flags & LR_LOADMAP3DCOLORS)
        MapSystemColours(s);
    // A size of zero or less keeps the file's size along that axis.
    int w = width > 0 ? width : s.Width();
    int h = height > 0 ? height : s.Height();
    bool mono = (flags & LR_MONOCHROME) || image.bitsPerPixel == 1;
    auto bitmap = NewBitmap(w, h, mono ? 1 : (image.bitsPerPixel == 32 ? 32 : image.bitsPerPixel < 8 ? image.bitsPerPixel : 24));
    bitmap->surface = std::make_shared<DibSurface>(w, h, mono);
    bitmap->dibSection = (flags & LR_CREATEDIBSECTION) != 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Nearest-pixel scaling; the products are taken in 64 bits so large sizes cannot
            // overflow. A 32-wide source drawn at 16 maps column 5 to column 10.
            Pixel p = s.At(static_cast<int>(static_cast<long long>(x) * s.Width() / w), static_cast<int>(static_cast<long long>(y) * s.Height() / h));
            // Only 32-bit bitmaps keep their alpha byte.
            bitmap->surface->Row(y)[x] = mono ? MonoPixel(p) : (image.bitsPerPixel == 32 ? p : p & 0xFFFFFF);
        }
    return static_cast<HBITMAP>(AddGdiObject(bitmap));
}

// Same nearest-pixel resampling as MakeBitmap, for an icon's colour surface or, with mono set, its
// mask.
std::shared_ptr<DibSurface> Stretched(const DibSurface& s, int w, int h, bool mono)
{
    auto out = std::make_shared<DibSurface>(w, h, mono);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            out->Row(y)[x] = s.At(static_cast<int>(static_cast<long long>(x) * s.Width() / w),
                                  static_cast<int>(static_cast<long long>(y) * s.Height() / h));
    return out;
}

} // namespace

// An empty function restores loading from the compiled resource sets.
void SetImageResourceProvider(ImageResourceProvider provider)
{
    std::lock_guard guard(providerLock);
    theProvider = std::move(provider);
}

} // namespace platform::ui

using namespace platform::ui;

HANDLE LoadImageW(HINSTANCE instance, LPCWSTR name, UINT type, int width, int height, UINT flags)
{
    if (!name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (type == IMAGE_ICON || type == IMAGE_CURSOR) {
        // LR_DEFAULTSIZE fills only the dimensions given as zero, from the system icon or cursor
        // metrics.
        if ((flags & LR_DEFAULTSIZE) && width == 0)
            width = GetSystemMetrics(type == IMAGE_ICON ? SM_CXICON : SM_CXCURSOR);
        if ((flags & LR_DEFAULTSIZE) && height == 0)
            height = GetSystemMetrics(type == IMAGE_ICON ? SM_CYICON : SM_CYCURSOR);
        // A stock icon number with no module is served by SystemIcon rather than by resource
        // lookup.
        if (!instance && !(flags & LR_LOADFROMFILE) && IS_INTRESOURCE(name) && type == IMAGE_ICON)
            return SystemIcon(reinterpret_cast<ULONG_PTR>(name), width > 0 ? width : GetSystemMetrics(SM_CXICON));
    }
    std::vector<BYTE> bytes;
    bool found = (flags & LR_LOADFROMFILE)
        ? FileBytes(name, bytes)
        : ResourceBytes(instance, type == IMAGE_BITMAP ? RT_BITMAP : type == IMAGE_ICON ? RT_GROUP_ICON : RT_GROUP_CURSOR, name, bytes);
    if (!found) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    if (type == IMAGE_BITMAP) {
        BmpImage image;
        if (!ReadBmp(bytes.data(), bytes.size(), image)) {
            SetLastError(ERROR_INVALID_DATA);
            return nullptr;
        }
        return MakeBitmap(image, flags, width, height);
    }
    IconImage image;
    // A zero width or height asks ReadIcon for the largest image.
    if (!ReadIcon(bytes.data(), bytes.size(), width, height, image)) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    // The nearest size the file holds is stretched to the size asked for (a tray's 16x16 from a
    // file with only 32x32), as is its mask.
    if ((width > 0 || height > 0) && image.color) {
        int w = width > 0 ? width : image.color->Width();
        int h = height > 0 ? height : image.color->Height();
        int oldW = image.color->Width(), oldH = image.color->Height();
        if (w != oldW || h != oldH) {
            image.color = Stretched(*image.color, w, h, false);
            if (image.mask)
                image.mask = Stretched(*image.mask, w, h, true);
            // The hotspot scales with the image: a 32x32 cursor with hotspot (10, 6) stretched to
            // 16x16 gets (5, 3); max(1, ...) keeps an empty source from dividing by zero.
            image.hotspot = POINT{image.hotspot.x * w / std::max(1, oldW), image.hotspot.y * h / std::max(1, oldH)};
        }
    }
    return NewIcon(image, type == IMAGE_ICON);
}

HBITMAP LoadBitmapW(HINSTANCE instance, LPCWSTR name)
{
    // No flags: the bitmap keeps the file's own size and colours.
    return static_cast<HBITMAP>(LoadImageW(instance, name, IMAGE_BITMAP, 0, 0, 0));
}

HICON LoadIconW(HINSTANCE instance, LPCWSTR name)
{
    // LR_DEFAULTSIZE makes the icon come out at the system icon size.
    return static_cast<HICON>(LoadImageW(instance, name, IMAGE_ICON, 0, 0, LR_DEFAULTSIZE | LR_SHARED));
}
