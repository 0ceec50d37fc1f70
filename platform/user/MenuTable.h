#pragma once
// Internal: every menu of the process behind its handle, guarded by StateLock() like the window
// table. Menus belong to no thread; no window procedure is called while the lock is held.

#include <memory>
#include <string>
#include <vector>

#include "platform/user/Menus.h"

namespace platform::ui {

struct MenuItem {
    UINT type = MFT_STRING; // MFT_* bits
    UINT state = 0; // MFS_* bits
    UINT id = 0;
    HMENU subMenu = nullptr;
    std::u16string text;
    HBITMAP checkedBitmap = nullptr;
    HBITMAP uncheckedBitmap = nullptr;
    HBITMAP bitmap = nullptr;
    ULONG_PTR data = 0;
    // Owner-drawn items: the size the owner gave, asked once before the item is first shown.
    bool measured = false;
    SIZE ownerSize{};
};

struct Menu {
    HMENU handle = nullptr;
    bool popup = false;
    std::vector<MenuItem> items;
    HWND window = nullptr; // the popup window while the menu is shown
    HWND owner = nullptr; // who measures and draws owner-drawn items while it is shown
    HWND barOwner = nullptr; // the window whose menu bar this is
    bool system = false; // a window's system menu
    bool barOpen = false; // a menu bar whose highlighted item has its popup open
    // Layout while shown: item rectangles in the popup's client coordinates, the client size.
    std::vector<RECT> itemRects;
    SIZE size{};
};

// Lock held: the menu behind a handle, null for an unknown or destroyed one.
Menu* LookupMenu(HMENU menu);
// Lock held: the item at a position, or found by command in the menu and its sub-menus, depth
// first; owner gets the menu that holds it.
MenuItem* FindMenuItem(HMENU menu, UINT item, UINT flags, HMENU* owner = nullptr, int* position = nullptr);

// Registers the popup-menu window class "#32768" once.
void RegisterMenuWindowClass();
// The menu a popup-menu window shows; null when it shows none.
HMENU MenuOfPopupWindow(HWND hwnd);
// Mnemonic of an item text: the character after a single '&', lower case; 0 when none.
char16_t MenuMnemonic(std::u16string_view text);
// Sets what MenuBeingMeasured answers on this thread.
void SetMenuBeingMeasured(HMENU menu);
// A window's system menu while it has one (lock not needed).
HMENU ExistingSystemMenu(HWND hwnd);

// The menu bar and the system menu, started by the default window procedure: by the mouse on
// the bar (item under the screen point) or the system-menu box, or by keys (Alt, F10: 0;
// Alt+Space: ' '; Alt+letter: the letter).
void TrackMenuBarByMouse(HWND hwnd, POINT screen);
void TrackMenuByKey(HWND hwnd, WCHAR key);
void TrackSystemMenuAt(HWND hwnd, POINT screen, bool fromIcon);

} // namespace platform::ui
