#pragma once
// Window regions. A window's region (SetWindowRgn) belongs to the system from then on and limits
// where the window is drawn.

#include "platform/user/UserTypes.h"

int SetWindowRgn(HWND hwnd, HRGN region, BOOL redraw);
int GetWindowRgn(HWND hwnd, HRGN region);

namespace platform::ui {
class Region;
// The window's region in window coordinates; false when it has none.
bool WindowRegionOf(HWND hwnd, Region& region);
} // namespace platform::ui
