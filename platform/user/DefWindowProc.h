#pragma once
// The default window procedure: text and font, the standard non-client area (size, hit codes,
// the system-command loop for moving and sizing, caption buttons), activation defaults, the
// context-menu hand-up to the parent, WM_CLOSE destroying the window, and 0 for anything else.

#include "platform/user/UserTypes.h"

LRESULT DefWindowProcW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CallWindowProcW(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

namespace platform::ui {
// A key the program used up before dispatch (an accelerator) still counts as a key pressed with
// Alt: releasing Alt afterwards does not enter the menu bar.
void NoteKeyUsedUp();
} // namespace platform::ui
