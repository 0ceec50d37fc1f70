#pragma once
// Where items sit in the icon, small icon and list views: a grid of equal cells in index order
// (rows across for icons, columns down for the list and LVS_ALIGNLEFT), or the place the program
// gave an item; the rectangles of an item's icon and label inside its cell.

#include "platform/controls/Controls.h"

namespace platform::ui {

struct ListViewState;

struct IconItemRects {
    RECT bounds;
    RECT icon;
    RECT label;
};

bool IsIconView(HWND hwnd);
SIZE IconCellSize(HWND hwnd, ListViewState& state);
// The item's top-left corner in list coordinates (client coordinates plus the origin).
POINT IconItemPosition(HWND hwnd, ListViewState& state, int index);
// In client coordinates.
IconItemRects IconItemGeometry(HWND hwnd, ListViewState& state, int index);
// The union of every item's bounds, in list coordinates; empty without items.
RECT IconViewExtent(HWND hwnd, ListViewState& state);
void ArrangeIcons(HWND hwnd, ListViewState& state, UINT code);
// Texts, fonts and image lists changed: labels are measured again.
void ForgetIconLayout(ListViewState& state);
// The label's DrawText format in the current view.
UINT IconLabelFormat(HWND hwnd);

} // namespace platform::ui
