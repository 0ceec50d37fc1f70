#pragma once
// Where a backend (or the test driver) hands over user input. Each event is queued for the
// thread of the window it reaches (the capture window, else the window under the point; keys go
// to the focus window, else the active one) and becomes a window message when read.

#include "platform/user/UserTypes.h"

namespace platform::ui {

void InjectMouseMove(POINT screen);
// WM_LBUTTONDOWN, WM_LBUTTONUP, WM_RBUTTONDOWN, ... as the raw event.
void InjectMouseButton(UINT message, POINT screen);
void InjectMouseWheel(POINT screen, int delta);
void InjectKey(int virtualKey, bool down);
// A character typed without a key (as an input method would send it): WM_CHAR to the focus.
void InjectCharacter(WCHAR character);
// Lets go of every key and button held, in both the queue's and the thread's view, keeping the
// toggles: a test that ends a loop on a key press, leaving its release unread, hands no held key on.
void ReleaseHeldKeys();

} // namespace platform::ui
