#pragma once
// What the shell tests share: an owner window, folders and files made by Windows path in the
// test's prefix, and pictures of dialogs in <build>/snapshots/desktop/.

#include <gtest/gtest.h>

#include <string>

#include "platform/base/WinTypes.h"
#include "platform/user/UserTypes.h"

namespace desktoptest {

class DesktopTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    HWND owner = nullptr;
};

void MakeFolder(const std::u16string& path);
void MakeFile(const std::u16string& path, const std::string& bytes = "x");
std::u16string MyDocuments();
std::u16string DesktopFolder();
void Snapshot(HWND hwnd, const std::string& name);
// The texts of a list view's rows, in order.
std::vector<std::u16string> ListTexts(HWND list);
std::u16string WindowText(HWND hwnd);

} // namespace desktoptest
