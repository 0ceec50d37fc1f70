// Images and menus a program compiled into its resources load by id, with no source of their own set.

#include <gtest/gtest.h>

#include "TestResources.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Icons.h"
#include "platform/gdi/ImageLoading.h"
#include "platform/user/Accelerators.h"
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

TEST(CompiledAccelerators, TheTableLoadsOnceWithTheEndMarkCleared)
{
    HACCEL table = LoadAcceleratorsW(TestResources(), MAKEINTRESOURCEW(IDR_ACCEL));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(LoadAcceleratorsW(TestResources(), MAKEINTRESOURCEW(IDR_ACCEL)), table);
    ASSERT_EQ(CopyAcceleratorTableW(table, nullptr, 0), 4);
    ACCEL entries[4]{};
    EXPECT_EQ(CopyAcceleratorTableW(table, entries, 4), 4);
    const ACCEL expected[] = {{FVIRTKEY | FNOINVERT | FCONTROL, 'N', 0xE100}, {0, 17, 0xE141}, {FVIRTKEY, 0x74, 32774},
                              {FALT, 'a', 32775}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(entries[i].fVirt, expected[i].fVirt);
        EXPECT_EQ(entries[i].key, expected[i].key);
        EXPECT_EQ(entries[i].cmd, expected[i].cmd);
    }
    // A table of the module stays; only the ones a program made are freed.
    EXPECT_TRUE(DestroyAcceleratorTable(table));
    EXPECT_EQ(CopyAcceleratorTableW(table, nullptr, 0), 4);
    EXPECT_EQ(LoadAcceleratorsW(TestResources(), MAKEINTRESOURCEW(IDR_MAINMENU)), nullptr);
}
