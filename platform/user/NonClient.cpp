/*
 * Measures and hit-tests the standard window frame from a window's styles and the system metrics.
 * Functions that need live window state hold StateLock only long enough to copy it (LayoutOf,
 * FillMinMaxInfo, the menu check in DefaultHitTest) and then compute unlocked, so they can call
 * one another without nesting the lock. NonClientInsets gives the per-side thicknesses that
 * DefaultClientRect subtracts; CaptionRect and CaptionButtonRect place the caption and its buttons
 * in screen coordinates, and DefaultHitTest walks those same regions from the outside in.
 */
#include "platform/user/NonClient.h"

#include <algorithm>

#include "platform/base/EnvironmentProfile.h"
#include "platform/gdi/Rectangles.h"
#include "platform/user/WindowInternals.h"
#include "platform/user/WindowTable.h"

namespace platform::ui {
namespace {
// WS_CAPTION is WS_BORDER together with WS_DLGFRAME, so both bits must be set; either bit alone is
// not a caption.
bool HasCaption(DWORD style) { return (style & WS_CAPTION) == WS_CAPTION; }

// One width serves all four sides. The sizing frame is checked first, then the dialog frame (which
// every captioned window has through the WS_DLGFRAME bit of WS_CAPTION), then the thin border, and
// otherwise 0.
int FrameThickness(DWORD style, DWORD exStyle)
{
    if (style & WS_THICKFRAME)
        return GetSystemMetrics(SM_CXFRAME);
    if ((style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME))
        return GetSystemMetrics(SM_CXDLGFRAME);
    if (style & WS_BORDER)
        return GetSystemMetrics(SM_CXBORDER);
    return 0;
}

// Only non-child windows with a nonzero menuOrId count as having a menu bar; for child windows the
// field is ignored here.
bool HasMenuBar(const Window& window) { return !(window.style & WS_CHILD) && window.menuOrId != 0; }

struct Layout {
    DWORD style = 0;
    DWORD exStyle = 0;
    RECT window{};
    RECT client{};
    int frame = 0;
    int caption = 0;
    bool valid = false;
};

Layout LayoutOf(HWND hwnd)
{
    StateGuard guard(StateLock());
    Layout layout;
    Window* window = LookupWindow(hwnd);
    if (!window)
        return layout;
    layout.valid = true;
    layout.style = window->style;
    layout.exStyle = window->exStyle;
    layout.window = WindowRectOnScreen(*window);
    layout.client = window->client;
    // The stored client rectangle is relative to the window's top-left corner, so it is shifted
    // into screen coordinates to compare with hit-test points.
    OffsetRectBy(layout.client, layout.window.left, layout.window.top);
    layout.frame = FrameThickness(window->style, window->exStyle);
    if (HasCaption(window->style))
        layout.caption = GetSystemMetrics((window->exStyle & WS_EX_TOOLWINDOW) ? SM_CYSMCAPTION : SM_CYCAPTION);
    return layout;
}
} // namespace

// Example with frame 4, caption 18, menu 19 and a client edge of 2: left, right and bottom are
// each 6, and top is 4+18+19+2 = 43. The menu is never counted for a child window.
RECT NonClientInsets(DWORD style, DWORD exStyle, bool menu)
{
    int frame = FrameThickness(style, exStyle);
    RECT insets{frame, frame, frame, frame};
    if (HasCaption(style))
        insets.top += GetSystemMetrics((exStyle & WS_EX_TOOLWINDOW) ? SM_CYSMCAPTION : SM_CYCAPTION);
    if (menu && !(style & WS_CHILD))
        insets.top += GetSystemMetrics(SM_CYMENU);
    int edge = 0;
    if (exStyle & WS_EX_CLIENTEDGE)
        edge += GetSystemMetrics(SM_CXEDGE);
    if (exStyle & WS_EX_STATICEDGE)
        edge += GetSystemMetrics(SM_CXBORDER);
    insets.left += edge;
    insets.top += edge;
    insets.right += edge;
    insets.bottom += edge;
    return insets;
}

// An unknown handle returns windowRect unchanged, and a minimised window gets an empty client
// rectangle at its top-left corner. The final clamp gives zero width or height when the frame is
// larger than the window.
RECT DefaultClientRect(HWND hwnd, const RECT& windowRect)
{
    StateGuard guard(StateLock());
    Window* window = LookupWindow(hwnd);
    if (!window)
        return windowRect;
    if (window->style & WS_MINIMIZE)
        return RECT{windowRect.left, windowRect.top, windowRect.left, windowRect.top};
    RECT insets = NonClientInsets(window->style, window->exStyle, HasMenuBar(*window));
    RECT client{windowRect.left + insets.left, windowRect.top + insets.top, windowRect.right - insets.right,
        windowRect.bottom - insets.bottom};
    if (window->style & WS_VSCROLL)
        client.right -= GetSystemMetrics(SM_CXVSCROLL);
    if (window->style & WS_HSCROLL)
        client.bottom -= GetSystemMetrics(SM_CYHSCROLL);
    client.right = std::max(client.right, client.left);
    client.bottom = std::max(client.bottom, client.top);
    return client;
}

// The styles are copied under the lock, which is released before WorkArea is called; an unknown
// handle counts as having no frame.
void FillMinMaxInfo(HWND hwnd, MINMAXINFO& info)
{
    DWORD style = 0, exStyle = 0;
    {
        StateGuard guard(StateLock());
        if (Window* window = LookupWindow(hwnd)) {
            style = window->style;
            exStyle = window->exStyle;
        }
    }
    RECT work = WorkArea();
    int frame = FrameThickness(style, exStyle);
    // The maximised window grows by its frame on every side so the frame falls outside the work
    // area: a 0,0,1024,768 work area with frame 4 gives a size of 1032x776 at -4,-4.
    info.ptMaxSize = POINT{work.right - work.left + 2 * frame, work.bottom - work.top + 2 * frame};
    info.ptMaxPosition = POINT{work.left - frame, work.top - frame};
    info.ptMinTrackSize = POINT{GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
    info.ptMaxTrackSize = POINT{GetSystemMetrics(SM_CXMAXTRACK), GetSystemMetrics(SM_CYMAXTRACK)};
}

// The bar starts inside the frame and is one row shorter than the caption height, leaving that row
// for the separator line the painter draws beneath it. False leaves screen untouched.
bool CaptionRect(HWND hwnd, RECT* screen)
{
    Layout layout = LayoutOf(hwnd);
    if (!layout.valid || !layout.caption)
        return false;
    *screen = RECT{layout.window.left + layout.frame, layout.window.top + layout.frame, layout.window.right - layout.frame,
        layout.window.top + layout.frame + layout.caption - 1};
    return true;
}

// Buttons require WS_SYSMENU and are laid out right to left, 2 pixels in from the caption's
// top-right. With caption.right 500 and width 16, close is 482–498, maximise 464–480, and minimise
// 448–464, touching maximise.
bool CaptionButtonRect(HWND hwnd, LRESULT hit, RECT* screen)
{
    Layout layout = LayoutOf(hwnd);
    RECT caption;
    if (!layout.valid || !(layout.style & WS_SYSMENU) || !CaptionRect(hwnd, &caption))
        return false;
    bool tool = (layout.exStyle & WS_EX_TOOLWINDOW) != 0;
    int width = GetSystemMetrics(tool ? SM_CXSMSIZE : SM_CXSIZE) - 2;
    int height = GetSystemMetrics(tool ? SM_CYSMSIZE : SM_CYSIZE) - 4;
    int top = caption.top + 2;
    RECT close{caption.right - 2 - width, top, caption.right - 2, top + height};
    if (hit == HTCLOSE) {
        *screen = close;
        return true;
    }
    if (hit == HTSYSMENU) {
        if (tool || (layout.exStyle & WS_EX_DLGMODALFRAME))
            return false;
        int icon = GetSystemMetrics(SM_CXSMICON);
        *screen = RECT{caption.left + 2, caption.top + 1, caption.left + 2 + icon, caption.top + 1 + icon};
        return true;
    }
    // Minimise and maximise slots exist together whenever either box style is set. Help appears
    // only without them and takes the maximise slot.
    bool boxes = !tool && (layout.style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX));
    if (hit == HTMAXBUTTON || hit == HTMINBUTTON) {
        if (!boxes)
            return false;
        RECT max{close.left - 2 - width, top, close.left - 2, top + height};
        *screen = hit == HTMAXBUTTON ? max : RECT{max.left - width, top, max.left, top + height};
        return true;
    }
    if (hit == HTHELP) {
        if (boxes || !(layout.exStyle & WS_EX_CONTEXTHELP))
            return false;
        *screen = RECT{close.left - 2 - width, top, close.left - 2, top + height};
        return true;
    }
    return false;
}

// Regions are tested from the outside in, and the first match wins. The order is: outside the
// window, minimised (all caption), client, frame band, caption and its buttons, menu bar, scroll
// bars, and finally HTBORDER for anything left, such as client edges.
LRESULT DefaultHitTest(HWND hwnd, POINT pt)
{
    Layout layout = LayoutOf(hwnd);
    if (!layout.valid || !PtInRect(&layout.window, pt))
        return HTNOWHERE;
    if (layout.style & WS_MINIMIZE)
        return HTCAPTION;
    if (PtInRect(&layout.client, pt))
        return HTCLIENT;
    const RECT& w = layout.window;
    int f = layout.frame;
    if (f && (pt.x < w.left + f || pt.x >= w.right - f || pt.y < w.top + f || pt.y >= w.bottom - f)) {
        // Frames that cannot size, or a maximised window, answer HTBORDER so no resize starts.
        if (!(layout.style & WS_THICKFRAME) || (layout.style & WS_MAXIMIZE))
            return HTBORDER;
        // Corner zones reach SM_CXSIZE plus the frame along each edge. With frame 4 and SM_CXSIZE
        // 18, a point on the top band within 22 pixels of the left edge is HTTOPLEFT.
        int corner = GetSystemMetrics(SM_CXSIZE) + f;
        bool left = pt.x < w.left + corner, right = pt.x >= w.right - corner;
        bool top = pt.y < w.top + corner, bottom = pt.y >= w.bottom - corner;
        if (pt.y < w.top + f)
            return left ? HTTOPLEFT : right ? HTTOPRIGHT : HTTOP;
        if (pt.y >= w.bottom - f)
            return left ? HTBOTTOMLEFT : right ? HTBOTTOMRIGHT : HTBOTTOM;
        if (pt.x < w.left + f)
            return top ? HTTOPLEFT : bottom ? HTBOTTOMLEFT : HTLEFT;
        return top ? HTTOPRIGHT : bottom ? HTBOTTOMRIGHT : HTRIGHT;
    }
    int y = w.top + f;
    if (layout.caption) {
        if (pt.y < y + layout.caption) {
            // The first button whose rectangle holds the point wins; a caption point on no button
            // is HTCAPTION.
            for (LRESULT button : {HTCLOSE, HTMAXBUTTON, HTMINBUTTON, HTHELP, HTSYSMENU}) {
                RECT r;
                if (CaptionButtonRect(hwnd, button, &r) && PtInRect(&r, pt))
                    return button;
            }
            return HTCAPTION;
        }
        y += layout.caption;
    }
    bool menu = false;
    {
        StateGuard guard(StateLock());
        if (Window* window = LookupWindow(hwnd))
            menu = HasMenuBar(*window);
    }
    if (menu) {
        if (pt.y < y + GetSystemMetrics(SM_CYMENU))
            return HTMENU;
    }
    bool vs = layout.style & WS_VSCROLL, hs = layout.style & WS_HSCROLL;
    const RECT& c = layout.client;
    int sx = GetSystemMetrics(SM_CXVSCROLL), sy = GetSystemMetrics(SM_CYHSCROLL);
    bool inVs = vs && pt.x >= c.right && pt.x < c.right + sx;
    bool inHs = hs && pt.y >= c.bottom && pt.y < c.bottom + sy;
    // The square where both scroll bars meet is a size grip only for sizing frames.
    if (inVs && inHs)
        return (layout.style & WS_THICKFRAME) ? HTSIZE : HTNOWHERE;
    if (inVs && pt.y >= c.top && pt.y < c.bottom)
        return HTVSCROLL;
    if (inHs && pt.x >= c.left && pt.x < c.right)
        return HTHSCROLL;
    return HTBORDER;
}

// Bar 0 is the horizontal bar below the given client rectangle, and any other value is the
// vertical bar to its right, in that rectangle's coordinates.
RECT WindowScrollBarRect(const RECT& client, DWORD style, int bar)
{
    (void)style;
    if (bar == 0) // SB_HORZ
        return RECT{client.left, client.bottom, client.right, client.bottom + GetSystemMetrics(SM_CYHSCROLL)};
    return RECT{client.right, client.top, client.right + GetSystemMetrics(SM_CXVSCROLL), client.bottom};
}

} // namespace platform::ui
