// The HMENU calls and menu templates.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/user/User.h"
#include "tests/user/UiTestSupport.h"

namespace {

// The buffer is zero-filled, so a failed lookup gives an empty string. Text longer than the
// 128-unit buffer is not returned whole.
std::u16string StringOf(HMENU menu, UINT item, UINT flags)
{
    WCHAR buffer[128] = {};
    GetMenuStringW(menu, item, buffer, 128, flags);
    return buffer;
}

// Template bytes: a header, then items (a popup item has no id word).
struct TemplateBuilder {
    // The four header bytes are two words. The first is the layout version, where 0 is the
    // standard layout and a 1 is refused. The second is the offset to the items, and a value past
    // the data is refused.
    std::vector<std::uint8_t> bytes{0, 0, 0, 0};
    TemplateBuilder& Word(WORD w)
    {
        // Words are stored little-endian: 0x1234 becomes the bytes 0x34 then 0x12.
        bytes.push_back(static_cast<std::uint8_t>(w & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(w >> 8));
        return *this;
    }
    // Each UTF-16 unit becomes one word, followed by a zero word. An empty text is just that zero
    // word, and with id 0 it is read back as a separator.
    TemplateBuilder& Text(std::u16string_view text)
    {
        for (char16_t c : text)
            Word(c);
        return Word(0);
    }
    // The items added after a popup belong to it until one carrying MF_END, which closes that
    // popup's list.
    TemplateBuilder& Popup(WORD flags, std::u16string_view text) { return Word(flags | MF_POPUP).Text(text); }
    // For example, Item(0, 100, u"&New") adds 2 + 2 + (4 + 1) * 2 = 14 bytes.
    TemplateBuilder& Item(WORD flags, WORD id, std::u16string_view text) { return Word(flags).Word(id).Text(text); }
};

// Fifty handles are made, alternating bar and popup menus. Every handle value must lie above
// 0xFFFF so it cannot be mistaken for a 16-bit command id. It must also come back unchanged after
// being cut to a 32-bit UINT.
TEST(Menus, HandlesLieAboveTheCommandRangeAndSurviveA32BitId)
{
    std::vector<HMENU> made;
    for (int i = 0; i < 50; ++i)
        made.push_back(i % 2 ? CreateMenu() : CreatePopupMenu());
    for (HMENU menu : made) {
        auto value = reinterpret_cast<std::uintptr_t>(menu);
        EXPECT_GT(value, 0xFFFFu);
        UINT asId = static_cast<UINT>(value);
        EXPECT_EQ(reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(asId)), menu);
    }
    // A sub-menu kept as a command id is found again as a menu.
    HMENU bar = made[1];
    // made[1] came from CreateMenu (odd i) and made[0] from CreatePopupMenu.
    ASSERT_TRUE(AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(made[0]), u"&File"));
    // The sub-menu handle is narrowed to a UINT the way a command id would be stored.
    UINT kept = static_cast<UINT>(reinterpret_cast<UINT_PTR>(GetSubMenu(bar, 0)));
    EXPECT_TRUE(IsMenu(reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kept))));
    for (HMENU menu : made)
        DestroyMenu(menu);
}

TEST(Menus, DestroyingTwiceOrAnUnknownHandleFailsQuietly)
{
    // The bar owns file after the append, so destroying the bar must take file with it.
    HMENU bar = CreateMenu();
    HMENU file = CreatePopupMenu();
    AppendMenuW(file, MF_STRING, 100, u"&New");
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), u"&File");
    EXPECT_TRUE(DestroyMenu(bar));
    EXPECT_FALSE(IsMenu(file)); // the sub-menu went with it
    // Each later call on a destroyed, null or unknown handle fails without further effect: FALSE,
    // or -1 for the count.
    EXPECT_FALSE(DestroyMenu(bar));
    EXPECT_FALSE(DestroyMenu(file));
    EXPECT_FALSE(DestroyMenu(nullptr));
    EXPECT_FALSE(DestroyMenu(reinterpret_cast<HMENU>(std::uintptr_t{0x7FFF1230})));
    EXPECT_EQ(GetMenuItemCount(bar), -1);
    EXPECT_FALSE(AppendMenuW(bar, MF_STRING, 1, u"x"));
}

TEST(Menus, ItemsAreAddedFoundAndChanged)
{
    HMENU menu = CreatePopupMenu();
    HMENU sub = CreatePopupMenu();
    // The text after the tab is kept as part of the item string.
    ASSERT_TRUE(AppendMenuW(menu, MF_STRING, 10, u"&Open\tCtrl+O"));
    ASSERT_TRUE(AppendMenuW(menu, MF_SEPARATOR, 0, nullptr));
    ASSERT_TRUE(AppendMenuW(menu, MF_POPUP | MF_GRAYED, reinterpret_cast<UINT_PTR>(sub), u"&Recent"));
    ASSERT_TRUE(AppendMenuW(sub, MF_STRING, 30, u"one"));
    ASSERT_TRUE(AppendMenuW(sub, MF_STRING, 31, u"two"));
    // MF_BYCOMMAND inserts before the item with id 10, so the order becomes New(9), Open(10),
    // separator, Recent, then Exit(40) from the next line.
    ASSERT_TRUE(InsertMenuW(menu, 10, MF_BYCOMMAND | MF_STRING, 9, u"&New")); // before the command 10
    ASSERT_TRUE(InsertMenuW(menu, 99, MF_BYPOSITION | MF_STRING, 40, u"E&xit")); // past the end appends

    EXPECT_EQ(GetMenuItemCount(menu), 5);
    EXPECT_EQ(StringOf(menu, 0, MF_BYPOSITION), u"&New");
    EXPECT_EQ(StringOf(menu, 4, MF_BYPOSITION), u"E&xit");
    EXPECT_EQ(StringOf(menu, 31, MF_BYCOMMAND), u"two"); // found in the sub-menu
    EXPECT_EQ(GetMenuItemID(menu, 1), 10u);
    // Position 3 is the Recent popup, which has no command id. Position 7 is past the five items.
    EXPECT_EQ(GetMenuItemID(menu, 3), static_cast<UINT>(-1)); // a popup has no command
    EXPECT_EQ(GetMenuItemID(menu, 7), static_cast<UINT>(-1));
    EXPECT_EQ(GetSubMenu(menu, 3), sub);
    EXPECT_EQ(GetSubMenu(menu, 1), nullptr);
    EXPECT_EQ(GetMenuState(menu, 2, MF_BYPOSITION), MF_SEPARATOR);
    // For a popup the high byte of the state holds its sub-menu's item count: two items ("one",
    // "two") give 2 << 8.
    EXPECT_EQ(GetMenuState(menu, 3, MF_BYPOSITION), (2u << 8) | MF_POPUP | MF_GRAYED);
    EXPECT_EQ(GetMenuState(menu, 77, MF_BYCOMMAND), static_cast<UINT>(-1));

    // EnableMenuItem and CheckMenuItem return the previous state, or -1 when no item matches.
    EXPECT_EQ(EnableMenuItem(menu, 10, MF_BYCOMMAND | MF_GRAYED), MF_ENABLED);
    EXPECT_EQ(EnableMenuItem(menu, 10, MF_BYCOMMAND | MF_ENABLED), MF_GRAYED);
    EXPECT_EQ(EnableMenuItem(menu, 77, MF_BYCOMMAND | MF_GRAYED), static_cast<DWORD>(-1));
    // Command 30 lives in sub, and the by-command search through menu still reaches it.
    EXPECT_EQ(CheckMenuItem(menu, 30, MF_BYCOMMAND | MF_CHECKED), MF_UNCHECKED);
    EXPECT_EQ(GetMenuState(sub, 30, MF_BYCOMMAND), MF_CHECKED);
    EXPECT_EQ(CheckMenuItem(menu, 30, MF_BYCOMMAND | MF_UNCHECKED), MF_CHECKED);

    // RemoveMenu only detaches the popup and leaves sub alive. DeleteMenu on the re-inserted popup
    // destroys it.
    EXPECT_TRUE(RemoveMenu(menu, 3, MF_BYPOSITION)); // keeps the sub-menu
    EXPECT_TRUE(IsMenu(sub));
    EXPECT_TRUE(InsertMenuW(menu, 3, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(sub), u"&Recent"));
    EXPECT_TRUE(DeleteMenu(menu, 3, MF_BYPOSITION)); // destroys it
    EXPECT_FALSE(IsMenu(sub));
    // No item has command id 3, so a by-command delete of 3 fails.
    EXPECT_FALSE(DeleteMenu(menu, 3, MF_BYCOMMAND));
    // What is left is New, Open, the separator and Exit.
    EXPECT_EQ(GetMenuItemCount(menu), 4);
    DestroyMenu(menu);
}

TEST(Menus, ModifyByCommandSearchesSubMenusDepthFirst)
{
    // The command 7 is in the first sub-menu, in the second and at the top after both.
    HMENU menu = CreatePopupMenu();
    HMENU first = CreatePopupMenu();
    HMENU deeper = CreatePopupMenu();
    HMENU second = CreatePopupMenu();
    // The tree is menu → [first → [six(6), deeper → [deep(7)]], second → [second(7)], top(7)].
    AppendMenuW(deeper, MF_STRING, 7, u"deep");
    AppendMenuW(first, MF_STRING, 6, u"six");
    AppendMenuW(first, MF_POPUP, reinterpret_cast<UINT_PTR>(deeper), u"deeper");
    AppendMenuW(second, MF_STRING, 7, u"second");
    AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(first), u"first");
    AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(second), u"second");
    AppendMenuW(menu, MF_STRING, 7, u"top");

    // The search descends into first and then deeper before trying second or the top-level item.
    // The deepest 7 is therefore changed, and it now carries id 70 and MF_CHECKED (MF_STRING adds
    // no state bits).
    ASSERT_TRUE(ModifyMenuW(menu, 7, MF_BYCOMMAND | MF_STRING | MF_CHECKED, 70, u"changed"));
    EXPECT_EQ(StringOf(deeper, 0, MF_BYPOSITION), u"changed");
    EXPECT_EQ(GetMenuItemID(deeper, 0), 70u);
    EXPECT_EQ(GetMenuState(deeper, 0, MF_BYPOSITION), MF_CHECKED);
    EXPECT_EQ(StringOf(second, 0, MF_BYPOSITION), u"second");
    EXPECT_EQ(StringOf(menu, 2, MF_BYPOSITION), u"top");
    // The next one by command is now the second sub-menu's.
    ASSERT_TRUE(ModifyMenuW(menu, 7, MF_BYCOMMAND | MF_STRING, 71, u"next"));
    EXPECT_EQ(StringOf(second, 0, MF_BYPOSITION), u"next");
    EXPECT_FALSE(ModifyMenuW(menu, 99, MF_BYCOMMAND | MF_STRING, 1, u"none"));
    // A popup turned into text by position with its own sub-menu keeps that sub-menu.
    ASSERT_TRUE(ModifyMenuW(menu, 0, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(first), u"First"));
    EXPECT_TRUE(IsMenu(first));
    EXPECT_EQ(GetSubMenu(menu, 0), first);
    DestroyMenu(menu);
}

TEST(Menus, MenusCannotContainThemselves)
{
    HMENU outer = CreatePopupMenu();
    HMENU inner = CreatePopupMenu();
    ASSERT_TRUE(AppendMenuW(outer, MF_POPUP, reinterpret_cast<UINT_PTR>(inner), u"inner"));
    // inner already sits under outer, so putting outer under inner would make a loop. A menu under
    // itself is refused the same way.
    EXPECT_FALSE(AppendMenuW(inner, MF_POPUP, reinterpret_cast<UINT_PTR>(outer), u"loop"));
    EXPECT_FALSE(AppendMenuW(outer, MF_POPUP, reinterpret_cast<UINT_PTR>(outer), u"self"));
    AppendMenuW(inner, MF_STRING, 5, u"five");
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_SUBMENU;
    info.hSubMenu = outer;
    // MIIM_SUBMENU goes through the same check as AppendMenuW and ModifyMenuW.
    EXPECT_FALSE(SetMenuItemInfoW(inner, 0, TRUE, &info));
    info.hSubMenu = inner; // the sub-menu it already has
    // Setting the sub-menu an item already has is allowed.
    EXPECT_TRUE(SetMenuItemInfoW(outer, 0, TRUE, &info));
    EXPECT_FALSE(ModifyMenuW(inner, 5, MF_BYCOMMAND | MF_POPUP, reinterpret_cast<UINT_PTR>(outer), u"loop"));
    // The by-command search over outer still ends, with -1, after the refused changes.
    EXPECT_EQ(GetMenuState(outer, 99, MF_BYCOMMAND), static_cast<UINT>(-1));
    // inner goes with outer because it is outer's sub-menu.
    DestroyMenu(outer);
}

TEST(Menus, ItemInfoCarriesCheckedBitmapDataTypeAndState)
{
    HMENU menu = CreatePopupMenu();
    auto dot = reinterpret_cast<HBITMAP>(std::uintptr_t{0x4321});
    // For an owner-drawn item the pointer passed as text is stored as the item data, as the
    // read-back at dwItemData shows.
    AppendMenuW(menu, MF_OWNERDRAW, 5, reinterpret_cast<LPCWSTR>(std::uintptr_t{0xABCD}));
    AppendMenuW(menu, MF_STRING, 6, u"&Radio");
    // Only the checked bitmap is given; the unchecked one stays null.
    ASSERT_TRUE(SetMenuItemBitmaps(menu, 6, MF_BYCOMMAND, nullptr, dot));
    // Items 5 to 6 form the radio group: item 6 is checked and marked MFT_RADIOCHECK, and item 5
    // is left unchecked.
    ASSERT_TRUE(CheckMenuRadioItem(menu, 5, 6, 6, MF_BYCOMMAND));

    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_DATA | MIIM_FTYPE | MIIM_STATE | MIIM_ID;
    ASSERT_TRUE(GetMenuItemInfoW(menu, 0, TRUE, &info));
    EXPECT_EQ(info.dwItemData, 0xABCDu);
    EXPECT_EQ(info.fType, MFT_OWNERDRAW);
    EXPECT_EQ(info.fState & MFS_CHECKED, 0u);
    EXPECT_EQ(info.wID, 5u);

    WCHAR text[8];
    info = MENUITEMINFOW{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_CHECKMARKS | MIIM_STATE | MIIM_FTYPE | MIIM_STRING;
    // The buffer holds 8 units, but cch limits the copy to 4.
    info.dwTypeData = text;
    info.cch = 4; // room for three characters and the zero
    // FALSE selects by command, so 6 is the command id and not a position.
    ASSERT_TRUE(GetMenuItemInfoW(menu, 6, FALSE, &info));
    EXPECT_EQ(info.hbmpChecked, dot);
    EXPECT_EQ(info.fState & MFS_CHECKED, MFS_CHECKED);
    EXPECT_EQ(info.fType & MFT_RADIOCHECK, MFT_RADIOCHECK);
    EXPECT_EQ(std::u16string(text), u"&Ra");
    // On return cch holds the number of characters copied, without the zero.
    EXPECT_EQ(info.cch, 3u);

    MENUITEMINFOW change{};
    change.cbSize = sizeof change;
    change.fMask = MIIM_DATA | MIIM_STATE | MIIM_STRING;
    change.dwItemData = 77;
    change.fState = MFS_GRAYED;
    change.dwTypeData = const_cast<LPWSTR>(u"&Other");
    // By position, index 1 is the "&Radio" item.
    ASSERT_TRUE(SetMenuItemInfoW(menu, 1, TRUE, &change));
    EXPECT_EQ(GetMenuState(menu, 1, MF_BYPOSITION) & MF_GRAYED, MF_GRAYED);
    EXPECT_EQ(StringOf(menu, 1, MF_BYPOSITION), u"&Other");

    MENUITEMINFOW inserted{};
    inserted.cbSize = sizeof inserted;
    inserted.fMask = MIIM_ID | MIIM_STRING | MIIM_DATA;
    inserted.wID = 4;
    inserted.dwItemData = 9;
    inserted.dwTypeData = const_cast<LPWSTR>(u"first");
    // Inserting at position 0 shifts the two existing items to positions 1 and 2.
    ASSERT_TRUE(InsertMenuItemW(menu, 0, TRUE, &inserted));
    EXPECT_EQ(GetMenuItemID(menu, 0), 4u);
    MENUITEMINFOW bad{};
    bad.cbSize = 3;
    // A cbSize that does not match the structure is refused. Position 9 is past the three items.
    EXPECT_FALSE(GetMenuItemInfoW(menu, 0, TRUE, &bad));
    EXPECT_FALSE(GetMenuItemInfoW(menu, 9, TRUE, &info));
    DestroyMenu(menu);
}

TEST(Menus, TheMenuBarBelongsToTopLevelWindows)
{
    HWND top = uitest::Make(WS_OVERLAPPEDWINDOW, nullptr, {10, 10, 300, 200}, u"Top");
    HWND child = uitest::Make(WS_CHILD | WS_VISIBLE, top, {0, 0, 50, 50});
    RECT before{};
    GetClientRect(top, &before);
    HMENU bar = CreateMenu();
    AppendMenuW(bar, MF_STRING, 1, u"&File");
    // Attaching a bar to a top-level window takes one menu-bar height, SM_CYMENU, off the bottom
    // of its client area.
    EXPECT_TRUE(SetMenu(top, bar));
    EXPECT_EQ(GetMenu(top), bar);
    RECT after{};
    GetClientRect(top, &after);
    EXPECT_EQ(before.bottom - after.bottom, GetSystemMetrics(SM_CYMENU));
    // A child window cannot hold a bar, and an unknown handle is refused; both leave the current
    // menu as it was.
    EXPECT_FALSE(SetMenu(child, bar));
    EXPECT_FALSE(SetMenu(top, reinterpret_cast<HMENU>(std::uintptr_t{0x7FFF1230})));
    EXPECT_EQ(GetMenu(child), nullptr);
    EXPECT_TRUE(DrawMenuBar(top));
    // Detaching restores the client height. The bar is no longer attached, so the test frees it
    // itself.
    EXPECT_TRUE(SetMenu(top, nullptr));
    GetClientRect(top, &after);
    EXPECT_EQ(after.bottom, before.bottom);
    DestroyWindow(top);
    DestroyMenu(bar);
}

TEST(Menus, SystemMenuIsAWindowsOwnCopyUntilReset)
{
    HWND top = uitest::Make(WS_OVERLAPPEDWINDOW, nullptr, {10, 10, 300, 200}, u"Top");
    // A captioned popup with WS_SYSMENU but no sizing or min/max styles gets the short system
    // menu.
    HWND dialog = uitest::Make(WS_POPUP | WS_CAPTION | WS_SYSMENU, nullptr, {10, 10, 300, 200}, u"Dialog");
    // FALSE returns the window's own copy, and the same handle on each call.
    HMENU menu = GetSystemMenu(top, FALSE);
    ASSERT_TRUE(IsMenu(menu));
    EXPECT_EQ(GetSystemMenu(top, FALSE), menu);
    std::vector<UINT> ids;
    for (int i = 0; i < GetMenuItemCount(menu); ++i)
        ids.push_back(GetMenuItemID(menu, i));
    // The 0 is the separator, which has no command id.
    EXPECT_EQ(ids, (std::vector<UINT>{SC_RESTORE, SC_MOVE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE, 0, SC_CLOSE}));
    EXPECT_EQ(StringOf(menu, SC_CLOSE, MF_BYCOMMAND), u"&Close\tAlt+F4");
    HMENU small = GetSystemMenu(dialog, FALSE);
    EXPECT_EQ(GetMenuItemCount(small), 3); // Move, a separator, Close

    ASSERT_TRUE(DeleteMenu(menu, SC_MAXIMIZE, MF_BYCOMMAND));
    ASSERT_TRUE(AppendMenuW(menu, MF_STRING, 0x0110, u"&Dock"));
    // TRUE throws away the edited copy, returns null and destroys that menu.
    EXPECT_EQ(GetSystemMenu(top, TRUE), nullptr);
    EXPECT_FALSE(IsMenu(menu));
    // The next FALSE builds a fresh default copy: seven items, without the delete and the appended
    // &Dock.
    HMENU fresh = GetSystemMenu(top, FALSE);
    EXPECT_NE(fresh, menu);
    EXPECT_EQ(GetMenuItemCount(fresh), 7);
    EXPECT_EQ(GetMenuState(fresh, 0x0110, MF_BYCOMMAND), static_cast<UINT>(-1));
    DestroyWindow(top);
    DestroyWindow(dialog);
}

TEST(MenuTemplates, ItemsLevelsAndSeparatorsAreRead)
{
    TemplateBuilder t;
    // MF_END on Exit closes the File list. MF_END on the Help popup ends the top level, and its
    // own item closes Help's list.
    t.Popup(0, u"&File").Item(0, 100, u"&New\tCtrl+N").Item(0, 0, u"").Item(MF_GRAYED | MF_END, 101, u"E&xit");
    t.Popup(MF_END, u"&Help").Item(MF_CHECKED | MF_END, 200, u"&About");
    HMENU menu = LoadMenuIndirectW(reinterpret_cast<const MENUTEMPLATEW*>(t.bytes.data()));
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(GetMenuItemCount(menu), 2);
    HMENU file = GetSubMenu(menu, 0);
    HMENU help = GetSubMenu(menu, 1);
    EXPECT_EQ(StringOf(menu, 0, MF_BYPOSITION), u"&File");
    EXPECT_EQ(StringOf(menu, 1, MF_BYPOSITION), u"&Help");
    ASSERT_EQ(GetMenuItemCount(file), 3);
    EXPECT_EQ(GetMenuItemID(file, 0), 100u);
    EXPECT_EQ(StringOf(file, 0, MF_BYPOSITION), u"&New\tCtrl+N");
    EXPECT_EQ(GetMenuState(file, 1, MF_BYPOSITION), MF_SEPARATOR);
    // MF_END only shapes the reading and is not left in the item state.
    EXPECT_EQ(GetMenuState(file, 101, MF_BYCOMMAND), MF_GRAYED); // MF_END is not kept
    EXPECT_EQ(GetMenuState(help, 200, MF_BYCOMMAND), MF_CHECKED);
    DestroyMenu(menu);
}

TEST(MenuTemplates, BadTemplatesAreReadWithinTheirSize)
{
    TemplateBuilder whole;
    // The sizes are header 4, popup 14, &New 14, E&xit 16 and &Last 16, 64 bytes in all.
    whole.Popup(0, u"&File").Item(0, 100, u"&New").Item(MF_END, 101, u"E&xit");
    whole.Item(MF_END, 5, u"&Last");
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        bool built;
        int topItems;
    };
    // This copies the first n bytes of whole. The cast is only for the iterator arithmetic.
    auto cut = [&](std::size_t n) { return std::vector<std::uint8_t>(whole.bytes.begin(), whole.bytes.begin() + static_cast<long>(n)); };
    TemplateBuilder noEnd;
    noEnd.Item(0, 1, u"one").Item(0, 2, u"two");
    TemplateBuilder extended;
    extended.bytes[0] = 1; // the extended layout is not read
    TemplateBuilder farOffset;
    farOffset.bytes[2] = 0xFF;
    // cut(20) stops inside &New (bytes 18 to 31), so the File popup survives and only its items
    // are lost. cut(61) loses the &Last item, leaving one top-level item. Without any MF_END,
    // reading stops at the end of the given size.
    std::vector<Case> cases = {
        {"whole", whole.bytes, true, 2},
        {"no MF_END at all", noEnd.bytes, true, 2},
        {"cut inside the last text", cut(whole.bytes.size() - 3), true, 1},
        {"cut inside the popup", cut(20), true, 1},
        {"header only", cut(4), true, 0},
        {"half a header", cut(3), false, 0},
        {"empty", {}, false, 0},
        {"extended layout", extended.bytes, false, 0},
        {"offset past the end", farOffset.bytes, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HMENU menu = platform::ui::LoadMenuTemplate(c.bytes.data(), c.bytes.size());
        EXPECT_EQ(menu != nullptr, c.built);
        if (menu) {
            EXPECT_EQ(GetMenuItemCount(menu), c.topItems);
            DestroyMenu(menu);
        }
    }
}

TEST(MenuTemplates, LoadMenuByNameGoesThroughTheResourceSource)
{
    // The find callback is captureless, so the bytes live in a static. They are rebuilt on each
    // run so a repeated test does not append to the previous bytes.
    static TemplateBuilder stored;
    stored = TemplateBuilder{};
    stored.Item(MF_END, 42, u"&Only");
    platform::ui::MenuResourceSource source;
    source.find = [](HINSTANCE, LPCWSTR name, const void** bytes, std::size_t* size) {
        // Only the integer resource id 128 is found; any string name or other id reports not
        // found.
        if (!IS_INTRESOURCE(name) || reinterpret_cast<std::uintptr_t>(name) != 128)
            return false;
        *bytes = stored.bytes.data();
        *size = stored.bytes.size();
        return true;
    };
    platform::ui::SetMenuResourceSource(source);
    HMENU menu = LoadMenuW(nullptr, MAKEINTRESOURCEW(128));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(GetMenuItemID(menu, 0), 42u);
    EXPECT_EQ(LoadMenuW(nullptr, MAKEINTRESOURCEW(129)), nullptr);
    // Once the source is cleared, even id 128 can no longer be loaded.
    platform::ui::SetMenuResourceSource({});
    EXPECT_EQ(LoadMenuW(nullptr, MAKEINTRESOURCEW(128)), nullptr);
    DestroyMenu(menu);
}

} // namespace
