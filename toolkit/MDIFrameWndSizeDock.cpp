#include "toolkit/MDIFrameWndSizeDock.h"

#include "platform/framework/MiniDockFrameWnd.h"
#include "platform/user/User.h"
#include "toolkit/SizeControlBar.h"

IMPLEMENT_DYNAMIC(CTkMDIFrameWndSizeDock, CMDIFrameWnd)

UINT TkGetDockMdiChildCommand()
{
    static const UINT command = ::RegisterWindowMessageW(u"_DOCK_MDICHILD_");
    return command;
}

CTkMDIFrameWndSizeDock::CTkMDIFrameWndSizeDock() = default;

CTkMDIFrameWndSizeDock::~CTkMDIFrameWndSizeDock() = default;

void CTkMDIFrameWndSizeDock::FloatBarInMiniFrame(CTkSizeControlBar* bar, DWORD style)
{
    if (!bar || !bar->m_hWnd)
        return;
    CMiniDockFrameWnd* floating = CreateFloatingFrame(style);
    if (!floating)
        return;
    CRect place;
    if (CFrameWnd* current = bar->GetParentFrame(); current && current->m_hWnd)
        current->GetWindowRect(&place);
    floating->SetWindowPos(nullptr, place.left, place.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (!::GetWindow(floating->m_hWnd, GW_OWNER))
        ::SetWindowLongPtrW(floating->m_hWnd, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(bar->m_hWnd));
    floating->m_wndDockBar.DockControlBar(bar);
    floating->RecalcLayout(TRUE);
    floating->ShowWindow(SW_SHOWNA);
    floating->UpdateWindow();
    if (m_hWndMDIClient)
        ::SendMessageW(m_hWndMDIClient, WM_MDIREFRESHMENU, 0, 0);
}

void CTkMDIFrameWndSizeDock::FloatBarInMdiChild(CTkSizeControlBar*, CPoint, DWORD, BOOL) { }
