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

} // namespace platform::ui
