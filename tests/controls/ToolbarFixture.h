#pragma once
// A toolbar on a test host: buttons from a table, images that are coloured squares (each its own
// colour, on the light grey that toolbar bitmaps leave transparent), and what the bar tells its
// parent: notifications with the button they name, and commands.

#include <string>
#include <vector>

#include "tests/controls/ControlsTestSupport.h"

namespace controlstest {

struct ButtonRow {
    int id;
    int image;
    BYTE state;
    BYTE style;
    const char16_t* text;
};

struct ToolbarNotice {
    UINT code;
    int item; // iItem of an NMTOOLBARW notice; idNew of a hot-item change
};

constexpr BYTE Enabled = TBSTATE_ENABLED;

class ToolbarTest : public ControlTest {
protected:
    // A bar at `rect` of the host that keeps its place and size (no parent alignment).
    HWND MakeBar(DWORD style, const std::vector<ButtonRow>& buttons, SIZE image = {16, 15}, RECT rect = {0, 0, 300, 60},
        int images = 6);
    void AddButtons(const std::vector<ButtonRow>& buttons);
    RECT ItemRect(int index);
    POINT ScreenAt(int index, int dx = 0, int dy = 0); // the button's centre moved by dx, dy
    LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) { return SendMessageW(bar, message, wParam, lParam); }
    SIZE ButtonSize();
    int LineHeight();
    int TextWidth(const std::u16string& text);
    std::vector<int> Commands(); // WM_COMMAND ids the host got from the bar, in order
    std::vector<UINT> Codes() const;

    Host* host = nullptr;
    HWND bar = nullptr;
    HIMAGELIST list = nullptr;
    std::vector<ToolbarNotice> notices;

    void TearDown() override;
};

// A list of `count` squares of `size`, each its own colour.
HIMAGELIST MakeSquares(SIZE size, int count, bool light = false);

} // namespace controlstest
