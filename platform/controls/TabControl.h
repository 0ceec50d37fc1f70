#pragma once
// The tab control ("SysTabControl32"): a row (or rows) of tabs above a display area, or below it
// (TCS_BOTTOM), left or right of it (TCS_VERTICAL, TCS_RIGHT). A click or an arrow key selects a
// tab after asking the parent (TCN_SELCHANGING, a non-zero answer refuses) and tells it
// (TCN_SELCHANGE); the program's own TCM_SETCURSEL tells nobody. One row of tabs that does not
// fit shows an up-down child ("msctls_updown32") at its end, whose position is the first tab shown.

#include <string>
#include <vector>

#include "platform/controls/Controls.h"

namespace platform::ui {

struct TabItem {
    std::u16string text;
    int image = -1;
    LPARAM param = 0;
    DWORD state = 0; // TCIS_*
};

struct TabControlState {
    std::vector<TabItem> items;
    int current = -1;
    int firstShown = 0; // the first tab of a scrolled row
    HIMAGELIST images = nullptr;
    HFONT ownFont = nullptr;
    HWND arrows = nullptr; // the up-down child, made when the row first overflows
    SIZE itemSize{0, 0}; // TCM_SETITEMSIZE: a fixed width (TCS_FIXEDWIDTH) and height; 0 leaves them measured
    SIZE padding{6, 3};
};

enum class TabSide { Top, Bottom, Left, Right };
TabSide TabSideOf(DWORD style);
// Layout works as if the tabs were on top: "along" the row and "across" it from the outer edge;
// this turns such a rectangle to the control's side, within a client area of the given size.
RECT TabSideRect(TabSide side, SIZE client, const RECT& fromTop);

// Where the tabs lie for the current size, style, font and items, in client coordinates.
struct TabLayout {
    TabSide side = TabSide::Top;
    SIZE client{};
    std::vector<RECT> fromTop; // the items as if on top, before turning
    std::vector<RECT> items; // unselected size; tabs scrolled off lie before the strip
    int rows = 0;
    int rowHeight = 0;
    RECT frame{}; // the display area's border
    bool scrolls = false; // one row that does not fit: the arrows are shown
    int lastFirst = 0; // the highest first tab the arrows reach
    RECT arrows{};
    RECT strip{}; // where tabs may be seen (short of the arrows)
};

// The text widths come from the control's font; the image size from its image list.
TabLayout LayoutTabs(HWND hwnd, const TabControlState& state);
// The display area for a window rectangle (larger false), or the window rectangle that holds a
// display area (larger true), with the control's current rows.
RECT AdjustTabRect(HWND hwnd, const TabControlState& state, bool larger, RECT rect);

LRESULT TabControlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace platform::ui
