#pragma once
// The X11 screen: each top-level window is an X window of its size and place (undecorated: the
// window draws its own frame), its surface shown with XPutImage after painting and on Expose;
// pointer and keyboard events become injected input (characters as the keyboard layout gives
// them); the pointer takes the cursor's picture; the clipboard's text is offered and read through the CLIPBOARD selection; tray icons
// dock in the XEmbed system tray when one runs.

#include <memory>

#include "platform/gdi/GdiTypes.h"
#include "platform/user/UserTypes.h"

namespace platform::ui {

class X11Backend;

// Connects to the display (null: $DISPLAY) and installs the backend, the presenter, the
// clipboard bridge and the tray host; false when the display cannot be opened.
bool StartX11Backend(const char* display = nullptr);
// Disconnects and puts the offscreen backend back.
void StopX11Backend();
// The X window shown for a top-level window; 0 when there is none.
unsigned long X11WindowOf(HWND hwnd);
// The X window a tray icon docked (0 when no tray took it).
unsigned long X11TrayWindowOf(HWND hwnd, UINT id);
// The X cursor made for a cursor once it was shown (0 before).
unsigned long X11CursorOf(HCURSOR cursor);

} // namespace platform::ui
