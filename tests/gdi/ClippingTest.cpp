/*
 * Exercises the GDI region and clipping calls against worked expectations. Regions are built,
 * combined and probed pixel by pixel. Clip rectangles and selected regions are applied to a Canvas
 * context before a fill, and the result is read back with Canvas::Map as rows of letters. Further
 * tests check how window and viewport origins move logical points, how SaveDC levels stack and
 * unwind, that a bitmap is held by one memory context at a time, what GetObjectW reports for each
 * object kind, and how DIB section memory lines up with pixels.
 */
#include <gtest/gtest.h>

#include "Canvas.h"
#include "platform/base/EnvironmentProfile.h"
#include "platform/gdi/Regions.h"

using namespace gditest;

TEST(Regions, CombineModesGiveTheirAreas)
{
    // Each case holds the CombineRgn mode, the expected count of covered pixels and the region
    // kind CombineRgn should return.
    struct Case {
        int mode;
        int area;
        int kind;
    };
    // Two 4x4 squares overlapping in a 2x2 corner.
    const Case cases[] = {{RGN_AND, 4, SIMPLEREGION}, {RGN_OR, 28, COMPLEXREGION}, {RGN_XOR, 24, COMPLEXREGION},
        {RGN_DIFF, 12, COMPLEXREGION}, {RGN_COPY, 16, SIMPLEREGION}};
    for (const Case& c : cases) {
        HRGN a = CreateRectRgn(0, 0, 4, 4);
        HRGN b = CreateRectRgn(2, 2, 6, 6);
        HRGN out = CreateRectRgn(0, 0, 0, 0);
        // The squares are 16 pixels each and share 4. AND keeps 4. OR gives 16 + 16 - 4 = 28. XOR
        // drops the shared 4 from that, giving 24. DIFF gives 16 - 4 = 12. COPY gives a unchanged,
        // 16 pixels in one rectangle and so SIMPLEREGION.
        EXPECT_EQ(CombineRgn(out, a, b, c.mode), c.kind) << c.mode;
        int area = 0;
        // The scan runs from -1 to 7, which covers both squares (0..5) with a margin, so a region
        // spilling past its bounds would raise the count. The sum counts each PtInRegion true as
        // 1.
        for (int y = -1; y < 8; ++y)
            for (int x = -1; x < 8; ++x)
                area += PtInRegion(out, x, y);
        EXPECT_EQ(area, c.area) << c.mode;
        for (HRGN r : {a, b, out})
            DeleteObject(r);
    }
}

TEST(Regions, BoxesOffsetsAndEquality)
{
    // The box comes back normalised to 1,1 to 5,5.
    HRGN a = CreateRectRgn(5, 5, 1, 1); // corners in any order
    RECT box{};
    EXPECT_EQ(GetRgnBox(a, &box), SIMPLEREGION);
    EXPECT_EQ(box.left, 1);
    EXPECT_EQ(box.bottom, 5);
    // Shifting right by 10 makes the region 11..15 across, the same rectangle as b, which EqualRgn
    // checks below.
    OffsetRgn(a, 10, 0);
    EXPECT_TRUE(PtInRegion(a, 11, 1));
    EXPECT_FALSE(PtInRegion(a, 15, 1)); // right edge excluded
    HRGN b = CreateRectRgn(11, 1, 15, 5);
    EXPECT_TRUE(EqualRgn(a, b));
    // Left equals right, so the region is empty whatever its height.
    HRGN empty = CreateRectRgn(3, 3, 3, 9);
    EXPECT_EQ(GetRgnBox(empty, &box), NULLREGION);
    RECT probe{14, 4, 20, 20};
    // The probe needs only one shared pixel: (14,4) lies in both, so a partial overlap counts.
    EXPECT_TRUE(RectInRegion(a, &probe));
    HRGN round = CreateEllipticRgn(0, 0, 10, 10);
    EXPECT_TRUE(PtInRegion(round, 5, 5));
    EXPECT_FALSE(PtInRegion(round, 0, 0));
    for (HRGN r : {a, b, empty, round})
        DeleteObject(r);
}

TEST(Clipping, IntersectAndExcludeLimitDrawingAndTheClipBox)
{
    Canvas canvas(6, 4);
    // The clip starts as the whole 6x4 surface. Intersecting leaves columns 1..4, which is still
    // one rectangle.
    EXPECT_EQ(IntersectClipRect(canvas.dc, 1, 0, 5, 4), SIMPLEREGION);
    // Cutting a 2x2 hole out of the middle leaves a ring, which needs more than one rectangle.
    EXPECT_EQ(ExcludeClipRect(canvas.dc, 2, 1, 4, 3), COMPLEXREGION);
    RECT box{};
    // The clip box bounds the ring, so the hole does not shrink it.
    EXPECT_EQ(GetClipBox(canvas.dc, &box), COMPLEXREGION);
    EXPECT_EQ(box.left, 1);
    EXPECT_EQ(box.right, 5);
    RECT all{0, 0, 6, 4};
    // Filling the whole surface blackens only the clipped pixels. Columns 0 and 5 lie outside the
    // intersection, and the hole stays clear.
    FillRect(canvas.dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    // GetPixel outside the clip returns CLR_INVALID (see the next test), so the clip is dropped
    // before Map reads every pixel.
    SelectClipRgn(canvas.dc, nullptr);
    EXPECT_EQ(canvas.Map(BlackWhite), Picture({".####.", ".#..#.", ".#..#.", ".####."}));
}

TEST(Clipping, SelectedRegionIsCopiedAndInDeviceCoordinates)
{
    Canvas canvas(4, 4);
    HRGN region = CreateRectRgn(0, 0, 2, 2);
    // The clip keeps the region's shape at selection time, so the SetRectRgn below leaves it at
    // device pixels 0..1.
    SelectClipRgn(canvas.dc, region);
    SetRectRgn(region, 0, 0, 4, 4); // changing the region afterwards changes nothing
    // With viewport origin 1,1, logical (-1,-1) lands on device (0,0). The fill then covers device
    // 0..3, and the clip trims it to the top-left 2x2.
    SetViewportOrgEx(canvas.dc, 1, 1, nullptr);
    RECT all{-1, -1, 3, 3};
    FillRect(canvas.dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    RECT box{};
    GetClipBox(canvas.dc, &box); // logical: the device box moved back by the origin
    EXPECT_EQ(box.left, -1);
    EXPECT_EQ(box.right, 1);
    // Logical (2,2) is device (3,3), which lies outside the 2x2 clip.
    EXPECT_EQ(GetPixel(canvas.dc, 2, 2), CLR_INVALID); // outside the clip nothing is read
    // Origin and clip are reset so that Map reads device pixels one to one across the canvas.
    SetViewportOrgEx(canvas.dc, 0, 0, nullptr);
    SelectClipRgn(canvas.dc, nullptr);
    EXPECT_EQ(canvas.Map(BlackWhite), Picture({"##..", "##..", "....", "...."}));
    DeleteObject(region);
}

TEST(DeviceContexts, OriginsMapLogicalPoints)
{
    Canvas canvas(6, 6);
    // Device = logical - window origin + viewport origin. The viewport is set to 2,1 and then
    // offset by 1,1, giving 3,2, so logical (10,10) lands on device (3,2).
    SetWindowOrgEx(canvas.dc, 10, 10, nullptr);
    SetViewportOrgEx(canvas.dc, 2, 1, nullptr);
    OffsetViewportOrgEx(canvas.dc, 1, 1, nullptr);
    SetPixel(canvas.dc, 10, 10, RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(canvas.dc, 10, 10), RGB(0, 0, 0));
    SetViewportOrgEx(canvas.dc, 0, 0, nullptr);
    SetWindowOrgEx(canvas.dc, 0, 0, nullptr);
    // With both origins at zero, logical equals device, which shows the pixel really landed at
    // (3,2).
    EXPECT_EQ(GetPixel(canvas.dc, 3, 2), RGB(0, 0, 0));
    POINT p{10, 10};
    SetWindowOrgEx(canvas.dc, 10, 10, nullptr);
    // Only the window origin is set now, so x becomes 10 - 10 + 0 = 0.
    LPtoDP(canvas.dc, &p, 1);
    EXPECT_EQ(p.x, 0);
}

TEST(DeviceContexts, SaveAndRestoreBringBackObjectsColoursAndClip)
{
    Canvas canvas(4, 4);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    int level = SaveDC(canvas.dc);
    // Save levels count from 1 on a fresh context.
    EXPECT_EQ(level, 1);
    HGDIOBJ before = SelectObject(canvas.dc, red);
    SetTextColor(canvas.dc, RGB(1, 2, 3));
    IntersectClipRect(canvas.dc, 0, 0, 1, 1);
    // This second save, level 2, is taken after the brush, text colour and clip were changed.
    SaveDC(canvas.dc);
    SetBkMode(canvas.dc, TRANSPARENT);
    // -1 pops the newest save (level 2). That undoes only the background mode set after it; the
    // text colour set before it survives.
    EXPECT_TRUE(RestoreDC(canvas.dc, -1));
    EXPECT_EQ(GetBkMode(canvas.dc), OPAQUE);
    EXPECT_EQ(GetTextColor(canvas.dc), RGB(1, 2, 3));
    // Restoring level 1 brings back the original brush, black text and the full 4-pixel-wide clip,
    // and drops every save made after it.
    EXPECT_TRUE(RestoreDC(canvas.dc, level));
    EXPECT_EQ(GetCurrentObject(canvas.dc, OBJ_BRUSH), before);
    EXPECT_EQ(GetTextColor(canvas.dc), RGB(0, 0, 0));
    RECT box{};
    GetClipBox(canvas.dc, &box);
    EXPECT_EQ(box.right, 4);
    EXPECT_FALSE(RestoreDC(canvas.dc, 1)); // nothing saved any more
    DeleteObject(red);
}

TEST(DeviceContexts, ABitmapIsSelectedIntoOneContextAtATime)
{
    HBITMAP bitmap = CreateBitmap(2, 2, 1, 32, nullptr);
    HDC first = CreateCompatibleDC(nullptr);
    HDC second = CreateCompatibleDC(nullptr);
    // A memory context starts with a default bitmap of its own, which SelectObject hands back.
    HGDIOBJ old = SelectObject(first, bitmap);
    EXPECT_NE(old, nullptr);
    // The bitmap is already in first, so selecting it into second fails and returns null.
    EXPECT_EQ(SelectObject(second, bitmap), nullptr);
    EXPECT_FALSE(DeleteObject(bitmap)); // still selected
    // Putting the default bitmap back frees the bitmap so that it can be deleted.
    SelectObject(first, old);
    EXPECT_TRUE(DeleteObject(bitmap));
    DeleteDC(first);
    DeleteDC(second);
}

TEST(Objects, GetObjectDescribesPensBrushesFontsAndBitmaps)
{
    HPEN pen = CreatePen(PS_DASH, 1, RGB(1, 2, 3));
    LOGPEN lp{};
    EXPECT_EQ(GetObjectW(pen, sizeof lp, &lp), static_cast<int>(sizeof lp));
    EXPECT_EQ(lp.lopnStyle, PS_DASH);
    EXPECT_EQ(lp.lopnColor, RGB(1, 2, 3));
    LOGBRUSH lb{};
    // A system colour brush reports the current system colour, here the face colour.
    GetObjectW(GetSysColorBrush(COLOR_3DFACE), sizeof lb, &lb);
    EXPECT_EQ(lb.lbColor, GetSysColor(COLOR_3DFACE));
    HFONT font = CreateFontW(-11, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0, u"Tahoma");
    LOGFONTW lf{};
    GetObjectW(font, sizeof lf, &lf);
    EXPECT_EQ(lf.lfHeight, -11);
    EXPECT_EQ(std::u16string(lf.lfFaceName), u"Tahoma");
    HBITMAP mono = CreateBitmap(17, 3, 1, 1, nullptr);
    BITMAP bm{};
    GetObjectW(mono, sizeof bm, &bm);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    // 17 one-bit pixels need 17 bits. Padding to the next 16-bit boundary gives 32 bits, which is
    // 4 bytes.
    EXPECT_EQ(bm.bmWidthBytes, 4); // rows padded to 16 bits
    EXPECT_EQ(GetObjectType(font), OBJ_FONT);
    EXPECT_EQ(GetObjectType(GetStockObject(NULL_PEN)), OBJ_PEN);
    EXPECT_TRUE(DeleteObject(GetStockObject(WHITE_BRUSH))); // stock objects stay
    EXPECT_EQ(GetObjectType(GetStockObject(WHITE_BRUSH)), OBJ_BRUSH);
    for (HGDIOBJ o : {static_cast<HGDIOBJ>(pen), static_cast<HGDIOBJ>(font), static_cast<HGDIOBJ>(mono)})
        EXPECT_TRUE(DeleteObject(o));
    // Once deleted, the handle names no object, so its type is 0.
    EXPECT_EQ(GetObjectType(pen), 0u);
}

TEST(Objects, DibSectionBitsAreTheBitmapsPixels)
{
    BITMAPINFO info{};
    info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 2, 2, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(bits, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, dib);
    // Each row is two DWORDs, so index 2 is where the second stored row begins. Pixels read as
    // 0x00RRGGBB once the top byte is masked off.
    SetPixel(dc, 0, 0, RGB(0x11, 0x22, 0x33));
    // Bottom-up rows: the top-left pixel is the first of the last row.
    EXPECT_EQ(static_cast<DWORD*>(bits)[2] & 0xFFFFFF, 0x112233u);
    // Index 0 is the first pixel of the bottom row. Writing it shows up at logical (0,1) with no
    // call in between.
    static_cast<DWORD*>(bits)[0] = 0x00AABBCC;
    EXPECT_EQ(GetPixel(dc, 0, 1), RGB(0xAA, 0xBB, 0xCC));
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(dib);
}

TEST(Objects, CompatibleBitmapsFollowTheirContext)
{
    HDC memory = CreateCompatibleDC(nullptr);
    HBITMAP mono = CreateCompatibleBitmap(memory, 4, 4); // the default bitmap is monochrome
    BITMAP bm{};
    GetObjectW(mono, sizeof bm, &bm);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    Canvas colour(2, 2);
    // A compatible bitmap takes the depth of the canvas context (32 here) and the width asked for.
    HBITMAP full = CreateCompatibleBitmap(colour.dc, 4, 4);
    GetObjectW(full, sizeof bm, &bm);
    EXPECT_EQ(bm.bmBitsPixel, 32);
    EXPECT_EQ(bm.bmWidth, 4);
    DeleteObject(mono);
    DeleteObject(full);
    DeleteDC(memory);
}

TEST(Regions, PolygonFillModesDecideTheStarsMiddle)
{
    // A five-pointed star drawn in one stroke: its middle is crossed twice.
    POINT star[5] = {{50, 0}, {79, 90}, {2, 35}, {97, 35}, {21, 90}};
    // ALTERNATE fills where a ray crosses an odd number of edges. WINDING fills where the outline
    // winds round the point a nonzero number of times.
    HRGN alternate = CreatePolygonRgn(star, 5, ALTERNATE);
    HRGN winding = CreatePolygonRgn(star, 5, WINDING);
    // The one-stroke star circles its centre twice. That count is even for ALTERNATE, so the
    // centre is outside, and nonzero for WINDING, so it is inside.
    EXPECT_FALSE(PtInRegion(alternate, 50, 50));
    EXPECT_TRUE(PtInRegion(winding, 50, 50));
    EXPECT_TRUE(PtInRegion(alternate, 50, 10)); // a point of the star is inside either way
    EXPECT_TRUE(PtInRegion(winding, 50, 10));
    DeleteObject(alternate);
    DeleteObject(winding);
}
