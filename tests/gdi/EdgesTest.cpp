/*
 * Draws 3D edges, focus rectangles and frame controls onto small Canvas surfaces filled with
 * RGB(1,1,1), then compares the result pixel by pixel with pictures whose letters name system
 * colours. Before each test, the DistinctColours fixture installs a profile whose 3D light colour
 * differs from the face colour; it restores the default afterwards, so L and f can be told apart
 * and later tests see the usual scheme. Edge wraps one DrawEdge call over the whole canvas. The
 * frame-control tests either map pictures the same way or measure the ink, counting or bounding
 * the pixels that differ from the background.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "Canvas.h"
#include "platform/base/EnvironmentProfile.h"
#include "platform/gdi/Edges.h"
#include "platform/gdi/FrameControls.h"

using namespace gditest;

namespace {

// The classic scheme has the light colour equal to the face colour; the tests tell them apart.
class DistinctColours : public ::testing::Test {
protected:
    // Copies the default profile and changes only the light colour. The tests rely on later
    // GetSysColor calls, including those in Legend, seeing the change.
    void SetUp() override
    {
        auto profile = platform::ui::DefaultEnvironment();
        profile.colors[COLOR_3DLIGHT] = RGB(223, 223, 223);
        platform::ui::SetEnvironment(profile);
    }
    void TearDown() override { platform::ui::ResetEnvironment(); }
};
using EdgeDrawing = DistinctColours;
using FrameControlDrawing = DistinctColours;
using FocusRectDrawing = DistinctColours;

// The 3D colours by letter: highlight, light, face, shadow, dark shadow, window, frame.
std::map<COLORREF, char> Legend()
{
    // A std::map keeps the first of equal keys, so if two of these colours matched, the later
    // letter could never appear. RGB(1,1,1), the canvas fill, marks pixels left untouched.
    return {{GetSysColor(COLOR_3DHILIGHT), 'H'}, {GetSysColor(COLOR_3DLIGHT), 'L'}, {GetSysColor(COLOR_3DFACE), 'f'},
        {GetSysColor(COLOR_3DSHADOW), 's'}, {GetSysColor(COLOR_3DDKSHADOW), 'D'}, {RGB(1, 1, 1), '.'}};
}

std::string Edge(UINT edge, UINT flags, int w = 5, int h = 5)
{
    // The rectangle is the whole canvas, so the outer border sits on the canvas edge.
    Canvas canvas(w, h, RGB(1, 1, 1));
    RECT r{0, 0, w, h};
    DrawEdge(canvas.dc, &r, edge, flags);
    return canvas.Map(Legend());
}

} // namespace

TEST_F(EdgeDrawing, RaisedAndSunkenRingsTakeTheirColoursWithFarCornersToTheBottomRight)
{
    // Each ring has one colour for its top and left and another for its bottom and right. The
    // bottom and right sides take the top-right and bottom-left corners, which is why those
    // corners show D or H. Raised means an outer ring of light and dark shadow around an inner
    // ring of highlight and shadow.
    EXPECT_EQ(Edge(EDGE_RAISED, BF_RECT), Picture({"LLLLD", "LHHsD", "LH.sD", "LsssD", "DDDDD"}));
    EXPECT_EQ(Edge(EDGE_SUNKEN, BF_RECT), Picture({"ssssH", "sDDLH", "sD.LH", "sLLLH", "HHHHH"}));
    EXPECT_EQ(Edge(EDGE_ETCHED, BF_RECT), Picture({"ssssH", "sHHsH", "sH.sH", "ssssH", "HHHHH"}));
    EXPECT_EQ(Edge(EDGE_BUMP, BF_RECT), Picture({"LLLLD", "LDDLD", "LD.LD", "LLLLD", "DDDDD"}));
    // BF_SOFT changes which colour goes on the top-left of each ring: highlight outside, light
    // inside.
    EXPECT_EQ(Edge(EDGE_RAISED, BF_RECT | BF_SOFT), Picture({"HHHHD", "HLLsD", "HL.sD", "HsssD", "DDDDD"}));
}

TEST_F(EdgeDrawing, SidesMiddleAndAdjustedRectangle)
{
    EXPECT_EQ(Edge(BDR_RAISEDINNER, BF_TOP | BF_LEFT), Picture({"HHHHH", "H....", "H....", "H....", "H...."}));
    EXPECT_EQ(Edge(BDR_RAISEDINNER, BF_BOTTOM | BF_RIGHT), Picture({"....s", "....s", "....s", "....s", "sssss"}));
    // BF_MIDDLE fills the one pixel left inside, (2,2), with the face colour.
    EXPECT_EQ(Edge(EDGE_RAISED, BF_RECT | BF_MIDDLE), Picture({"LLLLD", "LHHsD", "LHfsD", "LsssD", "DDDDD"}));
    // BF_FLAT gives a shadow outer ring around a face inner ring on every side.
    EXPECT_EQ(Edge(EDGE_SUNKEN, BF_RECT | BF_FLAT), Picture({"sssss", "sfffs", "sf.fs", "sfffs", "sssss"}));
    Canvas canvas(8, 6);
    RECT r{0, 0, 8, 6};
    // EDGE_SUNKEN is two borders thick, so BF_ADJUST moves each side in by 2, turning 0,0 to 8,6
    // into 2,2 to 6,4.
    DrawEdge(canvas.dc, &r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    EXPECT_EQ(r.left, 2);
    EXPECT_EQ(r.top, 2);
    EXPECT_EQ(r.right, 6);
    EXPECT_EQ(r.bottom, 4);
    RECT top{0, 0, 8, 6};
    // One border on the top only, so only top moves in, by 1.
    DrawEdge(canvas.dc, &top, BDR_RAISEDOUTER, BF_TOP | BF_ADJUST);
    EXPECT_EQ(top.top, 1);
    EXPECT_EQ(top.left, 0);
}

TEST_F(EdgeDrawing, MonoUsesTheFrameColour)
{
    std::map<COLORREF, char> legend{{GetSysColor(COLOR_WINDOWFRAME), '#'}, {GetSysColor(COLOR_WINDOW), 'w'}, {RGB(1, 1, 1), '.'}};
    Canvas canvas(4, 4, RGB(1, 1, 1));
    RECT r{0, 0, 4, 4};
    // BF_MONO draws the requested outer border in the frame colour. No inner border was asked for,
    // so the middle keeps the background.
    DrawEdge(canvas.dc, &r, BDR_RAISEDOUTER, BF_RECT | BF_MONO);
    EXPECT_EQ(canvas.Map(legend), Picture({"####", "#..#", "#..#", "####"}));
}

TEST_F(EdgeDrawing, DiagonalDrawsALineAcrossTheSquare)
{
    Canvas canvas(6, 6, RGB(1, 1, 1));
    RECT r{0, 0, 6, 6};
    DrawEdge(canvas.dc, &r, BDR_RAISEDOUTER, BF_DIAGONAL_ENDTOPRIGHT);
    // 36 is the 6x6 pixel total. A single line of 6 pixels from bottom-left to top-right is
    // expected.
    int drawn = 36 - canvas.Count(RGB(1, 1, 1));
    EXPECT_EQ(drawn, 6);
    EXPECT_NE(GetPixel(canvas.dc, 0, 5), RGB(1, 1, 1));
    EXPECT_NE(GetPixel(canvas.dc, 5, 0), RGB(1, 1, 1));
}

TEST_F(FocusRectDrawing, DottedAndUndoneByDrawingTwice)
{
    Canvas canvas(6, 4);
    RECT r{0, 0, 6, 4};
    DrawFocusRect(canvas.dc, &r);
    // The dots alternate along the perimeter, each one inverting a pixel of the white canvas.
    EXPECT_EQ(canvas.Map(BlackWhite), Picture({"#.#.#.", ".....#", "#.....", ".#.#.#"}));
    DrawFocusRect(canvas.dc, &r);
    // The second call inverts the same pixels back, leaving all 24 white.
    EXPECT_EQ(canvas.Count(RGB(255, 255, 255)), 24);
}

TEST_F(FrameControlDrawing, PushButtonRaisedPushedAndAdjusted)
{
    auto legend = Legend();
    Canvas up(6, 6, RGB(1, 1, 1));
    RECT r{0, 0, 6, 6};
    // The 6x6 button gets an outer ring of highlight and dark shadow, an inner ring of light and
    // shadow, and face inside. DFCS_ADJUSTRECT then shrinks r past both rings, to 2..4.
    DrawFrameControl(up.dc, &r, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_ADJUSTRECT);
    EXPECT_EQ(up.Map(legend), Picture({"HHHHHD", "HLLLsD", "HLffsD", "HLffsD", "HssssD", "DDDDDD"}));
    EXPECT_EQ(r.left, 2);
    EXPECT_EQ(r.right, 4);
    Canvas down(6, 6, RGB(1, 1, 1));
    RECT d{0, 0, 6, 6};
    // Pushed takes the sunken colours: shadow and highlight outside, dark shadow and light inside.
    DrawFrameControl(down.dc, &d, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_PUSHED);
    EXPECT_EQ(down.Map(legend), Picture({"sssssH", "sDDDLH", "sDffLH", "sDffLH", "sLLLLH", "HHHHHH"}));
}

// In a cell wider or taller than the box (an owner-drawn list's first column), the box sits in
// the middle, clear of the cell's edges; its top-left is the shadow's corner.
TEST_F(FrameControlDrawing, ACheckBoxOrRadioButtonSitsInTheMiddleOfALargerCell)
{
    // Each case holds the cell passed in, the expected top-left of the drawn ink, and the box
    // side: 13 for a check box, 12 for a radio button.
    struct Case {
        UINT kind;
        RECT cell;
        POINT corner; // the box's top-left
        int size;
    } cases[] = {
        {DFCS_BUTTONCHECK, {0, 0, 13, 13}, {0, 0}, 13},
        {DFCS_BUTTONCHECK, {0, 0, 30, 14}, {8, 0}, 13},
        {DFCS_BUTTONCHECK, {4, 2, 20, 40}, {5, 14}, 13},
        {DFCS_BUTTONRADIO, {0, 0, 30, 12}, {9, 0}, 12},
    };
    // The offset is half the slack, rounded down. A 30-wide cell leaves 17, so x = 8; 14 high
    // leaves 1, so y = 0. The 16x38 cell at 4,2 gives 4 + 1 = 5 and 2 + 12 = 14. The radio button
    // in 30x12 gives (30 - 12) / 2 = 9.
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.cell.right - c.cell.left << "x" << c.cell.bottom - c.cell.top);
        Canvas canvas(40, 44, RGB(1, 1, 1));
        RECT cell = c.cell;
        DrawFrameControl(canvas.dc, &cell, DFC_BUTTON, c.kind);
        // The box starts inverted, with left and top at the far side and right and bottom at 0, so
        // the first inked pixel sets all four sides.
        RECT ink{40, 44, 0, 0};
        for (int y = 0; y < 44; ++y)
            for (int x = 0; x < 40; ++x)
                if (GetPixel(canvas.dc, x, y) != RGB(1, 1, 1)) {
                    ink.left = std::min<LONG>(ink.left, x);
                    ink.top = std::min<LONG>(ink.top, y);
                    ink.right = std::max<LONG>(ink.right, x + 1);
                    ink.bottom = std::max<LONG>(ink.bottom, y + 1);
                }
        EXPECT_EQ(ink.left, c.corner.x);
        EXPECT_EQ(ink.top, c.corner.y);
        EXPECT_EQ(ink.right - ink.left, c.size);
        EXPECT_EQ(ink.bottom - ink.top, c.size);
    }
}

TEST_F(FrameControlDrawing, CheckBoxShowsItsMarkOnlyWhenChecked)
{
    COLORREF mark = GetSysColor(COLOR_WINDOWTEXT);
    for (bool checked : {false, true}) {
        Canvas canvas(13, 13, RGB(1, 1, 1));
        RECT r{0, 0, 13, 13};
        DrawFrameControl(canvas.dc, &r, DFC_BUTTON, DFCS_BUTTONCHECK | (checked ? DFCS_CHECKED : 0));
        EXPECT_EQ(GetPixel(canvas.dc, 6, 6) == GetSysColor(COLOR_WINDOW), !checked || canvas.Count(mark) == 0);
        // The mark colour appears only when DFCS_CHECKED is given.
        EXPECT_EQ(canvas.Count(mark) == 21, checked) << checked; // seven strokes of three pixels
        // The box is sunken whether checked or not: shadow at the top-left corner, highlight at
        // the bottom-right.
        EXPECT_EQ(GetPixel(canvas.dc, 0, 0), GetSysColor(COLOR_3DSHADOW));
        EXPECT_EQ(GetPixel(canvas.dc, 12, 12), GetSysColor(COLOR_3DHILIGHT));
    }
    Canvas grey(13, 13, RGB(1, 1, 1));
    RECT r{0, 0, 13, 13};
    DrawFrameControl(grey.dc, &r, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED | DFCS_INACTIVE);
    // An inactive box draws no pixel in the window text colour, and its inside shows face rather
    // than window.
    EXPECT_EQ(grey.Count(mark), 0);
    EXPECT_EQ(GetPixel(grey.dc, 6, 2), GetSysColor(COLOR_3DFACE));
}

TEST_F(FrameControlDrawing, CaptionButtonsDrawGlyphsAndGreyThemWhenInactive)
{
    for (UINT kind : {DFCS_CAPTIONCLOSE, DFCS_CAPTIONMIN, DFCS_CAPTIONMAX, DFCS_CAPTIONRESTORE, DFCS_CAPTIONHELP}) {
        Canvas active(16, 14, RGB(1, 1, 1));
        RECT r{0, 0, 16, 14};
        DrawFrameControl(active.dc, &r, DFC_CAPTION, kind);
        // Each glyph must put more than 3 pixels in the button text colour; the inactive version
        // must put none.
        EXPECT_GT(active.Count(GetSysColor(COLOR_BTNTEXT)), 3) << kind;
        Canvas inactive(16, 14, RGB(1, 1, 1));
        DrawFrameControl(inactive.dc, &r, DFC_CAPTION, kind | DFCS_INACTIVE);
        EXPECT_EQ(inactive.Count(GetSysColor(COLOR_BTNTEXT)), 0) << kind;
    }
}

TEST_F(FrameControlDrawing, MenuGlyphsAreBlackOnWhite)
{
    for (UINT kind : {DFCS_MENUCHECK, DFCS_MENUBULLET, DFCS_MENUARROW}) {
        Canvas canvas(16, 16, RGB(1, 1, 1));
        RECT r{0, 0, 16, 16};
        DrawFrameControl(canvas.dc, &r, DFC_MENU, kind);
        // 16 x 16 = 256, so every pixel is black or white and none of the background fill is left.
        EXPECT_EQ(canvas.Count(RGB(0, 0, 0)) + canvas.Count(RGB(255, 255, 255)), 256) << kind;
        EXPECT_GT(canvas.Count(RGB(0, 0, 0)), 3) << kind;
    }
}

TEST_F(FrameControlDrawing, ScrollArrowsPointTheirWay)
{
    // Records the number of button-text pixels in each row that has any. Only the first and last
    // entries are compared.
    auto inkRows = [](UINT kind) {
        Canvas canvas(16, 16);
        RECT r{0, 0, 16, 16};
        DrawFrameControl(canvas.dc, &r, DFC_SCROLL, kind);
        // Width of the arrow's ink in its first and last inked rows.
        std::vector<int> widths;
        for (int y = 0; y < 16; ++y) {
            int n = 0;
            for (int x = 0; x < 16; ++x)
                n += GetPixel(canvas.dc, x, y) == GetSysColor(COLOR_BTNTEXT);
            if (n)
                widths.push_back(n);
        }
        return widths;
    };
    auto up = inkRows(DFCS_SCROLLUP);
    auto down = inkRows(DFCS_SCROLLDOWN);
    // At least two inked rows are needed, or front and back would be the same row.
    ASSERT_GT(up.size(), 1u);
    // An up arrow is narrow at its top tip and widens downward; a down arrow is the reverse.
    EXPECT_LT(up.front(), up.back());
    EXPECT_GT(down.front(), down.back());
}
