#pragma once
// The classic tip: the info background colour in a black frame, the text in the info text colour
// on one line, or wrapped at the maximum width on several.

#include <string>

#include "platform/controls/Controls.h"

namespace platform::ui {

struct TooltipLook {
    std::u16string text;
    HFONT font;
    int maxWidth; // -1: one line
    bool noPrefix;
    COLORREF back;
    COLORREF textColor;
};

// The window size the text needs.
SIZE MeasureTooltip(HDC dc, const TooltipLook& look);
void PaintTooltip(HDC dc, const RECT& client, const TooltipLook& look);

} // namespace platform::ui
