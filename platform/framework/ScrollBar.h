/*
 * A wrapper for a scroll-bar control window: each call passes SB_CTL, so it reads or sets the
 * position, range or info of the control window itself rather than a bar inside another window's
 * frame.
 */
#pragma once
// The scroll-bar control as scrolling handlers receive it, and its thin wrapper (SB_CTL calls).

#include "platform/framework/Wnd.h"
#include "platform/user/ScrollBars.h"

class CScrollBar : public CWnd {
    DECLARE_DYNAMIC(CScrollBar)

public:
    CScrollBar() = default;

    int GetScrollPos() const { return ::GetScrollPos(m_hWnd, SB_CTL); }
    int SetScrollPos(int pos, BOOL redraw = TRUE) { return ::SetScrollPos(m_hWnd, SB_CTL, pos, redraw); }
    BOOL SetScrollRange(int min, int max, BOOL redraw = TRUE) { return ::SetScrollRange(m_hWnd, SB_CTL, min, max, redraw); }
    BOOL GetScrollInfo(LPSCROLLINFO info) const { return ::GetScrollInfo(m_hWnd, SB_CTL, info); }
    BOOL SetScrollInfo(LPCSCROLLINFO info, BOOL redraw = TRUE) { return ::SetScrollInfo(m_hWnd, SB_CTL, info, redraw); }
};
