#pragma once
// The window system's pieces, for headers that only pass them around.
//
// How the layer is built (for the drawing, controls and framework layers on top):
// - WindowTable.h   every window (Window) and class (WindowClass) behind its HWND, guarded by
//                   StateLock(); window procedures never run while it is held.
// - ThreadQueue.h   one queue per thread: sent calls, posted messages, raw input, timers, hooks.
// - Messages.h      SendMessageW and friends; a send to another thread's window is queued for
//                   that thread and the sender keeps answering sends made to it while it waits.
// - Paint.h         update rectangles and WM_PAINT; PaintHooks lets the drawing layer hand out
//                   device contexts and paint the non-client area.
// - Backend.h       what a screen does (offscreen or X11); input arrives through InputInjection.h.
// - TestDriver.h    input, pumping and scripted answers for tests.

#include "platform/ui/UserTypes.h"

namespace platform::ui {
struct Window;
struct WindowClass;
struct ThreadQueue;
struct SentCall;
class Backend;
class OffscreenBackend;
class PaintHooks;
struct MessageBoxRecord;
struct EnvironmentProfile;
} // namespace platform::ui
