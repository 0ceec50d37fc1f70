/*
 * Builds device contexts that draw a window's client area or its whole window onto the surface of
 * its top-level window. MakeWindowDC finds that surface and sets the context's origin and size.
 * Under StateLock it then computes the region the window may draw in: its window region, every
 * ancestor's client area, and the siblings above and children below, as the flags and styles ask.
 * After that it narrows the region to a paint rectangle or a caller-supplied region. The paint
 * hooks that InstallDrawing puts in place send BeginPaint, erasing and frame painting through this
 * path. ReleaseDC deletes a context and presents what was drawn.
 */
#include "platform/user/WindowDC.h"

#include <algorithm>

#include "platform/base/LastError.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Regions.h"
#include "platform/gdi/ScreenSurface.h"
#include "platform/gdi/Shapes.h"
#include "platform/user/NonClientPainter.h"
#include "platform/user/Paint.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowInternals.h"
#include "platform/user/WindowRegions.h"
#include "platform/user/WindowSurfaces.h"
#include "platform/user/WindowSystem.h"
#include "platform/user/WindowTable.h"

namespace platform::ui {

namespace {

RECT Offset(RECT r, int dx, int dy) { return RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; }

// The client rect is kept relative to the window, so it is moved to its screen origin while
// keeping its size.
RECT ClientOnScreen(const Window& w)
{
    POINT o = ClientOriginOnScreen(w);
    return RECT{o.x, o.y, o.x + (w.client.right - w.client.left), o.y + (w.client.bottom - w.client.top)};
}

// Lock held: where a window may draw, in its top-level surface's coordinates.
Region VisibleArea(HWND hwnd, bool wholeWindow, DWORD flags, POINT surfaceOrigin)
{
    Window* w = LookupWindow(hwnd);
    if (!w || !IsVisibleOnScreen(hwnd))
        return {};
    // All areas are shifted by surfaceOrigin, the top-level window's screen position. For example,
    // a client area at screen (130,90) inside a top-level window at (100,50) starts at (30,40) on
    // the surface.
    RECT area = wholeWindow ? WindowRectOnScreen(*w) : ClientOnScreen(*w);
    Region visible(Offset(area, -surfaceOrigin.x, -surfaceOrigin.y));
    // The window region is positioned by the window rect's top-left corner before it is
    // intersected with the visible area.
    if (Region shape; WindowRegionOf(hwnd, shape)) {
        RECT wr = WindowRectOnScreen(*w);
        shape.Offset(wr.left - surfaceOrigin.x, wr.top - surfaceOrigin.y);
        visible = Region::Combine(visible, shape, RGN_AND);
    }
    // Inside every ancestor's client area; siblings above cut out when asked.
    HWND current = hwnd;
    Window* cw = w;
    // Walks up to the desktop and stops early if a parent handle no longer resolves; at each level
    // the area is cut to the parent's client rect.
    while (cw && cw->parent && cw->parent != DesktopHandle()) {
        Window* parent = LookupWindow(cw->parent);
        if (!parent)
            break;
        visible = visible.Intersect(Offset(ClientOnScreen(*parent), -surfaceOrigin.x, -surfaceOrigin.y));
        // Siblings earlier in the parent's child list lie above current and are subtracted. This
        // happens at every level whose window has WS_CLIPSIBLINGS, and at the window's own level
        // also when DCX_CLIPSIBLINGS is passed.
        if ((cw->style & WS_CLIPSIBLINGS) || (current == hwnd && (flags & DCX_CLIPSIBLINGS))) {
            for (HWND sibling : parent->children) {
                if (sibling == current)
                    break;
                Window* s = LookupWindow(sibling);
                if (s && (s->style & WS_VISIBLE))
                    visible = Region::Combine(visible, Region(Offset(WindowRectOnScreen(*s), -surfaceOrigin.x, -surfaceOrigin.y)), RGN_DIFF);
            }
        }
        current = cw->parent;
        cw = parent;
    }
    // The window's own clipping styles count only when asked for (GetDC, GetWindowDC, painting).
    if (((flags & DCX_USESTYLE) && (w->style & WS_CLIPCHILDREN)) || (flags & DCX_CLIPCHILDREN)) {
        // Only children with WS_VISIBLE are removed, so the area under hidden children stays
        // drawable.
        for (HWND child : w->children) {
            Window* c = LookupWindow(child);
            if (c && (c->style & WS_VISIBLE))
                visible = Region::Combine(visible, Region(Offset(WindowRectOnScreen(*c), -surfaceOrigin.x, -surfaceOrigin.y)), RGN_DIFF);
        }
    }
    return visible;
}

HDC MakeWindowDC(HWND hwnd, DWORD flags, const RECT* paintArea, HRGN extra)
{
    // Installation runs only once, so calling it on every request just ensures the hooks exist
    // before any window context is made.
    InstallDrawing();
    bool whole = (flags & DCX_WINDOW) != 0;
    // The desktop's context is the screen's; while the desktop is locked, a context that asks
    // for it draws over all windows (drag frames).
    if (!hwnd || hwnd == DesktopHandle()) {
        // Without a desktop lock, DCX_LOCKWINDOWUPDATE still yields the plain screen context.
        if ((flags & DCX_LOCKWINDOWUPDATE) && LockedWindow() == DesktopHandle())
            return NewOverlayDC();
        return NewScreenDC();
    }
    HWND top = TopLevelOf(hwnd);
    auto surface = TopLevelSurface(top);
    if (!surface) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    auto dc = std::make_shared<DeviceContext>();
    dc->type = DcType::Window;
    dc->hwnd = hwnd;
    dc->target = surface;
    dc->windowFlags = flags;
    {
        // Positions, origin and visible region are all read under one lock hold, so they describe
        // the same window layout.
        StateGuard guard(StateLock());
        Window* w = LookupWindow(hwnd);
        Window* t = LookupWindow(top);
        if (!w || !t) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return nullptr;
        }
        RECT topRect = WindowRectOnScreen(*t);
        POINT surfaceOrigin{topRect.left, topRect.top};
        RECT area = whole ? WindowRectOnScreen(*w) : ClientOnScreen(*w);
        // For example, with the top-level window at screen (100,50) and the client area at
        // (130,90), the origin is (30,40).
        dc->origin = POINT{area.left - surfaceOrigin.x, area.top - surfaceOrigin.y};
        dc->deviceSize = SIZE{area.right - area.left, area.bottom - area.top};
        dc->visible = VisibleArea(hwnd, whole, flags, surfaceOrigin);
    }
    // The paint rectangle is in client or window coordinates, so it is shifted by the origin; a
    // paint rect of {0,0,50,20} with origin (30,40) becomes {30,40,80,60}.
    if (paintArea)
        dc->visible = dc->visible.Intersect(Offset(*paintArea, dc->origin.x, dc->origin.y));
    // The caller's region is used only with DCX_INTERSECTRGN or DCX_EXCLUDERGN; when both are set,
    // the region is intersected.
    if (auto r = LookupRegion(extra); r && (flags & (DCX_INTERSECTRGN | DCX_EXCLUDERGN))) {
        // The region is in screen coordinates.
        Region screenRegion = r->region;
        // The top-level position is read again through GetWindowRect, because the lock has been
        // released by now.
        RECT topRect{};
        GetWindowRect(top, &topRect);
        screenRegion.Offset(-topRect.left, -topRect.top);
        dc->visible = Region::Combine(dc->visible, screenRegion, (flags & DCX_INTERSECTRGN) ? RGN_AND : RGN_DIFF);
    }
    ResetDcState(*dc);
    return AddDC(dc);
}

class DrawingPaintHooks : public PaintHooks {
public:
    // Paint contexts always follow the window's clipping styles and are limited to the rectangle
    // being painted.
    HDC BeginPaintDC(HWND hwnd, const RECT& paint) override
    {
        return MakeWindowDC(hwnd, DCX_USESTYLE, &paint, nullptr);
    }
    void EndPaintDC(HWND hwnd, HDC dc) override { ReleaseDC(hwnd, dc); }
    bool EraseBackground(HWND hwnd, HDC dc, HBRUSH brush) override
    {
        RECT client{};
        GetClientRect(hwnd, &client);
        // Fills the whole client rect; the paint context's clip keeps the pixels inside the area
        // being painted. Returns true when FillRect reports success.
        return FillRect(dc, &client, brush) != 0;
    }
    void PaintNonClient(HWND hwnd, bool active) override
    {
        PaintWindowFrame(hwnd, active);
        PresentWindow(hwnd);
    }
    void CaptionChanged(HWND hwnd) override
    {
        // The frame is drawn as active when this window's top-level window is the active one.
        PaintWindowFrame(hwnd, ActiveWindowNow() == TopLevelOf(hwnd));
        PresentWindow(hwnd);
        PresentTitle(hwnd);
    }
};

} // namespace

void InstallDrawing()
{
    static DrawingPaintHooks hooks;
    // The lambda runs only on the first call, so the hooks are installed once no matter how often
    // InstallDrawing is called.
    static bool installed = [] {
        SetPaintHooks(&hooks);
        SetGdiFlushHook(&PresentOverlay);
        return true;
    }();
    (void)installed;
}

namespace {
// Linked in with the first window context any program asks for.
const bool autoInstall = [] {
    // Runs during static initialization, so drawing is installed whenever this file is part of the
    // program.
    InstallDrawing();
    return true;
}();
} // namespace

} // namespace platform::ui

using namespace platform::ui;

HDC GetDC(HWND hwnd) { return MakeWindowDC(hwnd, DCX_USESTYLE, nullptr, nullptr); }

HDC GetDCEx(HWND hwnd, HRGN clip, DWORD flags) { return MakeWindowDC(hwnd, flags, nullptr, clip); }

HDC GetWindowDC(HWND hwnd) { return MakeWindowDC(hwnd, DCX_WINDOW | DCX_USESTYLE, nullptr, nullptr); }

int ReleaseDC(HWND hwnd, HDC dc)
{
    // Unknown handles and memory contexts are left alone and return 0.
    auto context = LookupDC(dc);
    if (!context || context->type == DcType::Memory)
        return 0;
    // The window recorded in the context takes precedence over the handle passed in.
    HWND owner = context->hwnd ? context->hwnd : hwnd;
    // Read before DeleteDC, because the context's target can no longer be consulted once the
    // context is deleted; overlay contexts then present the overlay, and other contexts present
    // their window.
    bool overlay = context->target == OverlaySurface();
    DeleteDC(dc);
    if (overlay)
        PresentOverlay();
    else if (owner)
        PresentWindow(owner);
    return 1;
}
