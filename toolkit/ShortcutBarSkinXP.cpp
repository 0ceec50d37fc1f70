/*
 * Draws the shortcut bar with colours from the shared XP skin. An item frame is a rectangle in the
 * highlight border colour, filled according to the item's state. The background fill and the group
 * headers go through the same shared painter the classic skin uses.
 */
#include "platform/base/EnvironmentProfile.h"
#include "platform/framework/DC.h"
#include "platform/framework/Wnd.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Rectangles.h"
#include "platform/gdi/Shapes.h"
#include "toolkit/ShortcutBarSkinXP.h"
#include "toolkit/ShortcutHeaderPainter.h"
#include "toolkit/SkinXP.h"

COLORREF CTkShortcutBarSkinXP::GetBackgroundColor() { return m_pSkin->GetBarBackgroundColor(); }

COLORREF CTkShortcutBarSkinXP::GetTextColor() { return GetSysColor(COLOR_WINDOWTEXT); }

void CTkShortcutBarSkinXP::DrawItemFrame(CDC* dc, const RECT& rect, BOOL hot, BOOL pressed, CTkShortcutListView*)
{
    if (!dc)
        return;
    HDC hdc = dc->GetSafeHdc();
    HBRUSH brush = nullptr;
    // Pressed and hot takes the pressed colour, pressed alone the checked colour and hot alone the
    // hot colour; with neither there is no brush and the stock null brush leaves the inside
    // unfilled.
    if (pressed && hot)
        brush = ::CreateSolidBrush(m_pSkin->GetPressedColor());
    else if (pressed)
        brush = ::CreateSolidBrush(m_pSkin->GetCheckedColor());
    else if (hot)
        brush = ::CreateSolidBrush(m_pSkin->GetHotColor());
    // The border is drawn in every state, idle items included.
    HPEN pen = ::CreatePen(PS_SOLID, 1, m_pSkin->GetHighlightBorderColor());
    // The old pen and brush are selected back before the new ones are deleted, since a GDI object
    // still selected into a DC is not freed.
    HGDIOBJ oldBrush = ::SelectObject(hdc, brush ? static_cast<HGDIOBJ>(brush) : ::GetStockObject(NULL_BRUSH));
    HGDIOBJ oldPen = ::SelectObject(hdc, pen);
    ::Rectangle(hdc, rect.left, rect.top, rect.right, rect.bottom);
    ::SelectObject(hdc, oldPen);
    ::SelectObject(hdc, oldBrush);
    ::DeleteObject(pen);
    if (brush)
        ::DeleteObject(brush);
}

void CTkShortcutBarSkinXP::FillBackground(CDC* dc, const RECT& rect, CWnd* window, BOOL useColour, COLORREF colour)
{
    tk::FillFlatShortcutBackground(dc, rect, window, useColour ? colour : GetBackgroundColor());
}

void CTkShortcutBarSkinXP::DrawGroupHeader(const DRAWITEMSTRUCT* item, CTkShortcutBarView* bar)
{
    tk::DrawClassicGroupHeader(item, bar);
}
