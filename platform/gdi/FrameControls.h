#pragma once
// DrawFrameControl in the classic look: push buttons, check boxes and radio buttons with their
// states, caption buttons, scroll arrows and the size grip, and the menu glyphs (drawn black on
// white, as masks are made from them).

#include "platform/gdi/GdiTypes.h"

BOOL DrawFrameControl(HDC dc, LPRECT rect, UINT type, UINT state);

namespace platform::ui {
// The classic check mark: seven vertical strokes of three pixels starting at (x, y).
void DrawCheckMark(HDC dc, int x, int y, COLORREF colour);
} // namespace platform::ui
