#pragma once
// What the standard controls share: their class registration, what they ask of their parent and
// tell it (the colours and brush to draw with, WM_CTLCOLOR*; notifications, WM_COMMAND with the
// control's id; owner drawing, WM_DRAWITEM), the font to draw in and the painting frame.

#include <string>

#include "platform/gdi/GdiTypes.h"
#include "platform/user/OwnerDraw.h"
#include "platform/user/UserTypes.h"

namespace platform::ui {

// Registers a global class (a second time is refused, so the first stays): double clicks on, the arrow cursor, room for one pointer of
// state at extra-byte offset 0, no background brush (the control paints all it owns).
void RegisterControlClass(LPCWSTR name, WNDPROC procedure);

// Sends the colour message to the parent with the context; when the parent answers no brush the
// context gets the default colours (text on the button face) and the face's brush is returned.
HBRUSH ControlBrush(HWND control, HDC dc, UINT ctlColorMessage);
// WM_COMMAND to the parent: the control's id and the code, the control's handle.
void NotifyParent(HWND control, WORD code);
// The font set by WM_SETFONT, else the system font.
HFONT ControlFont(HWND control);
// WM_DRAWITEM to the parent for the whole control, with the control's font selected.
void SendDrawItem(HWND control, HDC dc, UINT controlType, UINT action, UINT state);
// WM_PAINT: a paint context handed to the painter, when there is one.
void PaintControl(HWND control, void (*paint)(HWND, HDC));
// The control's whole window text.
std::u16string WindowTextOf(HWND control);

} // namespace platform::ui
