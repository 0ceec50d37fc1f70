#pragma once
// What a combo box's list tells its combo: the mouse chose an item, clicked outside and closed
// the list without a choice, or double-clicked a simple combo's list.

#include "platform/user/UserTypes.h"

namespace platform::ui {

void ComboListChose(HWND combo, int index);
void ComboListCancelled(HWND combo);
void ComboListDoubleClicked(HWND combo);

} // namespace platform::ui
