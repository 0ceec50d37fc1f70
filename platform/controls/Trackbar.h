#pragma once
// The trackbar ("msctls_trackbar32"): a thumb over a channel between a minimum and a maximum,
// moved by the mouse (dragging the thumb, or a page at a time by pressing beside it) and by the
// keys, each move reported to the parent as WM_HSCROLL (WM_VSCROLL when vertical) with a TB_* code.

#include <vector>

#include "platform/controls/Controls.h"

namespace platform::ui {

struct TrackbarState {
    int low = 0;
    int high = 100;
    int position = 0;
    int pageSize = -1; // a fifth of the range until the program sets it
    int lineSize = 1;
    int ticFrequency = 1;
    std::vector<int> tics; // set one by one with TBM_SETTIC
    bool dragging = false;
    int dragOffset = 0; // from the thumb's centre to where it was taken, along the channel
    WORD paging = 0; // TB_PAGEUP or TB_PAGEDOWN while the button is held beside the thumb; else 0
    POINT pagingPoint{};
};

// Where the parts lie for the current size, style, range and position.
struct TrackbarLayout {
    bool vertical;
    RECT channel;
    RECT thumb;
    int channelStart; // the thumb centre's travel, along the channel
    int channelEnd;
    std::vector<int> ticks; // along positions, in range order
    int tickFrom; // across: where tick marks start and how long they are
    int tickLength;
};
TrackbarLayout LayoutTrackbar(const RECT& client, DWORD style, const TrackbarState& state);
int TrackbarPageSize(const TrackbarState& state);

LRESULT TrackbarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace platform::ui
