#pragma once
// The window system's pieces, for headers that only pass them around.
//
// How the layer is built (for the controls and framework layers on top; it draws through
// platform/gdi):
// - WindowTable.h   every window (Window) and class (WindowClass) behind its HWND, guarded by
//                   StateLock(); window procedures never run while it is held.
// - ThreadQueue.h   one queue per thread: sent calls, posted messages, raw input, timers, hooks.
// - Messages.h      SendMessageW and friends; a send to another thread's window is queued for
//                   that thread and the sender keeps answering sends made to it while it waits.
// - Paint.h         update rectangles and WM_PAINT; PaintHooks lets the window DCs hand out
//                   device contexts and paint the non-client area.
// - Backend.h       what a screen does; the screens (offscreen, X11) live in platform/display
//                   and feed input through InputInjection.h.
// - AnswerScript.h  scripted answers to message boxes and modal loops, filled by the test driver.
// - MenuTable.h     every menu (Menu) behind its HMENU, guarded by StateLock(); MenuLoop.cpp tracks
//                   popups in windows of class "#32768" and the menu bar, MenuPainter draws them.
// - ScrollBars.h    the window's own scroll bars (state in the window record), their press loop
//                   and ScrollWindowEx; ScrollBarPainter draws them and the "ScrollBar" control.

#include "platform/user/UserTypes.h"

namespace platform::ui {
struct Window;
struct WindowClass;
struct ThreadQueue;
struct SentCall;
class Backend;
class PaintHooks;
struct MessageBoxRecord;
struct AnswerScript;
struct DialogState;
struct DialogDescription;
struct EnvironmentProfile;
struct Menu;
struct MenuItem;
struct ScrollBarState;
} // namespace platform::ui
