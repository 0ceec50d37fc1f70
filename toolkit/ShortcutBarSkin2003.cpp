/*
 * Draws the shortcut bar in the Office 2003 colours, all of them taken from the shared 2003 skin
 * and laid on as gradients. Backgrounds are gradients unless the caller passes a solid colour.
 * Headers are vertical gradients chosen by expanded and pressed state, with a dark bottom line;
 * their text, image and drop mark come from the shared header painter. The title band is a
 * gradient showing the expanded group's name in large bold white, and it is clipped out of the DC
 * so the later background fill leaves it. The constructor turns animation off, so the bar uses its
 * layout with every header at the bottom.
 */
#include "platform/base/EnvironmentProfile.h"
#include "platform/framework/DC.h"
#include "platform/framework/Wnd.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/DrawText.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/user/OwnerDraw.h"
#include "platform/user/User.h"
#include "platform/user/WindowGeometry.h"
#include "toolkit/ShortcutBarSkin2003.h"
#include "toolkit/ShortcutHeaderPainter.h"
#include "toolkit/Skin2003.h"

namespace {

constexpr COLORREF HeaderLine = RGB(0, 45, 150);
constexpr COLORREF TitleTop = RGB(85, 131, 211);
constexpr COLORREF TitleBottom = RGB(3, 56, 147);
constexpr int TitleHeight = 25;

} // namespace

CTkShortcutBarSkin2003::CTkShortcutBarSkin2003(CTkSkin2003* skin) : CTkShortcutBarSkinXP(skin), m_pSkin2003(skin)
{
    // With animation off the bar lays out every header at the bottom, with a TitleBand strip at
    // the top.
    AnimationAllowed = FALSE;
}

void CTkShortcutBarSkin2003::FillBackground(CDC* dc, const RECT& rect, CWnd* window, BOOL useColour,
    COLORREF colour)
{
    if (!dc)
        return;
    RECT area = rect;
    // Only item lists are remapped; for the bar the rect passed in is used as it is.
    if (window && window->m_hWnd && dynamic_cast<CTkShortcutListView*>(window)) {
        // The list's client area where the list lies in the bar, so the bar's gradient runs on.
        ::GetClientRect(window->m_hWnd, &area);
        HWND parent = ::GetParent(window->m_hWnd);
        // For a list 200 by 300 whose origin lies at (10, 100) in its parent, the area becomes
        // (10, 100, 210, 400).
        POINT origin{0, 0};
        ::MapWindowPoints(window->m_hWnd, parent, &origin, 1);
        ::OffsetRect(&area, origin.x, origin.y);
    }
    if (useColour) {
        dc->FillSolidRect(&area, colour);
        return;
    }
    COLORREF pale = m_pSkin2003->GetPaleColor();
    COLORREF mid = m_pSkin2003->GetPaleMidColor();
    m_pSkin2003->FillGradient4(dc, area, pale, mid, mid, mid);
}

void CTkShortcutBarSkin2003::DrawGroupHeader(const DRAWITEMSTRUCT* item, CTkShortcutBarView* bar)
{
    if (!item || !bar || !item->hDC)
        return;
    // The bar's view knows groups by their place, so itemID is the group's index.
    int index = static_cast<int>(item->itemID);
    TkShortcutGroupView group;
    if (!bar->GetGroup(index, group))
        return;
    CDC* dc = CDC::FromHandle(item->hDC);
    RECT rect = item->rcItem;
    BOOL expanded = bar->GetExpandedGroup() == index;
    BOOL pressed = bar->GetPressedGroup() == index;
    COLORREF top = m_pSkin2003->GetPaleColor();
    COLORREF bottom = m_pSkin2003->GetPaleMidColor();
    // Expanded and pressed runs from the expanded colour down to pale; expanded alone from pale to
    // the expanded colour; pressed alone from pale to the pressed colour; otherwise from pale to
    // the mid colour.
    if (expanded && pressed) {
        top = m_pSkin2003->GetHeaderExpandedColor();
        bottom = m_pSkin2003->GetPaleColor();
    } else if (expanded) {
        bottom = m_pSkin2003->GetHeaderExpandedColor();
    } else if (pressed) {
        bottom = m_pSkin2003->GetHeaderPressedColor();
    }
    m_pSkin2003->FillGradient4(dc, rect, top, top, bottom, bottom);
    // A one-pixel line along the header's bottom row.
    dc->FillSolidRect(rect.left, rect.bottom - 1, rect.right - rect.left, 1, HeaderLine);
    // The text is always bold here. With no space indent the image sits 6 pixels in from the left
    // and top, with 6 pixels before the text.
    tk::DrawShortcutHeaderContent(dc, rect, group, expanded, group.textColor, TRUE, POINT{6, 6}, 6, 0);
    // The drop mark's colour is chosen against the top gradient colour.
    tk::DrawShortcutDropMark(dc, item->rcItem, index, bar, top);
}

void CTkShortcutBarSkin2003::DrawTitleBar(CTkShortcutBarView* bar, CDC* dc)
{
    if (!bar || !dc || !bar->GetBarWindow())
        return;
    RECT client{};
    ::GetClientRect(bar->GetBarWindow(), &client);
    RECT band{client.left, client.top, client.right, client.top + TitleHeight};
    m_pSkin2003->FillGradient4(dc, band, TitleTop, TitleTop, TitleBottom, TitleBottom);
    TkShortcutGroupView group;
    // With no expanded group the band shows its gradient only.
    if (bar->GetExpandedGroup() >= 0 && bar->GetGroup(bar->GetExpandedGroup(), group)) {
        HDC hdc = dc->GetSafeHdc();
        HFONT base = group.font ? group.font : static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
        LOGFONTW face{};
        ::GetObjectW(base, sizeof face, &face);
        face.lfHeight = 22;
        face.lfWeight = 700;
        // A font is created on each call and deleted once the text is drawn; the group's own font
        // is never deleted.
        HFONT font = ::CreateFontIndirectW(&face);
        HGDIOBJ oldFont = ::SelectObject(hdc, font);
        int oldMode = ::SetBkMode(hdc, TRANSPARENT);
        COLORREF oldColour = ::SetTextColor(hdc, RGB(255, 255, 255));
        RECT text{band.left + 6, band.top + 2, band.right, band.bottom};
        ::DrawTextW(hdc, group.text, -1, &text, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_END_ELLIPSIS | DT_NOPREFIX);
        ::SetTextColor(hdc, oldColour);
        ::SetBkMode(hdc, oldMode);
        ::SelectObject(hdc, oldFont);
        ::DeleteObject(font);
    }
    // Clips out the band, so EraseBackground's fill after this call does not paint over it.
    dc->ExcludeClipRect(&band);
}
