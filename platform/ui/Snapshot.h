#pragma once
// Pictures of what is drawn: a window's pixels (its whole window rectangle, taken from its
// top-level window's surface), or the screen with its windows, saved as PNG files with libpng so
// a person can look at them.

#include <filesystem>
#include <memory>

#include "platform/ui/GdiTypes.h"

namespace platform::ui {

class DibSurface;

// A copy of the window's pixels; null for a window that does not exist.
std::shared_ptr<DibSurface> WindowImage(HWND hwnd);
bool SavePng(const DibSurface& surface, const std::filesystem::path& file);
// Reads a PNG written by SavePng (or any 8-bit PNG) back; null when it cannot.
std::shared_ptr<DibSurface> LoadPng(const std::filesystem::path& file);
bool SnapshotWindow(HWND hwnd, const std::filesystem::path& file);
bool SnapshotScreen(const std::filesystem::path& file);

} // namespace platform::ui
