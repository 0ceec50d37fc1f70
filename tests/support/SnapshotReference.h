#pragma once
// Compares a picture a test drew with its reference in tests/<area>/snapshots/<name>.png, pixel
// for pixel, after saving it to <build>/snapshots/<area>/<name>.png for a person to look at;
// BRIMVALE_UPDATE_SNAPSHOTS=1 writes the reference instead. Only for pictures without text.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/gdi/PngFiles.h"
#include "tests/support/SnapshotPath.h"

namespace testsupport {

inline void ExpectSameAsReference(const platform::ui::DibSurface& picture, const std::string& area, const std::string& name)
{
    auto taken = SnapshotPath(area, name);
    ASSERT_TRUE(platform::ui::SavePng(picture, taken));
    auto reference = std::filesystem::path(BRIMVALE_SOURCE_DIR) / "tests" / area / "snapshots" / (name + ".png");
    const char* update = std::getenv("BRIMVALE_UPDATE_SNAPSHOTS");
    if (update && std::string(update) == "1") {
        std::filesystem::create_directories(reference.parent_path());
        std::filesystem::copy_file(taken, reference, std::filesystem::copy_options::overwrite_existing);
        return;
    }
    auto expected = platform::ui::LoadPng(reference);
    ASSERT_TRUE(expected) << "no reference " << reference << " (BRIMVALE_UPDATE_SNAPSHOTS=1 writes it)";
    ASSERT_EQ(expected->Width(), picture.Width()) << name;
    ASSERT_EQ(expected->Height(), picture.Height()) << name;
    int differing = 0;
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x)
            differing += (expected->At(x, y) & 0xFFFFFF) != (picture.At(x, y) & 0xFFFFFF);
    EXPECT_EQ(differing, 0) << name << " differs from " << reference << "; see " << taken;
}

} // namespace testsupport
