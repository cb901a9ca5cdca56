/*
 * Builds the continent and path-region analysis on ASCII fixture maps, generated terrain and
 * hand-painted tiles, then checks its structures and queries. A test first makes a world and binds
 * an analysis to it, adjusts tiles or game settings if it needs to, and then runs the build,
 * because the results describe the world as it stood at that moment. Checks run at two levels:
 * whole-map text summaries compared with committed files, and direct walks over tiles,
 * sub-sectors, sectors, areas and continents that hold those structures against each other. The
 * remaining tests cover sector sizing, the continent grid rule, running out of ids and replacing
 * the build through the overridable table.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ESVerify.h"
#include "VHAIAnalysisTestMap.h"
#include "VHAIContinentManager.h"
#include "VHAIPathTestWorld.h"
#include "VHMap.h"
#include "VHModOverridables.h"
#include "VHTile.h"

using VHAIAnalysisTest::Analysis;
using VHAIAnalysisTest::FixtureMap;
using VHAIAnalysisTest::FixtureMaps;
using VHAIPathTest::PathWorld;
using VHAIPathTest::Rows;

namespace {

// Looks a map up by exact name. An unknown name records a non-fatal failure, since a fatal
// assertion cannot be used in a function that returns a value, and the first map is returned so
// the reference stays valid. That fallback needs a non-empty fixture list.
const FixtureMap& Fixture(const std::string& name)
{
    for (const FixtureMap& map : FixtureMaps()) {
        if (map.mName == name)
            return map;
    }
    ADD_FAILURE() << "no fixture map " << name;
    return FixtureMaps().front();
}

// A world of a fixture map.
struct FixtureWorld
{
    explicit FixtureWorld(const FixtureMap& map)
        : mWorld(map.mTerrain, map.mUnits, map.mElevation, map.mBorderTerrain),
          mAnalysis(mWorld, Analysis::Empty())
    {}
    // Declared before mAnalysis because members are constructed in declaration order and the
    // analysis is built from this world. Destruction runs the other way, so the analysis goes
    // first.
    PathWorld mWorld;
    Analysis mAnalysis;
};

// Returns the whole file, or an empty string when it cannot be opened. An empty file gives the
// same result, so a caller testing for empty catches both.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return in ? text.str() : std::string();
}

} // namespace

// The summaries are committed; VH_TEST_WRITE_SUMMARIES=1 writes them afresh after a deliberate
// change of the build.
TEST(VHAIContinentManagerRegionsTest, FixtureMapsMatchTheirCommittedSummaries)
{
    // Only the presence of the variable counts: any value, even 0, turns writing on.
    const bool write = std::getenv("VH_TEST_WRITE_SUMMARIES") != nullptr;
    for (const FixtureMap& map : FixtureMaps()) {
        SCOPED_TRACE(map.mName);
        FixtureWorld fixture(map);
        ASSERT_TRUE(fixture.mAnalysis.Build());
        const std::string summary = fixture.mAnalysis.Summary();
        const std::string path = VHAIAnalysisTest::SummaryPath(map.mName);
        if (write) {
            // The temporary stream is flushed and closed at the end of this statement. Comparing
            // is skipped in this mode, as the file would only be compared with itself.
            std::ofstream(path) << summary;
            continue;
        }
        const std::string committed = ReadFile(path);
        ASSERT_FALSE(committed.empty()) << "missing summary " << path;
        EXPECT_EQ(summary, committed);
    }
}

TEST(VHAIContinentManagerRegionsTest, EveryTileLiesInOneSubSectorOfItsPathAreaInsideItsSector)
{
    for (const FixtureMap& map : FixtureMaps()) {
        SCOPED_TRACE(map.mName);
        FixtureWorld fixture(map);
        Analysis& analysis = fixture.mAnalysis;
        ASSERT_TRUE(analysis.Build());
        // A finished build is expected to have reset its clearing state and released these two
        // arrays, so the queries below have to answer without them.
        EXPECT_EQ(analysis.mClearing, 0);
        EXPECT_EQ(analysis.mTileValues, nullptr);
        EXPECT_EQ(analysis.mSubSectorGrid, nullptr);
        const VHMap& m = fixture.mWorld.Map();
        const long n = static_cast<long>(m.mGridSize);
        int64_t real = 0;
        for (long x = 0; x < n; ++x) {
            for (long y = 0; y < n; ++y) {
                // The square grid has positions that hold no tile. They are skipped here and left
                // out of the count.
                if (m.GetTileAtLocation(x, y) == nullptr)
                    continue;
                ++real;
                const U2DPoint<long> p(x, y);
                VHAIPathSubSector* const sub = analysis.GetPathSubSectorAt(x, y);
                ASSERT_NE(sub, nullptr) << x << ',' << y;
                ASSERT_NE(sub->mSector, nullptr);
                EXPECT_EQ(analysis.GetPathSector(p), sub->mSector);
                EXPECT_TRUE(x >= sub->mSector->mFirstX && x <= sub->mSector->mLastX &&
                            y >= sub->mSector->mFirstY && y <= sub->mSector->mLastY);
                const VHAIPathArea* const area = analysis.GetPathAreaByID(sub->mPathAreaID);
                ASSERT_NE(area, nullptr);
                // Checks the link in both directions: the tile leads to a sub-sector and its area,
                // and that area's own tile set must hold the tile.
                EXPECT_TRUE(area->mTiles.Contains(p));
                EXPECT_EQ(sub->mKind, area->mTileKind);
                EXPECT_EQ(sub->mContinentID, area->mContinentID);
                EXPECT_EQ(analysis.GetContinentID(x, y), area->mContinentID);
            }
        }
        int64_t covered = 0;
        // Ids index this vector directly and start at 1, so slot 0 is passed over.
        for (size_t id = 1; id < analysis.mPathSubSectors.size(); ++id) {
            const VHAIPathSubSector* const sub = analysis.mPathSubSectors[id];
            ASSERT_NE(sub, nullptr);
            EXPECT_EQ(sub->mID, id);
            EXPECT_TRUE(sub->mTiles.Contains(sub->mLocation));
            covered += sub->mTileCount;
            // Contacts are mutual, and a link only joins sub-sectors that are neighbours.
            for (const VHAIPathSubSector* other : sub->mNeighbors)
                EXPECT_TRUE(other->HasNeighbor(sub));
            for (const auto& [to, link] : sub->mLinks) {
                ASSERT_LT(to, analysis.mPathSubSectors.size());
                EXPECT_TRUE(sub->HasNeighbor(analysis.mPathSubSectors[to]));
            }
        }
        // Each real tile was found in a sub-sector above; equal totals add that the sub-sectors'
        // tile counts include no tile twice and none off the map.
        EXPECT_EQ(covered, real);
    }
}

TEST(VHAIContinentManagerRegionsTest, BuildingTwiceGivesTheSameAnalysisWithIdsFromOne)
{
    FixtureWorld fixture(Fixture("walls20"));
    ASSERT_TRUE(fixture.mAnalysis.Build());
    const std::string first = fixture.mAnalysis.Summary();
    ASSERT_TRUE(fixture.mAnalysis.Build());
    EXPECT_EQ(fixture.mAnalysis.Summary(), first);
    // Iteration must yield 1, 2, 3 and so on without gaps. With three areas the last id is then 3,
    // equal to the map's size, which also shows that the second build restarted the numbering.
    uint64_t expected = 1;
    for (const auto& [id, area] : fixture.mAnalysis.mAreas)
        EXPECT_EQ(id, expected++);
    EXPECT_EQ(fixture.mAnalysis.mLastAreaID, fixture.mAnalysis.mAreas.size());
}

namespace {

// One game setup and whether the continent grid should survive the build. The first case loses it;
// each of the others changes a single value and keeps it: 5 players, a limit of 1000, or side 72,
// which gives height 76 instead of 74.
struct GridRuleCase
{
    long mSide;
    uint64_t mPlayers;
    uint64_t mPopulationLimit;
    bool mKept;
};

} // namespace

// Small games drop the continent grid; every continent and sub-sector query answers alike either
// way.
TEST(VHAIContinentManagerRegionsTest, TheContinentGridStaysOnlyForLargerGames)
{
    // A square ASCII map of side s gives a map height of s + 4.
    const GridRuleCase cases[] = {
        {70, 4, 999, false}, {70, 5, 999, true}, {70, 4, 1000, true}, {72, 4, 999, true}};
    std::vector<std::vector<uint16_t>> answers;
    for (const GridRuleCase& c : cases) {
        Rows terrain = VHAIPathTest::RandomTerrain(c.mSide, 77, 150);
        // Overwrites columns 5 to 24 of row 10 with a strip of the same length, so the row keeps
        // its width.
        terrain[10].replace(5, 20, std::string(20, '~'));
        PathWorld world(terrain);
        Analysis analysis(world, Analysis::Empty());
        // Both settings must be in place before Build, which decides there whether to keep the
        // grid.
        world.mWorld.mNumPlayers = c.mPlayers;
        world.mWorld.mPopulationLimit = c.mPopulationLimit;
        ASSERT_TRUE(analysis.Build());
        SCOPED_TRACE(world.Map().mMapHeight);
        EXPECT_EQ(analysis.mContinentGrid != nullptr, c.mKept);
        // Answers are comparable only between identical maps. The three cases of side 70 share
        // their terrain, while side 72 has a different set of tiles.
        if (c.mSide != 70)
            continue;
        std::vector<uint16_t> answer;
        const long n = static_cast<long>(world.Map().mGridSize);
        for (long x = 0; x < n; ++x) {
            for (long y = 0; y < n; ++y) {
                if (world.Map().GetTileAtLocation(x, y) == nullptr)
                    continue;
                const uint16_t id = analysis.GetContinentID(x, y);
                ASSERT_NE(id, 0);
                // The two lookups must agree whether or not the grid was kept.
                EXPECT_EQ(analysis.FindContinentID(x, y), id);
                answer.push_back(id);
                answer.push_back(analysis.GetPathSubSectorID(x, y));
                answer.push_back(analysis.GetPathAreaIDAt(U2DPoint<long>(x, y)));
            }
        }
        answers.push_back(answer);
    }
    ASSERT_EQ(answers.size(), 3u);
    // Case 0 answered without the grid, cases 1 and 2 with it.
    EXPECT_EQ(answers[0], answers[1]);
    EXPECT_EQ(answers[0], answers[2]);
}

TEST(VHAIContinentManagerRegionsTest, SectorSidesAndRegionSizesFollowTheMapHeight)
{
    // Each row is map height, sector side, region size. The heights sit in pairs on both sides of
    // a step: 42 gives side 7, 43 gives 10. From 221 up the side falls back to 7.
    const long cases[][3] = {{42, 7, 8},    {43, 10, 10},  {58, 10, 10},  {59, 12, 12},
                             {75, 12, 12},  {76, 15, 14},  {105, 15, 14}, {106, 19, 16},
                             {160, 19, 16}, {161, 21, 18}, {220, 21, 18}, {221, 7, 14},
                             {1000, 7, 14}};
    for (const auto& c : cases) {
        long side = 0;
        long region = 0;
        VHAIPathSectorSize(c[0], side, region);
        EXPECT_EQ(side, c[1]) << c[0];
        EXPECT_EQ(region, c[2]) << c[0];
    }
}

TEST(VHAIContinentManagerRegionsTest, TheLastSectorsOfAGridStopAtItsSide)
{
    // Height 50: side 10 sectors over a grid of 100; height 54: side 10 over 108, the last ones
    // covering 100 to 107.
    for (const long side : {46L, 50L}) {
        PathWorld world(
            Rows(static_cast<size_t>(side), std::string(static_cast<size_t>(side), '.')));
        Analysis analysis(world, Analysis::Empty());
        ASSERT_TRUE(analysis.Build());
        const long n = static_cast<long>(world.Map().mGridSize);
        // Rounds up, so a partial sector at the edge counts: a grid of 100 gives 10 per side, a
        // grid of 108 gives 11.
        const long c = (n + 9) / 10;
        ASSERT_EQ(analysis.mRegionInformation.mSectorSize, 10);
        // One entry more than the sectors themselves, as slot 0 is not a sector: 101 entries for
        // the grid of 100, 122 for 108.
        ASSERT_EQ(analysis.mPathSectors.size(), static_cast<size_t>(c * c + 1));
        const VHAIPathSector* const last = analysis.mPathSectors.back();
        EXPECT_EQ(last->mFirstX, (c - 1) * 10);
        EXPECT_EQ(last->mLastX, n - 1);
        EXPECT_EQ(last->mLastY, n - 1);
        EXPECT_EQ(gVHAIRegionSize, 10);
    }
}

// A land and water checkerboard over the whole grid of 440 makes a continent of every tile: the
// build stops with a message when the ids run out instead of allocating by the square of the
// count.
TEST(VHAIContinentManagerRegionsTest, ACheckerboardStopsTheBuildWhenTheIdsRunOut)
{
    PathWorld world(Rows(216, std::string(216, '.')));
    VHMap& map = world.Map();
    const long n = static_cast<long>(map.mGridSize);
    ASSERT_EQ(n, 440);
    for (long x = 0; x < n; ++x) {
        for (long y = 0; y < n; ++y) {
            // Tiles one step apart along x or y differ in the parity of x + y, so they never share
            // a terrain type. The painting has to precede Build.
            if (VHTile* const tile = map.GetTileAtLocation(x, y))
                tile->mTerrainType = (x + y) % 2 == 0 ? kVHAITerrainDeepWater : 0;
        }
    }
    Analysis analysis(world, Analysis::Empty());
    char* text = nullptr;
    size_t size = 0;
    std::FILE* const log = open_memstream(&text, &size);
    ESSetLogSink(log);
    // A non-fatal check, so the sink is still cleared and the buffer freed if it fails.
    EXPECT_FALSE(analysis.Build());
    // The sink is detached before the stream closes, so no later message goes to a closed file.
    // Closing also brings text and size up to date, which is why they are read only afterwards.
    ESClearLogSink();
    std::fclose(log);
    const std::string messages(text, size);
    std::free(text);
    EXPECT_NE(messages.find("more than 65534 continents"), std::string::npos) << messages;
    EXPECT_TRUE(analysis.mBuildOverflow);
    EXPECT_EQ(analysis.mClearing, 0);
    EXPECT_TRUE(analysis.mPathAreas.empty());
    EXPECT_TRUE(analysis.mPathSectors.empty());
    // The continents made before the stop stay consistent.
    EXPECT_EQ(analysis.mContinents.size(), 65535u);
    EXPECT_EQ(analysis.mContinentAdjacency.size(), 0u);
}

namespace {

// The replacement is a plain function with no state of its own, so it reports the map it received
// through this variable.
VHMap* sReplacedWith = nullptr;

// Takes the manager as an explicit first parameter in place of this. The cast at registration
// hides the signature from the compiler, so it has to be kept matching by hand.
bool ReplacedBuildRegions(VHAIContinentManager* manager, VHMap* map)
{
    sReplacedWith = map;
    // Leaves the clearing state at 0, as the real build does when it ends.
    manager->mClearing = 0;
    return true;
}

} // namespace

// A mod's body replaces the build through its slot; restoring the defaults brings the build back.
TEST(VHAIContinentManagerRegionsTest, BuildRegionsGoesThroughItsOverridableSlot)
{
    const VHModOverridable* const slot =
        gVHModOverridables.Find("VHAIContinentManager::BuildRegions");
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->mKind, kVHOverridableSimulation);
    FixtureWorld fixture(Fixture("open16"));
    VHMap* const map = &fixture.mWorld.Map();
    ASSERT_TRUE(gVHModOverridables.Replace("VHAIContinentManager::BuildRegions",
                                           reinterpret_cast<VHModFunction>(&ReplacedBuildRegions)));
    // BuildRegions is called directly here rather than through Build, so the clearing step has to
    // be made by hand first.
    ASSERT_TRUE(fixture.mAnalysis.Clear(map));
    EXPECT_TRUE(fixture.mAnalysis.BuildRegions(map));
    // The table is global, so the defaults return before the second call, which must reach the
    // real body.
    gVHModOverridables.RestoreDefaults();
    EXPECT_EQ(sReplacedWith, map);
    // Still empty, which shows that the real body did not run as well.
    EXPECT_TRUE(fixture.mAnalysis.mPathAreas.empty());
    EXPECT_TRUE(fixture.mAnalysis.BuildRegions(map));
    EXPECT_FALSE(fixture.mAnalysis.mPathAreas.empty());
}

TEST(VHAIContinentManagerRegionsTest, BuildingsWallsAndGatesMakePathAreasOfTheirOwn)
{
    FixtureWorld fixture(Fixture("walls20"));
    Analysis& analysis = fixture.mAnalysis;
    PathWorld& world = fixture.mWorld;
    ASSERT_TRUE(analysis.Build());
    const auto areaAt = [&](long column, long row) {
        return analysis.GetPathAreaAt(world.Tile(column, row));
    };
    // Two neighbouring houses: one area each, holding the house's unit id.
    const VHAIPathArea* const house = areaAt(3, 3);
    const VHAIPathArea* const other = areaAt(5, 3);
    ASSERT_NE(house, nullptr);
    ASSERT_NE(other, nullptr);
    EXPECT_NE(house, other);
    EXPECT_EQ(house->mTileKind, kVHTileKindBlocked);
    EXPECT_EQ(house->mWallID, static_cast<int64_t>(world.UnitAt(3, 3)->mUnitID));
    EXPECT_EQ(other->mWallID, static_cast<int64_t>(world.UnitAt(5, 3)->mUnitID));
    // Tile 4,4 lies diagonally from 3,3 and must fall in the same area: a house's whole footprint
    // is one area.
    EXPECT_EQ(areaAt(4, 4), house);
    // Player 1's wall pieces join on each side of the gate; player 2's piece stays apart.
    const VHAIPathArea* const west = areaAt(0, 10);
    ASSERT_NE(west, nullptr);
    EXPECT_EQ(west->mTileKind, kVHTileKindWall);
    // A wall area carries -1 here, where a house area carries its unit id.
    EXPECT_EQ(west->mWallID, -1);
    // Nine tiles are columns 0 to 8 of row 10; the gate at column 9 ends the run.
    EXPECT_EQ(west->mTiles.GetCount(), 9);
    EXPECT_EQ(areaAt(8, 10), west);
    const VHAIPathArea* const gate = areaAt(9, 10);
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(gate->mTileKind, kVHTileKindGate);
    EXPECT_EQ(areaAt(19, 10)->mTileKind, kVHTileKindWall);
    EXPECT_NE(areaAt(19, 10), west);
    // This piece is one row below the west wall's first tile and has the same kind, so its owner
    // is what keeps it apart.
    const VHAIPathArea* const foreign = areaAt(0, 11);
    ASSERT_NE(foreign, nullptr);
    EXPECT_EQ(foreign->mTileKind, kVHTileKindWall);
    EXPECT_NE(foreign, west);
    // The land on either side of the line is cut in two; the walls still join its ground group.
    EXPECT_NE(areaAt(5, 5), areaAt(5, 15));
    EXPECT_EQ(areaAt(5, 5)->GetGroupID(2), areaAt(5, 15)->GetGroupID(2));
    EXPECT_EQ(west->GetGroupID(2), areaAt(5, 5)->GetGroupID(2));
}
