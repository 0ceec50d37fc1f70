// Images and menus a program compiled into its resources load by id, with no source of their own set.

#include <gtest/gtest.h>

#include "TestResources.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Icons.h"
#include "platform/gdi/ImageLoading.h"
#include "platform/user/Menus.h"
#include "tests/support/TestSupport.h"
// Last: the test set's ids are macros, one of them named like a stock cursor.
#include "data/resource.h"

TEST(CompiledImages, BitmapsAndIconsLoadFromTheResourceSet)
{
    HBITMAP bitmap = LoadBitmapW(TestResources(), MAKEINTRESOURCEW(IDB_PICTURE));
    ASSERT_NE(bitmap, nullptr);
    BITMAP bm{};
    GetObjectW(bitmap, sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidth, 2);
    EXPECT_EQ(bm.bmHeight, 2);
    DeleteObject(bitmap);

    HICON icon = LoadIconW(TestResources(), MAKEINTRESOURCEW(IDI_APP));
    EXPECT_NE(icon, nullptr);
    if (icon)
        DestroyIcon(icon);

    // An id the set does not hold loads nothing.
    EXPECT_EQ(LoadBitmapW(TestResources(), MAKEINTRESOURCEW(IDI_APP + 99)), nullptr);
}

TEST(CompiledMenus, MenusLoadFromTheResourceSet)
{
    HMENU menu = LoadMenuW(TestResources(), MAKEINTRESOURCEW(IDR_MAINMENU));
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(GetMenuItemCount(menu), 2);
    HMENU file = GetSubMenu(menu, 0);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(GetMenuItemCount(file), 4);
    EXPECT_EQ(GetMenuItemID(file, 0), static_cast<UINT>(ID_FILE_OPENTASK));
    EXPECT_EQ(GetMenuState(menu, ID_VIEW_LOG, MF_BYCOMMAND) & MF_CHECKED, static_cast<UINT>(MF_CHECKED));
    DestroyMenu(menu);
    EXPECT_EQ(LoadMenuW(TestResources(), MAKEINTRESOURCEW(IDR_ACCEL)), nullptr);
}
