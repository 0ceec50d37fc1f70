/*
 * Wraps a device-context handle in CDC, whose drawing members pass m_hDC to the matching GDI call.
 * A thread-local handle map ties each handle to one wrapper: Attach and FromHandle register it and
 * set m_hAttribDC to the same handle, and Detach removes it. Measuring calls (coordinate
 * conversion, device caps, text extent and metrics) use m_hAttribDC when set and m_hDC otherwise.
 * Only CreateCompatibleDC marks a DC owned, so only such a DC is deleted when its object is
 * destroyed. DrawDragRect builds frame bands with FrameRegion and inverts them, by default with
 * the halftone brush.
 */
#include "platform/framework/DC.h"

#include <algorithm>

#include "platform/framework/GdiObjects.h"
#include "platform/framework/HandleMap.h"
#include "platform/gdi/Blits.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/DrawState.h"
#include "platform/gdi/DrawText.h"
#include "platform/gdi/Edges.h"
#include "platform/gdi/FrameControls.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Icons.h"
#include "platform/gdi/Lines.h"
#include "platform/gdi/Rectangles.h"
#include "platform/gdi/Regions.h"
#include "platform/gdi/Shapes.h"
#include "platform/gdi/TextDrawing.h"

IMPLEMENT_DYNCREATE(CDC, CObject)

namespace {
using DcMap = platform::HandleMap<CDC, HDC, &CDC::m_hDC>;
// Each thread gets its own map, so a handle attached on one thread is looked up only on that
// thread.
DcMap& ThreadDcMap()
{
    thread_local DcMap map;
    return map;
}

// The band a drag frame covers: the rectangle less its inside, `size` thick.
void FrameRegion(CRgn& region, LPCRECT rect, SIZE size)
{
    // The region is made empty first, so a null rectangle still leaves a region that can be
    // combined or tested.
    region.CreateRectRgn(0, 0, 0, 0);
    if (!rect)
        return;
    CRgn outside, inside;
    outside.CreateRectRgnIndirect(rect);
    RECT inner = *rect;
    // Shrinking by the thickness gives the hole. For (0,0,10,10) and size 2x2 the hole is
    // (2,2,8,8), and the band covers 100 - 36 = 64 pixels.
    InflateRect(&inner, -size.cx, -size.cy);
    // A thickness past the middle inverts the hole, and the intersection then empties it, so the
    // band is the whole rectangle; a negative size grows the hole, which the intersection clips
    // back to the rectangle, leaving no band.
    IntersectRect(&inner, &inner, rect);
    inside.CreateRectRgnIndirect(&inner);
    // XOR of the outer rectangle and the hole leaves only the band.
    region.CombineRgn(&outside, &inside, RGN_XOR);
}
} // namespace

// Detach clears m_bOwned, so an attached or detached handle outlives this object.
CDC::~CDC()
{
    if (m_bOwned)
        DeleteDC();
}

CDC* CDC::FromHandle(HDC dc)
{
    // A wrapper without an attribute DC borrows the output handle, so measuring calls work on it
    // too.
    CDC* wrapper = ThreadDcMap().FromHandle(dc);
    if (wrapper && !wrapper->m_hAttribDC)
        wrapper->m_hAttribDC = dc;
    return wrapper;
}

void CDC::DeleteTempMap() { ThreadDcMap().DeleteTemporaries(); }

BOOL CDC::Attach(HDC dc)
{
    if (!ThreadDcMap().Attach(this, dc))
        return FALSE;
    // Set only after the map accepts the handle; a failed attach leaves m_hAttribDC as it was.
    m_hAttribDC = dc;
    return TRUE;
}

HDC CDC::Detach()
{
    // Clearing m_bOwned hands the returned handle to the caller: the destructor will not delete
    // it.
    m_hAttribDC = nullptr;
    m_bOwned = false;
    return ThreadDcMap().Detach(this);
}

BOOL CDC::CreateCompatibleDC(CDC* dc)
{
    // A null source asks for a DC compatible with the screen; m_bOwned is set only once the new
    // handle is attached.
    if (!Attach(::CreateCompatibleDC(dc ? dc->m_hDC : nullptr)))
        return FALSE;
    m_bOwned = true;
    return TRUE;
}

BOOL CDC::DeleteDC()
{
    // With no handle there is nothing to delete, so a second call answers FALSE.
    if (!m_hDC)
        return FALSE;
    // Detaching first takes the handle out of the map and clears m_bOwned before the handle is
    // deleted.
    return ::DeleteDC(Detach());
}

int CDC::SaveDC() { return ::SaveDC(m_hDC); }

BOOL CDC::RestoreDC(int saved) { return ::RestoreDC(m_hDC, saved); }

CGdiObject* CDC::SelectStockObject(int index) { return CGdiObject::FromHandle(::SelectObject(m_hDC, ::GetStockObject(index))); }

CPen* CDC::SelectObject(CPen* pen)
{
    // A null object selects nothing and answers null; otherwise the answer wraps the handle it
    // replaced, which the caller selects back to restore the DC.
    return pen ? CPen::FromHandle(static_cast<HPEN>(::SelectObject(m_hDC, pen->m_hObject))) : nullptr;
}

CBrush* CDC::SelectObject(CBrush* brush)
{
    return brush ? CBrush::FromHandle(static_cast<HBRUSH>(::SelectObject(m_hDC, brush->m_hObject))) : nullptr;
}

CFont* CDC::SelectObject(CFont* font)
{
    return font ? CFont::FromHandle(static_cast<HFONT>(::SelectObject(m_hDC, font->m_hObject))) : nullptr;
}

CBitmap* CDC::SelectObject(CBitmap* bitmap)
{
    return bitmap ? CBitmap::FromHandle(static_cast<HBITMAP>(::SelectObject(m_hDC, bitmap->m_hObject))) : nullptr;
}

// A region becomes the clip region, so the answer is a region kind, not the wrapper of a replaced
// object.
int CDC::SelectObject(CRgn* region) { return SelectClipRgn(region); }

int CDC::SelectClipRgn(CRgn* region)
{
    // A null region removes the clip region.
    return ::SelectClipRgn(m_hDC, region ? static_cast<HRGN>(region->m_hObject) : nullptr);
}

CFont* CDC::GetCurrentFont() const { return CFont::FromHandle(static_cast<HFONT>(::GetCurrentObject(m_hDC, OBJ_FONT))); }

COLORREF CDC::SetBkColor(COLORREF colour) { return ::SetBkColor(m_hDC, colour); }

COLORREF CDC::GetBkColor() const { return ::GetBkColor(m_hDC); }

COLORREF CDC::SetTextColor(COLORREF colour) { return ::SetTextColor(m_hDC, colour); }

COLORREF CDC::GetTextColor() const { return ::GetTextColor(m_hDC); }

int CDC::SetBkMode(int mode) { return ::SetBkMode(m_hDC, mode); }

int CDC::SetROP2(int mode) { return ::SetROP2(m_hDC, mode); }

CPoint CDC::SetViewportOrg(int x, int y)
{
    // The previous origin starts at (0,0), the answer if the call leaves it unwritten.
    POINT previous{0, 0};
    ::SetViewportOrgEx(m_hDC, x, y, &previous);
    return CPoint(previous);
}

CPoint CDC::SetWindowOrg(int x, int y)
{
    POINT previous{0, 0};
    ::SetWindowOrgEx(m_hDC, x, y, &previous);
    return CPoint(previous);
}

// The attribute DC, when set, holds the mapping measurements follow; otherwise the output DC is
// used.
void CDC::LPtoDP(LPPOINT points, int count) const { ::LPtoDP(m_hAttribDC ? m_hAttribDC : m_hDC, points, count); }

void CDC::DPtoLP(LPPOINT points, int count) const { ::DPtoLP(m_hAttribDC ? m_hAttribDC : m_hDC, points, count); }

int CDC::GetDeviceCaps(int index) const { return ::GetDeviceCaps(m_hAttribDC ? m_hAttribDC : m_hDC, index); }

void CDC::FillRect(LPCRECT rect, CBrush* brush)
{
    // A null rectangle or brush draws nothing.
    if (rect && brush)
        ::FillRect(m_hDC, rect, static_cast<HBRUSH>(brush->m_hObject));
}

void CDC::FrameRect(LPCRECT rect, CBrush* brush)
{
    if (rect && brush)
        ::FrameRect(m_hDC, rect, static_cast<HBRUSH>(brush->m_hObject));
}

void CDC::InvertRect(LPCRECT rect)
{
    if (rect)
        ::InvertRect(m_hDC, rect);
}

void CDC::FillSolidRect(LPCRECT rect, COLORREF colour)
{
    // ExtTextOut with ETO_OPAQUE and no characters fills only the rectangle with the background
    // colour, which is why that colour is set first.
    if (!rect)
        return;
    ::SetBkColor(m_hDC, colour);
    ::ExtTextOutW(m_hDC, 0, 0, ETO_OPAQUE, rect, nullptr, 0, nullptr);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF colour)
{
    // A negative extent reaches back from the point.
    RECT rect{std::min(x, x + cx), std::min(y, y + cy), std::max(x, x + cx), std::max(y, y + cy)};
    FillSolidRect(&rect, colour);
}

void CDC::Draw3dRect(LPCRECT rect, COLORREF topLeft, COLORREF bottomRight)
{
    // Turns the rectangle into an origin plus width and height.
    if (rect)
        Draw3dRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, topLeft, bottomRight);
}

void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight)
{
    // For (0,0,10,10): the top row is x 0..8 at y 0 and the left column y 0..8 at x 0; the right
    // column is x 9, y 0..9, and the bottom row y 9, x 0..9.
    FillSolidRect(x, y, cx - 1, 1, topLeft);
    FillSolidRect(x, y, 1, cy - 1, topLeft);
    // The -1 extents reach back one pixel from x + cx and y + cy, so the right and bottom edges
    // lie inside the far bounds.
    FillSolidRect(x + cx, y, -1, cy, bottomRight);
    FillSolidRect(x, y + cy, cx, -1, bottomRight);
}

CBrush* CDC::GetHalftoneBrush()
{
    // Alternate pixels of an 8x8 pattern, made once per thread and kept for its life.
    thread_local HBRUSH halftone = [] {
        const WORD rows[8] = {0x5555, 0xAAAA, 0x5555, 0xAAAA, 0x5555, 0xAAAA, 0x5555, 0xAAAA};
        // A one-bit 8x8 bitmap; each row is a WORD because monochrome bitmap rows are
        // word-aligned.
        HBITMAP pattern = ::CreateBitmap(8, 8, 1, 1, rows);
        HBRUSH brush = ::CreatePatternBrush(pattern);
        ::DeleteObject(pattern);
        return brush;
    }();
    return CBrush::FromHandle(halftone);
}

void CDC::DrawDragRect(LPCRECT rect, SIZE size, LPCRECT rectLast, SIZE sizeLast, CBrush* brush, CBrush* brushLast)
{
    // A missing brush for either frame falls back to the halftone brush.
    CBrush* halftone = GetHalftoneBrush();
    if (!brush)
        brush = halftone;
    if (!brushLast)
        brushLast = halftone;
    CRgn newFrame, lastFrame;
    FrameRegion(newFrame, rect, size);
    FrameRegion(lastFrame, rectLast, sizeLast);
    auto invert = [this](CRgn& region, CBrush* with) {
        RECT box{};
        // An empty region, from a null rectangle or frames that cancel out, draws nothing.
        if (region.GetRgnBox(&box) == NULLREGION)
            return;
        // Saving the DC lets the clip region, colours and brush all return to what the caller had.
        int saved = SaveDC();
        // A one-bit pattern takes the DC's colours: black and white make its set bits a true
        // inversion whatever colours the drawing before left.
        SetTextColor(RGB(0, 0, 0));
        SetBkColor(RGB(255, 255, 255));
        SelectClipRgn(&region);
        CBrush* old = SelectObject(with);
        // The blit covers the region's bounding box; the clip keeps the inversion to the band
        // itself.
        PatBlt(box.left, box.top, box.right - box.left, box.bottom - box.top, PATINVERT);
        SelectObject(old);
        RestoreDC(saved);
    };
    // Handles are compared, not wrappers, since two wrappers can hold the same brush.
    if (brush->m_hObject == brushLast->m_hObject) {
        // Where both frames lie the two inversions cancel: only the difference changes.
        CRgn update;
        update.CreateRectRgn(0, 0, 0, 0);
        // Pixels in only one frame are inverted once: old ones go back and new ones appear, while
        // shared pixels stay drawn.
        update.CombineRgn(&lastFrame, &newFrame, RGN_XOR);
        invert(update, brush);
    } else {
        // Different brushes cannot cancel, so the old frame is inverted away with its own brush
        // before the new one is drawn.
        invert(lastFrame, brushLast);
        invert(newFrame, brush);
    }
}

BOOL CDC::DrawEdge(LPRECT rect, UINT edge, UINT flags) { return ::DrawEdge(m_hDC, rect, edge, flags); }

void CDC::DrawFocusRect(LPCRECT rect) { ::DrawFocusRect(m_hDC, rect); }

BOOL CDC::DrawFrameControl(LPRECT rect, UINT type, UINT state) { return ::DrawFrameControl(m_hDC, rect, type, state); }

BOOL CDC::DrawIcon(int x, int y, HICON icon) { return ::DrawIcon(m_hDC, x, y, icon); }

BOOL CDC::DrawIconEx(int x, int y, HICON icon, int width, int height, UINT step, HBRUSH background, UINT flags)
{
    return ::DrawIconEx(m_hDC, x, y, icon, width, height, step, background, flags);
}

// The low bits of DrawState's flags name the kind of image; each overload sets its own.
constexpr UINT DrawStateTypeBits = 0x000F;

BOOL CDC::DrawState(CPoint point, CSize size, HICON icon, UINT flags, HBRUSH brush)
{
    // The caller's type bits are replaced, so the image kind always matches the overload.
    return ::DrawStateW(m_hDC, brush, nullptr, reinterpret_cast<LPARAM>(icon), 0, point.x, point.y, size.cx, size.cy,
        (flags & ~DrawStateTypeBits) | DST_ICON);
}

BOOL CDC::DrawState(CPoint point, CSize size, HBITMAP bitmap, UINT flags, HBRUSH brush)
{
    return ::DrawStateW(m_hDC, brush, nullptr, reinterpret_cast<LPARAM>(bitmap), 0, point.x, point.y, size.cx, size.cy,
        (flags & ~DrawStateTypeBits) | DST_BITMAP);
}

BOOL CDC::DrawState(CPoint point, CSize size, LPCWSTR text, UINT flags, BOOL prefixText, int textLength, HBRUSH brush)
{
    // The pointer travels in the LPARAM and the length in the WPARAM; prefixText picks
    // DST_PREFIXTEXT over DST_TEXT.
    return ::DrawStateW(m_hDC, brush, nullptr, reinterpret_cast<LPARAM>(text), static_cast<WPARAM>(textLength), point.x,
        point.y, size.cx, size.cy, (flags & ~DrawStateTypeBits) | (prefixText ? DST_PREFIXTEXT : DST_TEXT));
}

int CDC::ExcludeClipRect(int left, int top, int right, int bottom)
{
    return ::ExcludeClipRect(m_hDC, left, top, right, bottom);
}

int CDC::ExcludeClipRect(LPCRECT rect) { return ::ExcludeClipRect(m_hDC, rect->left, rect->top, rect->right, rect->bottom); }

int CDC::IntersectClipRect(int left, int top, int right, int bottom)
{
    return ::IntersectClipRect(m_hDC, left, top, right, bottom);
}

int CDC::IntersectClipRect(LPCRECT rect)
{
    return ::IntersectClipRect(m_hDC, rect->left, rect->top, rect->right, rect->bottom);
}

CPoint CDC::MoveTo(int x, int y)
{
    POINT previous{0, 0};
    ::MoveToEx(m_hDC, x, y, &previous);
    return CPoint(previous);
}

BOOL CDC::LineTo(int x, int y) { return ::LineTo(m_hDC, x, y); }

BOOL CDC::Rectangle(int left, int top, int right, int bottom) { return ::Rectangle(m_hDC, left, top, right, bottom); }

// A null rectangle draws nothing and answers FALSE.
BOOL CDC::Rectangle(LPCRECT rect) { return rect ? Rectangle(rect->left, rect->top, rect->right, rect->bottom) : FALSE; }

BOOL CDC::Ellipse(int left, int top, int right, int bottom) { return ::Ellipse(m_hDC, left, top, right, bottom); }

COLORREF CDC::SetPixel(int x, int y, COLORREF colour) { return ::SetPixel(m_hDC, x, y, colour); }

COLORREF CDC::GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }

BOOL CDC::PatBlt(int x, int y, int width, int height, DWORD rop) { return ::PatBlt(m_hDC, x, y, width, height, rop); }

BOOL CDC::StretchBlt(int x, int y, int width, int height, CDC* source, int sx, int sy, int sw, int sh, DWORD rop)
{
    // A null source passes a null handle, as raster operations that use no source expect.
    return ::StretchBlt(m_hDC, x, y, width, height, source ? source->m_hDC : nullptr, sx, sy, sw, sh, rop);
}

BOOL CDC::BitBlt(int x, int y, int width, int height, CDC* source, int sx, int sy, DWORD rop)
{
    return ::BitBlt(m_hDC, x, y, width, height, source ? source->m_hDC : nullptr, sx, sy, rop);
}

BOOL CDC::TextOut(int x, int y, LPCWSTR text, int count) { return ::TextOutW(m_hDC, x, y, text, count); }

// The CString's own length is the count.
BOOL CDC::TextOut(int x, int y, const CString& text) { return TextOut(x, y, text, text.GetLength()); }

BOOL CDC::ExtTextOut(int x, int y, UINT options, LPCRECT rect, LPCWSTR text, UINT count, LPINT widths)
{
    return ::ExtTextOutW(m_hDC, x, y, options, rect, text, count, widths);
}

int CDC::DrawText(LPCWSTR text, int count, LPRECT rect, UINT format) { return ::DrawTextW(m_hDC, text, count, rect, format); }

int CDC::DrawText(const CString& text, LPRECT rect, UINT format)
{
    return DrawText(text, text.GetLength(), rect, format);
}

CSize CDC::GetTextExtent(LPCWSTR text, int count) const
{
    SIZE size{0, 0};
    ::GetTextExtentPoint32W(m_hAttribDC ? m_hAttribDC : m_hDC, text, count, &size);
    return CSize(size);
}

CSize CDC::GetTextExtent(const CString& text) const { return GetTextExtent(text, text.GetLength()); }

BOOL CDC::GetTextMetrics(LPTEXTMETRICW metrics) const
{
    return ::GetTextMetricsW(m_hAttribDC ? m_hAttribDC : m_hDC, metrics);
}
