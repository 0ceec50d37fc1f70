/*
 * An image-list object is kept as one handle per wrapper. Wrappers are registered in a per-thread
 * handle map, which drives FromHandle, Attach, Detach and the idle clean-up of temporaries. Most
 * members pass straight through to the image-list calls. Write and Read store a list in an archive
 * as a fixed header followed by one wide strip of 32-bit pixels and, when the list is masked, a
 * 1-bit mask strip. Read checks the header and every stored length before it allocates, and it
 * replaces the current list only after a new one has been built.
 */
#include "platform/framework/ImageList.h"

#include <cstring>
#include <vector>

#include "platform/base/ResourceModule.h"
#include "platform/framework/Archive.h"
#include "platform/framework/ArchiveException.h"
#include "platform/framework/DC.h"
#include "platform/framework/GdiObjects.h"
#include "platform/framework/HandleMap.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/ImageList.h"
#include "platform/gdi/ImageLoading.h"

IMPLEMENT_DYNCREATE(CImageList, CObject)

namespace {
using ImageListMap = platform::HandleMap<CImageList, HIMAGELIST, &CImageList::m_hImageList>;
ImageListMap& ThreadMap()
{
    // Each thread has its own map, so a handle is found only on the thread that attached it.
    thread_local ImageListMap map;
    return map;
}

// The archive form: "IL", a version, the list's count, growth, image size, background colour
// and flags; then the pixels of all images side by side (32-bit, top row first) and, for a
// masked list, the mask (one bit per pixel, rows padded to 16 bits), each after its length.
constexpr WORD ArchiveMagic = 0x4C49;
constexpr WORD ArchiveVersion = 0x0101;
constexpr int LargestSide = 4096; // the largest image an image list takes

// Each mask row rounds up to whole 16-bit words: a width of 20 gives 4 bytes, and a width of 16
// gives 2.
std::size_t MaskStride(int width) { return ((static_cast<std::size_t>(width) + 15) / 16) * 2; }

} // namespace

CImageList::~CImageList() { DeleteImageList(); }

CImageList* CImageList::FromHandle(HIMAGELIST list) { return ThreadMap().FromHandle(list); }

void CImageList::DeleteTempMap() { ThreadMap().DeleteTemporaries(); }

BOOL CImageList::Attach(HIMAGELIST list) { return ThreadMap().Attach(this, list); }

HIMAGELIST CImageList::Detach() { return ThreadMap().Detach(this); }

BOOL CImageList::DeleteImageList()
{
    // Without a list there is nothing to destroy, and FALSE is returned.
    if (!m_hImageList)
        return FALSE;
    // The handle leaves the map before it is destroyed, so no lookup can find a dead handle.
    return ImageList_Destroy(Detach());
}

BOOL CImageList::Create(int cx, int cy, UINT flags, int initial, int grow)
{
    return Attach(ImageList_Create(cx, cy, flags, initial, grow));
}

BOOL CImageList::Create(UINT bitmapId, int cx, int grow, COLORREF mask)
{
    CBitmap bitmap;
    if (!bitmap.LoadBitmap(bitmapId))
        return FALSE;
    BITMAP info{};
    bitmap.GetBitmap(&info);
    // The image count is the bitmap's width divided by `cx`, rounded down: a 100-pixel strip with
    // cx 16 reserves 6 images. A `cx` of zero or less stops here, before that division.
    if (cx <= 0 || !Create(cx, info.bmHeight, ILC_COLOR | ILC_MASK, info.bmWidth / cx, grow))
        return FALSE;
    return Add(&bitmap, mask) >= 0;
}

int CImageList::GetImageCount() const { return ImageList_GetImageCount(m_hImageList); }

int CImageList::Add(CBitmap* image, CBitmap* mask)
{
    return ImageList_Add(m_hImageList, image ? static_cast<HBITMAP>(image->m_hObject) : nullptr,
                         mask ? static_cast<HBITMAP>(mask->m_hObject) : nullptr);
}

int CImageList::Add(CBitmap* image, COLORREF mask)
{
    return ImageList_AddMasked(m_hImageList, image ? static_cast<HBITMAP>(image->m_hObject) : nullptr, mask);
}

int CImageList::Add(HICON icon) { return ImageList_AddIcon(m_hImageList, icon); }

BOOL CImageList::Replace(int index, CBitmap* image, CBitmap* mask)
{
    return ImageList_Replace(m_hImageList, index, image ? static_cast<HBITMAP>(image->m_hObject) : nullptr,
                             mask ? static_cast<HBITMAP>(mask->m_hObject) : nullptr);
}

int CImageList::Replace(int index, HICON icon) { return ImageList_ReplaceIcon(m_hImageList, index, icon); }

BOOL CImageList::Remove(int index) { return ImageList_Remove(m_hImageList, index); }

BOOL CImageList::Draw(CDC* dc, int index, POINT point, UINT style)
{
    // Without a DC there is nothing to draw on, and FALSE is returned.
    return dc ? ImageList_Draw(m_hImageList, index, dc->m_hDC, point.x, point.y, style) : FALSE;
}

HICON CImageList::ExtractIcon(int index) { return ImageList_GetIcon(m_hImageList, index, 0); }

COLORREF CImageList::SetBkColor(COLORREF colour) { return ImageList_SetBkColor(m_hImageList, colour); }

COLORREF CImageList::GetBkColor() const { return ImageList_GetBkColor(m_hImageList); }

BOOL CImageList::GetImageInfo(int index, IMAGEINFO* info) const
{
    return ImageList_GetImageInfo(m_hImageList, index, info);
}

BOOL CImageList::SetOverlayImage(int image, int overlay) { return ImageList_SetOverlayImage(m_hImageList, image, overlay); }

BOOL CImageList::Write(CArchive* archive)
{
    if (!archive || !m_hImageList)
        return FALSE;
    int cx = 0, cy = 0;
    ImageList_GetIconSize(m_hImageList, &cx, &cy);
    int count = GetImageCount();
    IMAGEINFO info{};
    bool masked = false;
    std::vector<DWORD> pixels;
    std::vector<BYTE> mask;
    // The pixels of all images come from the bitmap behind image 0, read as one strip `cx * count`
    // wide.
    if (count > 0 && ImageList_GetImageInfo(m_hImageList, 0, &info)) {
        int width = cx * count;
        pixels = platform::BitmapPixels32(info.hbmImage, width, cy);
        masked = info.hbmMask != nullptr;
        if (masked) {
            std::vector<DWORD> maskPixels = platform::BitmapPixels32(info.hbmMask, width, cy);
            std::size_t stride = MaskStride(width);
            mask.assign(stride * static_cast<std::size_t>(cy), 0);
            // A mask bit is set where the mask pixel has any colour in its low 24 bits. Bits run
            // from the high end of each byte, so x 0 is 0x80 and x 9 is 0x40 in byte 1.
            for (int y = 0; y < cy; ++y)
                for (int x = 0; x < width; ++x)
                    if (maskPixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] & 0xFFFFFF)
                        mask[static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x) / 8] |= static_cast<BYTE>(0x80 >> (x % 8));
        }
    }
    *archive << ArchiveMagic << ArchiveVersion << static_cast<WORD>(count) << static_cast<WORD>(4)
             << static_cast<WORD>(cx) << static_cast<WORD>(cy) << static_cast<DWORD>(GetBkColor())
             << static_cast<WORD>(ILC_COLOR32 | (masked ? ILC_MASK : 0));
    *archive << static_cast<DWORD>(pixels.size() * sizeof(DWORD));
    // An empty list writes a zero length and no pixel bytes; the growth field is always written as
    // 4.
    if (!pixels.empty())
        archive->Write(pixels.data(), static_cast<UINT>(pixels.size() * sizeof(DWORD)));
    // The mask block, with its length, appears only for masked lists, which is why Read reads it
    // only when the flags carry ILC_MASK.
    if (masked) {
        *archive << static_cast<DWORD>(mask.size());
        archive->Write(mask.data(), static_cast<UINT>(mask.size()));
    }
    return TRUE;
}

BOOL CImageList::Read(CArchive* archive)
{
    if (!archive)
        return FALSE;
    WORD magic = 0, version = 0, count = 0, grow = 0, cx = 0, cy = 0, flags = 0;
    DWORD background = 0;
    *archive >> magic >> version;
    // A wrong magic value or version stops reading after these two words, before the rest of the
    // header.
    if (magic != ArchiveMagic || version != ArchiveVersion)
        return FALSE;
    *archive >> count >> grow >> cx >> cy >> background >> flags;
    // A zero or oversized side is refused, which bounds the width as the image size times a 16-bit
    // count.
    if (cx == 0 || cy == 0 || cx > LargestSide || cy > LargestSide)
        return FALSE;
    std::size_t width = static_cast<std::size_t>(cx) * count;
    // The sizes are worked out in 64 bits: for 16x16 images and a count of 3, width 48 gives 3072
    // pixel bytes, and a mask row of 6 bytes gives 96 mask bytes.
    ULONGLONG pixelBytes = static_cast<ULONGLONG>(width) * cy * sizeof(DWORD);
    ULONGLONG maskBytes = static_cast<ULONGLONG>(MaskStride(static_cast<int>(width))) * cy;
    DWORD storedPixels = 0;
    *archive >> storedPixels;
    // The stored length must match exactly, and it must be zero when the count is zero.
    if (storedPixels != (count ? pixelBytes : 0))
        return FALSE;
    // The stored length is held against what the archive has left before any allocation.
    archive->EnsureBytesLeft(storedPixels);
    std::vector<DWORD> pixels(static_cast<std::size_t>(storedPixels / sizeof(DWORD)));
    if (storedPixels && archive->Read(pixels.data(), storedPixels) != storedPixels)
        AfxThrowArchiveException(CArchiveException::endOfFile);
    std::vector<BYTE> mask;
    bool masked = (flags & ILC_MASK) != 0;
    if (masked) {
        DWORD storedMask = 0;
        *archive >> storedMask;
        if (storedMask != (count ? maskBytes : 0))
            return FALSE;
        archive->EnsureBytesLeft(storedMask);
        mask.resize(storedMask);
        if (storedMask && archive->Read(mask.data(), storedMask) != storedMask)
            AfxThrowArchiveException(CArchiveException::endOfFile);
    }
    // The new list is built beside the old one, so any failure up to here leaves this object's
    // list untouched.
    HIMAGELIST list = ImageList_Create(cx, cy, ILC_COLOR32 | (masked ? ILC_MASK : 0), count, grow);
    if (!list)
        return FALSE;
    ImageList_SetBkColor(list, background);
    if (count) {
        BITMAPINFO info = platform::TopDown32Info(static_cast<int>(width), cy);
        void* bits = nullptr;
        // A top-down 32-bit DIB section receives the strip; if it cannot be made, the pixels are
        // dropped.
        HBITMAP image = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (image && bits)
            std::memcpy(bits, pixels.data(), pixels.size() * sizeof(DWORD));
        // A 1-bit bitmap reads its rows padded to 16 bits, which is the layout MaskStride
        // produces.
        HBITMAP maskBitmap = masked ? CreateBitmap(static_cast<int>(width), cy, 1, 1, mask.data()) : nullptr;
        ImageList_Add(list, image, maskBitmap);
        // These bitmaps are deleted here, and the list keeps only its own images made from them.
        if (image)
            DeleteObject(image);
        if (maskBitmap)
            DeleteObject(maskBitmap);
    }
    // The old list is destroyed only now, after the new one exists.
    DeleteImageList();
    return Attach(list);
}
