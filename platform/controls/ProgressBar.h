#pragma once
// The progress bar ("msctls_progress32"): a range, a position and a step; its painter draws it.

#include "platform/controls/Controls.h"

namespace platform::ui {

struct ProgressState {
    int low = 0;
    int high = 100;
    int position = 0;
    int step = 10;
    COLORREF barColor = CLR_DEFAULT;
    COLORREF backColor = CLR_DEFAULT;
};

LRESULT ProgressProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace platform::ui
