// The drawing primitives the Office skins share: gradients with their software fallback,
// gripper lines, transparent copies, the halftone brush and the caption buttons.

#include "platform/display/TestDriver.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/user/WindowDC.h"
#include "platform/gdi/Shapes.h"
#include "platform/user/Input.h"
#include "platform/user/User.h"
#include "tests/toolkit/SkinTestSupport.h"
#include "toolkit/ColourMath.h"
#include "toolkit/HalftoneBrush.h"
#include "toolkit/Skin2003.h"
#include "toolkit/SkinDrawing.h"

namespace {

using skintest::Canvas;
using skintest::Rgb;
using skintest::SkinTest;

// Canvases in these tests read back as this colour wherever nothing has drawn, so a pixel still
// equal to it shows the call under test left it alone.
constexpr COLORREF Untouched = RGB(255, 0, 255);

TEST_F(SkinTest, TheSoftwareGradientStepsEachLineByIntegerDivision)
{
    struct Case {
        const char* what;
        COLORREF start, end;
        BOOL vertical;
        COLORREF lines[4];
    } cases[] = {
        {"rising, down", RGB(0, 0, 0), RGB(255, 255, 255), TRUE,
            {RGB(0, 0, 0), RGB(63, 63, 63), RGB(127, 127, 127), RGB(191, 191, 191)}},
        {"falling, across", RGB(255, 255, 255), RGB(0, 0, 0), FALSE,
            {RGB(255, 255, 255), RGB(192, 192, 192), RGB(128, 128, 128), RGB(64, 64, 64)}},
        {"channels apart", RGB(255, 0, 10), RGB(0, 255, 10), TRUE,
            {RGB(255, 0, 10), RGB(192, 63, 10), RGB(128, 127, 10), RGB(64, 191, 10)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Canvas canvas(6, 6);
        FillGradientSoftware(canvas.dc(), RECT{1, 1, 5, 5}, c.start, c.end, c.vertical);
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) {
                // With vertical set the lines are rows, so line i is y = 1 + i and j runs along
                // it; across, line i is the column x = 1 + i.
                int x = c.vertical ? 1 + j : 1 + i, y = c.vertical ? 1 + i : 1 + j;
                EXPECT_EQ(Rgb(canvas.Pixel(x, y)), Rgb(c.lines[i])) << x << "," << y;
            }
        // The right and bottom edges stay outside.
        EXPECT_EQ(canvas.Pixel(5, 3), Untouched);
        EXPECT_EQ(canvas.Pixel(3, 5), Untouched);
    }

    Canvas one(4, 3);
    // A rectangle one line high has n = 1, so its only line is i = 0 and takes the start colour
    // whatever the end is.
    FillGradientSoftware(one.dc(), RECT{0, 1, 4, 2}, RGB(10, 20, 30), RGB(200, 200, 200), TRUE);
    EXPECT_EQ(Rgb(one.Pixel(3, 1)), Rgb(RGB(10, 20, 30))) << "a one-line gradient is its start";
    EXPECT_EQ(one.Pixel(0, 0), Untouched);
    Canvas none(4, 4);
    // A rectangle with right below left, then a zero-height one: neither may touch a pixel, in
    // either direction.
    FillGradientSoftware(none.dc(), RECT{3, 3, 1, 1}, 0, 0, TRUE);
    FillGradientSoftware(none.dc(), RECT{1, 1, 3, 1}, 0, 0, FALSE);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(none.Pixel(x, y), Untouched) << "an empty or inverted rectangle draws nothing";
}

// After the profile drops the library, Apply() reinstalls the environment. A skin built after that
// reports no gradient fill and takes the software routine's integer steps.
TEST_F(SkinTest, GradientsGoThroughTheLibraryWhenItLoadedAndInSoftwareOtherwise)
{
    {
        CTkSkin2003 office;
        ASSERT_TRUE(office.HasGradientFill());
        Canvas canvas(256, 2);
        office.FillGradient(canvas.dc(), RECT{0, 0, 256, 2}, RGB(0, 0, 0), RGB(255, 255, 255), FALSE);
        // Channels go in as channel x 255, so the far end falls short of white.
        EXPECT_EQ(Rgb(canvas.Pixel(0, 0)), Rgb(RGB(0, 0, 0)));
        EXPECT_EQ(Rgb(canvas.Pixel(128, 1)), Rgb(RGB(127, 127, 127)));
        // The library's ramp over 256 columns leaves column 255 at 253, not 255, and column 128 at
        // 127.
        EXPECT_EQ(Rgb(canvas.Pixel(255, 0)), Rgb(RGB(253, 253, 253)));

        Canvas corners(20, 20);
        // The corners go in as top-left red, top-right green, bottom-left blue and bottom-right
        // white.
        office.FillGradient4(corners.dc(), RECT{0, 0, 20, 20}, RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255),
            RGB(255, 255, 255));
        // Each corner near its own colour (pixels are shaded at their centres).
        struct Corner {
            // shift is the bit offset in a COLORREF of the channel that should dominate at that
            // corner: 0 red, 8 green, 16 blue.
            int x, y, shift;
        } near[] = {{0, 0, 0}, {19, 0, 8}, {0, 19, 16}};
        for (const Corner& c : near) {
            COLORREF pixel = corners.Pixel(c.x, c.y);
            for (int shift : {0, 8, 16}) {
                if (shift == c.shift) {
                    EXPECT_GT(pixel >> shift & 0xFF, 220u) << Rgb(pixel);
                } else {
                    EXPECT_LT(pixel >> shift & 0xFF, 30u) << Rgb(pixel);
                }
            }
        }
        EXPECT_GT(corners.Pixel(19, 19) & 0xFF, 220u) << Rgb(corners.Pixel(19, 19));
    }
    profile.msimg32Present = false;
    Apply();
    CTkSkin2003 office;
    ASSERT_FALSE(office.HasGradientFill());
    // Without the library the four-corner gradient of a tall rectangle runs across between the
    // two top colours, a wide one down between the two left colours.
    Canvas tall(4, 8);
    // A tall 4 x 8 rectangle ramps across from black to top-right red, 200 * x / 4 = 50 * x, and
    // its bottom row matches, so the bottom two colours play no part.
    office.FillGradient4(tall.dc(), RECT{0, 0, 4, 8}, RGB(0, 0, 0), RGB(200, 0, 0), RGB(0, 0, 200), RGB(9, 9, 9));
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(Rgb(tall.Pixel(x, 7)), Rgb(RGB(50 * x, 0, 0)));
    Canvas wide(8, 4);
    // A wide 8 x 4 rectangle ramps down to bottom-left blue instead, 50 * y in the far column too,
    // so the right-hand colours are ignored.
    office.FillGradient4(wide.dc(), RECT{0, 0, 8, 4}, RGB(0, 0, 0), RGB(200, 0, 0), RGB(0, 0, 200), RGB(9, 9, 9));
    for (int y = 0; y < 4; ++y)
        EXPECT_EQ(Rgb(wide.Pixel(7, y)), Rgb(RGB(0, 0, 50 * y)));
    Canvas two(4, 2);
    office.FillGradient(two.dc(), RECT{0, 0, 4, 2}, RGB(0, 0, 0), RGB(200, 200, 200), FALSE);
    EXPECT_EQ(Rgb(two.Pixel(2, 1)), Rgb(RGB(100, 100, 100)));
}

// The library is present in both passes, so only the 9x flag picks the path. On NT the first pixel
// is the mid colour with each channel taken as c * 255 >> 8, so 200 becomes 199. On 9x it is the
// mid colour exactly.
TEST_F(SkinTest, OnThe9xFamilyTheMenuBarGradientIsDrawnInSoftware)
{
    // The ramp runs from the frame's left edge (here the device's origin) over half the screen.
    for (bool windows9x : {false, true}) {
        SCOPED_TRACE(windows9x ? "9x" : "NT");
        profile.windows9x = windows9x;
        Apply();
        CTkSkin2003 office;
        ASSERT_TRUE(office.HasGradientFill());
        Canvas canvas(600, 2);
        office.FillMenuBarGradient(canvas.dc(), RECT{0, 0, 600, 2}, nullptr, POINT{0, 0});
        COLORREF mid = office.GetMenuBarMidColor();
        COLORREF start = windows9x ? mid : RGB((mid & 0xFF) * 255 >> 8, (mid >> 8 & 0xFF) * 255 >> 8,
                                                    (mid >> 16 & 0xFF) * 255 >> 8);
        EXPECT_EQ(Rgb(canvas.Pixel(0, 0)), Rgb(start));
        EXPECT_EQ(Rgb(canvas.Pixel(560, 1)), Rgb(office.GetMenuBarLightColor())) << "past the ramp";
    }
}

// Each line is two gripper-colour pixels thick, followed by a window-colour line shifted one pixel
// along, and groups repeat every four pixels. A group starting inside the rectangle is drawn
// whole, so the group at y = 4 reaches y = 6 past the bottom of 5.
TEST_F(SkinTest, GripperLinesArePairsOfGripperLinesWithAWindowLineShiftedOff)
{
    // The gripper colour the XP skin derives from these two system colours reads as 132 grey; the
    // offset line is COLOR_WINDOW as set.
    profile.colors[COLOR_BTNSHADOW] = RGB(100, 100, 100);
    profile.colors[COLOR_WINDOW] = RGB(250, 250, 250);
    Apply();
    CTkSkinXP xp;
    const COLORREF g = RGB(132, 132, 132), w = RGB(250, 250, 250), o = Untouched;
    {
        Canvas rows(4, 10);
        xp.DrawGripperLines(rows.dc(), RECT{0, 0, 2, 5}, TRUE);
        const COLORREF expected[8][4] = {
            {g, g, o, o}, {g, g, o, o}, {o, w, w, o}, {o, o, o, o},
            {g, g, o, o}, {g, g, o, o}, {o, w, w, o}, {o, o, o, o},
        };
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 4; ++x)
                EXPECT_EQ(Rgb(rows.Pixel(x, y)), Rgb(expected[y][x])) << x << "," << y;
    }
    Canvas columns(10, 4);
    // Across, the one-pixel-wide rectangle gives one group: a 2 x 2 block with the window line in
    // column 2, moved down a row.
    xp.DrawGripperLines(columns.dc(), RECT{0, 0, 1, 2}, FALSE);
    const COLORREF expected[4][4] = {{g, g, o, o}, {g, g, w, o}, {o, o, w, o}, {o, o, o, o}};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(Rgb(columns.Pixel(x, y)), Rgb(expected[y][x])) << x << "," << y;
}

// Three source pixels go to x = 1..3. The middle one is the transparent colour, so x = 2 keeps the
// background, while black at x = 3 is copied like any colour.
TEST_F(SkinTest, ATransparentCopyLeavesTheTransparentColoursPixelsAlone)
{
    HDC screen = ::GetDC(nullptr);
    // The bitmap is made compatible with the screen, not a memory DC whose default bitmap is
    // monochrome, so the three colours survive.
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, 3, 1);
    ::ReleaseDC(nullptr, screen);
    {
        CDC painter;
        painter.Attach(::CreateCompatibleDC(nullptr));
        HGDIOBJ old = ::SelectObject(painter.GetSafeHdc(), bitmap);
        painter.SetPixel(0, 0, RGB(1, 2, 3));
        painter.SetPixel(1, 0, RGB(192, 192, 192));
        painter.SetPixel(2, 0, RGB(0, 0, 0));
        ::SelectObject(painter.GetSafeHdc(), old);
        ::DeleteDC(painter.Detach());
    }
    Canvas target(5, 1, RGB(40, 50, 60));
    target.dc()->SetTextColor(RGB(9, 9, 9));
    target.dc()->SetBkColor(RGB(8, 8, 8));
    DrawTransparentBitmap(bitmap, target.dc(), 1, 0, 3, 1, RGB(192, 192, 192));
    ::DeleteObject(bitmap);
    EXPECT_EQ(Rgb(target.Pixel(0, 0)), Rgb(RGB(40, 50, 60)));
    EXPECT_EQ(Rgb(target.Pixel(1, 0)), Rgb(RGB(1, 2, 3)));
    EXPECT_EQ(Rgb(target.Pixel(2, 0)), Rgb(RGB(40, 50, 60)));
    EXPECT_EQ(Rgb(target.Pixel(3, 0)), Rgb(RGB(0, 0, 0)));
    EXPECT_EQ(Rgb(target.dc()->GetTextColor()), Rgb(RGB(9, 9, 9))) << "colours restored";
    EXPECT_EQ(Rgb(target.dc()->GetBkColor()), Rgb(RGB(8, 8, 8)));
}

// Rows alternate 0xAA and 0x55, with 1 bits in the second colour. At (0,0), 0xAA >> 7 is 1, so
// blue; at (1,0) the bit is 0, so red; row 1 starts red.
TEST_F(SkinTest, TheHalftoneBrushIsACheckerboardOfItsTwoColours)
{
    HBRUSH brush = TkCreateHalftoneBrush(RGB(255, 0, 0), RGB(0, 0, 255));
    ASSERT_NE(brush, nullptr);
    Canvas canvas(8, 8);
    // Green appears in no expected pixel, so the brush is shown to carry its own two colours
    // rather than the DC's.
    canvas.dc()->SetTextColor(RGB(0, 255, 0));
    canvas.dc()->SetBkColor(RGB(0, 255, 0));
    RECT all{0, 0, 8, 8};
    ::FillRect(canvas.dc()->GetSafeHdc(), &all, brush);
    ::DeleteObject(brush);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            // Row 0 is 0xAA: its first pixel is a 1 bit.
            bool one = ((y % 2 == 0 ? 0xAA : 0x55) >> (7 - x)) & 1;
            EXPECT_EQ(Rgb(canvas.Pixel(x, y)), Rgb(one ? RGB(0, 0, 255) : RGB(255, 0, 0))) << x << "," << y;
        }
}

} // namespace
