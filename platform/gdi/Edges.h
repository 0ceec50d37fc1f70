#pragma once
// Three-dimensional edges in the system colours (DrawEdge, every border kind and side, diagonal
// edges, soft, flat and mono looks, the middle fill and the adjusted rectangle) and the dotted
// focus rectangle.

#include "platform/gdi/GdiTypes.h"

BOOL DrawEdge(HDC dc, LPRECT rect, UINT edge, UINT flags);
BOOL DrawFocusRect(HDC dc, const RECT* rect);
