#pragma once
// Compares a picture a test drew with its reference in tests/<area>/snapshots/<name>.png, pixel
// for pixel, after saving it to <build>/snapshots/<area>/<name>.png for a person to look at;
// BRIMVALE_UPDATE_SNAPSHOTS=1 writes the reference instead.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/gdi/DibSurface.h"
#include "platform/gdi/PngFiles.h"
#include "tests/support/SnapshotPath.h"

namespace testsupport {

// Compares a picture already saved at taken with the area's reference of that name; a difference
// fails and leaves <name>-diff.png beside the picture, the differing pixels in red.
inline void CompareWithReference(const platform::ui::DibSurface& picture, const std::filesystem::path& taken,
                                 const std::string& area, const std::string& name)
{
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
    platform::ui::DibSurface difference(picture.Width(), picture.Height());
    int differing = 0;
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x) {
            bool same = (expected->At(x, y) & 0xFFFFFF) == (picture.At(x, y) & 0xFFFFFF);
            differing += !same;
            difference.Row(y)[x] = same ? picture.At(x, y) : 0xFF0000;
        }
    if (differing) {
        auto diff = taken.parent_path() / (name + "-diff.png");
        platform::ui::SavePng(difference, diff);
        ADD_FAILURE() << name << ": " << differing << " pixels differ from " << reference << "; see " << diff;
    }
}

inline void ExpectSameAsReference(const platform::ui::DibSurface& picture, const std::string& area, const std::string& name)
{
    auto taken = SnapshotPath(area, name);
    ASSERT_TRUE(platform::ui::SavePng(picture, taken));
    CompareWithReference(picture, taken, area, name);
}

// For pictures saved for a person to look at: compared like the above when the area keeps a
// reference of that name (BRIMVALE_UPDATE_SNAPSHOTS=1 writes one for every picture saved this way).
inline void CompareWithReferenceIfKept(const std::filesystem::path& taken, const std::string& area,
                                       const std::string& name)
{
    auto reference = std::filesystem::path(BRIMVALE_SOURCE_DIR) / "tests" / area / "snapshots" / (name + ".png");
    const char* update = std::getenv("BRIMVALE_UPDATE_SNAPSHOTS");
    bool updating = update && std::string(update) == "1";
    if (!updating && !std::filesystem::exists(reference))
        return;
    auto picture = platform::ui::LoadPng(taken);
    ASSERT_TRUE(picture) << taken;
    CompareWithReference(*picture, taken, area, name);
}

} // namespace testsupport
