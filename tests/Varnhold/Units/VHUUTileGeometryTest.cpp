#include "VHUUTileGeometry.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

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

} // namespace
