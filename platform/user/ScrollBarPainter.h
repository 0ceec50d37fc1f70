#pragma once
// Draws a scroll bar in the classic look: arrow buttons, the halftone track (dark where the
// mouse holds a page part down) and a raised thumb.

#include "platform/gdi/GdiTypes.h"
#include "platform/user/ScrollBars.h"

namespace platform::ui {

void PaintScrollBar(HDC dc, RECT bar, bool vertical, const ScrollBarState& state, bool enabled);

} // namespace platform::ui
