/*
 * Implements the fixture the icon-menu tests share. SetUp installs the test resources and drawing,
 * resets the test driver and chooses the classic look; TearDown clears the temporary menu map, the
 * environment, and the system facts and shared images that CIconMenu keeps, so that no test sees
 * another's state. Canvas owns a memory DC with a 32-bit bitmap selected into it. DrawMenuItem
 * builds the DRAWITEMSTRUCT a menu window would send, and DrawPopup measures every item, paints a
 * raised frame and then draws the items stacked inside it through DrawMenuItem.
 */
#include "IconMenuFixture.h"

#include <algorithm>

#include "IconMenuTestResources.h"
#include "platform/base/EnvironmentProfile.h"
#include "platform/base/ResourceModule.h"
#include "platform/display/TestDriver.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Edges.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/PngFiles.h"
#include "platform/gdi/Shapes.h"
#include "platform/user/Menus.h"
#include "platform/user/WindowDC.h"
#include "tests/support/SnapshotReference.h"

namespace icontest {

void IconMenuTest::SetUp()
{
    platform::SetProgramResourceModule(IconMenuTestResources());
    platform::ui::InstallDrawing();
    platform::ui::TestDriver::Reset();
    UseLook(Look::Classic);
}

void IconMenuTest::TearDown()
{
    CMenu::DeleteTempMap();
    platform::ui::ResetEnvironment();
    CIconMenu::ForgetSystemFacts();
    CIconMenu::ForgetSharedImages();
}

void IconMenuTest::UseLook(Look look)
{
    auto profile = platform::ui::DefaultEnvironment();
    // Version 5.0 without themes gives the classic look, and 5.1 with themes active gives the XP
    // look.
    profile.majorVersion = 5;
    profile.minorVersion = look == Look::XP ? 1 : 0;
    profile.themesActive = look == Look::XP;
    platform::ui::SetEnvironment(profile);
    // Clears what CIconMenu has already worked out about the system, so the next question reads
    // the new profile.
    CIconMenu::ForgetSystemFacts();
}

std::unique_ptr<CIconMenu> IconMenuTest::LoadMainMenu(bool withImages)
{
    auto menu = std::make_unique<CIconMenu>();
    // EXPECT rather than ASSERT, because gtest's ASSERT cannot be used in a function that returns
    // a value; a failed load is reported and the menu is still returned.
    EXPECT_TRUE(menu->LoadMenu(128));
    if (withImages) {
        EXPECT_TRUE(menu->LoadToolbar(139));
    }
    return menu;
}

CIconMenu* IconMenuTest::SubMenu(CIconMenu& menu, int position)
{
    // Looks up the CIconMenu object registered as permanent for the popup at that position; this
    // gives null if none is registered or if the object is not a CIconMenu.
    return dynamic_cast<CIconMenu*>(CMenu::FromHandlePermanent(::GetSubMenu(menu.m_hMenu, position)));
}

CIconMenuData* IconMenuTest::DataOf(CIconMenu& menu, UINT id)
{
    for (INT_PTR i = 0; i < menu.GetItemDataCount(); ++i) {
        CIconMenuData* data = menu.GetItemData(i);
        // Popup and separator entries are skipped, so a sub-menu whose m_Id happens to match is
        // never taken for a command.
        if (!(data->m_Flags & (MF_POPUP | MF_SEPARATOR)) && data->m_Id == id)
            return data;
    }
    return nullptr;
}

Canvas::Canvas(int width, int height)
{
    dc = CreateCompatibleDC(nullptr);
    // One plane of 32 bits per pixel; the contents are undefined until Fill paints them magenta.
    bitmap = CreateBitmap(width, height, 1, 32, nullptr);
    // The DC's original bitmap is kept so the destructor can select it back before deleting this
    // one.
    old_ = SelectObject(dc, bitmap);
    Fill(RGB(255, 0, 255));
}

void Canvas::Fill(COLORREF colour)
{
    BITMAP info{};
    // Reads the bitmap's own size, so Fill covers the whole canvas.
    GetObjectW(bitmap, sizeof info, &info);
    HBRUSH brush = CreateSolidBrush(colour);
    RECT all{0, 0, info.bmWidth, info.bmHeight};
    FillRect(dc, &all, brush);
    DeleteObject(brush);
}

Canvas::~Canvas()
{
    // Selects the original back first, because GDI should not delete a bitmap that is still
    // selected into a DC.
    SelectObject(dc, old_);
    DeleteDC(dc);
    DeleteObject(bitmap);
}

COLORREF Canvas::Pixel(int x, int y) const { return GetPixel(dc, x, y); }

void Canvas::Save(const std::string& name) const
{
    // The test display driver's pixel surface for this bitmap; Save fails the test if it cannot be
    // found.
    auto pixels = platform::ui::LookupBitmap(bitmap);
    ASSERT_TRUE(pixels);
    testsupport::ExpectSameAsReference(*pixels->surface, "iconmenu", name);
}

void DrawMenuItem(CIconMenu& menu, int position, HDC dc, RECT rect, UINT state)
{
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_MENU;
    // The id comes from the real menu at that position, while itemData points at the menu's own
    // data, the same pointer the menu stores as the item's owner-draw value.
    item.itemID = ::GetMenuItemID(menu.m_hMenu, position);
    item.itemAction = ODA_DRAWENTIRE;
    item.itemState = state;
    // For ODT_MENU the menu handle goes in hwndItem.
    item.hwndItem = reinterpret_cast<HWND>(menu.m_hMenu);
    item.hDC = dc;
    item.rcItem = rect;
    item.itemData = reinterpret_cast<ULONG_PTR>(menu.GetItemData(position));
    menu.DrawItem(&item);
}

SIZE DrawPopup(CIconMenu& menu, HDC dc, int x, int y, int selected)
{
    int width = 0;
    int height = 0;
    std::vector<int> heights;
    for (INT_PTR i = 0; i < menu.GetItemDataCount(); ++i) {
        MEASUREITEMSTRUCT measure{};
        measure.CtlType = ODT_MENU;
        measure.itemData = reinterpret_cast<ULONG_PTR>(menu.GetItemData(i));
        menu.MeasureItem(&measure);
        width = std::max(width, static_cast<int>(measure.itemWidth));
        heights.push_back(static_cast<int>(measure.itemHeight));
        height += static_cast<int>(measure.itemHeight);
    }
    // The border is three pixels on each side: items 150 wide and 100 tall in total give a frame
    // of 156 by 106, with items starting at (x + 3, y + 3).
    RECT frame{x, y, x + width + 6, y + height + 6};
    HBRUSH face = CreateSolidBrush(GetSysColor(COLOR_MENU));
    FillRect(dc, &frame, face);
    DeleteObject(face);
    DrawEdge(dc, &frame, EDGE_RAISED, BF_RECT);
    int top = y + 3;
    for (INT_PTR i = 0; i < menu.GetItemDataCount(); ++i) {
        // Checked and grayed bits are read from the menu by position, and only the item at
        // selected gets ODS_SELECTED, so -1 selects none.
        UINT state = ::GetMenuState(menu.m_hMenu, static_cast<UINT>(i), MF_BYPOSITION);
        UINT odState = 0;
        if (state & MF_CHECKED)
            odState |= ODS_CHECKED;
        if (state & MF_GRAYED)
            odState |= ODS_GRAYED;
        if (i == selected)
            odState |= ODS_SELECTED;
        // Every item is drawn at the widest measured width and at its own measured height.
        DrawMenuItem(menu, static_cast<int>(i), dc, RECT{x + 3, top, x + 3 + width, top + heights[i]}, odState);
        top += heights[i];
    }
    return SIZE{width + 6, height + 6};
}

} // namespace icontest
