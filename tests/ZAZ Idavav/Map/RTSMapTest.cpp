#include "RTSMap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "RTSTile.h"
#include "VHMap.h"
#include "VHMapTestTerrain.h"
#include "VHUnit.h"

namespace {

using VHMapTest::MakeMap;
using VHMapTest::SetHeight;

class RTSMapTest : public ::testing::Test
{
protected:
    VHMapTest::TerrainDatabase mDatabase;
};

TEST_F(RTSMapTest, TheBandHoldsTheDiamond)
{
    struct Case
    {
        long width;
        long height;
        std::vector<std::pair<long, long>> rows;
        unsigned long tiles;
    } cases[] = {
        {2, 2, {{1, 2}, {0, 3}, {0, 3}, {1, 2}}, 12},
        {3, 1, {{0, 1}, {0, 2}, {1, 3}, {2, 3}}, 10},
        {3, 2, {{1, 2}, {0, 3}, {0, 4}, {1, 4}, {2, 3}}, 17},
    };
    for (const Case& c : cases) {
        const auto map = MakeMap(c.width, c.height, 2);
        const long n = c.width + c.height;
        ASSERT_EQ(map->mGridSize, static_cast<unsigned long>(n));
        unsigned long tiles = 0;
        for (long y = 0; y < n; ++y) {
            for (long x = 0; x < n; ++x) {
                const bool inRow = x >= c.rows[y].first && x <= c.rows[y].second;
                EXPECT_EQ(map->GetTile(x, y) != nullptr, inRow) << x << "," << y;
                EXPECT_EQ(map->HasMeshTile(x, y), inRow) << x << "," << y;
                tiles += inRow ? 1 : 0;
            }
        }
        EXPECT_EQ(tiles, c.tiles);
        EXPECT_EQ(map->GetTileCount(), c.tiles);
        EXPECT_EQ(map->mNumTilesCreated, c.tiles);
    }
}

TEST_F(RTSMapTest, LookupsOutsideTheGridFindNothing)
{
    const auto map = MakeMap(2, 2, 2);
    EXPECT_EQ(map->GetTileAtLocation(-1, 1), nullptr);
    EXPECT_EQ(map->GetTileAtLocation(1, -1), nullptr);
    EXPECT_EQ(map->GetTileAtLocation(4, 1), nullptr);
    EXPECT_EQ(map->GetTileAtLocation(0, 0), nullptr); // a corner gap of the band
    EXPECT_NE(map->GetTileAtLocation(1, 0), nullptr);
    EXPECT_EQ(map->GetNumRaisedCorners(0, 0), 0);
    EXPECT_FALSE(map->IsTileFlat(0, 0));
    EXPECT_TRUE(map->IsTileFlat(1, 1));
    // Edges: x + y = 1 or 5, x - y = 2 or -2.
    EXPECT_TRUE(map->IsEdgeTile(U2DPoint<long>(1, 0)));
    EXPECT_TRUE(map->IsEdgeTile(U2DPoint<long>(3, 2)));
    EXPECT_TRUE(map->IsEdgeTile(U2DPoint<long>(2, 0)));
    EXPECT_FALSE(map->IsEdgeTile(U2DPoint<long>(1, 1)));
    const auto big = MakeMap(42, 42, 2);
    EXPECT_EQ(big->GetTileCount(), 3612u);
}

TEST_F(RTSMapTest, RaisedCornersAndFlatness)
{
    const float step = kVHMapElevationStep;
    struct Case
    {
        float corner;
        long raised;
        bool flat;
    } cases[] = {
        {0.4f, 1, false},
        {0.39f, 0, false},
        {0.7f * step, 0, true}, // flat up to 0.7 steps (about 0.286)
        {0.75f * step, 0, false},
    };
    for (const Case& c : cases) {
        const auto map = MakeMap(4, 4, 2);
        SetHeight(*map, 5, 5, c.corner); // corner (x + 1, y + 1) of tile (4, 4)
        EXPECT_EQ(map->GetNumRaisedCorners(4, 4), c.raised) << c.corner;
        EXPECT_EQ(map->IsTileFlat(4, 4), c.flat) << c.corner;
    }
}

TEST_F(RTSMapTest, RaiseLevelsTheRectangleAndSpreadsOutward)
{
    const auto map = MakeMap(8, 8, 2);
    long x0 = 6, x1 = 8, yHigh = 8, yLow = 6;
    map->Raise(&x0, &x1, &yHigh, &yLow, 2.0f, 0.0f, 0.5f, 1.0f, true);
    for (long y = 6; y <= 9; ++y) {
        for (long x = 6; x <= 9; ++x)
            EXPECT_FLOAT_EQ(*map->GetVertexHeight(x, y), 2.0f) << x << "," << y;
    }
    // Each ring is at most one spread step below the one inside it.
    EXPECT_FLOAT_EQ(*map->GetVertexHeight(7, 10), 1.5f);
    EXPECT_FLOAT_EQ(*map->GetVertexHeight(7, 11), 1.0f);
    EXPECT_FLOAT_EQ(*map->GetVertexHeight(7, 5), 1.5f);
    EXPECT_FLOAT_EQ(*map->GetVertexHeight(5, 7), 1.5f);
    EXPECT_FLOAT_EQ(*map->GetVertexHeight(10, 7), 1.5f);
    EXPECT_FLOAT_EQ(*map->GetVertexHeight(7, 15), 0.0f);
    // The bounds come back as the changed extent.
    EXPECT_LT(x0, 6);
    EXPECT_GT(x1, 8);
    EXPECT_GT(yHigh, 8);
    EXPECT_LT(yLow, 6);
    EXPECT_FLOAT_EQ(map->mTerrainMesh.mMaxHeight, 2.0f);
    // The tiles took their lowest corners, the raised one is flat and its units' ground moved.
    EXPECT_FLOAT_EQ(map->GetTile(7, 7)->mElevation, 2.0f);
    EXPECT_TRUE(map->IsTileFlat(7, 7));
    EXPECT_FALSE(map->IsTileFlat(7, 9));
}

TEST_F(RTSMapTest, HeightsNearZeroAreStoredAsZero)
{
    const auto map = MakeMap(8, 8, 2);
    long x0 = 6, x1 = 8, yHigh = 8, yLow = 6;
    map->Raise(&x0, &x1, &yHigh, &yLow, 0.005f, 0.0f, 0.5f, 1.0f, true);
    for (long y = 6; y <= 9; ++y) {
        for (long x = 6; x <= 9; ++x)
            EXPECT_EQ(*map->GetVertexHeight(x, y), 0.0f);
    }
    EXPECT_EQ(map->SmoothVertex(7, 7, 8, 7, 0.0f), 1);  // a copy counts as a change
    EXPECT_EQ(map->SmoothVertex(7, 7, 99, 7, 1.0f), 0); // no such reference vertex
}

TEST_F(RTSMapTest, SmoothVertexLimitsTheSlope)
{
    const auto map = MakeMap(8, 8, 2);
    SetHeight(*map, 8, 8, 3.0f);
    EXPECT_EQ(map->SmoothVertex(9, 8, 8, 8, 1.0f), -1); // raised to 3 - 1
    EXPECT_FLOAT_EQ(*map->GetVertexHeight(9, 8), 2.0f);
    EXPECT_EQ(map->SmoothVertex(9, 8, 8, 8, 1.0f), 0);
    SetHeight(*map, 10, 9, 5.0f);
    EXPECT_EQ(map->SmoothVertex(10, 9, 9, 8, 1.0f), 1); // lowered to 2 + sqrt(2)
    EXPECT_FLOAT_EQ(*map->GetVertexHeight(10, 9), 2.0f + std::sqrt(2.0f));
}

TEST_F(RTSMapTest, UpdateTilesSetsElevationAndTheWaterBit)
{
    const auto map = MakeMap(4, 4, 2);
    SetHeight(*map, 4, 4, -0.5f);
    map->UpdateTiles(4, 4);
    for (long y = 3; y <= 4; ++y) {
        for (long x = 3; x <= 4; ++x) {
            EXPECT_FLOAT_EQ(map->GetTile(x, y)->mElevation, -0.5f);
            EXPECT_EQ(map->GetMeshTile(x, y)->mWaterInfo & 1, 1);
        }
    }
    EXPECT_EQ(map->GetMeshTile(2, 2)->mWaterInfo & 1, 0);
}

TEST_F(RTSMapTest, AreaOutlines)
{
    const auto map = MakeMap(4, 4, 2);
    // Side by side: the shared line is the right side of one and the left side of the other, so
    // neither draws it (6 + 6 - 2).
    map->BuildAreaOutlines({{0, 2, 0, 1}, {2, 4, 0, 1}});
    EXPECT_EQ(map->mAreaOutlines.size(), 10u);
    // Sharing their right side: both draw it; the inner one's left side is covered (6 + 3).
    map->BuildAreaOutlines({{0, 2, 0, 1}, {1, 2, 0, 1}});
    EXPECT_EQ(map->mAreaOutlines.size(), 9u);
    // One inside another: only the outer border.
    map->BuildAreaOutlines({{0, 4, 0, 4}, {1, 2, 1, 2}});
    EXPECT_EQ(map->mAreaOutlines.size(), 16u);
    EXPECT_EQ(map->mAreaOutlines[0], RTSMapTileRun(U2DPoint<long>(0, 0), U2DPoint<long>(1, 0)));
    // A rectangle without height draws its horizontal edges only.
    map->BuildAreaOutlines({{0, 2, 3, 3}});
    EXPECT_EQ(map->mAreaOutlines.size(), 4u);
    map->ClearU1955DC();
    EXPECT_TRUE(map->mAreaOutlines.empty());
}

// A unit that may be placed on tiles and freed again.
class PlacedUnit : public VHUnit
{
public:
    // A unit is made without references; the creator takes the first.
    PlacedUnit()
    {
        Reference();
        Initialize(1);
    }
    ~PlacedUnit() override
    {
        if (mIsValid)
            Invalidate();
    }
};

TEST_F(RTSMapTest, UnitsFindTheirTilesOrGoOffTheMap)
{
    const auto map = MakeMap(2, 2, 2);
    struct Case
    {
        long x;
        long y;
        bool onTile;
        long endX;
        long endY;
    } cases[] = {
        {1, 1, true, 1, 1},
        {kRTSOffMap, 3, false, kRTSOffMap, 3}, // y kept
        {0, 0, false, kRTSOffMap, kRTSOffMap}, // band gap
        {7, 1, false, kRTSOffMap, kRTSOffMap}, // beyond the grid
        {-2, 1, false, kRTSOffMap, kRTSOffMap},
    };
    for (const Case& c : cases) {
        PlacedUnit unit;
        unit.mTileX = c.x;
        unit.mTileY = c.y;
        unit.UpdateTile(map.get());
        EXPECT_EQ(unit.mTile != nullptr, c.onTile) << c.x << "," << c.y;
        EXPECT_EQ(unit.mTileX, c.endX);
        EXPECT_EQ(unit.mTileY, c.endY);
    }
}

TEST_F(RTSMapTest, TileUnitListsKeepReferencesAndTheContentsBit)
{
    const auto map = MakeMap(2, 2, 2);
    RTSTile* const tile = map->GetTile(1, 1);
    PlacedUnit* const unit = new PlacedUnit();
    tile->mUnitList = tile->AddUnit(unit, tile->mUnitList);
    EXPECT_EQ(unit->GetReferenceCount(), 2);
    *tile->mContents = static_cast<uint8_t>(*tile->mContents | kRTSTileHasDoppelgangers);
    EXPECT_TRUE(tile->HasUnit(unit));
    EXPECT_EQ(*tile->mContents, 3);
    tile->RemoveUnit(unit);
    EXPECT_FALSE(tile->HasUnit(unit));
    EXPECT_EQ(*tile->mContents, kRTSTileHasDoppelgangers);
    EXPECT_EQ(unit->GetReferenceCount(), 1);
    tile->mUnitList = tile->AddUnit(unit, tile->mUnitList);
    unit->Invalidate();
    unit->Release(); // the tile's node keeps the unit alive until the map goes
}

} // namespace
