#pragma once
// Text of the classic controls: drawn in a colour on a transparent background, or embossed when
// the control is disabled (a highlight copy one pixel down and right, the shadow colour on top).

#include <string>
#include <string_view>

#include "platform/gdi/GdiTypes.h"

namespace platform::ui {

void DrawControlText(HDC dc, std::u16string_view text, RECT rect, UINT format, bool enabled, COLORREF colour);

// The start of a text that holds all that can show in a box the given number of pixels wide
// and lines tall, so that a megabyte of text costs no more to draw than a boxful. Every
// character is at least a pixel wide, so a run of letters or of blanks longer than the box is
// wide never shows its end, and a wrapped line holds at most one such run of each.
std::u16string VisibleText(std::u16string_view text, int width, int lines, bool wrap);
// The same for DrawTextW's format in a rectangle, with the context's font (a single line has
// its line ends dropped first, as DrawTextW drops them).
std::u16string TextThatCanShow(HDC dc, std::u16string_view text, const RECT& rect, UINT format);

} // namespace platform::ui
