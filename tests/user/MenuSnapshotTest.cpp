// Pictures of menus in the classic look: the menu bar, popups with every kind of item.
#include <gtest/gtest.h>

#include "platform/display/TestDriver.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/DibFormats.h"
#include "platform/gdi/DibSurface.h"
#include "platform/gdi/DrawText.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Shapes.h"
#include "platform/user/Snapshot.h"
#include "platform/user/User.h"
#include "platform/user/WindowDC.h"
#include "tests/support/SnapshotPath.h"
#include "tests/support/SnapshotReference.h"
#include "tests/user/UiTestSupport.h"

using platform::ui::TestDriver;

namespace {

// Drops the top byte of the stored pixel with the 0xFFFFFF mask so the result compares equal to a
// plain COLORREF from GetSysColor or RGB.
COLORREF Pixel(const platform::ui::DibSurface& image, int x, int y)
{
    return platform::ui::ColorFromPixel(image.At(x, y) & 0xFFFFFF);
}

// Each test gets a fresh visible owner window whose message callback passes every message to
// OwnerDraw; any result other than nullopt is used as that message's answer.
class MenuPictures : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::ui::InstallDrawing();
        // Reset runs here before the owner is made and again in TearDown after it is destroyed, so
        // each test starts and ends with the driver reset.
        TestDriver::Reset();
        owner_ = uitest::Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, {40, 40, 360, 240}, u"Brimvale Backup Pro",
            [this](HWND, UINT m, WPARAM, LPARAM lParam) -> std::optional<LRESULT> { return OwnerDraw(m, lParam); });
        // The system menu test sends Alt+Space without naming a window, so the owner is made
        // active and focused before any test body runs.
        SetActiveWindow(owner_);
        SetFocus(owner_);
        TestDriver::PumpUntilIdle();
    }
    void TearDown() override
    {
        DestroyWindow(owner_);
        TestDriver::PumpUntilIdle();
        TestDriver::Reset();
    }

    // Owner-drawn items carry their text as item data; the owner draws a coloured box and the text.
    std::optional<LRESULT> OwnerDraw(UINT m, LPARAM lParam)
    {
        if (m == WM_MEASUREITEM) {
            auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
            // Every owner-drawn item is 110 by 22; the 16-pixel box drawn below fits with a
            // 3-pixel margin, from top+3 to top+19.
            measure->itemWidth = 110;
            measure->itemHeight = 22;
            return TRUE;
        }
        if (m == WM_DRAWITEM) {
            auto* draw = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
            bool selected = draw->itemState & ODS_SELECTED;
            FillRect(draw->hDC, &draw->rcItem, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_MENU));
            RECT box{draw->rcItem.left + 3, draw->rcItem.top + 3, draw->rcItem.left + 19, draw->rcItem.top + 19};
            // Checked items get a green box and the others a dark blue one; OwnerDrawnPopup reads
            // this green back from the picture.
            HBRUSH brush = CreateSolidBrush(draw->itemState & ODS_CHECKED ? RGB(0, 128, 0) : RGB(0, 0, 160));
            FillRect(draw->hDC, &box, brush);
            DeleteObject(brush);
            RECT text = draw->rcItem;
            text.left += 26;
            SetBkMode(draw->hDC, TRANSPARENT);
            // Only grayed items change the text colour; a selected item keeps the current text
            // colour over the highlight fill.
            if (draw->itemState & ODS_GRAYED)
                SetTextColor(draw->hDC, GetSysColor(COLOR_GRAYTEXT));
            // With MF_OWNERDRAW the pointer passed to AppendMenuW comes back as itemData, so it
            // must stay valid while the menu is open; OwnedDrawnPopup's texts are static for that
            // reason.
            auto* label = reinterpret_cast<const char16_t*>(draw->itemData);
            DrawTextW(draw->hDC, label, -1, &text, DT_SINGLELINE | DT_VCENTER);
            return TRUE;
        }
        return std::nullopt;
    }

    void Save(HWND hwnd, const std::string& name)
    {
        auto path = testsupport::SnapshotPath("user", name);
        // A failing ASSERT here only leaves Save, so the reference comparison is skipped but the
        // calling step goes on.
        ASSERT_TRUE(platform::ui::SnapshotWindow(hwnd, path)) << path;
        testsupport::CompareWithReferenceIfKept(path, "user", name);
    }

    HWND owner_ = nullptr;
};

TEST_F(MenuPictures, PopupWithEveryKindOfItem)
{
    HMENU menu = CreatePopupMenu();
    HMENU recent = CreatePopupMenu();
    AppendMenuW(recent, MF_STRING, 40, u"C:\\Backups\\daily.zip");
    AppendMenuW(menu, MF_STRING, 1, u"&New task wizard...\tCtrl+N");
    AppendMenuW(menu, MF_STRING | MF_CHECKED, 2, u"&Hide to tray when minimized");
    AppendMenuW(menu, MF_STRING | MF_GRAYED, 3, u"&Stop\tCtrl+Break");
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING, 4, u"&Daily");
    AppendMenuW(menu, MF_STRING, 5, u"&Weekly");
    CheckMenuRadioItem(menu, 4, 5, 5, MF_BYCOMMAND);
    AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(recent), u"&Recent backups");
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING, 6, u"E&xit");
    // Queued steps run in order, each receiving the open popup; each step ends with input that
    // brings the menu to the next step's state, and the last one calls EndMenu.
    TestDriver::QueueModalStep([&](HWND popup) {
        Save(popup, "popup-normal");
        auto image = platform::ui::WindowImage(popup);
        ASSERT_TRUE(image);
        // Menu colour inside, the raised frame's light edge at the top.
        EXPECT_EQ(Pixel(*image, image->Width() - 5, image->Height() - 5), GetSysColor(COLOR_MENU));
        EXPECT_EQ(Pixel(*image, image->Width() / 2, 1), GetSysColor(COLOR_3DHILIGHT));
        TestDriver::PressKey(VK_DOWN);
    });
    TestDriver::QueueModalStep([&](HWND popup) {
        Save(popup, "popup-selected");
        auto image = platform::ui::WindowImage(popup);
        RECT first = TestDriver::MenuItems(popup)[0].screen;
        RECT window = TestDriver::ScreenRect(popup);
        // Item rectangles are in screen coordinates, so the window's screen origin is subtracted
        // to index the picture.
        EXPECT_EQ(Pixel(*image, first.right - window.left - 4, first.top - window.top + 2), GetSysColor(COLOR_HIGHLIGHT));
        // Down from item 0 reaches item 1, then item 2, the grayed Stop, which this menu still
        // lets the keyboard select.
        for (int key : {VK_DOWN, VK_DOWN})
            TestDriver::PressKey(key);
    });
    TestDriver::QueueModalStep([&](HWND popup) {
        Save(popup, "popup-grayed-selected");
        // Indices count separators: 0 New, 1 Hide, 2 Stop, 3 separator, 4 Daily, 5 Weekly, 6
        // Recent backups, so hovering its centre opens the submenu.
        RECT r = TestDriver::MenuItems(popup)[6].screen;
        TestDriver::MoveMouse(POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    });
    TestDriver::QueueModalStep([&](HWND) {
        auto menus = TestDriver::OpenMenus();
        // The parent and the Recent backups submenu must both be open; menus[0] is saved as the
        // parent.
        ASSERT_EQ(menus.size(), 2u);
        Save(menus[0], "popup-submenu-parent");
        Save(menus[1], "popup-submenu");
        auto shot = testsupport::SnapshotPath("user", "screen-submenu-open");
        platform::ui::SnapshotScreen(shot);
        EndMenu();
    });
    // TPM_RETURNCMD makes the call return the chosen command instead of posting it to the owner;
    // the result is not used.
    TrackPopupMenuEx(menu, TPM_RETURNCMD, 80, 80, owner_, nullptr);
    DestroyMenu(menu);
}

TEST_F(MenuPictures, OwnerDrawnPopup)
{
    static const char16_t* texts[] = {u"Start task", u"Restore...", u"Estimate size", u"Delete"};
    HMENU menu = CreatePopupMenu();
    AppendMenuW(menu, MF_OWNERDRAW, 1, reinterpret_cast<LPCWSTR>(texts[0]));
    AppendMenuW(menu, MF_OWNERDRAW | MF_CHECKED, 2, reinterpret_cast<LPCWSTR>(texts[1]));
    AppendMenuW(menu, MF_OWNERDRAW | MF_GRAYED, 3, reinterpret_cast<LPCWSTR>(texts[2]));
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_OWNERDRAW, 4, reinterpret_cast<LPCWSTR>(texts[3]));
    // The first step only selects item 0, so the second step's picture shows one selected item
    // and, below it, the checked item.
    TestDriver::QueueModalStep([](HWND) { TestDriver::PressKey(VK_DOWN); });
    TestDriver::QueueModalStep([&](HWND popup) {
        Save(popup, "popup-ownerdrawn");
        auto image = platform::ui::WindowImage(popup);
        RECT second = TestDriver::MenuItems(popup)[1].screen;
        RECT window = TestDriver::ScreenRect(popup);
        // The owner's green box of the checked item.
        EXPECT_EQ(Pixel(*image, second.left - window.left + 8, second.top - window.top + 8), RGB(0, 128, 0));
        EndMenu();
    });
    TrackPopupMenuEx(menu, TPM_RETURNCMD, 80, 80, owner_, nullptr);
    DestroyMenu(menu);
}

TEST_F(MenuPictures, MenuBarNormalAndOpen)
{
    HMENU bar = CreateMenu();
    const char16_t* names[] = {u"&File", u"&View", u"&Task", u"&Options", u"&Help"};
    for (const char16_t* name : names) {
        HMENU popup = CreatePopupMenu();
        AppendMenuW(popup, MF_STRING, 100, u"&New task wizard...\tCtrl+N");
        AppendMenuW(popup, MF_STRING, 101, u"E&xit");
        AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), name);
    }
    // Position 2 is Task, the only grayed bar item.
    EnableMenuItem(bar, 2, MF_BYPOSITION | MF_GRAYED);
    SetMenu(owner_, bar);
    // The bar must be laid out and drawn before the first picture of the window.
    TestDriver::PumpUntilIdle();
    Save(owner_, "menubar-normal");
    TestDriver::QueueModalStep([&](HWND popup) {
        Save(owner_, "menubar-open");
        platform::ui::SnapshotScreen(testsupport::SnapshotPath("user", "screen-menubar-open"));
        // The popup opened under File starts 4 pixels right of the owner's left screen edge.
        EXPECT_EQ(TestDriver::ScreenRect(popup).left, TestDriver::ScreenRect(owner_).left + 4);
        // This Escape closes the popup, yet the menu loop goes on to the next step, which records
        // the bar with File still selected; the second Escape leaves the loop.
        TestDriver::PressKey(VK_ESCAPE);
    });
    TestDriver::QueueModalStep([&](HWND) {
        Save(owner_, "menubar-selected");
        TestDriver::PressKey(VK_ESCAPE);
    });
    // Clicking the first bar item starts the menu loop in which the queued steps run.
    TestDriver::Click(TestDriver::MenuBarItemPoint(owner_, 0));
    TestDriver::PumpUntilIdle();
    // The bar is taken off the owner before it is destroyed.
    SetMenu(owner_, nullptr);
    DestroyMenu(bar);
}

TEST_F(MenuPictures, SystemMenu)
{
    TestDriver::QueueModalStep([&](HWND popup) {
        Save(popup, "popup-system");
        EndMenu();
    });
    // Space pressed while Alt is held opens the owner's system menu, which runs the queued step.
    TestDriver::KeyDown(VK_MENU);
    TestDriver::PressKey(VK_SPACE);
    TestDriver::KeyUp(VK_MENU);
    TestDriver::PumpUntilIdle();
}

} // namespace
