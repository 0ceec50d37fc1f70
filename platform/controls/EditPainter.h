#pragma once
// Draws an edit control's client area from a finished layout: the background, each visible line
// with its selected part in the highlight colours, and the caret as an inverted bar.

#include <string_view>
#include <vector>

#include "platform/gdi/GdiTypes.h"

namespace platform::ui {

struct EditLine {
    std::u16string_view text; // as shown (password characters already substituted)
    std::size_t start = 0;    // index of its first character in the whole text
    int x = 0;                // where its first character starts, client coordinates
    int y = 0;
};

struct EditLook {
    RECT client{};
    RECT format{};            // text is clipped to it
    HFONT font = nullptr;
    HBRUSH background = nullptr;
    COLORREF textColour = 0;
    COLORREF backColour = 0;
    int lineHeight = 0;
    std::vector<EditLine> lines;
    std::size_t selectionFrom = 0, selectionTo = 0; // shown only when not empty
    bool caretShown = false;
    POINT caret{};
};

void PaintEdit(HDC dc, const EditLook& look);

} // namespace platform::ui
