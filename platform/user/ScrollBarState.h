#pragma once
// What one scroll bar holds: its range, page, position, the position its thumb is dragged to,
// and which arrows are turned off. Window scroll bars keep two in the window record; the
// "ScrollBar" control keeps one of its own.

#include "platform/user/UserTypes.h"

namespace platform::ui {

struct ScrollBarState {
    int min = 0;
    int max = 100;
    UINT page = 0;
    int pos = 0;
    int trackPos = 0;
    bool tracking = false;
    UINT disabledArrows = 0; // ESB_DISABLE_LTUP | ESB_DISABLE_RTDN
    int pressedPart = 0;     // a ScrollBarPart while the mouse holds it down
};

} // namespace platform::ui
