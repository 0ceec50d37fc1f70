/*
 * Paints docked size-control bars in a raised 3D style: an optional title, a gripper of two etched
 * bars, caption buttons from DrawFrameControl, a button-face background and three-tone splitters.
 * The shared layout helpers supply the geometry. CalcClientRect reserves a 16-pixel caption strip
 * and LayoutCaption places the buttons. The drawing methods then read the bar's CaptionRect,
 * CloseButtonRect and MaxButtonRect, which are in client coordinates, and shift them by the window
 * origin before painting. The two fonts are created once in the constructor and serve every
 * caption drawn.
 */
#include "toolkit/DockbarSkinClassic.h"

#include <algorithm>

#include "platform/framework/DC.h"
#include "platform/gdi/Blits.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/FrameControls.h"
#include "platform/user/User.h"
#include "toolkit/DockbarSkinLayout.h"
#include "toolkit/SizeControlBar.h"
#include "toolkit/SizeDockBar.h"

// Point sizes are given in tenths of a point, so the title font is 10-point and the system-colour
// caption font is 8-point.
CTkDockbarSkinClassic::CTkDockbarSkinClassic()
{
    m_titleFont.CreatePointFont(100, u"Arial");
    m_solidCaptionFont.CreatePointFont(80, u"Arial");
}

CTkDockbarSkinClassic::~CTkDockbarSkinClassic()
{
    m_titleFont.DeleteObject();
    m_solidCaptionFont.DeleteObject();
}

void CTkDockbarSkinClassic::CalcClientRect(CRect& rect, CTkSizeControlBar* bar) { TkCalcBarClientRect(rect, bar, 16); }

void CTkDockbarSkinClassic::LayoutCaption(CTkSizeControlBar* bar) { TkLayoutBarCaption(bar, GetButtonGap()); }

void CTkDockbarSkinClassic::DrawCaption(CDC* dc, CTkSizeControlBar* bar)
{
    // Floating bars and bars flagged TKSCB_NO_CAPTION have no docked caption, so nothing is
    // painted for them.
    if (!dc || !TkBarHasDockedCaption(bar))
        return;
    const CRect window = TkBarWindowRectInClient(bar);
    CRect caption = bar->CaptionRect;
    // CaptionRect lies at negative client coordinates; subtracting the window's client-relative
    // origin makes the window's top-left corner the origin, e.g. window.left of -5 moves a caption
    // x of -5 to 0.
    caption.OffsetRect(-window.left, -window.top);
    const BOOL horz = TkIsHorzBar(bar);
    const BOOL solid = (bar->BarFlags & TKSCB_SYSTEM_CAPTION_COLOURS) != 0;
    const BOOL active = bar->Active;
    // With TKSCB_SYSTEM_CAPTION_COLOURS the whole caption is filled with the active or inactive
    // caption colour and no gripper follows; otherwise the background stays and the caption is
    // inset by 2 pixels for the gripper.
    if (solid)
        dc->FillSolidRect(&caption, ::GetSysColor(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
    else
        caption.DeflateRect(2, 2);

    // Where the gripper may start: after the title, or at the caption's start.
    int gripperStart = horz ? caption.bottom : caption.left;
    TkCaptionTitle title;
    if (!(bar->BarFlags & TKSCB_NO_CAPTION_TEXT))
        bar->GetWindowText(title.text);
    // With TKSCB_NO_CAPTION_TEXT or empty window text the title is skipped, and the gripper keeps
    // the full caption length.
    if (!title.text.IsEmpty()) {
        // The text area gives up 6 pixels at the title's starting end: the bottom on a horizontal
        // bar, where turned text rises, or the left otherwise.
        CRect text = caption;
        if (horz)
            text.bottom -= 6;
        else
            text.left += 6;
        // On a solid caption the caption-text colours contrast with the fill; on a plain caption
        // the caption colour itself becomes the text colour.
        if (solid)
            title.colour = ::GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT);
        else
            title.colour = ::GetSysColor(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
        title.font = solid ? &m_solidCaptionFont : &m_titleFont;
        title.turned = horz;
        title.transparent = TRUE;
        // The gripper then starts 3 pixels past the title's far end.
        gripperStart = TkDrawTitleInCaption(dc, title, text);
    }
    if (solid)
        return;
    const COLORREF light = ::GetSysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW);
    if (horz) {
        // The etched bars are 3 pixels thick and 4 apart and are drawn only when more than 5
        // pixels remain between the caption's start and the title; e.g. caption.top 10 and
        // gripperStart 14 draws none.
        if (gripperStart - caption.top > 5) {
            dc->Draw3dRect(caption.left, caption.top, 3, gripperStart - caption.top, light, shadow);
            dc->Draw3dRect(caption.left + 4, caption.top, 3, gripperStart - caption.top, light, shadow);
        }
    } else if (caption.right - gripperStart > 5) {
        dc->Draw3dRect(gripperStart, caption.top, caption.right - gripperStart, 3, light, shadow);
        dc->Draw3dRect(gripperStart, caption.top + 4, caption.right - gripperStart, 3, light, shadow);
    }
}

void CTkDockbarSkinClassic::DrawSystemButton(CDC* dc, CTkSizeControlBar* bar, const CRect& button, UINT kind, BOOL pushed)
{
    if (!dc || button.IsRectEmpty())
        return;
    const CRect window = TkBarWindowRectInClient(bar);
    CRect target = button;
    // Button rects are client coordinates like the caption and are moved by the window origin in
    // the same way.
    target.OffsetRect(-window.left, -window.top);
    // Drawn off-screen at the button's size, then copied onto the caption.
    HDC dest = dc->GetSafeHdc();
    HDC memory = ::CreateCompatibleDC(dest);
    // The bitmap is made compatible with the target device rather than the memory DC, whose
    // initial bitmap is one-pixel monochrome, so the glyph keeps its colours.
    HBITMAP bitmap = ::CreateCompatibleBitmap(dest, target.Width(), target.Height());
    // The original bitmap is kept so it can be selected back before the button bitmap is deleted,
    // since a bitmap still selected into a DC cannot be deleted.
    HGDIOBJ old = ::SelectObject(memory, bitmap);
    RECT local{0, 0, target.Width(), target.Height()};
    ::DrawFrameControl(memory, &local, DFC_CAPTION, kind | (pushed ? DFCS_PUSHED : 0));
    ::BitBlt(dest, target.left, target.top, target.Width(), target.Height(), memory, 0, 0, SRCCOPY);
    ::SelectObject(memory, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(memory);
}

void CTkDockbarSkinClassic::DrawCloseButton(CDC* dc, CTkSizeControlBar* bar)
{
    // Floating bars and bars with TKSCB_NO_CLOSE get no close button here; an empty rect left by
    // LayoutCaption would also stop DrawSystemButton.
    if (!bar || (bar->BarFlags & TKSCB_NO_CLOSE) || TkIsFloatingBar(bar))
        return;
    DrawSystemButton(dc, bar, bar->CloseButtonRect, DFCS_CAPTIONCLOSE, bar->PressedButton == TKSCB_PRESSED_CLOSE);
}

void CTkDockbarSkinClassic::DrawResizeButton(CDC* dc, CTkSizeControlBar* bar)
{
    if (!bar || (bar->BarFlags & TKSCB_NO_MAXIMIZE) || TkIsFloatingBar(bar))
        return;
    // A maximized bar shows the minimize glyph in place of the maximize one, and a bar that cannot
    // maximize gets its glyph greyed with DFCS_INACTIVE.
    UINT kind = bar->Maximized ? DFCS_CAPTIONMIN : DFCS_CAPTIONMAX;
    if (!bar->CanMaximize())
        kind |= DFCS_INACTIVE;
    DrawSystemButton(dc, bar, bar->MaxButtonRect, kind, bar->PressedButton == TKSCB_PRESSED_MAXIMIZE);
}

void CTkDockbarSkinClassic::FillBackground(CDC* dc, const CRect& rect, CTkSizeControlBar* bar)
{
    if (!dc)
        return;
    // A copy of rect goes to DrawBorders and then takes the face fill, so the caller's rect is
    // never changed; without a bar no borders are drawn.
    CRect inner = rect;
    if (bar)
        bar->DrawBorders(dc, inner);
    dc->FillSolidRect(&inner, ::GetSysColor(COLOR_BTNFACE));
}

void CTkDockbarSkinClassic::DrawSplitter(CDC* dc, const TkDockSplitter& splitter, CTkSizeDockBar*)
{
    if (!dc)
        return;
    const CRect& r = splitter.rect;
    // Each line is one pixel wide; a vertical splitter from x 100 to 106 gets column 101 in face,
    // 102 in highlight, 105 in frame and 104 in shadow, while 100 and 103 are left as they were.
    const int colours[4] = {COLOR_BTNFACE, COLOR_BTNHIGHLIGHT, COLOR_WINDOWFRAME, COLOR_BTNSHADOW};
    if (splitter.orientation == TkDockSplitter::Vertical) {
        const int xs[4] = {r.left + 1, r.left + 2, r.right - 1, r.right - 2};
        for (int i = 0; i < 4; ++i)
            dc->FillSolidRect(xs[i], r.top, 1, r.Height(), ::GetSysColor(colours[i]));
    } else {
        const int ys[4] = {r.top + 1, r.top + 2, r.bottom - 1, r.bottom - 2};
        for (int i = 0; i < 4; ++i)
            dc->FillSolidRect(r.left, ys[i], r.Width(), 1, ::GetSysColor(colours[i]));
    }
}

// The Classic skin does not paint the dock bar's non-client area.
void CTkDockbarSkinClassic::DrawNonClient(CTkSizeDockBar*) { }

void CTkDockbarSkinClassic::FillDockBar(CDC* dc, CTkSizeDockBar* dockBar)
{
    // GetClientRect needs a live window, so nothing is filled before the dock bar is created.
    if (!dc || !dockBar || !dockBar->m_hWnd)
        return;
    CRect client;
    dockBar->GetClientRect(&client);
    dc->FillSolidRect(&client, ::GetSysColor(COLOR_BTNFACE));
}

COLORREF CTkDockbarSkinClassic::GetBorderColor() { return ::GetSysColor(COLOR_WINDOWFRAME); }
