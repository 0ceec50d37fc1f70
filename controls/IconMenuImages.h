#pragma once
// The image work of the icon menus: the derived variants of an image (lightened, shadow,
// greyscale), the disabled look, and the helpers measuring and drawing share.

#include "platform/base/WinTypes.h"
#include "platform/gdi/GdiTypes.h"

struct IconMenuVariants {
    HBITMAP lightened = nullptr;
    HBITMAP shadow = nullptr;
    HBITMAP greyscale = nullptr;
    ~IconMenuVariants();
};

// The three variants of image `index` of `list`, each on button face.
bool BuildIconMenuVariants(HIMAGELIST list, int index, IconMenuVariants& variants);
// The image drawn embossed at (x, y) over `background`: highlight one pixel down and right, shadow in place.
void DrawIconMenuEmbossed(HDC dc, HIMAGELIST list, int index, int x, int y, COLORREF background);

HWND IconMenuMeasureWindow();
HFONT CreateMenuFont();
void FillSolid(HDC dc, const RECT& rect, COLORREF colour);
void FrameSolid(HDC dc, const RECT& rect, COLORREF colour);
