#pragma once
// How a combo box looks in the classic scheme: the sunken field with its drop-down button, and
// for a drop-down list the chosen item's text, highlighted while the combo has the focus.

#include <string_view>

#include "platform/gdi/GdiTypes.h"

namespace platform::ui {

struct ComboLook {
    RECT client{};
    int fieldHeight = 0; // the closed part: edge, field or edit, button
    bool simple = false; // no button: the list lies under the field
    bool drawsText = false; // a drop-down list shows its text itself; the others have an edit
    bool enabled = true;
    bool focused = false;
    std::u16string_view text;
};

// The rectangle inside the sunken edge that the field (or edit) and the button share.
RECT ComboInnerRect(const ComboLook& look);
RECT ComboButtonRect(const ComboLook& look);
void PaintComboBox(HDC dc, const ComboLook& look);

} // namespace platform::ui
