#pragma once
// A parent window for controls under test: it keeps what the controls tell it (notifications,
// scroll reports, owner drawing) and lets a test answer custom drawing; snapshots of controls
// go to <build>/snapshots/controls/<name>.png.

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/controls/Controls.h"
#include "platform/user/User.h"

namespace controlstest {

struct Scroll {
    UINT message; // WM_HSCROLL or WM_VSCROLL
    WORD code;
    WORD position;
    HWND from;
};

struct CustomDrawCall {
    DWORD stage;
    DWORD_PTR item;
    UINT state;
};

struct Host {
    HWND hwnd = nullptr;
    std::vector<Scroll> scrolls;
    std::vector<CustomDrawCall> customDraws;
    std::vector<DRAWITEMSTRUCT> drawItems;
    std::vector<UINT> notifyCodes;
    // The row height given to owner-drawn controls asking WM_MEASUREITEM; 0 leaves theirs.
    UINT measureHeight = 0;
    std::vector<MEASUREITEMSTRUCT> measures;
    // Draws owner-drawn items after they are recorded; unset draws nothing.
    std::function<void(const DRAWITEMSTRUCT&)> drawItem;
    // Answers NM_CUSTOMDRAW; unset answers CDRF_DODEFAULT.
    std::function<LRESULT(NMCUSTOMDRAW&)> customDraw;
    // Answers any other WM_NOTIFY; unset answers 0.
    std::function<LRESULT(NMHDR&)> notify;
};

// Registers the controls and installs drawing.
void Start();
// Destroys every host made so far, with its controls.
void DestroyHosts();

// Tests of controls start the controls and leave no window behind.
class ControlTest : public ::testing::Test {
protected:
    void SetUp() override { Start(); }
    void TearDown() override { DestroyHosts(); }
};
// A visible top-level window of the given style and screen rectangle, hosting controls.
Host& MakeHost(DWORD style = WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT rect = {40, 40, 360, 240});
HWND MakeControl(Host& host, LPCWSTR className, DWORD style, RECT rect, int id = 100, DWORD exStyle = 0);
// Saves the window (with its frame) and returns where.
// When tests/controls/snapshots/<name>.png exists the picture is compared with it pixel for pixel;
// a difference is a failure with <name>-diff.png beside the snapshot (differing pixels red).
// BRIMVALE_UPDATE_SNAPSHOTS=1 writes the reference instead.
std::string Snapshot(HWND hwnd, const std::string& name);
// A snapshot whose reference must exist.
void ExpectSameAsReference(HWND hwnd, const std::string& name);
// The colour of a client pixel as it is on the screen.
COLORREF ClientPixel(HWND hwnd, int x, int y);
// `count` pictures of `size` pixels: yellow, green, blue and red squares in turn, framed in black on
// a masked ground.
HIMAGELIST MakeSquareImages(int size, int count);

} // namespace controlstest
