/*
 * Checks the clipboard and tray-icon layers. A Unicode text is put on the clipboard and read back
 * both as Unicode and as narrow text. Calls outside an open clipboard fail, and only one thread
 * may hold it open at a time. A recording TrayHost sees each add, modify and delete of an icon,
 * and the icon list keeps the fields a modify leaves out.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "platform/base/GlobalMemory.h"
#include "platform/user/Clipboard.h"
#include "platform/user/TrayIcon.h"

TEST(Clipboard, UnicodeTextRoundTripsAndTheClipboardOwnsTheMemory)
{
    ASSERT_TRUE(OpenClipboard(nullptr));
    ASSERT_TRUE(EmptyClipboard());
    const char16_t text[] = u"x\ny z\n";
    HGLOBAL block = GlobalAlloc(GMEM_FIXED | GMEM_ZEROINIT, sizeof text);
    std::memcpy(GlobalLock(block), text, sizeof text);
    GlobalUnlock(block);
    // On success, SetClipboardData returns the block it took, and the clipboard owns it from then
    // on, so the test never frees it.
    EXPECT_EQ(SetClipboardData(CF_UNICODETEXT, block), block);
    EXPECT_TRUE(CloseClipboard());
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_UNICODETEXT));
    ASSERT_TRUE(OpenClipboard(nullptr));
    auto* read = static_cast<const char16_t*>(GlobalLock(GetClipboardData(CF_UNICODETEXT)));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(std::u16string(read), text);
    // CF_TEXT was never set. The narrow text is made from the Unicode entry when it is asked for.
    auto* narrow = static_cast<const char*>(GlobalLock(GetClipboardData(CF_TEXT)));
    ASSERT_NE(narrow, nullptr);
    EXPECT_STREQ(narrow, "x\ny z\n");
    EXPECT_TRUE(EmptyClipboard());
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_UNICODETEXT));
    EXPECT_TRUE(CloseClipboard());
}

TEST(Clipboard, CallsNeedTheClipboardOpenAndOneOpenerAtATime)
{
    EXPECT_EQ(SetClipboardData(CF_UNICODETEXT, nullptr), nullptr);
    EXPECT_FALSE(EmptyClipboard());
    EXPECT_FALSE(CloseClipboard());
    ASSERT_TRUE(OpenClipboard(nullptr));
    bool other = true;
    // While this thread holds the clipboard open, an open from another thread fails. After
    // CloseClipboard, the same attempt succeeds.
    std::thread([&] { other = OpenClipboard(nullptr); }).join();
    EXPECT_FALSE(other);
    EXPECT_TRUE(CloseClipboard());
    std::thread([&] {
        other = OpenClipboard(nullptr);
        CloseClipboard();
    }).join();
    EXPECT_TRUE(other);
}

namespace {
struct RecordingHost : platform::ui::TrayHost {
    void IconAdded(const platform::ui::TrayIconState& icon) override { events.push_back("add " + std::to_string(icon.id)); }
    void IconChanged(const platform::ui::TrayIconState& icon) override { events.push_back("modify " + std::to_string(icon.id)); }
    void IconRemoved(const platform::ui::TrayIconState& icon) override { events.push_back("delete " + std::to_string(icon.id)); }
    std::vector<std::string> events;
};
} // namespace

TEST(TrayIcon, AddModifyDeleteKeepStateAndTellTheHost)
{
    RecordingHost host;
    platform::ui::SetTrayHost(&host);
    // The owner is only a handle value. Together with uID it is what identifies the icon, which is
    // why a second NIM_ADD with both unchanged fails.
    HWND owner = reinterpret_cast<HWND>(0x1234);
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof data;
    data.hWnd = owner;
    data.uID = 7;
    data.uFlags = NIF_MESSAGE | NIF_TIP;
    data.uCallbackMessage = WM_USER + 3;
    // The lengths include the terminator: "Idle" is 4 + 1 and "Busy 50%" is 8 + 1.
    std::char_traits<char16_t>::copy(data.szTip, u"Idle", 5);
    ASSERT_TRUE(Shell_NotifyIconW(NIM_ADD, &data));
    EXPECT_FALSE(Shell_NotifyIconW(NIM_ADD, &data)); // already there
    // Only NIF_TIP is set, so the modify changes the tip and leaves the callback message from the
    // add in place.
    data.uFlags = NIF_TIP;
    std::char_traits<char16_t>::copy(data.szTip, u"Busy 50%", 9);
    ASSERT_TRUE(Shell_NotifyIconW(NIM_MODIFY, &data));
    auto icons = platform::ui::TrayIcons();
    ASSERT_EQ(icons.size(), 1u);
    EXPECT_EQ(icons[0].tip, u"Busy 50%");
    EXPECT_EQ(icons[0].callbackMessage, WM_USER + 3); // kept from the first call
    ASSERT_TRUE(Shell_NotifyIconW(NIM_DELETE, &data));
    EXPECT_FALSE(Shell_NotifyIconW(NIM_MODIFY, &data));
    EXPECT_TRUE(platform::ui::TrayIcons().empty());
    EXPECT_EQ(host.events, (std::vector<std::string>{"add 7", "modify 7", "delete 7"}));
    // The host is a local, so it is unset here to keep later tests from calling into an object
    // that no longer exists.
    platform::ui::SetTrayHost(nullptr);
}
