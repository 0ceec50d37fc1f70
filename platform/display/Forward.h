#pragma once
// The screens' pieces, for headers that only pass them around.
//
// - OffscreenBackend.h  the virtual screen (default, and in tests); it registers itself with
//                       platform/user's Backend.h as the screen used while none is installed.
// - TestDriver.h        input, pumping and scripted answers for tests.
// - x11/X11Backend.h    each top-level window as an X window (its own library, linking Xlib).

#include "platform/user/Forward.h"

namespace platform::ui {
class OffscreenBackend;
class TestDriver;
} // namespace platform::ui
