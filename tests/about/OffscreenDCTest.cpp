#include <gtest/gtest.h>

#include "controls/OffscreenDC.h"
#include "platform/gdi/GdiObjects.h"
#include "tests/gdi/Canvas.h"

namespace {

using gditest::Canvas;
using gditest::Picture;

// Over a rectangle the off-screen copy starts as the target's background colour, drawing keeps
// the target's coordinates, and only that rectangle reaches the target.
TEST(OffscreenDCTest, ARectangleIsFilledWithTheBackgroundAndCopiedBackAlone)
{
    Canvas canvas(8, 6, RGB(255, 255, 255));
    SetBkColor(canvas.dc, RGB(0, 0, 255));
    CDC* target = CDC::FromHandle(canvas.dc);
    {
        RECT area{2, 1, 7, 5};
        COffscreenDC dc(target, &area);
        dc.SetPixel(3, 2, RGB(255, 0, 0));
        dc.SetPixel(0, 0, RGB(255, 0, 0)); // outside the rectangle: never copied
        EXPECT_EQ(GetPixel(canvas.dc, 3, 2), RGB(255, 255, 255)); // not until the copy goes
    }
    std::map<COLORREF, char> legend{{RGB(255, 255, 255), '.'}, {RGB(0, 0, 255), 'b'}, {RGB(255, 0, 0), 'r'}};
    EXPECT_EQ(canvas.Map(legend), Picture({
                                      "........",
                                      "..bbbbb.",
                                      "..brbbb.",
                                      "..bbbbb.",
                                      "..bbbbb.",
                                      "........",
                                  }));
    CDC::DeleteTempMap();
}

// Without a rectangle it covers the clip box, filled the same way.
TEST(OffscreenDCTest, WithoutARectangleTheClipBoxIsFilled)
{
    Canvas canvas(4, 3, RGB(255, 255, 255));
    SetBkColor(canvas.dc, RGB(0, 0, 255));
    {
        COffscreenDC dc(CDC::FromHandle(canvas.dc), nullptr);
    }
    EXPECT_EQ(canvas.Count(RGB(0, 0, 255)), 12);
    CDC::DeleteTempMap();
}

} // namespace
