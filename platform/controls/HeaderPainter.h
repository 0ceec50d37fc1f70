#pragma once
// The classic header's look: each item a raised button (pushed while pressed) with its text
// aligned as its format says and cut with an ellipsis; the space past the last item one more
// empty button.

#include "platform/controls/Header.h"

namespace platform::ui {

void PaintHeader(HDC dc, const HeaderState& state, const RECT& client, HFONT font);

} // namespace platform::ui
