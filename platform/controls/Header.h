#pragma once
// The header control ("SysHeader32"): a row of buttons naming columns. A click on a button is
// reported as HDN_ITEMCLICKW; the divider at a button's right edge is dragged to resize it
// (HDN_BEGINTRACKW, TRACKW, ENDTRACKW, ITEMCHANGINGW/ITEMCHANGEDW) and double-clicked for
// HDN_DIVIDERDBLCLICKW.

#include <string>
#include <vector>

#include "platform/controls/Controls.h"

namespace platform::ui {

struct HeaderItem {
    int width = 0;
    std::u16string text;
    int fmt = HDF_LEFT | HDF_STRING;
    LPARAM lParam = 0;
    int image = -1;
};

struct HeaderState {
    std::vector<HeaderItem> items;
    HFONT ownFont = nullptr;
    int tracking = -1; // the item whose divider is being dragged
    int trackOffset = 0; // from the divider to where it was taken
    int pressed = -1; // the button held down
    bool pressedInside = false;
};

// Half the width of the zone around a divider that grabs it.
constexpr int HeaderDividerGrip = 4;

RECT HeaderItemRect(const HeaderState& state, int index, const RECT& client);
// HHT_* flags and the item for a client point.
UINT HeaderHitTest(const HeaderState& state, const RECT& client, POINT point, int* item);
// The height a header wants with the given font.
int HeaderHeight(HWND hwnd, HFONT font);

LRESULT HeaderProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace platform::ui
