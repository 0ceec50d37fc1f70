#pragma once
// DrawStateW: text, prefixed text, icons and bitmaps drawn normally, disabled (embossed: a
// highlight copy one pixel down and right under a shadow copy) or as a single-colour mask.

#include "platform/gdi/GdiTypes.h"

BOOL DrawStateW(HDC dc, HBRUSH brush, DRAWSTATEPROC callback, LPARAM data, WPARAM wData, int x, int y, int width,
                int height, UINT flags);
