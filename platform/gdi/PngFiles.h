#pragma once
// Surfaces saved as PNG files with libpng, so a person can look at what is drawn, and read back.

#include <filesystem>
#include <memory>

namespace platform::ui {

class DibSurface;

bool SavePng(const DibSurface& surface, const std::filesystem::path& file);
// Reads a PNG written by SavePng (or any 8-bit PNG) back; null when it cannot.
std::shared_ptr<DibSurface> LoadPng(const std::filesystem::path& file);

} // namespace platform::ui
