/*
 * Tests per-window state kept by the window manager. It covers replacing a window's procedure to
 * form a chain, user data, extra bytes, properties and ids, style-change notifications, text and
 * font, registered message names, and class information. The windows come from uitest::Make, and
 * the chain test answers WM_USER + 1 in the class handler.
 */
#include <gtest/gtest.h>

#include "platform/base/LastError.h"
#include "tests/user/UiTestSupport.h"

using namespace uitest;

namespace {
// A subclass chain: each procedure notes itself, then passes the message on to the one it replaced.
std::vector<std::string> calls;
// Each slot holds the procedure its subclass replaced. firstOriginal holds the test class
// procedure, and secondOriginal holds FirstSubclass. They are globals because a WNDPROC cannot
// capture state.
WNDPROC firstOriginal = nullptr;
WNDPROC secondOriginal = nullptr;

LRESULT FirstSubclass(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_USER + 1)
        calls.push_back("first");
    return CallWindowProcW(firstOriginal, hwnd, message, wParam, lParam);
}

LRESULT SecondSubclass(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_USER + 1) {
        calls.push_back("second");
        // wParam 99 ends the chain here, so the older procedures never see the message.
        if (wParam == 99)
            return 7; // swallowed here
    }
    return CallWindowProcW(secondOriginal, hwnd, message, wParam, lParam);
}
} // namespace

TEST(Subclassing, ReplacedProceduresRunNewestFirstAndCanBeUndone)
{
    HWND hwnd = Make(WS_POPUP, nullptr, {0, 0, 10, 10}, u"", [](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_USER + 1) {
            calls.push_back("class");
            return 1;
        }
        return std::nullopt;
    });
    // Each SetWindowLongPtrW returns the procedure it replaces, and that returned procedure
    // becomes the next link down.
    firstOriginal = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(FirstSubclass)));
    secondOriginal = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SecondSubclass)));
    EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrW(hwnd, GWLP_WNDPROC)), SecondSubclass);

    // The class handler's 1 passes back up through both subclasses unchanged.
    EXPECT_EQ(SendMessageW(hwnd, WM_USER + 1, 0, 0), 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"second", "first", "class"}));
    calls.clear();
    EXPECT_EQ(SendMessageW(hwnd, WM_USER + 1, 99, 0), 7);
    EXPECT_EQ(calls, (std::vector<std::string>{"second"}));

    // Undoing the newest restores the previous chain; messages posted meanwhile reach the current one.
    SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(secondOriginal));
    calls.clear();
    // With SecondSubclass removed, wParam 99 is no longer swallowed. The dispatched message runs
    // FirstSubclass and then the class handler, which returns 1.
    PostMessageW(hwnd, WM_USER + 1, 99, 0);
    MSG msg;
    ASSERT_TRUE(PeekMessageW(&msg, hwnd, WM_USER + 1, WM_USER + 1, PM_REMOVE));
    EXPECT_EQ(DispatchMessageW(&msg), 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "class"}));
    DestroyWindow(hwnd);
}

TEST(WindowData, UserDataExtraBytesPropertiesAndIdsAreKeptPerWindow)
{
    HWND parent = Make(WS_POPUP, nullptr, {0, 0, 10, 10});
    // Make passes 5 and 6 as the control ids of these children.
    HWND a = Make(WS_CHILD, parent, {0, 0, 1, 1}, u"", nullptr, 0, 5);
    HWND b = Make(WS_CHILD, parent, {0, 0, 1, 1}, u"", nullptr, 0, 6);
    SetWindowLongPtrW(a, GWLP_USERDATA, 1234);
    // Fresh extra bytes read 0, and SetWindowLongPtrW returns that previous value.
    EXPECT_EQ(SetWindowLongPtrW(a, 0, 77), 0);
    EXPECT_EQ(GetWindowLongPtrW(a, GWLP_USERDATA), 1234);
    EXPECT_EQ(GetWindowLongPtrW(a, 0), 77);
    // Extra bytes are kept per window, so writing to a leaves b at 0.
    EXPECT_EQ(GetWindowLongPtrW(b, 0), 0);
    // Reading past the class's 16 extra bytes fails.
    EXPECT_EQ(GetWindowLongPtrW(a, 16), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_INDEX);
    EXPECT_TRUE(SetPropW(a, u"Owner", reinterpret_cast<HANDLE>(0x55)));
    EXPECT_EQ(GetPropW(a, u"OWNER"), reinterpret_cast<HANDLE>(0x55)); // names ignore case
    EXPECT_EQ(GetPropW(b, u"Owner"), nullptr);
    EXPECT_EQ(RemovePropW(a, u"owner"), reinterpret_cast<HANDLE>(0x55));
    EXPECT_EQ(GetPropW(a, u"Owner"), nullptr);
    // Changing GWLP_ID changes what both GetDlgCtrlID and GetDlgItem see: 60 instead of 6.
    SetWindowLongPtrW(b, GWLP_ID, 60);
    EXPECT_EQ(GetDlgCtrlID(b), 60);
    EXPECT_EQ(GetDlgItem(parent, 60), b);
    // Destroying the parent also destroys a and b.
    DestroyWindow(parent);
}

TEST(WindowData, StyleChangesAreAnnouncedAndKeepVisibility)
{
    HWND hwnd = Make(WS_POPUP | WS_VISIBLE, nullptr, {0, 0, 10, 10});
    // Clears the log so only messages caused by the style change are counted.
    ClearLog();
    LONG_PTR before = GetWindowLongPtrW(hwnd, GWL_STYLE);
    // The request drops WS_VISIBLE, yet the window is expected to stay visible; setting the style
    // does not hide it.
    SetWindowLongPtrW(hwnd, GWL_STYLE, (before | WS_BORDER) & ~WS_VISIBLE);
    EXPECT_EQ(MessagesOf(hwnd, {WM_STYLECHANGING, WM_STYLECHANGED}), (std::vector<UINT>{WM_STYLECHANGING, WM_STYLECHANGED}));
    EXPECT_TRUE(GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_BORDER);
    EXPECT_TRUE(IsWindowVisible(hwnd));
    DestroyWindow(hwnd);
}

TEST(WindowData, TextAndFontGoThroughMessages)
{
    HWND hwnd = Make(WS_POPUP, nullptr, {0, 0, 10, 10}, u"Start");
    // 5 is the length of "Start".
    EXPECT_EQ(GetWindowTextLengthW(hwnd), 5);
    EXPECT_TRUE(SetWindowTextW(hwnd, u"A longer caption"));
    WCHAR small[6];
    // A buffer of 6 holds 5 characters and a terminator; the result counts the copied characters
    // without the terminator.
    EXPECT_EQ(GetWindowTextW(hwnd, small, 6), 5);
    EXPECT_EQ(std::u16string(small), u"A lon");
    auto font = reinterpret_cast<HFONT>(0x1234);
    // No handler is given, so the default procedure stores the font and answers WM_GETFONT with
    // it.
    SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(hwnd, WM_GETFONT, 0, 0)), font);
    // Private messages nobody answers give 0.
    EXPECT_EQ(SendMessageW(hwnd, WM_USER + 77, 1, 2), 0);
    DestroyWindow(hwnd);
}

TEST(WindowData, RegisteredMessagesAreStableAndDistinct)
{
    UINT dock = RegisterWindowMessageW(u"_DOCK_MDICHILD_");
    // Registered messages fall at 0xC000 or above, outside the fixed message ranges.
    EXPECT_GE(dock, 0xC000u);
    // The same name in a different case gives the same id.
    EXPECT_EQ(RegisterWindowMessageW(u"_dock_mdichild_"), dock);
    EXPECT_NE(RegisterWindowMessageW(u"Another message"), dock);
    // An empty name gives 0.
    EXPECT_EQ(RegisterWindowMessageW(u""), 0u);
}

TEST(WindowClasses, ClassInformationAndUnregistering)
{
    RegisterTestClasses();
    WNDCLASSEXW info{};
    // The null instance matches the classes RegisterTestClasses registered without one.
    ASSERT_TRUE(GetClassInfoExW(nullptr, u"UiTestDblClk", &info));
    EXPECT_EQ(info.style, CS_DBLCLKS);
    HWND hwnd = Make(WS_POPUP, nullptr, {0, 0, 1, 1});
    WCHAR name[32];
    // 12 is the length of "UiTestWindow" without the terminator.
    EXPECT_EQ(GetClassNameW(hwnd, name, 32), 12);
    EXPECT_EQ(std::u16string(name), u"UiTestWindow");
    // Unregistering fails while a window of the class still exists.
    EXPECT_FALSE(UnregisterClassW(u"UiTestWindow", nullptr));
    EXPECT_EQ(GetLastError(), ERROR_CLASS_HAS_WINDOWS);
    DestroyWindow(hwnd);
}
