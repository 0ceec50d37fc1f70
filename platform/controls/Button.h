#pragma once
// The "Button" window class. The type in the style's low bits is read at each use, so a style
// changed after creation (BS_OWNERDRAW set by a subclass, BM_SETSTYLE for the default look)
// takes effect at once.
//
// - The mouse presses a button while held over it; the release inside clicks it. The space bar
//   presses it while down and clicks on release. A click toggles automatic check boxes (three
//   states for BS_AUTO3STATE), checks an automatic radio button and unchecks every other radio
//   button of its group (the siblings up to the next WS_GROUP, hidden ones included), then sends
//   BN_CLICKED. A double click on a radio or owner-drawn button (or one with BS_NOTIFY) sends
//   BN_DOUBLECLICKED instead of pressing it again.
// - BM_CLICK presses and releases an enabled button; BM_SETCHECK checks a radio button (hidden
//   or not) and makes it the group's tab stop.
// - Push buttons ask the parent with WM_CTLCOLORBTN; check boxes, radio buttons and group boxes
//   with WM_CTLCOLORSTATIC and draw on the brush it returns. Owner-drawn buttons get the colour
//   message, then WM_DRAWITEM to the parent with the button's font selected.

#include "platform/user/UserTypes.h"

namespace platform::ui {
LRESULT ButtonWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
} // namespace platform::ui
