#pragma once
// Drives the window system in tests on the offscreen backend: input at screen points, running a
// thread's loop until idle, scripted answers to message boxes and steps for modal loops, and
// reading windows and their state.

#include <functional>
#include <string>
#include <vector>

#include "platform/user/AnswerScript.h"
#include "platform/user/MessageBox.h"

struct TreeItemHandle;

namespace platform::ui {

class TestDriver {
public:
    // Input. Buttons are WM_LBUTTONDOWN, WM_RBUTTONDOWN or WM_MBUTTONDOWN.
    static void MoveMouse(POINT screen);
    static void Press(UINT buttonDown, POINT screen);
    static void Release(UINT buttonDown, POINT screen);
    static void Click(POINT screen, UINT buttonDown = WM_LBUTTONDOWN);
    static void DoubleClick(POINT screen);
    // A left click in the middle of a window (a button press, as the user makes it).
    static void ClickWindow(HWND hwnd);
    static void Drag(POINT from, POINT to);
    static POINT ScreenPoint(HWND hwnd, POINT client);
    static void KeyDown(int virtualKey);
    static void KeyUp(int virtualKey);
    static void PressKey(int virtualKey);
    static void TypeText(std::u16string_view text);

    // Reads and dispatches the calling thread's messages (WM_PAINT and due timers too) until
    // none is ready; returns how many were dispatched.
    static int PumpUntilIdle(int limit = 100000);
    // Pumps until done() holds or the time-out passes (for answers from other threads).
    static bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs = 10000);

    // Message boxes: each answer is used once, in order; a handler answers those that remain.
    static void QueueMessageBoxAnswer(int result);
    static void SetMessageBoxHandler(std::function<int(const MessageBoxRecord&)> handler);
    static std::vector<MessageBoxRecord> MessageBoxes();
    // Modal loops: each step runs once, when a modal loop has nothing else to do.
    static void QueueModalStep(std::function<void(HWND modal)> step);

    // Reading windows.
    static std::u16string Text(HWND hwnd);
    static std::u16string ClassName(HWND hwnd);
    static bool Visible(HWND hwnd);
    static RECT ScreenRect(HWND hwnd);
    static HWND ChildById(HWND parent, int id);
    static std::vector<HWND> TopLevelWindows();

    // Menus: the popup-menu windows open now (oldest first) and the items one shows; picking an
    // item clicks its centre, in the newest popup by position or in any open popup by command id
    // (run it as a modal step, while the menu loop waits); the centre of a menu-bar item.
    struct MenuItemView {
        std::u16string text;
        UINT id = 0;
        UINT type = 0;
        UINT state = 0;
        HMENU subMenu = nullptr;
        RECT screen{};
    };
    static std::vector<HWND> OpenMenus();
    static std::vector<MenuItemView> MenuItems(HWND popup);
    static bool PickMenuItem(int position);
    static bool PickMenuItemById(UINT id);
    static POINT MenuBarItemPoint(HWND hwnd, int position);

    // Lists as a person reads them: a list box's or a combo box's lines and selection (indices,
    // -1 for none), a report list view's rows (one text per column), a tree's items in display
    // order with their depth (0 for a root).
    static std::vector<std::u16string> ListBoxItems(HWND listBox);
    static std::vector<int> ListBoxSelection(HWND listBox);
    static std::vector<std::u16string> ComboBoxItems(HWND comboBox);
    static int ComboBoxSelection(HWND comboBox);
    static std::vector<std::vector<std::u16string>> ListViewRows(HWND listView);
    struct TreeItemView {
        int depth = 0;
        std::u16string text;
    };
    static std::vector<TreeItemView> TreeItems(HWND tree);
    static std::u16string TreeItemText(HWND tree, TreeItemHandle* item); // an HTREEITEM
    // Drops files (Windows paths) at a screen point, as the desktop does; false when no window
    // there accepts files.
    static bool DropFiles(POINT screen, const std::vector<std::u16string>& paths);

    // Forgets scripts and records and lets go of held keys; the calling thread sleeps on the real
    // clock again.
    static void Reset();
};

} // namespace platform::ui
