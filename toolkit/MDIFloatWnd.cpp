/*
 * An MDI child window that holds floating control bars in its own float dock bar, so that a
 * floating bar lives in the MDI area as a document window. CreateIn makes the window and its dock
 * bar. RecalcLayout sizes the window around the dock bar's layout of its first bar, and WM_SIZE
 * feeds a size the user drags back into that bar's FloatSize. WM_MOVE records the floating
 * position, and closing deletes, destroys or hides the bar. Creating suppresses titles until
 * creation is done, and m_bInRecalcLayout keeps the layout and WM_SIZE from feeding each other.
 */
#include "toolkit/MDIFloatWnd.h"

#include <algorithm>

#include "platform/framework/DockContext.h"
#include "platform/framework/MDIFrameWnd.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/user/User.h"
#include "toolkit/MDIFrameWndSizeDock.h"
#include "toolkit/SizeControlBar.h"
#include "toolkit/SizeViewBar.h"

IMPLEMENT_DYNCREATE(CTkMDIFloatWnd, CTkMDIChildWndSizeDock)

CTkMDIFloatWnd::CTkMDIFloatWnd() { OffersDockItem = FALSE; }

CTkMDIFloatWnd::~CTkMDIFloatWnd()
{
    // CreateIn points m_pDeleted at a local flag, so it can tell when the object was deleted
    // during its Create call.
    if (m_pDeleted)
        *m_pDeleted = true;
}

BOOL CTkMDIFloatWnd::PreCreateWindow(CREATESTRUCTW& cs)
{
    if (!CTkMDIChildWndSizeDock::PreCreateWindow(cs))
        return FALSE;
    // The client edge set by the base class is removed.
    cs.dwExStyle &= ~static_cast<DWORD>(WS_EX_CLIENTEDGE);
    return TRUE;
}

BOOL CTkMDIFloatWnd::CreateIn(CMDIFrameWnd* frame, DWORD style)
{
    // The window class is registered once, with double clicks, the arrow cursor and the
    // button-face brush.
    static const CString className = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorW(nullptr, IDC_ARROW),
                                                         ::GetSysColorBrush(COLOR_BTNFACE));
    bool deleted = false;
    m_pDeleted = &deleted;
    Creating = TRUE;
    BOOL made = CMDIChildWnd::Create(className, u"", WS_CHILD | WS_OVERLAPPEDWINDOW,
                                     RECT{CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT}, frame, nullptr);
    // The object is already deleted here, so no member may be touched.
    if (deleted)
        return FALSE;
    m_pDeleted = nullptr;
    DWORD align = style & CBRS_ALIGN_ANY;
    // The float dock bar takes the alignment bits of style, or the top alignment when there are
    // none.
    if (made && !DockBar.Create(this, align ? align : CBRS_ALIGN_TOP, AFX_IDW_DOCKBAR_FLOAT))
        made = FALSE;
    if (!made) {
        // Whatever exists goes; the object with it.
        if (m_hWnd && ::IsWindow(m_hWnd)) {
            ::DestroyWindow(m_hWnd);
        } else {
            // Without a live window the object is freed here; after a FALSE return the caller must
            // not use it.
            m_hWnd = nullptr;
            delete this;
        }
        return FALSE;
    }
    // The dock bar has zero size until the first layout.
    DockBar.SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOZORDER | SWP_NOACTIVATE);
    Creating = FALSE;
    return TRUE;
}

CControlBar* CTkMDIFloatWnd::GetFirstBar() const { return DockBar.GetFirstDockedBar(); }

void CTkMDIFloatWnd::RecalcLayout(BOOL)
{
    // A re-entry guard: the SetWindowPos calls below send WM_SIZE, which checks the flag before
    // rewriting the bar's float size.
    if (m_bInRecalcLayout || !DockBar.m_hWnd || !m_hWnd)
        return;
    m_bInRecalcLayout = TRUE;
    m_nIdleFlags &= ~(idleLayout | idleNotify);
    CSize size = DockBar.CalcFixedLayout(FALSE, TRUE);
    // m_sizeDockBorder is what the dock bar adds around the bar's FloatSize, clamped at zero. For
    // example, a layout of 210x160 for a FloatSize of 200x150 gives 10x10, which WM_SIZE subtracts
    // again.
    if (auto* bar = dynamic_cast<CTkSizeControlBar*>(GetFirstBar()))
        m_sizeDockBorder = CSize(std::max(0, static_cast<int>(size.cx - bar->FloatSize.cx)),
                                 std::max(0, static_cast<int>(size.cy - bar->FloatSize.cy)));
    DockBar.SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    CRect window(0, 0, size.cx, size.cy);
    ::AdjustWindowRectEx(window, GetStyle(), FALSE, GetExStyle());
    // The window is sized so that its client area matches the dock bar's layout; a maximised or
    // minimised window keeps its size.
    if (!IsZoomed() && !IsIconic())
        SetWindowPos(nullptr, 0, 0, window.Width(), window.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_bInRecalcLayout = FALSE;
    OnUpdateFrameTitle(TRUE);
}

void CTkMDIFloatWnd::OnUpdateFrameTitle(BOOL)
{
    if (Creating || !m_hWnd)
        return;
    // The window shows the title of the bar it holds.
    CString caption;
    if (CControlBar* bar = GetFirstBar(); bar && bar->m_hWnd)
        bar->GetWindowText(caption);
    else if (DockBar.m_hWnd)
        DockBar.GetWindowText(caption);
    CString current;
    GetWindowText(current);
    // The text is set only when it changes.
    if (current != caption)
        SetWindowText(caption);
}

LRESULT CTkMDIFloatWnd::OnClose()
{
    auto* sizeBar = dynamic_cast<CTkSizeControlBar*>(GetFirstBar());
    // There are three cases. A bar flagged to be deleted on close, if it is not a view bar, is
    // freed along with the window. With no size bar, only the window goes. Any other size bar is
    // hidden by its own command and the window stays.
    if (sizeBar && (sizeBar->BarFlags & TKSCB_DELETE_ON_CLOSE) && !dynamic_cast<CTkSizeViewBar*>(sizeBar)) {
        // A heap bar goes with the window: out of every list first, then the window, then the bar.
        if (CFrameWnd* site = sizeBar->m_pDockSite)
            site->RemoveControlBar(sizeBar);
        DockBar.RemoveControlBar(sizeBar);
        sizeBar->m_pDockBar = nullptr;
        sizeBar->m_pDockSite = nullptr;
        // The frame is read before DestroyWindow, after which only locals are used.
        CTkMDIFrameWndSizeDock* frame = GetDockFrame();
        DestroyWindow();
        delete sizeBar;
        if (frame && frame->m_hWnd)
            frame->RecalcLayout();
        return 0;
    }
    if (!sizeBar) {
        DestroyWindow();
        return 0;
    }
    // Any other bar is hidden as its hide command does, and the next document comes up.
    sizeBar->SendMessage(WM_COMMAND, ID_TK_SIZEBAR_HIDE, 0);
    return 0;
}

LRESULT CTkMDIFloatWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SIZE: {
        const int cx = static_cast<short>(LOWORD(lParam));
        const int cy = static_cast<short>(HIWORD(lParam));
        // A 0x0 size is dropped before the base class sees it.
        if (cx == 0 && cy == 0)
            return 0;
        if (auto* bar = dynamic_cast<CTkSizeControlBar*>(GetFirstBar());
            bar && bar->IsFloating() && wParam != SIZE_MINIMIZED && !m_bInRecalcLayout && DockBar.m_hWnd) {
            // A size the user gave: the bar keeps it as its floating size, less the dock bar's border.
            bar->FloatSize = CSize(std::max(1, cx - static_cast<int>(m_sizeDockBorder.cx)),
                                   std::max(1, cy - static_cast<int>(m_sizeDockBorder.cy)));
            // The dock bar is laid out again for the new float size and sized to match.
            CSize size = DockBar.CalcFixedLayout(FALSE, TRUE);
            DockBar.SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
        }
        return CMDIChildWnd::WindowProc(message, wParam, lParam);
    }
    case WM_MOVE: {
        LRESULT result = CTkMDIChildWndSizeDock::WindowProc(message, wParam, lParam);
        if (CControlBar* bar = GetFirstBar(); bar && bar->m_pDockContext) {
            CRect window;
            GetWindowRect(&window);
            // The bar's floating position follows the window's screen top-left.
            bar->m_pDockContext->m_ptMRUFloatPos = window.TopLeft();
        }
        return result;
    }
    case WM_SHOWWINDOW:
        // An lParam of 0 means ShowWindow was called directly. The window is then raised to the
        // top without being activated.
        if (wParam && lParam == 0)
            ::SetWindowPos(m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        return CTkMDIChildWndSizeDock::WindowProc(message, wParam, lParam);
    case WM_SETTEXT:
        // Text changes during creation are swallowed and reported as done.
        if (Creating)
            return TRUE;
        return CTkMDIChildWndSizeDock::WindowProc(message, wParam, lParam);
    case WM_CLOSE:
        return OnClose();
    default:
        return CTkMDIChildWndSizeDock::WindowProc(message, wParam, lParam);
    }
}
