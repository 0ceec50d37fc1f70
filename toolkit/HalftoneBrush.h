#pragma once
// A checkerboard brush of two colours (rows 0xAA and 0x55 alternating, colour a for 0 bits and b
// for 1 bits); null when the bitmap cannot be made. The caller deletes it.

#include "platform/base/WinTypes.h"

HBRUSH TkCreateHalftoneBrush(COLORREF a, COLORREF b);
