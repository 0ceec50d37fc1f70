#pragma once
// Internal: what the dialog manager keeps for each dialog, shared by the files that create and run
// dialogs, route their keys and set their default button.

#include <memory>

#include "platform/user/Dialogs.h"

namespace platform::ui {

struct DialogState {
    HFONT font = nullptr; // the template's font, made for this dialog and deleted with it
    HMENU menu = nullptr; // the template's menu bar, loaded for this dialog and destroyed with it
    SIZE baseUnits{};
    bool modal = false;
    bool ended = false;
    INT_PTR result = 0;
    HWND owner = nullptr; // the window a modal dialog disabled, until it is enabled again
    bool ownerDisabled = false;
    HWND lastFocus = nullptr; // the control that gets the focus back when the dialog does
    int defId = 0; // 0: none set
};

// The dialog's record; null for a window that is not a dialog of ours. Thread-safe.
std::shared_ptr<DialogState> DialogStateOf(HWND dialog);

// The dialog that handles the keyboard for a control: the outermost dialog whose descendants
// include it through children that take part in their parent's navigation (WS_EX_CONTROLPARENT).
HWND NavigationRoot(HWND dialog);
// Puts the focus on a control the way the keyboard does: an edit's text gets selected and the
// default button follows.
void DialogSetFocus(HWND dialog, HWND control);
// The default button's look after the focus moved from `from` to `to`.
void UpdateDefaultButton(HWND dialog, HWND from, HWND to);
LRESULT DialogCode(HWND control, const MSG* message = nullptr);
// The dialog's first control that takes the focus from the keyboard, or null.
HWND FirstTabItem(HWND dialog);

} // namespace platform::ui
