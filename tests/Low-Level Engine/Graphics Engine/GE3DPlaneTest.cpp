/*
 * Checks how a plane gets its normal from three points, which side counts as above, and how two
 * planes meet in a line. The order of the points decides the direction of the normal and with it
 * the meaning of above and below.
 */
#include "GE3DPlane.h"

#include <gtest/gtest.h>

#include "GE3DLine.h"

namespace {

TEST(GE3DPlane, DefineFromThreePoints)
{
    const GE3DPlane plane(GE3DPoint(0, 0, 2), GE3DPoint(1, 0, 2), GE3DPoint(0, 1, 2));
    EXPECT_EQ(plane.mPoint, GE3DPoint(0, 0, 2));
    EXPECT_EQ(plane.mNormal, GEVector(0, 0, -1)); // (p2 − p3) × (p1 − p2)
    // The normal points to -z, so the lower z = 0 is above this plane.
    EXPECT_TRUE(plane.IsPointAbovePlane(GE3DPoint(5, 5, 0)));
    EXPECT_TRUE(plane.IsPointOnOrBelowPlane(GE3DPoint(5, 5, 2)));
    EXPECT_TRUE(plane.IsPointOnPlane(GE3DPoint(0, 0, 2))); // its own point
    EXPECT_TRUE(plane.IsPointOnPlane(GE3DPoint(7, -3, 2)));
    EXPECT_FALSE(plane.IsPointOnPlane(GE3DPoint(7, -3, 2.01f)));
    // Three points on one line span no plane; the normal stays zero instead of becoming NaN.
    const GE3DPlane degenerate(GE3DPoint(1, 1, 1), GE3DPoint(2, 2, 2), GE3DPoint(3, 3, 3));
    EXPECT_EQ(degenerate.mNormal, GEVector(0, 0, 0));
}

TEST(GE3DPlane, TwoPlanesMeetInALineUnlessParallel)
{
    const GE3DPlane floor;
    const GE3DPlane wall(GE3DPoint(3, 0, 0), GEVector(1, 0, 0));
    GE3DLine line;
    ASSERT_TRUE(floor.Intersects(wall, line));
    EXPECT_FLOAT_EQ(line.mStart.x, 3.0f);
    EXPECT_FLOAT_EQ(line.mStart.z, 0.0f);
    EXPECT_EQ(line.mDirection, GEVector(0, 1, 0));
    const GE3DLine before = line;
    EXPECT_FALSE(floor.Intersects(GE3DPlane(GE3DPoint(0, 0, 5), GEVector(0, 0, 1)), line));
    EXPECT_EQ(line.mStart, before.mStart);
}

} // namespace
