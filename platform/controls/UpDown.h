#pragma once
// The up-down control ("msctls_updown32"): two arrows that step a position between two ends.
// A press steps once and, held, again and again; each step asks the parent first (UDN_DELTAPOS,
// a non-zero answer refuses it) and then reports the new position (WM_VSCROLL, or WM_HSCROLL
// with UDS_HORZ, SB_THUMBPOSITION); the release reports SB_ENDSCROLL. A buddy window can show the
// position as its text (UDS_SETBUDDYINT) and have the arrows set beside it.

#include "platform/controls/Controls.h"

namespace platform::ui {

// Which arrow: the one towards the upper end (up, or right with UDS_HORZ) or the other.
enum class UpDownPart { None, Increase, Decrease };

struct UpDownState {
    // The default range runs from 100 down to 0, so the up arrow lowers the number.
    int lower = 100;
    int upper = 0;
    int position = 0;
    HWND buddy = nullptr;
    UpDownPart pressed = UpDownPart::None;
    bool pressedInside = false; // the pointer is over the pressed arrow
};

// The two arrows' rectangles in a client area of this style.
RECT UpDownPartRect(const RECT& client, DWORD style, UpDownPart part);
UpDownPart UpDownPartAt(const RECT& client, DWORD style, POINT point);

LRESULT UpDownProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace platform::ui
