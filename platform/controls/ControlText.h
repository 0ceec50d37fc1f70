#pragma once
// Text of the classic controls: drawn in a colour on a transparent background, or embossed when
// the control is disabled (a highlight copy one pixel down and right, the shadow colour on top).

#include <string_view>

#include "platform/gdi/GdiTypes.h"

namespace platform::ui {

void DrawControlText(HDC dc, std::u16string_view text, RECT rect, UINT format, bool enabled, COLORREF colour);

} // namespace platform::ui
