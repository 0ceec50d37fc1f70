#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/TestDriver.h"
#include "tests/controls/ListControlsSupport.h"

using namespace listtest;
using platform::ui::TestDriver;

namespace {

constexpr WORD EN_SETFOCUS = 0x0100;
constexpr WORD EN_KILLFOCUS = 0x0200;
constexpr WORD EN_CHANGE = 0x0300;

void TellParent(HWND edit, WORD code)
{
    SendMessageW(GetParent(edit), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(edit), code), reinterpret_cast<LPARAM>(edit));
}

// The least of an edit a combo needs, for as long as no real "Edit" class is registered: it
// keeps typed characters and says so with EN_CHANGE, also when its text is set.
LRESULT StandInEditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CHAR: {
        std::u16string text(static_cast<std::size_t>(GetWindowTextLengthW(hwnd)) + 1, u'\0');
        GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()));
        text.back() = static_cast<char16_t>(wParam);
        DefWindowProcW(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
        TellParent(hwnd, EN_CHANGE);
        return 0;
    }
    case WM_SETTEXT: {
        LRESULT result = DefWindowProcW(hwnd, message, wParam, lParam);
        TellParent(hwnd, EN_CHANGE);
        return result;
    }
    case WM_SETFOCUS:
        TellParent(hwnd, EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        TellParent(hwnd, EN_KILLFOCUS);
        return 0;
    default:
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

void EnsureEditClass()
{
    WNDCLASSEXW existing{};
    existing.cbSize = sizeof existing;
    if (GetClassInfoExW(nullptr, u"Edit", &existing))
        return;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = StandInEditProc;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = u"Edit";
    ASSERT_NE(RegisterClassExW(&wc), 0);
}

std::u16string WindowText(HWND hwnd)
{
    std::u16string text(256, u'\0');
    int n = GetWindowTextW(hwnd, text.data(), 256);
    text.resize(static_cast<std::size_t>(std::max(n, 0)));
    return text;
}

TEST(ComboEdit, TypingIsAnEditChangeAndAChosenItemIsNot)
{
    SetUpControls();
    EnsureEditClass();
    HWND parent = MakeParent({0, 0, 300, 200});
    HWND combo = MakeControl(u"ComboBox", CBS_DROPDOWN | WS_VISIBLE | WS_VSCROLL, parent, {10, 10, 200, 120}, 300);
    UseDialogFont(combo);
    for (const char16_t* text : {u"C:\\Backup", u"D:\\Data"})
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    HWND edit = TestDriver::ChildById(combo, 1001);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(TestDriver::ClassName(edit), u"Edit");
    TestDriver::PumpUntilIdle();
    ClearNotices();
    SetFocus(combo);
    EXPECT_EQ(GetFocus(), edit); // the combo hands its focus to the edit
    SendMessageW(combo, CB_SETCURSEL, 1, 0);
    EXPECT_EQ(WindowText(edit), u"D:\\Data");
    TestDriver::TypeText(u"x");
    TestDriver::PumpUntilIdle();
    SetFocus(parent);
    EXPECT_EQ(Codes(combo), (std::vector<WORD>{CBN_SETFOCUS, CBN_EDITCHANGE, CBN_KILLFOCUS}));
    EXPECT_NE(WindowText(combo).find(u'x'), std::u16string::npos);
    SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    EXPECT_EQ(WindowText(edit), u"");
    DestroyWindow(parent);
}

TEST(ComboEdit, TheEditLeavesListKeysToItsCombo)
{
    SetUpControls();
    EnsureEditClass();
    HWND parent = MakeParent({0, 0, 300, 200});
    HWND combo = MakeControl(u"ComboBox", CBS_DROPDOWN | WS_VISIBLE, parent, {10, 10, 200, 120}, 300);
    for (const char16_t* text : {u"C:\\Backup", u"D:\\Data"})
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    HWND edit = TestDriver::ChildById(combo, 1001);
    SetFocus(combo);
    ASSERT_EQ(GetFocus(), edit);
    ClearNotices();
    PressKeys({VK_DOWN});
    PressKeys({VK_DOWN});
    EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(WindowText(edit), u"D:\\Data");
    constexpr LRESULT WantsEveryKey = 0x0004; // DLGC_WANTMESSAGE
    EXPECT_FALSE(SendMessageW(edit, WM_GETDLGCODE, 0, 0) & WantsEveryKey);
    PressKeys({VK_F4});
    EXPECT_EQ(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0), TRUE);
    EXPECT_TRUE(SendMessageW(edit, WM_GETDLGCODE, 0, 0) & WantsEveryKey); // Enter and Escape stay with the list
    PressKeys({VK_UP});
    PressKeys({VK_RETURN});
    EXPECT_EQ(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0), FALSE);
    EXPECT_EQ(WindowText(edit), u"C:\\Backup");
    EXPECT_EQ(Codes(combo), (std::vector<WORD>{CBN_SELCHANGE, CBN_SELCHANGE, CBN_DROPDOWN, CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP}));
    EXPECT_EQ(GetFocus(), edit);
    DestroyWindow(parent);
}

} // namespace
