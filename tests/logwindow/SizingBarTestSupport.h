#pragma once
// What the sizing bar tests share: a clean window system per test, a frame that docks on every
// side with a view, sizing bars whose client area is one white child, and a profile to save in.

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "platform/framework/FrameWnd.h"
#include "platform/framework/WinApp.h"
#include "shell/logwindow/ResizableBarG.h"

namespace sizingbartest {

class SizingBarTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A visible frame that docks on every side, with a view child (59648).
    CFrameWnd* MakeFrame(int left = 100, int top = 80, int width = 480, int height = 320);
    // A sizing bar with a gripper, docked on the given side, its client area one white child.
    CResizableBarG* MakeBar(CFrameWnd* frame, UINT id, UINT dockBarId, CSize horz = CSize(200, 100),
                            CSize vert = CSize(120, 200));
    // Puts the bars, in this order, into one row of the dock bar (and nothing else there).
    void PutInOneRow(CFrameWnd* frame, UINT dockBarId, std::initializer_list<CControlBar*> row);
    // The frame laid out and every message handled.
    void Settle(CFrameWnd* frame);

    std::vector<std::unique_ptr<CResizableBarG>> bars;
    std::unique_ptr<CWinApp> app;
    HWND view = nullptr;
};

// Window rectangle relative to a parent's client area.
RECT RectIn(HWND parent, HWND child);
RECT ScreenRectOf(HWND hwnd);
// The bar's client rectangle in window coordinates.
RECT ClientInWindow(HWND hwnd);
// The dock bar's list as text: bar ids, "|" for a row end.
std::string DockBarList(CFrameWnd* frame, UINT dockBarId);
// Saves <build>/snapshots/logwindow/<name>.png of the window (of the screen for null).
void SaveSnapshot(HWND hwnd, const std::string& name);
// Compares the window's picture (no text in it) with tests/logwindow/snapshots/<name>.png.
void ExpectSameAsReference(HWND hwnd, const std::string& name);
// A pixel of the window as it shows now (window coordinates).
COLORREF WindowPixel(HWND hwnd, int x, int y);

} // namespace sizingbartest
