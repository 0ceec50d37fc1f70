#pragma once
// The pieces of a shortcut-bar group header, and of its background, that the skins share.

#include "toolkit/ShortcutBarSkin.h"

namespace tk {

// The Classic and XP background: one colour over the area; a list's area is filled from its own
// origin, where its device's origin lies.
void FillFlatShortcutBackground(CDC* dc, const RECT& rect, CWnd* window, COLORREF colour);
// The Classic and XP header: edges by state, the face, image, text and the drop mark.
void DrawClassicGroupHeader(const DRAWITEMSTRUCT* item, CTkShortcutBarView* bar);
// The image (its left edge `imageLeftSpaces` space widths in, vertically centred; with 0, at
// `imageOffset`) and then the text, `textGap` pixels after the image, vertically centred.
void DrawShortcutHeaderContent(CDC* dc, const RECT& area, const TkShortcutGroupView& group, BOOL expanded,
    COLORREF textColour, BOOL bold, POINT imageOffset, int textGap, int imageLeftSpaces);
// The frame and the two arrows on the header a dragged group would be dropped on.
void DrawShortcutDropMark(CDC* dc, const RECT& header, int index, CTkShortcutBarView* bar, COLORREF headerColour);
void DrawShortcutDropArrows(CDC* dc, const RECT& header, BOOL up, COLORREF colour);

} // namespace tk
