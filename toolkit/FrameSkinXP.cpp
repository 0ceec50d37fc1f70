/*
 * Draws a one-pixel outline in the set's tab border colour around the whole window, frame
 * included. The face and edge colours stay the system ones.
 */
#include "toolkit/FrameSkinXP.h"

#include "platform/framework/WindowDCs.h"
#include "platform/framework/Wnd.h"
#include "platform/user/User.h"
#include "toolkit/SkinXP.h"

void CTkFrameSkinXP::DrawFrameBorder(CWnd* window)
{
    if (!window || !window->m_hWnd || !m_pSkin)
        return;
    CRect rect;
    window->GetWindowRect(&rect);
    // The outline is drawn in window coordinates, whose origin is the window's own top-left.
    rect.OffsetRect(-rect.left, -rect.top);
    CWindowDC dc(window);
    const COLORREF colour = m_pSkin->GetTabBorderColor();
    dc.Draw3dRect(&rect, colour, colour);
}

void CTkFrameSkinXP::InflateBorder(CRect& rect) { rect.InflateRect(1, 1); }

COLORREF CTkFrameSkinXP::GetFaceColor() { return ::GetSysColor(COLOR_BTNFACE); }

COLORREF CTkFrameSkinXP::GetEdgeColor() { return ::GetSysColor(COLOR_BTNSHADOW); }
