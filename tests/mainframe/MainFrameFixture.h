#pragma once
// What the main frame's tests share: the program's own resources, a clean window system and
// profile per test, and the main frame made the way the application makes it.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/framework/DocTemplate.h"
#include "platform/framework/WinApp.h"
#include "shell/mainframe/MainFrame.h"

namespace mainframetest {

class MainFrameTest : public ::testing::Test {
public:
    enum class Look { Classic, XP };

protected:
    void SetUp() override;
    void TearDown() override;

    // The frame from resource 128 around the task view, made by a document template as the
    // application makes it, and shown normally; null when its creation failed.
    CMainFrame* MakeFrame(bool show = true);
    // Every waiting message handled and a pending layout done.
    void Settle();
    // Saves <build>/snapshots/mainframe/<name>.png of the window (of the screen for null) and
    // compares it with the kept reference of that name.
    void SaveSnapshot(HWND hwnd, const std::string& name);
    // A resource set with nothing in it, for the cases where the program's resources are missing.
    static HINSTANCE EmptyResources();
    // Saves the part of the screen a rectangle covers (menus are windows of their own).
    void SaveScreenPart(const RECT& part, const std::string& name);
    // The system's look the icon menus draw in.
    void UseLook(Look look);

    std::unique_ptr<CWinApp> app;
    CSingleDocTemplate* docTemplate = nullptr; // the application's
    CMainFrame* frame = nullptr;
};

} // namespace mainframetest
