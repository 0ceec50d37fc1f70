#pragma once
// What the window tests of the framework share: the test application's resources as the
// program's own, a clean script of message-box answers, and a place for snapshots.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/display/TestDriver.h"
#include "platform/framework/WinApp.h"
#include "platform/framework/Wnd.h"

namespace fwtest {

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

// <build>/snapshots/framework/<name>.png, after saving the window there.
std::filesystem::path SaveSnapshot(HWND hwnd, const std::string& name);

// What WM_NOTIFY carries, laid out as the controls send it.
struct NotifyRecord {
    HWND hwndFrom;
    UINT_PTR idFrom;
    UINT code;
};

} // namespace fwtest
