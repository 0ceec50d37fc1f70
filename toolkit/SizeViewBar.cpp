/*
 * Hosts a docked document window's view inside a sizeable bar. PlaceView moves the view into the
 * bar itself while floating, or into the wrapper while docked, and FitView stretches it over its
 * host, which WM_SIZE repeats after each resize. The activation message passes the bar's active
 * state to the host caption, or gives focus to the view and makes the document window active.
 * WM_DESTROY decides whether the document window must close and undocks it. WM_NCDESTROY then
 * clears the view pointers and either posts that close or asks the frame for a later layout.
 */
#include "toolkit/SizeViewBar.h"

#include "platform/framework/DockBar.h"
#include "platform/framework/FrameWnd.h"
#include "platform/framework/MiniDockFrameWnd.h"
#include "platform/user/Menus.h"
#include "platform/user/User.h"
#include "toolkit/MDIChildWndSizeDock.h"
#include "toolkit/MDIFrameWndSizeDock.h"
#include "toolkit/SizableMiniDockFrameWnd.h"

IMPLEMENT_DYNAMIC(CTkSizeViewBar, CTkSizeControlBar)

CTkSizeViewBar::CTkSizeViewBar() : CTkSizeControlBar(TKSCB_VIEW_BAR_FLAGS) {}

CTkSizeViewBar::~CTkSizeViewBar() = default;

CFrameWnd* CTkSizeViewBar::GetFrameForContents() const
{
    // Only a live, docked document window counts; otherwise the bar's contents fall back to null.
    return Child && Child->m_hWnd && Child->Docked ? Child : nullptr;
}

void CTkSizeViewBar::OnSizeChanged(int, int, BOOL, UINT)
{
    // A resize moves the view only while the document window is live and docked.
    if (Child && Child->m_hWnd && Child->Docked)
        PlaceView();
}

void CTkSizeViewBar::PlaceView()
{
    // Does nothing until the bar and the view both have windows.
    if (!m_hWnd || !View || !View->m_hWnd)
        return;
    if (IsFloating()) {
        ::SetParent(View->m_hWnd, m_hWnd);
        if (Wrapper.m_hWnd)
            Wrapper.ShowWindow(SW_HIDE);
    } else {
        // The wrapper is created on the first docked placement; if that fails the view stays where
        // it was.
        if (!Wrapper.m_hWnd && !Wrapper.CreateIn(this))
            return;
        Wrapper.View = View;
        CRect client;
        GetClientRect(&client);
        // The wrapper is sized to the bar's client area and shown before the view is reparented
        // into it.
        Wrapper.SetWindowPos(nullptr, 0, 0, client.Width(), client.Height(), SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        ::SetParent(View->m_hWnd, Wrapper.m_hWnd);
    }
    View->ShowWindow(SW_SHOW);
    // Fitting after reparenting sizes the view to its new host, not its old one.
    FitView();
    CTkMDIFrameWndSizeDock* frame = Child ? Child->GetDockFrame() : nullptr;
    // Focus moves only when the bar's document window is the frame's active child and the frame is
    // the active window, so placing a bar in the background does not take the focus.
    if (frame && frame->GetActiveChild() == Child && ::GetActiveWindow() == frame->m_hWnd)
        View->SetFocus();
}

void CTkSizeViewBar::FitView()
{
    if (!View || !View->m_hWnd)
        return;
    // A view whose parent is neither the bar nor the wrapper is left alone.
    HWND host = ::GetParent(View->m_hWnd);
    if (host != m_hWnd && host != Wrapper.m_hWnd)
        return;
    CRect client;
    ::GetClientRect(host, &client);
    View->SetWindowPos(nullptr, 0, 0, client.Width(), client.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT CTkSizeViewBar::OnActivateMessage(WPARAM active, LPARAM source)
{
    // IsWindow also rejects a handle whose window has already gone.
    const bool docked = Child && Child->m_hWnd && ::IsWindow(Child->m_hWnd) && Child->Docked;
    if (docked) {
        // From the frame, the state is shown on the host's caption: a floating mini frame gets an
        // inactive WM_NCACTIVATE plus WM_FLOATSTATUS, and a docked wrapper gets WM_NCACTIVATE with
        // the state itself.
        if (source == 1) {
            if (auto* mini = dynamic_cast<CTkSizableMiniDockFrameWnd*>(GetParentFrame()); mini && IsFloating()) {
                mini->SendMessage(WM_NCACTIVATE, 0, 0);
                mini->SendMessage(WM_FLOATSTATUS, active ? FS_ACTIVATE : FS_DEACTIVATE, 0);
            } else if (!IsFloating() && Wrapper.m_hWnd) {
                Wrapper.SendMessage(WM_NCACTIVATE, active, 0);
            }
        } else if ((source == 2 || source == 3) && active) {
            if (View && View->m_hWnd)
                View->SetFocus();
        }
        // The bar's document window becomes the active one, as a click in it would make it.
        if (active && (source == 2 || source == 3))
            if (CTkMDIFrameWndSizeDock* frame = Child->GetDockFrame(); frame && frame->GetActiveChild() != Child)
                frame->ActivateChild(Child);
    }
    // The bar's own active state is set whether or not a document window is docked, and the
    // message always answers 1.
    SetActive(active ? TRUE : FALSE, FALSE);
    return 1;
}

LRESULT CTkSizeViewBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_TK_VIEWBAR_ACTIVATE:
        return OnActivateMessage(wParam, lParam);
    case WM_SIZE: {
        // The base handles the resize first; then the wrapper (docked only) and the view are
        // stretched over the new client area.
        LRESULT result = CTkSizeControlBar::WindowProc(message, wParam, lParam);
        if (Wrapper.m_hWnd && !IsFloating()) {
            CRect client;
            GetClientRect(&client);
            Wrapper.SetWindowPos(nullptr, 0, 0, client.Width(), client.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
        }
        FitView();
        return result;
    }
    case WM_SETTEXT: {
        // After the base sets the text, it is copied while floating to the dock bar and the
        // floating frame, and while docked to the wrapper.
        LRESULT result = CTkSizeControlBar::WindowProc(message, wParam, lParam);
        if (IsFloating()) {
            if (CFrameWnd* floating = GetParentFrame(); floating && floating->m_hWnd) {
                if (m_pDockBar && m_pDockBar->m_hWnd)
                    m_pDockBar->SetWindowText(reinterpret_cast<LPCWSTR>(lParam));
                floating->SendMessage(WM_SETTEXT, wParam, lParam);
            }
        } else if (Wrapper.m_hWnd) {
            Wrapper.SendMessage(WM_SETTEXT, wParam, lParam);
        }
        return result;
    }
    case WM_CONTEXTMENU:
        // Without the context-menu flag the base handles the message. With it, the document
        // window's dock item goes in ahead of the bar's own items.
        if (BarFlags & TKSCB_CONTEXT_MENU) {
            HMENU menu = ::CreatePopupMenu();
            if (Child && Child->m_hWnd)
                Child->AppendDockItem(menu, FALSE);
            FillContextMenu(menu);
            TkTrackContextMenu(menu, this, lParam);
            return 0;
        }
        return CTkSizeControlBar::WindowProc(message, wParam, lParam);
    case WM_TK_SIZEBAR_FILL_MENU:
        // lParam carries the menu to fill; the document window's dock item is added before the
        // base adds its items.
        if (Child && Child->m_hWnd && lParam)
            Child->AppendDockItem(reinterpret_cast<HMENU>(lParam), FALSE);
        return CTkSizeControlBar::WindowProc(message, wParam, lParam);
    case WM_COMMAND:
        // The dock item belongs to the document window.
        if (LOWORD(wParam) == (TkGetDockMdiChildCommand() & 0xFFFF) && Child && Child->m_hWnd) {
            Child->SendMessage(WM_COMMAND, TkGetDockMdiChildCommand(), 0);
            return 1;
        }
        return CTkSizeControlBar::WindowProc(message, wParam, lParam);
    case WM_DESTROY:
        // Whether to close the document window is decided before Undock, while Docked still
        // describes the state the bar is leaving.
        Destroying = TRUE;
        m_bCloseChild = Child && Child->m_hWnd && Child->Docked && !Child->Destroying;
        if (Child && Child->Docked)
            Child->Undock(FALSE, FALSE);
        return CTkSizeControlBar::WindowProc(message, wParam, lParam);
    case WM_NCDESTROY: {
        // The frame, the child's handle and the close flag are read before the base call; the view
        // pointers and flags are reset after it.
        CTkMDIFrameWndSizeDock* frame = Child ? Child->GetDockFrame() : nullptr;
        HWND child = Child && Child->m_hWnd ? Child->m_hWnd : nullptr;
        const bool closeChild = m_bCloseChild;
        LRESULT result = CTkSizeControlBar::WindowProc(message, wParam, lParam);
        Wrapper.View = nullptr;
        View = nullptr;
        Destroying = FALSE;
        m_bCloseChild = FALSE;
        // The close is posted, not sent, so it runs after this destruction has returned. Otherwise
        // the frame's layout is recalculated later, unless the document window is itself being
        // destroyed.
        if (closeChild && child)
            ::PostMessageW(child, WM_CLOSE, 0, 0);
        else if (frame && frame->m_hWnd && !(Child && Child->Destroying))
            frame->DelayRecalcLayout();
        return result;
    }
    default:
        return CTkSizeControlBar::WindowProc(message, wParam, lParam);
    }
}
