/*
 * Floods small text-drawn maps with the region goals and checks the continents, hills, path areas,
 * forests, choke points and sub-sectors they produce. A flood sets a start and a goal beyond the
 * grid, runs the machine, collects the tiles it reached and only then creates the region. Labels
 * stay in the machine between floods, which is how a full scan knows which tiles are already taken
 * and how ids follow flood order. Created regions sit as raw pointers in maps inside the goal, and
 * the tests delete them at the end. Two tests go without floods: one exercises the label storage,
 * the other the tile classification.
 */
#include <gtest/gtest.h>
#include <memory>
#include <vector>

#include "VHAIAStarRegionGoals.h"
#include "VHAIAnalysisTestMap.h"
#include "VHAIContinentManager.h"
#include "VHAIPathTestWorld.h"
#include "VHMap.h"
#include "VHTile.h"
#include "VHUnit.h"

using VHAIAnalysisTest::Analysis;
using VHAIPathTest::PathWorld;
using VHAIPathTest::Rows;

namespace {

// Signed, so it can serve as loop limit, as array stride and as a goal coordinate beyond the grid.
long GridSide(const PathWorld& world)
{
    return static_cast<long>(world.Map().mGridSize);
}

// Floods every tile of the map that `startable` accepts and is not labelled yet (scanned x, then
// y), making one region per flood with `create`.
template <class Machine, class Labelled, class Create>
void FloodAll(Machine& machine, const PathWorld& world, Labelled labelled, Create create)
{
    const long n = GridSide(world);
    for (long x = 0; x < n; ++x) {
        for (long y = 0; y < n; ++y) {
            // The map is a diamond inside a square grid, so positions in the corners have no tile.
            if (world.Map().GetTileAtLocation(x, y) == nullptr)
                continue;
            // The label grid does not exist until the first run has prepared it, so the first tile
            // found is flooded without asking for its label.
            if (machine.mLabels != nullptr && labelled(machine.LabelAt(x, y)))
                continue;
            machine.SetStart(x, y);
            // The point (n, n) is one step beyond the last grid position. No tile can match it, so
            // the flood ends only when its region is used up.
            machine.SetGoal(n, n);
            machine.Run();
            // The tiles have to be collected first, because the region is created from them.
            machine.mGoal.CollectTiles();
            create(machine.mGoal);
        }
    }
}

// The maps own nothing by themselves: the regions are deleted here, and the map is cleared so that
// no dangling pointers stay in the goal.
template <class Map>
void DeleteValues(Map& map)
{
    for (auto& entry : map)
        delete entry.second;
    map.clear();
}

} // namespace

TEST(VHAIAStarRegionGoalsTest, ContinentsOfAnIslandKeepEdgeTilesOnBorderContinents)
{
    const Rows terrain = {
        "~~~~~~", "~,,,,~", "~,..,~", "~,..,~", "~,,,,~", "~~~~~~",
    };
    PathWorld world(terrain);
    VHAIContinentMachine machine(&world.Map());
    FloodAll(
        machine, world, [](const VHAIContinentLabel& label) { return label.mID != 0; },
        [](VHAIAStarContinentGoal& goal) { goal.CreateContinent(); });
    // A reference to the goal's own map. Indexing it with an unknown id would insert a null entry,
    // so the lookups below use ids read from labels.
    std::map<uint16_t, VHAIContinent*>& continents = machine.mGoal.mContinents;
    ASSERT_FALSE(continents.empty());
    // The island starts on shallow water and is one land continent with its shallow rim.
    const VHAIContinentLabel island = machine.LabelAt(world.Tile(1, 1).mX, world.Tile(1, 1).mY);
    EXPECT_EQ(island.mKind, kVHContinentLand);
    // The island is 4 by 4 tiles: 12 shallow ones around 4 of land.
    EXPECT_EQ(continents[island.mID]->mTiles.GetCount(), 16);
    const VHAIContinentLabel sea = machine.LabelAt(world.Tile(0, 0).mX, world.Tile(0, 0).mY);
    EXPECT_EQ(sea.mKind, kVHContinentWater);
    // The drawn 6 by 6 square without the island, 36 - 16 = 20.
    EXPECT_EQ(continents[sea.mID]->mTiles.GetCount(), 20);
    // Every tile is labelled; edge tiles lie on border continents only, and those hold nothing else.
    const long n = GridSide(world);
    long edges = 0;
    for (long x = 0; x < n; ++x) {
        for (long y = 0; y < n; ++y) {
            if (world.Map().GetTileAtLocation(x, y) == nullptr)
                continue;
            const VHAIContinentLabel label = machine.LabelAt(x, y);
            // Has to stop the test on 0, since the lookup that follows would insert a null
            // continent under that id and dereference it.
            ASSERT_NE(label.mID, 0);
            EXPECT_EQ(continents[label.mID]->mContinentKind, label.mKind);
            const bool edge = world.Map().IsEdgeTile(U2DPoint<long>(x, y));
            // Compared as two booleans, so it fails both for an edge tile on another kind of
            // continent and for an inner tile on a border continent.
            EXPECT_EQ(edge, label.mKind == kVHContinentBorder) << x << "," << y;
            edges += edge ? 1 : 0;
        }
    }
    // Makes sure that the loop met edge tiles at all; without any, the comparison above would
    // prove little.
    EXPECT_GT(edges, 0);
    // Ids are handed out from 1 in flood order.
    uint16_t expected = 1;
    // The map iterates in ascending id order, so a gap or a start other than 1 breaks the count.
    for (const auto& [id, continent] : continents) {
        EXPECT_EQ(id, expected++);
        EXPECT_EQ(continent->mContinentID, id);
        EXPECT_EQ(continent->mAreaKind, kVHAIAreaContinent);
    }
    EXPECT_EQ(machine.mGoal.mNextID, expected);
    DeleteValues(continents);
}

TEST(VHAIAStarRegionGoalsTest, HillsStartAtLevelFourAndStayOnTheirContinent)
{
    // The level is the height divided by half the second argument, rounded down. With 3.0 a level
    // is 1.5 high: 6.0 gives 4, 4.5 gives 3, and 5.99 (about 3.99 levels) still gives 3.
    EXPECT_EQ(VHAIHillLevel(4.0f * 0.5f * 3.0f, 3.0f), 4);
    EXPECT_EQ(VHAIHillLevel(3.0f * 0.5f * 3.0f, 3.0f), 3);
    EXPECT_EQ(VHAIHillLevel(5.99f, 3.0f), 3);

    const Rows terrain = {"...~~", "...~~"};
    // Columns 0 and 1 are at level 4, column 2 at level 3, columns 3 and 4 at level 5. The dip and
    // the shoreline both lie between the two high parts.
    const Rows elevation = {"44355", "44355"};
    PathWorld world(terrain, {}, elevation);
    Analysis analysis(world);
    VHAIHillMachine machine(&world.Map());
    const long n = GridSide(world);
    // Two chosen starts instead of a full scan, so the land hill gets id 1 and the water hill id
    // 2.
    for (const U2DPoint<long>& start : {world.Tile(0, 0), world.Tile(3, 0)}) {
        machine.SetStart(start);
        machine.SetGoal(n, n);
        machine.Run();
        machine.mGoal.CollectTiles();
        machine.mGoal.CreateHill();
    }
    // Checked before indexing, because looking up an absent id would add a null hill.
    ASSERT_EQ(machine.mGoal.mHills.size(), 2u);
    VHAIHill* const land = machine.mGoal.mHills[1];
    VHAIHill* const water = machine.mGoal.mHills[2];
    // Level 4 joins, level 3 does not, and the high water beyond is another continent.
    EXPECT_EQ(land->mTiles.GetCount(), 4);
    EXPECT_EQ(land->mContinentID,
              analysis.GetContinentID(world.Tile(0, 0).mX, world.Tile(0, 0).mY));
    // Two columns by two rows of level 5 water; being water does not keep a tile from forming a
    // hill.
    EXPECT_EQ(water->mTiles.GetCount(), 4);
    EXPECT_NE(water->mContinentID, land->mContinentID);
    EXPECT_EQ(water->mHillID, 2);
    const VHAIHillLabel label = machine.LabelAt(world.Tile(1, 1).mX, world.Tile(1, 1).mY);
    EXPECT_EQ(label.mHillID, 1);
    EXPECT_EQ(label.mContinentID, land->mContinentID);
    // The level 3 tile between the hills was reached by neither flood and keeps the empty label.
    EXPECT_EQ(machine.LabelAt(world.Tile(2, 0).mX, world.Tile(2, 0).mY).mHillID, 0);
    DeleteValues(machine.mGoal.mHills);
}

TEST(VHAIAStarRegionGoalsTest, PathAreasByTileKindWithForestsHousesAndWalls)
{
    const Rows terrain = {"........", "........", "........", "........", "........"};
    // The trees form an L of three tiles, with open land at (1, 1) in its corner. Upper and lower
    // case W are wall pieces of different players.
    const Rows units = {"TT.H.H..", "T.......", "........", "WWw.....", "........"};
    PathWorld world(terrain, units);
    Analysis analysis(world);
    VHAIPathAreaMachine machine(&world.Map());
    FloodAll(
        machine, world, [](uint16_t label) { return label != 0; },
        [](VHAIAStarPathAreaGoal& goal) { goal.CreateAreas(); });
    std::map<uint16_t, VHAIPathArea*>& areas = machine.mGoal.mPathAreas;
    // Finds an area through the label of its tile. It relies on the full scan having labelled that
    // tile; a label of 0 would insert a null area and upset the id check at the end.
    const auto areaAt = [&](long column, long row) -> VHAIPathArea* {
        const U2DPoint<long> p = world.Tile(column, row);
        return areas[machine.LabelAt(p.mX, p.mY)];
    };
    // The trees: one resource area and a forest of the same tiles and tree count.
    VHAIPathArea* const trees = areaAt(0, 0);
    EXPECT_EQ(trees->mTileKind, kVHTileKindResource);
    EXPECT_EQ(trees->mTiles.GetCount(), 3);
    EXPECT_EQ(areaAt(1, 1)->mTileKind, kVHTileKindLand);
    // Every tile is in exactly one area: the clearing between floods leaves no stale tile.
    int64_t total = 0;
    // The sum over all areas is compared with the number of real tiles. A tile collected by two
    // floods would make it too large, a tile left out too small.
    for (const auto& [id, area] : areas)
        total += area->mTiles.GetCount();
    long real = 0;
    for (long x = 0; x < GridSide(world); ++x) {
        for (long y = 0; y < GridSide(world); ++y)
            real += world.Map().GetTileAtLocation(x, y) != nullptr ? 1 : 0;
    }
    EXPECT_EQ(total, real);
    ASSERT_EQ(machine.mGoal.mForests.size(), 1u);
    VHAIForest* const forest = machine.mGoal.mForests.begin()->second;
    EXPECT_EQ(forest->mForestID, 1);
    EXPECT_EQ(forest->mAreaKind, kVHAIAreaForest);
    EXPECT_EQ(forest->mTiles.GetCount(), 3);
    // The trees are counted in three separate slots, so only their sum is known to match the three
    // tiles.
    EXPECT_EQ(forest->mTreeCounts[0] + forest->mTreeCounts[1] + forest->mTreeCounts[2], 3);
    EXPECT_GE(forest->mKind, 1);
    EXPECT_EQ(forest->mContinentID, trees->mContinentID);
    // Two neighbouring houses are two areas, each with its house's id.
    VHAIPathArea* const house1 = areaAt(3, 0);
    VHAIPathArea* const house2 = areaAt(5, 0);
    // Each H marks a single tile, but a house's area holds four, so the two houses touch although
    // a dot separates their letters. Both have the same tile kind, and still the areas must not
    // merge.
    ASSERT_NE(house1, house2);
    EXPECT_EQ(house1->mTileKind, kVHTileKindBlocked);
    EXPECT_EQ(house2->mTileKind, kVHTileKindBlocked);
    EXPECT_EQ(house1->mTiles.GetCount(), 4);
    // The house's unit id is stored in a signed field, which leaves -1 for areas without one, as
    // the wall area below shows.
    EXPECT_EQ(house1->mWallID, static_cast<int64_t>(world.UnitAt(3, 0)->mUnitID));
    EXPECT_EQ(house2->mWallID, static_cast<int64_t>(world.UnitAt(5, 0)->mUnitID));
    // One player's wall pieces join; another player's piece does not.
    VHAIPathArea* const wall1 = areaAt(0, 3);
    EXPECT_EQ(wall1->mTileKind, kVHTileKindWall);
    EXPECT_EQ(wall1->mTiles.GetCount(), 2);
    EXPECT_EQ(wall1->mWallID, -1);
    VHAIPathArea* const wall2 = areaAt(2, 3);
    EXPECT_NE(wall1, wall2);
    EXPECT_EQ(wall2->mTileKind, kVHTileKindWall);
    EXPECT_EQ(wall2->mTiles.GetCount(), 1);
    // Every area is on one continent and of one tile kind; ids run from 1.
    uint16_t expected = 1;
    for (const auto& [id, area] : areas) {
        EXPECT_EQ(id, expected++);
        EXPECT_EQ(area->mPathAreaID, id);
        EXPECT_EQ(area->mAreaKind, kVHAIAreaPathArea);
    }
    DeleteValues(areas);
    DeleteValues(machine.mGoal.mForests);
}

TEST(VHAIAStarRegionGoalsTest, PrepareGridKeepsLabelsUntilTheSizeChanges)
{
    VHAIAStarPathAreaStorage storage;
    // The storage starts without a label grid; the first PrepareGrid creates it.
    EXPECT_EQ(storage.mLabels, nullptr);
    storage.PrepareGrid(8, 8);
    ASSERT_NE(storage.mLabels, nullptr);
    storage.LabelAt(2, 3) = 7;
    storage.mTiles[storage.TileIndex(2, 3)] = kVHAIAStarAccepted;
    storage.mTiles[storage.TileIndex(6, 6)] = kVHAIAStarAccepted;
    // The recorded region is the single tile (2, 3), which puts the marked tile (6, 6) well
    // outside it.
    storage.SetRegion(3, 2, 2, 3);
    storage.PrepareGrid(8, 8);
    // The label stays; the tile bytes around the last region are cleared, far ones are not.
    EXPECT_EQ(storage.LabelAt(2, 3), 7);
    EXPECT_EQ(storage.mTiles[storage.TileIndex(2, 3)], 0);
    EXPECT_EQ(storage.mTiles[storage.TileIndex(6, 6)], kVHAIAStarAccepted);
    // The region record is emptied too, so the next run starts with no area to clear.
    EXPECT_EQ(storage.mRegionMaxY, 0);
    EXPECT_EQ(storage.mRegionMaxX, 0);
    // A new size drops the labels as well as the tile bytes. The index of (6, 6) is worked out
    // again below for the wider grid.
    storage.PrepareGrid(9, 9);
    EXPECT_EQ(storage.LabelAt(2, 3), 0);
    EXPECT_EQ(storage.mTiles[storage.TileIndex(6, 6)], 0);
}

TEST(VHAIAStarRegionGoalsTest, ChokePointsSkipUnflaggedAndBlockedSlotsAndSortTheirSerials)
{
    const Rows terrain = {"........", "........"};
    PathWorld world(terrain);
    Analysis analysis(world);
    const long n = GridSide(world);
    const size_t size = static_cast<size_t>(n * n);
    std::vector<uint8_t> flags(size, 0);
    std::vector<int64_t> kinds(size, 0);
    std::vector<int64_t> serials(size, 0);
    // The goal reads its input through these globals, which point straight into the local vectors.
    // The vectors must neither be resized nor destroyed while the pointers are set.
    gVHAIChokeTileFlags = flags.data();
    gVHAIChokeTileKinds = kinds.data();
    gVHAIChokeTileSerials = serials.data();
    // The slot of a tile is x * n + y, one full run of y values for each x.
    const auto slot = [&](long column, long row) {
        const U2DPoint<long> p = world.Tile(column, row);
        return static_cast<size_t>(p.mX * n + p.mY);
    };
    // A row of flagged slots: column 3 is blocked, column 6 unflagged.
    for (long column = 0; column < 8; ++column) {
        // The serials fall and repeat along the row: 9, 8, 7, 9, 8, 7, 9, 8. The flood from column
        // 0 therefore meets them in descending order.
        flags[slot(column, 0)] = column == 6 ? 0 : 1;
        serials[slot(column, 0)] = 9 - column % 3;
    }
    kinds[slot(3, 0)] = kVHAIChokeBlockedKind;
    VHAIChokePointMachine machine(&world.Map());
    machine.SetStart(world.Tile(0, 0));
    machine.SetGoal(n, n);
    machine.Run();
    machine.mGoal.CollectTiles();
    machine.mGoal.CreateChokePoint();
    // Cleared before the first assertion, because a failing ASSERT leaves the test at once and
    // would keep the globals pointing into destroyed vectors.
    gVHAIChokeTileFlags = nullptr;
    gVHAIChokeTileKinds = nullptr;
    gVHAIChokeTileSerials = nullptr;
    ASSERT_EQ(machine.mGoal.mChokePoints.size(), 1u);
    VHAIChokePoint* const chokePoint = machine.mGoal.mChokePoints[1];
    // The flood takes columns 0 to 2 and stops at the blocked column 3. Their serials 9, 8 and 7
    // come out sorted as 7, 8, 9.
    EXPECT_EQ(chokePoint->mTiles.GetCount(), 3);
    EXPECT_EQ(chokePoint->mAreaSerials, (std::vector<uint64_t>{7, 8, 9}));
    EXPECT_EQ(chokePoint->mContinentID,
              analysis.GetContinentID(world.Tile(0, 0).mX, world.Tile(0, 0).mY));
    EXPECT_EQ(machine.LabelAt(world.Tile(2, 0).mX, world.Tile(2, 0).mY), 1);
    // Column 4 is flagged and not blocked, but it lies behind column 3 and the row below is
    // unflagged, so the flood cannot reach it.
    EXPECT_EQ(machine.LabelAt(world.Tile(4, 0).mX, world.Tile(4, 0).mY), 0);
    EXPECT_EQ(machine.mGoal.mNextID, 2);
    DeleteValues(machine.mGoal.mChokePoints);
}

TEST(VHAIAStarRegionGoalsTest, SubSectorsStopAtTheirSectorAndPathArea)
{
    const Rows terrain = {"........", "........", "........", "........"};
    PathWorld world(terrain);
    Analysis analysis(world);
    const long n = GridSide(world);
    const uint16_t land = analysis.GetPathAreaIDAt(world.Tile(0, 0));
    ASSERT_NE(land, 0);
    // The path-area labels: columns 0 to 4 in the land area, 5 and up in another area.
    VHAIAStarPathAreaStorage labels;
    labels.PrepareGrid(n, n);
    for (long column = 0; column < 8; ++column) {
        for (long row = 0; row < 4; ++row) {
            const U2DPoint<long> p = world.Tile(column, row);
            // The offset only has to give an id different from the land area's; no such area is
            // created.
            labels.LabelAt(p.mX, p.mY) = column < 5 ? land : static_cast<uint16_t>(land + 100);
        }
    }
    VHAIPathSectorMachine machine(&world.Map());
    // The goal only borrows the labels. They are declared before the machine and therefore outlive
    // it.
    machine.mGoal.mPathAreaLabels = &labels;
    // A sector of rows 0 to 2.
    const U2DPoint<long> low = world.Tile(0, 0);
    // The y range holds exactly three rows, while the x range reaches far past the drawn columns.
    // The stop after column 4 must therefore come from the path-area labels and not from the
    // rectangle.
    machine.mGoal.mSectorBounds = U2DRectangle<long>(low.mY + 2, low.mX - 10, low.mX + 20, low.mY);
    machine.SetStart(world.Tile(1, 1));
    machine.SetGoal(n, n);
    machine.Run();
    machine.mGoal.CollectTiles();
    // Read after the run and before the sub-sector is created, then used as its key in the map.
    const uint16_t id = machine.mGoal.mSubSectorID;
    EXPECT_NE(id, 0);
    machine.mGoal.CreateSubSector();
    ASSERT_EQ(machine.mGoal.mSubSectors.size(), 1u);
    VHAIPathSubSector* const subSector = machine.mGoal.mSubSectors[id];
    // Five columns of the land area times three rows of the sector.
    EXPECT_EQ(subSector->mTileCount, 15);
    EXPECT_EQ(subSector->mPathAreaID, land);
    EXPECT_EQ(subSector->mKind, kVHTileKindLand);
    EXPECT_EQ(machine.LabelAt(world.Tile(4, 2).mX, world.Tile(4, 2).mY), id);
    // This tile is inside the sector but in the other path area; the next one is in the land area
    // but one row below the sector.
    EXPECT_EQ(machine.LabelAt(world.Tile(5, 2).mX, world.Tile(5, 2).mY), 0);
    EXPECT_EQ(machine.LabelAt(world.Tile(1, 3).mX, world.Tile(1, 3).mY), 0);
    DeleteValues(machine.mGoal.mSubSectors);
}

TEST(VHAIAStarRegionGoalsTest, RepairModeListsTilesWhoseAreaHasAnotherKind)
{
    const Rows terrain = {"......", "......", "......"};
    const Rows units = {"......", "...T..", "......"};
    PathWorld world(terrain, units);
    Analysis analysis(world);
    const long n = GridSide(world);
    const U2DPoint<long> tree = world.Tile(3, 1);
    // The test depends on this mismatch: the tile holds a tree, while the analysis still has it in
    // a land area.
    ASSERT_EQ(analysis.GetPathAreaAt(tree)->mTileKind, kVHTileKindLand);
    VHAIPathSectorMachine machine(&world.Map());
    machine.mGoal.mRepairMode = 1;
    const U2DPoint<long> low = world.Tile(0, 0);
    // The bounds cover the whole drawn map, so they are not what keeps the flood on a single tile.
    machine.mGoal.mSectorBounds = U2DRectangle<long>(low.mY + 2, low.mX, low.mX + 5, low.mY);
    machine.SetStart(tree);
    machine.SetGoal(n, n);
    machine.Run();
    // The tree tile alone, listed once for repair; the resource keeps the corner rule.
    EXPECT_EQ(machine.mGoal.mRepairList, (std::vector<U2DPoint<long>>{tree}));
    EXPECT_EQ(machine.mCornerRule, 1);
    machine.mGoal.CollectTiles();
    const uint16_t id = machine.mGoal.mSubSectorID;
    machine.mGoal.CreateSubSector();
    VHAIPathSubSector* const subSector = machine.mGoal.mSubSectors[id];
    // The neighbours are open land, a different tile kind from the tree, so the flood ends where
    // it began.
    EXPECT_EQ(subSector->mTileCount, 1);
    EXPECT_EQ(subSector->mKind, kVHTileKindResource);
    DeleteValues(machine.mGoal.mSubSectors);
}

TEST(VHAIAStarRegionGoalsTest, GroupClassesDecideWhichTilesAGroupTakes)
{
    const Rows terrain = {".,~*#"};
    PathWorld world(terrain);
    VHMap& map = world.Map();
    // The class is both input and output. At 0 the first tile decides it, and later calls with the
    // same variable are judged against that class, so the order of calls matters.
    const auto classify = [&](unsigned char& groupClass, const U2DPoint<long>& p) {
        return VHAIAStarPathAreaGoal::ClassifyTileBody(nullptr, map.GetTileAtLocation(p), &map,
                                                       p.mX, p.mY, &groupClass, true);
    };
    U2DPoint<long> edge;
    const long n = static_cast<long>(map.mGridSize);
    // An mX of 0 means that no edge tile is chosen yet. The inner break ends one column and this
    // condition ends the scan; an edge tile at x = 0 does not stop it and is replaced by a later
    // one.
    for (long x = 0; x < n && edge.mX == 0; ++x) {
        for (long y = 0; y < n; ++y) {
            if (map.GetTileAtLocation(x, y) != nullptr && map.IsEdgeTile(U2DPoint<long>(x, y))) {
                edge = U2DPoint<long>(x, y);
                break;
            }
        }
    }
    ASSERT_NE(edge.mX, 0);
    // A cliff start takes only itself.
    unsigned char cliffs = 0;
    // The first call settles the class as 9, and from then on the land tile is refused.
    EXPECT_TRUE(classify(cliffs, world.Tile(4, 0)));
    EXPECT_EQ(cliffs, 9);
    EXPECT_FALSE(classify(cliffs, world.Tile(0, 0)));
    // A shallow start is a water group: deep water yes, land and edge tiles no.
    unsigned char water = 0;
    EXPECT_TRUE(classify(water, world.Tile(1, 0)));
    // Shallow water gives class 2 when it comes first, yet the land group below accepts the same
    // tile. Which group gets it depends on where the flood starts.
    EXPECT_EQ(water, 2);
    EXPECT_TRUE(classify(water, world.Tile(2, 0)));
    EXPECT_FALSE(classify(water, world.Tile(0, 0)));
    EXPECT_FALSE(classify(water, edge));
    // A land group takes shallow water and space, not deep water or cliffs.
    unsigned char land = 0;
    EXPECT_TRUE(classify(land, world.Tile(0, 0)));
    EXPECT_EQ(land, 1);
    EXPECT_TRUE(classify(land, world.Tile(1, 0)));
    EXPECT_TRUE(classify(land, world.Tile(3, 0)));
    EXPECT_FALSE(classify(land, world.Tile(2, 0)));
    EXPECT_FALSE(classify(land, world.Tile(4, 0)));
    // An edge start is a border group of edge tiles only.
    unsigned char border = 0;
    EXPECT_TRUE(classify(border, edge));
    EXPECT_EQ(border, 5);
    EXPECT_FALSE(classify(border, world.Tile(0, 0)));
}
