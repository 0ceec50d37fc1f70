#pragma once
// What the standard controls (buttons, statics) share beyond ControlClass.h: what they ask of
// their parent and tell it (the colours and brush to draw with, WM_CTLCOLOR*; notifications,
// WM_COMMAND with the control's id; owner drawing, WM_DRAWITEM) and the font they draw in.

#include <functional>
#include <string>

#include "platform/gdi/GdiTypes.h"
#include "platform/user/OwnerDraw.h"
#include "platform/user/UserTypes.h"

namespace platform::ui {

// Sends the colour message to the parent with the context; when the parent answers no brush the
// context gets the default colours (text on the button face) and the face's brush is returned.
HBRUSH ControlBrush(HWND control, HDC dc, UINT ctlColorMessage);
// WM_COMMAND to the parent: the control's id and the code, the control's handle.
void CommandToParent(HWND control, WORD code);
// The font set by WM_SETFONT, else the system font.
HFONT StandardControlFont(HWND control);
// WM_DRAWITEM to the parent for the whole control, with the control's font selected.
void SendDrawItem(HWND control, HDC dc, UINT controlType, UINT action, UINT state);
// The control's whole window text.
std::u16string WindowTextOf(HWND control);
// A list of one `width` x `height` image that `draw` paints on a mask colour, so that only what
// it draws follows the pointer in a drag.
HIMAGELIST MaskedDragImage(int width, int height, const std::function<void(HDC)>& draw);

} // namespace platform::ui
