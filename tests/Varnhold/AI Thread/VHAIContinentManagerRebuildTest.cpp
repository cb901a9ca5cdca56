#include <gtest/gtest.h>
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "VHAIAnalysisTestMap.h"
#include "VHAIContinentManager.h"
#include "USort.h"
#include "VHAIPathSector.h"
#include "VHAIPathTestWorld.h"
#include "VHComplexUnit.h"
#include "VHDbDataRoot.h"
#include "VHMap.h"
#include "VHPathManager.h"
#include "VHTile.h"
#include "VHUnit.h"

using VHAIAnalysisTest::Analysis;
using VHAIPathTest::Land;
using VHAIPathTest::PathWorld;
using VHAIPathTest::Rows;
using Manager = VHAIPathTest::InstalledPathManager;

namespace {

// Every sub-sector is stored at its id and in its sector, and its neighbours are live and know it
// back; every real tile of the analysis lies in one sub-sector that holds it and in a path area
// of the tile's kind that is registered and listed on its continent.
void ExpectConsistent(VHAIContinentManager& analysis, const VHMap& map)
{
    for (size_t id = 1; id < analysis.mPathSubSectors.size(); ++id) {
        VHAIPathSubSector* const s = analysis.mPathSubSectors[id];
        if (s == nullptr)
            continue;
        ASSERT_EQ(s->mID, id);
        ASSERT_NE(s->mSector, nullptr);
        EXPECT_EQ(s->mSector->mSubSectors.count(s->mID), 1u);
        for (const VHAIPathSubSector* neighbour : s->mNeighbors) {
            ASSERT_NE(neighbour, nullptr);
            ASSERT_LT(neighbour->mID, analysis.mPathSubSectors.size());
            ASSERT_EQ(analysis.mPathSubSectors[neighbour->mID], neighbour) << "sub-sector " << id;
            EXPECT_TRUE(neighbour->HasNeighbor(s));
        }
    }
    const long n = static_cast<long>(map.mGridSize);
    for (long x = 0; x < n; ++x) {
        for (long y = 0; y < n; ++y) {
            const U2DPoint<long> p(x, y);
            if (map.GetTileAtLocation(x, y) == nullptr || !analysis.IsInside(x, y))
                continue;
            const VHAIPathSubSector* const s = analysis.GetPathSubSectorAt(p);
            ASSERT_NE(s, nullptr) << x << "," << y;
            EXPECT_TRUE(s->mTiles.Contains(p));
            const VHAIPathArea* const area = analysis.GetPathAreaAt(p);
            ASSERT_NE(area, nullptr) << x << "," << y;
            EXPECT_EQ(area->mTileKind, VHAIGetTileKind(p)) << x << "," << y;
            EXPECT_EQ(analysis.GetArea(area->mAreaID), area);
            const VHAIContinent* const continent = analysis.GetContinentByID(area->mContinentID);
            ASSERT_NE(continent, nullptr);
            EXPECT_TRUE(std::binary_search(continent->mPathAreaIDs.begin(),
                                           continent->mPathAreaIDs.end(), area->mPathAreaID));
        }
    }
}

} // namespace

TEST(VHAIContinentManagerRebuildTest, OnlyFinishedBlockingUnitsAfterTheBuildAreQueued)
{
    PathWorld world(Land(12, 6));
    Analysis analysis(world);
    Manager manager;
    world.mSimulation.mTime = 5000;
    VHComplexUnit* const wall = world.Place(VHDbDataRoot::kFixtureWall, 1, 3, 2);
    VHComplexUnit* const gate = world.Place(VHDbDataRoot::kFixtureGate, 1, 6, 2);
    VHComplexUnit* const soldier = world.Place(VHDbDataRoot::kFixtureSpearman, 1, 8, 2);
    struct Case
    {
        const char* mName;
        VHComplexUnit* mUnit;
        bool mClearing;
        bool mFoundation;
        bool mSoon;
        bool mQueued;
        unsigned long mDelay;
    };
    const Case cases[] = {
        {"wall during the build", wall, true, false, false, false, 0},
        {"wall foundation", wall, false, true, true, false, 0},
        {"completed wall", wall, false, false, false, true, 10000},
        {"completed gate", gate, false, false, true, true, 1},
        {"unit that blocks nothing", soldier, false, false, true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        analysis.mSectorTiles.clear();
        manager.SetRegionUpdates(false, false);
        analysis.mClearing = c.mClearing ? 1 : 0;
        c.mUnit->mFoundation = c.mFoundation;
        analysis.UpdateWallUnit(c.mUnit, c.mSoon);
        c.mUnit->mFoundation = false;
        EXPECT_EQ(!analysis.mSectorTiles.empty(), c.mQueued);
        EXPECT_EQ(manager.mRegionUpdatesPending, c.mQueued);
        if (c.mQueued) {
            EXPECT_EQ(manager.mRegionUpdateTime, 5000 + c.mDelay);
            const U2DPoint<long> tile(static_cast<long>(c.mUnit->mTileX),
                                      static_cast<long>(c.mUnit->mTileY));
            const uint16_t sector = analysis.GetPathSector(tile)->mSectorID;
            ASSERT_EQ(analysis.mSectorTiles.count(sector), 1u);
            EXPECT_EQ(analysis.mSectorTiles[sector], (std::vector<U2DPoint<long>>{tile}));
        }
    }
    // An empty analysis (no map analysed yet) queues nothing.
    analysis.mSectorTiles.clear();
    analysis.mClearing = 0;
    analysis.Reset();
    analysis.UpdateWallUnit(wall, false);
    EXPECT_TRUE(analysis.mSectorTiles.empty());
}

TEST(VHAIContinentManagerRebuildTest, SectorTilesAreQueuedOnceAndOnlyInsideTheAnalysis)
{
    PathWorld world(Land(12, 6));
    Analysis analysis(world);
    const U2DPoint<long> a = world.Tile(2, 2);
    const U2DPoint<long> b = world.Tile(3, 2);
    std::vector<U2DPoint<long>> tiles = {b, a, U2DPoint<long>(-1, 4), b, U2DPoint<long>(100000, 3)};
    analysis.AddSectorTiles(tiles);
    // The caller's vector comes back sorted (y, then x descending) without duplicates.
    ASSERT_EQ(tiles.size(), 4u);
    EXPECT_TRUE(std::is_sorted(tiles.begin(), tiles.end(), U2DPointLess()));
    size_t queued = 0;
    for (const auto& [sector, list] : analysis.mSectorTiles) {
        queued += list.size();
        for (const U2DPoint<long>& p : list)
            EXPECT_EQ(analysis.GetPathSector(p)->mSectorID, sector);
    }
    EXPECT_EQ(queued, 2u);
    // Queued again, a sector keeps its single entry.
    const size_t sectors = analysis.mSectorTiles.size();
    std::vector<U2DPoint<long>> again = {a};
    analysis.AddSectorTiles(again);
    EXPECT_EQ(analysis.mSectorTiles.size(), sectors);
}

TEST(VHAIContinentManagerRebuildTest, PendingSectorsAreRebuiltOnePerUpdateLowerIdFirst)
{
    PathWorld world(Land(24, 6));
    Analysis analysis(world);
    Manager manager;
    unsigned long& now = world.mSimulation.mTime;
    now = 1000;
    VHComplexUnit* const east = world.Place(VHDbDataRoot::kFixtureWall, 1, 21, 2);
    VHComplexUnit* const west = world.Place(VHDbDataRoot::kFixtureWall, 1, 2, 2);
    const U2DPoint<long> eastTile = world.Tile(21, 2);
    const U2DPoint<long> westTile = world.Tile(2, 2);
    const uint16_t eastSector = analysis.GetPathSector(eastTile)->mSectorID;
    const uint16_t westSector = analysis.GetPathSector(westTile)->mSectorID;
    ASSERT_NE(eastSector, westSector);
    const uint16_t first = std::min(eastSector, westSector);
    const uint16_t second = std::max(eastSector, westSector);
    const U2DPoint<long> firstTile = first == eastSector ? eastTile : westTile;
    const U2DPoint<long> secondTile = first == eastSector ? westTile : eastTile;
    analysis.UpdateWallUnit(east, true);
    analysis.UpdateWallUnit(west, true);
    ASSERT_EQ(analysis.mSectorTiles.size(), 2u);
    const uint16_t landArea = analysis.GetPathAreaIDAt(firstTile);
    // The first update after the request rebuilds the lower sector only.
    now = 1001;
    manager.Update();
    EXPECT_EQ(analysis.mSectorTiles.size(), 1u);
    EXPECT_EQ(analysis.mSectorTiles.count(second), 1u);
    EXPECT_TRUE(manager.mRegionUpdatesPending);
    EXPECT_EQ(analysis.GetPathAreaAt(firstTile)->mTileKind, kVHTileKindWall);
    EXPECT_NE(analysis.GetPathAreaIDAt(firstTile), landArea);
    EXPECT_EQ(analysis.GetPathSubSectorAt(firstTile)->mKind, kVHTileKindWall);
    EXPECT_EQ(analysis.GetPathSubSectorAt(secondTile)->mKind, kVHTileKindLand);
    EXPECT_EQ(analysis.mRebuildState, 0);
    // The next waits 100 ms of game time.
    now = 1050;
    manager.Update();
    EXPECT_EQ(analysis.mSectorTiles.size(), 1u);
    now = 1101;
    manager.Update();
    EXPECT_TRUE(analysis.mSectorTiles.empty());
    EXPECT_FALSE(manager.mRegionUpdatesPending);
    EXPECT_EQ(analysis.GetPathSubSectorAt(secondTile)->mKind, kVHTileKindWall);
    ExpectConsistent(analysis, world.Map());
}

TEST(VHAIContinentManagerRebuildTest, RebuildReturnsFalseWhileASectorWaitsAndTrueAfterTheLast)
{
    PathWorld world(Land(24, 6));
    Analysis analysis(world);
    world.Place(VHDbDataRoot::kFixtureWall, 1, 21, 2);
    world.Place(VHDbDataRoot::kFixtureWall, 1, 2, 2);
    std::vector<U2DPoint<long>> tiles = {world.Tile(21, 2), world.Tile(2, 2)};
    analysis.AddSectorTiles(tiles);
    ASSERT_EQ(analysis.mSectorTiles.size(), 2u);
    analysis.mChecksum = 77;
    EXPECT_FALSE(analysis.Rebuild());
    EXPECT_EQ(analysis.mChecksum, 0);
    EXPECT_TRUE(analysis.Rebuild());
    EXPECT_TRUE(analysis.Rebuild());
}

TEST(VHAIContinentManagerRebuildTest, AWallAcrossASectorSplitsItsSubSectorsAndKeepsTheGraphLinked)
{
    // A wall line through the middle with a gate in it.
    PathWorld world(Land(14, 14));
    Analysis analysis(world);
    const uint16_t before = analysis.mLastSubSectorID;
    std::vector<U2DPoint<long>> tiles;
    for (long column = 0; column < 14; ++column) {
        world.Place(column == 6 ? VHDbDataRoot::kFixtureGate : VHDbDataRoot::kFixtureWall, 1,
                    column, 7);
        tiles.push_back(world.Tile(column, 7));
    }
    analysis.AddSectorTiles(tiles);
    const size_t pending = analysis.mSectorTiles.size();
    ASSERT_GE(pending, 2u);
    for (size_t i = 0; i < pending; ++i)
        EXPECT_EQ(analysis.Rebuild(), i + 1 == pending);
    ExpectConsistent(analysis, world.Map());
    // The wall tiles on each side of the gate make one wall area, the gate its own area; the land
    // is cut in two areas, north and south.
    const VHAIPathArea* const wallArea = analysis.GetPathAreaAt(world.Tile(0, 7));
    ASSERT_NE(wallArea, nullptr);
    EXPECT_EQ(wallArea->mTileKind, kVHTileKindWall);
    EXPECT_EQ(analysis.GetPathAreaAt(world.Tile(5, 7)), wallArea);
    const VHAIPathArea* const eastWall = analysis.GetPathAreaAt(world.Tile(13, 7));
    EXPECT_EQ(analysis.GetPathAreaAt(world.Tile(7, 7)), eastWall);
    EXPECT_NE(eastWall, wallArea);
    EXPECT_EQ(analysis.GetPathAreaAt(world.Tile(6, 7))->mTileKind, kVHTileKindGate);
    EXPECT_NE(analysis.GetPathAreaAt(world.Tile(0, 0)), analysis.GetPathAreaAt(world.Tile(0, 13)));
    EXPECT_EQ(analysis.GetPathAreaAt(world.Tile(0, 0)), analysis.GetPathAreaAt(world.Tile(13, 6)));
    // Sub-sectors on the two sides of the wall in one sector are not neighbours, but each
    // touches the wall.
    const VHAIPathSubSector* const north = analysis.GetPathSubSectorAt(world.Tile(3, 6));
    const VHAIPathSubSector* const south = analysis.GetPathSubSectorAt(world.Tile(3, 8));
    const VHAIPathSubSector* const wall = analysis.GetPathSubSectorAt(world.Tile(3, 7));
    if (north->mSector == south->mSector) {
        EXPECT_NE(north, south);
        EXPECT_FALSE(north->HasNeighbor(south));
    }
    EXPECT_TRUE(north->HasNeighbor(wall));
    EXPECT_TRUE(south->HasNeighbor(wall));
    EXPECT_EQ(wall->mPathAreaID, wallArea->mPathAreaID);
    // The ids of removed sub-sectors are used again before new ones.
    EXPECT_LE(analysis.mLastSubSectorID, before + 2 * pending + 4);
}

TEST(VHAIContinentManagerRebuildTest, RemovedSubSectorsGiveTheirIdsToTheNextSubSectors)
{
    PathWorld world(Land(12, 6));
    Analysis analysis(world);
    VHAIPathSector* const sector = analysis.GetPathSector(world.Tile(2, 2));
    std::vector<uint16_t> ids;
    for (const auto& entry : sector->mSubSectors)
        ids.push_back(entry.first);
    ASSERT_FALSE(ids.empty());
    analysis.RemoveSubSectors(sector);
    EXPECT_TRUE(sector->mSubSectors.empty());
    for (uint16_t id : ids)
        EXPECT_EQ(analysis.mPathSubSectors[id], nullptr);
    EXPECT_EQ(analysis.GetPathSubSectorID(world.Tile(2, 2).mX, world.Tile(2, 2).mY), 0);
    EXPECT_EQ(analysis.mFreeSubSectorIDs, ids);
    uint16_t next = 0;
    ASSERT_TRUE(analysis.NewSubSectorID(next));
    EXPECT_EQ(next, ids.back());
}

namespace {

// A land map with the analysis built; walls and houses are placed and their tiles repaired one
// by one as a rebuild would.
struct RepairFixture
{
    explicit RepairFixture(const Rows& terrain = Land(12, 8)) : world(terrain), analysis(world) {}

    VHAIPathArea* AreaAt(long column, long row)
    {
        return analysis.GetPathAreaAt(world.Tile(column, row));
    }
    void Repair(long column, long row)
    {
        analysis.mRebuildState = 2;
        analysis.RepairPathArea(world.Tile(column, row));
        analysis.mRebuildState = 0;
    }
    void Wall(long column, long row)
    {
        world.Place(VHDbDataRoot::kFixtureWall, 1, column, row);
        Repair(column, row);
    }

    PathWorld world;
    Analysis analysis;
};

} // namespace

TEST(VHAIContinentManagerRebuildTest, ALoneWallTileStartsAnAreaWithAReusedId)
{
    RepairFixture f;
    VHAIPathArea* const land = f.AreaAt(3, 3);
    const int64_t landTiles = land->mTiles.GetCount();
    const uint16_t next = f.analysis.mNextPathAreaID;
    const uint16_t unused = static_cast<uint16_t>(next + 10);
    const uint16_t reused = static_cast<uint16_t>(next + 20);
    f.analysis.mFreePathAreaIDs = {unused, reused};
    f.Wall(3, 3);
    VHAIPathArea* const wall = f.AreaAt(3, 3);
    ASSERT_NE(wall, land);
    EXPECT_EQ(wall->mPathAreaID, reused);
    EXPECT_EQ(f.analysis.mFreePathAreaIDs, (std::vector<uint16_t>{unused}));
    EXPECT_EQ(f.analysis.mNextPathAreaID, next);
    EXPECT_EQ(wall->mTileKind, kVHTileKindWall);
    EXPECT_EQ(wall->mTiles.GetCount(), 1);
    EXPECT_EQ(wall->mContinentID, land->mContinentID);
    EXPECT_EQ(wall->mWallID, -1);
    EXPECT_EQ(f.analysis.GetArea(wall->mAreaID), wall);
    EXPECT_EQ(f.analysis.mPathAreas[reused], wall);
    EXPECT_EQ(land->mTiles.GetCount(), landTiles - 1);
    // The new area and the sector of its tile record each other.
    const VHAIPathSector* const sector = f.analysis.GetPathSector(f.world.Tile(3, 3));
    EXPECT_TRUE(
        std::binary_search(wall->mSectorIDs.begin(), wall->mSectorIDs.end(), sector->mSectorID));
    EXPECT_TRUE(std::binary_search(sector->mPathAreaIDs.begin(), sector->mPathAreaIDs.end(),
                                   wall->mPathAreaID));
    // The land's group id of type 2 is taken over from the land next to it.
    EXPECT_EQ(wall->GetGroupID(2), land->GetGroupID(2));
    // The next wall tile beside it joins that area.
    f.Wall(4, 3);
    EXPECT_EQ(f.AreaAt(4, 3), wall);
    EXPECT_EQ(wall->mTiles.GetCount(), 2);
}

TEST(VHAIContinentManagerRebuildTest, WallAreasMeetingAtATileMergeIntoTheLargest)
{
    RepairFixture f;
    f.Wall(1, 3);
    f.Wall(2, 3);
    f.Wall(3, 3);
    f.Wall(5, 3);
    VHAIPathArea* const large = f.AreaAt(1, 3);
    VHAIPathArea* const small = f.AreaAt(5, 3);
    ASSERT_NE(large, small);
    const uint16_t smallID = small->mPathAreaID;
    const uint64_t smallAreaID = small->mAreaID;
    // Sub-sectors that name the smaller area.
    VHAIPathSubSector* const named = f.analysis.GetPathSubSectorAt(f.world.Tile(7, 7));
    named->mPathAreaID = smallID;
    f.Wall(4, 3);
    EXPECT_EQ(f.AreaAt(4, 3), large);
    EXPECT_EQ(f.AreaAt(5, 3), large);
    EXPECT_EQ(large->mTiles.GetCount(), 5);
    EXPECT_EQ(f.analysis.mPathAreas[smallID], nullptr);
    EXPECT_EQ(f.analysis.mFreePathAreaIDs.back(), smallID);
    EXPECT_EQ(f.analysis.GetArea(smallAreaID), nullptr);
    EXPECT_EQ(named->mPathAreaID, large->mPathAreaID);
    const VHAIContinent* const continent = f.analysis.GetContinentByID(large->mContinentID);
    EXPECT_FALSE(std::binary_search(continent->mPathAreaIDs.begin(), continent->mPathAreaIDs.end(),
                                    smallID));
}

TEST(VHAIContinentManagerRebuildTest, BlockedTilesOfOneBuildingMergeAndAnEmptiedAreaIsRemoved)
{
    RepairFixture f;
    VHAIPathArea* const land = f.AreaAt(0, 0);
    VHComplexUnit* const house = f.world.Place(VHDbDataRoot::kFixtureHouse, 1, 4, 4);
    const long corners[4][2] = {{4, 4}, {5, 4}, {4, 5}, {5, 5}};
    for (const auto& c : corners) {
        ASSERT_EQ(VHAIGetTileKind(f.world.Tile(c[0], c[1])), kVHTileKindBlocked);
        f.Repair(c[0], c[1]);
    }
    // One area of the house's four tiles, of the house's wall id (the first tile's area, which the
    // others join; the old land area's wall id plays no part).
    VHAIPathArea* const area = f.AreaAt(4, 4);
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->mTileKind, kVHTileKindBlocked);
    EXPECT_EQ(area->mTiles.GetCount(), 4);
    EXPECT_EQ(area->mWallID, static_cast<int64_t>(house->mUnitID));
    for (const auto& c : corners)
        EXPECT_TRUE(area->mTiles.Contains(f.world.Tile(c[0], c[1])));
    // The house goes: each tile goes back to the land, and the emptied area is removed.
    const size_t freed = f.analysis.mFreePathAreaIDs.size();
    const uint16_t removed = area->mPathAreaID;
    const uint64_t removedAreaID = area->mAreaID;
    f.world.Lift(house);
    for (const auto& c : corners)
        f.Repair(c[0], c[1]);
    for (const auto& c : corners)
        EXPECT_EQ(f.AreaAt(c[0], c[1]), land);
    EXPECT_EQ(f.analysis.mPathAreas[removed], nullptr);
    EXPECT_EQ(f.analysis.GetArea(removedAreaID), nullptr);
    // The first tile's last neighbour of its kind lies across a house corner, which stops the
    // walk: it starts a land area of its own, which rejoins the land it steps to. The house area
    // and that one are freed.
    EXPECT_EQ(f.analysis.mFreePathAreaIDs.size(), freed + 2);
}

TEST(VHAIContinentManagerRebuildTest, ATileWhoseKindStillMatchesIsLeftAlone)
{
    RepairFixture f;
    VHAIPathArea* const land = f.AreaAt(2, 2);
    const int64_t tiles = land->mTiles.GetCount();
    const uint64_t areas = f.analysis.mLastAreaID;
    f.Repair(2, 2);
    EXPECT_EQ(f.AreaAt(2, 2), land);
    EXPECT_EQ(land->mTiles.GetCount(), tiles);
    EXPECT_EQ(f.analysis.mLastAreaID, areas);
    EXPECT_EQ(f.analysis.GetPathSubSectorAt(f.world.Tile(2, 2))->mRepairMark, 0);
}

TEST(VHAIContinentManagerRebuildTest, RemoveAreaTakesTheIdOutOfTheRegistryOnly)
{
    RepairFixture f;
    VHAIPathArea* const land = f.AreaAt(2, 2);
    const uint64_t id = land->mAreaID;
    EXPECT_EQ(f.analysis.GetArea(id), land);
    EXPECT_TRUE(f.analysis.RemoveArea(land));
    EXPECT_EQ(f.analysis.GetArea(id), nullptr);
    EXPECT_FALSE(f.analysis.RemoveArea(land));
    EXPECT_FALSE(f.analysis.RemoveArea(nullptr));
    // The area itself lives on in its table.
    EXPECT_EQ(f.analysis.GetPathAreaByID(land->mPathAreaID), land);
    EXPECT_EQ(f.analysis.GetArea(0), nullptr);
}

TEST(VHAIContinentManagerRebuildTest, OpenLandJoinsDiagonallyOnlyPastTwoSidesOfItsKind)
{
    RepairFixture f;
    VHAIPathArea* const land = f.AreaAt(0, 0);
    // A 3 x 3 block of wall; its centre taken out is a land tile among walls: an area of its own.
    std::vector<VHComplexUnit*> walls;
    for (long column = 3; column <= 5; ++column) {
        for (long row = 3; row <= 5; ++row) {
            walls.push_back(f.world.Place(VHDbDataRoot::kFixtureWall, 1, column, row));
            f.Repair(column, row);
        }
    }
    VHAIPathArea* const wall = f.AreaAt(4, 4);
    ASSERT_EQ(wall->mTiles.GetCount(), 9);
    const auto lift = [&](long column, long row) {
        f.world.Lift(walls[static_cast<size_t>((column - 3) * 3 + (row - 3))]);
        f.Repair(column, row);
    };
    lift(4, 4);
    VHAIPathArea* const hole = f.AreaAt(4, 4);
    ASSERT_NE(hole, land);
    EXPECT_EQ(hole->mTileKind, kVHTileKindLand);
    EXPECT_EQ(hole->mTiles.GetCount(), 1);
    // A corner of the block opens to the land outside; the hole touches it only across the
    // corner between two wall tiles, so it stays apart.
    lift(5, 5);
    EXPECT_EQ(f.AreaAt(5, 5), land);
    EXPECT_EQ(f.AreaAt(4, 4), hole);
    // A side tile between the hole and the land joins them: the hole merges into the land.
    const uint16_t holeID = hole->mPathAreaID;
    lift(4, 5);
    EXPECT_EQ(f.AreaAt(4, 5), land);
    EXPECT_EQ(f.AreaAt(4, 4), land);
    EXPECT_EQ(f.analysis.mPathAreas[holeID], nullptr);
    EXPECT_EQ(wall->mTiles.GetCount(), 6);
}

namespace {

// Whether the land sub-sector at `to` is reached from the one at `from` over land sub-sectors.
bool LandConnects(const VHAIContinentManager& analysis, const U2DPoint<long>& from,
                  const U2DPoint<long>& to)
{
    const VHAIPathSubSector* const start = analysis.GetPathSubSectorAt(from);
    const VHAIPathSubSector* const goal = analysis.GetPathSubSectorAt(to);
    std::vector<const VHAIPathSubSector*> open = {start};
    std::vector<uint8_t> seen(analysis.mPathSubSectors.size(), 0);
    seen[start->mID] = 1;
    while (!open.empty()) {
        const VHAIPathSubSector* const s = open.back();
        open.pop_back();
        if (s == goal)
            return true;
        for (const VHAIPathSubSector* n : s->mNeighbors) {
            if (n->mKind == kVHTileKindLand && seen[n->mID] == 0) {
                seen[n->mID] = 1;
                open.push_back(n);
            }
        }
    }
    return false;
}

} // namespace

TEST(VHAIContinentManagerRebuildTest, AWallBuiltAfterTheBuildCutsTheLandGraphThroughThePathManager)
{
    PathWorld world(Land(20, 20));
    Analysis analysis(world, Analysis::Empty{});
    ASSERT_TRUE(analysis.Build());
    Manager manager;
    const U2DPoint<long> north = world.Tile(4, 2);
    const U2DPoint<long> south = world.Tile(15, 17);
    ASSERT_TRUE(LandConnects(analysis, north, south));
    for (long column = 0; column < 20; ++column) {
        VHComplexUnit* const section = world.Place(
            column == 9 ? VHDbDataRoot::kFixtureGate : VHDbDataRoot::kFixtureWall, 1, column, 10);
        analysis.UpdateWallUnit(section, column == 9);
    }
    ASSERT_TRUE(manager.mRegionUpdatesPending);
    unsigned long& now = world.mSimulation.mTime;
    // The first wall asked for the usual delay (10 s of game time), then one sector per 100 ms.
    for (int tick = 0; tick < 300 && manager.mRegionUpdatesPending; ++tick) {
        now += 100;
        manager.Update();
    }
    EXPECT_FALSE(manager.mRegionUpdatesPending);
    EXPECT_TRUE(analysis.mSectorTiles.empty());
    ExpectConsistent(analysis, world.Map());
    EXPECT_FALSE(LandConnects(analysis, north, south));
    EXPECT_EQ(analysis.GetPathSubSectorAt(world.Tile(9, 10))->mKind, kVHTileKindGate);
    // Taken down again, the wall's tiles go back to the land, which joins up.
    for (long column = 0; column < 20; ++column)
        world.Lift(world.UnitAt(column, 10));
    std::vector<U2DPoint<long>> tiles;
    for (long column = 0; column < 20; ++column)
        tiles.push_back(world.Tile(column, 10));
    analysis.AddSectorTiles(tiles);
    while (!analysis.Rebuild()) {
    }
    ExpectConsistent(analysis, world.Map());
    EXPECT_TRUE(LandConnects(analysis, north, south));
    EXPECT_EQ(analysis.GetPathAreaAt(north), analysis.GetPathAreaAt(world.Tile(9, 10)));
}

TEST(VHAIContinentManagerRebuildTest, TheSameWallsRepairTheSameAnalysisOnEveryMachine)
{
    // Two machines build the same map, then a wall with a gate and a house come and a part of the
    // wall goes; every repaired area, id and link comes out alike.
    std::string summaries[2];
    for (std::string& summary : summaries) {
        PathWorld world(Land(20, 20), {"", "", "", "...H"});
        Analysis analysis(world, Analysis::Empty{});
        ASSERT_TRUE(analysis.Build());
        std::vector<U2DPoint<long>> tiles;
        std::vector<VHComplexUnit*> sections;
        for (long column = 2; column < 18; ++column) {
            sections.push_back(
                world.Place(column == 9 ? VHDbDataRoot::kFixtureGate : VHDbDataRoot::kFixtureWall,
                            1, column, 12 - column / 4));
            tiles.push_back(world.Tile(column, 12 - column / 4));
        }
        world.Lift(world.UnitAt(3, 3));
        tiles.push_back(world.Tile(3, 3));
        analysis.AddSectorTiles(tiles);
        while (!analysis.Rebuild()) {
        }
        tiles.clear();
        for (size_t i = 10; i < sections.size(); ++i) {
            tiles.push_back(VHAIUnitTile(sections[i]));
            world.Lift(sections[i]);
        }
        analysis.AddSectorTiles(tiles);
        while (!analysis.Rebuild()) {
        }
        ExpectConsistent(analysis, world.Map());
        summary = analysis.Summary() + analysis.Digest();
    }
    EXPECT_EQ(summaries[0], summaries[1]);
    EXPECT_FALSE(summaries[0].empty());
}

TEST(VHAIContinentManagerRebuildTest, ATileWithOneNeighbouringAreaJoinsItWhenItIsOfItsKind)
{
    RepairFixture f;
    f.Wall(6, 5);
    VHAIPathArea* const wall = f.AreaAt(6, 5);
    VHAIPathArea* const land = f.AreaAt(0, 0);
    // The other seven neighbours of (5, 5) lose their area: the land gives them up, and their
    // sub-sectors no longer vouch for it.
    const U2DPoint<long> p = f.world.Tile(5, 5);
    for (const auto& step : kVHAINeighbourOffsets) {
        const U2DPoint<long> q(p.mX + step[0], p.mY + step[1]);
        f.analysis.GetPathSubSectorAt(q)->mRepairMark = 1;
        if (q != f.world.Tile(6, 5))
            land->RemoveTile(q);
    }
    const uint16_t next = f.analysis.mNextPathAreaID;
    f.Wall(5, 5);
    EXPECT_EQ(f.AreaAt(5, 5), wall);
    EXPECT_EQ(wall->mTiles.GetCount(), 2);
    EXPECT_EQ(f.analysis.mNextPathAreaID, next);
    EXPECT_FALSE(land->mTiles.Contains(p));
}

namespace {

// On a 30 x 30 world: every `nth` tree (in row order) is felled, and a wall stands on the free
// land of `row` from `first` to before `end`; the changed tiles.
std::vector<U2DPoint<long>> FellTreesAndWall(PathWorld& world, const Rows& terrain, long nth,
                                             long row, long first, long end)
{
    std::vector<U2DPoint<long>> changed;
    long trees = 0;
    for (long r = 0; r < 30; ++r) {
        for (long column = 0; column < 30; ++column) {
            VHUnit* const unit = world.UnitAt(column, r);
            if (unit == nullptr || trees++ % nth != 0)
                continue;
            changed.push_back(world.Tile(column, r));
            world.Lift(unit);
        }
    }
    for (long column = first; column < end; ++column) {
        if (terrain[static_cast<size_t>(row)][static_cast<size_t>(column)] != '.' ||
            world.UnitAt(column, row))
            continue;
        world.Place(VHDbDataRoot::kFixtureWall, 1, column, row);
        changed.push_back(world.Tile(column, row));
    }
    return changed;
}

// A sub-sector as it stands apart from its id: its tiles, centre, kind, continent and the first
// tiles of its neighbours in list order; keyed by its first tile.
struct SubSectorShape
{
    std::vector<U2DPoint<long>> mTiles;
    U2DPoint<long> mLocation;
    int64_t mKind = 0;
    uint16_t mContinentID = 0;
    int64_t mTileCount = 0;
    std::vector<U2DPoint<long>> mNeighbors;
    bool operator==(const SubSectorShape&) const = default;
};

std::map<U2DPoint<long>, SubSectorShape, U2DPointLess> Shapes(const VHAIContinentManager& analysis)
{
    const auto firstTile = [](const VHAIPathSubSector* s) {
        std::vector<U2DPoint<long>> tiles;
        s->mTiles.BuildPointList(tiles, 1);
        return tiles.empty() ? U2DPoint<long>(-1, -1) : tiles.front();
    };
    std::map<U2DPoint<long>, SubSectorShape, U2DPointLess> shapes;
    for (const VHAIPathSubSector* const s : analysis.mPathSubSectors) {
        if (s == nullptr)
            continue;
        SubSectorShape shape;
        s->mTiles.BuildPointList(shape.mTiles, 1);
        shape.mLocation = s->mLocation;
        shape.mKind = s->mKind;
        shape.mContinentID = s->mContinentID;
        shape.mTileCount = s->mTileCount;
        for (const VHAIPathSubSector* const n : s->mNeighbors)
            shape.mNeighbors.push_back(firstTile(n));
        USort(shape.mNeighbors.begin(), shape.mNeighbors.end(), U2DPointLess());
        shapes.emplace(firstTile(s), std::move(shape));
    }
    return shapes;
}

std::string Describe(const U2DPoint<long>& key, const SubSectorShape& s)
{
    std::string text = "sub-sector at " + std::to_string(key.mX) + "," + std::to_string(key.mY) +
                       ": centre " + std::to_string(s.mLocation.mX) + "," +
                       std::to_string(s.mLocation.mY) + " kind " + std::to_string(s.mKind) +
                       " tiles " + std::to_string(s.mTiles.size()) + " neighbours " +
                       std::to_string(s.mNeighbors.size());
    return text;
}

} // namespace

// Trees felled and walls and a house raised after the build: every sector they touch is repaired
// one by one, and the repaired sub-sectors are those a fresh build of the changed map makes (the
// build a loaded game runs), tile for tile, with the same centres, kinds, continents and
// neighbours.
TEST(VHAIContinentManagerRebuildTest, RepairedSubSectorsAreThoseAFreshBuildOfTheChangedMapMakes)
{
    for (const uint32_t seed : {7u, 41u, 1234u}) {
        SCOPED_TRACE(seed);
        const Rows terrain = VHAIPathTest::RandomTerrain(30, seed, 120);
        PathWorld world(terrain, VHAIPathTest::RandomTrees(terrain, seed + 1, 160));
        Analysis analysis(world, Analysis::Empty{});
        ASSERT_TRUE(analysis.Build());
        // Every third tree is felled; a wall across free land.
        std::vector<U2DPoint<long>> changed = FellTreesAndWall(world, terrain, 3, 12, 4, 20);
        analysis.AddSectorTiles(changed);
        while (!analysis.Rebuild()) {
        }
        const auto repaired = Shapes(analysis);
        ASSERT_TRUE(analysis.Build());
        const auto fresh = Shapes(analysis);
        for (const auto& [key, shape] : fresh) {
            const auto found = repaired.find(key);
            if (found == repaired.end()) {
                ADD_FAILURE() << "repair lacks " << Describe(key, shape);
                continue;
            }
            EXPECT_TRUE(found->second == shape)
                << "fresh " << Describe(key, shape) << "; repaired "
                << Describe(key, found->second);
        }
        EXPECT_EQ(repaired.size(), fresh.size());
    }
}

// A felled tree's sector is rebuilt once the tick's removals are done, before any save can fall
// between: the analysis is then the one a game loaded from that moment builds afresh from the map
// without the tree. Another sector's waiting wall stays queued for its own update.
TEST(VHAIContinentManagerRebuildTest, AFelledTreesSectorIsRepairedAtOnceAsAFreshBuildHasIt)
{
    const Rows terrain = VHAIPathTest::RandomTerrain(30, 5, 100);
    PathWorld world(terrain, VHAIPathTest::RandomTrees(terrain, 6, 200));
    Analysis analysis(world, Analysis::Empty{});
    ASSERT_TRUE(analysis.Build());
    Manager manager;
    VHUnit* tree = nullptr;
    U2DPoint<long> at;
    for (long row = 0; row < 30 && tree == nullptr; ++row) {
        for (long column = 0; column < 30 && tree == nullptr; ++column) {
            if (world.UnitAt(column, row) != nullptr && column > 14) {
                tree = world.UnitAt(column, row);
                at = world.Tile(column, row);
            }
        }
    }
    ASSERT_NE(tree, nullptr);
    ASSERT_EQ(analysis.GetPathSubSectorAt(at)->mKind, kVHTileKindResource);
    // A wall far off waits for its region update.
    long wallColumn = 0;
    while (terrain[2][static_cast<size_t>(wallColumn)] != '.' || world.UnitAt(wallColumn, 2))
        ++wallColumn;
    analysis.UpdateWallUnit(world.Place(VHDbDataRoot::kFixtureWall, 1, wallColumn, 2), false);
    const uint16_t wallSector = analysis.GetPathSector(world.Tile(wallColumn, 2))->mSectorID;
    ASSERT_NE(wallSector, analysis.GetPathSector(at)->mSectorID);
    world.Lift(tree);
    analysis.TreeLeft(at);
    analysis.RepairFelledTrees();
    EXPECT_EQ(analysis.GetPathSubSectorAt(at)->mKind, kVHTileKindLand);
    EXPECT_EQ(analysis.GetPathAreaAt(at)->mTileKind, kVHTileKindLand);
    EXPECT_EQ(analysis.mSectorTiles.size(), 1u);
    EXPECT_EQ(analysis.mSectorTiles.count(wallSector), 1u);
    EXPECT_TRUE(analysis.mFelledSectors.empty());
    // The wall's sector repaired too, the analysis is the fresh one of the map.
    while (!analysis.Rebuild()) {
    }
    const auto repaired = Shapes(analysis);
    ASSERT_TRUE(analysis.Build());
    EXPECT_TRUE(repaired == Shapes(analysis));
}

namespace {

// A building of one unit on a rectangle of tiles (the house's class, put on the tiles beyond its
// own 2 x 2), or a wall section on one tile.
struct Footprint
{
    long mType;
    long mColumn;
    long mRow;
    long mWidth;
    long mHeight;
};

std::vector<U2DPoint<long>> FootprintTiles(const PathWorld& world, const Footprint& footprint)
{
    std::vector<U2DPoint<long>> tiles;
    for (long column = footprint.mColumn; column < footprint.mColumn + footprint.mWidth; ++column) {
        for (long row = footprint.mRow; row < footprint.mRow + footprint.mHeight; ++row)
            tiles.push_back(world.Tile(column, row));
    }
    return tiles;
}

VHComplexUnit* PutFootprint(PathWorld& world, const Footprint& footprint)
{
    VHComplexUnit* const unit = world.Place(footprint.mType, 1, footprint.mColumn, footprint.mRow);
    world.Lift(unit);
    for (const U2DPoint<long>& p : FootprintTiles(world, footprint)) {
        VHTile* const tile = world.Map().GetTileAtLocation(p);
        tile->mUnitList = tile->AddUnit(unit, tile->mUnitList);
    }
    return unit;
}

void TakeFootprint(PathWorld& world, VHComplexUnit* unit, const Footprint& footprint)
{
    for (const U2DPoint<long>& p : FootprintTiles(world, footprint))
        world.Map().GetTileAtLocation(p)->RemoveUnit(unit);
}

// Every tile of the analysis as the place (in the scan, x then y) of the path area whose tiles hold
// it, that area's tile kind, wall id and continent, and the place of its type-2 group; a tile held
// by two areas, or whose lookup names another area, says so. Two analyses that agree here have
// the same partition whatever their ids.
std::vector<std::string> Partition(const VHAIContinentManager& analysis, const PathWorld& world)
{
    const long n = static_cast<long>(world.Map().mGridSize);
    std::vector<const VHAIPathArea*> holder(static_cast<size_t>(n * n), nullptr);
    std::vector<uint8_t> holders(holder.size(), 0);
    std::vector<U2DPoint<long>> points;
    for (const VHAIPathArea* area : analysis.mPathAreas) {
        if (area == nullptr)
            continue;
        points.clear();
        area->mTiles.BuildPointList(points, 1);
        for (const U2DPoint<long>& p : points) {
            if (p.mX < 0 || p.mY < 0 || p.mX >= n || p.mY >= n)
                continue;
            holder[static_cast<size_t>(p.mX * n + p.mY)] = area;
            ++holders[static_cast<size_t>(p.mX * n + p.mY)];
        }
    }
    std::vector<std::string> tiles;
    std::vector<const VHAIPathArea*> areas;
    std::vector<uint16_t> groups;
    const auto place = [](auto& seen, auto value) {
        const auto found = std::find(seen.begin(), seen.end(), value);
        if (found != seen.end())
            return static_cast<size_t>(found - seen.begin());
        seen.push_back(value);
        return seen.size() - 1;
    };
    for (long x = 0; x < n; ++x) {
        for (long y = 0; y < n; ++y) {
            const U2DPoint<long> p(x, y);
            if (world.Map().GetTileAtLocation(p) == nullptr || !analysis.IsInside(x, y))
                continue;
            const size_t index = static_cast<size_t>(x * n + y);
            const VHAIPathArea* const area = holder[index];
            const U2DPoint<long> at = world.Ascii(p);
            std::string line = "(" + std::to_string(at.mX) + "," + std::to_string(at.mY) + ") ";
            if (area == nullptr) {
                tiles.push_back(line + "none");
                continue;
            }
            line += "area " + std::to_string(place(areas, area)) + " kind " +
                    std::to_string(area->mTileKind) + " wall " + std::to_string(area->mWallID) +
                    " continent " + std::to_string(area->mContinentID) + " group " +
                    std::to_string(place(groups, area->GetGroupID(2)));
            if (holders[index] > 1)
                line += " held twice";
            if (analysis.GetPathAreaAt(p) != area)
                line += " looked up elsewhere";
            tiles.push_back(line);
        }
    }
    return tiles;
}

// The parts of an area's tiles connected by the build's steps: sideways, and diagonally for the
// kinds that join across corners or past a side tile of the area.
size_t CountConnectedParts(const VHAIPathArea& area)
{
    std::vector<U2DPoint<long>> tiles;
    area.mTiles.BuildPointList(tiles, 1);
    const bool corners = area.mTileKind == kVHTileKindCliffs ||
                         area.mTileKind == kVHTileKindResource ||
                         area.mTileKind == kVHTileKindBorder ||
                         area.mTileKind >= kVHTileKindBlocked;
    std::map<U2DPoint<long>, bool, U2DPointLess> seen;
    for (const U2DPoint<long>& t : tiles)
        seen[t] = false;
    size_t parts = 0;
    for (const U2DPoint<long>& start : tiles) {
        if (seen[start])
            continue;
        ++parts;
        std::vector<U2DPoint<long>> open = {start};
        seen[start] = true;
        while (!open.empty()) {
            const U2DPoint<long> p = open.back();
            open.pop_back();
            for (const auto& step : kVHAINeighbourOffsets) {
                const U2DPoint<long> q(p.mX + step[0], p.mY + step[1]);
                const auto found = seen.find(q);
                if (found == seen.end() || found->second)
                    continue;
                if (step[0] != 0 && step[1] != 0 && !corners &&
                    !area.mTiles.Contains(U2DPoint<long>(p.mX, q.mY)) &&
                    !area.mTiles.Contains(U2DPoint<long>(q.mX, p.mY)))
                    continue;
                found->second = true;
                open.push_back(q);
            }
        }
    }
    return parts;
}

// Every live path area is one connected part, and every tile's sector and its area list each
// other.
void ExpectAreasConnected(VHAIContinentManager& analysis)
{
    for (const VHAIPathArea* area : analysis.mPathAreas) {
        if (area == nullptr)
            continue;
        EXPECT_EQ(CountConnectedParts(*area), 1u) << "path area " << area->mPathAreaID;
        std::vector<U2DPoint<long>> tiles;
        area->mTiles.BuildPointList(tiles, 1);
        for (const U2DPoint<long>& t : tiles) {
            const VHAIPathSector* const sector = analysis.GetPathSector(t);
            ASSERT_NE(sector, nullptr);
            EXPECT_TRUE(std::binary_search(sector->mPathAreaIDs.begin(),
                                           sector->mPathAreaIDs.end(), area->mPathAreaID));
            EXPECT_TRUE(std::binary_search(area->mSectorIDs.begin(), area->mSectorIDs.end(),
                                           sector->mSectorID));
        }
    }
}

// Every tile of a sub-sector lies in the area the sub-sector names.
void ExpectSubSectorsNamed(VHAIContinentManager& analysis)
{
    for (const VHAIPathSubSector* s : analysis.mPathSubSectors) {
        if (s == nullptr)
            continue;
        ASSERT_LT(s->mPathAreaID, analysis.mPathAreas.size());
        const VHAIPathArea* const area = analysis.mPathAreas[s->mPathAreaID];
        ASSERT_NE(area, nullptr) << "sub-sector " << s->mID;
        std::vector<U2DPoint<long>> tiles;
        s->mTiles.BuildPointList(tiles, 1);
        for (const U2DPoint<long>& t : tiles)
            EXPECT_TRUE(area->mTiles.Contains(t)) << "sub-sector " << s->mID << " at " << t.mX << "," << t.mY;
    }
}

} // namespace

TEST(VHAIContinentManagerRebuildTest, ARepairedAnalysisIsTheAnalysisBuiltAfreshFromTheSameTiles)
{
    constexpr long kHouse = VHDbDataRoot::kFixtureHouse;
    constexpr long kWall = VHDbDataRoot::kFixtureWall;
    struct Case
    {
        const char* mName;
        std::vector<Footprint> mBuilt;
        // Places in mBuilt of the buildings taken down again, after all stood.
        std::vector<size_t> mTaken;
    };
    const Case cases[] = {
        {"3 x 3", {{kHouse, 5, 5, 3, 3}}, {}},
        {"2 x 3", {{kHouse, 5, 5, 2, 3}}, {}},
        {"3 x 2", {{kHouse, 5, 5, 3, 2}}, {}},
        {"2 x 2", {{kHouse, 5, 5, 2, 2}}, {}},
        {"beside a wall",
         {{kWall, 4, 4, 1, 1}, {kWall, 4, 5, 1, 1}, {kWall, 4, 6, 1, 1}, {kHouse, 5, 4, 3, 3}},
         {}},
        {"beside another building", {{kHouse, 5, 5, 3, 3}, {kHouse, 8, 5, 2, 3}}, {}},
        {"touching another building at a corner", {{kHouse, 5, 5, 3, 3}, {kHouse, 8, 8, 2, 2}}, {}},
        {"a building removed again", {{kHouse, 5, 5, 3, 3}, {kHouse, 8, 5, 2, 3}}, {1}},
        {"every building removed again", {{kHouse, 5, 5, 3, 3}, {kHouse, 9, 5, 2, 3}}, {0, 1}},
        {"a wall closing a pocket", {{kHouse, 5, 5, 3, 3}, {kWall, 8, 6, 1, 1}, {kWall, 9, 6, 1, 1}},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        PathWorld world(Land(16, 14));
        std::vector<std::string> repaired;
        {
            Analysis analysis(world, Analysis::Empty{});
            ASSERT_TRUE(analysis.Build());
            // Each building finishes on its own and its tiles are repaired before the next stands.
            const auto repair = [&](const Footprint& footprint) {
                std::vector<U2DPoint<long>> tiles = FootprintTiles(world, footprint);
                analysis.AddSectorTiles(tiles);
                while (!analysis.Rebuild()) {
                }
            };
            std::vector<VHComplexUnit*> units;
            for (const Footprint& footprint : c.mBuilt) {
                units.push_back(PutFootprint(world, footprint));
                repair(footprint);
            }
            for (size_t taken : c.mTaken) {
                TakeFootprint(world, units[taken], c.mBuilt[taken]);
                repair(c.mBuilt[taken]);
            }
            ExpectConsistent(analysis, world.Map());
            repaired = Partition(analysis, world);
        }
        Analysis fresh(world, Analysis::Empty{});
        ASSERT_TRUE(fresh.Build());
        const std::vector<std::string> built = Partition(fresh, world);
        ASSERT_EQ(repaired.size(), built.size());
        size_t differing = 0;
        for (size_t i = 0; i < built.size() && differing < 6; ++i) {
            if (repaired[i] != built[i]) {
                ++differing;
                ADD_FAILURE() << "repaired " << repaired[i] << ", built " << built[i];
            }
        }
    }
}

TEST(VHAIContinentManagerRebuildTest, AWallAcrossAnAreaSplitsOffTheClosedPartWithTheLastFreedId)
{
    RepairFixture f;
    VHAIPathArea* const land = f.AreaAt(0, 0);
    const int64_t landTiles = land->mTiles.GetCount();
    const uint16_t next = f.analysis.mNextPathAreaID;
    const std::vector<uint16_t> freed = {static_cast<uint16_t>(next + 10),
                                         static_cast<uint16_t>(next + 20),
                                         static_cast<uint16_t>(next + 30)};
    f.analysis.mFreePathAreaIDs = freed;
    // A wall down column 5, top to bottom: the land stays one area until the last section.
    for (long row = 0; row < 7; ++row)
        f.Wall(5, row);
    EXPECT_EQ(f.AreaAt(0, 0), f.AreaAt(11, 7));
    f.Wall(5, 7);
    VHAIPathArea* const west = f.AreaAt(0, 0);
    VHAIPathArea* const east = f.AreaAt(11, 7);
    ASSERT_NE(west, nullptr);
    ASSERT_NE(west, east);
    // The wall took the last freed id, the cut-off west the one before; the open east keeps
    // the area.
    EXPECT_EQ(f.AreaAt(5, 0)->mPathAreaID, freed[2]);
    EXPECT_EQ(west->mPathAreaID, freed[1]);
    EXPECT_EQ(east, land);
    EXPECT_EQ(f.analysis.mFreePathAreaIDs, (std::vector<uint16_t>{freed[0]}));
    EXPECT_EQ(f.analysis.mNextPathAreaID, next);
    EXPECT_EQ(west->mTiles.GetCount(), 5 * 8);
    EXPECT_EQ(east->mTiles.GetCount(), landTiles - 6 * 8);
    EXPECT_EQ(west->mTileKind, kVHTileKindLand);
    EXPECT_EQ(west->mContinentID, land->mContinentID);
    EXPECT_EQ(west->GetGroupID(2), land->GetGroupID(2));
    EXPECT_EQ(f.analysis.GetArea(west->mAreaID), west);
    EXPECT_EQ(f.analysis.mPathAreas[west->mPathAreaID], west);
    for (long row = 0; row < 8; ++row) {
        for (long column = 0; column < 12; ++column) {
            if (column != 5) {
                EXPECT_EQ(f.AreaAt(column, row), column < 5 ? west : east)
                    << column << "," << row;
            }
        }
    }
    const VHAIContinent* const continent = f.analysis.GetContinentByID(land->mContinentID);
    EXPECT_TRUE(std::binary_search(continent->mPathAreaIDs.begin(), continent->mPathAreaIDs.end(),
                                   west->mPathAreaID));
    ExpectAreasConnected(f.analysis);
    // A section taken out again opens the wall: the tile joins the two sides, which merge into
    // the larger (east); the west's id is freed last.
    f.world.Lift(f.world.UnitAt(5, 3));
    f.Repair(5, 3);
    EXPECT_EQ(f.AreaAt(5, 3), east);
    EXPECT_EQ(f.AreaAt(0, 0), east);
    EXPECT_EQ(f.analysis.mPathAreas[freed[1]], nullptr);
    ASSERT_FALSE(f.analysis.mFreePathAreaIDs.empty());
    EXPECT_EQ(f.analysis.mFreePathAreaIDs.back(), freed[1]);
}

// Walls raised and trees felled after the build, repaired sector by sector: no path area is left
// in parts (a unit sent within one area can get there), and the sub-sectors and sectors name the
// split areas. A wall right across the map leaves the two sides in two areas.
TEST(VHAIContinentManagerRebuildTest, RepairedAreasStayConnectedWhenWallsCutThem)
{
    for (const uint32_t seed : {3u, 19u, 77u}) {
        SCOPED_TRACE(seed);
        const Rows terrain = VHAIPathTest::RandomTerrain(30, seed, 60);
        PathWorld world(terrain, VHAIPathTest::RandomTrees(terrain, seed + 1, 120));
        Analysis analysis(world, Analysis::Empty{});
        ASSERT_TRUE(analysis.Build());
        std::vector<U2DPoint<long>> changed = FellTreesAndWall(world, terrain, 2, 14, 0, 30);
        analysis.AddSectorTiles(changed);
        while (!analysis.Rebuild()) {
        }
        ExpectConsistent(analysis, world.Map());
        ExpectAreasConnected(analysis);
        ExpectSubSectorsNamed(analysis);
    }
    PathWorld world(Land(20, 20));
    Analysis analysis(world, Analysis::Empty{});
    ASSERT_TRUE(analysis.Build());
    std::vector<U2DPoint<long>> tiles;
    for (long column = 0; column < 20; ++column) {
        world.Place(VHDbDataRoot::kFixtureWall, 1, column, 10);
        tiles.push_back(world.Tile(column, 10));
    }
    analysis.AddSectorTiles(tiles);
    while (!analysis.Rebuild()) {
    }
    ExpectAreasConnected(analysis);
    ExpectSubSectorsNamed(analysis);
    const VHAIPathArea* const north = analysis.GetPathAreaAt(world.Tile(4, 2));
    const VHAIPathArea* const south = analysis.GetPathAreaAt(world.Tile(15, 17));
    ASSERT_NE(north, nullptr);
    EXPECT_NE(north, south);
    EXPECT_EQ(north, analysis.GetPathAreaAt(world.Tile(19, 9)));
    EXPECT_EQ(south, analysis.GetPathAreaAt(world.Tile(0, 11)));
}
