/*
 * Feeds hand-built BMP and ICO bytes from ImageBytes.h to the image readers and loaders, then
 * checks the pixels that come out. The BMP tests read a 4-bit paletted image both as a file and as
 * a packed DIB, refuse truncated or inconsistent headers, load from a Windows-style path written
 * to the host through the path resolver, and fetch bitmap resources from a registered provider.
 * The icon tests draw masked icons, reject damaged files and choose among several images by size
 * and depth. A PNG test saves and reloads a surface.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <tuple>
#include <vector>

#include "Canvas.h"
#include "ImageBytes.h"
#include "platform/base/EnvironmentProfile.h"
#include "platform/files/PathResolver.h"
#include "platform/gdi/Icons.h"
#include "platform/gdi/ImageFiles.h"
#include "platform/gdi/ImageLoading.h"
#include "platform/gdi/PngFiles.h"
#include "tests/support/TestSupport.h"

using namespace gditest;
using namespace platform::ui;

namespace {

// A 3x2 four-bit image, bottom-up: bottom row red, green, blue; top row white, black, red.
std::string FourBitDib()
{
    // Four-bit rows pack two pixels per byte, high nibble first. Three pixels use 12 bits, padded
    // to a 4-byte row.
    std::string rows;
    rows += std::string("\x12\x30\x00\x00", 4); // bottom: 1 2 3
    rows += std::string("\x40\x10\x00\x00", 4); // top: 4 0 1
    // The palette runs 0 black, 1 red, 2 green, 3 blue, 4 white, so the index digits map straight
    // to colours.
    return Dib(3, 2, 4, {0x000000, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF}, rows);
}

const BYTE* Bytes(const std::string& s) { return reinterpret_cast<const BYTE*>(s.data()); }

} // namespace

TEST(BmpFiles, PalettedRowsReadBottomUp)
{
    std::string dib = FourBitDib();
    BmpImage image;
    // The colour table ends 40 + 5 x 4 = 60 bytes into the DIB, so the pixel bits start 14 + 60 =
    // 74 bytes into the file.
    ASSERT_TRUE(ReadBmp(Bytes(BmpFile(dib, 40 + 5 * 4)), 14 + dib.size(), image));
    EXPECT_EQ(image.bitsPerPixel, 4);
    // At(x, y) counts y from the top, so row 0 is the last row stored.
    EXPECT_EQ(image.pixels->At(0, 0), 0xFFFFFFu);
    EXPECT_EQ(image.pixels->At(1, 0), 0x000000u);
    EXPECT_EQ(image.pixels->At(2, 0), 0xFF0000u);
    EXPECT_EQ(image.pixels->At(0, 1), 0xFF0000u);
    EXPECT_EQ(image.pixels->At(2, 1), 0x0000FFu);
    // A packed DIB, as a bitmap resource holds it, reads the same.
    BmpImage packed;
    // Without the 14-byte file header, the reader must find the bits right after the colour table.
    ASSERT_TRUE(ReadBmp(Bytes(dib), dib.size(), packed));
    EXPECT_EQ(packed.pixels->At(2, 1), 0x0000FFu);
}

TEST(BmpFiles, DamagedFilesAreRefused)
{
    std::string dib = FourBitDib();
    std::string file = BmpFile(dib, 40 + 5 * 4);
    BmpImage image;
    // 0 is empty, 10 cuts into the file header, 30 into the info header, and one byte short loses
    // the last byte of the top row.
    for (size_t cut : {size_t{0}, size_t{10}, size_t{30}, file.size() - 1})
        EXPECT_FALSE(ReadBmp(Bytes(file), cut, image)) << cut;
    std::string huge = file;
    // Byte 18 is the low byte of the width (the 14-byte file header plus 4). The width becomes
    // 0x7FFF = 32767, which needs 16384 bytes per row where only 8 bytes of rows exist.
    huge[18] = '\xFF'; // width far too large for the bits
    huge[19] = '\x7F';
    EXPECT_FALSE(ReadBmp(Bytes(huge), huge.size(), image));
    std::string depth = file;
    // Byte 28 is the bits-per-pixel field, at 14 + 14.
    depth[28] = 3; // no such bit depth
    EXPECT_FALSE(ReadBmp(Bytes(depth), depth.size(), image));
    // A bit-fields header too short to hold its three masks, ending the buffer: nothing past it is read.
    std::vector<BYTE> shortMasks(44, 0);
    shortMasks[0] = 44;  // header size
    shortMasks[4] = 1;   // width
    shortMasks[8] = 1;   // height
    shortMasks[12] = 1;  // planes
    shortMasks[14] = 32; // bits per pixel
    shortMasks[16] = 3;  // BI_BITFIELDS
    EXPECT_FALSE(ReadBmp(shortMasks.data(), shortMasks.size(), image));
}

TEST(BmpFiles, LoadImageFromAWindowsPathMapsSystemGreys)
{
    // 24-bit 2x1: silver and dark grey, which become the face and shadow colours.
    std::string rows = std::string("\xC0\xC0\xC0\x80\x80\x80\x00\x00", 8);
    // Each 24-bit row of 2 pixels holds 6 bytes plus 2 of padding. Silver is grey 192 and dark
    // grey is 128.
    std::string dib = Dib(2, 1, 24, {}, rows);
    // The drive-letter path is resolved to a host path so the file can be written where the later
    // LoadImageW call is expected to find it.
    auto host = platform::ResolvePath(u"C:\\grey.bmp");
    ASSERT_TRUE(host);
    std::filesystem::create_directories(host->parent_path());
    testsupport::WriteFile(*host, BmpFile(dib, 40));
    HBITMAP plain = static_cast<HBITMAP>(LoadImageW(nullptr, u"C:\\grey.bmp", IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
    // LR_LOADMAP3DCOLORS replaces the classic greys with the current system 3D colours; the plain
    // load keeps the file's own colours.
    HBITMAP mapped = static_cast<HBITMAP>(LoadImageW(nullptr, u"C:\\grey.bmp", IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_LOADMAP3DCOLORS));
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(mapped, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, plain);
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(192, 192, 192));
    SelectObject(dc, mapped);
    EXPECT_EQ(GetPixel(dc, 0, 0), GetSysColor(COLOR_3DFACE));
    EXPECT_EQ(GetPixel(dc, 1, 0), GetSysColor(COLOR_3DSHADOW));
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(plain);
    DeleteObject(mapped);
    // A missing file gives null.
    EXPECT_EQ(LoadImageW(nullptr, u"C:\\missing.bmp", IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), nullptr);
}

TEST(BmpFiles, ResourcesComeFromTheRegisteredProvider)
{
    std::string dib = FourBitDib();
    // The provider fills bytes with the packed DIB. Integer resource ids are compared as the
    // pointer values that MAKEINTRESOURCEW produces.
    SetImageResourceProvider([&](HINSTANCE, LPCWSTR type, LPCWSTR name, std::vector<BYTE>& bytes) {
        if (type != RT_BITMAP || name != MAKEINTRESOURCEW(130))
            return false;
        bytes.assign(dib.begin(), dib.end());
        return true;
    });
    HBITMAP bitmap = LoadBitmapW(reinterpret_cast<HINSTANCE>(1), MAKEINTRESOURCEW(130));
    ASSERT_NE(bitmap, nullptr);
    BITMAP bm{};
    GetObjectW(bitmap, sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidth, 3);
    // For any other id the provider returns false, and the loader returns null.
    EXPECT_EQ(LoadBitmapW(reinterpret_cast<HINSTANCE>(1), MAKEINTRESOURCEW(131)), nullptr);
    // Clearing the provider stops later tests from reaching this lambda, which captures dib by
    // reference and would outlive it.
    SetImageResourceProvider(nullptr);
    DeleteObject(bitmap);
}

namespace {
// A 2x2 32-bit icon without alpha: top-left opaque red, the rest transparent by the mask.
std::string RedCornerIcon()
{
    // A 32-bit 2x2 image has two DWORDs per row, bottom row first. The top byte of every pixel is
    // 0, so there is no alpha.
    std::string rows;
    Put32(rows, 0);
    Put32(rows, 0); // bottom row
    Put32(rows, 0x00FF0000);
    Put32(rows, 0); // top row
    std::string mask;
    // Mask rows use one bit per pixel, padded to 4 bytes. A set bit marks a transparent pixel.
    mask += std::string("\xC0\x00\x00\x00", 4); // bottom row transparent
    mask += std::string("\x40\x00\x00\x00", 4); // top row: left opaque
    // A height of 4 covers 2 colour rows plus 2 mask rows.
    return Dib(2, 4, 32, {}, rows + mask);
}
} // namespace

TEST(Icons, MaskedIconDrawsOnlyItsOpaquePixels)
{
    std::string ico = IcoFile(2, 2, RedCornerIcon());
    IconImage image;
    // IcoFile puts the single image at offset 22, after the 6-byte header and one 16-byte entry.
    ASSERT_TRUE(ReadIcon(Bytes(ico), ico.size(), 0, 0, image));
    EXPECT_FALSE(image.hasAlpha);
    HICON icon = NewIcon(image, true);
    Canvas canvas(2, 2, RGB(0, 0, 255));
    // Zero width and height draw the icon at its own size.
    EXPECT_TRUE(DrawIconEx(canvas.dc, 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL));
    std::map<COLORREF, char> legend{{RGB(255, 0, 0), 'r'}, {RGB(0, 0, 255), 'b'}};
    EXPECT_EQ(canvas.Map(legend), Picture({"rb", "bb"}));
    ICONINFO info{};
    // GetIconInfo returns colour and mask bitmaps that the test deletes further down.
    ASSERT_TRUE(GetIconInfo(icon, &info));
    EXPECT_TRUE(info.fIcon);
    HICON copy = CreateIconIndirect(&info);
    Canvas again(4, 4, RGB(0, 0, 255));
    DrawIconEx(again.dc, 0, 0, copy, 4, 4, 0, nullptr, DI_NORMAL); // stretched to twice the size
    // Stretched to twice the size, each source pixel becomes a 2x2 block.
    EXPECT_EQ(again.Map(legend), Picture({"rrbb", "rrbb", "bbbb", "bbbb"}));
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    EXPECT_TRUE(DestroyIcon(copy));
    EXPECT_TRUE(DestroyIcon(icon));
    // A handle that has already been destroyed is refused.
    EXPECT_FALSE(DestroyIcon(icon));
}

TEST(Icons, DamagedIconFilesAreRefused)
{
    std::string ico = IcoFile(2, 2, RedCornerIcon());
    IconImage image;
    // 0 and 5 fall inside the 6-byte header, 21 inside the entry that ends at 22, and 40 inside
    // the image header. Size minus 20 cuts the pixel and mask rows of the 64-byte image.
    for (size_t cut : {size_t{0}, size_t{5}, size_t{21}, size_t{40}, ico.size() - 20})
        EXPECT_FALSE(ReadIcon(Bytes(ico), cut, 0, 0, image)) << cut;
    std::string offset = ico;
    // Byte 18 is the low byte of the entry's image offset (6 + 12). Setting it raises the offset
    // from 22 to 127, past the end of the 86-byte file.
    offset[18] = '\x7F'; // image offset past the end
    EXPECT_FALSE(ReadIcon(Bytes(offset), offset.size(), 0, 0, image));
}

TEST(Icons, SystemIconsExistAtBothSizes)
{
    for (LPCWSTR id : {IDI_APPLICATION, IDI_WARNING, IDI_ERROR, IDI_INFORMATION, IDI_QUESTION}) {
        HICON big = LoadIconW(nullptr, id);
        ASSERT_NE(big, nullptr);
        // The default load is SM_CXICON wide; asking LoadImageW for 16 gives a 16-wide icon.
        EXPECT_EQ(IconSize(big).cx, GetSystemMetrics(SM_CXICON));
        HICON small = static_cast<HICON>(LoadImageW(nullptr, id, IMAGE_ICON, 16, 16, 0));
        EXPECT_EQ(IconSize(small).cx, 16);
        Canvas canvas(32, 32, RGB(0, 255, 0));
        DrawIcon(canvas.dc, 0, 0, big);
        // Some green left over means the icon has transparent pixels. Less than all of it means
        // the icon drew something.
        EXPECT_GT(canvas.Count(RGB(0, 255, 0)), 0); // transparent corners
        EXPECT_LT(canvas.Count(RGB(0, 255, 0)), 32 * 32);
    }
}

TEST(Snapshots, PngRoundTripKeepsEveryPixel)
{
    // Red rises 50 per column, green 80 per row, and blue is x + y, so every one of the 15 pixels
    // differs from the others.
    DibSurface surface(5, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            surface.Row(y)[x] = static_cast<Pixel>((x * 50) << 16 | (y * 80) << 8 | (x + y));
    auto file = testsupport::ScratchFolder("png") / "shot.png";
    ASSERT_TRUE(SavePng(surface, file));
    auto back = LoadPng(file);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->Width(), 5);
    ASSERT_EQ(back->Height(), 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(back->At(x, y), surface.At(x, y));
    // A 0x0 surface cannot be saved, and loading a file that does not exist gives null.
    EXPECT_FALSE(SavePng(DibSurface(0, 0), file));
    EXPECT_EQ(LoadPng(file.parent_path() / "none.png"), nullptr);
}

namespace {
// One icon image of a single colour: 32-bit, or 4-bit from a palette of 16 (colour at index 1).
std::string SolidIconImage(int side, int bits, std::uint32_t colour)
{
    std::string rows, mask;
    // Rows pad to 4 bytes: a 32-pixel 4-bit row is 16 bytes, and a 16-pixel 32-bit row is 64.
    std::size_t stride = ((static_cast<std::size_t>(side) * static_cast<std::size_t>(bits) + 31) / 32) * 4;
    // Mask rows use one bit per pixel, also padded to 4 bytes, which is 4 bytes for any side up to
    // 32.
    std::size_t maskStride = ((static_cast<std::size_t>(side) + 31) / 32) * 4;
    for (int y = 0; y < side; ++y) {
        std::string row;
        // In 4-bit rows each 0x11 byte holds two pixels of palette index 1, so side/2 bytes fill
        // the pixels.
        if (bits == 32)
            for (int x = 0; x < side; ++x)
                Put32(row, colour);
        else
            row.assign(static_cast<std::size_t>(side) / 2, '\x11');
        row.resize(stride, '\0');
        rows += row;
        // Zero mask bits keep every pixel opaque.
        mask += std::string(maskStride, '\0'); // all opaque
    }
    std::vector<std::uint32_t> palette;
    if (bits == 4) {
        palette.assign(16, 0);
        palette[1] = colour;
    }
    // The height doubles to cover both the colour rows and the mask rows.
    return Dib(side, 2 * side, bits, palette, rows + mask);
}

// An .ico of several images; `declared` is the directory's depth (0: left to the image header).
std::string IcoOf(const std::vector<std::tuple<int, int, std::string>>& images)
{
    std::string s;
    Put16(s, 0);
    Put16(s, 1);
    Put16(s, static_cast<unsigned>(images.size()));
    // Image data starts after the 6-byte header and one 16-byte entry per image, which is 54 for
    // three images.
    std::size_t offset = 6 + 16 * images.size();
    std::string data;
    for (const auto& [side, declared, image] : images) {
        s += static_cast<char>(side);
        s += static_cast<char>(side);
        // The colour-count byte is 16 for a 4-bit image and 0 otherwise.
        s += declared == 4 ? '\x10' : '\0';
        s += '\0';
        Put16(s, 1);
        Put16(s, static_cast<unsigned>(declared));
        Put32(s, static_cast<std::uint32_t>(image.size()));
        // Each offset is the data start plus the size of the images placed before it.
        Put32(s, static_cast<std::uint32_t>(offset + data.size()));
        data += image;
    }
    return s + data;
}
} // namespace

TEST(Icons, TheNearestSizeIsChosenDeepestFirstAndStretchedToTheSizeAsked)
{
    // 16x16 red; 32x32 blue in 16 colours; 32x32 green in 32 bits, whose directory entry gives
    // no depth (its image header does).
    std::string ico = IcoOf({{16, 32, SolidIconImage(16, 32, 0xFF0000)},
                             {32, 4, SolidIconImage(32, 4, 0x0000FF)},
                             {32, 0, SolidIconImage(32, 32, 0x00FF00)}});
    auto file = testsupport::ScratchFolder("ico") / "choice.ico";
    { std::ofstream(file, std::ios::binary) << ico; }
    // The loader gets a drive-letter path with backslashes, built from the scratch file's host
    // path. The test relies on the resolver mapping that path back to the file.
    auto path = u"Z:" + std::u16string(file.u16string());
    for (char16_t& c : path)
        if (c == u'/')
            c = u'\\';
    const struct {
        int asked;
        int side;
        COLORREF colour;
    } cases[] = {
        {16, 16, RGB(255, 0, 0)},
        {32, 32, RGB(0, 255, 0)}, // the deeper of the two 32s
        {20, 20, RGB(255, 0, 0)}, // the 16 stretched
        {48, 48, RGB(0, 255, 0)}, // the 32 stretched
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked);
        // The nearest side wins, and between equal sides the deeper image wins. 32 picks the
        // 32-bit green over the 4-bit blue. 20 is 4 from 16 and 12 from 32, so it takes the red.
        // 48 takes the green. The chosen image is stretched to the side asked for.
        auto icon = static_cast<HICON>(LoadImageW(nullptr, path.c_str(), IMAGE_ICON, c.asked, c.asked, LR_LOADFROMFILE));
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(IconSize(icon).cx, c.side);
        EXPECT_EQ(IconSize(icon).cy, c.side);
        // A black background matches no icon colour, so every counted pixel comes from the icon.
        Canvas canvas(c.side, c.side, RGB(0, 0, 0));
        DrawIconEx(canvas.dc, 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL);
        // Every pixel must carry the image's colour, because its mask is fully opaque and the
        // stretch fills the whole size.
        EXPECT_EQ(canvas.Count(c.colour), c.side * c.side);
        DestroyIcon(icon);
    }
}
