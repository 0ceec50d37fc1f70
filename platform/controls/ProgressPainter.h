#pragma once
// The classic progress bar's look: the background in the button face, the done part as blocks
// in the highlight colour (or one smooth bar with PBS_SMOOTH), growing upwards with PBS_VERTICAL.

#include "platform/controls/ProgressBar.h"

namespace platform::ui {

// The length of the done part along `length` pixels; 0 for an empty or reversed range.
int ProgressDoneLength(const ProgressState& state, int length);
void PaintProgress(HDC dc, const RECT& client, DWORD style, const ProgressState& state);

} // namespace platform::ui
