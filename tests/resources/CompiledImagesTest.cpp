// Images a program compiled into its resources load by id, with no provider of their own set.

#include <gtest/gtest.h>

#include "TestResources.h"
#include "data/resource.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Icons.h"
#include "platform/gdi/ImageLoading.h"
#include "tests/support/TestSupport.h"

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
