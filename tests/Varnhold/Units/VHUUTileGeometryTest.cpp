#include "VHUUTileGeometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "UMFastMath.h"
#include "USort.h"
#include "VHUnitTestSupport.h"

namespace {

typedef std::vector<U2DPoint<long>> Tiles;

Tiles Line(long x0, long y0, long x1, long y1, bool withEnds, bool diagonal)
{
    Tiles tiles = {U2DPoint<long>(99, 99)}; // cleared by the line
    VHGetTileLine(x0, y0, x1, y1, tiles, withEnds, diagonal);
    return tiles;
}

GE3DPoint Point(float x, float y)
{
    GE3DPoint point;
    point.x = x;
    point.y = y;
    return point;
}

TEST(VHUUTileGeometryTest, FloorToTile)
{
    EXPECT_EQ(VHFloorToTile(2.7f), 2);
    EXPECT_EQ(VHFloorToTile(-0.5f), -1);
    EXPECT_EQ(VHFloorToTile(-3.0f), -3);
    EXPECT_EQ(VHFloorToTile(3.0e9f), -2147483648L);
    EXPECT_EQ(VHFloorToTile(-3.0e9f), -2147483648L);
    // Huge, not-a-number and infinite values never reach an undefined conversion.
    EXPECT_EQ(VHFloorToTile(2147483648.0f), -2147483648L);
    EXPECT_EQ(VHFloorToTile(2147483520.0f), 2147483520L);
    EXPECT_EQ(VHFloorToTile(std::numeric_limits<float>::quiet_NaN()), -2147483648L);
    EXPECT_EQ(VHFloorToTile(std::numeric_limits<float>::infinity()), -2147483648L);
    EXPECT_EQ(VHFloorToTile(-std::numeric_limits<float>::infinity()), -2147483648L);
    EXPECT_EQ(VHFloorToTile(-10000.0f), -10000);
}

TEST(VHUUTileGeometryTest, SmallRadiusGivesTheTileUnderThePoint)
{
    std::vector<U2DPoint<long>> tiles = {U2DPoint<long>(9, 9)};
    VHGetTilesNearPoint(Point(3.2f, -1.5f), 1.0f, tiles);
    ASSERT_EQ(tiles.size(), 2u); // appended
    EXPECT_EQ(tiles[1], U2DPoint<long>(3, -2));
}

TEST(VHUUTileGeometryTest, TilesWhoseNearestEdgeLiesWithinTheRadius)
{
    std::vector<U2DPoint<long>> tiles;
    VHGetTilesNearPoint(Point(5.5f, 5.5f), 1.5f, tiles);
    // Columns and rows 4 to 7 are tried. Each axis measures to the nearer edge line of the cell:
    // 0.5 for cells 4, 5 and 6 and 1.5 for cell 7, so 7 is left out (1.5^2 + 0.5^2 > 1.5^2).
    EXPECT_EQ(tiles.size(), 9u);
    const auto has = [&tiles](long x, long y) {
        return std::find(tiles.begin(), tiles.end(), U2DPoint<long>(x, y)) != tiles.end();
    };
    EXPECT_TRUE(has(5, 5));
    EXPECT_TRUE(has(4, 4));
    EXPECT_TRUE(has(6, 6));
    EXPECT_FALSE(has(7, 7));
    EXPECT_FALSE(has(4, 7));
    EXPECT_FALSE(has(7, 5));
    // Column order outer, row order inner.
    EXPECT_EQ(tiles.front(), U2DPoint<long>(4, 4));
}

struct LineCase
{
    long x0, y0, x1, y1;
    bool withEnds, diagonal;
    Tiles expected;
};

TEST(VHUUTileGeometryTest, TileLinesOfBothKinds)
{
    typedef U2DPoint<long> P;
    const LineCase cases[] = {
        {0, 0, 5, 2, true, true, {P(0, 0), P(1, 0), P(2, 1), P(3, 1), P(4, 2), P(5, 2)}},
        {0,
         0,
         5,
         2,
         true,
         false,
         {P(0, 0), P(1, 0), P(1, 1), P(2, 1), P(3, 1), P(4, 1), P(4, 2), P(5, 2)}},
        {5, 2, 0, 0, true, true, {P(5, 2), P(4, 2), P(3, 1), P(2, 1), P(1, 0), P(0, 0)}},
        {5,
         2,
         0,
         0,
         true,
         false,
         {P(5, 2), P(4, 2), P(4, 1), P(3, 1), P(2, 1), P(1, 1), P(1, 0), P(0, 0)}},
        {0,
         0,
         -6,
         -3,
         true,
         true,
         {P(0, 0), P(-1, -1), P(-2, -1), P(-3, -1), P(-4, -2), P(-5, -2), P(-6, -3)}},
        {0, 0, 2, 5, true, true, {P(0, 0), P(0, 1), P(1, 2), P(1, 3), P(2, 4), P(2, 5)}},
        {0,
         0,
         2,
         5,
         true,
         false,
         {P(0, 0), P(0, 1), P(1, 1), P(1, 2), P(1, 3), P(1, 4), P(2, 4), P(2, 5)}},
        {0,
         0,
         4,
         4,
         true,
         false,
         {P(0, 0), P(1, 0), P(1, 1), P(2, 1), P(2, 2), P(2, 3), P(3, 3), P(3, 4), P(4, 4)}},
        {3, 3, 4, 4, false, false, {P(4, 3)}},
        {0, 0, 7, 3, false, true, {P(1, 0), P(2, 1), P(3, 1), P(4, 2), P(5, 2), P(6, 3)}},
        {7, 7, 7, 7, true, true, {P(7, 7), P(7, 7)}},
        {7, 7, 7, 7, false, false, {}},
        {0, 0, 3, 0, true, true, {P(0, 0), P(1, 0), P(2, 0), P(3, 0)}},
        {2, 9, 2, 6, true, false, {P(2, 9), P(2, 8), P(2, 7), P(2, 6)}},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "(" << c.x0 << ", " << c.y0 << ") to (" << c.x1 << ", " << c.y1 << ") ends "
                     << c.withEnds << " diagonal " << c.diagonal);
        EXPECT_EQ(Line(c.x0, c.y0, c.x1, c.y1, c.withEnds, c.diagonal), c.expected);
    }
}

// Every line of a range of slopes in every octant: with diagonal steps N + 1 tiles that are
// 8-neighbours, without them 4-neighbours; both from the first tile to the second, and a line
// drawn the other way gives the same tiles in reverse.
TEST(VHUUTileGeometryTest, TileLinesAreConnectedInEveryOctant)
{
    Tiles reused(100, U2DPoint<long>(7, 7));
    for (long dx = -31; dx <= 31; ++dx) {
        for (long dy = -31; dy <= 31; ++dy) {
            SCOPED_TRACE(testing::Message() << "offset (" << dx << ", " << dy << ")");
            const long bigN = std::max(std::labs(dx), std::labs(dy));
            const Tiles diagonal = Line(3, -2, 3 + dx, -2 + dy, true, true);
            // A tile to itself is listed twice, once for each end.
            ASSERT_EQ(diagonal.size(), static_cast<size_t>(bigN > 0 ? bigN + 1 : 2));
            const Tiles straight = Line(3, -2, 3 + dx, -2 + dy, true, false);
            // A list reused from a longer or shorter line gives the same tiles.
            VHGetTileLine(3, -2, 3 + dx, -2 + dy, reused, true, false);
            ASSERT_EQ(reused, straight);
            for (const Tiles* line : {&diagonal, &straight}) {
                ASSERT_FALSE(line->empty());
                EXPECT_EQ(line->front(), U2DPoint<long>(3, -2));
                EXPECT_EQ(line->back(), U2DPoint<long>(3 + dx, -2 + dy));
                for (size_t i = 1; i < line->size() && bigN > 0; ++i) {
                    const long stepX = std::labs((*line)[i].mX - (*line)[i - 1].mX);
                    const long stepY = std::labs((*line)[i].mY - (*line)[i - 1].mY);
                    if (line == &diagonal)
                        ASSERT_EQ(std::max(stepX, stepY), 1) << "at " << i;
                    else
                        ASSERT_EQ(stepX + stepY, 1) << "at " << i;
                }
            }
            Tiles back = Line(3 + dx, -2 + dy, 3, -2, true, true);
            std::reverse(back.begin(), back.end());
            EXPECT_EQ(back, diagonal);
            const Tiles inner = Line(3, -2, 3 + dx, -2 + dy, false, true);
            if (bigN > 0) {
                ASSERT_EQ(inner.size(), diagonal.size() - 2);
                EXPECT_TRUE(std::equal(inner.begin(), inner.end(), diagonal.begin() + 1));
            }
        }
    }
}

TEST(VHUUTileGeometryTest, DirectionsOffsetsAndTurns)
{
    EXPECT_EQ(VHGetTileDirection(0, 0, 0, 5), 4);
    EXPECT_EQ(VHGetTileDirection(0, 0, 5, 0), 6);
    EXPECT_EQ(VHGetTileDirection(0, 0, -5, 5), 0);
    // Each direction's own offset points back to it.
    for (long direction = 0; direction < 8; ++direction) {
        long x = 0;
        long y = 0;
        VHGetTileInDirection(10, 20, &x, &y, direction, 3);
        EXPECT_EQ(VHGetTileDirection(10, 20, x, y), direction);
        U2DPoint<long> next;
        VHGetNextTile(U2DPoint<long>(10, 20), next, direction, 3);
        EXPECT_EQ(next, U2DPoint<long>(x, y));
    }
    long x = 0;
    long y = 0;
    VHGetTileInDirection(10, 20, &x, &y, 8, 3);
    EXPECT_EQ(U2DPoint<long>(x, y), U2DPoint<long>(10, 20));

    EXPECT_EQ(VHTurnDirection(0, 1, true), 4);
    EXPECT_EQ(VHTurnDirection(4, 1, false), 0);
    EXPECT_EQ(VHTurnDirection(8, 3, true), 8);
    EXPECT_EQ(VHTurnDirection(-1, 3, true), -1);
    EXPECT_EQ(VHTurnDirection(1, 1, true), 0);
    EXPECT_EQ(VHTurnDirection(6, 4, true), 1); // opposite
    EXPECT_EQ(VHTurnDirection(6, 12, false), 1);
    for (long direction = 0; direction < 8; ++direction)
        EXPECT_EQ(VHTurnDirection(VHTurnDirection(direction, 3, true), 3, false), direction);
}

TEST(VHUUTileGeometryTest, TurnAwayDrawsTwiceInOrder)
{
    VHUnitTest::DrivenSimulation simulation(777);
    URandom copy = simulation.mRandom;
    for (long i = 0; i < 20; ++i) {
        const long r = VHGetRandomInt(0, 2 * 2 + 1, copy);
        const long sense = VHGetRandomInt(0, 1, copy);
        const long k = r - 2 + 4;
        const long expected = VHTurnDirection(6, k % 8, sense != 0);
        EXPECT_EQ(VHTurnAway(6, 2), expected);
    }
    EXPECT_EQ(simulation.mDraws, 40);
    // No direction: both numbers are still drawn.
    EXPECT_EQ(VHTurnAway(9, 2), 9);
    EXPECT_EQ(simulation.mDraws, 42);
}

TEST(VHUUTileGeometryTest, RandomIntegersStayInTheirRange)
{
    URandom generator = kURandomStandard;
    generator.mState = 99;
    long counts[4] = {};
    for (long i = 0; i < 4000; ++i) {
        const long value = VHGetRandomInt(0, 3, generator);
        ASSERT_GE(value, 0);
        ASSERT_LE(value, 3);
        ++counts[value];
    }
    // The low end comes up about half as often as the inner values; a draw rounded past the high
    // end counts for it.
    EXPECT_LT(counts[0], counts[1]);
    EXPECT_GT(counts[3], counts[2]);
}

TEST(VHUUTileGeometryTest, SquareRingsAndTheirCorners)
{
    typedef U2DPoint<long> P;
    Tiles tiles = {P(1, 1)};
    VHGetSquareRing(10, 20, 2, 1, tiles);
    EXPECT_EQ(tiles, (Tiles{P(9, 20), P(12, 20), P(10, 19), P(10, 21), P(11, 19), P(11, 21)}));
    VHGetSquareRingTiles(10, 20, 1, tiles);
    EXPECT_EQ(tiles, (Tiles{P(9, 21), P(10, 21), P(11, 21), P(9, 20), P(11, 20), P(9, 19),
                            P(10, 19), P(11, 19)}));
    VHGetSquareRingTiles(10, 20, 0, tiles);
    EXPECT_EQ(tiles, (Tiles{P(10, 20), P(10, 20)}));
    VHGetRingCorners(true, 10, 20, 2, 1, tiles);
    EXPECT_EQ(tiles, (Tiles{P(9, 19), P(9, 21), P(12, 19), P(12, 21)}));
    VHGetBlockRing(true, 10, 20, 1, 1, tiles, false);
    EXPECT_EQ(tiles.size(), 8u);
    VHGetSquareBlockRing(true, 0, 0, 1, tiles, true);
    EXPECT_EQ(tiles.size(), 16u);
    VHGetSideTiles(0, 0, 3, tiles);
    EXPECT_EQ(tiles.size(), 12u);
    VHGetCornerTiles(true, 0, 0, 3, tiles);
    EXPECT_EQ(tiles, (Tiles{P(-1, -1), P(-1, 3), P(3, -1), P(3, 3)}));
}

TEST(VHUUTileGeometryTest, TilesInRadiusColumnByColumn)
{
    typedef U2DPoint<long> P;
    Tiles tiles;
    VHGetTilesInRadius(10, 20, 1, true, tiles);
    EXPECT_EQ(tiles, (Tiles{P(9, 19), P(9, 20), P(9, 21), P(10, 19), P(10, 20), P(10, 21),
                            P(11, 19), P(11, 20), P(11, 21)}));
    tiles.clear();
    VHGetTilesInRadius(10, 20, 1, false, tiles);
    EXPECT_EQ(tiles, (Tiles{P(9, 19), P(9, 20), P(10, 19), P(10, 20)}));
    VHGetTilesInRadius(10, 20, static_cast<unsigned long>(-1L), true, tiles);
    EXPECT_EQ(tiles.size(), 4u); // a negative radius adds nothing
}

TEST(VHUUTileGeometryTest, FanTilesAreSortedAndUnique)
{
    Tiles tiles;
    VHGetFanTiles(GE2DPoint(10.5f, 10.5f), 4.0f, 0.0f, kUMHalfPi, 6, tiles);
    ASSERT_FALSE(tiles.empty());
    for (size_t i = 1; i < tiles.size(); ++i)
        EXPECT_TRUE(U2DPointLess()(tiles[i - 1], tiles[i]));
    const auto has = [&tiles](long x, long y) {
        return std::find(tiles.begin(), tiles.end(), U2DPoint<long>(x, y)) != tiles.end();
    };
    EXPECT_TRUE(has(10, 10));
    EXPECT_TRUE(has(14, 10)); // the ray along +x
    EXPECT_FALSE(has(6, 10)); // nothing behind the centre
    // One ray without a step between rays; a negative count adds nothing.
    Tiles single;
    VHGetFanTiles(GE2DPoint(10.5f, 10.5f), 3.0f, 0.0f, 1.0f, 0, single);
    EXPECT_EQ(single.size(), 4u);
    VHGetFanTiles(GE2DPoint(10.5f, 10.5f), 3.0f, 0.0f, 1.0f, -1, single);
    EXPECT_EQ(single.size(), 4u);
}

TEST(VHUUTileGeometryTest, ComparatorsOrderByDistance)
{
    typedef U2DPoint<long> P;
    Tiles tiles = {P(5, 5), P(1, 0), P(3, 3), P(0, 0)};
    USort(tiles.begin(), tiles.end(), VHUUTileNearerToPoint(0, 0));
    EXPECT_EQ(tiles, (Tiles{P(0, 0), P(1, 0), P(3, 3), P(5, 5)}));
    EXPECT_FALSE(VHUUTileInPathArea(3)(P(0, 0), P(1, 1))); // no analysis: no area
}

// The map's own tiles: ring walking orders, blocked corners and edge removal.
class VHUUTileGeometryMapTest : public testing::Test
{
protected:
    VHUnitTest::FixtureClasses mClasses{true};
    VHUnitTest::UnitWorld mWorld;
};

TEST_F(VHUUTileGeometryMapTest, RingsWalkAroundTheirFootprint)
{
    typedef U2DPoint<long> P;
    Tiles tiles;
    VHGetRingTiles(16, 16, 1, 1, false, tiles);
    EXPECT_EQ(tiles, (Tiles{P(16, 16), P(16, 15), P(17, 15), P(17, 16), P(17, 17), P(16, 17),
                            P(15, 17), P(15, 16), P(15, 15)}));
    VHGetRingTiles(16, 16, 2, 1, false, tiles);
    EXPECT_EQ(tiles, (Tiles{P(16, 15), P(17, 15), P(18, 15), P(18, 16), P(18, 17), P(18, 18),
                            P(17, 18), P(16, 18), P(15, 18), P(15, 17), P(15, 16), P(15, 15)}));
    VHGetRingTiles(16, 16, 1, 0, false, tiles);
    EXPECT_EQ(tiles, (Tiles{P(16, 16)}));
    VHGetRingTiles(16, 16, 1, 2, true, tiles);
    EXPECT_EQ(tiles.size(), 16u);
    VHGetSortedRingTiles(GE3DPoint(18.9f, 16.2f, 0.0f), 16, 16, 1, 2, true, tiles);
    ASSERT_EQ(tiles.size(), 16u);
    EXPECT_EQ(tiles.front(), P(18, 16));
}

TEST_F(VHUUTileGeometryMapTest, WallPiecesBlockACornerUnlessAllAreKept)
{
    typedef U2DPoint<long> P;
    // Wall pieces on the two tiles that flank the corner (15, 15) of the tile (16, 16).
    VHUnitTest::FixtureClasses::Get(VHDbDataRoot::kFixtureWall)->mInSet9 = true;
    mWorld.Make(VHDbDataRoot::kFixtureWall, 1, 15.5f, 16.5f);
    mWorld.Make(VHDbDataRoot::kFixtureWall, 1, 16.5f, 15.5f);
    ASSERT_TRUE(VHIsCornerBlocked(15, 16, 16, 15));
    EXPECT_FALSE(VHIsCornerBlocked(15, 16, 17, 17));
    Tiles tiles;
    VHGetRingTiles(16, 16, 1, 1, false, tiles);
    // Seven tiles: the walking order is not used.
    EXPECT_EQ(tiles,
              (Tiles{P(15, 16), P(17, 16), P(16, 15), P(16, 17), P(15, 17), P(17, 15), P(17, 17)}));
    VHGetRingTiles(16, 16, 1, 1, true, tiles);
    EXPECT_EQ(tiles.size(), 9u);
    EXPECT_EQ(tiles.back(), P(15, 15));
}

TEST_F(VHUUTileGeometryMapTest, EdgeTilesAreRemovedInOrder)
{
    const VHMap* const map = mWorld.mWorld.GetMap();
    Tiles tiles = {U2DPoint<long>(16, 16), U2DPoint<long>(0, 0), U2DPoint<long>(17, 16)};
    // An edge tile of the diamond: the first tile of row 16.
    const U2DPoint<long> edge(map->GetRowFirst(16), 16);
    ASSERT_TRUE(map->IsEdgeTile(edge));
    tiles.push_back(edge);
    VHRemoveEdgeTiles(tiles);
    EXPECT_EQ(tiles, (Tiles{U2DPoint<long>(16, 16), U2DPoint<long>(17, 16)}));
}

} // namespace

namespace {

// A line to a point far off the map (a damaged or hostile order, or -2^31 for no tile) keeps its
// start and direction but ends where its longer axis spans the map's width plus height, so that
// no list is sized by the distance.
TEST_F(VHUUTileGeometryMapTest, LinesToFarPointsEndAtTheMapsSpan)
{
    typedef U2DPoint<long> P;
    const long span = 32; // the 16 x 16 test map
    struct Case
    {
        P mFrom;
        P mTo;
        P mEnd;
    };
    const Case cases[] = {
        {P(2, 3), P(1000000000000L, 3), P(2 + span, 3)},
        {P(5, 5), P(-2147483648L, 5), P(5 - span, 5)},
        {P(0, 0), P(3000, 1500), P(span, span / 2)},
        {P(4, 4), P(4, 4 + span), P(4, 4 + span)},
    };
    for (const Case& c : cases) {
        for (const bool diagonal : {true, false}) {
            const Tiles line = Line(c.mFrom.mX, c.mFrom.mY, c.mTo.mX, c.mTo.mY, true, diagonal);
            ASSERT_FALSE(line.empty());
            EXPECT_EQ(line.front(), c.mFrom);
            EXPECT_EQ(line.back(), c.mEnd);
            EXPECT_LE(line.size(), static_cast<size_t>(2 * span + 1));
        }
    }
    // Without a map a line spans at most 2^16 tiles.
    gWorld = nullptr;
    const Tiles unbounded = Line(0, 0, 1L << 40, 0, true, true);
    gWorld = &mWorld.mWorld;
    EXPECT_EQ(unbounded.size(), static_cast<size_t>((1L << 16) + 1));
    EXPECT_EQ(unbounded.back(), P(1L << 16, 0));
}

} // namespace
