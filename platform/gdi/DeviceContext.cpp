/*
 * Holds a device context's drawing state and implements the calls that read or change it: the
 * selected pen, brush, font and bitmap, colours and modes, origins, the SaveDC stack and the clip
 * region. Calls that take an existing HDC resolve it through LookupDC and fail with
 * ERROR_INVALID_HANDLE when it names no context; WithDC wraps that step. The effective clip is
 * cached in the context, so any change to state.clip, the selected bitmap or the whole state must
 * be followed by ClipChanged for Clip() to rebuild it. Memory contexts draw on their selected
 * bitmap's surface and record that link in the bitmap's selectedInto. Selection, restore, reset
 * and deletion each clear or set that field.
 */
#include "platform/gdi/DeviceContext.h"

#include <algorithm>
#include <utility>

#include "platform/base/EnvironmentProfile.h"
#include "platform/base/LastError.h"
#include "platform/gdi/ScreenSurface.h"

namespace platform::ui {

// Memory contexts draw on the selected bitmap's surface, or on nothing when no bitmap object is
// held; other contexts draw on target.
DibSurface* DeviceContext::Surface()
{
    if (type == DcType::Memory)
        return state.bitmapObject ? state.bitmapObject->surface.get() : nullptr;
    return target.get();
}

// Memory contexts report their bitmap's size; other contexts report deviceSize.
RECT DeviceContext::DeviceBounds()
{
    if (type == DcType::Memory) {
        DibSurface* s = Surface();
        return s ? RECT{0, 0, s->Width(), s->Height()} : RECT{0, 0, 0, 0};
    }
    return RECT{0, 0, deviceSize.cx, deviceSize.cy};
}

// Returns the cached clip until ClipChanged invalidates it. A memory context starts from its whole
// bitmap; others start from the visible region cut to the surface.
const Region& DeviceContext::Clip()
{
    if (clipValid_)
        return clip_;
    DibSurface* s = Surface();
    RECT surfaceRect = s ? RECT{0, 0, s->Width(), s->Height()} : RECT{0, 0, 0, 0};
    Region base = type == DcType::Memory ? Region(surfaceRect) : visible.Intersect(surfaceRect);
    if (state.clip) {
        Region user = *state.clip;
        // The user clip is kept in device coordinates and moved by origin into surface
        // coordinates. Example: origin (10,20) turns a clip of (0,0,50,50) into (10,20,60,70).
        user.Offset(origin.x, origin.y);
        base = Region::Combine(base, user, RGN_AND);
    }
    clip_ = std::move(base);
    clipValid_ = true;
    return clip_;
}

std::shared_ptr<DeviceContext> LookupDC(HDC dc) { return LookupGdi<DeviceContext>(dc, GdiKind::DC); }

HDC AddDC(std::shared_ptr<DeviceContext> dc) { return static_cast<HDC>(AddGdiObject(std::move(dc))); }

// Restores the default black pen, white brush and system font, plus the default bitmap for memory
// contexts, and empties the save stack. The old bitmap's selectedInto is cleared only when it
// still points at this context.
void ResetDcState(DeviceContext& dc)
{
    DcState fresh;
    fresh.pen = static_cast<HPEN>(GetStockObject(BLACK_PEN));
    fresh.penObject = LookupPen(fresh.pen);
    fresh.brush = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    fresh.brushObject = LookupBrush(fresh.brush);
    fresh.font = static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
    fresh.fontObject = LookupFont(fresh.font);
    if (dc.type == DcType::Memory) {
        fresh.bitmap = DefaultBitmap();
        fresh.bitmapObject = LookupBitmap(fresh.bitmap);
    }
    if (dc.state.bitmapObject && dc.state.bitmapObject->selectedInto == &dc)
        dc.state.bitmapObject->selectedInto = nullptr;
    dc.state = std::move(fresh);
    dc.saved.clear();
    dc.ClipChanged();
}

} // namespace platform::ui

using namespace platform::ui;

namespace {

// Runs f on the resolved context, or returns failure with ERROR_INVALID_HANDLE. failure must have
// f's result type, which also fixes the return type.
template <class F>
auto WithDC(HDC dc, F&& f, decltype(f(std::declval<DeviceContext&>())) failure)
{
    auto context = LookupDC(dc);
    if (!context) {
        SetLastError(ERROR_INVALID_HANDLE);
        return failure;
    }
    return f(*context);
}

// The complexity code of the effective clip, which the clip calls return.
int ClipResult(DeviceContext& dc) { return dc.Clip().Complexity(); }

// The clip region a rectangle operation starts from when none is set: the whole device.
Region CurrentClip(DeviceContext& dc) { return dc.state.clip ? *dc.state.clip : Region(dc.DeviceBounds()); }

// Both corners go to device coordinates and are then ordered, so a rectangle given right to left
// or bottom to top still comes out normalised.
RECT DeviceRect(DeviceContext& dc, int left, int top, int right, int bottom)
{
    POINT a = dc.ToDevice(left, top);
    POINT b = dc.ToDevice(right, bottom);
    return RECT{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

} // namespace

HDC CreateCompatibleDC(HDC dc)
{
    // A null handle is accepted; only a non-null handle that names no context fails.
    if (dc && !LookupDC(dc)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    auto context = std::make_shared<DeviceContext>();
    context->type = DcType::Memory;
    // The new memory context starts with default state, which includes the default bitmap.
    ResetDcState(*context);
    return AddDC(context);
}

HDC CreateDCW(LPCWSTR driver, LPCWSTR, LPCWSTR, const void*)
{
    // Only the display driver name, all upper or all lower case, is accepted; the other arguments
    // are not read.
    std::u16string_view name = driver ? driver : u"";
    if (name != u"DISPLAY" && name != u"display") {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return NewScreenDC();
}

BOOL DeleteDC(HDC dc)
{
    auto context = LookupDC(dc);
    if (!context) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // The bitmaps held by the current state and by every saved state stop pointing at this
    // context, so they can be selected elsewhere after it is removed.
    if (context->state.bitmapObject && context->state.bitmapObject->selectedInto == context.get())
        context->state.bitmapObject->selectedInto = nullptr;
    for (auto& saved : context->saved)
        if (saved.bitmapObject && saved.bitmapObject->selectedInto == context.get())
            saved.bitmapObject->selectedInto = nullptr;
    return RemoveGdiObject(dc) ? TRUE : FALSE;
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object)
{
    auto context = LookupDC(dc);
    auto found = LookupGdiObject(object);
    if (!context || !found) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    DcState& s = context->state;
    // Each object kind returns the previously selected handle of the same kind.
    switch (found->kind) {
    case GdiKind::Pen: {
        HGDIOBJ previous = s.pen;
        s.pen = static_cast<HPEN>(object);
        s.penObject = std::static_pointer_cast<PenObject>(found);
        return previous;
    }
    case GdiKind::Brush: {
        HGDIOBJ previous = s.brush;
        s.brush = static_cast<HBRUSH>(object);
        s.brushObject = std::static_pointer_cast<BrushObject>(found);
        return previous;
    }
    case GdiKind::Font: {
        HGDIOBJ previous = s.font;
        s.font = static_cast<HFONT>(object);
        s.fontObject = std::static_pointer_cast<FontObject>(found);
        return previous;
    }
    case GdiKind::Bitmap: {
        auto bitmap = std::static_pointer_cast<BitmapObject>(found);
        // A non-memory context refuses bitmaps and returns null without setting the last error.
        if (context->type != DcType::Memory)
            return nullptr;
        // A bitmap is drawn through one memory context at a time (the shared 1x1 default excepted).
        if (bitmap->selectedInto && bitmap->selectedInto != context.get() && !bitmap->stock)
            return nullptr;
        HGDIOBJ previous = s.bitmap;
        // The bitmap being replaced is released only if it was recorded as selected here.
        if (s.bitmapObject && s.bitmapObject->selectedInto == context.get())
            s.bitmapObject->selectedInto = nullptr;
        s.bitmap = static_cast<HBITMAP>(object);
        s.bitmapObject = bitmap;
        // Stock bitmaps never record an owner, so they can be selected into any number of contexts
        // at once.
        if (!bitmap->stock)
            bitmap->selectedInto = context.get();
        // The clip of a memory context follows its bitmap's size.
        context->ClipChanged();
        return previous;
    }
    case GdiKind::Region: {
        // Selecting a region sets the clip from it and returns the complexity code cast to a
        // handle, not a previous object.
        int result = SelectClipRgn(dc, static_cast<HRGN>(object));
        return reinterpret_cast<HGDIOBJ>(static_cast<LONG_PTR>(result));
    }
    default: SetLastError(ERROR_INVALID_PARAMETER); return nullptr;
    }
}

HGDIOBJ GetCurrentObject(HDC dc, UINT type)
{
    return WithDC(dc, [&](DeviceContext& c) -> HGDIOBJ {
        switch (type) {
        case OBJ_PEN: return c.state.pen;
        case OBJ_BRUSH: return c.state.brush;
        case OBJ_FONT: return c.state.font;
        case OBJ_BITMAP: return c.state.bitmap;
        // The palette is always reported as the stock default; unknown types give null.
        case OBJ_PAL: return GetStockObject(DEFAULT_PALETTE);
        default: return nullptr;
        }
    }, static_cast<HGDIOBJ>(nullptr));
}

int SaveDC(HDC dc)
{
    return WithDC(dc, [](DeviceContext& c) {
        // The whole state is pushed, object references included. The new depth is returned, and
        // that is the number RestoreDC accepts for this entry.
        c.saved.push_back(c.state);
        return static_cast<int>(c.saved.size());
    }, 0);
}

BOOL RestoreDC(HDC dc, int saved)
{
    return WithDC(dc, [&](DeviceContext& c) -> BOOL {
        int depth = static_cast<int>(c.saved.size());
        // Example with depth 3: saved 2 gives index 1 and saved -1 gives index 2. The chosen entry
        // and every later one are dropped.
        int index = saved < 0 ? depth + saved : saved - 1; // negative counts back from the latest
        if (index < 0 || index >= depth)
            return FALSE;
        DcState restored = c.saved[static_cast<size_t>(index)];
        c.saved.resize(static_cast<size_t>(index));
        // Ownership of a bitmap moves only when the restored state holds a different bitmap
        // object.
        if (c.state.bitmapObject != restored.bitmapObject) {
            if (c.state.bitmapObject && c.state.bitmapObject->selectedInto == &c)
                c.state.bitmapObject->selectedInto = nullptr;
            if (restored.bitmapObject && !restored.bitmapObject->stock)
                restored.bitmapObject->selectedInto = &c;
        }
        c.state = std::move(restored);
        // The restored state may carry another clip or bitmap, so the cache is rebuilt.
        c.ClipChanged();
        return TRUE;
    }, FALSE);
}

COLORREF SetBkColor(HDC dc, COLORREF color)
{
    // The colour setters keep only the low 24 bits and return the previous colour, or CLR_INVALID
    // for a bad handle.
    return WithDC(dc, [&](DeviceContext& c) { return std::exchange(c.state.bkColor, color & 0xFFFFFF); }, CLR_INVALID);
}
COLORREF GetBkColor(HDC dc) { return WithDC(dc, [](DeviceContext& c) { return c.state.bkColor; }, CLR_INVALID); }
COLORREF SetTextColor(HDC dc, COLORREF color)
{
    return WithDC(dc, [&](DeviceContext& c) { return std::exchange(c.state.textColor, color & 0xFFFFFF); }, CLR_INVALID);
}
COLORREF GetTextColor(HDC dc) { return WithDC(dc, [](DeviceContext& c) { return c.state.textColor; }, CLR_INVALID); }
int SetBkMode(HDC dc, int mode)
{
    // Other modes are refused with 0 before the handle is even looked up.
    if (mode != TRANSPARENT && mode != OPAQUE)
        return 0;
    return WithDC(dc, [&](DeviceContext& c) { return std::exchange(c.state.bkMode, mode); }, 0);
}
int GetBkMode(HDC dc) { return WithDC(dc, [](DeviceContext& c) { return c.state.bkMode; }, 0); }
int SetROP2(HDC dc, int mode)
{
    // Values outside the R2_BLACK..R2_WHITE range are refused with 0.
    if (mode < R2_BLACK || mode > R2_WHITE)
        return 0;
    return WithDC(dc, [&](DeviceContext& c) { return std::exchange(c.state.rop2, mode); }, 0);
}
int GetROP2(HDC dc) { return WithDC(dc, [](DeviceContext& c) { return c.state.rop2; }, 0); }
int SetPolyFillMode(HDC dc, int mode)
{
    if (mode != ALTERNATE && mode != WINDING)
        return 0;
    return WithDC(dc, [&](DeviceContext& c) { return std::exchange(c.state.polyFillMode, mode); }, 0);
}
int SetStretchBltMode(HDC dc, int mode)
{
    if (mode < BLACKONWHITE || mode > HALFTONE)
        return 0;
    return WithDC(dc, [&](DeviceContext& c) { return std::exchange(c.state.stretchMode, mode); }, 0);
}
int GetStretchBltMode(HDC dc) { return WithDC(dc, [](DeviceContext& c) { return c.state.stretchMode; }, 0); }
UINT SetTextAlign(HDC dc, UINT align)
{
    return WithDC(dc, [&](DeviceContext& c) { return std::exchange(c.state.textAlign, align); }, GDI_ERROR);
}
UINT GetTextAlign(HDC dc) { return WithDC(dc, [](DeviceContext& c) { return c.state.textAlign; }, GDI_ERROR); }
int SetTextCharacterExtra(HDC dc, int extra)
{
    return WithDC(dc, [&](DeviceContext& c) { return std::exchange(c.state.charExtra, extra); }, static_cast<int>(0x80000000));
}
COLORREF SetDCBrushColor(HDC dc, COLORREF color)
{
    return WithDC(dc, [&](DeviceContext& c) { return std::exchange(c.state.dcBrushColor, color & 0xFFFFFF); }, CLR_INVALID);
}
COLORREF SetDCPenColor(HDC dc, COLORREF color)
{
    return WithDC(dc, [&](DeviceContext& c) { return std::exchange(c.state.dcPenColor, color & 0xFFFFFF); }, CLR_INVALID);
}
int SetMapMode(HDC dc, int mode)
{
    // Only the text mapping mode exists: one logical unit is one pixel.
    return WithDC(dc, [&](DeviceContext&) { return mode == MM_TEXT ? MM_TEXT : 0; }, 0);
}
int GetMapMode(HDC dc) { return WithDC(dc, [](DeviceContext&) { return MM_TEXT; }, 0); }

namespace {
// member selects which origin to change; offset adds to it instead of replacing it, and previous
// receives the old value. Clip() does not read these origins, so no ClipChanged is needed.
BOOL SetOrigin(HDC dc, POINT DcState::*member, int x, int y, LPPOINT previous, bool offset)
{
    return WithDC(dc, [&](DeviceContext& c) -> BOOL {
        POINT& p = c.state.*member;
        if (previous)
            *previous = p;
        p = offset ? POINT{p.x + x, p.y + y} : POINT{x, y};
        return TRUE;
    }, FALSE);
}
} // namespace

BOOL SetViewportOrgEx(HDC dc, int x, int y, LPPOINT previous) { return SetOrigin(dc, &DcState::viewportOrg, x, y, previous, false); }
BOOL OffsetViewportOrgEx(HDC dc, int dx, int dy, LPPOINT previous) { return SetOrigin(dc, &DcState::viewportOrg, dx, dy, previous, true); }
BOOL SetWindowOrgEx(HDC dc, int x, int y, LPPOINT previous) { return SetOrigin(dc, &DcState::windowOrg, x, y, previous, false); }
BOOL OffsetWindowOrgEx(HDC dc, int dx, int dy, LPPOINT previous) { return SetOrigin(dc, &DcState::windowOrg, dx, dy, previous, true); }
// The brush origin can only be set absolutely; there is no offset form.
BOOL SetBrushOrgEx(HDC dc, int x, int y, LPPOINT previous) { return SetOrigin(dc, &DcState::brushOrg, x, y, previous, false); }
BOOL GetViewportOrgEx(HDC dc, LPPOINT point)
{
    return WithDC(dc, [&](DeviceContext& c) -> BOOL { return point ? (*point = c.state.viewportOrg, TRUE) : FALSE; }, FALSE);
}
BOOL GetWindowOrgEx(HDC dc, LPPOINT point)
{
    return WithDC(dc, [&](DeviceContext& c) -> BOOL { return point ? (*point = c.state.windowOrg, TRUE) : FALSE; }, FALSE);
}
BOOL GetBrushOrgEx(HDC dc, LPPOINT point)
{
    return WithDC(dc, [&](DeviceContext& c) -> BOOL { return point ? (*point = c.state.brushOrg, TRUE) : FALSE; }, FALSE);
}
BOOL GetCurrentPositionEx(HDC dc, LPPOINT point)
{
    return WithDC(dc, [&](DeviceContext& c) -> BOOL { return point ? (*point = c.state.position, TRUE) : FALSE; }, FALSE);
}
BOOL LPtoDP(HDC dc, LPPOINT points, int count)
{
    return WithDC(dc, [&](DeviceContext& c) -> BOOL {
        // A null points array leaves nothing converted but still returns TRUE.
        for (int i = 0; points && i < count; ++i)
            points[i] = c.ToDevice(points[i].x, points[i].y);
        return TRUE;
    }, FALSE);
}
BOOL DPtoLP(HDC dc, LPPOINT points, int count)
{
    return WithDC(dc, [&](DeviceContext& c) -> BOOL {
        for (int i = 0; points && i < count; ++i)
            points[i] = POINT{points[i].x - c.state.viewportOrg.x + c.state.windowOrg.x, points[i].y - c.state.viewportOrg.y + c.state.windowOrg.y};
        return TRUE;
    }, FALSE);
}

int GetDeviceCaps(HDC dc, int index)
{
    return WithDC(dc, [&](DeviceContext& c) {
        switch (index) {
        // Memory contexts report their bitmap's size; other contexts report the screen's size.
        case HORZRES: return c.type == DcType::Memory ? c.DeviceBounds().right : ScreenSize().cx;
        case VERTRES: return c.type == DcType::Memory ? c.DeviceBounds().bottom : ScreenSize().cy;
        case BITSPIXEL: return c.IsMono() ? 1 : 32;
        case PLANES: return 1;
        case NUMCOLORS: return -1;
        case RASTERCAPS: return RC_BITBLT | RC_DI_BITMAP | RC_STRETCHBLT;
        // Resolution is always 96 in both directions; unknown indices give 0.
        case LOGPIXELSX:
        case LOGPIXELSY: return 96;
        case SIZEPALETTE: return 0;
        case TECHNOLOGY: return DT_RASDISPLAY;
        default: return 0;
        }
    }, 0);
}

HWND WindowFromDC(HDC dc) { return WithDC(dc, [](DeviceContext& c) { return c.hwnd; }, static_cast<HWND>(nullptr)); }

int IntersectClipRect(HDC dc, int left, int top, int right, int bottom)
{
    return WithDC(dc, [&](DeviceContext& c) {
        Region rect(DeviceRect(c, left, top, right, bottom));
        // The rectangle is converted to device coordinates; with no clip set, it becomes the clip
        // by itself.
        c.state.clip = c.state.clip ? Region::Combine(*c.state.clip, rect, RGN_AND) : rect;
        c.ClipChanged();
        return ClipResult(c);
    }, ERROR);
}

int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom)
{
    return WithDC(dc, [&](DeviceContext& c) {
        // With no clip set, the rectangle is removed from the whole device bounds.
        c.state.clip = Region::Combine(CurrentClip(c), Region(DeviceRect(c, left, top, right, bottom)), RGN_DIFF);
        c.ClipChanged();
        return ClipResult(c);
    }, ERROR);
}

int ExtSelectClipRgn(HDC dc, HRGN region, int mode)
{
    return WithDC(dc, [&](DeviceContext& c) {
        auto r = LookupRegion(region);
        if (!r) {
            // A null region is accepted only with RGN_COPY, and then removes the clip altogether.
            if (mode != RGN_COPY)
                return ERROR;
            c.state.clip.reset();
        } else if (mode == RGN_COPY) {
            c.state.clip = r->region;
        } else {
            // Other modes combine the region with the current clip, or with the whole device when
            // no clip is set.
            c.state.clip = Region::Combine(CurrentClip(c), r->region, mode);
        }
        c.ClipChanged();
        return ClipResult(c);
    }, ERROR);
}

int SelectClipRgn(HDC dc, HRGN region) { return ExtSelectClipRgn(dc, region, RGN_COPY); }

int OffsetClipRgn(HDC dc, int dx, int dy)
{
    return WithDC(dc, [&](DeviceContext& c) {
        // The offset is in device units; with no clip, the call only reports the current
        // complexity.
        if (c.state.clip)
            c.state.clip->Offset(dx, dy);
        c.ClipChanged();
        return ClipResult(c);
    }, ERROR);
}

int GetClipBox(HDC dc, LPRECT rect)
{
    return WithDC(dc, [&](DeviceContext& c) {
        if (!rect)
            return ERROR;
        const Region& clip = c.Clip();
        RECT b = clip.Bounds();
        // An empty clip reports a zero rectangle and NULLREGION.
        if (clip.IsEmpty()) {
            *rect = RECT{0, 0, 0, 0};
            return NULLREGION;
        }
        // Back from the surface to logical coordinates.
        int dx = -c.origin.x - c.state.viewportOrg.x + c.state.windowOrg.x;
        int dy = -c.origin.y - c.state.viewportOrg.y + c.state.windowOrg.y;
        *rect = RECT{b.left + dx, b.top + dy, b.right + dx, b.bottom + dy};
        return clip.Complexity();
    }, ERROR);
}

int GetClipRgn(HDC dc, HRGN region)
{
    return WithDC(dc, [&](DeviceContext& c) {
        auto r = LookupRegion(region);
        // Returns -1 for a bad region handle and 0 when there is no clip, leaving the region
        // untouched. Otherwise the region receives the clip in device coordinates and the call
        // returns 1.
        if (!r)
            return -1;
        if (!c.state.clip)
            return 0;
        r->region = *c.state.clip;
        return 1;
    }, -1);
}

BOOL PtVisible(HDC dc, int x, int y)
{
    return WithDC(dc, [&](DeviceContext& c) -> BOOL {
        // The logical point is taken to surface coordinates and tested against the effective clip.
        POINT p = c.ToSurface(x, y);
        return c.Clip().Contains(p.x, p.y) ? TRUE : FALSE;
    }, FALSE);
}

BOOL RectVisible(HDC dc, const RECT* rect)
{
    return WithDC(dc, [&](DeviceContext& c) -> BOOL {
        // A null rectangle gives FALSE; any overlap at all with the clip gives TRUE.
        return rect && c.Clip().Intersects(c.ToSurface(*rect)) ? TRUE : FALSE;
    }, FALSE);
}
