/*
 * Keeps pens, brushes, fonts, bitmaps, palettes and other drawing objects in one process-wide
 * table of shared objects, and implements the Windows creation and query calls on top of it. A
 * handle encodes a slot index and a generation. AddGdiObject stores an object and makes its
 * handle, LookupGdiObject turns a handle back into a shared pointer, and RemoveGdiObject empties
 * the slot and bumps the generation so old handles stop resolving. Stock objects are built on
 * first use and flagged so deletion leaves them in place. Bitmaps draw on a DibSurface whatever
 * depth they report, and the DIB calls convert rows on the way in and out.
 */
#include "platform/gdi/GdiObjects.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/base/EnvironmentProfile.h"
#include "platform/base/LastError.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/DibFormats.h"
#include "platform/gdi/ScreenSurface.h"

namespace platform::ui {

namespace {

// Slots indexed by the handle, with a generation count so a deleted handle is not taken for
// the object that reuses its slot. Handles stay above 0xFFFF, clear of the small numbers that
// stand for system colours.
struct Table {
    std::mutex lock; // guards slots and free
    // The generation counts how often the slot has been emptied. Only its low eight bits reach the
    // handle.
    struct Slot {
        std::shared_ptr<GdiObject> object;
        ULONG_PTR generation = 0;
    };
    std::vector<Slot> slots;
    // Indices of empty slots, reused last-freed first.
    std::vector<size_t> free;
};
constexpr int GenerationBits = 8;
constexpr ULONG_PTR FirstIndex = 0x100;

// The index, offset by 0x100, sits above the eight generation bits. Index 5 with generation 3
// gives 0x10503, and index 0 gives the lowest handle, 0x10000.
ULONG_PTR HandleOf(size_t index, ULONG_PTR generation)
{
    return ((index + FirstIndex) << GenerationBits) | (generation & ((1u << GenerationBits) - 1));
}

// The slot a handle names, or nullptr.
Table::Slot* SlotOf(Table& t, HGDIOBJ handle)
{
    auto value = reinterpret_cast<ULONG_PTR>(handle);
    ULONG_PTR high = value >> GenerationBits;
    // A value whose upper part is below 0x100 is never a table handle; this covers every value
    // below 0x10000.
    if (high < FirstIndex)
        return nullptr;
    size_t index = high - FirstIndex;
    if (index >= t.slots.size())
        return nullptr;
    Table::Slot& slot = t.slots[index];
    // A handle is rejected when its slot is empty or its generation no longer matches. Generations
    // are compared modulo 256.
    if (!slot.object || (slot.generation & ((1u << GenerationBits) - 1)) != (value & ((1u << GenerationBits) - 1)))
        return nullptr;
    return &slot;
}

Table& Objects()
{
    static Table* table = new Table; // lives until exit: objects may be released from any thread
    return *table;
}

HGDIOBJ AddStock(std::shared_ptr<GdiObject> object)
{
    // The stock flag makes DeleteObject report success without removing the object, and makes
    // RemoveGdiObject refuse it.
    object->stock = true;
    return AddGdiObject(std::move(object));
}

std::shared_ptr<PenObject> MakePen(UINT style, int width, COLORREF color)
{
    auto pen = std::make_shared<PenObject>();
    pen->style = style & PS_STYLE_MASK;
    pen->geometric = (style & PS_GEOMETRIC) != 0;
    // A width of 0 or less becomes 1, and the colour keeps only its low 24 bits.
    pen->width = std::max(width, 1);
    pen->color = color & 0xFFFFFF;
    return pen;
}

std::shared_ptr<BrushObject> MakeSolid(COLORREF color)
{
    auto brush = std::make_shared<BrushObject>();
    brush->color = color & 0xFFFFFF;
    return brush;
}

LOGFONTW MakeLogFont(int height, int weight, bool fixed, const char16_t* face)
{
    LOGFONTW lf{};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfPitchAndFamily = fixed ? (FIXED_PITCH | FF_MODERN) : (VARIABLE_PITCH | FF_SWISS);
    // The name is copied without its terminator, because the zeroed record supplies one. So the
    // name must be shorter than LF_FACESIZE.
    std::char_traits<char16_t>::copy(lf.lfFaceName, face, std::char_traits<char16_t>::length(face));
    return lf;
}

// Stock handles are indexed by the GetStockObject numbers up to DC_PEN. The per-colour brushes and
// the default bitmap are kept beside them.
struct Stock {
    HGDIOBJ objects[DC_PEN + 1]{};
    HBRUSH sysBrushes[COLOR_COUNT]{};
    COLORREF sysBrushColours[COLOR_COUNT]{};
    HBITMAP defaultBitmap = nullptr;
};

Stock& Stocks()
{
    // Built once, on the first request. Each stock object gets a table handle like any other
    // object.
    static Stock* stock = [] {
        auto* s = new Stock;
        s->objects[WHITE_BRUSH] = AddStock(MakeSolid(RGB(255, 255, 255)));
        s->objects[LTGRAY_BRUSH] = AddStock(MakeSolid(RGB(192, 192, 192)));
        s->objects[GRAY_BRUSH] = AddStock(MakeSolid(RGB(128, 128, 128)));
        s->objects[DKGRAY_BRUSH] = AddStock(MakeSolid(RGB(64, 64, 64)));
        s->objects[BLACK_BRUSH] = AddStock(MakeSolid(RGB(0, 0, 0)));
        auto hollow = std::make_shared<BrushObject>();
        hollow->style = BS_NULL;
        s->objects[NULL_BRUSH] = AddStock(hollow);
        s->objects[WHITE_PEN] = AddStock(MakePen(PS_SOLID, 1, RGB(255, 255, 255)));
        s->objects[BLACK_PEN] = AddStock(MakePen(PS_SOLID, 1, RGB(0, 0, 0)));
        s->objects[NULL_PEN] = AddStock(MakePen(PS_NULL, 1, 0));
        s->objects[DC_BRUSH] = AddStock(MakeSolid(RGB(255, 255, 255)));
        s->objects[DC_PEN] = AddStock(MakePen(PS_SOLID, 1, RGB(0, 0, 0)));
        auto font = [](LOGFONTW lf) {
            auto f = std::make_shared<FontObject>();
            f->logFont = lf;
            return AddStock(f);
        };
        s->objects[OEM_FIXED_FONT] = font(MakeLogFont(12, FW_NORMAL, true, u"Terminal"));
        s->objects[ANSI_FIXED_FONT] = font(MakeLogFont(12, FW_NORMAL, true, u"Courier"));
        s->objects[ANSI_VAR_FONT] = font(MakeLogFont(12, FW_NORMAL, false, u"MS Sans Serif"));
        s->objects[SYSTEM_FONT] = font(MakeLogFont(16, FW_BOLD, false, u"System"));
        // Both indices give the same handle.
        s->objects[DEVICE_DEFAULT_FONT] = s->objects[SYSTEM_FONT];
        s->objects[SYSTEM_FIXED_FONT] = font(MakeLogFont(16, FW_NORMAL, true, u"Fixedsys"));
        s->objects[DEFAULT_GUI_FONT] = font(MakeLogFont(-11, FW_NORMAL, false, u"MS Shell Dlg"));
        auto palette = std::make_shared<GdiObject>(GdiKind::Palette);
        s->objects[DEFAULT_PALETTE] = AddStock(palette);
        // The 1 by 1 monochrome default bitmap is reachable only through DefaultBitmap, not
        // GetStockObject.
        auto bitmap = NewBitmap(1, 1, 1);
        s->defaultBitmap = static_cast<HBITMAP>(AddStock(bitmap));
        return s;
    }();
    return *stock;
}

std::shared_ptr<DibSurface> CopySurface(const DibSurface& from, bool mono)
{
    auto copy = std::make_shared<DibSurface>(from.Width(), from.Height(), mono);
    for (int y = 0; y < from.Height(); ++y)
        std::copy_n(from.Row(y), from.Width(), copy->Row(y));
    return copy;
}

} // namespace

HGDIOBJ AddGdiObject(std::shared_ptr<GdiObject> object)
{
    Table& t = Objects();
    std::lock_guard guard(t.lock);
    size_t index;
    // A freed slot is reused before the table grows. Its generation was bumped on removal, so slot
    // 5 freed at generation 3 comes back as handle 0x10504, not its old handle.
    if (!t.free.empty()) {
        index = t.free.back();
        t.free.pop_back();
    } else {
        index = t.slots.size();
        t.slots.emplace_back();
    }
    Table::Slot& slot = t.slots[index];
    slot.object = std::move(object);
    return reinterpret_cast<HGDIOBJ>(HandleOf(index, slot.generation));
}

std::shared_ptr<GdiObject> LookupGdiObject(HGDIOBJ handle)
{
    // A null handle fails without taking the lock.
    if (!handle)
        return nullptr;
    Table& t = Objects();
    std::lock_guard guard(t.lock);
    Table::Slot* slot = SlotOf(t, handle);
    // The caller gets its own reference, so the object outlives a deletion made while the caller
    // is using it.
    return slot ? slot->object : nullptr;
}

bool RemoveGdiObject(HGDIOBJ handle)
{
    // This is declared before the guard, so it is destroyed after the guard unlocks, and the
    // object's destructor runs with the table unlocked.
    std::shared_ptr<GdiObject> doomed; // released after the lock
    Table& t = Objects();
    std::lock_guard guard(t.lock);
    Table::Slot* slot = SlotOf(t, handle);
    if (!slot || slot->object->stock)
        return false;
    doomed = std::move(slot->object);
    slot->object.reset();
    // Bumping the generation makes copies of the old handle stop resolving in SlotOf.
    ++slot->generation;
    t.free.push_back(static_cast<size_t>(slot - t.slots.data()));
    return true;
}

size_t LiveGdiObjectCount()
{
    Table& t = Objects();
    std::lock_guard guard(t.lock);
    // Stock objects count as live, because they are never freed.
    return t.slots.size() - t.free.size();
}

std::shared_ptr<BitmapObject> NewBitmap(int width, int height, int bitsPerPixel)
{
    auto bitmap = std::make_shared<BitmapObject>();
    bool mono = bitsPerPixel == 1;
    bitmap->bitsPerPixel = bitsPerPixel;
    bitmap->surface = std::make_shared<DibSurface>(width, height, mono);
    if (mono)
        bitmap->surface->Fill(0); // a new monochrome bitmap is black, as its zero bits say
    return bitmap;
}

HBITMAP DefaultBitmap() { return Stocks().defaultBitmap; }

// This is an 8 by 8 monochrome tile, white with the hatch lines set to 0. Horizontal and vertical
// lines sit on row or column 7, forward diagonals on x == y, and backward ones on x + y == 7. An
// unknown hatch leaves the tile all white.
std::shared_ptr<DibSurface> HatchPattern(int hatch)
{
    auto s = std::make_shared<DibSurface>(8, 8, true);
    s->Fill(0xFFFFFF);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            bool on = false;
            switch (hatch) {
            case HS_HORIZONTAL: on = y == 7; break;
            case HS_VERTICAL: on = x == 7; break;
            case HS_FDIAGONAL: on = x == y; break;
            case HS_BDIAGONAL: on = x + y == 7; break;
            case HS_CROSS: on = x == 7 || y == 7; break;
            case HS_DIAGCROSS: on = x == y || x + y == 7; break;
            default: break;
            }
            if (on)
                s->Row(y)[x] = 0;
        }
    return s;
}

} // namespace platform::ui

using namespace platform::ui;

HPEN CreatePen(int style, int width, COLORREF color)
{
    // Only the line-style bits are checked, and any style beyond PS_INSIDEFRAME fails.
    if ((static_cast<UINT>(style) & PS_STYLE_MASK) > PS_INSIDEFRAME) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // The dash check below uses the width as given, so a width of 0, which MakePen turns into 1,
    // keeps its dashes.
    auto pen = MakePen(static_cast<UINT>(style), width, color);
    // Only thin pens are styled; wider ones draw solid.
    if (width > 1 && pen->style >= PS_DASH && pen->style <= PS_DASHDOTDOT)
        pen->style = PS_SOLID;
    return static_cast<HPEN>(AddGdiObject(pen));
}

HPEN CreatePenIndirect(const LOGPEN* pen)
{
    if (!pen) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // Only the x part of lopnWidth carries the width.
    return CreatePen(static_cast<int>(pen->lopnStyle), pen->lopnWidth.x, pen->lopnColor);
}

HPEN ExtCreatePen(DWORD style, DWORD width, const LOGBRUSH* brush, DWORD, const DWORD*)
{
    if (!brush) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // The dash array and the brush's hatch are ignored. The pen takes the brush's colour, and a
    // hollow brush makes a null pen.
    auto pen = MakePen(style, static_cast<int>(width), brush->lbColor);
    if (brush->lbStyle == BS_NULL)
        pen->style = PS_NULL;
    return static_cast<HPEN>(AddGdiObject(pen));
}

HBRUSH CreateSolidBrush(COLORREF color) { return static_cast<HBRUSH>(AddGdiObject(MakeSolid(color))); }

HBRUSH CreateHatchBrush(int hatch, COLORREF color)
{
    if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto brush = MakeSolid(color);
    brush->style = BS_HATCHED;
    brush->hatch = hatch;
    // The tile marks where the hatch goes, and the colour is kept separately in color.
    brush->pattern = HatchPattern(hatch);
    return static_cast<HBRUSH>(AddGdiObject(brush));
}

HBRUSH CreatePatternBrush(HBITMAP bitmap)
{
    auto source = LookupBitmap(bitmap);
    // A missing bitmap, or one with an empty side, gives no brush.
    if (!source || source->surface->Width() == 0 || source->surface->Height() == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto brush = std::make_shared<BrushObject>();
    brush->style = BS_PATTERN;
    // The brush gets its own copy of the pixels, so later drawing on the bitmap leaves the brush
    // unchanged.
    brush->pattern = CopySurface(*source->surface, source->surface->IsMono());
    return static_cast<HBRUSH>(AddGdiObject(brush));
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* brush)
{
    if (!brush) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    switch (brush->lbStyle) {
    case BS_SOLID: return CreateSolidBrush(brush->lbColor);
    // A hollow brush is the stock one, not a new object, so deleting it does nothing.
    case BS_NULL: return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    case BS_HATCHED: return CreateHatchBrush(static_cast<int>(brush->lbHatch), brush->lbColor);
    // For a pattern brush, lbHatch carries the bitmap handle.
    case BS_PATTERN: return CreatePatternBrush(reinterpret_cast<HBITMAP>(brush->lbHatch));
    default: SetLastError(ERROR_INVALID_PARAMETER); return nullptr;
    }
}

HBRUSH GetSysColorBrush(int index)
{
    // Out-of-range indices return null without setting the last error.
    if (index < 0 || index >= COLOR_COUNT)
        return nullptr;
    // One stock brush per colour index; it follows the profile's colour when that changes.
    static std::mutex lock;
    std::lock_guard guard(lock);
    Stock& s = Stocks();
    COLORREF colour = GetSysColor(index);
    // The brush is made on the first request and then kept. If the profile's colour has changed
    // since the last call, the same object is recoloured, so handles given out earlier draw in the
    // new colour from then on.
    if (!s.sysBrushes[index]) {
        s.sysBrushes[index] = static_cast<HBRUSH>(AddStock(MakeSolid(colour)));
    } else if (s.sysBrushColours[index] != colour) {
        if (auto brush = LookupBrush(s.sysBrushes[index]))
            brush->color = colour;
    }
    s.sysBrushColours[index] = colour;
    return s.sysBrushes[index];
}

HGDIOBJ GetStockObject(int index)
{
    // Slot 9 is never filled in Stocks, so it is rejected like an out-of-range index.
    if (index < 0 || index > DC_PEN || index == 9)
        return nullptr;
    return Stocks().objects[index];
}

BOOL DeleteObject(HGDIOBJ object)
{
    auto found = LookupGdiObject(object);
    // Device contexts share this table but are not deleted through this call.
    if (!found || found->kind == GdiKind::DC) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // Deleting a stock object succeeds and leaves it in place.
    if (found->stock)
        return TRUE;
    // A bitmap stays while a device context has it selected.
    if (found->kind == GdiKind::Bitmap && static_cast<BitmapObject&>(*found).selectedInto)
        return FALSE;
    return RemoveGdiObject(object) ? TRUE : FALSE;
}

DWORD GetObjectType(HGDIOBJ object)
{
    auto found = LookupGdiObject(object);
    if (!found) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    switch (found->kind) {
    case GdiKind::Pen: return OBJ_PEN;
    case GdiKind::Brush: return OBJ_BRUSH;
    case GdiKind::Font: return OBJ_FONT;
    case GdiKind::Bitmap: return OBJ_BITMAP;
    case GdiKind::Region: return OBJ_REGION;
    case GdiKind::Palette: return OBJ_PAL;
    // Every device context in the table is reported as a memory context.
    case GdiKind::DC: return OBJ_MEMDC;
    default: return 0;
    }
}

int GetObjectW(HGDIOBJ object, int size, LPVOID buffer)
{
    auto found = LookupGdiObject(object);
    if (!found) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    // With no buffer, the result is the record's full size. Otherwise the copy is the smaller of
    // the buffer size and the record, and that count is returned, so a short buffer gets a
    // truncated record.
    auto give = [&](const void* record, int bytes) {
        if (!buffer)
            return bytes;
        int n = std::min(size, bytes);
        if (n <= 0)
            return 0;
        std::memcpy(buffer, record, static_cast<size_t>(n));
        return n;
    };
    switch (found->kind) {
    case GdiKind::Pen: {
        auto& pen = static_cast<PenObject&>(*found);
        // The pen's width goes in the x part, and y stays 0.
        LOGPEN lp{pen.style, POINT{pen.width, 0}, pen.color};
        return give(&lp, sizeof lp);
    }
    case GdiKind::Brush: {
        auto& brush = static_cast<BrushObject&>(*found);
        LOGBRUSH lb{brush.style, brush.color, static_cast<ULONG_PTR>(brush.hatch)};
        return give(&lb, sizeof lb);
    }
    case GdiKind::Font: return give(&static_cast<FontObject&>(*found).logFont, sizeof(LOGFONTW));
    case GdiKind::Bitmap: {
        auto& bitmap = static_cast<BitmapObject&>(*found);
        DIBSECTION ds{};
        ds.dsBm.bmWidth = bitmap.surface->Width();
        ds.dsBm.bmHeight = bitmap.surface->Height();
        ds.dsBm.bmPlanes = 1;
        ds.dsBm.bmBitsPixel = static_cast<WORD>(bitmap.bitsPerPixel);
        // A DIB section reports its DIB row size. Any other bitmap reports rows padded to 16 bits,
        // so 10 pixels take 2 bytes at 1 bit and 40 bytes at 32 bits.
        ds.dsBm.bmWidthBytes = bitmap.dibSection ? static_cast<LONG>(DibStride(ds.dsBm.bmWidth, bitmap.bitsPerPixel))
                                                 : ((ds.dsBm.bmWidth * bitmap.bitsPerPixel + 15) / 16) * 2;
        if (bitmap.dibSection) {
            ds.dsBm.bmBits = bitmap.dibBits.data();
            ds.dsBmih.biSize = sizeof(BITMAPINFOHEADER);
            ds.dsBmih.biWidth = ds.dsBm.bmWidth;
            ds.dsBmih.biHeight = bitmap.topDown ? -ds.dsBm.bmHeight : ds.dsBm.bmHeight;
            ds.dsBmih.biPlanes = 1;
            ds.dsBmih.biBitCount = ds.dsBm.bmBitsPixel;
            ds.dsBmih.biSizeImage = static_cast<DWORD>(ds.dsBm.bmWidthBytes * ds.dsBm.bmHeight);
            // The full DIBSECTION is copied only when the buffer can hold it. Smaller buffers, and
            // bitmaps that are not DIB sections, get only the BITMAP part.
            if (size >= static_cast<int>(sizeof(DIBSECTION)))
                return give(&ds, sizeof ds);
        }
        return give(&ds.dsBm, sizeof(BITMAP));
    }
    case GdiKind::Palette: {
        // A palette reports only an entry count of 20.
        WORD entries = 20;
        return give(&entries, sizeof entries);
    }
    default: SetLastError(ERROR_INVALID_HANDLE); return 0;
    }
}

HFONT CreateFontW(int height, int width, int escapement, int orientation, int weight, DWORD italic, DWORD underline,
                  DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                  DWORD pitchAndFamily, LPCWSTR face)
{
    LOGFONTW lf{};
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfEscapement = escapement;
    lf.lfOrientation = orientation;
    lf.lfWeight = weight;
    lf.lfItalic = static_cast<BYTE>(italic);
    lf.lfUnderline = static_cast<BYTE>(underline);
    lf.lfStrikeOut = static_cast<BYTE>(strikeOut);
    lf.lfCharSet = static_cast<BYTE>(charSet);
    lf.lfOutPrecision = static_cast<BYTE>(outPrecision);
    lf.lfClipPrecision = static_cast<BYTE>(clipPrecision);
    lf.lfQuality = static_cast<BYTE>(quality);
    lf.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
    // At most LF_FACESIZE - 1 characters are copied, and the zeroed record ends the name.
    if (face)
        for (int i = 0; i < LF_FACESIZE - 1 && face[i]; ++i)
            lf.lfFaceName[i] = face[i];
    return CreateFontIndirectW(&lf);
}

HFONT CreateFontIndirectW(const LOGFONTW* font)
{
    if (!font) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto object = std::make_shared<FontObject>();
    object->logFont = *font;
    // The last character is forced to 0, so a face name that fills the array still ends.
    object->logFont.lfFaceName[LF_FACESIZE - 1] = 0;
    return static_cast<HFONT>(AddGdiObject(object));
}

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits)
{
    // Negative sizes, any plane count other than 1, and sides above 65536 fail.
    if (width < 0 || height < 0 || planes != 1 || width > 65536 || height > 65536) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // A zero side returns the shared stock default bitmap, not a new one, so DeleteObject leaves
    // it in place.
    if (width == 0 || height == 0)
        return DefaultBitmap();
    // Only 1-bit bitmaps are monochrome, and every other depth draws on 32-bit pixels.
    int bpp = bitsPerPixel == 1 ? 1 : 32;
    auto bitmap = NewBitmap(width, height, bpp);
    if (bits) {
        // Device-dependent rows are padded to 16 bits and run top-down.
        const BYTE* src = static_cast<const BYTE*>(bits);
        // Each row is rounded up to whole 16-bit words. For example, 10 pixels need 30 bytes at 24
        // bits and 2 bytes at 1 bit.
        size_t stride = ((static_cast<size_t>(width) * bitsPerPixel + 15) / 16) * 2;
        for (int y = 0; y < height; ++y) {
            const BYTE* row = src + stride * static_cast<size_t>(y);
            Pixel* dst = bitmap->surface->Row(y);
            for (int x = 0; x < width; ++x) {
                // Monochrome bits run from the high bit, and a set bit is white. 24- and 32-bit
                // pixels are stored blue, green, red and become 0x00RRGGBB.
                if (bitsPerPixel == 1)
                    dst[x] = ((row[x >> 3] >> (7 - (x & 7))) & 1) ? 0xFFFFFFu : 0u;
                else if (bitsPerPixel == 24)
                    dst[x] = (static_cast<Pixel>(row[3 * x + 2]) << 16) | (row[3 * x + 1] << 8) | row[3 * x];
                else if (bitsPerPixel == 32)
                    dst[x] = (static_cast<Pixel>(row[4 * x + 2]) << 16) | (row[4 * x + 1] << 8) | row[4 * x];
            }
        }
    }
    // The requested depth is recorded even though the surface is 32-bit, so GetObject reports it.
    bitmap->bitsPerPixel = bitsPerPixel == 1 ? 1 : static_cast<int>(bitsPerPixel);
    return static_cast<HBITMAP>(AddGdiObject(bitmap));
}

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, UINT, void** bits, HANDLE, DWORD)
{
    // This is cleared first, so any failure leaves the caller's pointer null.
    if (bits)
        *bits = nullptr;
    if (!info) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const BITMAPINFOHEADER& h = info->bmiHeader;
    LONG width = h.biWidth;
    LONG height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    // A negative height means top-down rows, and its absolute value is the size. Sides above
    // 32768, and depths other than 1, 4, 8, 24 and 32, fail.
    if (width <= 0 || height <= 0 || width > 32768 || height > 32768 || (h.biBitCount != 32 && h.biBitCount != 24 && h.biBitCount != 1 && h.biBitCount != 4 && h.biBitCount != 8)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto bitmap = std::make_shared<BitmapObject>();
    bitmap->dibSection = true;
    bitmap->topDown = h.biHeight < 0;
    bitmap->bitsPerPixel = h.biBitCount;
    if (h.biBitCount == 32) {
        // The program's bits are the surface itself, rows in the order the header asks for.
        bitmap->dibBits.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0u);
        Pixel* base = bitmap->dibBits.data();
        // A bottom-up surface starts at the last row in memory and steps back one row at a time.
        // With width 4 and height 3, row 0 is at element 8 and row 2 at element 0.
        if (bitmap->topDown)
            bitmap->surface = std::make_shared<DibSurface>(width, height, base, width);
        else
            bitmap->surface = std::make_shared<DibSurface>(width, height, base + static_cast<size_t>(width) * (height - 1), -width);
        if (bits)
            *bits = base;
    } else {
        // Other depths draw on a 32-bit surface; their bits are a snapshot taken here.
        bitmap->surface = std::make_shared<DibSurface>(width, height, h.biBitCount == 1);
        size_t bytes = DibStride(width, h.biBitCount) * static_cast<size_t>(height);
        // The size is counted in whole 32-bit elements, so 37 bytes take 10.
        bitmap->dibBits.assign((bytes + 3) / 4, 0u);
        if (bits)
            *bits = bitmap->dibBits.data();
    }
    return static_cast<HBITMAP>(AddGdiObject(bitmap));
}

HBITMAP CreateDIBitmap(HDC dc, const BITMAPINFOHEADER* header, DWORD init, const void* bits, const BITMAPINFO* info, UINT usage)
{
    if (!header) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    LONG height = header->biHeight < 0 ? -header->biHeight : header->biHeight;
    // The bitmap is made from the header's size alone, as 1-bit or 32-bit. It is filled only when
    // CBM_INIT comes with both bits and info.
    HBITMAP bitmap = CreateBitmap(header->biWidth, height, 1, header->biBitCount == 1 ? 1 : 32, nullptr);
    if (bitmap && (init & CBM_INIT) && bits && info)
        SetDIBits(dc, bitmap, 0, static_cast<UINT>(height), bits, info, usage);
    return bitmap;
}

int SetDIBits(HDC, HBITMAP bitmap, UINT start, UINT lines, const void* bits, const BITMAPINFO* info, UINT)
{
    auto target = LookupBitmap(bitmap);
    if (!target || !bits || !info) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    DibLayout layout;
    size_t headerBytes = 0;
    // This is the length of the info block. Up to 8 bits per pixel, it has a full colour table of
    // 4 << bits bytes, 1024 for 8 bits. Otherwise it has room for three 4-byte masks.
    size_t colourBytes = info->bmiHeader.biBitCount <= 8 ? (4u << info->bmiHeader.biBitCount) : 12;
    if (!ParseDibHeader(reinterpret_cast<const BYTE*>(info), sizeof(BITMAPINFOHEADER) + colourBytes, layout, headerBytes))
        return 0;
    // The rows must be exactly as wide as the bitmap, or nothing is set.
    if (layout.width != target->surface->Width())
        return 0;
    // At most the header's height of rows is decoded into a scratch surface and then copied over.
    lines = std::min<UINT>(lines, static_cast<UINT>(layout.height));
    DibSurface rows(layout.width, static_cast<int>(lines));
    DibLayout part = layout;
    part.height = static_cast<int>(lines);
    if (!DecodeDibPixels(part, static_cast<const BYTE*>(bits), DibStride(layout.width, layout.bitsPerPixel) * lines, rows))
        return 0;
    DibSurface& s = *target->surface;
    for (UINT k = 0; k < lines; ++k) {
        // Scan line numbers count from the bottom of a bottom-up bitmap.
        int y = layout.topDown ? static_cast<int>(start + k) : layout.height - 1 - static_cast<int>(start + k);
        // For a bottom-up header of height 10 with start 0 and 3 lines, k 0 writes row 9 from
        // decoded row 2, and k 2 writes row 7 from decoded row 0. Rows outside the bitmap are
        // skipped but still counted in the result.
        int from = layout.topDown ? static_cast<int>(k) : static_cast<int>(lines) - 1 - static_cast<int>(k);
        if (y < 0 || y >= s.Height())
            continue;
        for (int x = 0; x < s.Width(); ++x)
            s.Row(y)[x] = s.IsMono() ? MonoPixel(rows.Row(from)[x]) : rows.Row(from)[x];
    }
    return static_cast<int>(lines);
}

int GetDIBits(HDC, HBITMAP bitmap, UINT start, UINT lines, LPVOID bits, BITMAPINFO* info, UINT)
{
    auto source = LookupBitmap(bitmap);
    if (!source || !info) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    BITMAPINFOHEADER& h = info->bmiHeader;
    const DibSurface& s = *source->surface;
    if (!bits) {
        // A query: describe the bitmap.
        int bpp = h.biBitCount ? h.biBitCount : source->bitsPerPixel;
        h.biWidth = s.Width();
        h.biHeight = s.Height();
        h.biPlanes = 1;
        h.biBitCount = static_cast<WORD>(bpp);
        h.biCompression = BI_RGB;
        h.biSizeImage = static_cast<DWORD>(DibStride(s.Width(), bpp) * static_cast<size_t>(s.Height()));
        return s.Height();
    }
    int bpp = h.biBitCount;
    // Rows are written only at 1, 24 or 32 bits and only at the bitmap's exact width.
    if ((bpp != 1 && bpp != 24 && bpp != 32) || h.biWidth != s.Width()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    bool topDown = h.biHeight < 0;
    if (start >= static_cast<UINT>(s.Height()))
        return 0;
    // The count is clamped to the rows left from start: with height 10, start 8 and 5 lines, 2
    // rows are copied.
    lines = std::min<UINT>(lines, static_cast<UINT>(s.Height()) - start);
    EncodeDibPixels(s, bpp, topDown, static_cast<BYTE*>(bits), static_cast<int>(start), static_cast<int>(lines));
    // A 1-bit result gets a black and a white colour entry.
    if (bpp == 1) {
        info->bmiColors[0] = RGBQUAD{0, 0, 0, 0};
        (&info->bmiColors[0])[1] = RGBQUAD{255, 255, 255, 0};
    }
    return static_cast<int>(lines);
}

LONG GetBitmapBits(HBITMAP bitmap, LONG size, LPVOID bits)
{
    auto source = LookupBitmap(bitmap);
    if (!source || !bits || size <= 0)
        return 0;
    const DibSurface& s = *source->surface;
    // Monochrome rows are padded to 16-bit words. Colour rows are 4 bytes per pixel, copied as the
    // surface holds them.
    LONG stride = s.IsMono() ? ((s.Width() + 15) / 16) * 2 : s.Width() * 4;
    auto* out = static_cast<BYTE*>(bits);
    LONG written = 0;
    // Only whole rows that fit are written. A 10-pixel-wide monochrome bitmap has 2-byte rows, so
    // a 5-byte buffer gets 2 rows and the result is 4.
    for (int y = 0; y < s.Height() && written + stride <= size; ++y, written += stride) {
        std::memset(out + written, 0, static_cast<size_t>(stride));
        for (int x = 0; x < s.Width(); ++x) {
            if (s.IsMono()) {
                // Any nonzero pixel sets its bit, high bit first.
                if (s.At(x, y))
                    out[written + (x >> 3)] |= static_cast<BYTE>(0x80 >> (x & 7));
            } else {
                Pixel p = s.At(x, y);
                std::memcpy(out + written + 4 * x, &p, 4);
            }
        }
    }
    return written;
}

BOOL GetBitmapDimensionEx(HBITMAP bitmap, LPSIZE size)
{
    // A valid bitmap always reports 0 by 0.
    if (!LookupBitmap(bitmap) || !size)
        return FALSE;
    *size = SIZE{0, 0};
    return TRUE;
}

BOOL GdiFlush()
{
    platform::ui::RunGdiFlushHook();
    return TRUE;
}

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height)
{
    auto context = LookupGdi<DeviceContext>(dc, GdiKind::DC);
    // A null context is allowed and gives a colour bitmap. Only a non-null handle that names no
    // context fails.
    if (dc && !context) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    // Compatible with what the context draws on: a memory context still holding its default
    // monochrome bitmap makes monochrome bitmaps, as on Windows.
    bool mono = context && context->IsMono();
    // A zero side gives a new 1 by 1 monochrome bitmap, whatever the context.
    if (width == 0 || height == 0)
        return CreateBitmap(1, 1, 1, 1, nullptr);
    return CreateBitmap(width, height, 1, mono ? 1 : 32, nullptr);
}
