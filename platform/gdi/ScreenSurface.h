#pragma once
// The screen context draws on a surface of its own the size of the screen, under the windows.

#include <memory>

#include "platform/gdi/GdiTypes.h"

namespace platform::ui {

class DibSurface;

std::shared_ptr<DibSurface> ScreenSurface();
HDC NewScreenDC();

// What is drawn on the desktop while its updates are locked (drag frames) goes on a screen-sized
// overlay that is shown over the windows: each of its pixels is XORed onto what is under it, so
// inverting drawing looks as it would on the screen itself and drawn twice leaves nothing.
std::shared_ptr<DibSurface> OverlaySurface();
HDC NewOverlayDC();
// Clears the overlay (the lock ended); true when anything was on it.
bool ClearOverlay();
// Called by GdiFlush: lets the screen show what was drawn on the overlay so far.
void SetGdiFlushHook(void (*hook)());
void RunGdiFlushHook();

} // namespace platform::ui
