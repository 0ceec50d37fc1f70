// A drop-down combo with its real edit: typing is an edit change, a chosen item is not.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/controls/Controls.h"
#include "platform/display/TestDriver.h"
#include "tests/controls/ControlsTestSupport.h"

using namespace controlstest;
using platform::ui::TestDriver;

namespace {

std::u16string WindowText(HWND hwnd)
{
    std::u16string text(256, u'\0');
    int n = GetWindowTextW(hwnd, text.data(), 256);
    text.resize(static_cast<std::size_t>(std::max(n, 0)));
    return text;
}

TEST(ComboEdit, TypingIsAnEditChangeAndAChosenItemIsNot)
{
    StartStandardControls();
    // Registering the edit class lets the drop-down combo create a real edit child, which it gives
    // id 1001.
    platform::ui::RegisterEditClass();
    HWND parent = MakeParent({0, 0, 300, 200});
    HWND combo = MakeControl(u"ComboBox", CBS_DROPDOWN | WS_VISIBLE | WS_VSCROLL, parent, {10, 10, 200, 120}, 300);
    UseDialogFont(combo);
    for (const char16_t* text : {u"C:\\Backup", u"D:\\Data"})
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    HWND edit = TestDriver::ChildById(combo, 1001);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(TestDriver::ClassName(edit), u"Edit");
    TestDriver::PumpUntilIdle();
    // Cleared before SetFocus, so CBN_SETFOCUS is the first expected code.
    ClearNotices();
    SetFocus(combo);
    EXPECT_EQ(GetFocus(), edit); // the combo hands its focus to the edit
    // A selection set by message raises no CBN_SELCHANGE, since none appears in the expected codes
    // below, but it does fill the edit.
    SendMessageW(combo, CB_SETCURSEL, 1, 0);
    EXPECT_EQ(WindowText(edit), u"D:\\Data");
    TestDriver::TypeText(u"x");
    TestDriver::PumpUntilIdle();
    SetFocus(parent);
    // Typing a character reports CBN_EDITUPDATE before CBN_EDITCHANGE.
    EXPECT_EQ(Codes(combo), (std::vector<WORD>{CBN_SETFOCUS, CBN_EDITUPDATE, CBN_EDITCHANGE, CBN_KILLFOCUS}));
    // The combo's window text is its edit's text, so the typed x shows up in it.
    EXPECT_NE(WindowText(combo).find(u'x'), std::u16string::npos);
    SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    EXPECT_EQ(WindowText(edit), u"");
    DestroyWindow(parent);
}

TEST(ComboEdit, TheEditLeavesListKeysToItsCombo)
{
    StartStandardControls();
    platform::ui::RegisterEditClass();
    HWND parent = MakeParent({0, 0, 300, 200});
    HWND combo = MakeControl(u"ComboBox", CBS_DROPDOWN | WS_VISIBLE, parent, {10, 10, 200, 120}, 300);
    for (const char16_t* text : {u"C:\\Backup", u"D:\\Data"})
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    HWND edit = TestDriver::ChildById(combo, 1001);
    SetFocus(combo);
    ASSERT_EQ(GetFocus(), edit);
    ClearNotices();
    // Arrow keys pressed in the edit step the combo's selection: from none to item 0, then to item
    // 1.
    PressKeys({VK_DOWN});
    PressKeys({VK_DOWN});
    EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(WindowText(edit), u"D:\\Data");
    constexpr LRESULT WantsEveryKey = 0x0004; // DLGC_WANTMESSAGE
    EXPECT_FALSE(SendMessageW(edit, WM_GETDLGCODE, 0, 0) & WantsEveryKey);
    PressKeys({VK_F4});
    EXPECT_EQ(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0), TRUE);
    EXPECT_TRUE(SendMessageW(edit, WM_GETDLGCODE, 0, 0) & WantsEveryKey); // Enter and Escape stay with the list
    // Up moves the dropped list's selection from 1 to 0, and Enter chooses it and closes the list.
    // Focus ends on the edit.
    PressKeys({VK_UP});
    PressKeys({VK_RETURN});
    EXPECT_EQ(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0), FALSE);
    EXPECT_EQ(WindowText(edit), u"C:\\Backup");
    EXPECT_EQ(Codes(combo), (std::vector<WORD>{CBN_SELCHANGE, CBN_SELCHANGE, CBN_DROPDOWN, CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP}));
    EXPECT_EQ(GetFocus(), edit);
    DestroyWindow(parent);
}

} // namespace
