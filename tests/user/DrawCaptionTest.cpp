/*
 * Checks that DrawCaption paints a caption strip in the active caption colour when DC_ACTIVE is
 * set and in the inactive caption colour otherwise.
 */
#include <gtest/gtest.h>

#include "platform/base/EnvironmentProfile.h"
#include "platform/user/NonClientPainter.h"
#include "tests/gdi/Canvas.h"

using namespace gditest;

TEST(DrawCaption, ActiveAndInactiveColours)
{
    Canvas canvas(100, 18);
    RECT r{0, 0, 100, 18};
    EXPECT_TRUE(DrawCaption(nullptr, canvas.dc, &r, DC_ACTIVE | DC_TEXT));
    EXPECT_EQ(GetPixel(canvas.dc, 99, 0), GetSysColor(COLOR_ACTIVECAPTION));
    EXPECT_TRUE(DrawCaption(nullptr, canvas.dc, &r, DC_TEXT | DC_GRADIENT));
    EXPECT_EQ(GetPixel(canvas.dc, 0, 0), GetSysColor(COLOR_INACTIVECAPTION));
    // With DC_GRADIENT the far corner matches the inactive colour only when the gradient end
    // colour is the same colour.
    EXPECT_EQ(GetPixel(canvas.dc, 99, 17) == GetSysColor(COLOR_INACTIVECAPTION),
        GetSysColor(COLOR_GRADIENTINACTIVECAPTION) == GetSysColor(COLOR_INACTIVECAPTION));
}
