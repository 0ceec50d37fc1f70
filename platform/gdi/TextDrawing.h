#pragma once
// Text output and measurement with the context's font: TextOutW, ExtTextOutW (opaque and
// clipped rectangles, explicit advances), extents, metrics and character widths. Text is drawn
// in the text colour over the background colour (opaque mode) at the text alignment's point.

#include <memory>
#include <string_view>

#include "platform/gdi/GdiTypes.h"

BOOL TextOutW(HDC dc, int x, int y, LPCWSTR text, int count);
BOOL ExtTextOutW(HDC dc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count, const INT* dx);
BOOL GetTextExtentPoint32W(HDC dc, LPCWSTR text, int count, LPSIZE size);
BOOL GetTextExtentExPointW(HDC dc, LPCWSTR text, int count, int maxExtent, LPINT fit, LPINT dx, LPSIZE size);
BOOL GetTextMetricsW(HDC dc, LPTEXTMETRICW metrics);
BOOL GetCharWidth32W(HDC dc, UINT first, UINT last, LPINT widths);
BOOL GetCharWidthW(HDC dc, UINT first, UINT last, LPINT widths);
int GetTextFaceW(HDC dc, int count, LPWSTR name);
DWORD GetTabbedTextExtentW(HDC dc, LPCWSTR text, int count, int tabCount, const INT* tabStops);
LONG TabbedTextOutW(HDC dc, int x, int y, LPCWSTR text, int count, int tabCount, const INT* tabStops, int tabOrigin);

namespace platform::ui {
class FontFace;
struct DeviceContext;
// The face of the context's selected font.
std::shared_ptr<FontFace> FaceOf(DeviceContext& dc);
// Width of a run of text in the context's font (with the character extra spacing).
int TextWidth(DeviceContext& dc, std::u16string_view text);
// Draws a run with its top-left (or the alignment's point) at a logical point; underlines the
// character at underlineIndex when it is not negative.
void DrawTextRun(DeviceContext& dc, int x, int y, std::u16string_view text, int underlineIndex);
} // namespace platform::ui
