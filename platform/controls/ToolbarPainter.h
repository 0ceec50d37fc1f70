#pragma once
// The classic toolbar's look: raised buttons, or flat ones that rise under the mouse; pressed and
// checked buttons sunken with their content one pixel down and right, a checked one on the
// face-and-highlight checkerboard; disabled images from their own list or embossed; drop-down
// arrows in their own part; etched separators on flat bars; the insert mark. Every button goes
// through the parent's custom drawing.

#include "platform/controls/Toolbar.h"

namespace platform::ui {

// Draws the buttons that meet `update` (the part of the client area being painted).
void PaintToolbar(HWND hwnd, const ToolbarState& state, HDC dc, const RECT& client, const RECT& update);

} // namespace platform::ui
