#pragma once
// How a list box and a combo box's list look in the classic scheme: an item's line (window or
// highlight colours, grey when disabled), the focus rectangle, and the empty area below.

#include <string_view>

#include "platform/gdi/GdiTypes.h"

namespace platform::ui {

struct ListItemLook {
    bool selected = false;
    bool focus = false; // the caret's item in a focused list
    bool enabled = true;
    bool tabs = false; // LBS_USETABSTOPS: tabs expand at the default stops
};

// Fills the item's rectangle and draws its text (2 pixels in from the left edge, which lies at
// textLeft) in the font selected into the context.
void PaintListItem(HDC dc, const RECT& rect, int textLeft, std::u16string_view text, const ListItemLook& look, HBRUSH background);
void PaintListFocus(HDC dc, const RECT& rect);
void PaintListBackground(HDC dc, const RECT& rect, HBRUSH background);

} // namespace platform::ui
