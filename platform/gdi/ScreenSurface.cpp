/*
 * Keeps one process-wide screen surface and one overlay surface. Each is created on first use and
 * replaced whenever the screen size changes, and device contexts can be made that draw straight
 * onto them. A mutex guards both surface pointers, while the flush hook is an atomic pointer so it
 * can be set and called without that lock.
 */
#include "platform/gdi/ScreenSurface.h"

#include <atomic>
#include <mutex>

#include "platform/base/EnvironmentProfile.h"
#include "platform/gdi/DeviceContext.h"

namespace platform::ui {

namespace {
struct Screen {
    std::mutex lock; // guards surface and overlay
    std::shared_ptr<DibSurface> surface;
    std::shared_ptr<DibSurface> overlay;
    std::atomic<void (*)()> flushHook{nullptr};
};
Screen& TheScreen()
{
    // The Screen is allocated and never deleted, so it stays usable during static destruction.
    static Screen* screen = new Screen;
    return *screen;
}
} // namespace

std::shared_ptr<DibSurface> ScreenSurface()
{
    SIZE size = ScreenSize();
    Screen& s = TheScreen();
    std::lock_guard guard(s.lock);
    // A size change replaces the surface and loses what was drawn on it; holders of the old
    // pointer keep the old surface alive.
    if (!s.surface || s.surface->Width() != size.cx || s.surface->Height() != size.cy) {
        s.surface = std::make_shared<DibSurface>(size.cx, size.cy);
        s.surface->Fill(PixelFromColor(GetSysColor(COLOR_BACKGROUND)));
    }
    return s.surface;
}

HDC NewScreenDC()
{
    auto dc = std::make_shared<DeviceContext>();
    dc->type = DcType::Screen;
    dc->target = ScreenSurface();
    dc->deviceSize = SIZE{dc->target->Width(), dc->target->Height()};
    // Screen contexts see the whole surface, with no window clipping.
    dc->visible = Region(RECT{0, 0, dc->deviceSize.cx, dc->deviceSize.cy});
    ResetDcState(*dc);
    return AddDC(dc);
}

std::shared_ptr<DibSurface> OverlaySurface()
{
    SIZE size = ScreenSize();
    Screen& s = TheScreen();
    std::lock_guard guard(s.lock);
    if (!s.overlay || s.overlay->Width() != size.cx || s.overlay->Height() != size.cy) {
        s.overlay = std::make_shared<DibSurface>(size.cx, size.cy);
        // A cleared overlay is all zero, which ClearOverlay treats as empty.
        s.overlay->Fill(0);
    }
    return s.overlay;
}

HDC NewOverlayDC()
{
    auto dc = std::make_shared<DeviceContext>();
    dc->type = DcType::Screen;
    dc->target = OverlaySurface();
    dc->deviceSize = SIZE{dc->target->Width(), dc->target->Height()};
    dc->visible = Region(RECT{0, 0, dc->deviceSize.cx, dc->deviceSize.cy});
    ResetDcState(*dc);
    return AddDC(dc);
}

bool ClearOverlay()
{
    auto overlay = OverlaySurface();
    bool drawn = false;
    // The overlay is refilled only when some pixel has a nonzero colour, and the result says
    // whether anything was there.
    for (int y = 0; y < overlay->Height() && !drawn; ++y)
        for (int x = 0; x < overlay->Width(); ++x)
            if (overlay->At(x, y) & 0xFFFFFF) {
                drawn = true;
                break;
            }
    if (drawn)
        overlay->Fill(0);
    return drawn;
}

void SetGdiFlushHook(void (*hook)()) { TheScreen().flushHook = hook; }

void RunGdiFlushHook()
{
    if (auto hook = TheScreen().flushHook.load())
        hook();
}

} // namespace platform::ui
