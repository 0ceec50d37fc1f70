#pragma once
// The "Edit" class: a text field of one line or many. The text, selection, undo and layout live
// in the window's own record; EditPainter draws what the layout gives.

#include "platform/user/UserTypes.h"

namespace platform::ui {
LRESULT CALLBACK EditWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
} // namespace platform::ui
