#pragma once
// The MDI pictures sit with the framework's and are compared with its kept references.

#include <gtest/gtest.h>

#include <string>

#include "platform/user/Snapshot.h"
#include "tests/support/SnapshotReference.h"

namespace mditest {

inline void KeepPicture(HWND hwnd, const std::string& name)
{
    auto path = testsupport::SnapshotPath("framework", name);
    bool saved = platform::ui::SnapshotWindow(hwnd, path);
    EXPECT_TRUE(saved) << path;
    if (saved)
        testsupport::CompareWithReferenceIfKept(path, "framework", name);
}

} // namespace mditest
