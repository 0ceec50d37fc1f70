#pragma once
// Where a test saves a picture of what it drew, for a person to look at:
// <build>/snapshots/<area>/<window>-<state>.png.

#include <filesystem>
#include <string>

namespace testsupport {

inline std::filesystem::path SnapshotPath(const std::string& area, const std::string& windowAndState)
{
    auto folder = std::filesystem::path(BRIMVALE_BINARY_DIR) / "snapshots" / area;
    std::filesystem::create_directories(folder);
    return folder / (windowAndState + ".png");
}

} // namespace testsupport
