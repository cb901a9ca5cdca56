/*
 * Builds convex hulls from loose points and turns their outlines into spans of tiles. Setting the
 * points reduces them to the outline and returns a signed area, and the center, bounds,
 * containment and scan lines are then read from that hull. The scan tests first feed single edges
 * into an empty row map, then let a whole hull merge its edges into one.
 */
#include "GEConvexHull.h"

#include <gtest/gtest.h>

#include "GE3DLine.h"

namespace {

typedef std::vector<U2DPoint<float>> Points;
// Maps a tile row to its leftmost and rightmost tile, both included.
typedef std::map<long, std::pair<long, long>> Rows;

// The order of mHull counts, because the lists are compared element by element.
struct HullCase
{
    const char* mName;
    Points mInput;
    Points mHull;
};

class GEConvexHullOf : public ::testing::TestWithParam<HullCase>
{};

TEST_P(GEConvexHullOf, KeepsTheCounterClockwiseOutlineFromTheLowestRightmostPoint)
{
    GEConvexHull hull;
    hull.SetPoints(GetParam().mInput, false);
    EXPECT_EQ(hull.mPoints, GetParam().mHull);
}

// The outline starts at the smallest y and, among equals, the greatest x: (2, 0) for the square,
// and (5, 1) for the two points of equal height.
INSTANTIATE_TEST_SUITE_P(
    Cases, GEConvexHullOf,
    ::testing::Values(
        HullCase{"Square", {{0, 2}, {2, 0}, {0, 0}, {2, 2}}, {{2, 0}, {2, 2}, {0, 2}, {0, 0}}},
        // The midpoints of two sides and the centre lie on or inside the outline.
        HullCase{"CollinearOnTheEdges",
                 {{1, 0}, {0, 0}, {2, 0}, {2, 1}, {2, 2}, {0, 2}, {1, 1}},
                 {{2, 0}, {2, 2}, {0, 2}, {0, 0}}},
        HullCase{"Duplicates", {{0, 0}, {3, 0}, {0, 0}, {0, 3}, {3, 0}}, {{3, 0}, {0, 3}, {0, 0}}},
        // Points collinear with the pivot: the nearer one is dropped.
        HullCase{
            "CollinearWithThePivot", {{0, 0}, {1, 1}, {2, 2}, {2, 0}}, {{2, 0}, {2, 2}, {0, 0}}},
        HullCase{"TwoPoints", {{5, 1}, {1, 1}}, {{5, 1}, {1, 1}}}),
    [](const ::testing::TestParamInfo<HullCase>& info) { return std::string(info.param.mName); });

TEST(GEConvexHull, AreaCenterAndContainment)
{
    GEConvexHull hull;
    EXPECT_EQ(hull.SetPoints({{0, 0}, {0, 0}, {4, 0}}, false), 2.0f); // two distinct points
    // The sign of the area is dropped, so only its size, 4 * 2, is fixed here.
    EXPECT_FLOAT_EQ(std::fabs(hull.SetPoints({{0, 0}, {4, 0}, {4, 2}, {0, 2}}, false)), 8.0f);
    EXPECT_EQ(hull.mCenter, U2DPoint<float>(2, 1));
    // The hull spans 0 to 4 in x and 0 to 2 in y; the rectangle takes the greatest y as its first
    // value.
    EXPECT_EQ(hull.mBounds, U2DRectangle<float>(2, 0, 4, 0));
    EXPECT_TRUE(hull.Contains({1, 1}));
    EXPECT_TRUE(hull.Contains({4, 1})); // on the outline
    EXPECT_FALSE(hull.Contains({5, 1}));
}

struct ScanCase
{
    const char* mName;
    float mX0, mY0, mX1, mY1;
    Rows mRows;
};

class GEConvexHullScan : public ::testing::TestWithParam<ScanCase>
{};

TEST_P(GEConvexHullScan, WidensEveryRowTheEdgeCrosses)
{
    const ScanCase& c = GetParam();
    Rows rows;
    // The direction is end minus start, so the edge covers t from 0 to 1. The map starts empty,
    // and a row's first tile must set both of its ends: the vertical edge gives {1, 1} and not {0,
    // 1}.
    GEConvexHull::AddScanLine(
        GE3DLine(GE3DPoint(c.mX0, c.mY0, 0), GEVector(c.mX1 - c.mX0, c.mY1 - c.mY0, 0)), rows);
    EXPECT_EQ(rows, c.mRows);
}

// A tile n holds the values above n up to and including n + 1, so 0.5 and 1 lie in tile 0. The
// diagonal leaves row 0 at x = 1, and that row is still widened to tile 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, GEConvexHullScan,
    ::testing::Values(
        ScanCase{"Horizontal", 0.5f, 0.5f, 3.5f, 0.5f, {{0, {0, 3}}}},
        ScanCase{"HorizontalBackwards", 3.5f, 0.5f, 0.5f, 0.5f, {{0, {0, 3}}}},
        // x = 0 exactly lies in tile -1; so does y = 0.
        ScanCase{"StartOnATileBoundary", 0.0f, 0.5f, 2.5f, 0.5f, {{0, {-1, 2}}}},
        ScanCase{"BoundaryRow", 0.5f, 0.0f, 2.5f, 0.0f, {{-1, {0, 2}}}},
        ScanCase{"Vertical",
                 1.5f,
                 0.5f,
                 1.5f,
                 3.5f,
                 {{0, {1, 1}}, {1, {1, 1}}, {2, {1, 1}}, {3, {1, 1}}}},
        ScanCase{"Diagonal", 0.5f, 0.5f, 2.5f, 2.5f, {{0, {0, 1}}, {1, {1, 2}}, {2, {2, 2}}}}),
    [](const ::testing::TestParamInfo<ScanCase>& info) { return std::string(info.param.mName); });

TEST(GEConvexHull, ScanLinesOfASquareCoverItsRows)
{
    GEConvexHull hull;
    hull.SetPoints({{0.5f, 0.5f}, {3.5f, 0.5f}, {3.5f, 2.5f}, {0.5f, 2.5f}}, false);
    Rows rows;
    hull.GetScanLines(rows);
    // The left edge adds tile 0 and the right edge tile 3 to the same rows, so merging them gives
    // the full width.
    EXPECT_EQ(rows, (Rows{{0, {0, 3}}, {1, {0, 3}}, {2, {0, 3}}}));
}

} // namespace
