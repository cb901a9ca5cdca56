/*
 * Checks convex hulls and general polygons over long coordinates against hand-worked results and a
 * slow reference construction. Hull and Saved turn a point list or a hull into plain vectors that
 * gtest can compare, while Cross supplies the orientation test behind BruteForceVertices and the
 * turn checks. The expected vertex lists follow one order: start at the lowest y, take the largest
 * x among ties, then go counter-clockwise, which gives a negative area. The random tests set the
 * generator's state by hand, so a failing round comes back with the same points. Saving and
 * loading are compared as raw bytes, including counts that the data cannot satisfy.
 */
#include "U2DPolygon.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <utility>
#include <vector>

#include "FSMemoryFile.h"
#include "U2DGrahamsAlgorithm.h"
#include "URandom.h"

namespace {

using Points = std::vector<U2DPoint<long>>;

Points Hull(const Points& points)
{
    U2DConvexHull<long> hull;
    hull.SetPoints(points, false);
    return hull.mPoints;
}

// Twice the signed area of the triangle o, a, b: positive when b lies left of the line from o to
// a, negative on its right, 0 when the three are collinear. With o (0,0), a (10,0) and b (0,10) it
// is 10 * 10 - 0 * 0 = 100.
long Cross(const U2DPoint<long>& o, const U2DPoint<long>& a, const U2DPoint<long>& b)
{
    return (a.mX - o.mX) * (b.mY - o.mY) - (a.mY - o.mY) * (b.mX - o.mX);
}

// The hull vertices by brute force: a point is a vertex when some directed edge from it keeps
// every other point on its left or on the edge itself, and it is not inside another such edge.
std::set<std::pair<long, long>> BruteForceVertices(const Points& input)
{
    // Duplicates have to go first: the edge search skips b when it equals a, and the size test
    // below must count distinct points.
    std::set<std::pair<long, long>> unique;
    for (const U2DPoint<long>& p : input)
        unique.insert({p.mX, p.mY});
    Points points;
    for (const auto& [x, y] : unique)
        points.push_back(U2DPoint<long>(x, y));
    std::set<std::pair<long, long>> vertices;
    // One or two distinct points span no area, so they are their own vertices. An empty input
    // gives an empty set here.
    if (points.size() < 3) {
        for (const U2DPoint<long>& p : points)
            vertices.insert({p.mX, p.mY});
        return vertices;
    }
    // Tries each ordered pair against all points, so the cost grows with the cube of the distinct
    // points. That is affordable for the few dozen points per round used here.
    for (const U2DPoint<long>& a : points) {
        for (const U2DPoint<long>& b : points) {
            if (a == b)
                continue;
            bool edge = true;
            for (const U2DPoint<long>& c : points) {
                const long cross = Cross(a, b, c);
                const bool within = std::min(a.mX, b.mX) <= c.mX && c.mX <= std::max(a.mX, b.mX) &&
                                    std::min(a.mY, b.mY) <= c.mY && c.mY <= std::max(a.mY, b.mY);
                // A collinear point beyond the ends rejects the pair, so a side is found at its
                // full length. With (0,0), (5,0) and (10,0) on one side, the pair (0,0) to (5,0)
                // fails because (10,0) has cross 0 but lies outside its box, while (0,0) to (10,0)
                // passes.
                if (cross < 0 || (cross == 0 && !within)) {
                    edge = false;
                    break;
                }
            }
            if (edge) {
                vertices.insert({a.mX, a.mY});
                vertices.insert({b.mX, b.mY});
            }
        }
    }
    // Drop the points that lie strictly inside a hull edge (collinear, not corners).
    std::set<std::pair<long, long>> corners;
    for (const auto& v : vertices) {
        const U2DPoint<long> p(v.first, v.second);
        bool inner = false;
        for (const auto& a : vertices) {
            for (const auto& b : vertices) {
                const U2DPoint<long> pa(a.first, a.second);
                const U2DPoint<long> pb(b.first, b.second);
                // An end of the pair cannot be inside it, and a pair of equal points has no
                // direction, so its cross product would be 0 for every p.
                if (pa == p || pb == p || pa == pb || Cross(pa, pb, p) != 0)
                    continue;
                if (std::min(pa.mX, pb.mX) <= p.mX && p.mX <= std::max(pa.mX, pb.mX) &&
                    std::min(pa.mY, pb.mY) <= p.mY && p.mY <= std::max(pa.mY, pb.mY))
                    inner = true;
            }
        }
        if (!inner)
            corners.insert(v);
    }
    return corners;
}

// Copies the bytes into a vector because the memory file, and with it the data pointer, is gone
// when the function returns. A failed save is reported here but does not stop the calling test.
std::vector<unsigned char> Saved(U2DConvexHull<long>& hull)
{
    FSMemoryFile file(64, true, 1);
    EXPECT_EQ(hull.Save(file), keseOK);
    return std::vector<unsigned char>(file.GetData(), file.GetData() + file.GetDataLength());
}

} // namespace

// The comparison is of vectors, so it fixes the starting vertex and the direction as well as the
// set of corners. In the square, (10,0) and (0,0) share the lowest y and the larger x wins, so the
// list starts at (10,0).
TEST(U2DPolygonTest, GrahamOrderAndDegenerateHulls)
{
    struct Case
    {
        const char* name;
        Points in;
        Points hull;
    };
    const Case cases[] = {
        {"square with its centre and two points on a side: four corners from the lowest right",
         {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {5, 5}, {3, 0}, {7, 0}},
         {{10, 0}, {10, 10}, {0, 10}, {0, 0}}},
        {"three collinear points: the two ends", {{0, 0}, {1, 1}, {2, 2}}, {{0, 0}, {2, 2}}},
        {"two identical points: one", {{4, 7}, {4, 7}}, {{4, 7}}},
        {"one point", {{3, 3}}, {{3, 3}}},
        {"a triangle given clockwise comes out counter-clockwise",
         {{0, 0}, {0, 5}, {5, 0}},
         {{5, 0}, {0, 5}, {0, 0}}},
        {"collinear points on the far edge are dropped",
         {{0, 0}, {4, 0}, {4, 4}, {2, 4}, {0, 4}, {1, 4}},
         {{4, 0}, {4, 4}, {0, 4}, {0, 0}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Hull(c.in), c.hull) << c.name;
}

TEST(U2DPolygonTest, GrahamScanLeavesFewerThanThreePointsAlone)
{
    U2DGrahamsAlgorithm<long> algorithm;
    // A marker value shows whether Compute writes to the output at all: with two input points it
    // must still be there afterwards. The later calls replace the contents rather than append to
    // them.
    Points out = {{9, 9}};
    algorithm.Compute({{1, 1}, {2, 2}}, out);
    EXPECT_EQ(out, (Points{{9, 9}}));
    // Equal points: the one of the lower input index is dropped, the pivot stays.
    algorithm.Compute({{1, 1}, {1, 1}, {1, 1}}, out);
    EXPECT_EQ(out, (Points{{1, 1}, {1, 1}}));
    // A point equal to the pivot and collinear ones are dropped.
    algorithm.Compute({{0, 0}, {0, 0}, {3, 3}, {1, 1}}, out);
    EXPECT_EQ(out, (Points{{0, 0}, {3, 3}}));
}

// Compares the hull with the reference on 200 small random sets, then checks properties that hold
// whatever the shape. The narrow coordinate range makes duplicates and collinear points common,
// which is where a hull scan is most delicate.
TEST(U2DPolygonTest, HullsMatchBruteForceOnRandomPointSets)
{
    URandom random = kURandomStandard;
    random.mState = 777;
    for (int round = 0; round < 200; ++round) {
        // A draw of 0.5 gives 3 + 20 = 23 points here and a range of 2 + 12 = 14 below; a
        // coordinate drawn at 0.5 is then 7 - 3 = 4. The shift by 3 brings in negative
        // coordinates.
        const long count = 3 + static_cast<long>(random.Generate() * 40.0);
        const long range = 2 + static_cast<long>(random.Generate() * 25.0);
        Points points;
        for (long i = 0; i < count; ++i)
            points.push_back(U2DPoint<long>(static_cast<long>(random.Generate() * range) - 3,
                                            static_cast<long>(random.Generate() * range) - 3));
        U2DConvexHull<long> hull;
        hull.SetPoints(points, false);
        std::set<std::pair<long, long>> got;
        for (const U2DPoint<long>& v : hull.mPoints)
            got.insert({v.mX, v.mY});
        const std::set<std::pair<long, long>> expected = BruteForceVertices(points);
        // Sets whose distinct points are all collinear, or fewer than three, have no polygon to
        // compare and go on to the checks below.
        if (expected.size() >= 3) {
            ASSERT_EQ(got, expected) << "round " << round;
        }
        // The set has swallowed repeated vertices, so equal sizes prove that the hull lists no
        // vertex twice.
        ASSERT_EQ(got.size(), hull.mPoints.size()) << "round " << round;
        for (const U2DPoint<long>& p : points)
            ASSERT_TRUE(hull.BoundedContains(p)) << "round " << round;
        if (hull.mPoints.size() >= 3) {
            // The indices wrap around, so the corners at the end and start of the list are tested
            // too. A strictly positive cross product means a left turn at each vertex, which rules
            // out both clockwise order and a leftover collinear point.
            const size_t n = hull.mPoints.size();
            for (size_t i = 0; i < n; ++i)
                ASSERT_GT(
                    Cross(hull.mPoints[i], hull.mPoints[(i + 1) % n], hull.mPoints[(i + 2) % n]), 0)
                    << "round " << round;
            EXPECT_LT(hull.mArea, 0.0f);
        }
    }
}

TEST(U2DPolygonTest, ContainmentOfHullsAndPolygons)
{
    // For a hull of one point Contains accepts even a distant location. BoundedContains refuses
    // it, so callers that may hold such a hull need the bounded form.
    U2DConvexHull<long> point;
    point.SetPoints({{3, 3}}, false);
    EXPECT_TRUE(point.Contains(U2DPoint<long>(100, -40)));
    EXPECT_FALSE(point.BoundedContains(U2DPoint<long>(100, -40)));
    EXPECT_TRUE(point.BoundedContains(U2DPoint<long>(3, 3)));

    U2DConvexHull<long> square;
    square.SetPoints({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, false);
    EXPECT_TRUE(square.Contains(U2DPoint<long>(10, 5))) << "the outline is inside";
    EXPECT_TRUE(square.Contains(U2DPoint<long>(5, 5)));
    EXPECT_FALSE(square.Contains(U2DPoint<long>(11, 5)));
    EXPECT_FALSE(U2DConvexHull<long>().Contains(U2DPoint<long>()));

    // A general polygon: an L shape whose notch is outside.
    U2DConvexHull<long> shape;
    // The vertices are set directly because building a hull would drop the notch corner (4,4),
    // which lies inside the hull of the others.
    shape.mPoints = {{0, 0}, {10, 0}, {10, 4}, {4, 4}, {4, 10}, {0, 10}};
    U2DPolygon<long>& polygon = shape;
    // The qualified name selects the base class version even though the object is a convex hull,
    // so the general polygon test is the one exercised.
    EXPECT_TRUE(polygon.U2DPolygon<long>::Contains(U2DPoint<long>(2, 8)));
    EXPECT_FALSE(polygon.U2DPolygon<long>::Contains(U2DPoint<long>(8, 8)));
    EXPECT_TRUE(polygon.U2DPolygon<long>::Contains(U2DPoint<long>(4, 4))) << "a vertex";
}

TEST(U2DPolygonTest, ClosestPointsOnTheOutline)
{
    U2DConvexHull<long> square;
    square.SetPoints({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, false);
    struct Case
    {
        const char* name;
        U2DPoint<long> p;
        U2DPoint<long> closest;
    };
    const Case cases[] = {
        {"beyond a corner: both cosines negative, the corner", {15, 15}, {10, 10}},
        {"above a side: the foot on that side", {5, 15}, {5, 10}},
        {"right of a side", {14, 3}, {10, 3}},
        {"a vertex itself", {0, 0}, {0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(square.GetClosestOutlinePoint(c.p), c.closest) << c.name;
    // The hull order is (10,0), (10,10), (0,10), (0,0). Indices 1 and 2 are both at squared
    // distance 25 + 25 = 50 from (5,15), and the later one is returned.
    EXPECT_EQ(square.GetClosestPointIndex(U2DPoint<long>(5, 15)), 2) << "ties: highest index";
    EXPECT_EQ(U2DConvexHull<long>().GetClosestPointIndex(U2DPoint<long>()), -1);

    U2DConvexHull<long> segment;
    segment.SetPoints({{0, 0}, {10, 0}}, false);
    EXPECT_EQ(segment.GetClosestOutlinePoint(U2DPoint<long>(4, 6)), U2DPoint<long>(4, 0));

    U2DConvexHull<long> far;
    far.SetPoints({{20, 0}, {30, 0}, {30, 10}, {20, 10}}, false);
    U2DPoint<long> here;
    U2DPoint<long> there;
    square.GetClosestPoints(far, here, there);
    // The facing sides x = 10 and x = 20 are parallel, so many pairs are equally close. The test
    // therefore fixes x and leaves y open.
    EXPECT_EQ(here.mX, 10);
    EXPECT_EQ(there.mX, 20);
}

TEST(U2DPolygonTest, ScanConversionRowByRow)
{
    U2DConvexHull<long> square;
    square.SetPoints({{2, 2}, {5, 2}, {5, 5}, {2, 5}}, false);
    Points tiles;
    square.GetTiles(tiles);
    Points expected;
    // Both ends are included, so a square from 2 to 5 covers 4 * 4 = 16 tiles, not 9. The nesting
    // fixes the order too: rows by rising y, and rising x within a row.
    for (long y = 2; y <= 5; ++y) {
        for (long x = 2; x <= 5; ++x)
            expected.push_back(U2DPoint<long>(x, y));
    }
    EXPECT_EQ(tiles, expected);

    // A vertex at x = 0 lies in the cell -1 at the grid edge.
    U2DConvexHull<long> edge;
    edge.SetPoints({{0, 3}, {4, 1}, {4, 5}}, false);
    tiles.clear();
    edge.GetTiles(tiles);
    EXPECT_NE(std::find(tiles.begin(), tiles.end(), U2DPoint<long>(-1, 3)), tiles.end());

    U2DConvexHull<long> single;
    single.SetPoints({{6, 7}}, false);
    tiles.clear();
    single.GetTiles(tiles);
    EXPECT_EQ(tiles, (Points{{6, 7}}));
}

TEST(U2DPolygonTest, AreaAndCentre)
{
    U2DConvexHull<long> square;
    // SetPoints returns the signed area: 10 * 10 with a minus sign for counter-clockwise order.
    // Code that needs a size has to take the absolute value.
    EXPECT_FLOAT_EQ(square.SetPoints({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, false), -100.0f);
    EXPECT_EQ(square.mCenter, U2DPoint<long>(5, 5));
    EXPECT_EQ(square.mBounds, U2DRectangle<long>(10, 0, 10, 0));
    U2DConvexHull<long> two;
    // The result for two points is 2, not the 0 that geometry would give, so a zero area cannot be
    // used to detect a segment.
    EXPECT_FLOAT_EQ(two.SetPoints({{0, 0}, {3, 3}}, false), 2.0f);
}

TEST(U2DPolygonTest, SaveAndLoadByteForByte)
{
    URandom random = kURandomStandard;
    random.mState = 99;
    Points points;
    for (int i = 0; i < 60; ++i)
        points.push_back(U2DPoint<long>(static_cast<long>(random.Generate() * 500.0) - 100,
                                        static_cast<long>(random.Generate() * 500.0)));
    U2DConvexHull<long> hull;
    hull.SetPoints(points, false);
    const std::vector<unsigned char> bytes = Saved(hull);
    // The layout is a count, two coordinates per vertex and four bounds, at 4 bytes each. Ten
    // vertices would take (20 + 5) * 4 = 100 bytes.
    ASSERT_EQ(bytes.size(), (hull.mPoints.size() * 2 + 5) * 4);

    FSMemoryFile file(new unsigned char[bytes.size()], static_cast<unsigned long>(bytes.size()), 64,
                      true);
    // The new buffer holds no defined contents until this copy, so it must come before Load. The
    // cast is needed because GetData gives a pointer to const.
    std::copy(bytes.begin(), bytes.end(), const_cast<unsigned char*>(file.GetData()));
    U2DConvexHull<long> loaded;
    ASSERT_EQ(loaded.Load(file), keseOK);
    EXPECT_EQ(loaded.mPoints, hull.mPoints);
    EXPECT_EQ(loaded.mBounds, hull.mBounds);
    // Saving the loaded hull again also covers what the two comparisons above do not look at, as
    // far as it reaches the file.
    EXPECT_EQ(Saved(loaded), bytes);
}

TEST(U2DPolygonTest, LoadRefusesCountsTheFileCannotHold)
{
    struct Case
    {
        const char* name;
        std::vector<int> values;
        ESResult result;
    };
    // A count n must be followed by 2n coordinates and four bounds. A count of 3 needs 10 more
    // values and its case supplies 8; a count of 0 still needs the four bounds. The largest count
    // would overflow 32-bit arithmetic if it were multiplied out before being checked.
    const Case cases[] = {
        {"a count far beyond the bytes", {0x7FFFFFFF, 1, 2, 0, 0, 1, 2}, keseBadData},
        {"a negative count", {-1, 0, 0, 0, 0}, keseBadData},
        {"one vertex too few", {3, 1, 1, 2, 2, 1, 1, 2, 2}, keseBadData},
        {"no bounds", {0}, keseBadData},
    };
    for (const Case& c : cases) {
        FSMemoryFile file(64, true, 1);
        for (const int value : c.values)
            file.Write(value);
        // Writing leaves the position behind the last value, so without the rewind Load would
        // start at the end of the data.
        file.SetPosition(0, kfsoStart, false);
        U2DConvexHull<long> hull;
        hull.SetPoints({{1, 1}, {5, 1}, {5, 5}}, false);
        const Points before = hull.mPoints;
        EXPECT_EQ(hull.Load(file), c.result) << c.name;
        // A refused load must leave the old vertices in place, which is why the hull is filled
        // before the call.
        EXPECT_EQ(hull.mPoints, before) << c.name;
    }
}

// The sorted unique list is the ordered set's, whether the points are few, many in a small range
// (sorted by counting) or many spread wide (sorted by comparison), and below zero too.
TEST(U2DPolygonTest, SortedUniquePointsAreTheOrderedSetsWhateverTheirNumberAndSpread)
{
    struct Case
    {
        const char* name;
        long count;
        long range;
        long offset;
    };
    const Case cases[] = {
        {"few", 40, 12, 0},
        {"many in a small range", 3000, 60, 0},
        {"many below zero", 500, 30, -45},
        {"many spread wide", 300, 1000000, -500000},
        {"one column", 200, 1, 7},
    };
    URandom random = kURandomStandard;
    random.mState = 4242;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Points points;
        for (long i = 0; i < c.count; ++i) {
            // The first letter of the name selects the fixed x, and "one column" is the one case
            // that starts with 'o'. Renaming a case can therefore change its points. Elsewhere a
            // draw of 0.5 with range 30 and offset -45 gives -45 + 15 = -30.
            const long x = c.name[0] == 'o' ? c.offset
                                            : c.offset + static_cast<long>(random.Generate() *
                                                                           static_cast<double>(c.range));
            points.push_back(U2DPoint<long>(
                x, c.offset + static_cast<long>(random.Generate() * static_cast<double>(c.range))));
        }
        // The set must be built before the call below, which sorts and shortens the same vector in
        // place. U2DPointLess defines both the order and which points count as equal.
        const std::set<U2DPoint<long>, U2DPointLess> ordered(points.begin(), points.end());
        U2DSortUniquePoints(points);
        EXPECT_EQ(points, Points(ordered.begin(), ordered.end()));
    }
}
