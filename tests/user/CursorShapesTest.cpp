// The system cursors' pictures and hot spots.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Icons.h"
#include "platform/gdi/PngFiles.h"
#include "platform/gdi/Shapes.h"
#include "platform/user/User.h"
#include "tests/support/SnapshotReference.h"

namespace {

// Both tests walk this table: the first checks each cursor's hot spot against it, and the second
// draws the cursors in table order, one cell each.
const struct {
    LPCWSTR id;
    const char* name;
    POINT hotspot;
} cursors[] = {
    {IDC_ARROW, "arrow", {0, 0}},       {IDC_IBEAM, "I-beam", {16, 16}},    {IDC_WAIT, "hourglass", {16, 16}},
    {IDC_CROSS, "cross", {16, 16}},     {IDC_UPARROW, "up arrow", {16, 2}}, {IDC_SIZENWSE, "NW-SE", {16, 16}},
    {IDC_SIZENESW, "NE-SW", {16, 16}},  {IDC_SIZEWE, "W-E", {16, 16}},      {IDC_SIZENS, "N-S", {16, 16}},
    {IDC_SIZEALL, "all ways", {16, 16}}, {IDC_NO, "no", {16, 16}},           {IDC_HAND, "hand", {10, 1}},
    {IDC_APPSTARTING, "arrow and hourglass", {0, 0}},
};

TEST(CursorShapes, EachSystemCursorIsA32PixelPictureWithItsHotSpot)
{
    for (const auto& c : cursors) {
        // SCOPED_TRACE adds the cursor's name to any failure in the loop, since all thirteen
        // entries share the same body.
        SCOPED_TRACE(c.name);
        HCURSOR cursor = LoadCursorW(nullptr, c.id);
        ASSERT_NE(cursor, nullptr);
        ICONINFO info{};
        ASSERT_TRUE(GetIconInfo(cursor, &info));
        // A cursor, unlike an icon, is reported with fIcon false.
        EXPECT_FALSE(info.fIcon);
        EXPECT_EQ(static_cast<LONG>(info.xHotspot), c.hotspot.x);
        EXPECT_EQ(static_cast<LONG>(info.yHotspot), c.hotspot.y);
        BITMAP mask{};
        GetObjectW(info.hbmMask, sizeof mask, &mask);
        EXPECT_EQ(mask.bmWidth, 32);
        EXPECT_EQ(mask.bmHeight, 32);
        // GetIconInfo returns bitmaps that the caller must delete; the colour bitmap may be null
        // for a monochrome cursor, hence the check.
        DeleteObject(info.hbmMask);
        if (info.hbmColor)
            DeleteObject(info.hbmColor);
    }
    // An id that is not in the table loads nothing.
    EXPECT_EQ(LoadCursorW(nullptr, MAKEINTRESOURCEW(32600)), nullptr);
}

// All of them on a face-coloured strip and on white, compared with the reference picture.
TEST(CursorShapes, TheCursorsLookAsDrawn)
{
    // Each cell is 36 pixels wide: a 32-pixel cursor drawn 2 pixels in from the cell's edges. With
    // 13 cursors the strip is 468 by 72.
    constexpr int Cell = 36;
    const int width = Cell * static_cast<int>(std::size(cursors));
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP strip = CreateBitmap(width, 2 * Cell, 1, 32, nullptr);
    HGDIOBJ old = SelectObject(dc, strip);
    RECT top{0, 0, width, Cell}, bottom{0, Cell, width, 2 * Cell};
    FillRect(dc, &top, GetSysColorBrush(COLOR_3DFACE));
    FillRect(dc, &bottom, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    for (int i = 0; i < static_cast<int>(std::size(cursors)); ++i) {
        HCURSOR cursor = LoadCursorW(nullptr, cursors[i].id);
        DrawIcon(dc, i * Cell + 2, 2, cursor);
        DrawIcon(dc, i * Cell + 2, Cell + 2, cursor);
    }
    platform::ui::DibSurface picture(width, 2 * Cell);
    for (int y = 0; y < 2 * Cell; ++y)
        for (int x = 0; x < width; ++x) {
            COLORREF c = GetPixel(dc, x, y);
            // GetPixel gives 0x00BBGGRR, which is repacked as 0x00RRGGBB; pure red 0x000000FF
            // becomes 0x00FF0000.
            picture.Row(y)[x] = static_cast<DWORD>(GetRValue(c)) << 16 | static_cast<DWORD>(GetGValue(c)) << 8 | GetBValue(c);
        }
    // The old bitmap goes back into the DC before the strip is deleted, because a bitmap still
    // selected into a DC should not be deleted.
    SelectObject(dc, old);
    DeleteObject(strip);
    DeleteDC(dc);
    testsupport::ExpectSameAsReference(picture, "user", "cursors");
}

} // namespace
