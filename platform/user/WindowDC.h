#pragma once
// Device contexts of windows: the client area or the whole window, drawn on the top-level
// window's surface inside the window's visible area; paint contexts from BeginPaint are also
// limited to the area being painted. Their paint hooks hand these out to the
// window system; InstallDrawing puts them in place (done on first use as well).

#include "platform/gdi/GdiTypes.h"
#include "platform/user/UserTypes.h"

HDC GetDC(HWND hwnd);
HDC GetDCEx(HWND hwnd, HRGN clip, DWORD flags);
HDC GetWindowDC(HWND hwnd);
int ReleaseDC(HWND hwnd, HDC dc);
// Locks one window (null unlocks); false while another is locked.
BOOL LockWindowUpdate(HWND hwnd);

namespace platform::ui {
void InstallDrawing();
// The window LockWindowUpdate locked, or null.
HWND LockedWindow();
} // namespace platform::ui
