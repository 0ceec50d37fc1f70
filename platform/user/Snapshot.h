#pragma once
// Pictures of what is drawn: a window's pixels (its whole window rectangle, taken from its
// top-level window's surface), or the screen with its windows, saved as PNG files so a person can
// look at them.

#include <filesystem>
#include <memory>

#include "platform/gdi/GdiTypes.h"
#include "platform/user/UserTypes.h"
#include "platform/gdi/PngFiles.h"

namespace platform::ui {

class DibSurface;

// A copy of the window's pixels; null for a window that does not exist.
std::shared_ptr<DibSurface> WindowImage(HWND hwnd);
bool SnapshotWindow(HWND hwnd, const std::filesystem::path& file);
bool SnapshotScreen(const std::filesystem::path& file);

} // namespace platform::ui
