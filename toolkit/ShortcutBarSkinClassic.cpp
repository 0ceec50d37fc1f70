/*
 * Draws the shortcut bar in the system colours. Item frames are 3D edges in light and dark shades
 * of the list's background. The background fill and the group headers are handed to the shared
 * painter in tk, with the button shadow colour as the default background.
 */
#include "toolkit/ShortcutBarSkinClassic.h"

#include "platform/base/EnvironmentProfile.h"
#include "platform/framework/DC.h"
#include "platform/framework/Wnd.h"
#include "platform/gdi/Rectangles.h"
#include "toolkit/ShortcutHeaderPainter.h"

COLORREF CTkShortcutBarSkinClassic::GetBackgroundColor() { return GetSysColor(COLOR_BTNSHADOW); }

COLORREF CTkShortcutBarSkinClassic::GetTextColor() { return GetSysColor(COLOR_CAPTIONTEXT); }

void CTkShortcutBarSkinClassic::DrawItemFrame(CDC* dc, const RECT& rect, BOOL hot, BOOL pressed,
    CTkShortcutListView* list)
{
    if (!dc || !list)
        return;
    // A sunken edge when pressed, a raised one when only hot, and nothing otherwise; without a
    // list nothing is drawn.
    COLORREF background = list->GetListBackgroundColor();
    COLORREF light = TkShortcutLightShade(background);
    COLORREF dark = TkShortcutDarkShade(background);
    if (pressed)
        dc->Draw3dRect(&rect, dark, light);
    else if (hot)
        dc->Draw3dRect(&rect, light, dark);
}

void CTkShortcutBarSkinClassic::FillBackground(CDC* dc, const RECT& rect, CWnd* window, BOOL useColour,
    COLORREF colour)
{
    // The caller's colour when useColour is set, otherwise the system button shadow colour.
    tk::FillFlatShortcutBackground(dc, rect, window, useColour ? colour : GetBackgroundColor());
}

void CTkShortcutBarSkinClassic::DrawGroupHeader(const DRAWITEMSTRUCT* item, CTkShortcutBarView* bar)
{
    tk::DrawClassicGroupHeader(item, bar);
}
