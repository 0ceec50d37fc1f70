#pragma once
// The saved places of a frame's bars, one line of text per bar in the profile:
//   id=128 visible=1 floating=0 horz=1 dock=59419 row=0 place=1 x=0 y=0 mru=59419
//   mrurect=0,0,300,28 mrufloat=100,120
// `dock` is the dock bar (0 for a bar that never docks), `row` and `place` its position there,
// x and y the floating frame's corner. Reading is for input someone else may have written: a
// line that cannot be read, or that names an id already seen, is skipped; numbers out of range
// are clamped.

#include <string>
#include <string_view>
#include <vector>

#include "platform/base/WinTypes.h"

namespace platform {

struct BarStateEntry {
    UINT id = 0;
    bool visible = true;
    bool floating = false;
    bool horz = true;
    UINT dockBarId = 0;
    int row = 0;
    int place = 0;
    POINT floatPos{0, 0};
    UINT mruDockBarId = 0;
    RECT mruDockRect{0, 0, 0, 0};
    bool hasMruFloatPos = false;
    POINT mruFloatPos{0, 0};
};

// The value under which the lines are kept in the profile section.
inline constexpr const char16_t* BarStateValueName = u"Bars";
// Rows and places beyond this are clamped to it.
inline constexpr int BarStateMaxIndex = 255;

std::u16string FormatBarState(const std::vector<BarStateEntry>& entries);
std::vector<BarStateEntry> ParseBarState(std::u16string_view text);
// Moves a rectangle of the given size at `corner` onto a screen of `screen` pixels.
POINT ClampOntoScreen(POINT corner, SIZE size, SIZE screen);

} // namespace platform
