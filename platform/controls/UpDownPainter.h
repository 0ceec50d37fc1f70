#pragma once
// The classic up-down look: two scroll-arrow buttons, the pressed one sunk, both grey while the
// control is disabled.

#include "platform/controls/UpDown.h"

namespace platform::ui {

void PaintUpDown(HDC dc, const RECT& client, DWORD style, const UpDownState& state, bool enabled);

} // namespace platform::ui
