#pragma once
// Message boxes: the call and its result codes. Who answers: the test driver's script first,
// then the box the dialogs layer installs, else (no screen to ask on) the default button.
// Every box is recorded with its text, caption and style.

#include <functional>
#include <string>

#include "platform/user/UserTypes.h"

int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type);
BOOL MessageBeep(UINT type);

namespace platform::ui {

struct MessageBoxRecord {
    HWND owner = nullptr;
    std::u16string text;
    std::u16string caption;
    UINT type = 0;
    int result = 0;
};

// The dialogs layer's box: shows it modally and returns the button pressed.
using MessageBoxPresenter = std::function<int(const MessageBoxRecord&)>;
void SetMessageBoxPresenter(MessageBoxPresenter presenter);
// The button a box returns when nobody presses one: its default button.
int DefaultMessageBoxResult(UINT type);

} // namespace platform::ui
