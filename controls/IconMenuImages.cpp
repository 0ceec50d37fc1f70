/*
 * Keeps one image list shared by every icon menu, plus a parallel list of command ids, and builds
 * the derived variants that the XP look draws. AddSharedImage appends or replaces a command's
 * image. When variants are wanted, it puts the lightened, shadow and greyscale copies right after
 * the base image, and each copy carries the same id. LoadBitmapImages fills an item's own list the
 * same way, with the base image first and the variants after it. DrawIconMenuEmbossed builds a
 * one-bit mask of the image's shape and paints it twice to give the disabled look.
 */
#include "controls/IconMenuImages.h"

#include <algorithm>

#include "controls/IconMenu.h"
#include "platform/base/EnvironmentProfile.h"
#include "platform/base/ResourceModule.h"
#include "platform/framework/GdiObjects.h"
#include "platform/gdi/Blits.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Icons.h"
#include "platform/gdi/ImageList.h"
#include "platform/gdi/ImageLoading.h"
#include "platform/gdi/Rectangles.h"
#include "platform/gdi/Shapes.h"
#include "platform/user/WindowDC.h"

namespace {

// Shared by every icon menu of the process, on the user-interface thread.
HIMAGELIST Shared = nullptr;
// Entry k is the command id of image k in Shared. A base image with variants is followed by three
// more entries of the same id, and DrawItemXP reads that run to find the variants.
std::vector<UINT> SharedIds;

constexpr int W = CIconMenu::MenuImageWidth;
constexpr int H = CIconMenu::MenuImageHeight;

// A bitmap of one menu image filled with button face, selected into its own DC.
struct ImageCanvas {
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ old = nullptr;
    COLORREF background = 0;
    // The DC and bitmap are made compatible with the screen, so the pixels read back have the
    // display's colour depth.
    ImageCanvas()
    {
        HDC screen = GetDC(nullptr);
        dc = CreateCompatibleDC(screen);
        bitmap = CreateCompatibleBitmap(screen, W, H);
        ReleaseDC(nullptr, screen);
        old = SelectObject(dc, bitmap);
        FillSolid(dc, RECT{0, 0, W, H}, GetSysColor(COLOR_BTNFACE));
        // The face as this bitmap's format stores it, which is what the pixels are compared with.
        background = GetPixel(dc, 1, 1);
    }
    // Deselects the bitmap before deleting the DC, then hands the bitmap to the caller. The
    // destructor then frees nothing.
    HBITMAP Release()
    {
        SelectObject(dc, old);
        DeleteDC(dc);
        dc = nullptr;
        HBITMAP result = bitmap;
        bitmap = nullptr;
        return result;
    }
    ~ImageCanvas()
    {
        if (dc) {
            SelectObject(dc, old);
            DeleteDC(dc);
        }
        if (bitmap)
            DeleteObject(bitmap);
    }
};

// Face pixels are left untouched, so a later ImageList_AddMasked with the button face as mask
// colour makes them transparent again. Every other pixel goes through change.
template <class Change>
HBITMAP Variant(HIMAGELIST list, int index, Change change)
{
    ImageCanvas canvas;
    ImageList_Draw(list, index, canvas.dc, 0, 0, ILD_TRANSPARENT);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            COLORREF pixel = GetPixel(canvas.dc, x, y);
            if (pixel != canvas.background)
                SetPixel(canvas.dc, x, y, change(pixel));
        }
    return canvas.Release();
}

// Only exact matches are replaced. LoadBitmapImages uses this to turn a bitmap's light grey into
// the current button face, so the default mask colour catches it.
void ReplacePixels(HBITMAP bitmap, COLORREF from, COLORREF to)
{
    BITMAP info{};
    GetObjectW(bitmap, sizeof info, &info);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    for (int y = 0; y < info.bmHeight; ++y)
        for (int x = 0; x < info.bmWidth; ++x)
            if (GetPixel(dc, x, y) == from)
                SetPixel(dc, x, y, to);
    SelectObject(dc, old);
    DeleteDC(dc);
}

// Variants are built only in the XP look and only while DerivedImagesFlag is nonzero.
bool DerivedVariantsWanted() { return CIconMenu::UsesXPStyle() && CIconMenu::DerivedImagesFlag; }

} // namespace

// Deleting the bitmaps here is enough once they are added, because an image list keeps its own
// copy of the pixels.
IconMenuVariants::~IconMenuVariants()
{
    for (HBITMAP bitmap : {lightened, shadow, greyscale})
        if (bitmap)
            DeleteObject(bitmap);
}

// Fails without touching variants when index is outside the list, so all three bitmaps stay null.
bool BuildIconMenuVariants(HIMAGELIST list, int index, IconMenuVariants& variants)
{
    if (index < 0 || index >= ImageList_GetImageCount(list))
        return false;
    COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    // In the themed XP look the shadow copy uses the plain shadow colour. Otherwise it uses the
    // shadow lightened by 0.49.
    COLORREF shadowVariant = CIconMenu::IsThemedXP() ? shadow : CIconMenu::BlendToWhite(shadow, 0.49);
    variants.lightened = Variant(list, index, [](COLORREF c) { return CIconMenu::BlendToWhite(c, 0.3); });
    variants.shadow = Variant(list, index, [&](COLORREF) { return shadowVariant; });
    // The brightness is a fraction: in whole numbers every pixel would come out as the bare shadow.
    variants.greyscale = Variant(list, index, [&](COLORREF c) {
        // For a pure red pixel, RGB(255, 0, 0), this gives 255 / 3 / 255 ≈ 0.333, so that pixel
        // becomes the shadow blended toward white by a third.
        double brightness = (GetRValue(c) + GetGValue(c) + GetBValue(c)) / 3.0 / 255.0;
        return CIconMenu::BlendToWhite(shadow, brightness);
    });
    return true;
}

// Fills the target cell with background first, because both mask passes paint only the image's
// shape.
void DrawIconMenuEmbossed(HDC dc, HIMAGELIST list, int index, int x, int y, COLORREF background)
{
    FillSolid(dc, RECT{x, y, x + W, y + H}, background);
    ImageCanvas canvas;
    ImageList_Draw(list, index, canvas.dc, 0, 0, ILD_TRANSPARENT);
    HDC maskDC = CreateCompatibleDC(canvas.dc);
    HBITMAP mask = CreateBitmap(W, H, 1, 1, nullptr);
    HGDIOBJ oldMask = SelectObject(maskDC, mask);
    SetBkColor(canvas.dc, canvas.background);
    // In a colour to monochrome copy, pixels equal to the source's background colour become white
    // and all others black, so the image's shape ends up as the black bits.
    BitBlt(maskDC, 0, 0, W, H, canvas.dc, 0, 0, SRCCOPY);
    // The mask's bits turn into colours by the target's text and background colours: they must be
    // black and white for the raster operation to paint the image's shape and keep the rest.
    COLORREF oldText = SetTextColor(dc, RGB(0, 0, 0));
    COLORREF oldBack = SetBkColor(dc, RGB(255, 255, 255));
    constexpr DWORD PaintThroughMask = 0xB8074A;
    HBRUSH highlight = CreateSolidBrush(GetSysColor(COLOR_BTNHIGHLIGHT));
    HGDIOBJ oldBrush = SelectObject(dc, highlight);
    // The highlight pass is drawn one pixel down and right, then the shadow pass lands on top at
    // the true position, so the highlight shows only along the lower-right edges.
    BitBlt(dc, x + 1, y + 1, W, H, maskDC, 0, 0, PaintThroughMask);
    HBRUSH shadow = CreateSolidBrush(GetSysColor(COLOR_BTNSHADOW));
    SelectObject(dc, shadow);
    BitBlt(dc, x, y, W, H, maskDC, 0, 0, PaintThroughMask);
    SelectObject(dc, oldBrush);
    DeleteObject(highlight);
    DeleteObject(shadow);
    SetTextColor(dc, oldText);
    SetBkColor(dc, oldBack);
    SelectObject(maskDC, oldMask);
    DeleteObject(mask);
    DeleteDC(maskDC);
}

void FillSolid(HDC dc, const RECT& rect, COLORREF colour)
{
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

void FrameSolid(HDC dc, const RECT& rect, COLORREF colour)
{
    HBRUSH brush = CreateSolidBrush(colour);
    FrameRect(dc, &rect, brush);
    DeleteObject(brush);
}

HIMAGELIST CIconMenu::SharedImages() { return Shared; }

const std::vector<UINT>& CIconMenu::SharedImageIds() { return SharedIds; }

// Destroys the list and clears the ids together, so the two stay the same length.
void CIconMenu::ForgetSharedImages()
{
    if (Shared)
        ImageList_Destroy(Shared);
    Shared = nullptr;
    SharedIds.clear();
}

// Returns the index of the command's base image, or -1. The shared list is created on first use,
// growing one image at a time.
int CIconMenu::AddSharedImage(HIMAGELIST list, int index, UINT id)
{
    if (!Shared)
        Shared = ImageList_Create(MenuImageWidth, MenuImageHeight, ILC_COLORDDB | ILC_MASK, 1, 1);
    if (!Shared || !list || index < 0 || index >= ImageList_GetImageCount(list))
        return -1;
    // Taking the image as an icon carries its mask along, so ImageList_ReplaceIcon can add or
    // overwrite it with transparency intact.
    HICON icon = ImageList_GetIcon(list, index, ILD_NORMAL);
    if (!icon)
        return -1;
    IconMenuVariants variants;
    bool derived = DerivedVariantsWanted() && BuildIconMenuVariants(list, index, variants);
    COLORREF face = GetSysColor(COLOR_BTNFACE);
    int result = -1;
    // An id already present is replaced in place, keeping its index so items that stored it still
    // point at the right image.
    auto at = std::find(SharedIds.begin(), SharedIds.end(), id);
    if (at != SharedIds.end()) {
        auto i = static_cast<std::size_t>(at - SharedIds.begin());
        ImageList_ReplaceIcon(Shared, static_cast<int>(i), icon);
        result = static_cast<int>(i);
        // Variants are overwritten only when the slots after the base carry the same id. For
        // example, with ids {7, 7, 7, 7, 9}, re-adding 7 rewrites slots 0 to 3, while for {7, 9}
        // the slot after 7 belongs to command 9 and is left alone.
        if (derived && i + 3 < SharedIds.size() && SharedIds[i + 1] == id && SharedIds[i + 2] == id) {
            int k = static_cast<int>(i) + 1;
            for (HBITMAP bitmap : {variants.lightened, variants.shadow, variants.greyscale}) {
                // Each variant bitmap goes through a one-image list to become a masked icon, since
                // ImageList_ReplaceIcon overwrites a slot only from an icon.
                HIMAGELIST one = ImageList_Create(MenuImageWidth, MenuImageHeight, ILC_COLORDDB | ILC_MASK, 1, 1);
                ImageList_AddMasked(one, bitmap, face);
                HICON variantIcon = ImageList_GetIcon(one, 0, ILD_NORMAL);
                ImageList_ReplaceIcon(Shared, k++, variantIcon);
                DestroyIcon(variantIcon);
                ImageList_Destroy(one);
            }
        }
    } else {
        result = ImageList_ReplaceIcon(Shared, -1, icon);
        if (result >= 0) {
            // The id is recorded only when the image was added, which keeps SharedIds aligned with
            // the list.
            SharedIds.push_back(id);
            if (derived) {
                for (HBITMAP bitmap : {variants.lightened, variants.shadow, variants.greyscale}) {
                    // Appended straight after the base in the order lightened, shadow, greyscale,
                    // which gives the offsets +1, +2 and +3 that DrawItemXP draws from.
                    ImageList_AddMasked(Shared, bitmap, face);
                    SharedIds.push_back(id);
                }
            }
        }
    }
    DestroyIcon(icon);
    return result;
}

// Adds one image to an item's own list. In icon mode, resource is taken as an icon handle.
// Otherwise it is a bitmap resource id, masked by m_BitmapBackground when UseBitmapBackground is
// set and by the button face otherwise.
bool CIconMenu::LoadBitmapImages(HIMAGELIST list, UINT_PTR resource)
{
    if (!list)
        return false;
    if (ImagesAreIcons) {
        if (ImageList_ReplaceIcon(list, -1, reinterpret_cast<HICON>(resource)) < 0)
            return false;
    } else {
        auto id = static_cast<UINT>(resource);
        HBITMAP bitmap = LoadBitmapW(nullptr, MAKEINTRESOURCEW(id));
        if (!bitmap)
            return false;
        COLORREF maskColour = UseBitmapBackground ? m_BitmapBackground : GetSysColor(COLOR_BTNFACE);
        BITMAP info{};
        GetObjectW(bitmap, sizeof info, &info);
        // Bitmaps of at most 4 bits per pixel are reloaded with their standard button colours
        // mapped to the system colours. If that reload fails, the first bitmap is kept.
        if (info.bmBitsPixel <= 4) {
            CBitmap mapped;
            if (mapped.LoadMappedBitmap(id)) {
                DeleteObject(bitmap);
                bitmap = static_cast<HBITMAP>(mapped.Detach());
            }
        } else {
            ReplacePixels(bitmap, RGB(192, 192, 192), GetSysColor(COLOR_BTNFACE));
        }
        int added = ImageList_AddMasked(list, bitmap, maskColour);
        // The list holds its own copy, so the loaded bitmap is freed whether or not adding worked.
        DeleteObject(bitmap);
        if (added < 0)
            return false;
    }
    // Variants are built from image 0. When the list started empty, they land at 1 to 3, the
    // layout DrawItemXP assumes for an own list of four or more images.
    if (DerivedVariantsWanted()) {
        IconMenuVariants variants;
        if (BuildIconMenuVariants(list, 0, variants)) {
            COLORREF face = GetSysColor(COLOR_BTNFACE);
            for (HBITMAP bitmap : {variants.lightened, variants.shadow, variants.greyscale})
                ImageList_AddMasked(list, bitmap, face);
        }
    }
    return true;
}
