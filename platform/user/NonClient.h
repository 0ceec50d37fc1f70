#pragma once
// The standard non-client area: borders, caption, menu bar, client edge and scroll bars, as
// the default window procedure measures them (WM_NCCALCSIZE) and hit-tests them (WM_NCHITTEST).
// NonClientPainter paints the frame at the places these functions give.

#include "platform/user/UserTypes.h"

namespace platform::ui {

// Thickness of the non-client area on each side (scroll bars excluded) for these styles.
RECT NonClientInsets(DWORD style, DWORD exStyle, bool menu);
// The default WM_NCHITTEST answer for a screen point.
LRESULT DefaultHitTest(HWND hwnd, POINT screen);
// A caption button (HTCLOSE, HTMAXBUTTON, HTMINBUTTON, HTHELP, HTSYSMENU) in screen
// coordinates; false when the window has no such button.
bool CaptionButtonRect(HWND hwnd, LRESULT hit, RECT* screen);
// A window scroll bar (SB_HORZ or SB_VERT) next to the client rectangle, both in window coordinates.
RECT WindowScrollBarRect(const RECT& client, DWORD style, int bar);
// The caption bar in screen coordinates; false without a caption.
bool CaptionRect(HWND hwnd, RECT* screen);

} // namespace platform::ui
