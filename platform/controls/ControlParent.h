#pragma once
// What a standard control asks of its parent and tells it: the colours and brush to draw with
// (WM_CTLCOLOR*), notifications (WM_COMMAND with the control's id), and the font to draw in.

#include "platform/gdi/GdiTypes.h"
#include "platform/user/UserTypes.h"

namespace platform::ui {

// Sends the colour message to the parent with the context; when the parent answers no brush the
// context gets the default colours (text on the button face) and the face's brush is returned.
HBRUSH ControlBrush(HWND control, HDC dc, UINT ctlColorMessage);
// WM_COMMAND to the parent: the control's id and the code, the control's handle.
void NotifyParent(HWND control, WORD code);
// The font set by WM_SETFONT, else the system font.
HFONT ControlFont(HWND control);

} // namespace platform::ui
