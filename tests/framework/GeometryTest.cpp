/*
 * Checks the rectangle and point helpers against the window system's edge rules. A rectangle holds
 * its left and top edges but not its right and bottom, so rectangles that only touch do not
 * intersect, and an empty rectangle adds nothing to a union. The test also covers corners written
 * in place, deflation, subtraction, and a point unpacked from an LPARAM.
 */
#include <gtest/gtest.h>

#include "platform/framework/Geometry.h"

namespace {

TEST(Rect, FollowsTheWindowSystemsEdgeRules)
{
    const struct {
        CRect a, b;
        BOOL intersects;
        CRect intersection;
        CRect union_;
    } cases[] = {
        {{0, 0, 10, 10}, {5, 5, 15, 15}, TRUE, {5, 5, 10, 10}, {0, 0, 15, 15}},
        {{0, 0, 10, 10}, {10, 0, 20, 10}, FALSE, {0, 0, 0, 0}, {0, 0, 20, 10}}, // touching edges
        {{0, 0, 10, 10}, {3, 3, 3, 8}, FALSE, {0, 0, 0, 0}, {0, 0, 10, 10}},    // empty b counts for nothing
        {{4, 4, 4, 4}, {7, 7, 7, 9}, FALSE, {0, 0, 0, 0}, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        CRect both, either;
        EXPECT_EQ(both.IntersectRect(&c.a, &c.b), c.intersects);
        EXPECT_EQ(both, c.intersection);
        either.UnionRect(&c.a, &c.b);
        EXPECT_EQ(either, c.union_);
    }
    CRect r(10, 20, 30, 60);
    EXPECT_TRUE(r.PtInRect(CPoint(10, 20)));
    // (30, 59) lies on the right edge, which the rectangle leaves out.
    EXPECT_FALSE(r.PtInRect(CPoint(30, 59)));
    EXPECT_EQ(r.CenterPoint(), CPoint(20, 40));
    r.TopLeft() += CSize(5, 5); // the corner is the rectangle's own storage
    EXPECT_EQ(r, CRect(15, 25, 30, 60));
    // DeflateRect(1, 2) moves each side in: (15, 25, 30, 60) becomes (16, 27, 29, 58), which is 13
    // wide and 31 high.
    r.DeflateRect(1, 2);
    EXPECT_EQ(r.Size(), CSize(13, 31));
    CRect rest;
    EXPECT_TRUE(rest.SubtractRect(CRect(0, 0, 10, 10), CRect(0, 0, 10, 4)));
    EXPECT_EQ(rest, CRect(0, 4, 10, 10));
    EXPECT_TRUE(rest.SubtractRect(CRect(0, 0, 10, 10), CRect(2, 2, 4, 4))); // a hole leaves it whole
    EXPECT_EQ(rest, CRect(0, 0, 10, 10));
    // The low word holds -5 as an unsigned WORD and must be sign-extended to come back as -5.
    EXPECT_EQ(CPoint(static_cast<LPARAM>(MAKELONG(static_cast<WORD>(-5), 7))), CPoint(-5, 7));
}

} // namespace
