/*
 * Paints the classic non-client frame at the positions NonClient.cpp computes. FactsOf copies a
 * window's styles, rectangles, text, pressed button and icon under StateLock, so drawing happens
 * with the lock released. PaintWindowFrame works from the outside in on a window DC with the
 * client area clipped out. It moves a working rectangle inward past each ring so that the caption,
 * menu bar, scroll bars and client edges each start where the previous part ended. DrawCaption
 * reuses the caption-bar painting on any device context.
 */
#include "platform/user/NonClientPainter.h"

#include <algorithm>
#include <string>

#include "platform/base/EnvironmentProfile.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/DrawText.h"
#include "platform/gdi/Edges.h"
#include "platform/gdi/FrameControls.h"
#include "platform/gdi/Gradients.h"
#include "platform/gdi/Icons.h"
#include "platform/gdi/Shapes.h"
#include "platform/gdi/SystemFonts.h"
#include "platform/user/MenuPainter.h"
#include "platform/user/NonClient.h"
#include "platform/user/ScrollBarPainter.h"
#include "platform/user/WindowDC.h"
#include "platform/user/WindowSystem.h"
#include "platform/user/WindowTable.h"

namespace platform::ui {

namespace {

// Filled by FactsOf; valid is false for an unknown handle, and every other field then keeps its
// default.
struct FrameFacts {
    DWORD style = 0;
    DWORD exStyle = 0;
    RECT window{}; // screen
    RECT client{}; // window coordinates
    std::u16string text;
    HICON icon = nullptr;
    LRESULT pressed = 0;
    bool menu = false;
    bool valid = false;
};

FrameFacts FactsOf(HWND hwnd)
{
    StateGuard guard(StateLock());
    FrameFacts f;
    Window* w = LookupWindow(hwnd);
    if (!w)
        return f;
    f.valid = true;
    f.style = w->style;
    f.exStyle = w->exStyle;
    f.window = WindowRectOnScreen(*w);
    f.client = w->client;
    f.text = w->text;
    f.pressed = w->pressedCaptionButton;
    f.menu = !(w->style & WS_CHILD) && w->menuOrId != 0;
    // The window's own icon (WM_SETICON) comes before its class's.
    if (w->iconSmall || w->iconBig)
        f.icon = w->iconSmall ? w->iconSmall : w->iconBig;
    else if (w->cls)
        f.icon = w->cls->iconSmall ? w->cls->iconSmall : w->cls->icon;
    return f;
}

// Shifts a screen rectangle by the window's origin, because a window DC's origin is the window's
// top-left corner.
RECT ToWindow(RECT screen, const RECT& window)
{
    return RECT{screen.left - window.left, screen.top - window.top, screen.right - window.left, screen.bottom - window.top};
}

// Empty or inverted rectangles are skipped.
void Fill(HDC dc, const RECT& r, int colour)
{
    if (r.left < r.right && r.top < r.bottom)
        FillRect(dc, &r, GetSysColorBrush(colour));
}

// The caption bar: gradient, icon, text; the buttons are drawn by the caller.
void PaintCaptionBar(HDC dc, const RECT& bar, bool active, bool small, HICON icon, std::u16string_view text, int textRight)
{
    // The gradient runs left to right, from the caption colour to its gradient partner.
    COLORREF from = GetSysColor(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
    COLORREF to = GetSysColor(active ? COLOR_GRADIENTACTIVECAPTION : COLOR_GRADIENTINACTIVECAPTION);
    // TRIVERTEX channels are 16-bit, so each 8-bit channel moves to the high byte: 0x80 becomes
    // 0x8000.
    TRIVERTEX v[2] = {{bar.left, bar.top, static_cast<USHORT>(GetRValue(from) << 8), static_cast<USHORT>(GetGValue(from) << 8),
                          static_cast<USHORT>(GetBValue(from) << 8), 0},
        {bar.right, bar.bottom, static_cast<USHORT>(GetRValue(to) << 8), static_cast<USHORT>(GetGValue(to) << 8),
            static_cast<USHORT>(GetBValue(to) << 8), 0}};
    GRADIENT_RECT mesh{0, 1};
    GradientFill(dc, v, 2, &mesh, 1, GRADIENT_FILL_RECT_H);
    int x = bar.left + 2;
    if (icon) {
        int size = GetSystemMetrics(SM_CXSMICON);
        // The small icon is centred vertically 2 pixels in, and the text starts 2 pixels past it.
        DrawIconEx(dc, x, bar.top + (bar.bottom - bar.top - size) / 2, icon, size, size, 0, nullptr, DI_NORMAL);
        x += size + 2;
    }
    LOGFONTW lf = SystemFont(small ? SystemFontKind::SmallCaption : SystemFontKind::Caption);
    // A new font is created on each call. The DC's font, background mode and text colour are
    // restored and the font deleted before returning, so the caller's DC is left as it was.
    HFONT font = CreateFontIndirectW(&lf);
    HGDIOBJ old = SelectObject(dc, font);
    int mode = SetBkMode(dc, TRANSPARENT);
    COLORREF colour = SetTextColor(dc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
    RECT textRect{x, bar.top, textRight, bar.bottom};
    // The text stops at textRight and ends in an ellipsis when it does not fit.
    DrawTextW(dc, text.data(), static_cast<int>(text.size()), &textRect, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    SetTextColor(dc, colour);
    SetBkMode(dc, mode);
    SelectObject(dc, old);
    DeleteObject(font);
}

} // namespace

void PaintWindowFrame(HWND hwnd, bool active)
{
    FrameFacts f = FactsOf(hwnd);
    if (!f.valid)
        return;
    // The window DC spans the frame as well as the client area; it is released at the end.
    HDC dc = GetWindowDC(hwnd);
    if (!dc)
        return;
    int width = f.window.right - f.window.left;
    int height = f.window.bottom - f.window.top;
    RECT r{0, 0, width, height};
    // Nothing is drawn over the client area.
    ExcludeClipRect(dc, f.client.left, f.client.top, f.client.right, f.client.bottom);
    // EDGE_RAISED with BF_ADJUST shrinks r by its 2-pixel width, and the rest of SM_CXFRAME is
    // drawn as one-pixel rings. A frame of 4 gives the edge plus 2 rings in the border colour.
    if (f.style & WS_THICKFRAME) {
        DrawEdge(dc, &r, EDGE_RAISED, BF_RECT | BF_ADJUST);
        int rest = GetSystemMetrics(SM_CXFRAME) - 2;
        for (int i = 0; i < rest; ++i) {
            HBRUSH border = GetSysColorBrush(active ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER);
            FrameRect(dc, &r, border);
            r = RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
        }
    } else if ((f.style & WS_DLGFRAME) || (f.exStyle & WS_EX_DLGMODALFRAME)) {
        DrawEdge(dc, &r, EDGE_RAISED, BF_RECT | BF_ADJUST);
        int rest = GetSystemMetrics(SM_CXDLGFRAME) - 2;
        for (int i = 0; i < rest; ++i) {
            FrameRect(dc, &r, GetSysColorBrush(COLOR_3DFACE));
            r = RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
        }
    } else if (f.style & WS_BORDER) {
        FrameRect(dc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
        r = RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    }
    RECT caption;
    // This is the same caption rectangle DefaultHitTest uses, so painting and clicks agree.
    if (CaptionRect(hwnd, &caption)) {
        RECT bar = ToWindow(caption, f.window);
        bool tool = (f.exStyle & WS_EX_TOOLWINDOW) != 0;
        // The line under the caption is the face colour.
        Fill(dc, RECT{bar.left, bar.bottom, bar.right, bar.bottom + 1}, COLOR_3DFACE);
        int textRight = bar.right - 2;
        struct Button {
            LRESULT hit;
            UINT kind;
        };
        bool maximised = (f.style & WS_MAXIMIZE) != 0;
        bool minimised = (f.style & WS_MINIMIZE) != 0;
        // Only these four are drawn as frame controls; the system-menu icon goes through
        // PaintCaptionBar. Restore glyphs replace maximise or minimise while the window is in that
        // state.
        Button buttons[] = {{HTCLOSE, DFCS_CAPTIONCLOSE}, {HTMAXBUTTON, maximised ? DFCS_CAPTIONRESTORE : DFCS_CAPTIONMAX},
            {HTMINBUTTON, minimised ? DFCS_CAPTIONRESTORE : DFCS_CAPTIONMIN}, {HTHELP, DFCS_CAPTIONHELP}};
        std::vector<std::pair<RECT, UINT>> drawn;
        // Button rectangles are collected first so the text can stop 2 pixels left of the leftmost
        // button. They are drawn only after the gradient, which would otherwise paint over them.
        for (const Button& b : buttons) {
            RECT br;
            if (!CaptionButtonRect(hwnd, b.hit, &br))
                continue;
            br = ToWindow(br, f.window);
            UINT state = b.kind;
            // CaptionButtonRect returns both slots when either box style is set, so the button
            // whose style is missing is greyed.
            if (b.hit == HTMAXBUTTON && !(f.style & WS_MAXIMIZEBOX))
                state |= DFCS_INACTIVE;
            if (b.hit == HTMINBUTTON && !(f.style & WS_MINIMIZEBOX))
                state |= DFCS_INACTIVE;
            // The button recorded as pressed on the window is drawn pushed.
            if (b.hit == f.pressed)
                state |= DFCS_PUSHED;
            drawn.emplace_back(br, state);
            textRight = std::min<int>(textRight, br.left - 2);
        }
        HICON icon = nullptr;
        // This matches the hit-test rule, so tool windows and modal-frame dialogs get no icon. A
        // window without an icon falls back to a stock system icon.
        if ((f.style & WS_SYSMENU) && !tool && !(f.exStyle & WS_EX_DLGMODALFRAME))
            icon = f.icon ? f.icon : SystemIcon(32512, GetSystemMetrics(SM_CXSMICON));
        PaintCaptionBar(dc, bar, active, tool, icon, f.text, textRight);
        for (auto& [br, state] : drawn)
            DrawFrameControl(dc, &br, DFC_CAPTION, state);
        // Skips the one-pixel separator so the menu bar starts below it.
        r.top = bar.bottom + 1;
    }
    if (f.menu) {
        int menuHeight = GetSystemMetrics(SM_CYMENU);
        PaintMenuBar(hwnd, dc, RECT{r.left, r.top, r.right, r.top + menuHeight});
        r.top += menuHeight;
    }
    RECT client = f.client;
    // The scroll states are copied under the lock; if the window is gone, default states are
    // painted.
    ScrollBarState hscroll, vscroll;
    {
        StateGuard guard(StateLock());
        if (Window* window = LookupWindow(hwnd)) {
            hscroll = window->hscroll;
            vscroll = window->vscroll;
        }
    }
    bool enabled = !(f.style & WS_DISABLED);
    if (f.style & WS_VSCROLL) {
        PaintScrollBar(dc, WindowScrollBarRect(f.client, f.style, SB_VERT), true, vscroll, enabled);
    }
    if (f.style & WS_HSCROLL) {
        int sy = GetSystemMetrics(SM_CYHSCROLL);
        PaintScrollBar(dc, WindowScrollBarRect(f.client, f.style, SB_HORZ), false, hscroll, enabled);
        // The square where both bars meet is filled with the face colour.
        if (f.style & WS_VSCROLL)
            Fill(dc, RECT{client.right, client.bottom, client.right + GetSystemMetrics(SM_CXVSCROLL), client.bottom + sy}, COLOR_3DFACE);
    }
    // The rectangle covers the client area plus any scroll bars, and the edges are drawn in the
    // rings just outside it.
    RECT edge{client.left, client.top, client.right + ((f.style & WS_VSCROLL) ? GetSystemMetrics(SM_CXVSCROLL) : 0),
        client.bottom + ((f.style & WS_HSCROLL) ? GetSystemMetrics(SM_CYHSCROLL) : 0)};
    if (f.exStyle & WS_EX_STATICEDGE) {
        edge = RECT{edge.left - 1, edge.top - 1, edge.right + 1, edge.bottom + 1};
        DrawEdge(dc, &edge, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
    }
    if (f.exStyle & WS_EX_CLIENTEDGE) {
        edge = RECT{edge.left - 2, edge.top - 2, edge.right + 2, edge.bottom + 2};
        DrawEdge(dc, &edge, EDGE_SUNKEN, BF_RECT);
    }
    ReleaseDC(hwnd, dc);
}

} // namespace platform::ui

using namespace platform::ui;

// Returns FALSE without a rectangle or a known DC. An unknown hwnd is not an error: the bar is
// painted with no text and, if DC_ICON is set, the stock icon.
BOOL DrawCaption(HWND hwnd, HDC dc, const RECT* rect, UINT flags)
{
    if (!rect || !LookupDC(dc))
        return FALSE;
    FrameFacts f = FactsOf(hwnd);
    HICON icon = nullptr;
    if (flags & DC_ICON)
        icon = f.icon ? f.icon : SystemIcon(32512, GetSystemMetrics(SM_CXSMICON));
    std::u16string text = (flags & DC_TEXT) ? f.text : std::u16string();
    bool active = (flags & DC_ACTIVE) != 0;
    if (!(flags & DC_GRADIENT)) {
        // Without the gradient flag the bar is one colour.
        Fill(dc, *rect, active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
    }
    // Both paths stop the text 2 pixels short of the bar's right edge, since DrawCaption draws no
    // buttons.
    RECT bar = *rect;
    if (flags & DC_GRADIENT)
        PaintCaptionBar(dc, bar, active, (flags & DC_SMALLCAP) != 0, icon, text, bar.right - 2);
    else {
        // The same layout over the solid bar.
        int x = bar.left + 2;
        if (icon) {
            int size = GetSystemMetrics(SM_CXSMICON);
            DrawIconEx(dc, x, bar.top + (bar.bottom - bar.top - size) / 2, icon, size, size, 0, nullptr, DI_NORMAL);
            x += size + 2;
        }
        LOGFONTW lf = SystemFont((flags & DC_SMALLCAP) ? SystemFontKind::SmallCaption : SystemFontKind::Caption);
        HFONT font = CreateFontIndirectW(&lf);
        HGDIOBJ old = SelectObject(dc, font);
        int mode = SetBkMode(dc, TRANSPARENT);
        COLORREF colour = SetTextColor(dc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
        RECT textRect{x, bar.top, bar.right - 2, bar.bottom};
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &textRect, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
        SetTextColor(dc, colour);
        SetBkMode(dc, mode);
        SelectObject(dc, old);
        DeleteObject(font);
    }
    return TRUE;
}
