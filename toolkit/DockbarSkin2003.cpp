/*
 * The Office 2003 dock-bar skin lays out and paints sizeable bars and the dock bars that hold
 * them. LayoutCaption places a CaptionDepth-pixel caption strip along the top of a vertical bar or
 * the left of a horizontal one, with 11-pixel button boxes in it. DrawCaption then fills that
 * strip with a light-to-dark gradient, gripper lines and the title, stopping the title before the
 * buttons. Dock bars get a solid background when they hold a sizeable bar and the menu-bar
 * gradient otherwise. Each gradient goes through Gradient, which uses a software fill on the 9x
 * family.
 */
#include "toolkit/DockbarSkin2003.h"

#include <algorithm>

#include "platform/framework/DC.h"
#include "platform/framework/WindowDCs.h"
#include "platform/user/User.h"
#include "toolkit/DockbarSkinLayout.h"
#include "toolkit/Skin2003.h"
#include "toolkit/SizeControlBar.h"
#include "toolkit/SizeDockBar.h"
#include "toolkit/SkinDrawing.h"

namespace {
// Used by both CalcClientRect and LayoutCaption, so the client area starts exactly where the
// laid-out caption ends.
constexpr int CaptionDepth = 24;

// Skips null entries and placeholders, and returns true at the first entry that is a
// CTkSizeControlBar.
bool HoldsSizeBar(CTkSizeDockBar* dockBar)
{
    for (INT_PTR i = 0; i < dockBar->m_arrBars.GetSize(); ++i) {
        void* entry = dockBar->m_arrBars[i];
        if (entry && !platform::IsBarPlaceholder(entry) &&
            static_cast<CControlBar*>(entry)->IsKindOf(RUNTIME_CLASS(CTkSizeControlBar)))
            return true;
    }
    return false;
}

// Whether the bar is the first thing along its dock bar (its window starts at the dock bar's
// client edge), so no strip of the dock background separates it from a neighbour.
bool StartsDockBar(CTkSizeControlBar* bar, bool horz)
{
    // Without a parent window the bar counts as first, so no separating strip is drawn.
    CWnd* parent = bar->GetParent();
    if (!parent || !parent->m_hWnd)
        return true;
    CRect window;
    bar->GetWindowRect(&window);
    parent->ScreenToClient(&window);
    return horz ? window.left <= 0 : window.top <= 0;
}
} // namespace

CTkDockbarSkin2003::CTkDockbarSkin2003(CTkSkin2003* skin)
    : CTkDockbarSkinXP(skin)
    , m_pSkin2003(skin)
{
}

void CTkDockbarSkin2003::Gradient(CDC* dc, const RECT& rect, COLORREF start, COLORREF end, BOOL vertical)
{
    if (TkIsWindows9x())
        FillGradientSoftware(dc, rect, start, end, vertical);
    else
        m_pSkin2003->FillGradient(dc, rect, start, end, vertical);
}

void CTkDockbarSkin2003::CalcClientRect(CRect& rect, CTkSizeControlBar* bar) { TkCalcBarClientRect(rect, bar, CaptionDepth); }

void CTkDockbarSkin2003::LayoutCaption(CTkSizeControlBar* bar)
{
    if (!bar)
        return;
    CRect caption = TkBarWindowRectInClient(bar);
    bar->CloseButtonRect.SetRectEmpty();
    bar->MaxButtonRect.SetRectEmpty();
    const BOOL docked = TkBarHasDockedCaption(bar);
    const BOOL hasClose = docked && !(bar->BarFlags & TKSCB_NO_CLOSE);
    const BOOL hasMax = docked && !(bar->BarFlags & TKSCB_NO_MAXIMIZE);
    // Horizontal bars get a caption column on the left. With the deflated caption at (L,T), the
    // close box is (L+7,T+7)-(L+18,T+18), and the maximise box sits 14 pixels below it, or takes
    // its place when there is no close button.
    if (TkIsHorzBar(bar)) {
        caption.DeflateRect(0, 2);
        caption.right = caption.left + CaptionDepth;
        CRect box(caption.left + 7, caption.top + 7, caption.left + 18, caption.top + 18);
        if (hasClose)
            bar->CloseButtonRect = box;
        if (hasMax)
            bar->MaxButtonRect = hasClose ? CRect(box.left, box.top + 14, box.right, box.bottom + 14) : box;
    } else {
        caption.DeflateRect(2, 0);
        caption.bottom = caption.top + CaptionDepth;
        // Vertical bars: the close box lies 6 to 17 pixels in from the right edge, and the
        // maximise box sits 14 pixels to its left.
        CRect box(caption.right - 17, caption.top + 7, caption.right - 6, caption.top + 18);
        if (hasClose)
            bar->CloseButtonRect = box;
        if (hasMax)
            bar->MaxButtonRect = hasClose ? CRect(box.left - 14, box.top, box.right - 14, box.bottom) : box;
    }
    bar->CaptionRect = caption;
    // The gripper is painted as dotted lines inside the caption by DrawCaption.
    bar->HasGripper = FALSE;
}

void CTkDockbarSkin2003::DrawCaption(CDC* dc, CTkSizeControlBar* bar)
{
    if (!dc || !m_pSkin2003 || !TkBarHasDockedCaption(bar))
        return;
    const CRect window = TkBarWindowRectInClient(bar);
    const bool horz = TkIsHorzBar(bar) != FALSE;
    CRect caption = bar->CaptionRect;
    // The stored rectangles are in client coordinates, where the caption lies at negative values.
    // Moving them by the window origin makes them match the window device that DrawCaption
    // receives.
    caption.OffsetRect(-window.left, -window.top);
    // The maximise button lies nearer the title than the close button, so the title is cut off
    // before it when it exists.
    CRect firstButton = !bar->MaxButtonRect.IsRectEmpty() ? bar->MaxButtonRect : bar->CloseButtonRect;
    if (!firstButton.IsRectEmpty())
        firstButton.OffsetRect(-window.left, -window.top);
    const COLORREF light = m_pSkin2003->GetTabGradientLightColor();
    const COLORREF dark = m_pSkin2003->GetCaptionDarkColor();
    TkCaptionTitle title;
    if (!(bar->BarFlags & TKSCB_NO_CAPTION_TEXT))
        bar->GetWindowText(title.text);
    title.font = &m_titleFont;
    title.transparent = TRUE;
    title.colour = dc->GetTextColor();
    if (!horz) {
        Gradient(dc, caption, light, dark, TRUE);
        // A 2-pixel strip of dock background separates this caption from the bar docked before it.
        if (!StartsDockBar(bar, false))
            dc->FillSolidRect(caption.left, caption.top, caption.Width(), 2, m_pSkin2003->GetDockBackgroundColor());
        CRect gripper(caption.left + 3, caption.top + 6, caption.left + 5, caption.bottom - 6);
        m_pSkin2003->DrawGripperLines(dc, gripper, TRUE);
        CRect text = caption;
        text.OffsetRect(13, 2);
        if (!firstButton.IsRectEmpty())
            text.right = firstButton.left - 1;
        TkDrawTitle(dc, title, text);
    } else {
        Gradient(dc, caption, light, dark, FALSE);
        if (!StartsDockBar(bar, true))
            dc->FillSolidRect(caption.left, caption.top, 2, caption.Height(), m_pSkin2003->GetDockBackgroundColor());
        CRect inner = caption;
        inner.DeflateRect(5, 5);
        CRect gripper(inner.left, inner.bottom - 2, inner.right, inner.bottom);
        m_pSkin2003->DrawGripperLines(dc, gripper, FALSE);
        title.turned = TRUE;
        // A turned title runs downward from the caption's top, or from just below the first
        // button.
        CRect text(caption.left + 6, caption.top, caption.left + caption.Height(), caption.bottom + 2);
        if (!firstButton.IsRectEmpty())
            text.top = firstButton.bottom + 1;
        // The turned line is one text height wide, from x = 6 on.
        CSize size = TkMeasureTitle(dc, title);
        text.right = std::min<LONG>(text.right, text.left + size.cy);
        TkDrawTitle(dc, title, text);
    }
}

COLORREF CTkDockbarSkin2003::GetButtonBackground(CTkSizeControlBar*) { return ::GetSysColor(COLOR_BTNFACE); }

void CTkDockbarSkin2003::FillBackground(CDC* dc, const CRect& rect, CTkSizeControlBar*)
{
    if (dc && m_pSkin2003)
        dc->FillSolidRect(&rect, m_pSkin2003->GetDockBackgroundColor());
}

void CTkDockbarSkin2003::DrawSplitter(CDC* dc, const TkDockSplitter& splitter, CTkSizeDockBar*)
{
    if (m_pSkin2003)
        DrawFlatSplitter(dc, splitter, m_pSkin2003->GetDockBackgroundColor(), m_pSkin2003->GetDockSeparatorColor());
}

void CTkDockbarSkin2003::DrawNonClient(CTkSizeDockBar* dockBar)
{
    if (!m_pSkin2003 || !dockBar || !dockBar->m_hWnd)
        return;
    // With sizeable bars docked, a solid fill matches their backgrounds and splitters.
    if (HoldsSizeBar(dockBar)) {
        FillNonClientSolid(dockBar, m_pSkin2003->GetDockBackgroundColor());
        return;
    }
    CRect screen;
    dockBar->GetWindowRect(&screen);
    CRect whole, client;
    dockBar->GetNonClientRects(whole, client);
    CWindowDC dc(dockBar);
    // Only the frame around the client area is painted here.
    dc.ExcludeClipRect(&client);
    // Measured from the frame's left, so neighbouring bars continue one gradient.
    m_pSkin2003->FillMenuBarGradient(&dc, whole, dockBar, screen.TopLeft());
}

void CTkDockbarSkin2003::FillDockBar(CDC* dc, CTkSizeDockBar* dockBar)
{
    if (!dc || !m_pSkin2003 || !dockBar || !dockBar->m_hWnd)
        return;
    CRect client;
    dockBar->GetClientRect(&client);
    const COLORREF light = m_pSkin2003->GetMenuBarLightColor();
    dc->FillSolidRect(&client, light);
    // The ramp spans half the wider of the screen and the client. For example, a 1024-pixel screen
    // and a 300-pixel client give a 512-pixel ramp, clipped to the client, over the light fill.
    const int span = std::max<int>(::GetSystemMetrics(SM_CXSCREEN), client.Width()) / 2;
    CRect ramp(client.left, client.top, client.left + span, client.bottom);
    int saved = dc->SaveDC();
    dc->IntersectClipRect(&client);
    Gradient(dc, ramp, m_pSkin2003->GetMenuBarMidColor(), light, FALSE);
    dc->RestoreDC(saved);
}
