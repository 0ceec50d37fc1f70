/*
 * Creates a topmost popup that does not take activation, laid over a toolbar button, and paints
 * it. A non-Classic skin draws the open button frame itself, while the Classic look copies the
 * screen behind the window so the button's own pressed look shows through.
 */
#include "toolkit/MenuBarButtonWnd.h"

#include <algorithm>

#include "platform/controls/ToolbarCodes.h"
#include "platform/gdi/DibSurface.h"
#include "platform/gdi/Shapes.h"
#include "platform/user/Paint.h"
#include "platform/user/User.h"
#include "platform/user/WindowDC.h"
#include "platform/user/WindowSurfaces.h"
#include "toolkit/CoolToolBar.h"
#include "toolkit/ElementSkin.h"
#include "toolkit/MenuShadow.h"
#include "toolkit/MenuSkins.h"

IMPLEMENT_DYNAMIC(CTkMenuBarButtonWnd, CWnd)

BEGIN_MESSAGE_MAP(CTkMenuBarButtonWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CTkMenuBarButtonWnd::CTkMenuBarButtonWnd() = default;

CTkMenuBarButtonWnd::~CTkMenuBarButtonWnd()
{
    // A window still open when the object goes is destroyed with it.
    if (m_hWnd)
        DestroyWindow();
}

CTkMenuSkin* CTkMenuBarButtonWnd::GetMenuSkin() { return TkGetElementSkin(&CTkSkin::GetMenuSkin, OwnSkin); }

BOOL CTkMenuBarButtonWnd::Open(CTkCoolToolBar* toolbar, int button, UINT side)
{
    // Refuses while already open, so one object covers one button at a time.
    if (!toolbar || !::IsWindow(toolbar->GetSafeHwnd()) || m_hWnd)
        return FALSE;
    RECT rect{};
    // TB_GETITEMRECT fails for a button index the toolbar does not have; on success the rectangle
    // is mapped to screen coordinates.
    if (!::SendMessageW(toolbar->GetSafeHwnd(), TB_GETITEMRECT, static_cast<WPARAM>(button), reinterpret_cast<LPARAM>(&rect)))
        return FALSE;
    ::MapWindowPoints(toolbar->GetSafeHwnd(), nullptr, reinterpret_cast<POINT*>(&rect), 2);
    m_pToolBar = toolbar;
    m_nButton = button;
    m_nSide = side;
    m_bShadowSaved = false;
    m_shadowPixels.clear();
    CWnd* top = toolbar->GetTopLevelParent();
    const int s = TkMenuShadowSize;
    // Width and height grow by TkMenuShadowSize for the shadow. WS_EX_TOOLWINDOW keeps the popup
    // off the taskbar, and it is owned by the toolbar's top-level window.
    if (!CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, AfxRegisterWndClass(0), u"", WS_POPUP, rect.left, rect.top,
            rect.right - rect.left + s, rect.bottom - rect.top + s, top ? top->GetSafeHwnd() : nullptr, nullptr))
        return FALSE;
    ::ShowWindow(m_hWnd, SW_SHOWNOACTIVATE);
    ::UpdateWindow(m_hWnd);
    return TRUE;
}

RECT CTkMenuBarButtonWnd::GetButtonRect() const
{
    RECT rect{};
    if (m_hWnd) {
        ::GetWindowRect(m_hWnd, &rect);
        // Takes back the shadow added in Open: a 60×20 button gives a 64×24 window, and this
        // returns 60×20 again.
        rect.right -= TkMenuShadowSize;
        rect.bottom -= TkMenuShadowSize;
    }
    return rect;
}

// Erasing is skipped because every paint covers the window.
BOOL CTkMenuBarButtonWnd::OnEraseBkgnd(CDC*) { return TRUE; }

void CTkMenuBarButtonWnd::OnPaint()
{
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(m_hWnd, &ps);
    CTkMenuSkin* skin = GetMenuSkin();
    if (skin && !dynamic_cast<CTkMenuSkinClassic*>(skin)) {
        ::EndPaint(m_hWnd, &ps);
        skin->DrawButtonFrame(this);
        return;
    }
    // The Classic look draws no open frame: the window shows what lies behind it, the button's
    // own pressed look.
    RECT screen{};
    ::GetWindowRect(m_hWnd, &screen);
    auto behind = platform::ui::ComposeScreen(m_hWnd);
    // Each screen pixel inside the composed image is copied at window coordinates; pixels outside
    // it are left unpainted.
    for (int y = screen.top; y < screen.bottom; ++y)
        for (int x = screen.left; x < screen.right; ++x)
            if (behind->Contains(x, y))
                ::SetPixelV(dc, x - screen.left, y - screen.top, platform::ui::ColorFromPixel(behind->At(x, y)));
    ::EndPaint(m_hWnd, &ps);
}
