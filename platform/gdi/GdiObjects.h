#pragma once
// Drawing objects behind their handles: pens, brushes, fonts, bitmaps, regions, palettes, device
// contexts, icons and image lists. The handle table is locked; an object itself is used by one
// thread at a time, as on Windows (a device context belongs to the thread that drew with it).

#include <memory>
#include <vector>

#include "platform/gdi/DibSurface.h"
#include "platform/gdi/Region.h"

// Pens and brushes.
HPEN CreatePen(int style, int width, COLORREF color);
HPEN CreatePenIndirect(const LOGPEN* pen);
HPEN ExtCreatePen(DWORD style, DWORD width, const LOGBRUSH* brush, DWORD styleCount, const DWORD* styles);
HBRUSH CreateSolidBrush(COLORREF color);
HBRUSH CreateHatchBrush(int hatch, COLORREF color);
HBRUSH CreatePatternBrush(HBITMAP bitmap);
HBRUSH CreateBrushIndirect(const LOGBRUSH* brush);
HBRUSH GetSysColorBrush(int index);
HGDIOBJ GetStockObject(int index);
BOOL DeleteObject(HGDIOBJ object);
int GetObjectW(HGDIOBJ object, int size, LPVOID buffer);
DWORD GetObjectType(HGDIOBJ object);
// Fonts.
HFONT CreateFontW(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                  DWORD quality, DWORD pitchAndFamily, LPCWSTR face);
HFONT CreateFontIndirectW(const LOGFONTW* font);
// Bitmaps.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD offset);
HBITMAP CreateDIBitmap(HDC dc, const BITMAPINFOHEADER* header, DWORD init, const void* bits, const BITMAPINFO* info, UINT usage);
int GetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, LPVOID bits, BITMAPINFO* info, UINT usage);
int SetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, const void* bits, const BITMAPINFO* info, UINT usage);
LONG GetBitmapBits(HBITMAP bitmap, LONG size, LPVOID bits);
BOOL GetBitmapDimensionEx(HBITMAP bitmap, LPSIZE size);
BOOL GdiFlush();

namespace platform::ui {

enum class GdiKind { Pen, Brush, Font, Bitmap, Region, Palette, DC, Icon, ImageList };

struct GdiObject {
    explicit GdiObject(GdiKind k) : kind(k) {}
    virtual ~GdiObject() = default;
    GdiKind kind;
    bool stock = false;
};

struct PenObject : GdiObject {
    PenObject() : GdiObject(GdiKind::Pen) {}
    UINT style = PS_SOLID; // PS_STYLE_MASK part
    int width = 1;
    COLORREF color = 0;
    bool geometric = false;
};

struct BrushObject : GdiObject {
    BrushObject() : GdiObject(GdiKind::Brush) {}
    UINT style = BS_SOLID;
    COLORREF color = 0;
    int hatch = 0;
    // A pattern brush keeps its own copy of the bitmap's pixels.
    std::shared_ptr<DibSurface> pattern;
};

struct FontObject : GdiObject {
    FontObject() : GdiObject(GdiKind::Font) {}
    LOGFONTW logFont{};
};

struct DeviceContext;

struct BitmapObject : GdiObject {
    BitmapObject() : GdiObject(GdiKind::Bitmap) {}
    std::shared_ptr<DibSurface> surface;
    int bitsPerPixel = 32;
    bool dibSection = false;
    bool topDown = false;
    std::vector<Pixel> dibBits; // a DIB section's memory (32 bits)
    DeviceContext* selectedInto = nullptr;
};

struct RegionObject : GdiObject {
    RegionObject() : GdiObject(GdiKind::Region) {}
    Region region;
};

// A handle for a new object; the table keeps it until DeleteObject (stock objects stay).
HGDIOBJ AddGdiObject(std::shared_ptr<GdiObject> object);
std::shared_ptr<GdiObject> LookupGdiObject(HGDIOBJ handle);
template <class T>
std::shared_ptr<T> LookupGdi(HGDIOBJ handle, GdiKind kind)
{
    auto object = LookupGdiObject(handle);
    if (!object || object->kind != kind)
        return nullptr;
    return std::static_pointer_cast<T>(object);
}
inline std::shared_ptr<PenObject> LookupPen(HGDIOBJ h) { return LookupGdi<PenObject>(h, GdiKind::Pen); }
inline std::shared_ptr<BrushObject> LookupBrush(HGDIOBJ h) { return LookupGdi<BrushObject>(h, GdiKind::Brush); }
inline std::shared_ptr<FontObject> LookupFont(HGDIOBJ h) { return LookupGdi<FontObject>(h, GdiKind::Font); }
inline std::shared_ptr<BitmapObject> LookupBitmap(HGDIOBJ h) { return LookupGdi<BitmapObject>(h, GdiKind::Bitmap); }
inline std::shared_ptr<RegionObject> LookupRegion(HGDIOBJ h) { return LookupGdi<RegionObject>(h, GdiKind::Region); }
// Removes a non-stock object from the table; false when it is not there.
bool RemoveGdiObject(HGDIOBJ handle);
size_t LiveGdiObjectCount();

// A bitmap object over a fresh surface (white for monochrome, black otherwise, as Windows).
std::shared_ptr<BitmapObject> NewBitmap(int width, int height, int bitsPerPixel);
// The 1x1 monochrome bitmap every memory device context starts with.
HBITMAP DefaultBitmap();
// An 8x8 monochrome surface of a hatch style (black lines on white).
std::shared_ptr<DibSurface> HatchPattern(int hatch);

} // namespace platform::ui
