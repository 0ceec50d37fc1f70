/*
 * Tests how CIconMenu turns the menu template and a toolbar into owner-drawn items. Top-level
 * items stay as text, while each popup item becomes owner-drawn with its own data object. Toolbar
 * images are matched to commands in a process-wide image list, mnemonic keys are answered from the
 * item data, and accelerator text is padded so it lines up. Other tests cover item sizes in each
 * look, how the drawing style follows the version and theme registry value, the rounding and range
 * handling of the colour blends, and destroying a menu twice.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "IconMenuFixture.h"
#include "resource.h"
#include "platform/base/EnvironmentProfile.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/ImageList.h"
#include "platform/gdi/SystemFonts.h"
#include "platform/gdi/TextDrawing.h"
#include "platform/registry/Registry.h"
#include "platform/user/Menus.h"

namespace icontest {
namespace {

// The item's type, sub-menu and owner-draw value as the menu keeps them.
MENUITEMINFOW ItemInfo(HMENU menu, UINT item, BOOL byPosition)
{
    // Asks only for data, type and sub-menu; byPosition decides whether item is a position or a
    // command id.
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_DATA | MIIM_FTYPE | MIIM_SUBMENU;
    EXPECT_TRUE(GetMenuItemInfoW(menu, item, byPosition, &info)) << item;
    return info;
}

// Gives "<missing>" for null data, so a failed lookup shows up in the comparison rather than
// crashing the test.
CString TextOf(CIconMenuData* data) { return data ? data->m_Text : CString(u"<missing>"); }

// The template keeps three plain-text top-level items, each with a sub-menu, while all four View
// items (checked, grayed, separator, sub-menu) are owner-drawn and carry a pointer to their own
// CIconMenuData; loading resource 999 fails.
TEST_F(IconMenuTest, TemplateBecomesTopLevelTextWithOwnerDrawnPopups)
{
    auto menu = LoadMainMenu(false);
    ASSERT_EQ(::GetMenuItemCount(menu->m_hMenu), 3);
    WCHAR text[64]{};
    ::GetMenuStringW(menu->m_hMenu, 2, text, 64, MF_BYPOSITION);
    EXPECT_EQ(CString(text), CString(u"&Options"));
    for (int position = 0; position < 3; ++position) {
        MENUITEMINFOW top = ItemInfo(menu->m_hMenu, position, TRUE);
        EXPECT_FALSE(top.fType & MFT_OWNERDRAW) << position;
        EXPECT_NE(top.hSubMenu, nullptr) << position;
    }

    CIconMenu* view = SubMenu(*menu, 1);
    ASSERT_TRUE(view);
    ASSERT_EQ(view->GetItemDataCount(), 4);
    EXPECT_TRUE(view->GetItemData(0)->m_Flags & MF_CHECKED);
    EXPECT_TRUE(view->GetItemData(1)->m_Flags & MF_GRAYED);
    EXPECT_TRUE(view->GetItemData(2)->m_Flags & MF_SEPARATOR);
    EXPECT_TRUE(view->GetItemData(3)->m_Flags & MF_POPUP);
    for (int position = 0; position < 4; ++position) {
        MENUITEMINFOW info = ItemInfo(view->m_hMenu, position, TRUE);
        EXPECT_TRUE(info.fType & MFT_OWNERDRAW) << position;
        EXPECT_EQ(info.dwItemData, reinterpret_cast<ULONG_PTR>(view->GetItemData(position))) << position;
    }
    // Sub-menu handles are this class's, never small enough to pass for a command id.
    HMENU more = ::GetSubMenu(view->m_hMenu, 3);
    EXPECT_TRUE(CIconMenu::IsOwnedMenuHandle(more));
    EXPECT_GE(reinterpret_cast<UINT_PTR>(more), 0x10000u);
    // The top-level handle is not counted as an owned sub-menu handle.
    EXPECT_FALSE(CIconMenu::IsOwnedMenuHandle(menu->m_hMenu));
    EXPECT_FALSE(CIconMenu().LoadMenu(999));
}

// The shared images belong to the process, so each look is checked in a test of its own.
void CheckToolbarImages(IconMenuTest* test, Look look)
{
    {
        test->UseLook(look);
        auto menu = test->LoadMainMenu();
        CIconMenu* file = IconMenuTest::SubMenu(*menu, 0);
        CIconMenu* view = IconMenuTest::SubMenu(*menu, 1);
        CIconMenu* more = IconMenuTest::SubMenu(*view, 3);
        // Entry i is the command id of image i in the shared list, so the list of ids and the
        // image list grow together.
        const auto& ids = CIconMenu::SharedImageIds();
        auto imageOf = [&](CIconMenu* m, UINT id) {
            CIconMenuData* data = IconMenuTest::DataOf(*m, id);
            // -2 marks an item that was not found, keeping it apart from -1, which means the item
            // has no image.
            return data ? data->m_ImageIndex : -2;
        };
        // The first button's image number is 0 and still counts as an image.
        ASSERT_GE(imageOf(file, ID_FILE_WIZARD), 0);
        EXPECT_EQ(ids[imageOf(file, ID_FILE_WIZARD)], UINT(ID_FILE_WIZARD));
        // A command in two sub-menus has the same image in both.
        EXPECT_EQ(imageOf(file, ID_FILE_RUN), imageOf(more, ID_FILE_RUN));
        EXPECT_GE(imageOf(more, ID_FILE_RUN), 0);
        EXPECT_EQ(imageOf(file, ID_APP_EXIT), -1);
        EXPECT_EQ(imageOf(more, ID_VIEW_DETAILS), -1);
        // The XP look keeps three variants after each image.
        auto copies = std::count(ids.begin(), ids.end(), UINT(ID_VIEW_LOG));
        // Classic keeps one image per command; XP keeps the image plus three variants, four
        // entries in all.
        EXPECT_EQ(copies, look == Look::XP ? 4 : 1);
        // Loading again replaces the images rather than adding more.
        int count = ImageList_GetImageCount(CIconMenu::SharedImages());
        std::size_t idCount = ids.size();
        EXPECT_TRUE(menu->LoadToolbar(139));
        EXPECT_EQ(ImageList_GetImageCount(CIconMenu::SharedImages()), count);
        EXPECT_EQ(ids.size(), idCount);
        // Every image has exactly one id entry.
        EXPECT_EQ(static_cast<std::size_t>(count), idCount);
    }
}

TEST_F(IconMenuTest, ToolbarImagesFollowTheirCommandsClassic) { CheckToolbarImages(this, Look::Classic); }

TEST_F(IconMenuTest, ToolbarImagesFollowTheirCommandsXP) { CheckToolbarImages(this, Look::XP); }

// ID_FILE_RUN appears both in File and in View > More. Looking it up by command id in each menu
// must give that menu's own data object, and the two objects must differ even though their image
// is the same.
TEST_F(IconMenuTest, CommandInTwoSubMenusKeepsEachItemsOwnData)
{
    auto menu = LoadMainMenu();
    CIconMenu* file = SubMenu(*menu, 0);
    CIconMenu* more = SubMenu(*SubMenu(*menu, 1), 3);
    for (CIconMenu* holder : {file, more}) {
        MENUITEMINFOW info = ItemInfo(holder->m_hMenu, ID_FILE_RUN, FALSE);
        EXPECT_TRUE(info.fType & MFT_OWNERDRAW);
        EXPECT_EQ(info.dwItemData, reinterpret_cast<ULONG_PTR>(DataOf(*holder, ID_FILE_RUN)));
    }
    EXPECT_NE(DataOf(*file, ID_FILE_RUN), DataOf(*more, ID_FILE_RUN));
}

TEST_F(IconMenuTest, MissingToolbarPartsLeaveTheMenuAsItWas)
{
    auto menu = LoadMainMenu(false);
    EXPECT_FALSE(menu->LoadToolbar(140)); // record without its bitmap
    EXPECT_FALSE(menu->LoadToolbar(999));
    // After the failed loads the wizard command, which gets image 0 when toolbar 139 loads, still
    // has -1.
    EXPECT_EQ(DataOf(*SubMenu(*menu, 0), ID_FILE_WIZARD)->m_ImageIndex, -1);
}

TEST_F(IconMenuTest, MenuCharacterAnswersTheItemItUnderlines)
{
    auto menu = LoadMainMenu();
    struct Case {
        int popup;
        UINT character;
        UINT flags;
        LRESULT answer;
    };
    // Each answer is a WM_MENUCHAR result: high word 2 (execute) with the low word holding the
    // matching item's position, so 0x20001 means position 1; 0 means no match or a call without
    // MF_POPUP.
    const Case cases[] = {
        {2, 'd', MF_POPUP, 0x20001},   // "&Default backup folder..."
        {2, 'D', MF_POPUP, 0x20001},   // case does not matter
        {2, 's', MF_POPUP, 0x20000},   // "&Sound settings...", before "Mail SMTP"
        {2, 'm', MF_POPUP, 0},         // "Mail" has no '&'
        {2, 'd', 0, 0},                // not a popup
        {1, 'm', MF_POPUP, 0x20003},   // the sub-menu item "&More"
        {0, 'x', MF_POPUP, 0x20004},   // after the separator
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.popup << " " << char(c.character));
        EXPECT_EQ(CIconMenu::AnswerMenuChar(c.character, c.flags, SubMenu(*menu, c.popup)), c.answer);
    }
    // A menu not built by CIconMenu gets 0 even for its own mnemonic.
    CMenu plain;
    plain.CreatePopupMenu();
    plain.AppendMenu(MF_STRING, 1, u"&Plain");
    EXPECT_EQ(CIconMenu::AnswerMenuChar('p', MF_POPUP, &plain), 0);
}

TEST_F(IconMenuTest, ItemsAddedBehindTheMenusBackAreFoundAfterResync)
{
    auto menu = LoadMainMenu();
    CIconMenu* options = SubMenu(*menu, 2);
    CIconMenuData* sound = options->GetItemData(0);
    ::AppendMenuW(options->m_hMenu, MF_STRING, 4000, u"&Zip settings");
    // Appending through the API leaves the item data one entry short. Answering the key resyncs:
    // existing data objects are kept, and new data is added for position 4 and set as its
    // owner-draw value, so 'z' answers 0x20004.
    EXPECT_EQ(CIconMenu::AnswerMenuChar('z', MF_POPUP, options), 0x20004);
    ASSERT_EQ(options->GetItemDataCount(), 5);
    EXPECT_EQ(options->GetItemData(0), sound); // kept, not rebuilt
    EXPECT_EQ(options->GetItemData(4)->m_Id, 4000u);
    MENUITEMINFOW info = ItemInfo(options->m_hMenu, 4, TRUE);
    EXPECT_TRUE(info.fType & MFT_OWNERDRAW);
    EXPECT_EQ(info.dwItemData, reinterpret_cast<ULONG_PTR>(options->GetItemData(4)));
    // An item removed behind its back no longer answers once the counts differ again.
    ::DeleteMenu(options->m_hMenu, 1, MF_BYPOSITION);
    // With "&Default backup folder..." gone, 'd' has no item to answer and the data shrinks back
    // to four entries.
    EXPECT_EQ(CIconMenu::AnswerMenuChar('d', MF_POPUP, options), 0);
    EXPECT_EQ(options->GetItemDataCount(), 4);
}

// Width of text in the system menu font, measured on a memory DC; the padding and measuring tests
// use it as their yardstick.
LONG MenuTextWidth(const CString& text)
{
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    HDC dc = CreateCompatibleDC(nullptr);
    HFONT font = CreateFontIndirectW(&metrics.lfMenuFont);
    HGDIOBJ old = SelectObject(dc, font);
    SIZE size{};
    GetTextExtentPoint32W(dc, text, text.GetLength(), &size);
    SelectObject(dc, old);
    DeleteObject(font);
    DeleteDC(dc);
    return size.cx;
}

TEST_F(IconMenuTest, AcceleratorsLineUpPastTheWidestText)
{
    for (Look look : {Look::Classic, Look::XP}) {
        UseLook(look);
        auto menu = LoadMainMenu(false);
        CIconMenu* file = SubMenu(*menu, 0);
        // Text before the tab is padded with blanks until it is at least as wide as the widest
        // text plus one trailing space, and one blank fewer must be narrower; an item without an
        // accelerator is left unpadded.
        LONG widest = 0;
        for (const char16_t* text : {u"&New task wizard... ", u"&Open task list ", u"&Run ", u"E&xit "})
            widest = std::max(widest, MenuTextWidth(text));
        for (UINT id : {ID_FILE_WIZARD, ID_FILE_RUN, ID_APP_EXIT}) {
            CString text = TextOf(DataOf(*file, id));
            int tab = text.Find(u'\t');
            ASSERT_GT(tab, 0) << id;
            LONG before = MenuTextWidth(text.Left(tab));
            EXPECT_GE(before, widest) << id;
            EXPECT_LT(MenuTextWidth(text.Left(tab - 1)), widest) << id; // no blank more than needed
        }
        EXPECT_EQ(TextOf(DataOf(*file, ID_FILE_OPEN_TASK)), CString(u"&Open task list"));
        EXPECT_EQ(TextOf(DataOf(*file, ID_FILE_WIZARD)), CString(u"&New task wizard... \tCtrl+N"));
        EXPECT_TRUE(TextOf(DataOf(*file, ID_APP_EXIT)).Right(7) == CString(u"\tAlt+F4"));
    }
}

// Version 5.1 gives code 7, and it is XP-styled unless the current theme file is the classic one;
// 5.0 gives 6 and 4.0 gives 5. Both 5.2 and 6.0 give 1, with neither XP style nor the new shell.
TEST_F(IconMenuTest, DrawingStyleFollowsTheSystem)
{
    struct Case {
        DWORD platform;
        DWORD major;
        DWORD minor;
        const char16_t* theme;
        int code;
        bool xp;
        bool newShell;
    };
    const Case cases[] = {
        {VER_PLATFORM_WIN32_NT, 5, 1, nullptr, 7, true, true},
        {VER_PLATFORM_WIN32_NT, 5, 1, u"C:\\WINDOWS\\Resources\\Themes\\WINDOWS CLASSIC.THEME", 7, false, true},
        {VER_PLATFORM_WIN32_NT, 5, 1, u"C:\\WINDOWS\\Resources\\Themes\\Luna.theme", 7, true, true},
        {VER_PLATFORM_WIN32_NT, 5, 0, nullptr, 6, false, true},
        {VER_PLATFORM_WIN32_NT, 4, 0, nullptr, 5, false, true},
        {VER_PLATFORM_WIN32_NT, 5, 2, nullptr, 1, false, false},
        {VER_PLATFORM_WIN32_NT, 6, 0, nullptr, 1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.major << "." << c.minor << " " << (c.theme ? "theme" : ""));
        auto profile = platform::ui::DefaultEnvironment();
        profile.majorVersion = c.major;
        profile.minorVersion = c.minor;
        platform::ui::SetEnvironment(profile);
        // The first case runs without the key; later ones without a theme leave an empty value.
        if (c.theme || &c != &cases[0]) {
            HKEY key = nullptr;
            ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Microsoft\\Plus!\\Themes\\Current", 0, nullptr,
                                      0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
                      0);
            CString value(c.theme ? c.theme : u"");
            RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.GetString()),
                           static_cast<DWORD>((value.GetLength() + 1) * 2));
            RegCloseKey(key);
        }
        // Clears cached results so each case is worked out afresh from its own profile and
        // registry value.
        CIconMenu::ForgetSystemFacts();
        EXPECT_EQ(CIconMenu::GetWinVersionCode(), c.code);
        EXPECT_EQ(CIconMenu::UsesXPStyle(), c.xp);
        EXPECT_EQ(CIconMenu::HasNewShell(), c.newShell);
    }
}

TEST(IconMenuColours, BlendsStayInRangeAndIgnoreOddFactors)
{
    struct Case {
        bool toWhite;
        COLORREF colour;
        double factor;
        COLORREF result;
    };
    // Each channel moves by factor toward 255 or 0 and is truncated: 0 toward white by 0.3 gives
    // 76 (76.5), 255 toward black by 0.02 gives 249 (249.9), and 106 toward white by 0.85 gives
    // 232 (232.65). Factors below 0 or above 1 leave the colour as it was.
    const Case cases[] = {
        {false, RGB(255, 255, 255), 0.02, RGB(249, 249, 249)},
        {true, RGB(0, 0, 0), 0.3, RGB(76, 76, 76)},
        {true, RGB(10, 36, 106), 0.85, RGB(218, 222, 232)},
        {true, RGB(100, 150, 200), 1.0, RGB(255, 255, 255)},
        {false, RGB(100, 150, 200), 1.0, RGB(0, 0, 0)},
        {true, RGB(100, 150, 200), 0.0, RGB(100, 150, 200)},
        {true, RGB(100, 150, 200), 1.5, RGB(100, 150, 200)},
        {false, RGB(100, 150, 200), -0.5, RGB(100, 150, 200)},
    };
    for (const Case& c : cases) {
        COLORREF got = c.toWhite ? CIconMenu::BlendToWhite(c.colour, c.factor) : CIconMenu::BlendToBlack(c.colour, c.factor);
        EXPECT_EQ(got, c.result) << c.toWhite << " " << c.factor;
    }
}

// XP separators are 3 high, and a text item measures text + 16 + 7 + 8 wide and at least
// max(SM_CYMENU, 22) high. Classic separators are max(SM_CYMENU / 2, 9) high, and a text item
// measures text + 33 wide and at least max(SM_CYMENU, 19) high. Separators report zero width in
// both looks.
TEST_F(IconMenuTest, ItemsMeasureByLookAndKind)
{
    for (Look look : {Look::Classic, Look::XP}) {
        UseLook(look);
        auto menu = LoadMainMenu(false);
        CIconMenu* file = SubMenu(*menu, 0);
        auto measure = [&](int position) {
            MEASUREITEMSTRUCT item{};
            item.CtlType = ODT_MENU;
            item.itemData = reinterpret_cast<ULONG_PTR>(file->GetItemData(position));
            file->MeasureItem(&item);
            return item;
        };
        MEASUREITEMSTRUCT separator = measure(3);
        MEASUREITEMSTRUCT open = measure(1);
        LONG textWidth = MenuTextWidth(u"&Open task list");
        int menuHeight = GetSystemMetrics(SM_CYMENU);
        if (look == Look::XP) {
            EXPECT_EQ(separator.itemHeight, 3u);
            EXPECT_EQ(open.itemWidth, UINT(textWidth + 16 + 7 + 8));
            EXPECT_EQ(open.itemHeight, UINT(std::max(menuHeight, 15 + 7)));
        } else {
            EXPECT_EQ(separator.itemHeight, UINT(std::max(menuHeight / 2, (4 + 15) / 2)));
            EXPECT_EQ(open.itemWidth, UINT(textWidth + 2 * 16 + 1));
            EXPECT_EQ(open.itemHeight, UINT(std::max(menuHeight, 15 + 4)));
        }
        EXPECT_EQ(separator.itemWidth, 0u);
    }
}

// Destroying clears the handle and the data and stops counting sub-menu handles as owned; a second
// call answers false, and LoadMenu still works afterwards.
TEST_F(IconMenuTest, DestroyingTwiceIsHarmless)
{
    auto menu = LoadMainMenu();
    HMENU more = ::GetSubMenu(SubMenu(*menu, 1)->m_hMenu, 3);
    EXPECT_TRUE(menu->DestroyMenu());
    EXPECT_FALSE(CIconMenu::IsOwnedMenuHandle(more));
    EXPECT_EQ(menu->m_hMenu, nullptr);
    EXPECT_EQ(menu->GetItemDataCount(), 0);
    EXPECT_FALSE(menu->DestroyMenu());
    EXPECT_TRUE(menu->LoadMenu(128)); // and loads again afterwards
    EXPECT_EQ(::GetMenuItemCount(menu->m_hMenu), 3);
}

} // namespace
} // namespace icontest
