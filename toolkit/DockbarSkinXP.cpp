/*
 * Paints docked size-control bars in a flat style: a title, a gripper of four thin lines, caption
 * buttons drawn by the CTkSkinXP object, flat splitters, and a dock background in that object's
 * colours. Layout goes through the same shared helpers and 16-pixel caption depth as Classic, with
 * a 3-pixel gap between buttons. The skin pointer is held but not owned. When it is null, the
 * gripper, buttons, splitters and non-client fill are left out, and GetBorderColor falls back to
 * the button shadow colour. GetButtonBackground is virtual, so a derived skin can change the
 * colour behind the buttons.
 */
#include "toolkit/DockbarSkinXP.h"

#include <algorithm>

#include "platform/framework/DC.h"
#include "platform/gdi/FrameControls.h"
#include "platform/user/User.h"
#include "platform/framework/WindowDCs.h"
#include "toolkit/DockbarSkinLayout.h"
#include "toolkit/SizeControlBar.h"
#include "toolkit/SizeDockBar.h"
#include "toolkit/SkinXP.h"

namespace {
// Splitters are filled no further than this, however long the dock bar.
constexpr int SplitterFillLimit = 8000;
} // namespace

CTkDockbarSkinXP::CTkDockbarSkinXP(CTkSkinXP* skin)
    : m_pSkin(skin)
{
    // Point size 85 is in tenths of a point, so the title font is 8.5-point; the face name is
    // passed exactly as written.
    m_titleFont.CreatePointFont(85, u"Tahoma BOLD");
}

CTkDockbarSkinXP::~CTkDockbarSkinXP() { m_titleFont.DeleteObject(); }

void CTkDockbarSkinXP::CalcClientRect(CRect& rect, CTkSizeControlBar* bar) { TkCalcBarClientRect(rect, bar, 16); }

void CTkDockbarSkinXP::LayoutCaption(CTkSizeControlBar* bar) { TkLayoutBarCaption(bar, GetButtonGap()); }

void CTkDockbarSkinXP::DrawCaption(CDC* dc, CTkSizeControlBar* bar)
{
    if (!dc || !TkBarHasDockedCaption(bar))
        return;
    const CRect window = TkBarWindowRectInClient(bar);
    const BOOL horz = TkIsHorzBar(bar);
    const BOOL solid = (bar->BarFlags & TKSCB_SYSTEM_CAPTION_COLOURS) != 0;
    CRect caption = bar->CaptionRect;
    // With system caption colours the band is widened to cover both buttons plus 3 pixels, so the
    // buttons sit on the fill; UnionRect ignores an empty button rect, so missing buttons do not
    // stretch the band.
    if (solid) {
        caption.UnionRect(&caption, &bar->CloseButtonRect);
        caption.UnionRect(&caption, &bar->MaxButtonRect);
        caption.InflateRect(3, 3);
    }
    caption.OffsetRect(-window.left, -window.top);
    if (solid) {
        // The band is inset 2 pixels at the top and, on horizontal bars, at the left, and 1 pixel
        // elsewhere; it always takes the inactive caption colour, whatever the bar's Active state.
        CRect band(caption.left + (horz ? 2 : 1), caption.top + 2, caption.right - 1, caption.bottom - 1);
        dc->FillSolidRect(&band, ::GetSysColor(COLOR_INACTIVECAPTION));
    } else if (horz) {
        // Plain captions are inset 2 pixels sideways on horizontal bars, or 4 sideways and 2
        // vertically otherwise.
        caption.DeflateRect(2, 0);
    } else {
        caption.DeflateRect(4, 2);
    }

    int gripperStart = horz ? caption.bottom : caption.left;
    TkCaptionTitle title;
    if (!(bar->BarFlags & TKSCB_NO_CAPTION_TEXT))
        bar->GetWindowText(title.text);
    if (!title.text.IsEmpty()) {
        // The title's lead is 4 pixels on a solid band and 6 on a plain caption.
        const int lead = solid ? 4 : 6;
        CRect text = caption;
        if (horz)
            text.bottom -= lead;
        else
            text.left += lead;
        title.colour = ::GetSysColor(solid ? COLOR_CAPTIONTEXT : COLOR_WINDOWTEXT);
        title.font = &m_titleFont;
        title.turned = horz;
        gripperStart = TkDrawTitleInCaption(dc, title, text);
    }
    // Solid captions carry no gripper.
    if (solid || !m_pSkin)
        return;
    const COLORREF gripper = m_pSkin->GetGripperColor();
    // Four one-pixel lines two pixels apart, up to one pixel before the caption's end.
    if (horz) {
        const int end = caption.top + 1;
        // The lines lie 3, 5, 7 and 9 pixels in from the caption's side; e.g. caption.top 20 gives
        // end 21, and a gripperStart of 26 leaves only 5 pixels, too few to draw.
        if (gripperStart - end > 5)
            for (int i = 0; i < 4; ++i)
                dc->FillSolidRect(caption.left + 3 + 2 * i, end, 1, gripperStart - end, gripper);
    } else {
        const int end = caption.right - 1;
        if (end - gripperStart > 5)
            for (int i = 0; i < 4; ++i)
                dc->FillSolidRect(gripperStart, caption.top + 3 + 2 * i, end - gripperStart, 1, gripper);
    }
}

void CTkDockbarSkinXP::DrawButton(CDC* dc, CTkSizeControlBar* bar, const CRect& button, UINT kind, BOOL dim, BOOL down)
{
    if (!dc || !m_pSkin || button.IsRectEmpty())
        return;
    // The set's button tests the cursor against the rectangle in the bar's client coordinates,
    // so the device is moved to take them for this one drawing.
    const CRect window = TkBarWindowRectInClient(bar);
    // The rect handed to the skin object is 1 pixel larger at the top-left and 2 at the
    // bottom-right than the laid-out button.
    CRect target(button.left - 1, button.top - 1, button.right + 2, button.bottom + 2);
    int saved = dc->SaveDC();
    // The origin is minus the window's client-relative origin, e.g. window.left -5 gives 5, so a
    // client x of -5 lands at 0 on the window DC; RestoreDC puts the origin back.
    dc->SetViewportOrg(-window.left, -window.top);
    m_pSkin->DrawCaptionButton(dc, target, kind, dim, down, GetButtonBackground(bar), bar);
    dc->RestoreDC(saved);
}

COLORREF CTkDockbarSkinXP::GetButtonBackground(CTkSizeControlBar* bar)
{
    // This matches the band colour DrawCaption paints on solid captions and is the button face
    // otherwise.
    return ::GetSysColor(bar && (bar->BarFlags & TKSCB_SYSTEM_CAPTION_COLOURS) ? COLOR_INACTIVECAPTION : COLOR_BTNFACE);
}

void CTkDockbarSkinXP::DrawCloseButton(CDC* dc, CTkSizeControlBar* bar)
{
    if (!bar || (bar->BarFlags & TKSCB_NO_CLOSE) || TkIsFloatingBar(bar))
        return;
    DrawButton(dc, bar, bar->CloseButtonRect, DFCS_CAPTIONCLOSE, FALSE, bar->PressedButton == TKSCB_PRESSED_CLOSE);
}

void CTkDockbarSkinXP::DrawResizeButton(CDC* dc, CTkSizeControlBar* bar)
{
    if (!bar || (bar->BarFlags & TKSCB_NO_MAXIMIZE) || TkIsFloatingBar(bar))
        return;
    // The button is drawn dim when CanMaximize is false, and shows the minimize glyph while the
    // bar is maximized.
    DrawButton(dc, bar, bar->MaxButtonRect, bar->Maximized ? DFCS_CAPTIONMIN : DFCS_CAPTIONMAX, !bar->CanMaximize(),
        bar->PressedButton == TKSCB_PRESSED_MAXIMIZE);
}

void CTkDockbarSkinXP::FillBackground(CDC* dc, const CRect& rect, CTkSizeControlBar*)
{
    // Unlike Classic, no borders are drawn and the bar argument is ignored.
    if (dc)
        dc->FillSolidRect(&rect, ::GetSysColor(COLOR_BTNFACE));
}

void CTkDockbarSkinXP::DrawFlatSplitter(CDC* dc, const TkDockSplitter& splitter, COLORREF face, COLORREF line)
{
    if (!dc)
        return;
    CRect fill = splitter.rect;
    // Only the bottom is clamped, so a vertical splitter from y 0 to 12000 is filled to 8000, and
    // one starting at or below 8000 becomes empty and is skipped.
    fill.bottom = std::min<LONG>(fill.bottom, SplitterFillLimit);
    if (fill.IsRectEmpty())
        return;
    dc->FillSolidRect(&fill, face);
    // The line sits at the integer middle, e.g. x 100 to 106 gives column 103.
    if (splitter.orientation == TkDockSplitter::Vertical)
        dc->FillSolidRect((fill.left + fill.right) / 2, fill.top, 1, fill.Height(), line);
    else
        dc->FillSolidRect(fill.left, (fill.top + fill.bottom) / 2, fill.Width(), 1, line);
}

void CTkDockbarSkinXP::DrawSplitter(CDC* dc, const TkDockSplitter& splitter, CTkSizeDockBar*)
{
    if (m_pSkin)
        DrawFlatSplitter(dc, splitter, ::GetSysColor(COLOR_BTNFACE), m_pSkin->GetSeparatorColor());
}

void CTkDockbarSkinXP::FillNonClientSolid(CTkSizeDockBar* dockBar, COLORREF colour)
{
    if (!dockBar || !dockBar->m_hWnd)
        return;
    CRect window, client;
    dockBar->GetNonClientRects(window, client);
    // The window DC also reaches the non-client frame; excluding the client rect confines the fill
    // to the frame.
    CWindowDC dc(dockBar);
    dc.ExcludeClipRect(&client);
    dc.FillSolidRect(&window, colour);
}

void CTkDockbarSkinXP::DrawNonClient(CTkSizeDockBar* dockBar)
{
    if (m_pSkin)
        FillNonClientSolid(dockBar, m_pSkin->GetDockBackgroundColor());
}

void CTkDockbarSkinXP::FillDockBar(CDC* dc, CTkSizeDockBar* dockBar)
{
    if (!dc || !dockBar || !dockBar->m_hWnd)
        return;
    CRect client;
    dockBar->GetClientRect(&client);
    dc->FillSolidRect(&client, ::GetSysColor(COLOR_BTNFACE));
}

// Falls back to the button shadow colour when there is no skin object.
COLORREF CTkDockbarSkinXP::GetBorderColor() { return m_pSkin ? m_pSkin->GetTabBorderColor() : ::GetSysColor(COLOR_BTNSHADOW); }
