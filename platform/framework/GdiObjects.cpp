/*
 * Wraps GDI handles in C++ objects and keeps, per thread, which object stands for which handle. An
 * object that creates or attaches a handle is its permanent owner and deletes it when destroyed.
 * FromHandle hands out a temporary wrapper for a handle nobody owns, of the class its GDI type
 * calls for; that wrapper lives until DeleteTempMap or the thread's end and never deletes the
 * handle. Attach makes a handle owned by dropping any temporary wrapper for it. The bitmap helpers
 * read and write 32-bit top-down pixels, which LoadMappedBitmap uses to swap colours.
 */
#include "platform/framework/GdiObjects.h"

#include <cstdlib>
#include <iterator>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/base/EnvironmentProfile.h"
#include "platform/base/ResourceModule.h"
#include "platform/framework/DC.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/ImageLoading.h"
#include "platform/gdi/Regions.h"
#include "platform/user/UserTypes.h"

IMPLEMENT_DYNCREATE(CGdiObject, CObject)
IMPLEMENT_DYNAMIC(CPen, CGdiObject)
IMPLEMENT_DYNAMIC(CBrush, CGdiObject)
IMPLEMENT_DYNAMIC(CFont, CGdiObject)
IMPLEMENT_DYNAMIC(CBitmap, CGdiObject)
IMPLEMENT_DYNAMIC(CRgn, CGdiObject)

namespace {

// The thread's objects by handle. A temporary wrapper is of the class its handle's kind asks
// for, so FromHandle's typed forms hand out real objects of their class.
struct GdiObjectMap {
    // Handles owned by an object through Attach.
    std::unordered_map<HGDIOBJ, CGdiObject*> permanent;
    // Wrappers made by FromHandle; each is deleted here, never by its user.
    std::unordered_map<HGDIOBJ, CGdiObject*> temporary;
    ~GdiObjectMap() { DeleteTemporaries(); }
    void DeleteTemporaries()
    {
        // Pointers are collected and the map emptied before any deletion, so no destructor runs
        // while the map is being iterated.
        std::vector<CGdiObject*> objects;
        for (auto& [handle, object] : temporary)
            objects.push_back(object);
        temporary.clear();
        for (CGdiObject* object : objects) {
            // With no handle left, the destructor's DeleteObject finds nothing to free.
            object->m_hObject = nullptr; // a wrapper never deletes what it does not own
            delete object;
        }
    }
};

GdiObjectMap& ThreadMap()
{
    // Each thread has its own map, so a handle wrapped on one thread is not found from another,
    // and a thread's temporaries go when it ends.
    thread_local GdiObjectMap map;
    return map;
}

CGdiObject* NewWrapperFor(HGDIOBJ object)
{
    switch (::GetObjectType(object)) {
    case OBJ_PEN: return new CPen;
    case OBJ_BRUSH: return new CBrush;
    case OBJ_FONT: return new CFont;
    case OBJ_BITMAP: return new CBitmap;
    case OBJ_REGION: return new CRgn;
    // Other kinds, such as palettes, get a plain CGdiObject.
    default: return new CGdiObject;
    }
}

// a * b / c rounded to the nearest, halves away from zero.
int ScaledRounded(int a, int b, int c)
{
    // The product is taken in 64 bits, so a large height times the pixels per inch does not
    // overflow int.
    long long product = static_cast<long long>(a) * b;
    long long half = c / 2;
    // Example: 3/2 gives 2 and -3/2 gives -2, since the half is added or taken away before the
    // division truncates toward zero.
    return static_cast<int>((product >= 0 ? product + half : product - half) / c);
}

DWORD PixelOf(COLORREF colour)
{
    // A COLORREF keeps red in its low byte while a 32-bit DIB pixel keeps blue there, so RGB(255,
    // 0, 0) becomes 0x00FF0000.
    return static_cast<DWORD>(GetRValue(colour)) << 16 | static_cast<DWORD>(GetGValue(colour)) << 8 | GetBValue(colour);
}

} // namespace

namespace platform {
BITMAPINFO TopDown32Info(int width, int height)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // A negative height makes the rows top-down, so pixel (x, y) is at index y * width + x.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

std::vector<DWORD> BitmapPixels32(HBITMAP bitmap, int width, int height)
{
    // Sized in size_t so width times height does not overflow int; there is one DWORD per pixel,
    // in the layout of TopDown32Info.
    std::vector<DWORD> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    BITMAPINFO info = TopDown32Info(width, height);
    // A memory DC serves only as the DC GetDIBits needs and is deleted at once.
    HDC dc = CreateCompatibleDC(nullptr);
    GetDIBits(dc, bitmap, 0, static_cast<UINT>(height), pixels.data(), &info, DIB_RGB_COLORS);
    DeleteDC(dc);
    return pixels;
}
} // namespace platform

// Deletes the handle only while this object still holds one; temporary wrappers have had theirs
// cleared.
CGdiObject::~CGdiObject() { DeleteObject(); }

CGdiObject* CGdiObject::FromHandle(HGDIOBJ object)
{
    if (!object)
        return nullptr;
    GdiObjectMap& map = ThreadMap();
    // An owner wins over a temporary for the same handle; a temporary is made only when neither
    // exists.
    if (auto found = map.permanent.find(object); found != map.permanent.end())
        return found->second;
    if (auto found = map.temporary.find(object); found != map.temporary.end())
        return found->second;
    // The returned pointer is valid only until DeleteTempMap, so callers must not keep it.
    CGdiObject* made = NewWrapperFor(object);
    made->m_hObject = object;
    map.temporary[object] = made;
    return made;
}

void CGdiObject::DeleteTempMap() { ThreadMap().DeleteTemporaries(); }

BOOL CGdiObject::Attach(HGDIOBJ object)
{
    GdiObjectMap& map = ThreadMap();
    // Refuses a null handle, a second handle for one object, and a handle another object already
    // owns. A failed Create passes null here and so reports FALSE.
    if (!object || m_hObject || map.permanent.count(object))
        return FALSE;
    // A temporary wrapper for the handle is deleted without freeing the handle, and later
    // FromHandle calls return this object. Pointers to the old wrapper must not be used after
    // this.
    if (auto temporary = map.temporary.find(object); temporary != map.temporary.end()) {
        temporary->second->m_hObject = nullptr;
        delete temporary->second;
        map.temporary.erase(temporary);
    }
    m_hObject = object;
    map.permanent[object] = this;
    return TRUE;
}

HGDIOBJ CGdiObject::Detach()
{
    HGDIOBJ object = m_hObject;
    if (object) {
        GdiObjectMap& map = ThreadMap();
        // Only this object's own entry is removed; the handle goes back to the caller, who now
        // owns it.
        if (auto found = map.permanent.find(object); found != map.permanent.end() && found->second == this)
            map.permanent.erase(found);
    }
    m_hObject = nullptr;
    return object;
}

BOOL CGdiObject::DeleteObject()
{
    HGDIOBJ object = Detach();
    // Returns FALSE when there was no handle to delete.
    return object ? ::DeleteObject(object) : FALSE;
}

int CGdiObject::GetObject(int size, LPVOID buffer) const { return ::GetObjectW(m_hObject, size, buffer); }

UINT CGdiObject::GetObjectType() const { return static_cast<UINT>(::GetObjectType(m_hObject)); }

BOOL CGdiObject::CreateStockObject(int index) { return Attach(::GetStockObject(index)); }

// If creation fails the pen simply holds no handle; the constructor reports nothing.
CPen::CPen(int style, int width, COLORREF color) { CreatePen(style, width, color); }

BOOL CPen::CreatePen(int style, int width, COLORREF color) { return Attach(::CreatePen(style, width, color)); }

BOOL CPen::CreatePenIndirect(const LOGPEN* pen) { return Attach(::CreatePenIndirect(pen)); }

CBrush::CBrush(COLORREF color) { CreateSolidBrush(color); }

BOOL CBrush::CreateSolidBrush(COLORREF color) { return Attach(::CreateSolidBrush(color)); }

BOOL CBrush::CreateHatchBrush(int index, COLORREF color) { return Attach(::CreateHatchBrush(index, color)); }

BOOL CBrush::CreatePatternBrush(CBitmap* bitmap)
{
    return bitmap ? Attach(::CreatePatternBrush(static_cast<HBITMAP>(bitmap->m_hObject))) : FALSE;
}

BOOL CBrush::CreateSysColorBrush(int index) { return Attach(::GetSysColorBrush(index)); }

BOOL CFont::CreateFontIndirect(const LOGFONTW* font) { return font ? Attach(::CreateFontIndirectW(font)) : FALSE; }

BOOL CFont::CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic, BYTE underline,
                       BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision, BYTE quality,
                       BYTE pitchAndFamily, LPCWSTR face)
{
    return Attach(::CreateFontW(height, width, escapement, orientation, weight, italic, underline, strikeOut, charSet,
                                outPrecision, clipPrecision, quality, pitchAndFamily, face));
}

BOOL CFont::CreatePointFont(int pointSize, LPCWSTR face, CDC* dc)
{
    LOGFONTW font{};
    font.lfCharSet = DEFAULT_CHARSET;
    // The size is in tenths of a point, so 120 asks for 12 points.
    font.lfHeight = pointSize;
    if (face) {
        int i = 0;
        // The face name is cut to fit LF_FACESIZE with its terminator; a null face leaves the name
        // empty.
        for (; face[i] && i < LF_FACESIZE - 1; ++i)
            font.lfFaceName[i] = face[i];
        font.lfFaceName[i] = 0;
    }
    return CreatePointFontIndirect(&font, dc);
}

BOOL CFont::CreatePointFontIndirect(const LOGFONTW* font, CDC* dc)
{
    if (!font)
        return FALSE;
    HDC target = dc && dc->m_hDC ? dc->m_hDC : nullptr;
    // Measures on the given DC, or on a memory DC compatible with the screen when that DC has no
    // handle; only that memory DC is deleted here.
    HDC screen = target ? nullptr : CreateCompatibleDC(nullptr);
    HDC measure = target ? target : screen;
    // Tenths of a point to device pixels, rounded, then to the DC's logical units; a negative
    // height asks for the character height, as point sizes mean.
    LOGFONTW sized = *font;
    // Example: at 96 pixels per inch, 120 gives 96 * 120 / 720 = 16 pixels, which in MM_TEXT
    // becomes a height of -16.
    POINT size{0, ScaledRounded(GetDeviceCaps(measure, LOGPIXELSY), font->lfHeight, 720)};
    POINT origin{0, 0};
    DPtoLP(measure, &size, 1);
    // Subtracting the converted origin turns the converted point into a length, free of any window
    // or viewport offset.
    DPtoLP(measure, &origin, 1);
    sized.lfHeight = -std::abs(size.y - origin.y);
    if (screen)
        DeleteDC(screen);
    return CreateFontIndirect(&sized);
}

BOOL CBitmap::LoadBitmap(UINT resourceId) { return LoadBitmap(MAKEINTRESOURCEW(resourceId)); }

BOOL CBitmap::LoadBitmap(LPCWSTR name) { return Attach(::LoadBitmapW(platform::ProgramResourceModule(), name)); }

BOOL CBitmap::LoadMappedBitmap(UINT resourceId, UINT, LPCOLORMAP colorMap, int mapSize)
{
    HBITMAP loaded = ::LoadBitmapW(platform::ProgramResourceModule(), MAKEINTRESOURCEW(resourceId));
    if (!loaded)
        return FALSE;
    BITMAP info{};
    ::GetObjectW(loaded, sizeof info, &info);
    const COLORMAP standard[] = {
        {RGB(0, 0, 0), GetSysColor(COLOR_BTNTEXT)},
        {RGB(128, 128, 128), GetSysColor(COLOR_BTNSHADOW)},
        {RGB(192, 192, 192), GetSysColor(COLOR_BTNFACE)},
        {RGB(255, 255, 255), GetSysColor(COLOR_BTNHIGHLIGHT)},
    };
    // A caller's map is used only when it is non-null and has entries; otherwise four greys map to
    // the button system colours.
    const COLORMAP* map = colorMap && mapSize > 0 ? colorMap : standard;
    int entries = colorMap && mapSize > 0 ? mapSize : static_cast<int>(std::size(standard));
    BITMAPINFO layout = platform::TopDown32Info(info.bmWidth, info.bmHeight);
    // Pixels come back as 0x00RRGGBB, and the comparison masks off the top byte so only the colour
    // counts.
    std::vector<DWORD> pixels = platform::BitmapPixels32(loaded, info.bmWidth, info.bmHeight);
    // Each pixel is looked up in the original colours, so a colour mapped to another listed
    // colour is not mapped twice.
    for (DWORD& pixel : pixels)
        for (int i = 0; i < entries; ++i)
            if ((pixel & 0xFFFFFF) == PixelOf(map[i].from)) {
                pixel = PixelOf(map[i].to);
                break;
            }
    HDC screen = CreateCompatibleDC(nullptr);
    // The mapped copy is a new 32-bit bitmap of the same size; the loaded one is freed once
    // copied.
    HBITMAP mapped = ::CreateBitmap(info.bmWidth, info.bmHeight, 1, 32, nullptr);
    SetDIBits(screen, mapped, 0, static_cast<UINT>(info.bmHeight), pixels.data(), &layout, DIB_RGB_COLORS);
    DeleteDC(screen);
    ::DeleteObject(loaded);
    return Attach(mapped);
}

BOOL CBitmap::CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits)
{
    return Attach(::CreateBitmap(width, height, planes, bitsPerPixel, bits));
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height)
{
    return Attach(::CreateCompatibleBitmap(dc ? dc->m_hDC : nullptr, width, height));
}

CSize CBitmap::GetBitmapDimension() const
{
    // Gives the dimension set by SetBitmapDimensionEx, not the size in pixels; it is 0 by 0 when
    // none was set.
    SIZE size{0, 0};
    ::GetBitmapDimensionEx(static_cast<HBITMAP>(m_hObject), &size);
    return CSize(size);
}

BOOL CRgn::CreateRectRgn(int left, int top, int right, int bottom)
{
    return Attach(::CreateRectRgn(left, top, right, bottom));
}

BOOL CRgn::CreateRectRgnIndirect(LPCRECT rect) { return rect ? Attach(::CreateRectRgnIndirect(rect)) : FALSE; }

BOOL CRgn::CreateEllipticRgn(int left, int top, int right, int bottom)
{
    return Attach(::CreateEllipticRgn(left, top, right, bottom));
}

BOOL CRgn::CreateRoundRectRgn(int left, int top, int right, int bottom, int width, int height)
{
    return Attach(::CreateRoundRectRgn(left, top, right, bottom, width, height));
}

void CRgn::SetRectRgn(int left, int top, int right, int bottom)
{
    ::SetRectRgn(static_cast<HRGN>(m_hObject), left, top, right, bottom);
}

int CRgn::CombineRgn(const CRgn* first, const CRgn* second, int mode)
{
    // A missing first region gives ERROR without calling the system.
    if (!first)
        return ERROR;
    // This region receives the result and must already have a handle. With RGN_COPY the second
    // region is not used, which is why CopyRgn can pass null.
    return ::CombineRgn(static_cast<HRGN>(m_hObject), static_cast<HRGN>(first->m_hObject),
                        second ? static_cast<HRGN>(second->m_hObject) : nullptr, mode);
}

int CRgn::CopyRgn(const CRgn* source) { return CombineRgn(source, nullptr, RGN_COPY); }

BOOL CRgn::EqualRgn(const CRgn* other) const
{
    // A null other region compares unequal.
    return other ? ::EqualRgn(static_cast<HRGN>(m_hObject), static_cast<HRGN>(other->m_hObject)) : FALSE;
}

int CRgn::OffsetRgn(int dx, int dy) { return ::OffsetRgn(static_cast<HRGN>(m_hObject), dx, dy); }

int CRgn::GetRgnBox(LPRECT rect) const { return ::GetRgnBox(static_cast<HRGN>(m_hObject), rect); }

BOOL CRgn::PtInRegion(int x, int y) const { return ::PtInRegion(static_cast<HRGN>(m_hObject), x, y); }

BOOL CRgn::RectInRegion(LPCRECT rect) const { return ::RectInRegion(static_cast<HRGN>(m_hObject), rect); }
