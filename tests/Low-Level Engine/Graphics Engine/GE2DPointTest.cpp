/*
 * Pins down the numbers the point classes give for stepping along a segment, telling the side of a
 * line, distance and rotation. The cases share no state, and their expected values can be worked
 * out by hand.
 */
#include "GE2DPoint.h"

#include <gtest/gtest.h>

#include "GE3DPoint.h"

namespace {

TEST(GE2DPoint, InterpolateToStepsAlongTheSegment)
{
    std::vector<GE2DPoint> points;
    GE2DPoint(0, 0).InterpolateTo(GE2DPoint(3, 0), 1.0f, points);
    EXPECT_EQ(points, (std::vector<GE2DPoint>{GE2DPoint(0, 0), GE2DPoint(1, 0), GE2DPoint(2, 0),
                                              GE2DPoint(3, 0)}));
    // The vector still holds the four points from above, so the full comparison also shows that a
    // call replaces old contents. A segment of no length gives its start once.
    GE2DPoint(2, 5).InterpolateTo(GE2DPoint(2, 5), 1.0f, points);
    EXPECT_EQ(points, (std::vector<GE2DPoint>{GE2DPoint(2, 5)}));
    // Vertical: solved along y.
    GE2DPoint(1, 0).InterpolateTo(GE2DPoint(1, 2), 1.0f, points);
    EXPECT_EQ(points, (std::vector<GE2DPoint>{GE2DPoint(1, 0), GE2DPoint(1, 1), GE2DPoint(1, 2)}));
}

TEST(GE3DPoint, InterpolateToPointsLieStepTimesStepApart)
{
    std::vector<GE3DPoint> points;
    GE3DPoint(0, 0, 0).InterpolateTo(GE3DPoint(0, 0, 9), 2.0f, points);
    // direction (0, 0, 2), t = 4.5; m = 0, 2, 4 gives z = 0, 4, 8, then the end.
    ASSERT_EQ(points.size(), 4u);
    EXPECT_EQ(points[1], GE3DPoint(0, 0, 4));
    EXPECT_EQ(points[2], GE3DPoint(0, 0, 8));
    EXPECT_EQ(points[3], GE3DPoint(0, 0, 9));
}

TEST(GE2DPoint, DirectionTellsTheSide)
{
    const GE2DPoint a(0, 0);
    const GE2DPoint b(10, 0);
    // The line runs along +x, so a positive result means the +y side.
    EXPECT_GT(GE2DPoint(5, 5).GetDirection(a, b), 0.0);
    EXPECT_LT(GE2DPoint(5, -5).GetDirection(a, b), 0.0);
    EXPECT_EQ(GE2DPoint(20, 0).GetDirection(a, b), 0.0);
    EXPECT_DOUBLE_EQ(GE2DPoint(0, 0).DistanceTo(GE2DPoint(3, 4)), 5.0);
}

TEST(GE2DPoint, RotatePointTurnsAboutTheCentre)
{
    GE2DPoint p(2, 1);
    // The offset (1, 0) from the centre turns into (0, 1), which lands on (1, 2).
    p.RotatePoint(1.5707964f, GE2DPoint(1, 1));
    EXPECT_NEAR(p.x, 1.0f, 1e-3);
    EXPECT_NEAR(p.y, 2.0f, 1e-3);
    GE2DPoint out;
    GE2DPoint(1, 1).RotatePoint(1.0f, GE2DPoint(1, 1), out);
    EXPECT_EQ(out, GE2DPoint(1, 1));
}

} // namespace
