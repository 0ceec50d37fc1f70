#pragma once
// Colour arithmetic of the Office skins, channel by channel on 32-bit colours (red in the low
// byte); every result is a whole number 0-255 and the fourth byte is 0.

#include "platform/base/WinTypes.h"

// A saturating add of a signed amount to each channel.
COLORREF TkOffsetColor(COLORREF colour, int red, int green, int blue);
inline COLORREF TkOffsetColor(COLORREF colour, int amount) { return TkOffsetColor(colour, amount, amount, amount); }
// Each channel times the factor, truncated, at most 255.
COLORREF TkScaleColor(COLORREF colour, float factor);
// w1 x c1 + w2 x c2 + w3 x c3 with single-precision weights summed in double precision,
// truncated, at most 255; a missing colour counts as black.
COLORREF TkBlendColor(COLORREF c1, float w1, COLORREF c2 = 0, float w2 = 0.0f, COLORREF c3 = 0, float w3 = 0.0f);
// 255 minus each channel.
COLORREF TkInverseColor(COLORREF colour);
// Each channel times (255 - k) / 255, rounded.
COLORREF TkDarkenColor(COLORREF colour, int k);
