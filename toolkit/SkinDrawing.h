#pragma once
// Drawing primitives the element skins share.

#include "platform/base/WinTypes.h"

class CDC;

// Lines from start to end colour, one new one-pixel pen per line: rows down the rectangle
// (vertical) or columns across it. Line i takes start + i x (end - start) / count per channel.
// An empty or inverted rectangle draws nothing.
void FillGradientSoftware(CDC* dc, const RECT& rect, COLORREF start, COLORREF end, BOOL vertical);
// Copies the bitmap to the target leaving the pixels of the transparent colour as they were.
void DrawTransparentBitmap(HBITMAP bitmap, CDC* target, int x, int y, int width, int height, COLORREF transparent);
// Whether the system is of the Windows 9x family (GetVersion's high bit), where the 2003 skins
// draw their gradients in software.
BOOL TkIsWindows9x();
