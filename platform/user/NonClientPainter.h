#pragma once
// The default window procedure's frame in the classic look: sizing and dialog borders, the
// client edge, the caption (gradient, small icon, text, buttons) in the profile's colours and
// metrics. DrawCaption paints a caption bar on any context.

#include "platform/gdi/GdiTypes.h"
#include "platform/user/UserTypes.h"

BOOL DrawCaption(HWND hwnd, HDC dc, const RECT* rect, UINT flags);

namespace platform::ui {
// Paints the non-client area of a window, active or not.
void PaintWindowFrame(HWND hwnd, bool active);
} // namespace platform::ui
