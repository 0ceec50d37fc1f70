#pragma once
// The classic report list's look: rows on the window colour, the selected row (or its first
// cell) in the highlight colour while the list has the focus, the button face without it when the
// selection shows always; the focused row's dotted frame; images before the first cell's text;
// grid lines in the button face between rows and columns.

#include <string>
#include <vector>

#include "platform/controls/Controls.h"

namespace platform::ui {

struct ListViewCellLook {
    RECT rect;
    const std::u16string* text;
    int fmt;
};

struct ListViewRowLook {
    RECT bounds; // the whole row
    RECT highlight; // what the selection colours
    std::vector<ListViewCellLook> cells;
    bool selected;
    bool focused; // draws the focus frame
    bool active; // the list has the focus
    bool showSelection; // selected and drawn as such
    COLORREF back;
    COLORREF text;
    HIMAGELIST stateImages;
    int stateImage; // -1 none
    HIMAGELIST smallImages;
    int image; // -1 none
    RECT iconRect;
    RECT stateRect;
};

void PaintListViewRow(HDC dc, const ListViewRowLook& row);

// An item of the icon, small icon or list view: its image, then its label, highlighted when
// selected, underlined in the hot-tracking colour when hot.
struct ListViewIconLook {
    RECT icon;
    RECT label;
    HIMAGELIST images;
    int image; // -1 none
    const std::u16string* text;
    UINT format; // DrawText flags of the label
    bool showSelection;
    bool active;
    bool focused;
    bool hot;
    COLORREF textColour;
    COLORREF textBack; // CLR_NONE leaves the background showing
};

void PaintListViewIcon(HDC dc, const ListViewIconLook& item);
// Grid lines from `top` down over the client, a line under every row slot and right of every column.
void PaintListViewGrid(HDC dc, const RECT& client, int top, int rowHeight, const std::vector<int>& columnRights);

} // namespace platform::ui
