// Accelerator tables: which keystrokes become commands, and which menu items keep them back.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "platform/display/TestDriver.h"
#include "platform/user/User.h"
#include "tests/user/UiTestSupport.h"

using namespace uitest;
using platform::ui::TestDriver;

namespace {

constexpr UINT IdNew = 100, IdNewAll = 101, IdRefresh = 102, IdExit = 103, IdQuick = 104, IdGreyed = 110,
               IdGreyedQuiet = 111, IdTurnedOff = 112, IdDisabledDeep = 113, IdSystemClose = 0xF060;

// A window with a menu bar: File (New, New all, greyed, greyed, one its update turns off, and a
// sub-menu with a disabled item).
HWND MakeWindowWithMenu()
{
    HMENU bar = CreateMenu();
    HMENU file = CreatePopupMenu();
    HMENU more = CreatePopupMenu();
    AppendMenuW(file, MF_STRING, IdNew, u"&New\tCtrl+N");
    AppendMenuW(file, MF_STRING, IdNewAll, u"New &all\tCtrl+Shift+N");
    AppendMenuW(file, MF_STRING | MF_GRAYED, IdGreyed, u"&Greyed\tCtrl+G");
    AppendMenuW(file, MF_STRING | MF_GRAYED, IdGreyedQuiet, u"Greyed, &quiet\tCtrl+H");
    AppendMenuW(file, MF_STRING, IdTurnedOff, u"Turned off by its &update\tCtrl+U");
    AppendMenuW(more, MF_STRING | MF_DISABLED, IdDisabledDeep, u"&Deep\tCtrl+D");
    AppendMenuW(file, MF_POPUP, reinterpret_cast<UINT_PTR>(more), u"&More");
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), u"&File");
    // On every WM_INITMENUPOPUP the window procedure greys IdTurnedOff. An accelerator that opens
    // that menu therefore finds the item off, even though it was enabled just before.
    HWND hwnd = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, {50, 50, 350, 250}, u"Accelerators",
                     [](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
                         if (message == WM_INITMENUPOPUP)
                             EnableMenuItem(reinterpret_cast<HMENU>(wParam), IdTurnedOff, MF_BYCOMMAND | MF_GRAYED);
                         return std::nullopt;
                     });
    SetMenu(hwnd, bar);
    // Foreground and focus make the synthetic key presses arrive at this window, where RunLoop
    // hands them to the table.
    SetForegroundWindow(hwnd);
    SetFocus(hwnd);
    TestDriver::PumpUntilIdle();
    return hwnd;
}

// The program's loop: each message is offered to the table before it is translated.
void RunLoop(HWND hwnd, HACCEL table)
{
    MSG msg;
    // PeekMessage is used instead of GetMessage so the loop stops once the queue is empty and the
    // test can go on.
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        if (!TranslateAcceleratorW(hwnd, table, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
}

void PressWith(const std::vector<int>& modifiers, int key, HWND hwnd, HACCEL table)
{
    // Modifiers go down before the key and come up in reverse order, as a person would press them.
    // The loop runs only after the whole sequence is queued.
    for (int modifier : modifiers)
        TestDriver::KeyDown(modifier);
    TestDriver::PressKey(key);
    for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it)
        TestDriver::KeyUp(*it);
    RunLoop(hwnd, table);
}

} // namespace

TEST(Accelerators, KeystrokesBecomeCommandsUnlessTheirMenuItemIsOff)
{
    ACCEL entries[] = {
        {FVIRTKEY | FCONTROL, 'N', IdNew},
        {FVIRTKEY | FCONTROL | FSHIFT, 'N', IdNewAll},
        {FVIRTKEY, VK_F5, IdRefresh},
        {FVIRTKEY | FALT, 'X', IdExit},
        {0, 'q', IdQuick}, // the character, as typed
        {FVIRTKEY | FCONTROL, 'G', IdGreyed},
        {FVIRTKEY | FCONTROL | FNOINVERT, 'H', IdGreyedQuiet},
        {FVIRTKEY | FCONTROL, 'U', IdTurnedOff},
        {FVIRTKEY | FCONTROL, 'D', IdDisabledDeep},
        {FVIRTKEY | FCONTROL, 'W', IdSystemClose},
    };
    HACCEL table = CreateAcceleratorTableW(entries, static_cast<int>(std::size(entries)));
    ASSERT_NE(table, nullptr);
    HWND hwnd = MakeWindowWithMenu();
    EnableMenuItem(GetSystemMenu(hwnd, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
    const struct {
        const char* keys;
        std::vector<int> modifiers;
        int key;
        std::vector<WPARAM> commands; // WM_COMMAND's wParam
        std::vector<UINT> updates;    // the menu messages that came first
        bool keyReachesWindow;        // the key itself was not used up
    } cases[] = {
        {"Ctrl+N", {VK_CONTROL}, 'N', {MAKEWPARAM(IdNew, 1)}, {WM_INITMENU, WM_INITMENUPOPUP}, false},
        {"Ctrl+Shift+N", {VK_CONTROL, VK_SHIFT}, 'N', {MAKEWPARAM(IdNewAll, 1)}, {WM_INITMENU, WM_INITMENUPOPUP}, false},
        {"N", {}, 'N', {}, {}, true},
        {"F5, in no menu", {}, VK_F5, {MAKEWPARAM(IdRefresh, 1)}, {}, false},
        {"Shift+F5", {VK_SHIFT}, VK_F5, {}, {}, true},
        {"Alt+X", {VK_MENU}, 'X', {MAKEWPARAM(IdExit, 1)}, {}, false},
        {"Q, typed as q", {}, 'Q', {MAKEWPARAM(IdQuick, 1)}, {}, true},
        {"Ctrl+G, greyed", {VK_CONTROL}, 'G', {}, {WM_INITMENU, WM_INITMENUPOPUP}, false},
        {"Ctrl+H, greyed, no invert", {VK_CONTROL}, 'H', {}, {}, false},
        {"Ctrl+U, turned off by the update", {VK_CONTROL}, 'U', {}, {WM_INITMENU, WM_INITMENUPOPUP}, false},
        {"Ctrl+D, disabled in a sub-menu", {VK_CONTROL}, 'D', {}, {WM_INITMENU, WM_INITMENUPOPUP, WM_INITMENUPOPUP}, false},
        {"Ctrl+W, greyed in the system menu", {VK_CONTROL}, 'W', {}, {WM_INITMENU}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        // The update handler greys its item each time; the item starts enabled for every case.
        EnableMenuItem(GetMenu(hwnd), IdTurnedOff, MF_BYCOMMAND | MF_ENABLED);
        ClearLog();
        PressWith(c.modifiers, c.key, hwnd, table);
        std::vector<WPARAM> commands;
        for (const auto& m : Log())
            if (m.hwnd == hwnd && (m.message == WM_COMMAND || m.message == WM_SYSCOMMAND))
                commands.push_back(m.message == WM_COMMAND ? m.wParam : 0xDEAD);
        EXPECT_EQ(commands, c.commands);
        EXPECT_EQ(MessagesOf(hwnd, {WM_INITMENU, WM_INITMENUPOPUP}), c.updates);
        // The modifier keys always arrive; only the accelerator's own key is used up.
        bool ownKeyArrived = false;
        // The key counts as arriving if its key-down or any character message reached the window.
        // A consumed accelerator must leave no trace beyond the modifier keys.
        for (const auto& m : Log())
            if (m.hwnd == hwnd &&
                (((m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN) && static_cast<int>(m.wParam) == c.key) ||
                 m.message == WM_CHAR || m.message == WM_SYSCHAR))
                ownKeyArrived = true;
        EXPECT_EQ(ownKeyArrived, c.keyReachesWindow);
    }
    EXPECT_TRUE(DestroyAcceleratorTable(table));
    // Once destroyed, the handle is no longer a table, so a second destroy reports failure.
    EXPECT_FALSE(DestroyAcceleratorTable(table));
    DestroyWindow(hwnd);
}

TEST(Accelerators, AMinimisedWindowGetsNoMenuCommandButOthersStill)
{
    ACCEL entries[] = {{FVIRTKEY | FCONTROL, 'N', IdNew}, {FVIRTKEY, VK_F5, IdRefresh}};
    HACCEL table = CreateAcceleratorTableW(entries, 2);
    HWND hwnd = MakeWindowWithMenu();
    ShowWindow(hwnd, SW_MINIMIZE);
    TestDriver::PumpUntilIdle();
    SetFocus(hwnd);
    ClearLog();
    // The key messages are built by hand and given straight to TranslateAccelerator, so no message
    // loop is involved. Ctrl is held only while the first message is translated.
    MSG keys[] = {{hwnd, WM_KEYDOWN, 'N', 0, 0, {}}, {hwnd, WM_KEYDOWN, VK_F5, 0, 0, {}}};
    TestDriver::KeyDown(VK_CONTROL);
    TestDriver::PumpUntilIdle();
    EXPECT_TRUE(TranslateAcceleratorW(hwnd, table, &keys[0]));
    TestDriver::KeyUp(VK_CONTROL);
    TestDriver::PumpUntilIdle();
    // Both calls report the key as used up. Only F5, which is on no menu, yields a WM_COMMAND;
    // Ctrl+N is tied to a menu item of the minimised window and yields none.
    EXPECT_TRUE(TranslateAcceleratorW(hwnd, table, &keys[1]));
    std::vector<WPARAM> commands;
    for (const auto& m : Log())
        if (m.hwnd == hwnd && m.message == WM_COMMAND)
            commands.push_back(m.wParam);
    EXPECT_EQ(commands, std::vector<WPARAM>{MAKEWPARAM(IdRefresh, 1)});
    DestroyAcceleratorTable(table);
    DestroyWindow(hwnd);
}

TEST(Accelerators, BadTablesAndMessagesTranslateNothing)
{
    ACCEL one{FVIRTKEY, VK_F5, IdRefresh};
    EXPECT_EQ(CreateAcceleratorTableW(nullptr, 1), nullptr);
    EXPECT_EQ(CreateAcceleratorTableW(&one, 0), nullptr);
    HWND hwnd = MakeWindowWithMenu();
    MSG msg{hwnd, WM_KEYDOWN, VK_F5, 0, 0, {}};
    // A made-up table handle, a null message, a null window and a key-up message each give FALSE.
    EXPECT_FALSE(TranslateAcceleratorW(hwnd, reinterpret_cast<HACCEL>(std::uintptr_t{0x1234}), &msg));
    HACCEL table = CreateAcceleratorTableW(&one, 1);
    EXPECT_FALSE(TranslateAcceleratorW(hwnd, table, nullptr));
    EXPECT_FALSE(TranslateAcceleratorW(nullptr, table, &msg));
    MSG up{hwnd, WM_KEYUP, VK_F5, 0, 0, {}};
    EXPECT_FALSE(TranslateAcceleratorW(hwnd, table, &up));
    // Resource bytes: entries past the size or after the end mark are not read.
    const BYTE bytes[] = {0x01, 0, 0x74, 0, 102, 0, 0, 0, 0x81, 0, 0x75, 0, 103, 0, 0, 0, 0x01, 0, 0x76, 0, 104, 0, 0, 0};
    HACCEL loaded = platform::ui::LoadAcceleratorTemplate(bytes, sizeof bytes);
    // CopyAcceleratorTable with a null buffer returns the number of entries. The full buffer loads
    // two entries, 15 bytes load one, and 7 bytes or a null pointer load none.
    EXPECT_EQ(CopyAcceleratorTableW(loaded, nullptr, 0), 2);
    HACCEL cut = platform::ui::LoadAcceleratorTemplate(bytes, 15);
    EXPECT_EQ(CopyAcceleratorTableW(cut, nullptr, 0), 1);
    EXPECT_EQ(platform::ui::LoadAcceleratorTemplate(bytes, 7), nullptr);
    EXPECT_EQ(platform::ui::LoadAcceleratorTemplate(nullptr, 8), nullptr);
    for (HACCEL made : {table, loaded, cut})
        EXPECT_TRUE(DestroyAcceleratorTable(made));
    DestroyWindow(hwnd);
}
