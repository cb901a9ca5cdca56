/*
 * Checks how ids are handed out and how map tiles are classified. The allocator and area tests use
 * a bare manager without a map and set its counters directly. The tile tests build a PathWorld
 * from the two small ASCII grids below, then an Analysis over it, in that order. The tile
 * functions take a position but no map, so they depend on the PathWorld in scope.
 */
#include "VHAIContinentManager.h"

#include <gtest/gtest.h>

#include "VHAIAnalysisTestMap.h"
#include "VHAIPathTestWorld.h"
#include "VHMap.h"
#include "VHTile.h"

using VHAIAnalysisTest::Analysis;
using VHAIPathTest::PathWorld;
using VHAIPathTest::Rows;

namespace {

// Terrain by row, then column: '~' is water, '#' cliffs, ',' shallow water and '*' space. The
// tests address these tiles by column and row, so moving a character breaks their expectations.
const Rows kTerrain = {
    "............", "...~~~~.....", "...~~~~.##..", "...~~~~.....", "..,,,.......", "..**........",
};
const Rows kUnits = {
    "T.......W...", "............", "............", "............", "...........G", "......H.....",
};

} // namespace

// Path area ids start at 0, sub-sector ids at 1. With 0 to 2 handed out, releasing 1 and then 0
// gives back 0, then 1, and only then the fresh id 3.
TEST(VHAIContinentManagerTest, ResetAndTheIdAllocatorsReuseLastInFirstOut)
{
    VHAIContinentManager manager;
    uint16_t id = 99;
    ASSERT_TRUE(manager.NewPathAreaID(id));
    EXPECT_EQ(id, 0);
    manager.NewPathAreaID(id);
    manager.NewPathAreaID(id);
    EXPECT_EQ(id, 2);
    manager.ReleasePathAreaID(1);
    manager.ReleasePathAreaID(0);
    manager.NewPathAreaID(id);
    EXPECT_EQ(id, 0);
    manager.NewPathAreaID(id);
    EXPECT_EQ(id, 1);
    manager.NewPathAreaID(id);
    EXPECT_EQ(id, 3);

    ASSERT_TRUE(manager.NewSubSectorID(id));
    EXPECT_EQ(id, 1);
    manager.NewSubSectorID(id);
    EXPECT_EQ(id, 2);
    manager.ReleaseSubSectorID(1);
    manager.NewSubSectorID(id);
    EXPECT_EQ(id, 1);
    EXPECT_EQ(manager.NewAreaID(), 1u);

    // Reset also restarts the numbering, so ids handed out before it come round again.
    manager.Reset();
    EXPECT_EQ(manager.mLastAreaID, 0u);
    manager.NewPathAreaID(id);
    EXPECT_EQ(id, 0);
    manager.NewSubSectorID(id);
    EXPECT_EQ(id, 1);
    EXPECT_EQ(manager.GetContinentByID(0), nullptr);
}

TEST(VHAIContinentManagerTest, IdAllocatorsReportTheEndOfTheRangeInsteadOfWrapping)
{
    VHAIContinentManager manager;
    uint16_t id = 0;
    manager.mLastSubSectorID = 0xFFFE;
    ASSERT_TRUE(manager.NewSubSectorID(id));
    EXPECT_EQ(id, 0xFFFF);
    // A marker value, which shows that a failed call leaves its output untouched.
    id = 7;
    EXPECT_FALSE(manager.NewSubSectorID(id)) << "0 would mean none";
    EXPECT_EQ(id, 7);
    // A released id is served even though the counter has reached its end.
    manager.ReleaseSubSectorID(40);
    ASSERT_TRUE(manager.NewSubSectorID(id));
    EXPECT_EQ(id, 40);

    // This counter holds the next id, not the last one given, so 0xFFFF itself can still be handed
    // out once.
    manager.mNextPathAreaID = 0xFFFF;
    ASSERT_TRUE(manager.NewPathAreaID(id));
    EXPECT_EQ(id, 0xFFFF);
    EXPECT_FALSE(manager.NewPathAreaID(id)) << "the next would alias path area 0";
    manager.Reset();
    EXPECT_TRUE(manager.NewPathAreaID(id));
    EXPECT_EQ(id, 0);
}

TEST(VHAIContinentManagerTest, AddAreaTwiceKeepsTheFirst)
{
    VHAIContinentManager manager;
    VHAIHill first;
    VHAIHill second;
    first.mAreaID = second.mAreaID = 5;
    manager.AddArea(&first);
    manager.AddArea(&second);
    EXPECT_EQ(manager.GetArea(5), &first);
    EXPECT_EQ(manager.mAreas.size(), 1u);
    // The hills are declared after the manager and so die before it; clearing drops the pointers
    // while they still point to live objects.
    manager.mAreas.clear();
}

// The steps build on each other: each edit of the map shows in the kind at once, without a new
// analysis, and stays for the later checks.
TEST(VHAIContinentManagerTest, TileKindsOfEveryClassification)
{
    PathWorld world(kTerrain, kUnits);
    Analysis analysis(world);
    VHMap& map = world.Map();
    const auto kind = [&](long column, long row) {
        return VHAIGetTileKind(world.Tile(column, row));
    };
    const auto setValue = [&](long column, long row, int8_t value) {
        map.GetTileAtLocation(world.Tile(column, row))->mTileValue = value;
    };
    // The water's own tile values: shore tiles negative, the inner ones positive.
    EXPECT_EQ(kind(3, 1), kVHTileKindWaterNegative);
    setValue(4, 1, 0);
    EXPECT_EQ(kind(4, 1), kVHTileKindWater);
    setValue(4, 1, 20);
    EXPECT_EQ(kind(4, 1), kVHTileKindWaterPositive);
    EXPECT_EQ(kind(5, 0), kVHTileKindLand);
    EXPECT_EQ(kind(8, 2), kVHTileKindCliffs);
    EXPECT_EQ(kind(0, 0), kVHTileKindResource) << "a pine with wood";
    world.UnitAt(0, 0)->mResourceAmount = 0;
    EXPECT_EQ(kind(0, 0), kVHTileKindLand) << "an empty pine leaves the base kind";
    EXPECT_EQ(kind(8, 0), kVHTileKindWall);
    EXPECT_EQ(kind(11, 4), kVHTileKindGate);
    EXPECT_EQ(kind(6, 5), kVHTileKindBlocked);
    setValue(2, 4, 0);
    EXPECT_EQ(kind(2, 4), kVHTileKindShallow);
    setValue(2, 4, -5);
    EXPECT_EQ(kind(2, 4), kVHTileKindShallowNegative);
    setValue(2, 4, 5);
    EXPECT_EQ(kind(2, 4), kVHTileKindShallowPositive);
    // Space takes the water's rule for its values.
    setValue(2, 5, 0);
    EXPECT_EQ(kind(2, 5), kVHTileKindSpace);
    setValue(2, 5, -10);
    EXPECT_EQ(kind(2, 5), kVHTileKindWaterNegative);
    setValue(2, 5, 10);
    EXPECT_EQ(kind(2, 5), kVHTileKindWaterPositive);
    // The diamond's edge and the slots without a tile.
    const long n = static_cast<long>(map.mGridSize);
    long border = 0;
    // The break leaves only the inner loop; the outer one stops because border is then no longer
    // 0.
    for (long x = 0; x < n && border == 0; ++x) {
        for (long y = 0; y < n; ++y) {
            if (map.GetTileAtLocation(x, y) != nullptr && map.IsEdgeTile(U2DPoint<long>(x, y))) {
                border = VHAIGetTileKind(U2DPoint<long>(x, y));
                break;
            }
        }
    }
    EXPECT_EQ(border, kVHTileKindBorder);
    EXPECT_EQ(VHAIGetTileKind(U2DPoint<long>(0, 0)), kVHTileKindNone) << "outside the diamond";
    EXPECT_EQ(VHAIGetTileKind(U2DPoint<long>(-1, 3)), kVHTileKindNone);
    // A gate on shallow water of value -5 is a gate.
    setValue(2, 4, -5);
    // Without the gate this tile would be kVHTileKindShallowNegative, as checked above.
    world.Place(VHDbDataRoot::kFixtureGate, 1, 2, 4);
    EXPECT_EQ(kind(2, 4), kVHTileKindGate);
    // The wall id is the first blocking unit's.
    EXPECT_EQ(VHAIGetTileWallID(world.Tile(8, 0)),
              static_cast<int64_t>(world.UnitAt(8, 0)->mUnitID));
    EXPECT_EQ(VHAIGetTileWallID(world.Tile(5, 0)), -1);
    // The pine still counts here, although its amount was set to 0 above and its kind is now land.
    EXPECT_EQ(VHAIHasResourceUnit(map.GetTileAtLocation(world.Tile(0, 0))), 2);
}

TEST(VHAIContinentManagerTest, TileFlagsAndTheShore)
{
    PathWorld world(kTerrain, kUnits);
    Analysis analysis(world);
    const U2DPoint<long> shore = world.Tile(3, 1);
    EXPECT_TRUE(analysis.IsShoreTile(shore.mX, shore.mY));
    EXPECT_FALSE(analysis.IsShoreTile(shore.mX + 1, shore.mY + 1)) << "inner water";
    EXPECT_GT(VHAIContinentManager::GetTileFlag(shore.mX + 1, shore.mY + 1), 0);
    EXPECT_LT(VHAIContinentManager::GetTileFlag(shore.mX, shore.mY), 0);
    EXPECT_EQ(VHAIContinentManager::GetTileFlag(-3, 2), 0);
    EXPECT_EQ(VHAIContinentManager::GetTileFlag(0, 0), 0) << "no tile";
    EXPECT_TRUE(analysis.HasShoreTile({world.Tile(5, 0), shore}));
    EXPECT_FALSE(analysis.HasShoreTile({world.Tile(5, 0)}));
    // Strictly ascending order also rules out duplicates.
    for (size_t i = 1; i < analysis.mShoreTiles.size(); ++i)
        EXPECT_TRUE(U2DPointLess()(analysis.mShoreTiles[i - 1], analysis.mShoreTiles[i]));
}

TEST(VHAIContinentManagerTest, TheAnalysisDigestIsTheSameInTwoRuns)
{
    // Kept outside the block so that the first world and analysis are gone before the second pair
    // is built.
    std::string first;
    {
        PathWorld world(kTerrain, kUnits);
        Analysis analysis(world);
        first = analysis.Digest();
    }
    PathWorld world(kTerrain, kUnits);
    Analysis analysis(world);
    // Two empty digests would compare equal and prove nothing.
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(analysis.Digest(), first);
}
