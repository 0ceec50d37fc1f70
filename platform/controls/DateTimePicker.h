#pragma once
// The date and time picker ("SysDateTimePick32") in its time format (DTS_TIMEFORMAT): the time
// written with the locale's time picture without seconds, one field (hour, minute, marker)
// selected at a time, by a click or Left/Right; the field is set by digits, by Up/Down and by the
// up-down child at the right. Each change by the user is told to the parent
// (DTN_DATETIMECHANGE); the program's own DTM_SETSYSTEMTIME is not.

#include <string>
#include <vector>

#include "platform/controls/Controls.h"

namespace platform::ui {

enum class TimeField { Text, Hour, Minute, Second, Marker };

struct PickerSegment {
    TimeField field;
    char16_t letter; // the picture letter ('h', 'H', 'm', 's', 't'); 0 for text
    int count;
    std::u16string text; // as shown
    RECT rect{}; // where it is drawn, in client coordinates
};

struct DateTimePickerState {
    SYSTEMTIME time{};
    bool none = false; // DTS_SHOWNONE and GDT_NONE: no time
    int selected = 0; // among the segments that are fields
    int pendingDigit = -1; // a first digit typed into the selected field, waiting for a second
    HWND arrows = nullptr;
    HFONT ownFont = nullptr;
};

// The segments for the state's time, laid out from the text's start within the client area.
std::vector<PickerSegment> LayoutPicker(HWND hwnd, const DateTimePickerState& state);
// The area inside the sunken edge and left of the arrows.
RECT PickerTextArea(HWND hwnd);

LRESULT DateTimePickerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace platform::ui
