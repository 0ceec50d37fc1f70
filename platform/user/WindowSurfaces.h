#pragma once
// Where windows are drawn: every top-level window has a surface of its window rectangle, and its
// children draw into it at their place, each inside its visible area (clipped by its ancestors,
// and by its children and overlapping siblings when its styles ask). A presenter (the X11
// backend) is told when a window's drawing is done so it can show it.

#include <memory>

#include "platform/gdi/GdiTypes.h"
#include "platform/user/UserTypes.h"

namespace platform::ui {

class DibSurface;

class SurfacePresenter {
public:
    virtual ~SurfacePresenter() = default;
    // The top-level window's surface changed inside rect (surface coordinates).
    virtual void SurfaceUpdated(HWND topLevel, const RECT& rect) = 0;
    // A top-level window's caption text changed.
    virtual void TitleChanged(HWND) {}
    // The overlay drawn over all windows (drag frames) changed.
    virtual void OverlayUpdated() {}
};
void SetSurfacePresenter(SurfacePresenter* presenter);

// The surface of a top-level window, made or resized to its window rectangle; null for a window
// that does not exist.
std::shared_ptr<DibSurface> TopLevelSurface(HWND topLevel);
void ForgetSurface(HWND topLevel);
// The screen as a person would see it: the screen surface with the visible top-level windows
// over it in z-order, and the overlay over them. A window left out shows what lies behind it
// (a popup reading the screen its shadow falls on).
std::shared_ptr<DibSurface> ComposeScreen(HWND leaveOut = nullptr);
// Tells the presenter that a window's drawing is done, or that its caption changed.
void PresentWindow(HWND hwnd);
void PresentTitle(HWND hwnd);
void PresentOverlay();

} // namespace platform::ui
