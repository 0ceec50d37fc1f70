#pragma once
// The classic tab look: a raised border round the display area; each tab lit on its outer side
// and the side towards the row's start, shadowed on the other, with cut corners; the current tab
// a little larger and open into the display area, with a dotted focus rectangle while the control
// has the focus. Buttons (TCS_BUTTONS) are push buttons, sunk when current or pressed. Vertical
// tabs write their text turned.

#include <functional>

#include "platform/controls/TabControl.h"

namespace platform::ui {

struct TabPaintContext {
    DWORD style;
    HFONT font;
    bool focused;
    // Owner-drawn tabs (TCS_OWNERDRAWFIXED) are drawn through this, with the item's inner rectangle.
    std::function<void(int index, const RECT& inner, bool current)> drawItem;
    // Visual styles of common controls 6 have no turned labels: vertical tabs lose their texts.
    bool turnedTexts = true;
};

void PaintTabs(HDC dc, const TabControlState& state, const TabLayout& layout, const TabPaintContext& context);
// The current tab's rectangle as drawn: two pixels larger round the row, and over the border.
RECT CurrentTabRect(const TabLayout& layout, int index);

} // namespace platform::ui
