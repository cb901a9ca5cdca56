// The plane helpers of the formation layout: the nearest point of a segment and of a rectangle's
// border.
#include "U2DPoint.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Point = U2DPoint<float>;

TEST(U2DPointTest, ClosestPointOnASegment)
{
    struct Case
    {
        Point mPoint;
        Point mA;
        Point mB;
        Point mClosest;
    };
    const Case cases[] = {
        {{2.0f, 3.0f}, {0.0f, 0.0f}, {4.0f, 0.0f}, {2.0f, 0.0f}},  // above the middle
        {{-1.0f, 1.0f}, {0.0f, 0.0f}, {4.0f, 0.0f}, {0.0f, 0.0f}}, // behind a: a
        {{0.0f, 0.0f}, {0.0f, 0.0f}, {4.0f, 0.0f}, {0.0f, 0.0f}},  // on a: itself
        {{3.0f, 3.0f}, {1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 1.0f}},  // a point segment: a
        // Beyond b the projection is not clamped.
        {{6.0f, 1.0f}, {0.0f, 0.0f}, {4.0f, 0.0f}, {6.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        const Point found = c.mPoint.GetClosestPointOnSegment(c.mA, c.mB);
        EXPECT_NEAR(found.mX, c.mClosest.mX, 1e-5f) << c.mPoint.mX << "," << c.mPoint.mY;
        EXPECT_NEAR(found.mY, c.mClosest.mY, 1e-5f) << c.mPoint.mX << "," << c.mPoint.mY;
    }
}

TEST(U2DPointTest, ClosestPointOfARectangleLiesOnItsBorder)
{
    // Top 4, left 0, right 10, bottom 0.
    const U2DRectangle<float> box(4.0f, 0.0f, 10.0f, 0.0f);
    struct Case
    {
        Point mPoint;
        Point mClosest;
    };
    const Case cases[] = {
        {{5.0f, -3.0f}, {5.0f, 0.0f}},  // below
        {{12.0f, 2.0f}, {10.0f, 2.0f}}, // right of it
        {{-2.0f, 6.0f}, {0.0f, 4.0f}},  // beyond a corner
        {{1.0f, 3.5f}, {1.0f, 4.0f}},   // inside, nearest the top
        {{9.0f, 1.5f}, {10.0f, 1.5f}},  // inside, nearest the right side
    };
    for (const Case& c : cases) {
        const Point found = box.GetClosestPoint(c.mPoint);
        EXPECT_NEAR(found.mX, c.mClosest.mX, 1e-5f) << c.mPoint.mX << "," << c.mPoint.mY;
        EXPECT_NEAR(found.mY, c.mClosest.mY, 1e-5f) << c.mPoint.mX << "," << c.mPoint.mY;
    }
}

} // namespace

TEST(U2DPointTest, LineTilesRunFromTheStartToTheEndOneStepApart)
{
    typedef U2DPoint<long> P;
    struct Case
    {
        P from;
        P to;
        std::vector<P> tiles;
    };
    const Case cases[] = {
        {P(0, 0), P(3, 0), {P(0, 0), P(1, 0), P(2, 0), P(3, 0)}},
        {P(0, 0), P(0, -2), {P(0, 0), P(0, -1), P(0, -2)}},
        {P(3, 1), P(1, 1), {P(3, 1), P(2, 1), P(1, 1)}},
        // Along the diagonal the points truncate: (0.7, 0.7) repeats (0, 0) and is left out.
        {P(0, 0), P(2, 2), {P(0, 0), P(1, 1), P(2, 2)}},
        {P(0, 0), P(1, 2), {P(0, 0), P(0, 1), P(1, 2)}},
        {P(5, 5), P(5, 5), {P(5, 5)}},
    };
    for (const Case& c : cases) {
        std::vector<P> out = {P(9, 9)};
        c.from.GetLineTiles(c.to, 1.0f, out);
        ASSERT_EQ(out.size(), c.tiles.size()) << c.from.mX << "," << c.from.mY;
        for (size_t i = 0; i < out.size(); ++i)
            EXPECT_EQ(out[i], c.tiles[i]) << c.from.mX << "," << c.from.mY << " #" << i;
    }
    // A step that is not positive gives only the end instead of never finishing.
    std::vector<P> out;
    P(0, 0).GetLineTiles(P(4, 0), 0.0f, out);
    EXPECT_EQ(out, std::vector<P>{P(4, 0)});
}
