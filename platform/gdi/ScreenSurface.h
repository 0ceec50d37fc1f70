#pragma once
// The screen context draws on a surface of its own the size of the screen, under the windows.

#include <memory>

#include "platform/gdi/GdiTypes.h"

namespace platform::ui {

class DibSurface;

std::shared_ptr<DibSurface> ScreenSurface();
HDC NewScreenDC();

} // namespace platform::ui
