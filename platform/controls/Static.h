#pragma once
// The "Static" window class: a label, an icon or bitmap, a filled rectangle, a frame or an
// etched line, by the type in the style's low bits (read at each use).
//
// - Text is drawn on the brush the parent answers to WM_CTLCOLORSTATIC; WM_SETTEXT repaints.
// - SS_ICON and SS_BITMAP take their image from STM_SETIMAGE (or STM_SETICON), or load it at
//   creation from the window name: a resource number (0xFFFF and the number, as dialog
//   templates give it) or a resource name; the control takes the image's size unless
//   SS_CENTERIMAGE or SS_REALSIZECONTROL is set. An image loaded at creation is freed with the
//   control unless STM_SETIMAGE handed it back.
// - SS_SUNKEN gives the control the static edge. Without SS_NOTIFY the mouse passes through to
//   the parent; with it a click sends STN_CLICKED and a double click STN_DBLCLK (SS_NOTIFY may
//   be set after creation).

#include "platform/user/UserTypes.h"

namespace platform::ui {
LRESULT StaticWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
} // namespace platform::ui
