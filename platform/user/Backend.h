#pragma once
// What a screen does for the window system: it learns about top-level windows as they appear,
// move, show and go, and about invalid areas and the cursor shape; it feeds user input back
// through InputInjection.h. The screens themselves live in platform/display: the offscreen backend
// (default, and in tests) is a virtual screen of the environment profile's size that shows
// nothing; the X11 backend shows windows on an X display.

#include "platform/user/UserTypes.h"

namespace platform::ui {

class Backend {
public:
    virtual ~Backend() = default;
    virtual const char* Name() const = 0;
    virtual void WindowCreated(HWND) {}
    virtual void WindowChanged(HWND, const RECT& /*screen*/, bool /*visible*/) {}
    virtual void WindowDestroyed(HWND) {}
    virtual void WindowInvalidated(HWND) {}
    virtual void CursorChanged(HCURSOR) {}
    virtual void Beep(UINT /*type*/) {}
};

Backend& CurrentBackend();
// Installs a backend for the rest of the process (the previous one is kept alive: windows may
// still refer to it from other threads).
void SetBackend(Backend* backend);
// A display's screen changed size or work area (or reported them as it started): the metrics
// follow, and maximised windows fill the new work area.
void ScreenChanged(SIZE size, RECT workArea);
// The screen used while none is installed: the offscreen backend registers itself here.
void SetDefaultBackend(Backend* backend);

} // namespace platform::ui
