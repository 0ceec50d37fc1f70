// The popup-menu window class "#32768": one window per open popup, made by the menu loop. It
// draws the classic frame and the items; a WH_CBT hook may subclass it before WM_NCCREATE, and
// keeps whatever size it makes the window take in WM_WINDOWPOSCHANGING.

#include <map>
#include <mutex>

#include "platform/base/EnvironmentProfile.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Rectangles.h"
#include "platform/gdi/Shapes.h"
#include "platform/user/DefWindowProc.h"
#include "platform/user/Input.h"
#include "platform/user/MenuPainter.h"
#include "platform/user/MenuTable.h"
#include "platform/user/Messages.h"
#include "platform/user/Paint.h"
#include "platform/user/WindowClass.h"
#include "platform/user/WindowDC.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowTable.h"

namespace platform::ui {
namespace {

// Maps each popup-menu window to the menu it shows, under StateLock(). The map is allocated once
// and never freed, so no static destructor ever runs for it.
std::map<HWND, HMENU>& PopupMenus()
{
    static auto* menus = new std::map<HWND, HMENU>;
    return *menus;
}

// Answers WM_PRINT. The frame is drawn in window coordinates. The viewport is then shifted by the
// frame width so that client drawing lands inside the frame: with a frame of 3, client (0,0) lands
// at window (3,3). The old origin is put back afterwards.
void PrintWindowInto(HWND hwnd, HDC dc, LPARAM flags)
{
    if ((flags & PRF_CHECKVISIBLE) && !IsWindowVisible(hwnd))
        return;
    if (flags & PRF_NONCLIENT)
        PaintPopupFrame(hwnd, dc);
    int frame = PopupFrameWidth();
    POINT old{};
    OffsetViewportOrgEx(dc, frame, frame, &old);
    if (flags & PRF_ERASEBKGND)
        SendMessageW(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    if (flags & PRF_CLIENT)
        SendMessageW(hwnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), flags);
    SetViewportOrgEx(dc, old.x, old.y, nullptr);
}

LRESULT MenuWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    // The window's creation parameter is taken as the menu it shows. Breaking out of the switch
    // still lets DefWindowProcW handle WM_NCCREATE.
    case WM_NCCREATE: {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        StateGuard guard(StateLock());
        if (create)
            PopupMenus()[hwnd] = static_cast<HMENU>(create->lpCreateParams);
        break;
    }
    // Once the entry is gone, MenuOfPopupWindow answers null for this handle.
    case WM_NCDESTROY: {
        StateGuard guard(StateLock());
        PopupMenus().erase(hwnd);
        break;
    }
    case MN_GETHMENU:
        return reinterpret_cast<LRESULT>(MenuOfPopupWindow(hwnd));
    case WM_NCCALCSIZE: {
        // With wParam set, the proposed rectangle is the first one in NCCALCSIZE_PARAMS; otherwise
        // lParam is a plain RECT. Shrinking it by the frame on every side turns a 100x50 window
        // into a 94x44 client area when the frame is 3.
        RECT* rect = wParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0] : reinterpret_cast<RECT*>(lParam);
        if (rect)
            InflateRect(rect, -PopupFrameWidth(), -PopupFrameWidth());
        return 0;
    }
    case WM_NCPAINT: {
        HDC dc = GetWindowDC(hwnd);
        PaintPopupFrame(hwnd, dc);
        ReleaseDC(hwnd, dc);
        return 0;
    }
    case WM_ERASEBKGND: {
        RECT client{};
        GetClientRect(hwnd, &client);
        // Returning 1 tells the caller the background is erased, so the items are drawn over the
        // menu colour.
        FillRect(reinterpret_cast<HDC>(wParam), &client, GetSysColorBrush(COLOR_MENU));
        return 1;
    }
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        // Passing rcPaint limits the drawing to the items that meet the update rectangle.
        PaintPopupItems(MenuOfPopupWindow(hwnd), dc, &ps.rcPaint);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_PRINT:
        PrintWindowInto(hwnd, reinterpret_cast<HDC>(wParam), lParam);
        return 0;
    case WM_PRINTCLIENT:
        PaintPopupItems(MenuOfPopupWindow(hwnd), reinterpret_cast<HDC>(wParam), nullptr);
        return 0;
    case WM_MOUSEACTIVATE:
        // A click on the popup leaves the active window as it was.
        return MA_NOACTIVATE;
    case WM_WINDOWPOSCHANGING:
        // The size asked for stands, including a larger one a subclass made.
        return 0;
    case WM_CANCELMODE:
        EndMenu();
        return 0;
    default:
        break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

} // namespace

void RegisterMenuWindowClass()
{
    static std::once_flag once;
    std::call_once(once, [] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.style = CS_SAVEBITS | CS_DBLCLKS;
        wc.lpfnWndProc = MenuWindowProc;
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        // The class brush is given as a system colour index plus one.
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_MENU + 1);
        wc.lpszClassName = POPUPMENU_CLASS;
        RegisterClassExW(&wc);
    });
}

HMENU MenuOfPopupWindow(HWND hwnd)
{
    StateGuard guard(StateLock());
    auto it = PopupMenus().find(hwnd);
    return it == PopupMenus().end() ? nullptr : it->second;
}

} // namespace platform::ui
