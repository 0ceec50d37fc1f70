/*
 * Tests the image list. A 4x2 strip is split into 2x2 images, magenta becomes the mask, and each
 * drawing style is checked by mapping the canvas to letters. Images are addressed by index, and
 * removing one renumbers those after it. The later tests reuse the strip to check blending,
 * overlays and the round trip through an icon.
 */
#include <gtest/gtest.h>

#include "Canvas.h"
#include "platform/gdi/ImageList.h"

using namespace gditest;

namespace {

// A strip of two 2x2 images: the first red with a magenta (mask colour) top-left pixel, the
// second solid green.
HBITMAP Strip()
{
    HBITMAP bitmap = CreateBitmap(4, 2, 1, 32, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            SetPixel(dc, x, y, x < 2 ? RGB(255, 0, 0) : RGB(0, 255, 0));
    // Set after the fill, so the red image's top-left pixel becomes the mask colour.
    SetPixel(dc, 0, 0, RGB(255, 0, 255));
    SelectObject(dc, old);
    DeleteDC(dc);
    return bitmap;
}

const std::map<COLORREF, char> Colours{{RGB(255, 0, 0), 'r'}, {RGB(0, 255, 0), 'g'}, {RGB(0, 0, 255), 'b'},
    {RGB(255, 0, 255), 'm'}, {RGB(0, 0, 0), '#'}, {RGB(255, 255, 255), '.'}};

} // namespace

TEST(ImageLists, AddMaskedSplitsTheStripAndDrawsTransparently)
{
    // 2x2 images with a colour and a mask part, with initial room for 4 images and growth by 4.
    HIMAGELIST list = ImageList_Create(2, 2, ILC_COLOR24 | ILC_MASK, 4, 4);
    HBITMAP strip = Strip();
    // Returns the index of the first image added. The strip's width of 4 over an image width of 2
    // gives two images.
    EXPECT_EQ(ImageList_AddMasked(list, strip, RGB(255, 0, 255)), 0);
    EXPECT_EQ(ImageList_GetImageCount(list), 2);
    Canvas canvas(2, 2, RGB(0, 0, 255));
    // Transparent drawing leaves the blue canvas showing where the mask colour was.
    ImageList_Draw(list, 0, canvas.dc, 0, 0, ILD_TRANSPARENT);
    EXPECT_EQ(canvas.Map(Colours), Picture({"br", "rr"}));
    // With a background colour and the normal style the masked pixel takes that colour.
    ImageList_SetBkColor(list, RGB(255, 255, 255));
    ImageList_Draw(list, 0, canvas.dc, 0, 0, ILD_NORMAL);
    EXPECT_EQ(canvas.Map(Colours), Picture({".r", "rr"}));
    // The mask alone: black where the image is, white where it is transparent.
    ImageList_Draw(list, 0, canvas.dc, 0, 0, ILD_MASK);
    EXPECT_EQ(canvas.Map(Colours), Picture({".#", "##"}));
    // The stored image has black where the mask colour was.
    ImageList_Draw(list, 0, canvas.dc, 0, 0, ILD_IMAGE);
    EXPECT_EQ(canvas.Map(Colours), Picture({"#r", "rr"}));
    ImageList_Destroy(list);
    DeleteObject(strip);
}

TEST(ImageLists, ReplaceRemoveAndCount)
{
    HIMAGELIST list = ImageList_Create(2, 2, ILC_COLOR24 | ILC_MASK, 4, 4);
    HBITMAP strip = Strip();
    ImageList_AddMasked(list, strip, RGB(255, 0, 255));
    ImageList_AddMasked(list, strip, RGB(255, 0, 255));
    EXPECT_EQ(ImageList_GetImageCount(list), 4);
    EXPECT_TRUE(ImageList_Remove(list, 0));
    // Removing index 0 shifts the rest down, so index 0 is now the green image.
    EXPECT_EQ(ImageList_GetImageCount(list), 3);
    Canvas canvas(2, 2);
    ImageList_Draw(list, 0, canvas.dc, 0, 0, ILD_TRANSPARENT);
    EXPECT_EQ(canvas.Map(Colours), Picture({"gg", "gg"}));
    // Only 3 images remain, so index 7 removes nothing and index 5 draws nothing.
    EXPECT_FALSE(ImageList_Remove(list, 7));
    EXPECT_FALSE(ImageList_Draw(list, 5, canvas.dc, 0, 0, ILD_NORMAL));
    // -1 removes every image, but the list keeps its image size.
    EXPECT_TRUE(ImageList_Remove(list, -1));
    EXPECT_EQ(ImageList_GetImageCount(list), 0);
    int w = 0, h = 0;
    ImageList_GetIconSize(list, &w, &h);
    EXPECT_EQ(w, 2);
    ImageList_Destroy(list);
    DeleteObject(strip);
}

TEST(ImageLists, BlendingAndOverlays)
{
    HIMAGELIST list = ImageList_Create(2, 2, ILC_COLOR24 | ILC_MASK, 4, 4);
    HBITMAP strip = Strip();
    ImageList_AddMasked(list, strip, RGB(255, 0, 255));
    Canvas blended(2, 2, RGB(0, 0, 255));
    // Half of image 1's green (255) blended with the black blend colour gives 127, and the blue
    // canvas does not show through.
    ImageList_DrawEx(list, 1, blended.dc, 0, 0, 0, 0, CLR_NONE, RGB(0, 0, 0), ILD_BLEND50);
    EXPECT_EQ(GetPixel(blended.dc, 0, 0), RGB(0, 127, 0));
    // Image 0 as overlay 1 drawn over image 1: its transparent corner shows image 1.
    EXPECT_TRUE(ImageList_SetOverlayImage(list, 0, 1));
    Canvas overlaid(2, 2, RGB(0, 0, 255));
    // INDEXTOOVERLAYMASK(1) selects overlay 1, which was set above to image 0.
    ImageList_Draw(list, 1, overlaid.dc, 0, 0, ILD_TRANSPARENT | INDEXTOOVERLAYMASK(1));
    EXPECT_EQ(overlaid.Map(Colours), Picture({"gr", "rr"}));
    ImageList_Destroy(list);
    DeleteObject(strip);
}

TEST(ImageLists, IconsGoInAndComeBackOut)
{
    HIMAGELIST list = ImageList_Create(2, 2, ILC_COLOR24 | ILC_MASK, 1, 1);
    HBITMAP strip = Strip();
    ImageList_AddMasked(list, strip, RGB(255, 0, 255));
    HICON icon = ImageList_GetIcon(list, 0, ILD_NORMAL);
    ASSERT_NE(icon, nullptr);
    // The list already holds 2 images, so the icon becomes index 2. Drawn transparent, it
    // reproduces image 0 with its masked corner.
    EXPECT_EQ(ImageList_AddIcon(list, icon), 2);
    Canvas canvas(2, 2, RGB(0, 0, 255));
    ImageList_Draw(list, 2, canvas.dc, 0, 0, ILD_TRANSPARENT);
    EXPECT_EQ(canvas.Map(Colours), Picture({"br", "rr"}));
    IMAGEINFO info{};
    ASSERT_TRUE(ImageList_GetImageInfo(list, 1, &info));
    // Image 1 starts at x = 2 in the list's bitmap, one image width after image 0. The list also
    // keeps a separate mask bitmap.
    EXPECT_EQ(info.rcImage.left, 2);
    EXPECT_NE(info.hbmMask, nullptr);
    ImageList_Destroy(list);
    DeleteObject(strip);
}
