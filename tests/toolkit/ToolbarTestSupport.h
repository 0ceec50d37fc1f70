#pragma once
// What the cool toolbar's tests share: the tests' strings and toolbar as the program's resources,
// an application keeping its profile under a registry key, a frame that docks on every side, and
// bars made as the program's main frame makes its toolbar.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/EnvironmentProfile.h"
#include "platform/display/TestDriver.h"
#include "platform/framework/FrameWnd.h"
#include "platform/framework/WinApp.h"
#include "toolkit/CoolToolBar.h"
#include "toolkit/CustomButton.h"

class CTkSizeControlBar;
class CTkSizeDockBar;

namespace bartest {

// A frame that answers the bar's notifications as a test asks and records them.
class NotifiedFrame : public CFrameWnd {
public:
    std::vector<std::pair<int, int>> events; // (event, value) of 32899
    LRESULT vetoAnswer = 0;                  // what 32899 answers
    bool drawsItself = false;                // clears doDefault of 32891 with result 0x1234
    int customDrawOffers = 0;
    BOOL ownDragAnswer = FALSE;              // the answer to 0x45C
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// A custom button: an edit control the bar shows where it may.
class EditButton : public CTkCustomButton {
public:
    CWnd* GetWindow() override { return &window; }
    BOOL CreateWindowOn(UINT controlId, CTkCoolToolBar* toolbar, DWORD style, LPCWSTR className,
                        LPCWSTR windowName, DWORD exStyle) override;
    CTkCustomButton* CopyFor(CTkCoolToolBar*) override { return nullptr; }
    void OnDeleted() override;
    void SaveData(CArchive& archive) override;
    void LoadData(CArchive& archive) override;

    CWnd window;
    int deleted = 0;
    int saved = 0;
    int loaded = 0;
    int data = 7; // its own saved datum
};

class ToolbarTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A visible frame docking on every side, with a view.
    NotifiedFrame* MakeFrame(int left = 60, int top = 40, int width = 520, int height = 300);
    // The same with size dock bars on every side, made the application's main window.
    NotifiedFrame* MakeSizeDockingFrame(const char16_t* title, int left, int top, int width, int height);
    // Toolbar 128 as the program's main frame makes it: created, loaded, the width range 0..60,
    // three text rows, texts after "\n", sizes taken, docking on any side, docked on top.
    CTkCoolToolBar* MakeBar(CFrameWnd* frame, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM,
                            bool dock = true);
    // The application object of the test: a plain one keeping its profile under a registry key.
    virtual std::unique_ptr<CWinApp> MakeApp();
    // The common controls' version the next bar finds.
    void SetComCtlVersion(DWORD major, DWORD minor, bool dllGetVersion = true);

    std::unique_ptr<CWinApp> app;
    std::vector<std::unique_ptr<CTkCoolToolBar>> bars;
    platform::ui::EnvironmentProfile environment;
};

// A test of size bars: its SetUp makes `frame` with MakeSizeDockingFrame; the size bars it docks
// are kept in `sizeBars` and go, with the main window's pointer, before the frame.
class SizeDockingTest : public ToolbarTest {
protected:
    void TearDown() override;

    // A size bar of the given size, title and flags docked on a side in a new row, with the given id
    // or else the next one from 0xE840.
    CTkSizeControlBar* DockNewSizeBar(UINT dockId, CSize size, const char16_t* title = u"Pane", DWORD flags = 0,
                                      UINT id = 0);
    // The frame's size dock bar of that id.
    CTkSizeDockBar* Dock(UINT id);

    NotifiedFrame* frame = nullptr;
    std::vector<std::unique_ptr<CTkSizeControlBar>> sizeBars;
};

// Button helpers.
int ButtonCount(const CWnd& bar);
TBBUTTON Button(const CWnd& bar, int index);
RECT ItemRect(const CWnd& bar, int index);
std::u16string ButtonText(CTkCoolToolBar& bar, int index);
// The client point 20 pixels past a bar's last button: no button, so a press there starts the
// bar's own float drag when the main window runs it.
CPoint PastTheButtons(const CWnd& bar);
// A mouse move of a drag over the bar, to a point of the screen.
void MoveOver(CWnd& bar, CPoint screen, WPARAM keys = MK_LBUTTON);

// A size bar of the given flags, title and size made in frame with the given id, docking on any
// side and not yet placed. The test keeps it in kept, except a heap bar (flag 0x01): its frame
// deletes that one. Null when it cannot be made.
CTkSizeControlBar* NewSizeBar(CFrameWnd* frame, std::vector<std::unique_ptr<CTkSizeControlBar>>& kept, UINT id,
                              DWORD flags, const char16_t* title, CSize size);

// <build>/snapshots/toolkit/<name>.png of the window, compared with its reference when one is kept.
std::filesystem::path SaveSnapshot(HWND hwnd, const std::string& name);

} // namespace bartest
