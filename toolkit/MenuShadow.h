#pragma once
// The soft shadow of the Office menu looks: 4 pixels along a window's right and bottom edges,
// made by darkening the screen behind the window. The screen is read once, so that repaints
// darken the same background rather than their own shadow.

#include <vector>

#include "platform/base/WinTypes.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/user/UserTypes.h"

constexpr int TkMenuShadowSize = 4;
constexpr UINT TkShadowRight = 1;
constexpr UINT TkShadowBottom = 2;

// Reads the screen behind the shadow strips of a window at `screenRect` (the window left out of
// the picture). Pixels off the screen are neither read nor later drawn.
void TkSaveMenuShadow(HWND window, const RECT& screenRect, std::vector<COLORREF>& pixels);
// Draws the shadow strips into a device in window coordinates; a strip of a side not shadowed
// shows the screen as it was. Pixels of the tapered starts that lie inside `clear` (screen
// coordinates: the button the popup hangs from) keep the screen.
void TkDrawMenuShadow(HDC dc, const RECT& screenRect, const std::vector<COLORREF>& pixels, UINT sides,
    const RECT& clear);
// How much a shadow pixel is darkened (0-60) at (x, y) of a window of this size, for the strip
// it lies in; -1 outside the strips.
int TkMenuShadowDepth(int x, int y, int width, int height, UINT sides);
