/*
 * A floating frame around one dock bar. Create builds the window and then its dock bar, and
 * RecalcLayout sizes the frame to the bar's fixed layout and copies the bar's caption. Clicks on
 * the caption and border become drags, resizes and docking toggles through the first bar's dock
 * context. The active look follows the owner through WM_FLOATSTATUS. DestroyWhenEmpty hides the
 * frame and posts a message, so the frame is destroyed later and only if it has no bars left.
 */
#include "platform/framework/MiniDockFrameWnd.h"

#include "platform/framework/DockContext.h"
#include "platform/user/User.h"
#include "platform/user/WindowDC.h"

IMPLEMENT_DYNCREATE(CMiniDockFrameWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CMiniDockFrameWnd, CFrameWnd)
    ON_MESSAGE(WM_NCHITTEST, &CMiniDockFrameWnd::OnNcHitTestMessage)
    ON_MESSAGE(WM_NCLBUTTONDOWN, &CMiniDockFrameWnd::OnNcLButtonDownMessage)
    ON_MESSAGE(WM_NCLBUTTONDBLCLK, &CMiniDockFrameWnd::OnNcLButtonDblClkMessage)
    ON_MESSAGE(WM_NCACTIVATE, &CMiniDockFrameWnd::OnNcActivateMessage)
    ON_MESSAGE(WM_NCPAINT, &CMiniDockFrameWnd::OnNcPaintMessage)
    ON_MESSAGE(WM_FLOATSTATUS, &CMiniDockFrameWnd::OnFloatStatus)
    ON_MESSAGE(platform::afx::DestroyIfEmpty, &CMiniDockFrameWnd::OnDestroyIfEmpty)
    ON_WM_CLOSE()
    ON_WM_GETMINMAXINFO()
END_MESSAGE_MAP()

namespace {
// Relies on the Windows hit-test codes for the eight border parts being contiguous, from HTLEFT to
// HTBOTTOMRIGHT.
bool IsBorderHit(LRESULT hit) { return hit >= HTLEFT && hit <= HTBOTTOMRIGHT; }
} // namespace

CMiniDockFrameWnd::CMiniDockFrameWnd() = default;

BOOL CMiniDockFrameWnd::Create(CWnd* parent, DWORD barStyle)
{
    // A bar that sizes itself gets a frame that sizes it; the others are moved by their border.
    m_dwMiniStyle = MFS_SYNCACTIVE | ((barStyle & CBRS_SIZE_DYNAMIC) ? MFS_4THICKFRAME : MFS_MOVEFRAME);
    // The window starts at zero size; its real size comes from RecalcLayout.
    if (!CreateEx(WindowExStyle, nullptr, u"", WindowStyle | m_dwMiniStyle, CW_USEDEFAULT, CW_USEDEFAULT, 0, 0,
                  parent ? parent->m_hWnd : nullptr, nullptr))
        return FALSE;
    // Only a bar that is vertical and not also horizontal gets a left-aligned dock bar; a style
    // with both orientation bits gets CBRS_ALIGN_TOP.
    DWORD align = (barStyle & CBRS_ORIENT_VERT) && !(barStyle & CBRS_ORIENT_HORZ) ? CBRS_ALIGN_LEFT : CBRS_ALIGN_TOP;
    // If the dock bar cannot be made, the frame window is destroyed, so a failed Create leaves no
    // window behind.
    if (!m_wndDockBar.Create(this, align, AFX_IDW_DOCKBAR_FLOAT)) {
        DestroyWindow();
        return FALSE;
    }
    return TRUE;
}

CControlBar* CMiniDockFrameWnd::GetFirstBar() const { return m_wndDockBar.GetFirstDockedBar(); }

void CMiniDockFrameWnd::RecalcLayout(BOOL)
{
    // Sizing the frame sends it WM_SIZE, which asks again: that inner call has nothing to add.
    if (m_bInRecalcLayout || !m_wndDockBar.m_hWnd)
        return;
    m_bInRecalcLayout = TRUE;
    // This layout is being done now, so the pending idle requests for layout and notify are
    // cleared.
    m_nIdleFlags &= ~(idleLayout | idleNotify);
    CSize size = m_wndDockBar.CalcFixedLayout(FALSE, TRUE);
    m_wndDockBar.SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    // The bar size is a client size. AdjustWindowRectEx grows it by the border and caption of the
    // frame's current styles to give the window size.
    CRect window(0, 0, size.cx, size.cy);
    ::AdjustWindowRectEx(window, GetStyle(), FALSE, GetExStyle());
    SetWindowPos(nullptr, 0, 0, window.Width(), window.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    CString caption;
    m_wndDockBar.GetWindowText(caption);
    CString current;
    GetWindowText(current);
    // The caption is set only when it differs, which avoids a needless change of window text on
    // every layout.
    if (current != caption)
        SetWindowText(caption);
    m_bInRecalcLayout = FALSE;
}

void CMiniDockFrameWnd::DestroyWhenEmpty()
{
    if (!m_hWnd)
        return;
    // Hiding now and deciding later lets the check run after the current message is done; a bar
    // docked again in the meantime keeps the frame alive.
    ShowWindow(SW_HIDE);
    PostMessage(platform::afx::DestroyIfEmpty);
}

LRESULT CMiniDockFrameWnd::OnDestroyIfEmpty(WPARAM, LPARAM)
{
    // The frame is destroyed only if it is still empty when the posted message arrives.
    if (m_wndDockBar.GetDockedCount() == 0)
        DestroyWindow();
    return 0;
}

LRESULT CMiniDockFrameWnd::OnNcHitTestMessage(WPARAM, LPARAM)
{
    // Takes the default hit test and then remaps it: a move-frame turns every border hit into
    // HTCAPTION, so the border drags the frame; for example HTTOPLEFT becomes HTCAPTION.
    LRESULT hit = Default();
    if ((m_dwMiniStyle & MFS_MOVEFRAME) && IsBorderHit(hit))
        return HTCAPTION;
    if (m_dwMiniStyle & MFS_4THICKFRAME) {
        // Four sides only: a corner sizes along its side.
        if (hit == HTTOPLEFT || hit == HTBOTTOMLEFT)
            return HTLEFT;
        if (hit == HTTOPRIGHT || hit == HTBOTTOMRIGHT)
            return HTRIGHT;
    }
    return hit;
}

LRESULT CMiniDockFrameWnd::OnNcLButtonDownMessage(WPARAM wParam, LPARAM lParam)
{
    CControlBar* bar = GetFirstBar();
    auto hit = static_cast<int>(wParam);
    CPoint point(lParam);
    // With no first bar, or a bar without a dock context, the click gets default handling.
    if (bar && bar->m_pDockContext) {
        if (hit == HTCAPTION) {
            BringWindowToTop();
            bar->m_pDockContext->StartDrag(point);
            return 0;
        }
        // Only a bar with CBRS_SIZE_DYNAMIC is resized from the border; for any other bar the
        // click falls through to Default.
        if (IsBorderHit(hit) && (bar->GetBarStyle() & CBRS_SIZE_DYNAMIC)) {
            bar->m_pDockContext->StartResize(hit, point);
            return 0;
        }
    }
    return Default();
}

LRESULT CMiniDockFrameWnd::OnNcLButtonDblClkMessage(WPARAM wParam, LPARAM)
{
    CControlBar* bar = GetFirstBar();
    if (wParam == HTCAPTION && bar && bar->m_pDockContext) {
        bar->m_pDockContext->ToggleDocking();
        return 0;
    }
    return Default();
}

void CMiniDockFrameWnd::OnGetMinMaxInfo(MINMAXINFO* info)
{
    CFrameWnd::OnGetMinMaxInfo(info);
    // Its bars decide how small it gets (a sizing bar down to its own minimum): of its own the
    // frame needs only its border and caption, not a main window's least tracking size.
    CRect frame(0, 0, 0, 0);
    ::AdjustWindowRectEx(frame, GetStyle(), FALSE, GetExStyle());
    info->ptMinTrackSize = POINT{frame.Width(), frame.Height()};
}

BOOL CMiniDockFrameWnd::PaintNonClient(HDC, BOOL) { return FALSE; }

LRESULT CMiniDockFrameWnd::OnNcActivateMessage(WPARAM wParam, LPARAM)
{
    // Synchronised with the owner: it keeps the active look while the owner has it.
    if ((m_dwMiniStyle & MFS_SYNCACTIVE) && m_bOwnerActive)
        wParam = TRUE;
    HDC dc = ::GetWindowDC(m_hWnd);
    // PaintNonClient draws on the window DC. When it returns FALSE, the default WM_NCACTIVATE
    // draws the classic frame using the wParam that may have been forced above.
    BOOL painted = PaintNonClient(dc, wParam ? TRUE : FALSE);
    ::ReleaseDC(m_hWnd, dc);
    if (!painted)
        DefWindowProc(WM_NCACTIVATE, wParam, 0);
    // Returning TRUE lets the activation change go ahead.
    return TRUE;
}

LRESULT CMiniDockFrameWnd::OnNcPaintMessage(WPARAM, LPARAM)
{
    // A non-client paint reuses the activation path with the state the frame should show: the
    // owner's state when synchronised, otherwise whether this window is the active one.
    BOOL active = (m_dwMiniStyle & MFS_SYNCACTIVE) ? m_bOwnerActive : ::GetActiveWindow() == m_hWnd;
    return OnNcActivateMessage(active, 0);
}

LRESULT CMiniDockFrameWnd::OnFloatStatus(WPARAM wParam, LPARAM)
{
    // Other float-status bits leave the look alone; if both bits are set, FS_ACTIVATE wins.
    if (wParam & (FS_ACTIVATE | FS_DEACTIVATE)) {
        m_bOwnerActive = (wParam & FS_ACTIVATE) ? TRUE : FALSE;
        OnNcActivateMessage(m_bOwnerActive, 0);
    }
    return 0;
}

void CMiniDockFrameWnd::OnClose()
{
    // The close box hides the bars; they stay where they are for the next show.
    for (INT_PTR i = 0; i < m_wndDockBar.m_arrBars.GetSize(); ++i) {
        void* entry = m_wndDockBar.m_arrBars[i];
        // The bar array can hold null entries and placeholders as well as bars; only real bars are
        // hidden.
        if (!entry || platform::IsBarPlaceholder(entry))
            continue;
        auto* bar = static_cast<CControlBar*>(entry);
        CFrameWnd* site = bar->m_pDockSite;
        // A bar with a dock site is hidden through the site, so the site knows about it; a bar
        // without one has its window hidden directly.
        if (site)
            site->ShowControlBar(bar, FALSE, FALSE);
        else
            bar->ShowWindow(SW_HIDE);
    }
    // The frame is hidden, not destroyed, and CFrameWnd's own close handling is not run.
    ShowWindow(SW_HIDE);
}
