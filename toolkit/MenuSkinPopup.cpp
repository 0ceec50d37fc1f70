// The Office menu skins' popup windows: the procedure every popup-menu window of a tracked
// CTkBitmapMenu runs through, its frame, icon column, gap to the menu-bar button and shadow,
// its printed picture, and the menu-bar button's open frame.

#include <algorithm>

#include "platform/base/EnvironmentProfile.h"
#include "platform/controls/ToolbarCodes.h"
#include "platform/framework/DC.h"
#include "platform/gdi/Blits.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Lines.h"
#include "platform/gdi/Rectangles.h"
#include "platform/gdi/Shapes.h"
#include "platform/user/Menus.h"
#include "platform/user/User.h"
#include "platform/user/WindowDC.h"
#include "toolkit/BitmapMenu.h"
#include "toolkit/CoolToolBar.h"
#include "toolkit/MenuBarButtonWnd.h"
#include "toolkit/MenuShadow.h"
#include "toolkit/MenuSkins.h"
#include "toolkit/Skin2003.h"
#include "toolkit/SkinXP.h"
#include "toolkit/ToolbarSkinXP.h"

namespace {

// Empty or inverted rectangles are skipped, so a frame or column clamped to zero width draws
// nothing. The brush lives only for this one fill.
void FillColour(HDC dc, const RECT& rect, COLORREF colour)
{
    if (rect.right <= rect.left || rect.bottom <= rect.top)
        return;
    HBRUSH brush = ::CreateSolidBrush(colour);
    ::FillRect(dc, &rect, brush);
    ::DeleteObject(brush);
}

// Draws a one-pixel border with a brush that is made and deleted within the call.
void Frame(HDC dc, const RECT& rect, COLORREF colour)
{
    HBRUSH brush = ::CreateSolidBrush(colour);
    ::FrameRect(dc, &rect, brush);
    ::DeleteObject(brush);
}

// A CDC over a handle for the length of one drawing call.
class BorrowedDC {
public:
    // Attach and Detach pair up so the CDC never releases a handle it only borrowed; the caller
    // still owns and releases it. Copying is deleted so the handle is detached only once.
    explicit BorrowedDC(HDC dc) { m_dc.Attach(dc); }
    ~BorrowedDC() { m_dc.Detach(); }
    BorrowedDC(const BorrowedDC&) = delete;
    BorrowedDC& operator=(const BorrowedDC&) = delete;
    CDC* operator->() { return &m_dc; }
    CDC* get() { return &m_dc; }

private:
    CDC m_dc;
};

// The record of the menu a popup window shows: its own CTkBitmapMenu's, else the tracked one's.
TkMenuRecord* RecordOf(HWND popup, CTkBitmapMenu* tracked)
{
    // MN_GETHMENU asks the popup for the menu it shows. FromHandlePermanent finds only an attached
    // CMenu, and dynamic_cast turns any non-CTkBitmapMenu into null. Without either, the result is
    // null.
    auto menu = reinterpret_cast<HMENU>(::SendMessageW(popup, MN_GETHMENU, 0, 0));
    if (auto* own = dynamic_cast<CTkBitmapMenu*>(CMenu::FromHandlePermanent(menu)))
        return &own->GetMenuRecord();
    return tracked ? &tracked->GetMenuRecord() : nullptr;
}

// The window rectangle moved to the origin, so right and bottom are the width and height.
RECT WindowSize(HWND hwnd)
{
    RECT window{};
    ::GetWindowRect(hwnd, &window);
    return RECT{0, 0, window.right - window.left, window.bottom - window.top};
}

// Paint messages are handled so the picture is current; any other message stays queued. A
// window whose paint never validates cannot hold the print up for ever.
void DispatchPendingPaints()
{
    MSG msg;
    // The cap of 256 dispatches stops the loop even when a window keeps posting WM_PAINT.
    for (int i = 0; i < 256 && ::PeekMessageW(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE); ++i)
        ::DispatchMessageW(&msg);
}

} // namespace

// The base skin leaves popups exactly as the previous window procedure draws them.
LRESULT CTkMenuSkin::PopupWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return CTkBitmapMenu::CallPreviousProc(window, message, wParam, lParam);
}

// While a CTkBitmapMenu is being tracked, this procedure changes how each popup window is created,
// sized, erased, framed and printed; with no tracked menu, every message goes straight to the
// previous procedure. WM_WINDOWPOSCHANGING and WM_NCCALCSIZE together add room for the shadow
// outside the frame. WM_NCPAINT and WM_PRINT both draw through PaintPopupFrame.
LRESULT CTkMenuSkinXP::PopupWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    CTkBitmapMenu* menu = CTkBitmapMenu::GetTrackedMenu();
    switch (message) {
    case WM_NCCREATE:
        // A popup destroyed while another look was current never told this one.
        std::erase_if(m_positions, [](const auto& entry) { return !::IsWindow(entry.first); });
        // The tracked menu keeps one popup record per window; it holds the pixels saved under the
        // shadow.
        if (menu)
            menu->AddPopupRecord(window);
        break;
    case WM_NCDESTROY:
        // Forgotten here, or the map would hold every popup ever opened.
        m_positions.erase(window);
        if (menu) {
            menu->RemovePopupRecord(window);
            auto& popups = menu->GetMenuRecord().popups;
            // The 9x family does not repaint the frame a closed sub-menu's shadow lay on.
            if (platform::ui::CurrentEnvironment().windows9x && !popups.empty() && ::IsWindow(popups.front().hwnd))
                ::RedrawWindow(popups.front().hwnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
        }
        break;
    // Returning 0 leaves the background unerased, because the items and the frame paint all of it
    // themselves.
    case WM_ERASEBKGND:
        if (menu)
            return 0;
        break;
    // The size asked for grows by TkMenuShadowSize on both axes, so the shadow lies inside the
    // window. A pending move is kept, and PaintPopupFrame uses it in place of GetWindowRect.
    case WM_WINDOWPOSCHANGING:
        if (menu && lParam) {
            auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
            if (!(pos->flags & SWP_NOSIZE)) {
                pos->cx += TkMenuShadowSize;
                pos->cy += TkMenuShadowSize;
            }
            if (!(pos->flags & SWP_NOMOVE))
                m_positions[window] = POINT{pos->x, pos->y};
        }
        break;
    case WM_NCCALCSIZE:
        if (menu && lParam) {
            // The items keep to the frame; the shadow's room is non-client.
            LRESULT result = CTkBitmapMenu::CallPreviousProc(window, message, wParam, lParam);
            // A non-zero wParam means lParam is an NCCALCSIZE_PARAMS whose first rectangle becomes
            // the client area; otherwise it is a plain RECT. The max keeps the client area from
            // inverting when the window is smaller than the shadow.
            RECT* client = wParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0] : reinterpret_cast<RECT*>(lParam);
            client->right = std::max(client->left, client->right - TkMenuShadowSize);
            client->bottom = std::max(client->top, client->bottom - TkMenuShadowSize);
            return result;
        }
        break;
    case WM_NCPAINT:
        if (menu) {
            // The window DC covers the non-client area. Returning 0 without calling the previous
            // procedure keeps the system's frame from being drawn over this one.
            HDC dc = ::GetWindowDC(window);
            if (dc) {
                PaintPopupFrame(window, dc, m_pSkin->GetMenuBorderColor());
                ::ReleaseDC(window, dc);
            }
            return 0;
        }
        break;
    case WM_PRINT:
        if (menu) {
            PrintPopup(window, reinterpret_cast<HDC>(wParam), lParam);
            return 0;
        }
        break;
    default:
        break;
    }
    return CTkBitmapMenu::CallPreviousProc(window, message, wParam, lParam);
}

// Works in window coordinates: the screen rectangle comes from the remembered position when there
// is one, the pixels under the shadow are saved once per popup record, drawing is clipped to the
// outer 3-pixel band, and then the shadow, background, icon column, border and button gap are
// painted in that order.
void CTkMenuSkinXP::PaintPopupFrame(HWND popup, HDC dc, COLORREF border)
{
    CTkBitmapMenu* tracked = CTkBitmapMenu::GetTrackedMenu();
    TkMenuRecord* record = RecordOf(popup, tracked);
    if (!dc || !record)
        return;
    RECT size = WindowSize(popup);
    RECT screen{};
    ::GetWindowRect(popup, &screen);
    if (auto it = m_positions.find(popup); it != m_positions.end())
        screen = RECT{it->second.x, it->second.y, it->second.x + size.right, it->second.y + size.bottom};
    TkPopupRecord* saved = tracked ? tracked->FindPopupRecord(popup) : nullptr;
    if (saved && !saved->saved) {
        TkSaveMenuShadow(popup, screen, saved->pixels);
        saved->saved = true;
    }
    const int s = TkMenuShadowSize, edge = 3;
    // The frame is the window less the shadow strip. For example, a 120x80 window gives a frame of
    // (0,0,120-s,80-s).
    RECT frame{0, 0, std::max<int>(0, size.right - s), std::max<int>(0, size.bottom - s)};
    int state = ::SaveDC(dc);
    ::ExcludeClipRect(dc, edge, edge, frame.right - edge, frame.bottom - edge);
    if (saved)
        TkDrawMenuShadow(dc, screen, saved->pixels, TkShadowRight | TkShadowBottom, record->buttonRect);
    FillColour(dc, frame, m_pSkin->GetMenuBackgroundColor());
    BorrowedDC cdc(dc);
    // The column continues the items' own: they start at the client's left, 3 pixels in.
    int icon = std::max(0, record->iconWidth);
    // With the XP metrics (3 then 5) and a 16-pixel icon, the column runs from x=3 to x=27. This
    // matches the column DrawItemBackground draws inside the client area.
    RECT column{edge, 2, edge + icon + m_metrics[1] + m_metrics[0], frame.bottom};
    // The 2-pixel strip from x=1 to x=3 carries the column's colour out to the border.
    FillColour(dc, RECT{1, column.top, column.left, column.bottom}, m_pSkin->GetBarBackgroundColor());
    FillIconColumn(cdc.get(), column, 0);
    // The border goes on last so neither fill covers it.
    Frame(dc, frame, border);
    // The edge shared with the menu-bar button, less a pixel at each end.
    RECT button = record->buttonRect;
    // buttonRect is in screen coordinates; moving it by the popup's screen origin puts it in frame
    // coordinates. Only an edge exactly flush with a frame side yields a gap. For example, a
    // button spanning x=10..60 above the popup gives the gap x=11..59, y=0..1.
    if (!::IsRectEmpty(&button)) {
        ::OffsetRect(&button, -screen.left, -screen.top);
        RECT gap{};
        if (button.bottom == frame.top)
            gap = RECT{button.left + 1, frame.top, button.right - 1, frame.top + 1};
        else if (button.top == frame.bottom)
            gap = RECT{button.left + 1, frame.bottom - 1, button.right - 1, frame.bottom};
        else if (button.right == frame.left)
            gap = RECT{frame.left, button.top + 1, frame.left + 1, button.bottom - 1};
        else if (button.left == frame.right)
            gap = RECT{frame.right - 1, button.top + 1, frame.right, button.bottom - 1};
        RECT inside{};
        // When no side matched, the gap is still empty, the intersection fails, and nothing is
        // drawn.
        if (::IntersectRect(&inside, &gap, &frame))
            FrameGap(cdc.get(), inside);
    }
    ::RestoreDC(dc, state);
}

void CTkMenuSkinXP::PrintPopup(HWND popup, HDC dc, LPARAM flags)
{
    // With PRF_CHECKVISIBLE, a hidden popup prints nothing.
    if (!dc || ((flags & PRF_CHECKVISIBLE) && !::IsWindowVisible(popup)))
        return;
    DispatchPendingPaints();
    RECT size = WindowSize(popup);
    if (size.right <= 0 || size.bottom <= 0)
        return;
    // The whole window, shadow included, is drawn into a bitmap first and then copied in a single
    // BitBlt.
    HDC memory = ::CreateCompatibleDC(dc);
    HBITMAP picture = ::CreateCompatibleBitmap(dc, size.right, size.bottom);
    if (memory && picture) {
        HGDIOBJ old = ::SelectObject(memory, picture);
        POINT origin{};
        ::SetViewportOrgEx(memory, 3, 3, &origin);
        ::SendMessageW(popup, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memory), PRF_CLIENT);
        ::SetViewportOrgEx(memory, origin.x, origin.y, nullptr);
        // The frame is drawn after the client area. Its clip region protects the client picture,
        // and here the border uses the button-shadow system colour.
        PaintPopupFrame(popup, memory, ::GetSysColor(COLOR_BTNSHADOW));
        ::BitBlt(dc, 0, 0, size.right, size.bottom, memory, 0, 0, SRCCOPY);
        ::SelectObject(memory, old);
    }
    // Each handle is freed on its own, so a partial failure still releases whatever was created.
    if (picture)
        ::DeleteObject(picture);
    if (memory)
        ::DeleteDC(memory);
}

// Paints a whole menu window: background, icon column and border. The column spans icon +
// m_metrics[0] + 7; with a 16-pixel icon and the XP metric 3 that is x=1..27, the same right edge
// as PaintPopupFrame's column. With no record, the icon width defaults to 16.
void CTkMenuSkinXP::DrawMenuFrame(HWND window)
{
    HDC dc = window ? ::GetWindowDC(window) : nullptr;
    if (!dc)
        return;
    RECT size = WindowSize(window);
    TkMenuRecord* record = RecordOf(window, CTkBitmapMenu::GetTrackedMenu());
    int icon = record ? std::max(0, record->iconWidth) : 16;
    FillColour(dc, size, m_pSkin->GetMenuBackgroundColor());
    FillColour(dc, RECT{1, 2, 1 + icon + m_metrics[0] + 7, size.bottom - 2}, m_pSkin->GetBarBackgroundColor());
    Frame(dc, size, ::GetSysColor(COLOR_BTNSHADOW));
    ::ReleaseDC(window, dc);
}

// The menu-bar button ---------------------------------------------------------------------------

namespace {

// The toolbar button under the window, in the window's client coordinates; false without one.
bool ButtonInWindow(CTkMenuBarButtonWnd* window, TBBUTTON& button, RECT& rect)
{
    CTkCoolToolBar* toolbar = window->m_pToolBar;
    // Fails when there is no toolbar, its window is gone, or no button index has been set.
    if (!toolbar || !::IsWindow(toolbar->GetSafeHwnd()) || window->m_nButton < 0)
        return false;
    HWND bar = toolbar->GetSafeHwnd();
    // Either toolbar message returns zero for an index the toolbar does not have.
    if (!::SendMessageW(bar, TB_GETBUTTON, static_cast<WPARAM>(window->m_nButton), reinterpret_cast<LPARAM>(&button)))
        return false;
    if (!::SendMessageW(bar, TB_GETITEMRECT, static_cast<WPARAM>(window->m_nButton), reinterpret_cast<LPARAM>(&rect)))
        return false;
    ::MapWindowPoints(bar, window->GetSafeHwnd(), reinterpret_cast<POINT*>(&rect), 2);
    return true;
}

// The toolbar's own skin draws the button's image and text, leaving the background.
void DrawButtonFace(CTkMenuBarButtonWnd* window, CDC* dc, TBBUTTON& button, const RECT& rect)
{
    // Only an XP toolbar skin draws the face; with any other skin just the background shows.
    // Callers have already checked m_pToolBar through ButtonInWindow.
    auto* skin = dynamic_cast<CTkToolbarSkinXP*>(window->m_pToolBar->GetToolbarSkin());
    if (skin)
        skin->DrawButton(dc, &button, CRect(rect), window->m_pToolBar, 0);
}

} // namespace

void CTkMenuSkinXP::DrawButtonOutline(CTkMenuBarButtonWnd* window, HDC dc, COLORREF border)
{
    RECT client{};
    ::GetClientRect(window->GetSafeHwnd(), &client);
    const int s = TkMenuShadowSize;
    // Like the popup frame, the outline leaves room for the shadow on the right and bottom.
    RECT outline{0, 0, std::max<int>(0, client.right - s), std::max<int>(0, client.bottom - s)};
    UINT side = window->m_nSide;
    RECT screen{};
    ::GetWindowRect(window->GetSafeHwnd(), &screen);
    // The pixels behind the button window are saved once, before the shadow is first drawn over
    // them.
    if (!window->m_bShadowSaved) {
        TkSaveMenuShadow(window->GetSafeHwnd(), screen, window->m_shadowPixels);
        window->m_bShadowSaved = true;
    }
    RECT none{};
    // A popup opening to the right or left gets a bottom shadow; one opening above or below gets a
    // right shadow.
    UINT shadow = (side & (CTkMenuBarButtonWnd::PopupRight | CTkMenuBarButtonWnd::PopupLeft)) ? TkShadowBottom
                                                                                                  : TkShadowRight;
    TkDrawMenuShadow(dc, screen, window->m_shadowPixels, shadow, none);
    // Four sides, the one towards the popup left open.
    RECT sides[] = {
        {outline.left, outline.top, outline.right, outline.top + 1},
        {outline.right - 1, outline.top, outline.right, outline.bottom},
        {outline.left, outline.bottom - 1, outline.right, outline.bottom},
        {outline.left, outline.top, outline.left + 1, outline.bottom},
    };
    // open[i] matches sides[i]: top with PopupAbove, right with PopupRight, bottom with
    // PopupBelow, left with PopupLeft. The side facing the popup is left unpainted.
    UINT open[] = {CTkMenuBarButtonWnd::PopupAbove, CTkMenuBarButtonWnd::PopupRight, CTkMenuBarButtonWnd::PopupBelow,
        CTkMenuBarButtonWnd::PopupLeft};
    for (int i = 0; i < 4; ++i)
        if (!(side & open[i]))
            FillColour(dc, sides[i], border);
}

void CTkMenuSkinXP::DrawButtonFrame(CTkMenuBarButtonWnd* window)
{
    // This is a client-area DC, so the outline is drawn in client coordinates. The background,
    // then the face, then the outline and shadow are drawn in that order, so the outline stays on
    // top.
    HDC dc = window ? ::GetDC(window->GetSafeHwnd()) : nullptr;
    if (!dc)
        return;
    TBBUTTON button{};
    RECT rect{};
    if (ButtonInWindow(window, button, rect)) {
        BorrowedDC cdc(dc);
        FillButtonBackground(cdc.get(), rect);
        DrawButtonFace(window, cdc.get(), button, rect);
    }
    DrawButtonOutline(window, dc, GetButtonBorderColor());
    ::ReleaseDC(window->GetSafeHwnd(), dc);
}

void CTkMenuSkinXP::FillButtonBackground(CDC* dc, const RECT& rect)
{
    FillColour(dc->GetSafeHdc(), rect, m_pSkin->GetBarBackgroundColor());
}

COLORREF CTkMenuSkinXP::GetButtonBorderColor()
{
    return ::GetSysColor(COLOR_BTNSHADOW);
}

void CTkMenuSkin2003::FillButtonBackground(CDC* dc, const RECT& rect)
{
    // A gradient from the pale colour to the hot dark colour.
    m_pSkin2003->FillGradient(dc, rect, m_pSkin2003->GetPaleColor(), m_pSkin2003->GetMenuHotDarkColor(), TRUE);
}

COLORREF CTkMenuSkin2003::GetButtonBorderColor()
{
    return m_pSkin2003->GetMenuBorderColor();
}
