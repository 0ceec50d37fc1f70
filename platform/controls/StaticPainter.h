#pragma once
// How a static control looks in the classic style: text (left, centred or right, wrapped at
// words, '&' mnemonics, embossed when disabled), an icon or bitmap, filled rectangles, frames
// and etched lines. The painter only draws; the static's window procedure gathers the look.

#include <string>
#include <string_view>

#include "platform/gdi/GdiTypes.h"
#include "platform/user/UserTypes.h"

namespace platform::ui {

struct StaticLook {
    DWORD style = 0;
    bool enabled = true;
    std::u16string_view text;
    HFONT font = nullptr;
    HBRUSH background = nullptr; // the parent's answer to WM_CTLCOLORSTATIC
    COLORREF textColour = 0;
    HBITMAP bitmap = nullptr; // SS_BITMAP
    HICON icon = nullptr;     // SS_ICON
};

void PaintStatic(HDC dc, const RECT& client, const StaticLook& look);

// The start of a text that holds all that can show in a box the given number of pixels wide
// and lines tall, so that a megabyte of text costs no more to draw than a boxful. Every
// character is at least a pixel wide, so a run of letters or of blanks longer than the box is
// wide never shows its end, and a wrapped line holds at most one such run of each.
std::u16string VisibleStaticText(std::u16string_view text, int width, int lines, bool wrap);

} // namespace platform::ui
