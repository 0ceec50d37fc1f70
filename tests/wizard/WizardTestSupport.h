#pragma once
// What the wizard tests share: a clean window system per test with the program's resources (or
// the resizable test dialog's), a profile key, and pictures saved for a person to look at.

#include <gtest/gtest.h>

#include <functional>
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

// A whole run of the wizard's driver over its real pages: an empty task list, sounds written to
// a file of the test's own, and each modal page's step queued in the order the pages open.
class ChainTest : public WizardTest {
protected:
    void SetUp() override;
    void TearDown() override;
    static void Step(std::function<void(HWND)> step);
};

// Saves the window as <build>/snapshots/wizard/<name>.png, compared with its reference when kept.
void SaveSnapshot(HWND hwnd, const std::string& name);
// A client pixel as the window shows it now.
COLORREF ClientPixel(HWND hwnd, int x, int y);

} // namespace wizardtest
