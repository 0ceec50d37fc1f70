/*
 * Checks DrawStateW's image and text states, plus the raw DIB transfer calls, by drawing onto
 * Canvas surfaces of known background and mapping pixels to letters through a colour legend.
 * Square builds the 4x4 test image in a memory context and deselects it before returning, because
 * a bitmap held by one context cannot be selected into another. The DIB tests write pixels in one
 * depth and row order and read them back in another.
 */
#include <gtest/gtest.h>

#include "Canvas.h"
#include "platform/base/EnvironmentProfile.h"
#include "platform/gdi/DrawState.h"

using namespace gditest;

namespace {
// A 4x4 bitmap: a black 2x2 square in the middle of white.
HBITMAP Square()
{
    HBITMAP bitmap = CreateBitmap(4, 4, 1, 32, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    RECT all{0, 0, 4, 4};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    RECT middle{1, 1, 3, 3};
    FillRect(dc, &middle, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    SelectObject(dc, old);
    DeleteDC(dc);
    return bitmap;
}
} // namespace

TEST(DrawState, DisabledImagesAreEmbossedInHighlightAndShadow)
{
    HBITMAP square = Square();
    Canvas canvas(6, 6, RGB(0, 0, 255));
    // Width and height 4 are given, so the whole bitmap is drawn at the canvas origin.
    ASSERT_TRUE(DrawStateW(canvas.dc, nullptr, nullptr, reinterpret_cast<LPARAM>(square), 0, 0, 0, 4, 4, DST_BITMAP | DSS_DISABLED));
    // The black square's pixels become shadow at (1..2, 1..2). The highlight copy lands at (2..3,
    // 2..3) and shows only where the shadow leaves it: (3,2), (2,3) and (3,3).
    std::map<COLORREF, char> legend{{GetSysColor(COLOR_3DHILIGHT), 'H'}, {GetSysColor(COLOR_3DSHADOW), 's'}, {RGB(0, 0, 255), 'b'}};
    // The shadow copy in place, the highlight one pixel down and right peeking out; white stays clear.
    EXPECT_EQ(canvas.Map(legend), Picture({"bbbbbb", "bssbbb", "bssHbb", "bbHHbb", "bbbbbb", "bbbbbb"}));
    DeleteObject(square);
}

TEST(DrawState, MonoImagesTakeTheBrush)
{
    HBITMAP square = Square();
    Canvas canvas(4, 4, RGB(0, 0, 255));
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    // DSS_MONO paints the bitmap's black pixels with the given brush and leaves its white pixels
    // untouched, so only the 2x2 middle turns red.
    DrawStateW(canvas.dc, red, nullptr, reinterpret_cast<LPARAM>(square), 0, 0, 0, 4, 4, DST_BITMAP | DSS_MONO);
    std::map<COLORREF, char> legend{{RGB(255, 0, 0), 'r'}, {RGB(0, 0, 255), 'b'}};
    EXPECT_EQ(canvas.Map(legend), Picture({"bbbb", "brrb", "brrb", "bbbb"}));
    DeleteObject(red);
    DeleteObject(square);
}

TEST(DrawState, NormalTextIsDrawnInTheTextColour)
{
    Canvas canvas(40, 20);
    // Zero width and height let DrawStateW size the text itself. The ampersand marks an underlined
    // prefix rather than a drawn character. Glyph shapes vary, so only a loose pixel count is
    // checked.
    EXPECT_TRUE(DrawStateW(canvas.dc, nullptr, nullptr, reinterpret_cast<LPARAM>(u"&Go"), 0, 2, 2, 0, 0, DST_PREFIXTEXT));
    EXPECT_GT(canvas.Count(RGB(0, 0, 0)), 5);
    Canvas grey(40, 20);
    DrawStateW(grey.dc, nullptr, nullptr, reinterpret_cast<LPARAM>(u"&Go"), 0, 2, 2, 0, 0, DST_PREFIXTEXT | DSS_DISABLED);
    EXPECT_GT(grey.Count(GetSysColor(COLOR_3DSHADOW)), 5);
}

TEST(DibRows, SetAndGetDIBitsConvertDepthsAndRowOrder)
{
    HBITMAP bitmap = CreateBitmap(2, 2, 1, 32, nullptr);
    // 24-bit bottom-up rows: bottom blue, green; top red, white.
    BYTE rows[16] = {255, 0, 0, 0, 255, 0, 0, 0, 0, 0, 255, 255, 255, 255, 0, 0};
    BITMAPINFO info{};
    info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 2, 2, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    // Each 24-bit row holds 2 x 3 = 6 bytes in blue, green, red order, padded to 8, so 16 bytes
    // carry both rows. SetDIBits returns the number of rows it set.
    EXPECT_EQ(SetDIBits(nullptr, bitmap, 0, 2, rows, &info, DIB_RGB_COLORS), 2);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc, 1, 1), RGB(0, 255, 0));
    SelectObject(dc, old);
    DeleteDC(dc);
    DWORD out[4] = {};
    BITMAPINFO query{};
    // A negative height asks for top-down rows, so out[0] is the top-left pixel and out[3] the
    // bottom-right.
    query.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 2, -2, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    EXPECT_EQ(GetDIBits(nullptr, bitmap, 0, 2, out, &query, DIB_RGB_COLORS), 2);
    EXPECT_EQ(out[0] & 0xFFFFFF, 0xFF0000u); // top-down: red first
    EXPECT_EQ(out[3] & 0xFFFFFF, 0x00FF00u);
    DeleteObject(bitmap);
}

TEST(DibRows, MaskBltChoosesTheOperationByTheMask)
{
    Canvas source(2, 1, RGB(255, 0, 0));
    Canvas dest(2, 1, RGB(0, 0, 255));
    HBITMAP mask = CreateBitmap(2, 1, 1, 1, nullptr); // black
    HDC maskDC = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(maskDC, mask);
    SetPixel(maskDC, 1, 0, RGB(255, 255, 255));
    SelectObject(maskDC, old);
    // MaskBlt takes the mask bitmap itself, not a context, so the bitmap is deselected and its
    // context deleted first.
    DeleteDC(maskDC);
    // White mask bits copy the source, black ones keep the target.
    MaskBlt(dest.dc, 0, 0, 2, 1, source.dc, 0, 0, mask, 0, 0, (0xAA000000u) | SRCCOPY);
    // Pixel 0 has a black mask bit, so the background operation in the code's high byte keeps the
    // blue target. Pixel 1 has a white bit and takes SRCCOPY's red.
    EXPECT_EQ(GetPixel(dest.dc, 0, 0), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(dest.dc, 1, 0), RGB(255, 0, 0));
    DeleteObject(mask);
}
