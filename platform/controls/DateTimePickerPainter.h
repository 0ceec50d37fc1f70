#pragma once
// The classic picker: a sunken edit field (unless the window has a border of its own) on the
// window colour, the time in the window text colour, the selected field highlighted while the
// picker has the focus; the button face when disabled.

#include <vector>

#include "platform/controls/DateTimePicker.h"

namespace platform::ui {

struct PickerPaint {
    bool focused;
    bool enabled;
    bool ownEdge; // draw the sunken edge in the client area
    int selectedSegment; // index into the segments, -1 for none
    HFONT font;
};

void PaintDateTimePicker(HDC dc, const RECT& client, const std::vector<PickerSegment>& segments, const PickerPaint& paint);

} // namespace platform::ui
