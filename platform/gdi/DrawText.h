#pragma once
// DrawTextW and DrawTextExW: text laid out in a rectangle with line breaks, word wrapping,
// alignment, tab expansion, '&' mnemonics (underlined; "&&" is an ampersand) and ellipses.

#include "platform/gdi/GdiTypes.h"

int DrawTextW(HDC dc, LPCWSTR text, int count, LPRECT rect, UINT format);
int DrawTextExW(HDC dc, LPWSTR text, int count, LPRECT rect, UINT format, DRAWTEXTPARAMS* params);
