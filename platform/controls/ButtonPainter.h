#pragma once
// How a button looks in the classic style: push buttons (raised; sunken while pushed; a black
// frame when default), check boxes and radio buttons with their text beside the box, push-like
// check boxes, and group boxes (an etched frame under their caption). The painter only draws;
// the button's window procedure gathers the look and asks the parent for colours.

#include <string_view>

#include "platform/gdi/GdiTypes.h"
#include "platform/user/UserTypes.h"

namespace platform::ui {

struct ButtonLook {
    DWORD style = 0;     // the window style: the button type and its text alignment bits
    WPARAM check = 0;    // BST_UNCHECKED, BST_CHECKED or BST_INDETERMINATE
    bool pushed = false; // held down by the mouse or the space bar, or by BM_SETSTATE
    bool focused = false;
    bool enabled = true;
    std::u16string_view text;
    HFONT font = nullptr;
    // For check boxes, radio buttons and group boxes: the parent's brush and text colour.
    HBRUSH background = nullptr;
    COLORREF textColour = 0;
};

void PaintButton(HDC dc, const RECT& client, const ButtonLook& look);

// The box of a check box or radio button, and where its text goes.
constexpr int ButtonBoxSize = 13;
constexpr int ButtonBoxTextGap = 4;

} // namespace platform::ui
