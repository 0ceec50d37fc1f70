/*
 * Provides a plain child window that covers a view bar's client area and sends its input back to
 * the bar. Its window class is registered once, with the default window procedure. CreateIn needs
 * a bar whose window already exists; it records the bar and the bar's view, then creates the
 * window over the bar's client rectangle. After that, WindowProc reads Bar on every message: the
 * bar answers client and caption hit tests and left clicks, a resize refits the view, closing goes
 * to the bar's document window, and activation is refused while another document window is active.
 */
#include "toolkit/SizeBarWrapper.h"

#include "platform/user/User.h"
#include "platform/user/WindowClass.h"
#include "toolkit/MDIChildWndSizeDock.h"
#include "toolkit/MDIFrameWndSizeDock.h"
#include "toolkit/SizeViewBar.h"

IMPLEMENT_DYNAMIC(CTkSizeBarWrapper, CWnd)

namespace {

void RegisterWrapperClass()
{
    // The lambda runs only on the first call, so every later wrapper reuses the class; a failed
    // registration is not tried again.
    static const bool registered = [] {
        WNDCLASSEXW info{};
        info.cbSize = sizeof info;
        // CS_DBLCLKS makes double clicks arrive as WM_LBUTTONDBLCLK, which WindowProc forwards to
        // the bar.
        info.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
        info.lpfnWndProc = &DefWindowProcW;
        info.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
        info.lpszClassName = TK_WRAPPER_CLASS;
        return ::RegisterClassExW(&info) != 0;
    }();
    (void)registered;
}

} // namespace

BOOL CTkSizeBarWrapper::CreateIn(CTkSizeViewBar* bar)
{
    // The bar's window is the parent of the new window, so a bar without one is refused before
    // anything is recorded.
    if (!bar || !bar->m_hWnd)
        return FALSE;
    RegisterWrapperClass();
    Bar = bar;
    View = bar->View;
    CString title;
    bar->GetWindowText(title);
    CRect client;
    bar->GetClientRect(&client);
    // The bar is the parent, so its client rectangle in its own coordinates places the wrapper
    // exactly over the bar's client area.
    if (!CreateEx(0, TK_WRAPPER_CLASS, title, WS_CHILD | WS_VISIBLE, client.left, client.top, client.Width(),
                  client.Height(), bar->m_hWnd, nullptr))
        return FALSE;
    // The wrapper's non-client state starts out drawn as active.
    SendMessage(WM_NCACTIVATE, TRUE, 0);
    return TRUE;
}

LRESULT CTkSizeBarWrapper::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // This is null when there is no bar or the bar has no child; the close and activation cases
    // both depend on it.
    CTkMDIChildWndSizeDock* child = Bar ? Bar->Child : nullptr;
    switch (message) {
    case WM_NCHITTEST: {
        // The default hit test runs first. Only client and caption answers go to the bar, so
        // borders keep their own codes. lParam is in screen coordinates, so it is valid for the
        // bar unchanged.
        LRESULT hit = CWnd::WindowProc(message, wParam, lParam);
        if ((hit == HTCLIENT || hit == HTCAPTION) && Bar && Bar->m_hWnd)
            return Bar->SendMessage(WM_NCHITTEST, wParam, lParam);
        return hit;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (Bar && Bar->m_hWnd) {
            // The casts to short keep negative client coordinates negative. The point is then
            // mapped into the bar's client coordinates, so the bar sees the click where it lies on
            // itself.
            CPoint point(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
            ::MapWindowPoints(m_hWnd, Bar->m_hWnd, &point, 1);
            return Bar->SendMessage(message, wParam, MAKELPARAM(point.x, point.y));
        }
        return CWnd::WindowProc(message, wParam, lParam);
    case WM_MOUSEACTIVATE: {
        LRESULT answer = CWnd::WindowProc(message, wParam, lParam);
        // The bar is told only when activation actually goes ahead; the no-activate answers leave
        // it alone.
        if (answer != MA_NOACTIVATE && answer != MA_NOACTIVATEANDEAT && Bar && Bar->m_hWnd)
            Bar->SendMessage(WM_TK_VIEWBAR_ACTIVATE, 1, 2);
        return answer;
    }
    case WM_SIZE: {
        LRESULT result = CWnd::WindowProc(message, wParam, lParam);
        // The view is refitted after the default handling, so it is fitted to the wrapper's new
        // size.
        if (Bar)
            Bar->FitView();
        return result;
    }
    case WM_CLOSE:
        // The document decides, as for its window: closing the wrapper closes the document window
        // (which asks the document once), never the wrapper alone under the view.
        if (child && child->m_hWnd)
            child->SendMessage(WM_CLOSE);
        // Returning 0 without default handling means the default procedure never destroys the
        // wrapper on its own.
        return 0;
    case WM_NCACTIVATE:
        // Only activation (non-zero wParam) is checked. While another document window is the
        // frame's active child, the default handler is skipped and FALSE is returned, so the
        // caption is not drawn active.
        if (wParam && child && child->m_hWnd) {
            CTkMDIFrameWndSizeDock* frame = child->GetDockFrame();
            if (frame && frame->GetActiveChild() != child)
                return FALSE;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    case WM_NCDESTROY: {
        // The default handling runs first. After it, View is cleared and Destroying reset, so no
        // view pointer is kept once the window is gone.
        LRESULT result = CWnd::WindowProc(message, wParam, lParam);
        View = nullptr;
        Destroying = FALSE;
        return result;
    }
    default:
        return CWnd::WindowProc(message, wParam, lParam);
    }
}
