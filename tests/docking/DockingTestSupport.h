#pragma once
// What the docking tests share: a fixture with the tests' strings as the program's resources, a
// frame with a test view, and a small bar that answers fixed sizes and records what the layout
// asked it.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/TestDriver.h"
#include "platform/framework/ControlBar.h"
#include "platform/framework/FrameWnd.h"
#include "platform/framework/WinApp.h"

namespace docktest {

// A bar of fixed sizes: across when docked on top or bottom, along when docked on a side,
// and, floating, as wide as asked (never below its minimum).
class TestBar : public CControlBar {
public:
    struct Call {
        int length;
        DWORD mode;
    };
    CSize horzSize{120, 24};
    CSize vertSize{24, 96};
    CSize floatSize{120, 24};
    CSize minFloat{40, 24};
    std::vector<Call> calls;
    int updates = 0;
    COLORREF colour = RGB(64, 128, 192);

    using CControlBar::Create;

    BOOL Create(CWnd* parent, UINT id, LPCWSTR title = u"Bar", DWORD style = WS_CHILD | WS_VISIBLE | CBRS_TOP);
    CSize CalcDynamicLayout(int length, DWORD mode) override;
    void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;
    void DoPaint(CDC* dc) override;
};

class DockingTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A visible frame at (left, top) of the given size, with a view child (59648).
    CFrameWnd* MakeFrame(int left = 100, int top = 80, int width = 480, int height = 320);
    // A bar owned by the fixture (destroyed before the windows at the end).
    TestBar* MakeBar(CFrameWnd* frame, UINT id, DWORD dockStyle = CBRS_ALIGN_ANY,
                     DWORD style = WS_CHILD | WS_VISIBLE | CBRS_TOP);

    // A frame that docks on every side, with bar 128 docked on top.
    std::pair<CFrameWnd*, TestBar*> FrameWithTopBar();

    std::vector<std::unique_ptr<CControlBar>> bars;
    HWND view = nullptr;
};

// A program with an application object keeping its profile under a registry key.
class DockingAppTest : public DockingTest {
protected:
    void SetUp() override;
    void TearDown() override;

    std::unique_ptr<CWinApp> app;
};

// The text of a bar's tool in its tip window, and the tool's rectangle when asked.
std::u16string TipText(HWND tip, HWND bar, RECT* rect = nullptr);

// The dock bar's list as text: bar ids, "p<id>" for a placeholder, "|" for a row end.
std::string DockBarList(CFrameWnd* frame, UINT dockBarId);
RECT ScreenRect(HWND hwnd);
RECT ClientRectIn(HWND parent, HWND child);
// <build>/snapshots/framework/<name>.png of the window; of the whole screen for a null window.
// Compared with its reference in tests/framework/snapshots when one is kept.
std::filesystem::path SaveSnapshot(HWND hwnd, const std::string& name);
// The same picture for a test that compares it with another it took (no reference is kept).
std::filesystem::path SaveWorkingPicture(HWND hwnd, const std::string& name);

} // namespace docktest
