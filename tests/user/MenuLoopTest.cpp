// Popup menus, the menu bar and the system menu as the user drives them.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/display/TestDriver.h"
#include "platform/gdi/Blits.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Shapes.h"
#include "platform/gdi/SystemFonts.h"
#include "platform/user/InputInjection.h"
#include "platform/user/NonClient.h"
#include "platform/user/Snapshot.h"
#include "platform/user/User.h"
#include "platform/user/WindowDC.h"
#include "tests/support/SnapshotPath.h"
#include "tests/user/UiTestSupport.h"

using platform::ui::TestDriver;

namespace {

class MenuLoop : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Drawing is installed and the driver and log are cleared, so no state from an earlier
        // test reaches this one.
        platform::ui::InstallDrawing();
        TestDriver::Reset();
        uitest::ClearLog();
    }
    void TearDown() override
    {
        // Destruction messages are pumped before the driver is reset.
        if (owner_)
            DestroyWindow(owner_);
        TestDriver::PumpUntilIdle();
        TestDriver::Reset();
    }

    // The owner is made active and focused, so keys injected later reach it and the menu loop run
    // for it. The log is cleared so each test sees only the messages its own menu produces.
    HWND MakeOwner(uitest::Handler handler = nullptr, DWORD style = WS_OVERLAPPEDWINDOW | WS_VISIBLE)
    {
        owner_ = uitest::Make(style, nullptr, {100, 100, 500, 400}, u"Owner", handler);
        SetActiveWindow(owner_);
        SetFocus(owner_);
        TestDriver::PumpUntilIdle();
        uitest::ClearLog();
        return owner_;
    }

    // "&Open", "&Save", "Save &As", a separator, "E&xit": commands 1 to 4.
    static HMENU FileMenu()
    {
        // The separator sits at position 3, so keyboard moves must skip it.
        HMENU menu = CreatePopupMenu();
        AppendMenuW(menu, MF_STRING, 1, u"&Open");
        AppendMenuW(menu, MF_STRING, 2, u"&Save");
        AppendMenuW(menu, MF_STRING, 3, u"Save &As");
        AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        AppendMenuW(menu, MF_STRING, 4, u"E&xit");
        return menu;
    }

    // Filters the log to the owner window and the given message kinds, in log order.
    std::vector<uitest::LoggedMessage> OwnerMessages(std::vector<UINT> keep)
    {
        std::vector<uitest::LoggedMessage> result;
        for (auto& m : uitest::Log())
            if (m.hwnd == owner_ && std::find(keep.begin(), keep.end(), m.message) != keep.end())
                result.push_back(m);
        return result;
    }

    // The wParam of each WM_COMMAND the owner received, or of each other message kind asked for.
    std::vector<WPARAM> CommandsReceived(UINT message = WM_COMMAND)
    {
        std::vector<WPARAM> result;
        for (auto& m : OwnerMessages({message}))
            result.push_back(m.wParam);
        return result;
    }

    HWND owner_ = nullptr;
};

TEST_F(MenuLoop, KeysChooseByMnemonicArrowsAndWmMenuChar)
{
    struct Case {
        const char* name;
        std::vector<int> keys;
        std::u16string typed;
        LRESULT menuCharAnswer;
        UINT chosen;
    };
    // Each case queues its keys before TrackPopupMenuEx, whose modal loop reads them. Down twice
    // goes from no selection to Open and then Save (2). Up twice reaches Exit, then skips the
    // separator to Save As, and Down skips it back to Exit (4). MNC_EXECUTE with position 2 runs
    // Save As (3).
    const Case cases[] = {
        {"unique mnemonic", {}, u"s", 0, 2},
        {"mnemonic in upper case", {}, u"X", 0, 4},
        {"down twice and enter", {VK_DOWN, VK_DOWN, VK_RETURN}, u"", 0, 2},
        {"up wraps to the last", {VK_UP, VK_RETURN}, u"", 0, 4},
        {"down skips the separator", {VK_UP, VK_UP, VK_DOWN, VK_RETURN}, u"", 0, 4},
        {"no mnemonic, MNC_EXECUTE runs the position", {}, u"z", MAKELRESULT(2, MNC_EXECUTE), 3},
        {"no mnemonic, MNC_SELECT only selects", {VK_RETURN}, u"z", MAKELRESULT(1, MNC_SELECT), 2},
        {"no mnemonic, MNC_CLOSE closes", {}, u"z", MAKELRESULT(0, MNC_CLOSE), 0},
        {"escape closes", {VK_ESCAPE}, u"", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uitest::LoggedMessage> menuChars;
        HMENU menu = FileMenu();
        MakeOwner([&](HWND, UINT m, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
            if (m == WM_MENUCHAR) {
                // Records the WM_MENUCHAR it answered so the case can check its arguments.
                menuChars.push_back({nullptr, m, wParam, lParam});
                return c.menuCharAnswer;
            }
            return std::nullopt;
        });
        for (int key : c.keys)
            TestDriver::PressKey(key);
        TestDriver::TypeText(c.typed);
        // Keeps a case that ends on arrow keys alone from leaving the loop waiting for a closing
        // key.
        if (c.typed.empty() && c.keys.back() != VK_RETURN && c.keys.back() != VK_ESCAPE)
            TestDriver::PressKey(VK_ESCAPE);
        // MNC_SELECT only moves the selection, so Enter is queued to choose the item it selected.
        if (c.menuCharAnswer && HIWORD(c.menuCharAnswer) == MNC_SELECT)
            TestDriver::PressKey(VK_RETURN);
        UINT chosen = static_cast<UINT>(TrackPopupMenuEx(menu, TPM_RETURNCMD, 150, 150, owner_, nullptr));
        EXPECT_EQ(chosen, c.chosen);
        if (c.menuCharAnswer) {
            ASSERT_EQ(menuChars.size(), 1u);
            EXPECT_EQ(LOWORD(menuChars[0].wParam), u'z');
            // The high word flags the menu as a popup and lParam names the menu the letter was
            // typed in.
            EXPECT_EQ(HIWORD(menuChars[0].wParam) & MF_POPUP, MF_POPUP);
            EXPECT_EQ(reinterpret_cast<HMENU>(menuChars[0].lParam), menu);
        }
        // Each case ends with no menu window left open.
        EXPECT_TRUE(TestDriver::OpenMenus().empty());
        DestroyWindow(owner_);
        owner_ = nullptr;
        DestroyMenu(menu);
        TestDriver::PumpUntilIdle();
    }
}

TEST_F(MenuLoop, OwnerDrawnItemsAnswerMenuCharLikeAnIconMenu)
{
    // Owner-drawn items have no text of their own: the owner finds "&Default backup folder..."
    // for the letter d and answers its position with MNC_EXECUTE.
    static const char16_t* texts[] = {u"&Sound settings...", u"&Default backup folder...", u"", u"Mail SMTP settings..."};
    HMENU menu = CreatePopupMenu();
    // For owner-drawn items the pointer passed as text becomes the item data, which the owner
    // reads back.
    AppendMenuW(menu, MF_OWNERDRAW, 10, reinterpret_cast<LPCWSTR>(texts[0]));
    AppendMenuW(menu, MF_OWNERDRAW, 11, reinterpret_cast<LPCWSTR>(texts[1]));
    AppendMenuW(menu, MF_OWNERDRAW | MF_SEPARATOR, 0, reinterpret_cast<LPCWSTR>(texts[2]));
    AppendMenuW(menu, MF_OWNERDRAW, 12, reinterpret_cast<LPCWSTR>(texts[3]));
    MakeOwner([&](HWND, UINT m, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
        if (m == WM_MEASUREITEM) {
            auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
            measure->itemWidth = 120;
            measure->itemHeight = 20;
            return TRUE;
        }
        if (m == WM_DRAWITEM)
            return TRUE;
        if (m == WM_MENUCHAR) {
            std::u16string wanted = u"&";
            // The letter is lowered and prefixed with '&', so 'd' matches the mnemonic of
            // "&Default backup folder..." at position 1, command 11.
            wanted += static_cast<char16_t>(std::tolower(LOWORD(wParam)));
            auto* owned = reinterpret_cast<HMENU>(lParam);
            for (int i = 0; i < GetMenuItemCount(owned); ++i) {
                MENUITEMINFOW info{};
                info.cbSize = sizeof info;
                info.fMask = MIIM_DATA;
                GetMenuItemInfoW(owned, static_cast<UINT>(i), TRUE, &info);
                std::u16string text = reinterpret_cast<const char16_t*>(info.dwItemData);
                for (auto& ch : text)
                    ch = static_cast<char16_t>(std::tolower(ch));
                if (text.find(wanted) != std::u16string::npos)
                    return MAKELRESULT(i, MNC_EXECUTE);
            }
            // Answering 0 lets the loop handle a letter no item has; 'q' matches nothing, and the
            // queued Escape then closes with 0.
            return 0;
        }
        return std::nullopt;
    });
    TestDriver::TypeText(u"d");
    EXPECT_EQ(TrackPopupMenuEx(menu, TPM_RETURNCMD, 150, 150, owner_, nullptr), 11);
    TestDriver::TypeText(u"q");
    TestDriver::PressKey(VK_ESCAPE);
    EXPECT_EQ(TrackPopupMenuEx(menu, TPM_RETURNCMD, 150, 150, owner_, nullptr), 0);
    DestroyMenu(menu);
}

TEST_F(MenuLoop, OwnerDrawnPopupIsMeasuredOnceThenDrawnWithItsMenu)
{
    HMENU menu = CreatePopupMenu();
    // Opaque item data values, checked back in the draw records.
    AppendMenuW(menu, MF_OWNERDRAW, 21, reinterpret_cast<LPCWSTR>(std::uintptr_t{0x1001}));
    AppendMenuW(menu, MF_OWNERDRAW | MF_CHECKED, 22, reinterpret_cast<LPCWSTR>(std::uintptr_t{0x1002}));
    AppendMenuW(menu, MF_OWNERDRAW | MF_GRAYED, 23, reinterpret_cast<LPCWSTR>(std::uintptr_t{0x1003}));
    std::vector<HMENU> measuredMenus;
    std::vector<DRAWITEMSTRUCT> draws;
    MakeOwner([&](HWND, UINT m, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        if (m == WM_MEASUREITEM) {
            auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
            EXPECT_EQ(measure->CtlType, ODT_MENU);
            // MenuBeingMeasured names the menu during each WM_MEASUREITEM and is null again once
            // the popup is measured.
            measuredMenus.push_back(platform::ui::MenuBeingMeasured());
            measure->itemWidth = 100;
            measure->itemHeight = 22;
            return TRUE;
        }
        if (m == WM_DRAWITEM) {
            draws.push_back(*reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
            // The item is drawn with the menu font selected.
            LOGFONTW font{};
            GetObjectW(GetCurrentObject(draws.back().hDC, OBJ_FONT), sizeof font, &font);
            LOGFONTW menuFont = platform::ui::SystemFont(platform::ui::SystemFontKind::Menu);
            EXPECT_EQ(std::u16string(font.lfFaceName), std::u16string(menuFont.lfFaceName));
            EXPECT_EQ(font.lfHeight, menuFont.lfHeight);
            return TRUE;
        }
        return std::nullopt;
    });
    // Each key after the popup has painted what the last one changed.
    TestDriver::QueueModalStep([](HWND) { TestDriver::PressKey(VK_DOWN); });
    TestDriver::QueueModalStep([](HWND) { TestDriver::PressKey(VK_RETURN); });
    // Without TPM_RETURNCMD the choice is posted as WM_COMMAND, which the pump delivers.
    EXPECT_TRUE(TrackPopupMenuEx(menu, 0, 150, 150, owner_, nullptr));
    TestDriver::PumpUntilIdle();

    auto sequence = OwnerMessages({WM_ENTERMENULOOP, WM_INITMENU, WM_INITMENUPOPUP, WM_MEASUREITEM, WM_DRAWITEM,
        WM_MENUSELECT, WM_EXITMENULOOP, WM_COMMAND});
    std::vector<UINT> kinds;
    // Consecutive repeats are merged so only the order of kinds is compared.
    for (auto& m : sequence)
        if (kinds.empty() || kinds.back() != m.message)
            kinds.push_back(m.message);
    // The first WM_DRAWITEM run paints all three items. Down selects command 21 and repaints it.
    // The second WM_MENUSELECT is the closing notice before the loop exits and posts the command.
    EXPECT_EQ(kinds, (std::vector<UINT>{WM_ENTERMENULOOP, WM_INITMENU, WM_INITMENUPOPUP, WM_MEASUREITEM, WM_DRAWITEM,
                         WM_MENUSELECT, WM_DRAWITEM, WM_MENUSELECT, WM_EXITMENULOOP, WM_COMMAND}));
    EXPECT_EQ(sequence.back().wParam, 21u);
    // The last three entries are the closing WM_MENUSELECT, WM_EXITMENULOOP and WM_COMMAND.
    auto closing = sequence[sequence.size() - 3];
    EXPECT_EQ(closing.wParam, MAKEWPARAM(0, 0xFFFF));
    EXPECT_EQ(closing.lParam, 0);
    // Three items give three measures, all for this menu.
    EXPECT_EQ(measuredMenus, (std::vector<HMENU>{menu, menu, menu}));
    EXPECT_EQ(platform::ui::MenuBeingMeasured(), nullptr);
    ASSERT_GE(draws.size(), 4u);
    for (auto& d : draws) {
        EXPECT_EQ(d.CtlType, ODT_MENU);
        EXPECT_EQ(reinterpret_cast<HMENU>(d.hwndItem), menu);
        EXPECT_EQ(d.rcItem.bottom - d.rcItem.top, 22);
        // The drawn width is the measured 100 plus the check-mark column less one pixel. For
        // example, with a 13-pixel check mark the item is 112 wide.
        EXPECT_EQ(d.rcItem.right - d.rcItem.left, 100 + GetSystemMetrics(SM_CXMENUCHECK) - 1);
    }
    // The first three draws are the initial paint of positions 0 to 2. The fourth redraws item 21
    // after Down selected it.
    EXPECT_EQ(draws[1].itemState, static_cast<UINT>(ODS_CHECKED));
    EXPECT_EQ(draws[2].itemState, static_cast<UINT>(ODS_GRAYED));
    EXPECT_EQ(draws[2].itemData, 0x1003u);
    EXPECT_EQ(draws[3].itemID, 21u);
    EXPECT_EQ(draws[3].itemState, static_cast<UINT>(ODS_SELECTED));

    // Shown again, the items are not measured again.
    TestDriver::PressKey(VK_ESCAPE);
    TrackPopupMenuEx(menu, 0, 150, 150, owner_, nullptr);
    EXPECT_EQ(measuredMenus.size(), 3u);
    DestroyMenu(menu);
}

TEST_F(MenuLoop, TrackFlagsDecideWhatIsSentAndReturned)
{
    struct Case {
        const char* name;
        UINT flags;
        UINT pressed; // the button that clicks the item
        BOOL result;
        bool command;
        bool initPopup;
    };
    // The step clicks the item at position 1, Save, command 2. TPM_RETURNCMD returns the id
    // instead of posting it, and TPM_NONOTIFY suppresses WM_INITMENUPOPUP. WM_EXITMENULOOP is sent
    // in every case.
    const Case cases[] = {
        {"plain", 0, WM_LBUTTONDOWN, TRUE, true, true},
        {"return command", TPM_RETURNCMD, WM_LBUTTONDOWN, 2, false, true},
        {"no notify", TPM_NONOTIFY, WM_LBUTTONDOWN, TRUE, false, false},
        {"return command, no notify", TPM_RETURNCMD | TPM_NONOTIFY, WM_LBUTTONDOWN, 2, false, false},
        {"right button chooses with TPM_RIGHTBUTTON", TPM_RIGHTBUTTON | TPM_RETURNCMD, WM_RBUTTONDOWN, 2, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HMENU menu = FileMenu();
        MakeOwner();
        UINT pressed = c.pressed;
        TestDriver::QueueModalStep([pressed](HWND) {
            // The step runs inside the loop once the popup is open, and finds the item's screen
            // rectangle there.
            auto items = TestDriver::MenuItems(TestDriver::OpenMenus().back());
            RECT r = items[1].screen;
            TestDriver::Click(POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}, pressed);
        });
        EXPECT_EQ(TrackPopupMenuEx(menu, c.flags, 150, 150, owner_, nullptr), c.result);
        // A posted WM_COMMAND reaches the log only after the pump.
        TestDriver::PumpUntilIdle();
        EXPECT_EQ(CommandsReceived(), c.command ? std::vector<WPARAM>{2} : std::vector<WPARAM>{});
        EXPECT_EQ(uitest::MessagesOf(owner_, {WM_INITMENUPOPUP}).size(), c.initPopup ? 1u : 0u);
        EXPECT_EQ(uitest::MessagesOf(owner_, {WM_EXITMENULOOP}).size(), 1u);
        DestroyWindow(owner_);
        owner_ = nullptr;
        DestroyMenu(menu);
    }
    // Without TPM_RIGHTBUTTON the right button chooses nothing.
    HMENU menu = FileMenu();
    MakeOwner();
    // A right click without TPM_RIGHTBUTTON leaves the single popup open, and the next step's
    // Escape closes it with 0.
    TestDriver::QueueModalStep([](HWND) {
        RECT r = TestDriver::MenuItems(TestDriver::OpenMenus().back())[1].screen;
        TestDriver::Click(POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}, WM_RBUTTONDOWN);
    });
    TestDriver::QueueModalStep([](HWND) {
        EXPECT_EQ(TestDriver::OpenMenus().size(), 1u);
        TestDriver::PressKey(VK_ESCAPE);
    });
    EXPECT_EQ(TrackPopupMenuEx(menu, TPM_RETURNCMD, 150, 150, owner_, nullptr), 0);
    DestroyMenu(menu);
}

TEST_F(MenuLoop, PopupsAreAlignedKeptOnScreenAndOffTheExcludedRectangle)
{
    HMENU menu = FileMenu();
    MakeOwner();
    RECT shown{};
    // Each call queues a step that records where the popup appeared and ends the loop. The popup's
    // top-left corner is returned.
    auto track = [&](UINT flags, int x, int y, const RECT* exclude) {
        TestDriver::QueueModalStep([&](HWND) {
            shown = TestDriver::ScreenRect(TestDriver::OpenMenus().back());
            EndMenu();
        });
        TPMPARAMS params{sizeof(TPMPARAMS), exclude ? *exclude : RECT{}};
        TrackPopupMenuEx(menu, flags | TPM_RETURNCMD, x, y, owner_, exclude ? &params : nullptr);
        return POINT{shown.left, shown.top};
    };
    POINT plain = track(0, 100, 100, nullptr);
    ASSERT_EQ(plain.x, 100);
    // The plain popup's size gives the expected positions of the aligned cases.
    int w = shown.right - shown.left, h = shown.bottom - shown.top;
    int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    RECT exclude{90, 90, 200, 140};
    struct Case {
        const char* name;
        UINT flags;
        POINT at;
        const RECT* exclude;
        POINT expected;
    };
    // The width w and height h come from the plain popup. Right alignment puts the right edge at
    // x, so 300 gives 300 - w. A popup past the right or bottom edge flips to the other side of
    // the point. Right and bottom alignment at 5,5 would start off screen, so it is pulled to 0,0.
    // With an excluded rectangle the popup is moved off it: to its right edge 200, or with
    // TPM_VERTICAL to its bottom 140.
    const Case cases[] = {
        {"left top", TPM_LEFTALIGN | TPM_TOPALIGN, {100, 100}, nullptr, {100, 100}},
        {"right", TPM_RIGHTALIGN, {300, 100}, nullptr, {300 - w, 100}},
        {"centre", TPM_CENTERALIGN, {300, 100}, nullptr, {300 - w / 2, 100}},
        {"bottom", TPM_BOTTOMALIGN, {100, 300}, nullptr, {100, 300 - h}},
        {"vertical centre", TPM_VCENTERALIGN, {100, 300}, nullptr, {100, 300 - h / 2}},
        {"past the right edge flips left", 0, {sw - 5, 100}, nullptr, {sw - 5 - w, 100}},
        {"past the bottom flips up", 0, {100, sh - 5}, nullptr, {100, sh - 5 - h}},
        {"past the top left is pulled in", TPM_RIGHTALIGN | TPM_BOTTOMALIGN, {5, 5}, nullptr, {0, 0}},
        {"exclusion, horizontal", 0, {100, 100}, &exclude, {200, 100}},
        {"exclusion, vertical", TPM_VERTICAL, {100, 100}, &exclude, {100, 140}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        POINT at = track(c.flags, c.at.x, c.at.y, c.exclude);
        EXPECT_EQ(at.x, c.expected.x);
        EXPECT_EQ(at.y, c.expected.y);
    }
    DestroyMenu(menu);
}

TEST_F(MenuLoop, TheReleaseEndingTheOpeningClickChoosesOnlyAfterMovingOntoAnItem)
{
    HMENU menu = FileMenu();
    for (bool moveFirst : {false, true}) {
        SCOPED_TRACE(moveFirst ? "moved onto an item" : "released in place");
        MakeOwner();
        // The right button is pressed over the owner before the loop starts, so the loop's first
        // release belongs to that opening press.
        POINT press = TestDriver::ScreenPoint(owner_, POINT{60, 60});
        TestDriver::Press(WM_RBUTTONDOWN, press);
        TestDriver::PumpUntilIdle(); // the button is down for the thread now
        TestDriver::QueueModalStep([&](HWND) {
            if (moveFirst) {
                // Item 2, Save As, command 3.
                RECT r = TestDriver::MenuItems(TestDriver::OpenMenus().back())[2].screen;
                press = POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
                TestDriver::MoveMouse(press);
            }
        });
        TestDriver::QueueModalStep([&](HWND) { TestDriver::Release(WM_RBUTTONDOWN, press); });
        TestDriver::QueueModalStep([&](HWND) {
            // Released where it was pressed, the button chooses nothing and the popup stays;
            // released over an item after a move, it chooses and closes.
            EXPECT_EQ(TestDriver::OpenMenus().size(), moveFirst ? 0u : 1u);
            EndMenu();
        });
        // The popup opens with its first item under the pressed button.
        UINT chosen = static_cast<UINT>(
            TrackPopupMenuEx(menu, TPM_RIGHTBUTTON | TPM_RETURNCMD, press.x - 10, press.y - 8, owner_, nullptr));
        EXPECT_EQ(chosen, moveFirst ? 3u : 0u);
        // The driver is reset between the two rounds, before their owner is destroyed.
        TestDriver::Reset();
        DestroyWindow(owner_);
        owner_ = nullptr;
    }
    DestroyMenu(menu);
}

TEST_F(MenuLoop, SubMenusOpenOnHoverOrRight)
{
    HMENU menu = CreatePopupMenu();
    HMENU recent = CreatePopupMenu();
    AppendMenuW(recent, MF_STRING, 30, u"&one");
    AppendMenuW(recent, MF_STRING, 31, u"&two");
    AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(recent), u"&Recent");
    AppendMenuW(menu, MF_STRING, 32, u"&Quit");
    MakeOwner();
    // Keyboard: Down selects Recent, Right opens it on its first item, Down, Enter.
    for (int key : {VK_DOWN, VK_RIGHT, VK_DOWN, VK_RETURN})
        TestDriver::PressKey(key);
    EXPECT_EQ(TrackPopupMenuEx(menu, TPM_RETURNCMD, 150, 150, owner_, nullptr), 31);
    auto popups = uitest::Log();
    // Mouse: resting on Recent opens it; then its item is clicked.
    TestDriver::QueueModalStep([](HWND) {
        // Position 0 of the open popup is Recent; resting there opens the sub-menu as a second
        // open menu.
        RECT r = TestDriver::MenuItems(TestDriver::OpenMenus().back())[0].screen;
        TestDriver::MoveMouse(POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    });
    TestDriver::QueueModalStep([](HWND) {
        ASSERT_EQ(TestDriver::OpenMenus().size(), 2u);
        EXPECT_TRUE(TestDriver::PickMenuItemById(30));
    });
    EXPECT_EQ(TrackPopupMenuEx(menu, TPM_RETURNCMD, 150, 150, owner_, nullptr), 30);
    // Left closes the sub-menu again; Escape then closes the rest.
    for (int key : {VK_DOWN, VK_RIGHT, VK_LEFT})
        TestDriver::PressKey(key);
    TestDriver::QueueModalStep([](HWND) {
        EXPECT_EQ(TestDriver::OpenMenus().size(), 1u);
        TestDriver::PressKey(VK_ESCAPE);
    });
    EXPECT_EQ(TrackPopupMenuEx(menu, TPM_RETURNCMD, 150, 150, owner_, nullptr), 0);
    auto inits = OwnerMessages({WM_INITMENUPOPUP});
    ASSERT_FALSE(inits.empty());
    // Entry 1 is the sub-menu's notice from the keyboard round; the first entry is the top popup.
    EXPECT_EQ(reinterpret_cast<HMENU>(inits[1].wParam), recent);
    EXPECT_EQ(LOWORD(inits[1].lParam), 0); // its position in the parent
    DestroyMenu(menu);
}

TEST_F(MenuLoop, EscapeAnOutsideClickAndCancelModeClose)
{
    struct Case {
        const char* name;
        std::function<void(HWND owner)> close;
    };
    // Each case closes the open popup differently. Escape, a click at the owner's client 350,250
    // and WM_CANCELMODE sent to the owner all end the loop with nothing chosen.
    const Case cases[] = {
        {"escape", [](HWND) { TestDriver::PressKey(VK_ESCAPE); }},
        {"outside click", [](HWND owner) { TestDriver::Click(TestDriver::ScreenPoint(owner, POINT{350, 250})); }},
        {"cancel mode", [](HWND owner) { SendMessageW(owner, WM_CANCELMODE, 0, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HMENU menu = FileMenu();
        MakeOwner();
        HWND owner = owner_;
        auto close = c.close;
        TestDriver::QueueModalStep([owner, close](HWND modal) {
            // The modal window handed to the step has the standard popup-menu class "#32768".
            EXPECT_EQ(TestDriver::ClassName(modal), u"#32768");
            close(owner);
        });
        // Without TPM_RETURNCMD the call returns TRUE here even though nothing was chosen.
        EXPECT_EQ(TrackPopupMenuEx(menu, 0, 150, 150, owner_, nullptr), TRUE);
        TestDriver::PumpUntilIdle();
        EXPECT_TRUE(TestDriver::OpenMenus().empty());
        EXPECT_TRUE(CommandsReceived().empty());
        EXPECT_EQ(GetCapture(), nullptr);
        auto selects = OwnerMessages({WM_MENUSELECT});
        ASSERT_FALSE(selects.empty());
        // The last WM_MENUSELECT is the closing notice, with 0xFFFF in the high word.
        EXPECT_EQ(selects.back().wParam, MAKEWPARAM(0, 0xFFFF));
        DestroyWindow(owner_);
        owner_ = nullptr;
        DestroyMenu(menu);
    }
}

TEST_F(MenuLoop, AWorkersSendIsServedWhileAPopupIsOpen)
{
    constexpr UINT Question = WM_APP + 15;
    std::atomic<int> openWhileServed{-1};
    HMENU menu = FileMenu();
    MakeOwner([&](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == Question) {
            // Records how many menus are open at the moment the worker's message is served.
            openWhileServed = static_cast<int>(TestDriver::OpenMenus().size());
            return 42;
        }
        return std::nullopt;
    });
    HWND owner = owner_;
    std::atomic<LRESULT> answer{0};
    std::thread worker;
    TestDriver::QueueModalStep([&](HWND) {
        // The worker starts only once the loop runs, so its SendMessageW must be answered by the
        // menu loop itself. The Escape injected afterwards closes the menu.
        worker = std::thread([&, owner] {
            answer = SendMessageW(owner, Question, 0, 0);
            // Closes the menu from outside, as the user would.
            platform::ui::InjectKey(VK_ESCAPE, true);
            platform::ui::InjectKey(VK_ESCAPE, false);
        });
    });
    EXPECT_EQ(TrackPopupMenuEx(menu, TPM_RETURNCMD, 150, 150, owner_, nullptr), 0);
    worker.join();
    EXPECT_EQ(answer.load(), 42);
    EXPECT_EQ(openWhileServed.load(), 1);
    DestroyMenu(menu);
}

TEST_F(MenuLoop, ItemsChangedOnInitMenuPopupAreShownChangedAndGrayedOnesAreNotChosen)
{
    HMENU menu = FileMenu();
    MakeOwner([](HWND, UINT m, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_INITMENUPOPUP) {
            auto* popup = reinterpret_cast<HMENU>(wParam);
            // The owner changes the menu while it opens: Save is grayed and Open's text is
            // lengthened.
            EnableMenuItem(popup, 2, MF_BYCOMMAND | MF_GRAYED);
            ModifyMenuW(popup, 1, MF_BYCOMMAND | MF_STRING, 1, u"&Open a much longer text than before");
        }
        return std::nullopt;
    });
    TestDriver::QueueModalStep([](HWND popup) {
        auto items = TestDriver::MenuItems(popup);
        EXPECT_EQ(items[0].text, u"&Open a much longer text than before");
        EXPECT_EQ(items[1].state & MF_GRAYED, MF_GRAYED);
        // Position 1 is the grayed Save, so picking it leaves the popup open; position 2, Save As,
        // then returns 3.
        EXPECT_TRUE(TestDriver::PickMenuItem(1)); // grayed: the menu stays open
    });
    TestDriver::QueueModalStep([](HWND) {
        EXPECT_EQ(TestDriver::OpenMenus().size(), 1u);
        EXPECT_TRUE(TestDriver::PickMenuItem(2));
    });
    EXPECT_EQ(TrackPopupMenuEx(menu, TPM_RETURNCMD, 150, 150, owner_, nullptr), 3);
    DestroyMenu(menu);
}

TEST_F(MenuLoop, TheLoopEndsWhenItsOwnerOrMenuGoesAway)
{
    struct Case {
        const char* name;
        bool destroyOwner;
    };
    for (Case c : {Case{"owner destroyed", true}, Case{"menu destroyed", false}}) {
        SCOPED_TRACE(c.name);
        HMENU menu = FileMenu();
        MakeOwner();
        HWND owner = owner_;
        // In one round the owner is destroyed, which ends the loop. In the other the menu is
        // destroyed, after which repaint, arrow and letter input on the popup do nothing until the
        // queued Escape closes it.
        TestDriver::QueueModalStep([&](HWND) {
            if (c.destroyOwner) {
                DestroyWindow(owner);
                return;
            }
            DestroyMenu(menu);
            // Painting and keys on a menu that is gone do nothing.
            InvalidateRect(TestDriver::OpenMenus().back(), nullptr, TRUE);
            TestDriver::PressKey(VK_DOWN);
            TestDriver::TypeText(u"s");
        });
        TestDriver::QueueModalStep([](HWND) { TestDriver::PressKey(VK_ESCAPE); });
        // Both rounds end with 0 and no open popup.
        EXPECT_EQ(TrackPopupMenuEx(menu, TPM_RETURNCMD, 150, 150, owner, nullptr), 0);
        EXPECT_TRUE(TestDriver::OpenMenus().empty());
        // In the destroyed-owner round the window is already gone.
        if (IsWindow(owner))
            DestroyWindow(owner);
        owner_ = nullptr;
        DestroyMenu(menu);
        TestDriver::Reset();
    }
    // Nothing is tracked for a bad menu or owner, nor inside another menu's loop.
    MakeOwner();
    // A handle that is not a menu is refused.
    EXPECT_FALSE(TrackPopupMenuEx(reinterpret_cast<HMENU>(std::uintptr_t{0x7FFF1230}), 0, 1, 1, owner_, nullptr));
    HMENU menu = FileMenu();
    EXPECT_FALSE(TrackPopupMenuEx(menu, 0, 1, 1, nullptr, nullptr));
    BOOL nested = TRUE;
    TestDriver::QueueModalStep([&](HWND) {
        // Tracking inside a running menu loop is refused; EndMenu then closes the outer loop.
        nested = TrackPopupMenuEx(menu, 0, 1, 1, owner_, nullptr);
        EndMenu();
    });
    TrackPopupMenuEx(menu, 0, 150, 150, owner_, nullptr);
    EXPECT_FALSE(nested);
    // With no loop running, EndMenu reports failure.
    EXPECT_FALSE(EndMenu());
    DestroyMenu(menu);
}

TEST_F(MenuLoop, EndMenuWhileThePopupOpensShowsNothing)
{
    HMENU menu = FileMenu();
    bool nestedRefused = false;
    MakeOwner([&](HWND hwnd, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_INITMENUPOPUP) {
            // Inside WM_INITMENUPOPUP the loop is already running, so a nested track is refused.
            // EndMenu ends the loop before the popup is shown.
            nestedRefused = !TrackPopupMenuEx(menu, 0, 1, 1, hwnd, nullptr);
            EndMenu();
        }
        return std::nullopt;
    });
    EXPECT_EQ(TrackPopupMenuEx(menu, TPM_RETURNCMD, 150, 150, owner_, nullptr), 0);
    EXPECT_TRUE(nestedRefused);
    EXPECT_TRUE(TestDriver::OpenMenus().empty());
    // Even a loop ended this early sends WM_EXITMENULOOP once and releases the capture.
    EXPECT_EQ(uitest::MessagesOf(owner_, {WM_EXITMENULOOP}).size(), 1u);
    EXPECT_EQ(GetCapture(), nullptr);
    DestroyMenu(menu);
}

TEST_F(MenuLoop, MessageFilterHooksSeeTheLoopsMessages)
{
    static std::vector<MSG> seen;
    seen.clear();
    HHOOK hook = SetWindowsHookExW(WH_MSGFILTER, [](int code, WPARAM, LPARAM lParam) -> LRESULT {
        // MSGF_MENU marks messages read by the menu loop; only those are recorded.
        if (code == MSGF_MENU)
            seen.push_back(*reinterpret_cast<MSG*>(lParam));
        return 0;
    }, nullptr, GetCurrentThreadId());
    HMENU menu = FileMenu();
    MakeOwner();
    // Escape is queued so the loop reads it, through the hook, and closes.
    TestDriver::PressKey(VK_ESCAPE);
    TrackPopupMenuEx(menu, TPM_RETURNCMD, 150, 150, owner_, nullptr);
    UnhookWindowsHookEx(hook);
    EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [](const MSG& m) { return m.message == WM_KEYDOWN && m.wParam == VK_ESCAPE; }));
    DestroyMenu(menu);
}

// A skin that subclasses every popup-menu window from the creation hook and widens it by 4.
std::vector<UINT> skinned;
// The window procedure the popup had before SkinProc replaced it; every message is passed on to
// it.
WNDPROC previousProc = nullptr;
std::vector<WPARAM> ncPaintArguments;
// Records every message the popup receives and each WM_NCPAINT argument. It grows any resize by 4
// in both directions before passing the message on.
LRESULT SkinProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    skinned.push_back(message);
    if (message == WM_NCPAINT)
        ncPaintArguments.push_back(wParam);
    if (message == WM_WINDOWPOSCHANGING) {
        auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
        if (!(pos->flags & SWP_NOSIZE)) {
            pos->cx += 4;
            pos->cy += 4;
        }
    }
    return CallWindowProcW(previousProc, hwnd, message, wParam, lParam);
}

LRESULT CbtHook(int code, WPARAM wParam, LPARAM lParam)
{
    // HCBT_CREATEWND arrives before the window gets its first message, so subclassing here lets
    // SkinProc see WM_NCCREATE.
    if (code == HCBT_CREATEWND) {
        auto* create = reinterpret_cast<CBT_CREATEWNDW*>(lParam);
        LPCWSTR cls = create->lpcs->lpszClass;
        // The class may be given as an atom, which is not a string and must not be read as one.
        if (cls && !IS_INTRESOURCE(cls) && std::u16string(cls) == u"#32768")
            previousProc = reinterpret_cast<WNDPROC>(
                SetWindowLongPtrW(reinterpret_cast<HWND>(wParam), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SkinProc)));
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

TEST_F(MenuLoop, PopupWindowsCanBeSubclassedFromTheCreationHook)
{
    skinned.clear();
    ncPaintArguments.clear();
    HHOOK hook = SetWindowsHookExW(WH_CBT, CbtHook, nullptr, GetCurrentThreadId());
    HMENU menu = FileMenu();
    MakeOwner();
    SIZE size{};
    RECT shown{};
    COLORREF frame = 0, inside = 0;
    // The popup prints its frame, background and client into a memory bitmap of its own size. The
    // bitmap is then sampled at row 1 in the middle and at 6 pixels in from the bottom-right
    // corner.
    TestDriver::QueueModalStep([&](HWND popup) {
        shown = TestDriver::ScreenRect(popup);
        size = SIZE{shown.right - shown.left, shown.bottom - shown.top};
        HDC screen = GetDC(nullptr);
        HDC dc = CreateCompatibleDC(screen);
        HBITMAP bitmap = CreateCompatibleBitmap(screen, size.cx, size.cy);
        HGDIOBJ old = SelectObject(dc, bitmap);
        SendMessageW(popup, WM_PRINT, reinterpret_cast<WPARAM>(dc), PRF_NONCLIENT | PRF_ERASEBKGND | PRF_CLIENT);
        frame = GetPixel(dc, size.cx / 2, 1);
        inside = GetPixel(dc, size.cx - 6, size.cy - 6);
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
        ReleaseDC(nullptr, screen);
        TestDriver::PressKey(VK_ESCAPE);
    });
    TrackPopupMenuEx(menu, TPM_RETURNCMD, 150, 150, owner_, nullptr);
    UnhookWindowsHookEx(hook);
    ASSERT_FALSE(skinned.empty());
    EXPECT_EQ(skinned.front(), WM_NCCREATE);
    for (UINT m : {WM_NCCALCSIZE, WM_WINDOWPOSCHANGING, WM_NCPAINT, WM_ERASEBKGND, WM_PAINT, WM_PRINT, WM_PRINTCLIENT})
        EXPECT_NE(std::find(skinned.begin(), skinned.end(), m), skinned.end()) << std::hex << m;
    ASSERT_FALSE(ncPaintArguments.empty());
    // WM_NCPAINT is given an update region rather than 1, the value meaning the whole window.
    EXPECT_GT(ncPaintArguments.front(), 1u); // a region, not the whole-window 1
    // The printed picture has the raised frame and the erased client area.
    EXPECT_EQ(frame, GetSysColor(COLOR_3DHILIGHT));
    EXPECT_EQ(inside, GetSysColor(COLOR_MENU));
    // The window keeps the 4 pixels the skin added.
    HMENU measure = FileMenu();
    // The hook is gone, so this popup of the same items is not widened. The skinned one was 4
    // larger in each direction.
    TestDriver::QueueModalStep([&](HWND popup) {
        RECT plain = TestDriver::ScreenRect(popup);
        EXPECT_EQ(size.cx, plain.right - plain.left + 4);
        EXPECT_EQ(size.cy, plain.bottom - plain.top + 4);
        EndMenu();
    });
    TrackPopupMenuEx(measure, TPM_RETURNCMD, 150, 150, owner_, nullptr);
    DestroyMenu(measure);
    DestroyMenu(menu);
}

class MenuBar : public MenuLoop {
protected:
    // "&File" (New 10, Exit 11) and "&Help" (About 20) on a window's bar.
    HWND MakeFramed()
    {
        // Chosen system commands are returned as handled, so SC_CLOSE does not close the window
        // under the test. SC_KEYMENU and SC_MOUSEMENU still reach default handling, which opens
        // the menus. The low four bits are masked off before comparing.
        HWND hwnd = MakeOwner([](HWND, UINT m, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
            // Commands chosen are recorded, not carried out; the menu commands run.
            if (m == WM_SYSCOMMAND && (wParam & 0xFFF0) != SC_KEYMENU && (wParam & 0xFFF0) != SC_MOUSEMENU)
                return 0;
            return std::nullopt;
        });
        // The popups belong to the bar, and TearDown destroys the bar after the window.
        bar_ = CreateMenu();
        HMENU file = CreatePopupMenu();
        AppendMenuW(file, MF_STRING, 10, u"&New\tCtrl+N");
        AppendMenuW(file, MF_STRING, 11, u"E&xit");
        HMENU help = CreatePopupMenu();
        AppendMenuW(help, MF_STRING, 20, u"&About");
        AppendMenuW(bar_, MF_POPUP, reinterpret_cast<UINT_PTR>(file), u"&File");
        AppendMenuW(bar_, MF_POPUP, reinterpret_cast<UINT_PTR>(help), u"&Help");
        SetMenu(hwnd, bar_);
        TestDriver::PumpUntilIdle();
        uitest::ClearLog();
        return hwnd;
    }
    void TearDown() override
    {
        MenuLoop::TearDown();
        DestroyMenu(bar_);
    }
    HMENU bar_ = nullptr;
};

TEST_F(MenuBar, KeysOpenTheBar)
{
    struct Case {
        const char* name;
        std::function<void()> keys;
        WPARAM command;
    };
    // Alt+H opens Help, whose Enter chooses About (20). Alt alone selects File, where Down twice
    // lands on Exit (11). F10 then Right moves to Help, and Down and Enter choose About. A letter
    // no bar item has, or two Escapes, choose nothing.
    const Case cases[] = {
        {"alt and a letter", [] {
             TestDriver::KeyDown(VK_MENU);
             TestDriver::PressKey('H');
             TestDriver::KeyUp(VK_MENU);
             TestDriver::PressKey(VK_RETURN);
         }, 20},
        {"alt alone, then down", [] {
             TestDriver::PressKey(VK_MENU);
             TestDriver::PressKey(VK_DOWN);
             TestDriver::PressKey(VK_DOWN);
             TestDriver::PressKey(VK_RETURN);
         }, 11},
        {"F10, right, down", [] {
             TestDriver::PressKey(VK_F10);
             TestDriver::PressKey(VK_RIGHT);
             TestDriver::PressKey(VK_DOWN);
             TestDriver::PressKey(VK_RETURN);
         }, 20},
        {"alt and a letter no item has", [] {
             TestDriver::KeyDown(VK_MENU);
             TestDriver::PressKey('Q');
             TestDriver::KeyUp(VK_MENU);
         }, 0},
        {"alt, then escape twice", [] {
             TestDriver::PressKey(VK_MENU);
             TestDriver::PressKey(VK_DOWN);
             TestDriver::PressKey(VK_ESCAPE);
             TestDriver::PressKey(VK_ESCAPE);
         }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeFramed();
        c.keys();
        TestDriver::PumpUntilIdle();
        EXPECT_EQ(CommandsReceived(), c.command ? std::vector<WPARAM>{c.command} : std::vector<WPARAM>{});
        EXPECT_TRUE(TestDriver::OpenMenus().empty());
        // Each case also leaves the first bar item without its highlight.
        EXPECT_EQ(GetMenuState(bar_, 0, MF_BYPOSITION) & MF_HILITE, 0u);
        DestroyWindow(owner_);
        owner_ = nullptr;
        // The bar is destroyed per round and set to null, because each round makes a new one.
        DestroyMenu(bar_);
        bar_ = nullptr;
    }
}

TEST_F(MenuBar, TheMouseOpensABarItemAndPicksFromItsPopup)
{
    MakeFramed();
    TestDriver::QueueModalStep([](HWND) {
        EXPECT_EQ(TestDriver::OpenMenus().size(), 1u);
        EXPECT_TRUE(TestDriver::PickMenuItemById(11));
    });
    // Clicking the first bar item opens File; the queued step picks Exit (11) from it.
    TestDriver::Click(TestDriver::MenuBarItemPoint(owner_, 0));
    TestDriver::PumpUntilIdle();
    EXPECT_EQ(CommandsReceived(), std::vector<WPARAM>{11});
    auto enters = OwnerMessages({WM_ENTERMENULOOP, WM_INITMENU, WM_EXITMENULOOP});
    ASSERT_EQ(enters.size(), 3u);
    // WM_ENTERMENULOOP carries FALSE for a bar loop, and WM_INITMENU names the bar.
    EXPECT_EQ(enters[0].wParam, static_cast<WPARAM>(FALSE));
    EXPECT_EQ(reinterpret_cast<HMENU>(enters[1].wParam), bar_);
    // Moving along the bar switches popups; clicking the open item again closes.
    TestDriver::QueueModalStep([this](HWND) { TestDriver::MoveMouse(TestDriver::MenuBarItemPoint(owner_, 1)); });
    // After the move to Help, its popup with About is open. Clicking Help again closes the loop
    // without a command, so only the earlier 11 remains.
    TestDriver::QueueModalStep([this](HWND) {
        auto items = TestDriver::MenuItems(TestDriver::OpenMenus().back());
        ASSERT_EQ(items.size(), 1u);
        EXPECT_EQ(items[0].id, 20u);
        TestDriver::Click(TestDriver::MenuBarItemPoint(owner_, 1));
    });
    TestDriver::Click(TestDriver::MenuBarItemPoint(owner_, 0));
    TestDriver::PumpUntilIdle();
    EXPECT_TRUE(TestDriver::OpenMenus().empty());
    EXPECT_EQ(CommandsReceived(), std::vector<WPARAM>{11});
}

TEST_F(MenuBar, TheSystemMenuSendsSysCommandsProgramIdsUnchanged)
{
    MakeFramed();
    HMENU system = GetSystemMenu(owner_, FALSE);
    AppendMenuW(system, MF_SEPARATOR, 0, nullptr);
    // A program's own id placed in the system menu is sent back unchanged as the WM_SYSCOMMAND
    // wParam.
    AppendMenuW(system, MF_STRING, 0x0110, u"&Dock");
    // Alt+Space, then the program's own item by its letter.
    TestDriver::KeyDown(VK_MENU);
    TestDriver::PressKey(VK_SPACE);
    TestDriver::KeyUp(VK_MENU);
    // Alt+Space opens the system menu through SC_KEYMENU, and 'd' then picks Dock by its mnemonic.
    TestDriver::TypeText(u"d");
    TestDriver::PumpUntilIdle();
    EXPECT_EQ(CommandsReceived(WM_SYSCOMMAND), (std::vector<WPARAM>{SC_KEYMENU, 0x0110}));
    auto inits = OwnerMessages({WM_INITMENUPOPUP});
    ASSERT_EQ(inits.size(), 1u);
    EXPECT_EQ(reinterpret_cast<HMENU>(inits[0].wParam), system);
    EXPECT_EQ(HIWORD(inits[0].lParam), 1); // the system menu
    // The icon: a click opens it below the icon, with Maximize and Restore as the window is.
    uitest::ClearLog();
    RECT icon{};
    ASSERT_TRUE(platform::ui::CaptionButtonRect(owner_, HTSYSMENU, &icon));
    TestDriver::QueueModalStep([](HWND popup) {
        for (auto& item : TestDriver::MenuItems(popup)) {
            // The window is neither maximized nor minimized, so Restore is grayed and Maximize
            // enabled.
            if (item.id == SC_RESTORE) {
                EXPECT_EQ(item.state & MF_GRAYED, MF_GRAYED);
            }
            if (item.id == SC_MAXIMIZE) {
                EXPECT_EQ(item.state & MF_GRAYED, 0u);
            }
        }
        EXPECT_TRUE(TestDriver::PickMenuItemById(SC_CLOSE));
    });
    TestDriver::Click(POINT{(icon.left + icon.right) / 2, (icon.top + icon.bottom) / 2});
    TestDriver::PumpUntilIdle();
    auto commands = CommandsReceived(WM_SYSCOMMAND);
    ASSERT_FALSE(commands.empty());
    // SC_CLOSE is recorded but not carried out, because the handler answers it.
    EXPECT_EQ(commands.back(), SC_CLOSE);
    // A second press on the icon soon after is the double click that closes the window.
    uitest::ClearLog();
    POINT iconCentre{(icon.left + icon.right) / 2, (icon.top + icon.bottom) / 2};
    // The second click on the icon lands while the system menu opened by the first is still
    // showing. The pair closes the menu and sends SC_CLOSE after SC_MOUSEMENU + HTSYSMENU.
    TestDriver::QueueModalStep([iconCentre](HWND) { TestDriver::Click(iconCentre); });
    TestDriver::Click(iconCentre);
    TestDriver::PumpUntilIdle();
    EXPECT_TRUE(TestDriver::OpenMenus().empty());
    EXPECT_EQ(CommandsReceived(WM_SYSCOMMAND), (std::vector<WPARAM>{SC_MOUSEMENU + HTSYSMENU, SC_CLOSE}));
    // The caption's right button.
    uitest::ClearLog();
    RECT caption{};
    ASSERT_TRUE(platform::ui::CaptionRect(owner_, &caption));
    POINT inCaption{(caption.left + caption.right) / 2, (caption.top + caption.bottom) / 2};
    TestDriver::QueueModalStep([inCaption](HWND popup) {
        // A right click in the caption opens the system menu with its left edge at the click.
        EXPECT_EQ(TestDriver::ScreenRect(popup).left, inCaption.x);
        EXPECT_TRUE(TestDriver::PickMenuItemById(0x0110));
    });
    TestDriver::Click(inCaption, WM_RBUTTONDOWN);
    TestDriver::PumpUntilIdle();
    EXPECT_EQ(CommandsReceived(WM_SYSCOMMAND), std::vector<WPARAM>{0x0110});
}

} // namespace
