/*
 * Solves lines of the form start + t * direction against axis values, planes, spheres and other
 * lines. The cases fix both the returned flag and the parameters written through the references.
 * Pairs of lines come from a table that one parameterized test runs through; the rest are single
 * cases.
 */
#include "GE3DLine.h"

#include <gtest/gtest.h>

#include "GE3DPlane.h"

namespace {

TEST(GE3DLine, SolveForAnAxisNeedsAComponentOnIt)
{
    const GE3DLine line(GE3DPoint(1, 2, 10), GEVector(0, 2, -5));
    float t = 7.0f;
    // The direction has no x part, so no t exists, and the 7 put in before must survive the failed
    // call.
    EXPECT_FALSE(line.SolveForX(3.0f, t));
    EXPECT_EQ(t, 7.0f);
    GE3DPoint p;
    // 10 - 5t = 0 gives t = 2, and there y = 2 + 2 * 2 = 6.
    ASSERT_TRUE(line.SolveForZ(0.0f, t, p));
    EXPECT_FLOAT_EQ(t, 2.0f);
    EXPECT_EQ(p, GE3DPoint(1, 6, 0));
}

TEST(GE3DLine, PlaneIntersection)
{
    const GE3DLine line(GE3DPoint(0, 0, 10), GE3DPoint(0, 0, 0));
    float t = 0.0f;
    ASSERT_TRUE(line.Intersects(GE3DPlane(), t));
    EXPECT_FLOAT_EQ(t, 1.0f);
    EXPECT_FALSE(GE3DLine(GE3DPoint(0, 0, 1), GEVector(1, 0, 0)).Intersects(GE3DPlane(), t));
}

TEST(GE3DLine, SphereFromInsideGivesTheNearestRootWhichMayBeNegative)
{
    const GE3DLine line(GE3DPoint(0, 0, 0), GEVector(1, 0, 0));
    float t = 0.0f;
    ASSERT_TRUE(line.Intersects(GE3DPoint(1, 0, 0), 2.0f, t)); // roots 3 and -1
    EXPECT_FLOAT_EQ(t, -1.0f);
    ASSERT_TRUE(line.Intersects(GE3DPoint(5, 1, 0), 1.0f, t)); // touches at x = 5
    EXPECT_FLOAT_EQ(t, 5.0f);
    EXPECT_FALSE(line.Intersects(GE3DPoint(5, 3, 0), 1.0f, t));
}

// mT runs along mA and mS along mB. Both are checked even where mMeets is false: a pair that
// misses in height still reports its x/y crossing.
struct LineLineCase
{
    GE3DLine mA;
    GE3DLine mB;
    bool mMeets;
    float mT;
    float mS;
};

const LineLineCase kLineLineCases[] = {
    // Crossing in x/y at the same height.
    {GE3DLine(GE3DPoint(0, 0, 1), GEVector(2, 0, 0)),
     GE3DLine(GE3DPoint(1, -1, 1), GEVector(0, 4, 0)), true, 0.5f, 0.25f},
    // Crossing in x/y but 1 apart in height.
    {GE3DLine(GE3DPoint(0, 0, 0), GEVector(2, 0, 0)),
     GE3DLine(GE3DPoint(1, -1, 1), GEVector(0, 4, 0)), false, 0.5f, 0.25f},
    // Both vertical: the y/z projection is parallel too, the x/z one decides.
    {GE3DLine(GE3DPoint(0, 0, 0), GEVector(1, 0, 1)),
     GE3DLine(GE3DPoint(2, 0, 0), GEVector(-1, 0, 1)), true, 1.0f, 1.0f},
};

class GE3DLineLines : public ::testing::TestWithParam<LineLineCase>
{};

TEST_P(GE3DLineLines, MeetWithinTolerance)
{
    const LineLineCase& c = GetParam();
    float t = 0.0f;
    float s = 0.0f;
    EXPECT_EQ(c.mA.Intersects(c.mB, t, s), c.mMeets);
    EXPECT_FLOAT_EQ(t, c.mT);
    EXPECT_FLOAT_EQ(s, c.mS);
}

INSTANTIATE_TEST_SUITE_P(Cases, GE3DLineLines, ::testing::ValuesIn(kLineLineCases));

TEST(GE3DLine, IntersectsIn2DIgnoresHeightAndParallels)
{
    const GE3DLine a(GE3DPoint(0, 0, 5), GEVector(4, 0, 1));
    float t = 0.0f;
    float s = 0.0f;
    // 4t = 1 and -1 + 2s = 0; the heights there, 5.25 and -3, play no part.
    ASSERT_TRUE(a.IntersectsIn2D(GE3DLine(GE3DPoint(1, -1, -3), GEVector(0, 2, 0)), t, s));
    EXPECT_FLOAT_EQ(t, 0.25f);
    EXPECT_FLOAT_EQ(s, 0.5f);
    EXPECT_FALSE(a.IntersectsIn2D(GE3DLine(GE3DPoint(0, 1, 0), GEVector(8, 0, 0)), t, s));
}

} // namespace
