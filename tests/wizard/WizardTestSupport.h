#pragma once
// What the wizard tests share: a clean window system per test with the program's resources (or
// the resizable test dialog's), a profile key, and pictures saved for a person to look at.

#include <gtest/gtest.h>

#include <string>

#include "platform/base/WinTypes.h"

namespace wizardtest {

class WizardTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // The resizable test dialog's resources in place of the program's.
    static void UseResizeTestResources();
};

// Saves the window as <build>/snapshots/wizard/<name>.png, compared with its reference when kept.
void SaveSnapshot(HWND hwnd, const std::string& name);
// A client pixel as the window shows it now.
COLORREF ClientPixel(HWND hwnd, int x, int y);

} // namespace wizardtest
