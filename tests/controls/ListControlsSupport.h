#pragma once
// What the control tests share: a parent window that records what its controls tell it and
// draws owner-drawn items, the dialog font, and snapshots under <build>/snapshots/controls.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/controls/Controls.h"
#include "platform/user/OwnerDraw.h"
#include "platform/user/User.h"

namespace listtest {

struct Notice {
    UINT message; // WM_COMMAND, WM_DRAWITEM, WM_MEASUREITEM, WM_DELETEITEM
    int id;
    WORD code; // WM_COMMAND's notification
    HWND from;
    UINT itemId; // owner-draw records
    UINT action;
    UINT state;
};

// Registers the controls, the parent class, and installs drawing.
void SetUpControls();
// A visible top-level parent whose procedure records notices; `answer` may reply to any message.
HWND MakeParent(RECT rect, std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)> answer = nullptr);
HWND MakeControl(const char16_t* className, DWORD style, HWND parent, RECT rect, int id, DWORD exStyle = 0);
// "MS Sans Serif" 8, the dialogs' font; sent to the control.
HFONT DialogFont();
void UseDialogFont(HWND control);

std::vector<Notice> Notices();
void ClearNotices();
// The notification codes a control sent in WM_COMMAND, in order.
std::vector<WORD> Codes(HWND control);

// Every item a list holds (LB_GETTEXT), one of them, and the selected ones (LB_GETSEL).
std::vector<std::u16string> ListTexts(HWND list);
std::u16string ListText(HWND list, int index);
std::vector<int> Selected(HWND list);

// One key press with modifiers: the keys before the last are held while the last is pressed (a
// capital letter is typed as its character); then the loop runs until idle.
void PressKeys(const std::vector<int>& keys);

// Saves the window as <build>/snapshots/controls/<name>.png and checks it was written.
void Snapshot(HWND hwnd, const std::string& name);
// The same for an area of the screen, which shows popups (a dropped list) over their owners.
void SnapshotScreenArea(RECT area, const std::string& name);

} // namespace listtest
