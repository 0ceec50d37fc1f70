/*
 * Checks the coverage rules of lines and shapes. Lines leave out their end point and move the
 * current position onto it, and polylines touch each pixel once. Dotted pens fill their gaps
 * according to the background mode, and rectangles, frames and polygons cover half-open areas. It
 * also checks where wide and inside-frame pens land and that all sixteen binary mix modes follow
 * their truth tables. Each case draws on a fresh canvas and compares single pixels, counts or a
 * character picture. Pens and brushes created here are replaced by stock objects before
 * DeleteObject.
 */
#include <gtest/gtest.h>

#include "Canvas.h"
#include "platform/gdi/Lines.h"

using namespace gditest;

TEST(LineRules, EndPointIsNotDrawnInAnyDirection)
{
    struct Case {
        POINT from;
        POINT to;
        POINT excluded;
        int pixels;
    };
    // The pixel count is the longer of the two spans because the end point is dropped. For
    // example, (0,0) to (7,3) steps seven times along x and lights 7 pixels, and (3,0) to (3,7)
    // lights rows 0 to 6.
    const Case cases[] = {
        {{1, 1}, {6, 1}, {6, 1}, 5}, {{6, 2}, {1, 2}, {1, 2}, 5}, {{3, 0}, {3, 7}, {3, 7}, 7},
        {{0, 0}, {7, 7}, {7, 7}, 7}, {{7, 0}, {0, 7}, {0, 7}, 7}, {{0, 0}, {7, 3}, {7, 3}, 7},
    };
    for (const Case& c : cases) {
        Canvas canvas(8, 8);
        MoveToEx(canvas.dc, c.from.x, c.from.y, nullptr);
        LineTo(canvas.dc, c.to.x, c.to.y);
        EXPECT_EQ(GetPixel(canvas.dc, c.from.x, c.from.y), RGB(0, 0, 0));
        EXPECT_EQ(GetPixel(canvas.dc, c.excluded.x, c.excluded.y), RGB(255, 255, 255));
        EXPECT_EQ(canvas.Count(RGB(0, 0, 0)), c.pixels) << c.to.x << "," << c.to.y;
        // The current position must be the end point even though that pixel stayed white.
        POINT now{};
        GetCurrentPositionEx(canvas.dc, &now);
        EXPECT_EQ(now.x, c.to.x);
        EXPECT_EQ(now.y, c.to.y);
    }
}

TEST(LineRules, PolylineJoinsTouchEachPixelOnce)
{
    Canvas canvas(6, 6, RGB(0, 0, 0));
    // Each segment stops short of its end point, and the next segment starts on it, so shared
    // corners get one pass under the inverting mode.
    SetROP2(canvas.dc, R2_NOT);
    // Five points close the square back onto (1,1); the last segment's omitted end point keeps
    // that first corner from a second pass.
    POINT square[] = {{1, 1}, {4, 1}, {4, 4}, {1, 4}, {1, 1}};
    Polyline(canvas.dc, square, 5);
    // Each corner inverted once: a closed outline with no doubly inverted (black again) corners.
    EXPECT_EQ(canvas.Map(BlackWhite), Picture({"######", "#....#", "#.##.#", "#.##.#", "#....#", "######"}));
}

TEST(LineRules, DottedPenGapsTakeTheBackgroundWhenOpaque)
{
    Canvas opaque(12, 1);
    HPEN dot = CreatePen(PS_DOT, 1, RGB(0, 0, 0));
    SelectObject(opaque.dc, dot);
    SetBkColor(opaque.dc, RGB(255, 0, 0));
    MoveToEx(opaque.dc, 0, 0, nullptr);
    // The dotted pen alternates three drawn and three skipped pixels across the 12 columns. Opaque
    // mode paints the skipped runs in the red background colour.
    LineTo(opaque.dc, 12, 0);
    std::map<COLORREF, char> legend{{RGB(0, 0, 0), '#'}, {RGB(255, 0, 0), 'r'}, {RGB(255, 255, 255), '.'}};
    EXPECT_EQ(opaque.Map(legend), "###rrr###rrr\n");
    Canvas clear(12, 1);
    SelectObject(clear.dc, dot);
    SetBkMode(clear.dc, TRANSPARENT);
    MoveToEx(clear.dc, 0, 0, nullptr);
    LineTo(clear.dc, 12, 0);
    EXPECT_EQ(clear.Map(legend), "###...###...\n");
    // The stock pen goes back into both contexts before the shared dotted pen is deleted.
    SelectObject(clear.dc, GetStockObject(BLACK_PEN));
    SelectObject(opaque.dc, GetStockObject(BLACK_PEN));
    DeleteObject(dot);
}

TEST(ShapeRules, RectangleExcludesRightAndBottomAndFillsInside)
{
    Canvas canvas(7, 6);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    SelectObject(canvas.dc, red);
    // Right and bottom are exclusive, so the outline covers columns 1 to 5 and rows 1 to 4. The
    // brush fills the three-by-two area inside it.
    Rectangle(canvas.dc, 1, 1, 6, 5);
    std::map<COLORREF, char> legend{{RGB(0, 0, 0), '#'}, {RGB(255, 0, 0), 'r'}, {RGB(255, 255, 255), '.'}};
    EXPECT_EQ(canvas.Map(legend), Picture({".......", ".#####.", ".#rrr#.", ".#rrr#.", ".#####.", "......."}));
    // With the null pen the filled area loses the right column and bottom row.
    Canvas bare(7, 6);
    SelectObject(bare.dc, red);
    SelectObject(bare.dc, GetStockObject(NULL_PEN));
    Rectangle(bare.dc, 1, 1, 6, 5);
    // Without an outline, the fill covers columns 1 to 4 and rows 1 to 3, one short of each far
    // edge.
    EXPECT_EQ(bare.Map(legend), Picture({".......", ".rrrr..", ".rrrr..", ".rrrr..", ".......", "......."}));
    SelectObject(canvas.dc, GetStockObject(WHITE_BRUSH));
    SelectObject(bare.dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(red);
}

TEST(ShapeRules, FillFrameAndInvertRectCoverTheHalfOpenRectangle)
{
    Canvas canvas(6, 5);
    RECT r{1, 1, 5, 4};
    // The rectangle {1, 1, 5, 4} covers columns 1 to 4 and rows 1 to 3.
    FillRect(canvas.dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(canvas.Map(BlackWhite), Picture({"......", ".####.", ".####.", ".####.", "......"}));
    RECT inner{2, 2, 4, 3};
    // The inner rectangle covers columns 2 and 3 of row 2, which turn from black to white.
    InvertRect(canvas.dc, &inner);
    EXPECT_EQ(canvas.Map(BlackWhite), Picture({"......", ".####.", ".#..#.", ".####.", "......"}));
    Canvas framed(6, 5);
    // A one-pixel border of the same half-open rectangle draws the same picture as the fill
    // followed by the inversion.
    FrameRect(framed.dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(framed.Map(BlackWhite), Picture({"......", ".####.", ".#..#.", ".####.", "......"}));
}

TEST(ShapeRules, EllipseIsSymmetricAndInsideItsBox)
{
    Canvas canvas(12, 10);
    SelectObject(canvas.dc, GetStockObject(BLACK_BRUSH));
    Ellipse(canvas.dc, 1, 1, 11, 9);
    std::string map = canvas.Map(BlackWhite);
    std::vector<std::string> rows;
    // Each row of the map ends in a newline, so after the last row at equals the map's size and
    // the loop stops.
    for (size_t at = 0; at < map.size(); at = map.find('\n', at) + 1)
        rows.push_back(map.substr(at, map.find('\n', at) - at));
    // The bounding box spans rows 1 to 8 and columns 1 to 10, so the outer rows and columns stay
    // white.
    EXPECT_EQ(rows[0], "............");
    EXPECT_EQ(rows[9], "............");
    for (const std::string& row : rows) {
        EXPECT_EQ(row.front(), '.');
        EXPECT_EQ(row.back(), '.');
        EXPECT_EQ(row, std::string(row.rbegin(), row.rend())); // mirror image left to right
    }
    // The middle row must span the full box width, while row 1 must not.
    EXPECT_EQ(rows[4], ".##########.");
    EXPECT_NE(rows[1], ".##########."); // rounded corners
}

TEST(ShapeRules, PolygonFillsPixelCentresInside)
{
    Canvas canvas(6, 6);
    SelectObject(canvas.dc, GetStockObject(BLACK_BRUSH));
    SelectObject(canvas.dc, GetStockObject(NULL_PEN));
    POINT square[] = {{1, 1}, {5, 1}, {5, 5}, {1, 5}};
    // The square's edges lie on coordinates 1 and 5. The pixels whose centres fall inside are
    // columns and rows 1 to 4, and the null pen adds no outline.
    Polygon(canvas.dc, square, 4);
    EXPECT_EQ(canvas.Map(BlackWhite), Picture({"......", ".####.", ".####.", ".####.", ".####.", "......"}));
}

TEST(ShapeRules, WidePenIsCentredOnTheEdgeAndInsideFrameStaysInside)
{
    Canvas centred(9, 9);
    // A three-pixel pen with the hollow brush draws only the outline, so (4,4) is the only pixel
    // inside left white.
    HPEN wide = CreatePen(PS_SOLID, 3, RGB(0, 0, 0));
    SelectObject(centred.dc, wide);
    SelectObject(centred.dc, GetStockObject(NULL_BRUSH));
    Rectangle(centred.dc, 2, 2, 7, 7);
    // The edges run through columns and rows 2 and 6; the pen covers one pixel either side.
    EXPECT_EQ(centred.Map(BlackWhite), Picture({".........", ".#######.", ".#######.", ".#######.", ".###.###.", ".#######.",
        ".#######.", ".#######.", "........."}));
    Canvas inside(9, 9);
    HPEN frame = CreatePen(PS_INSIDEFRAME, 2, RGB(0, 0, 0));
    SelectObject(inside.dc, frame);
    SelectObject(inside.dc, GetStockObject(NULL_BRUSH));
    // The two-pixel inside-frame pen stays within columns and rows 1 to 7, leaving 3 to 5 white.
    Rectangle(inside.dc, 1, 1, 8, 8);
    EXPECT_EQ(inside.Map(BlackWhite), Picture({".........", ".#######.", ".#######.", ".##...##.", ".##...##.", ".##...##.",
        ".#######.", ".#######.", "........."}));
    SelectObject(centred.dc, GetStockObject(BLACK_PEN));
    SelectObject(inside.dc, GetStockObject(BLACK_PEN));
    DeleteObject(wide);
    DeleteObject(frame);
}

TEST(ShapeRules, AllSixteenBinaryModesFollowTheirTruthTables)
{
    // Pen 1100 against destination 1010 in the low four bits of blue: the mode's table, bit by bit.
    for (int mode = R2_BLACK; mode <= R2_WHITE; ++mode) {
        Canvas canvas(1, 1, RGB(0, 0, 0x0A));
        HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 0x0C));
        SelectObject(canvas.dc, pen);
        SetROP2(canvas.dc, mode);
        MoveToEx(canvas.dc, 0, 0, nullptr);
        LineTo(canvas.dc, 1, 0);
        // R2_BLACK is 1 and R2_WHITE is 16, so the mode minus one is a four-bit table indexed by
        // pen bit times two plus destination bit. For example, R2_COPYPEN (13) gives table 1100,
        // set only at indices 2 and 3 where the pen bit is 1, so the expected value is the pen,
        // 0x0C.
        int table = mode - 1;
        int expected = 0;
        for (int bit = 0; bit < 4; ++bit) {
            int p = (0x0C >> bit) & 1;
            int d = (0x0A >> bit) & 1;
            expected |= ((table >> (p * 2 + d)) & 1) << bit;
        }
        // Only the low four bits of blue carry the test bits.
        EXPECT_EQ(GetBValue(GetPixel(canvas.dc, 0, 0)) & 0x0F, expected) << "mode " << mode;
        SelectObject(canvas.dc, GetStockObject(BLACK_PEN));
        DeleteObject(pen);
    }
}
