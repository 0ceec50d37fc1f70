#include "platform/gdi/ScreenSurface.h"

#include <mutex>

#include "platform/base/EnvironmentProfile.h"
#include "platform/gdi/DeviceContext.h"

namespace platform::ui {

namespace {
struct Screen {
    std::mutex lock; // guards surface
    std::shared_ptr<DibSurface> surface;
};
Screen& TheScreen()
{
    static Screen* screen = new Screen;
    return *screen;
}
} // namespace

std::shared_ptr<DibSurface> ScreenSurface()
{
    SIZE size = ScreenSize();
    Screen& s = TheScreen();
    std::lock_guard guard(s.lock);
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
    dc->visible = Region(RECT{0, 0, dc->deviceSize.cx, dc->deviceSize.cy});
    ResetDcState(*dc);
    return AddDC(dc);
}

} // namespace platform::ui
