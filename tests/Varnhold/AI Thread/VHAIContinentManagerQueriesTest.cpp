/*
 * Checks that the continent manager answers its lookups correctly on a small drawn world. Tests
 * that need a map build a PathWorld from the terrain rows first and an Analysis from that world
 * second, then find ids by asking for known tiles, because the numbering of continents is left to
 * the build. One test flattens the queries for a tile into text, so that answers before and after
 * freeing the lookup grids can be compared as strings. Others overwrite unit positions, path
 * flags, group ids or rebuild state directly to reach cases the terrain alone does not give.
 */
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

#include "URandom.h"
#include "VHAIAnalysisTestMap.h"
#include "VHAIContinentManager.h"
#include "VHAIPathTestWorld.h"
#include "VHComplexUnit.h"
#include "VHMap.h"
#include "VHUnitClass.h"

using VHAIAnalysisTest::Analysis;
using VHAIPathTest::PathWorld;
using VHAIPathTest::Rows;

namespace {

// Two land continents split by a sea, a lake of cliffs and a strip of space.
const Rows kTerrain = {
    "......~~~~.......", "...##.~~~~.......", "...##.~~~~....**.",
    "......~~~~....**.", "......~~~~.......",
};

// Every query answered for one tile, as text.
std::string Answers(Analysis& analysis, const U2DPoint<long>& p)
{
    std::ostringstream out;
    const long x = p.mX;
    const long y = p.mY;
    out << analysis.GetContinentID(x, y) << ' ' << analysis.GetPathAreaIDAt(p) << ' '
        << analysis.GetPathSubSectorID(x, y) << ' ' << analysis.FindPathSubSectorID(x, y) << ' ';
    // The type ranges here and below are fixed, so a query type added beyond them is not compared
    // until these bounds are widened.
    for (long type = 0; type <= 5; ++type)
        out << analysis.GetContinent(p, type) << ' ';
    for (long type = 1; type <= 4; ++type)
        out << analysis.GetAdjacentAreaID(type, p, 1) << ' ';
    const U2DPoint<long> land = analysis.GetNearestLandTile(p);
    out << land.mX << ',' << land.mY << ' ' << (analysis.GetPathSector(p) != nullptr) << ' '
        << (analysis.GetForestAt(p) != nullptr) << (analysis.GetHillAt(p) != nullptr)
        << (analysis.GetChokePointAt(p) != nullptr) << ' ';
    std::vector<U2DPoint<long>> next;
    // Id 0 is included, so the answer for "no continent" is compared as well.
    for (uint16_t id = 0; id < analysis.mContinentCount; ++id) {
        out << analysis.GetTilesNextTo(x, y, next, id) << next.size();
        out << analysis.IsNextToArea(x, y, id);
    }
    const VHAIPathSubSector* const s = analysis.GetPathSubSectorAt(p);
    // A tile without a sub-sector prints -1 instead of a kind, which keeps points off the analysis
    // comparable too.
    out << ' ' << (s != nullptr ? s->mKind : -1) << ' ' << VHAIGetTileKind(p);
    return out.str();
}

} // namespace

// Records the answers while both grids exist, frees the grids and asks again. The two passes must
// agree text for text, so code that relies on a grid for speed cannot change a result.
TEST(VHAIContinentManagerQueriesTest, EveryQueryAnswersTheSameWithoutTheGrids)
{
    PathWorld world(kTerrain);
    Analysis analysis(world);
    const long n = static_cast<long>(world.Map().mGridSize);
    std::vector<std::string> withGrids;
    long onContinents = 0;
    // Starting at -1 and ending at n inclusive puts a ring of points outside the grid on every
    // side, so out-of-range lookups are compared as well.
    for (long x = -1; x <= n; ++x) {
        for (long y = -1; y <= n; ++y) {
            withGrids.push_back(Answers(analysis, U2DPoint<long>(x, y)));
            onContinents += analysis.GetContinentID(x, y) != 0 ? 1 : 0;
            EXPECT_EQ(analysis.FindContinentID(x, y), analysis.GetContinentID(x, y));
        }
    }
    // The drawing has only 5 x 17 = 85 tiles, so passing 100 needs tiles around it to carry a
    // continent id too. It also guards against a comparison of nothing but empty answers.
    EXPECT_GT(onContinents, 100);
    analysis.FreeContinentGrid();
    analysis.FreeSubSectorGrid();
    size_t i = 0;
    // The scan must run in the same order as the first one, since i only counts along the recorded
    // strings.
    for (long x = -1; x <= n; ++x) {
        for (long y = -1; y <= n; ++y)
            ASSERT_EQ(Answers(analysis, U2DPoint<long>(x, y)), withGrids[i++])
                << "tile " << x << ", " << y;
    }
}

TEST(VHAIContinentManagerQueriesTest, ContinentsByIdAndAdjacency)
{
    PathWorld world(kTerrain);
    Analysis analysis(world);
    const uint16_t west = analysis.GetContinentID(world.Tile(0, 0).mX, world.Tile(0, 0).mY);
    const uint16_t sea = analysis.GetContinentID(world.Tile(7, 0).mX, world.Tile(7, 0).mY);
    const uint16_t east = analysis.GetContinentID(world.Tile(16, 0).mX, world.Tile(16, 0).mY);
    const uint16_t cliffs = analysis.GetContinentID(world.Tile(3, 1).mX, world.Tile(3, 1).mY);
    ASSERT_NE(west, east);
    EXPECT_EQ(analysis.GetContinentByID(sea)->mContinentKind, kVHContinentWater);
    std::vector<uint16_t> ids;
    analysis.GetConnectedIDs(ids, sea);
    EXPECT_NE(std::find(ids.begin(), ids.end(), sea), ids.end()) << "itself";
    EXPECT_NE(std::find(ids.begin(), ids.end(), west), ids.end());
    // Ascending when read backwards means the ids come in descending order.
    EXPECT_TRUE(std::is_sorted(ids.rbegin(), ids.rend()));
    // ids still holds the sea from the call above, so its absence afterwards also shows that the
    // vector is refilled, not added to.
    analysis.GetAdjacentIDs(ids, sea);
    EXPECT_EQ(std::find(ids.begin(), ids.end(), sea), ids.end());
    EXPECT_TRUE(analysis.AllNeighborsOfKind(cliffs, kVHContinentLand));
    // The west borders the sea as well as the cliffs, so one neighbour of another kind is enough
    // for false.
    EXPECT_FALSE(analysis.AllNeighborsOfKind(west, kVHContinentLand));
    // The count is the first id past the valid range; the old contents must be cleared, not left
    // standing.
    analysis.GetConnectedIDs(ids, static_cast<uint16_t>(analysis.mContinentCount));
    EXPECT_TRUE(ids.empty());

    class OnlyLand : public VHAIFOContinentScreenContinentsShareAdjacentID
    {
    public:
        bool Test(unsigned short id) override
        {
            // Looks the id up through the global manager, so the test relies on that pointer
            // leading to an analysis with the same ids.
            return gContinentManager->GetContinentByID(id)->mContinentKind == kVHContinentLand;
        }
    } screen;
    analysis.GetAdjacentContinents(sea, cliffs, ids, &screen);
    // Ascending here, unlike the descending list of GetConnectedIDs.
    EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
    EXPECT_NE(std::find(ids.begin(), ids.end(), west), ids.end());
    EXPECT_NE(std::find(ids.begin(), ids.end(), east), ids.end());
    EXPECT_EQ(std::find(ids.begin(), ids.end(), sea), ids.end());

    U2DPoint<long> centre;
    analysis.GetContinentCenter(east, centre);
    EXPECT_EQ(analysis.GetContinentID(centre.mX, centre.mY), east);
    // centre still holds the east's tile, so id 0 must overwrite it with a default point.
    // GetContinentTiles below differs: for id 0 it leaves its output alone.
    analysis.GetContinentCenter(0, centre);
    EXPECT_EQ(centre, U2DPoint<long>());
    std::vector<U2DPoint<long>> tiles = {U2DPoint<long>(1, 1)};
    analysis.GetContinentTiles(0, tiles);
    EXPECT_EQ(tiles.size(), 1u) << "unchanged for no continent";
    analysis.GetContinentTiles(cliffs, tiles);
    // The cliffs are columns 3 and 4 of rows 1 and 2. The tile put in beforehand is gone, or the
    // size would be 5.
    EXPECT_EQ(tiles.size(), 4u);

    // Tiles next to a continent.
    std::vector<U2DPoint<long>> next;
    const U2DPoint<long> coast = world.Tile(5, 1);
    // True with an empty list means the tile itself is on the continent, so a caller cannot take
    // true to mean that next has an entry.
    EXPECT_TRUE(analysis.GetTilesNextTo(coast.mX, coast.mY, next, west));
    EXPECT_TRUE(next.empty()) << "already on it";
    EXPECT_TRUE(analysis.GetTilesNextTo(coast.mX, coast.mY, next, sea));
    // Diagonals count: from (5, 1) the sea tiles are (6, 0), (6, 1) and (6, 2). Sideways steps
    // alone would give 1.
    EXPECT_EQ(next.size(), 3u);
    EXPECT_FALSE(analysis.GetTilesNextTo(coast.mX, coast.mY, next, east));
}

TEST(VHAIContinentManagerQueriesTest, NearestLandAndLargestContinent)
{
    PathWorld world(kTerrain);
    Analysis analysis(world);
    EXPECT_EQ(analysis.GetNearestLandTile(world.Tile(0, 0)), world.Tile(0, 0));
    EXPECT_EQ(analysis.GetNearestLandTile(world.Tile(6, 1)), world.Tile(5, 1));
    // A point off the map comes back unchanged, so the result is not certain to be land.
    EXPECT_EQ(analysis.GetNearestLandTile(U2DPoint<long>(-4, 2)), U2DPoint<long>(-4, 2));

    // Two continents of the same size: the one of the higher id.
    VHAIContinentManager manager;
    for (uint16_t id = 1; id <= 2; ++id) {
        VHAIContinent* const c = new VHAIContinent;
        c->mContinentID = id;
        c->mContinentKind = kVHContinentLand;
        std::vector<U2DPoint<long>> tiles;
        // Each continent is a block of 20 x 25 tiles, starting at x = 100 and x = 200, so the two
        // tie in size without overlapping.
        for (long i = 0; i < 500; ++i)
            tiles.push_back(U2DPoint<long>(id * 100 + i / 25, i % 25));
        c->Create(tiles);
        manager.RegisterContinent(c);
    }
    EXPECT_EQ(manager.GetLargestContinent(0), 2);
    EXPECT_EQ(manager.GetLargestContinent(0x101), 2) << "only the low byte counts";
    // No water continent is registered, and 0 stands for none.
    EXPECT_EQ(manager.GetLargestContinent(kVHContinentWater), 0);
}

TEST(VHAIContinentManagerQueriesTest, RandomAreasAndContinentsFromTheGivenGenerator)
{
    PathWorld world(kTerrain);
    Analysis analysis(world);
    URandom first = kURandomStandard;
    first.mState = 4242;
    // Copied after the state is set, so both generators start from the same point and must give
    // the same draws.
    URandom second = first;
    for (int i = 0; i < 50; ++i) {
        const VHAIContinent* const a = analysis.GetRandomContinent(0, first);
        const VHAIContinent* const b = analysis.GetRandomContinent(0, second);
        ASSERT_EQ(a, b);
        ASSERT_NE(a, nullptr);
        EXPECT_NE(a->mContinentKind, kVHContinentBorder);
        const VHAIContinent* const border = analysis.GetRandomContinent(kVHContinentBorder, first);
        // The result is dropped on purpose: the call moves second on by the same draw as first.
        // Without it the two would drift apart and the comparisons that follow would fail.
        analysis.GetRandomContinent(kVHContinentBorder, second);
        ASSERT_NE(border, nullptr);
        EXPECT_EQ(border->mContinentKind, kVHContinentBorder);
        EXPECT_EQ(analysis.GetRandomArea(kVHAIAreaPathArea, first, 0),
                  analysis.GetRandomArea(kVHAIAreaPathArea, second, 0));
    }
    const uint16_t east = analysis.GetContinentID(world.Tile(16, 0).mX, world.Tile(16, 0).mY);
    const VHAIArea* const area = analysis.GetRandomArea(kVHAIAreaContinent, first, east);
    ASSERT_NE(area, nullptr);
    // The cast holds because the area was asked for as a continent.
    EXPECT_EQ(static_cast<const VHAIContinent*>(area)->mContinentID, east);
    EXPECT_EQ(analysis.GetRandomArea(kVHAIAreaTown, first, 0), nullptr);
}

TEST(VHAIContinentManagerQueriesTest, SameContinentAndSameAreaOfUnits)
{
    PathWorld world(kTerrain, {"I..............i."});
    Analysis analysis(world);
    VHUnit* const a = world.UnitAt(0, 0);
    VHUnit* const b = world.UnitAt(15, 0);
    EXPECT_FALSE(analysis.InSameContinent(a, b));
    const int64_t x = b->mTileX;
    // Only the unit's stored position changes; it is not moved on the map. The old value was kept
    // to put it back.
    b->mTileX = -10000;
    EXPECT_FALSE(analysis.InSameContinent(a, b)) << "a on a continent, b off the analysis";
    a->mTileX = -10000;
    EXPECT_TRUE(analysis.InSameContinent(a, b)) << "both off the analysis";
    // Both positions are restored because the reachability checks below start from them.
    a->mTileX = world.Tile(0, 0).mX;
    b->mTileX = x;

    // Groups 0, 7, 7 are one area; 7, 0 are not.
    const U2DPoint<long> off(-5, -5);
    VHAIPathArea* const land = analysis.GetPathAreaAt(world.Tile(0, 0));
    ASSERT_NE(land, nullptr);
    land->SetGroupID(1, 7);
    // Order matters: the group 0 of the point off the map is passed over when it comes first, but
    // counts as a difference after a tile of group 7.
    EXPECT_TRUE(analysis.InSameArea({off, world.Tile(0, 0), world.Tile(1, 1)}, 1));
    EXPECT_FALSE(analysis.InSameArea({world.Tile(0, 0), off}, 1));
    EXPECT_TRUE(analysis.InSameArea({}, 1));

    // Reachability: an air flag crosses the sea, a land flag alone does not.
    VHUnitClass* const c = a->GetUnitClass();
    // The flags belong to the class and not to the unit, so they are saved here and put back at
    // the end.
    const uint8_t flags = c->mPathFlags;
    c->mPathFlags = kVHPathAir;
    EXPECT_TRUE(analysis.CanGetToUnit(a, b));
    c->mPathFlags = kVHPathLand;
    EXPECT_FALSE(analysis.CanGetToUnit(a, b));
    EXPECT_TRUE(analysis.CanGetTo(a, world.Tile(3, 4).mX, world.Tile(3, 4).mY));
    EXPECT_FALSE(analysis.CanGetTo(a, -1, 0));
    // The sea bit: the type-1 groups under the footprint and at the target decide.
    c->mPathFlags = kVHPathWater;
    VHAIPathArea* const far = analysis.GetPathAreaAt(world.Tile(15, 0));
    // Both units stand on land, so the group ids decide and not the tile kind: 7 under a against 9
    // at b fails, 7 against 7 succeeds.
    far->SetGroupID(1, 9);
    EXPECT_FALSE(analysis.CanGetToUnit(a, b));
    far->SetGroupID(1, 7);
    EXPECT_TRUE(analysis.CanGetToUnit(a, b));
    c->mPathFlags = flags;
}

TEST(VHAIContinentManagerQueriesTest, PathAreasDuringARebuildComeFromTheContinent)
{
    PathWorld world(kTerrain);
    Analysis analysis(world);
    const U2DPoint<long> tile = world.Tile(0, 0);
    VHAIPathArea* const area = analysis.GetPathAreaAt(tile);
    ASSERT_NE(area, nullptr);
    VHAIPathSubSector* const subSector = analysis.GetPathSubSectorAt(tile);
    ASSERT_NE(subSector, nullptr);
    // A marked sub-sector no longer answers for its tiles, which sends the lookup on to the
    // sector's list of areas.
    subSector->mRepairMark = 1;
    VHAIPathSector* const sector = analysis.GetPathSector(tile);
    const std::vector<uint16_t> ids = sector->mPathAreaIDs;
    sector->mPathAreaIDs.clear();
    EXPECT_EQ(analysis.GetPathAreaAt(tile), nullptr) << "the sector no longer lists it";
    analysis.mRebuildState = 2;
    EXPECT_EQ(analysis.GetPathAreaAt(tile), area) << "the continent's list answers";
    // The list, the rebuild state and the mark all go back before GetPathAreas is asked for the
    // whole map.
    sector->mPathAreaIDs = ids;
    analysis.mRebuildState = 0;
    subSector->mRepairMark = 0;

    // The caller provides one slot per grid tile, indexed x * grid size + y. The slots start
    // uninitialised, so the null expected at index 0 has to be written by the call.
    VHAIPathArea** areas = new VHAIPathArea*[world.Map().mGridSize * world.Map().mGridSize];
    analysis.GetPathAreas(&world.Map(), areas);
    EXPECT_EQ(areas[tile.mX * static_cast<long>(world.Map().mGridSize) + tile.mY], area);
    EXPECT_EQ(areas[0], nullptr);
    delete[] areas;
}

TEST(VHAIContinentManagerQueriesTest, ShoreInRegionsAndNextToContinents)
{
    PathWorld world(kTerrain);
    Analysis analysis(world);
    const uint16_t sea = analysis.GetContinentID(world.Tile(7, 0).mX, world.Tile(7, 0).mY);
    const uint16_t west = analysis.GetContinentID(world.Tile(0, 0).mX, world.Tile(0, 0).mY);
    VHAIContinent* const water = analysis.GetContinentByID(sea);
    ASSERT_FALSE(water->mShoreTiles.empty());
    std::vector<U2DPoint<long>> out;
    // An empty list of regions means no filter, and the tiles keep their order.
    water->GetShoreInRegions({}, out);
    EXPECT_EQ(out, water->mShoreTiles);
    // out already holds the whole shore, so an equal size shows that this call replaces the
    // contents, whereas GetShoreNextTo below appends.
    water->GetShoreInRegion(sea, out);
    EXPECT_EQ(out.size(), water->mShoreTiles.size()) << "every shore tile is in the sea's group";
    water->GetShoreInRegion(west, out);
    EXPECT_TRUE(out.empty());
    out.clear();
    water->GetShoreNextTo(west, out);
    EXPECT_FALSE(out.empty());
    for (const U2DPoint<long>& t : out)
        EXPECT_TRUE(analysis.IsNextToArea(t.mX, t.mY, west));
    const size_t nextToWest = out.size();
    water->GetShoreNextTo(0, out);
    EXPECT_EQ(out.size(), nextToWest + water->mShoreTiles.size()) << "appended, all for 0";

    // Between continents only the shore and the other's hull count.
    U2DPoint<long> here;
    U2DPoint<long> there;
    VHAIContinent* const land = analysis.GetContinentByID(west);
    EXPECT_TRUE(water->GetClosestPoints(land, here, there));
    // A squared distance of at most 2 means touching tiles: 1 for a side, 1 + 1 = 2 for a corner.
    EXPECT_LE((here.mX - there.mX) * (here.mX - there.mX) +
                  (here.mY - there.mY) * (here.mY - there.mY),
              2);
}
