#pragma once
// The classic trackbar's look: a sunken channel, tick marks in the button text colour, and a
// raised thumb that points at the ticks (a plain block when they are on both sides or the bar
// is vertical); a dotted focus rectangle round the whole control while it has the focus.

#include "platform/controls/Trackbar.h"

namespace platform::ui {

void PaintTrackbarChannel(HDC dc, const TrackbarLayout& layout);
void PaintTrackbarTicks(HDC dc, const TrackbarLayout& layout);
void PaintTrackbarThumb(HDC dc, const TrackbarLayout& layout, DWORD style, bool pressed);
void PaintTrackbarFocus(HDC dc, const RECT& client);

} // namespace platform::ui
