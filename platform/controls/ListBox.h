#pragma once
// The list box's calls for the combo box, whose list ("ComboLBox") is a list box that tells its
// combo about the user's choices instead of notifying a parent.

#include "platform/user/UserTypes.h"

#include <climits>

namespace platform::ui {

// A list or combo message's index (an int in wParam); a value outside int's range is no index.
inline int IndexOf(WPARAM wParam)
{
    auto value = static_cast<INT_PTR>(wParam);
    return value < INT_MIN || value > INT_MAX ? INT_MIN : static_cast<int>(value);
}

// The drop-down list (a hidden popup owned by the combo) or a simple combo's list (a child).
HWND CreateComboList(HWND combo, DWORD comboStyle, const RECT& rect, HFONT font);

// A dropped list holds the mouse and follows it until a click chooses an item or falls outside
// the list; it may start with the button still down from the click that dropped it.
void SetComboListDropped(HWND list, bool dropped, bool buttonDown);

} // namespace platform::ui
