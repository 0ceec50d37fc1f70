/*
 * Checks the raster operations of the drawing layer pixel by pixel. It covers ternary codes
 * through one-pixel blits, conversion between monochrome and colour, hatch and pattern brushes,
 * stretched, keyed, alpha-blended and overlapping blits, and rectangle and triangle gradients.
 * Each test builds small canvases, sets a brush or the text and background colours on the
 * destination, and blits. It then reads pixels back with GetPixel or maps them to a character
 * picture. Any brush or bitmap selected into a context is put back out before DeleteObject, so
 * none is deleted while still selected.
 */
#include <gtest/gtest.h>

#include "Canvas.h"
#include "platform/gdi/Gradients.h"

using namespace gditest;

namespace {

// With pattern bits 11110000, source 11001100 and destination 10101010 in every channel, the
// result of a ternary operation is its own code byte.
constexpr BYTE P = 0xF0;
constexpr BYTE S = 0xCC;
constexpr BYTE D = 0xAA;

// Blits one source pixel of S onto one destination pixel of D while a solid brush of P is
// selected, so the blue byte read back is the operation's code byte. The brush is deselected
// before it is deleted. The check that red equals blue confirms the grey inputs gave a grey
// result, so one channel can stand for all three.
BYTE RunRop(DWORD rop)
{
    Canvas source(1, 1, RGB(S, S, S));
    Canvas dest(1, 1, RGB(D, D, D));
    HBRUSH brush = CreateSolidBrush(RGB(P, P, P));
    HGDIOBJ old = SelectObject(dest.dc, brush);
    BitBlt(dest.dc, 0, 0, 1, 1, source.dc, 0, 0, rop);
    SelectObject(dest.dc, old);
    DeleteObject(brush);
    COLORREF c = GetPixel(dest.dc, 0, 0);
    EXPECT_EQ(GetRValue(c), GetBValue(c));
    return GetBValue(c);
}

} // namespace

TEST(RasterOperations, NamedOperationsComputeTheirTruthTables)
{
    // Each expected byte is the named formula applied to P, S and D. SRCAND is S & D = 0xCC & 0xAA
    // = 0x88, and PATINVERT is P ^ D = 0xF0 ^ 0xAA = 0x5A. The last entry has code byte 0xB8,
    // which keeps D where S is set and takes P where S is clear: (0xAA & 0xCC) | (0xF0 & 0x33) =
    // 0x88 | 0x30 = 0xB8.
    const std::pair<DWORD, BYTE> cases[] = {
        {SRCCOPY, 0xCC}, {SRCAND, 0x88}, {SRCPAINT, 0xEE}, {SRCINVERT, 0x66}, {SRCERASE, 0x44}, {NOTSRCCOPY, 0x33},
        {NOTSRCERASE, 0x11}, {MERGECOPY, 0xC0}, {MERGEPAINT, 0xBB}, {PATCOPY, 0xF0}, {PATPAINT, 0xFB}, {PATINVERT, 0x5A},
        {DSTINVERT, 0x55}, {BLACKNESS, 0x00}, {WHITENESS, 0xFF}, {0x00B8074A, 0xB8},
    };
    for (const auto& [rop, expected] : cases)
        EXPECT_EQ(RunRop(rop), expected) << std::hex << rop;
}

TEST(RasterOperations, EveryTernaryCodeFollowsItsIndexBits)
{
    // Only the index byte is set, shifted into bits 16 to 23 with a zero low word, and the result
    // must still equal the code. For example, code 0x66 becomes 0x00660000 and must compute S ^ D.
    for (int code = 0; code < 256; ++code)
        EXPECT_EQ(RunRop(static_cast<DWORD>(code) << 16), code) << code;
}

TEST(RasterOperations, PatBltRefusesOperationsThatReadASource)
{
    Canvas canvas(2, 2);
    // SRCCOPY reads a source and PatBlt has none, so the call must fail. BLACKNESS needs no source
    // and fills all four pixels.
    EXPECT_FALSE(PatBlt(canvas.dc, 0, 0, 2, 2, SRCCOPY));
    EXPECT_TRUE(PatBlt(canvas.dc, 0, 0, 2, 2, BLACKNESS));
    EXPECT_EQ(canvas.Count(RGB(0, 0, 0)), 4);
    // Inverting only the left column of the black canvas whitens it, so each row reads white then
    // black.
    EXPECT_TRUE(PatBlt(canvas.dc, 0, 0, 1, 2, DSTINVERT));
    EXPECT_EQ(canvas.Map(BlackWhite), Picture({".#", ".#"}));
}

TEST(MonochromeConversion, ColourToMonoIsWhiteWhereTheSourceHasItsBackgroundColour)
{
    Canvas colour(3, 1, RGB(0, 0, 255));
    SetPixel(colour.dc, 1, 0, RGB(10, 20, 30));
    SetPixel(colour.dc, 2, 0, RGB(255, 255, 255));
    SetBkColor(colour.dc, RGB(0, 0, 255));
    Canvas mono(3, 1, RGB(0, 0, 0), 1);
    // The destination is monochrome. Source pixels equal to the source context's background colour
    // become white, and every other colour becomes black.
    BitBlt(mono.dc, 0, 0, 3, 1, colour.dc, 0, 0, SRCCOPY);
    // Only the background-coloured pixel turns white; even a white source pixel becomes black.
    EXPECT_EQ(GetPixel(mono.dc, 0, 0), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(mono.dc, 1, 0), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(mono.dc, 2, 0), RGB(0, 0, 0));
}

TEST(MonochromeConversion, MonoToColourTakesTheTargetsTextAndBackgroundColours)
{
    Canvas mono(2, 1, RGB(255, 255, 255), 1);
    SetPixel(mono.dc, 0, 0, RGB(0, 0, 0));
    Canvas colour(2, 1);
    SetTextColor(colour.dc, RGB(255, 0, 0));
    SetBkColor(colour.dc, RGB(0, 255, 0));
    // Black bits take the destination's text colour and white bits take its background colour, so
    // pixel 0 turns red and pixel 1 green.
    BitBlt(colour.dc, 0, 0, 2, 1, mono.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(GetPixel(colour.dc, 0, 0), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(colour.dc, 1, 0), RGB(0, 255, 0));
}

TEST(MonochromeConversion, MaskedPaintWithB8074AKeepsTheTargetUnderWhiteMaskBits)
{
    // The disabled-image emboss: brush where the mask is black, target elsewhere.
    Canvas mask(2, 1, RGB(255, 255, 255), 1);
    SetPixel(mask.dc, 0, 0, RGB(0, 0, 0));
    Canvas target(2, 1, RGB(0, 0, 255));
    // With black text and a white background, the mask converts to all-zero bits under its black
    // pixel and all-one bits under its white pixel. Code 0xB8 therefore picks the red brush at x 0
    // and keeps the blue target at x 1.
    SetTextColor(target.dc, RGB(0, 0, 0));
    SetBkColor(target.dc, RGB(255, 255, 255));
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    HGDIOBJ old = SelectObject(target.dc, red);
    BitBlt(target.dc, 0, 0, 2, 1, mask.dc, 0, 0, 0x00B8074A);
    SelectObject(target.dc, old);
    DeleteObject(red);
    EXPECT_EQ(GetPixel(target.dc, 0, 0), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(target.dc, 1, 0), RGB(0, 0, 255));
}

TEST(Brushes, HatchLinesUseTheBrushColourAndGapsTheBackgroundUnlessTransparent)
{
    Canvas canvas(8, 2, RGB(0, 0, 255));
    // Here the vertical hatch puts its line in the last of the eight columns. The top row is
    // filled in the default opaque mode, so the gaps take the green background. The bottom row is
    // filled after TRANSPARENT, so its gaps keep the blue fill.
    HBRUSH hatch = CreateHatchBrush(HS_VERTICAL, RGB(255, 0, 0));
    SetBkColor(canvas.dc, RGB(0, 255, 0));
    RECT top{0, 0, 8, 1};
    FillRect(canvas.dc, &top, hatch);
    SetBkMode(canvas.dc, TRANSPARENT);
    RECT bottom{0, 1, 8, 2};
    FillRect(canvas.dc, &bottom, hatch);
    DeleteObject(hatch);
    std::map<COLORREF, char> legend{{RGB(255, 0, 0), 'r'}, {RGB(0, 255, 0), 'g'}, {RGB(0, 0, 255), 'b'}};
    EXPECT_EQ(canvas.Map(legend), Picture({"gggggggr", "bbbbbbbr"}));
}

TEST(Brushes, MonochromePatternBrushPaintsTextAndBackgroundColours)
{
    // The halftone: alternate pixels of the two colours.
    WORD bits[8] = {0x5555, 0xAAAA, 0x5555, 0xAAAA, 0x5555, 0xAAAA, 0x5555, 0xAAAA};
    HBITMAP pattern = CreateBitmap(8, 8, 1, 1, bits);
    HBRUSH halftone = CreatePatternBrush(pattern);
    Canvas canvas(4, 2);
    // The pattern bitmap has one bit per pixel, so its bits are coloured from the canvas's text
    // and background colours, here black and white.
    SetTextColor(canvas.dc, RGB(0, 0, 0));
    SetBkColor(canvas.dc, RGB(255, 255, 255));
    RECT all{0, 0, 4, 2};
    FillRect(canvas.dc, &all, halftone);
    EXPECT_EQ(canvas.Map(BlackWhite), Picture({"#.#.", ".#.#"}));
    // The brush is deleted before the bitmap it was made from.
    DeleteObject(halftone);
    DeleteObject(pattern);
}

TEST(Blits, StretchWithNegativeWidthMirrors)
{
    Canvas source(3, 1);
    SetPixel(source.dc, 0, 0, RGB(0, 0, 0));
    Canvas dest(3, 1);
    // A destination origin of 2 with width -3 runs the copy leftwards over columns 2, 1 and 0, so
    // black source pixel 0 lands in column 2.
    StretchBlt(dest.dc, 2, 0, -3, 1, source.dc, 0, 0, 3, 1, SRCCOPY);
    EXPECT_EQ(dest.Map(BlackWhite), "..#\n");
    Canvas wide(6, 1);
    // Stretching 3 pixels to 6 repeats each source pixel twice, so black pixel 0 fills columns 0
    // and 1.
    StretchBlt(wide.dc, 0, 0, 6, 1, source.dc, 0, 0, 3, 1, SRCCOPY);
    EXPECT_EQ(wide.Map(BlackWhite), "##....\n");
}

TEST(Blits, TransparentBltSkipsTheKeyColour)
{
    Canvas source(3, 1, RGB(255, 0, 255));
    SetPixel(source.dc, 1, 0, RGB(0, 0, 0));
    Canvas dest(3, 1);
    // Magenta source pixels are skipped and leave the white destination, so only the black middle
    // pixel is copied.
    TransparentBlt(dest.dc, 0, 0, 3, 1, source.dc, 0, 0, 3, 1, RGB(255, 0, 255));
    EXPECT_EQ(dest.Map(BlackWhite), ".#.\n");
}

TEST(Blits, AlphaBlendMixesByConstantAndPerPixelAlpha)
{
    Canvas source(1, 1, RGB(255, 255, 255));
    Canvas dest(1, 1, RGB(0, 0, 0));
    // Constant alpha 128 with no per-pixel alpha. White over black gives 255 * 128 / 255 = 128 in
    // each channel.
    BLENDFUNCTION half{AC_SRC_OVER, 0, 128, 0};
    AlphaBlend(dest.dc, 0, 0, 1, 1, source.dc, 0, 0, 1, 1, half);
    EXPECT_EQ(GetPixel(dest.dc, 0, 0), RGB(128, 128, 128));
    // A premultiplied source pixel: half-transparent pure red.
    BITMAPINFO info{};
    // One pixel wide and high, one plane, 32 bits per pixel, uncompressed.
    info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 1, 1, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    *static_cast<DWORD*>(bits) = 0x80800000;
    HDC memory = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(memory, dib);
    Canvas blue(1, 1, RGB(0, 0, 255));
    // In memory the DWORD's bytes are blue 0, green 0, red 0x80 and alpha 0x80. Over blue, the
    // result is the source plus the destination times (255 - 128) / 255. Red is 128 + 0 = 128 and
    // blue is 0 + 255 * 127 / 255 = 127.
    BLENDFUNCTION perPixel{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    AlphaBlend(blue.dc, 0, 0, 1, 1, memory, 0, 0, 1, 1, perPixel);
    EXPECT_EQ(GetPixel(blue.dc, 0, 0), RGB(128, 0, 127));
    SelectObject(memory, old);
    DeleteDC(memory);
    DeleteObject(dib);
}

TEST(Blits, OverlappingCopyWithinOneBitmapComesOutWhole)
{
    Canvas canvas(4, 1);
    SetPixel(canvas.dc, 0, 0, RGB(0, 0, 0));
    SetPixel(canvas.dc, 1, 0, RGB(0, 0, 0));
    // Source columns 0 to 2 overlap destination columns 1 to 3. The expected row holds only if
    // every source pixel is read before it is overwritten; a plain left-to-right copy would carry
    // the black into column 3 and give four black pixels.
    BitBlt(canvas.dc, 1, 0, 3, 1, canvas.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(canvas.Map(BlackWhite), "###.\n");
}

TEST(Gradients, RectanglesShadeAcrossAndDownAndTrianglesHitTheirCorners)
{
    Canvas across(4, 1);
    // Vertex colours use 16 bits per channel, so 0xFF00 reads as 255. Red runs from 0 at x 0 to
    // 255 at x 4, so x 2 gets 127.5, shown as 127, and x 3 gets 191.25, shown as 191.
    TRIVERTEX v[2] = {{0, 0, 0, 0, 0, 0}, {4, 1, 0xFF00, 0, 0, 0}};
    GRADIENT_RECT r{0, 1};
    GradientFill(across.dc, v, 2, &r, 1, GRADIENT_FILL_RECT_H);
    EXPECT_EQ(GetPixel(across.dc, 0, 0), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(across.dc, 2, 0), RGB(127, 0, 0));
    EXPECT_EQ(GetPixel(across.dc, 3, 0), RGB(191, 0, 0));
    Canvas down(1, 4);
    // Blue falls from 255 at the top to 0 at y 4, so row 2 gets 127. The same rectangle indices 0
    // and 1 are reused for this pair of vertices.
    TRIVERTEX w[2] = {{0, 0, 0, 0, 0xFF00, 0}, {1, 4, 0, 0, 0, 0}};
    GradientFill(down.dc, w, 2, &r, 1, GRADIENT_FILL_RECT_V);
    EXPECT_EQ(GetPixel(down.dc, 0, 0), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(down.dc, 0, 2), RGB(0, 0, 127));
    Canvas triangle(40, 40);
    // Corners (0,0), (40,0) and (0,40) carry red, green and blue. A pixel near each corner must be
    // dominated by that corner's colour.
    TRIVERTEX t[3] = {{0, 0, 0xFF00, 0, 0, 0}, {40, 0, 0, 0xFF00, 0, 0}, {0, 40, 0, 0, 0xFF00, 0}};
    GRADIENT_TRIANGLE mesh{0, 1, 2};
    GradientFill(triangle.dc, t, 3, &mesh, 1, GRADIENT_FILL_TRIANGLE);
    EXPECT_GT(GetRValue(GetPixel(triangle.dc, 0, 0)), 240);
    EXPECT_GT(GetGValue(GetPixel(triangle.dc, 38, 0)), 230);
    EXPECT_GT(GetBValue(GetPixel(triangle.dc, 0, 38)), 230);
    EXPECT_EQ(GetPixel(triangle.dc, 39, 39), RGB(255, 255, 255)); // outside the triangle
}
