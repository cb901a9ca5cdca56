// The path sectors whose repair waits, in a saved game: a game loaded while a finished wall waits
// for its repair builds the analysis the saved game still had, and repairs it as the saved game
// does; a damaged block is refused.
#include "VHAIPendingRepairState.h"

#include <gtest/gtest.h>

#include <functional>

#include <string>
#include <vector>

#include "FSMemoryFile.h"
#include "VHAIAnalysisTestMap.h"
#include "VHAIContinentManager.h"
#include "VHAIPathTestWorld.h"
#include "VHAISubSectorLayout.h"
#include "VHComplexUnit.h"
#include "VHDbDataRoot.h"

using VHAIAnalysisTest::Analysis;
using VHAIPathTest::Land;
using VHAIPathTest::PathWorld;
using Manager = VHAIPathTest::InstalledPathManager;

namespace {

using Bytes = std::vector<unsigned char>;

Bytes Written(const std::function<ESResult(FSFile&)>& save)
{
    FSMemoryFile file(64, true, 1);
    EXPECT_EQ(save(file), keseOK);
    const unsigned char* const data = file.GetData();
    return data == nullptr ? Bytes() : Bytes(data, data + file.GetDataLength());
}

ESResult Read(const Bytes& bytes, const std::function<ESResult(FSFile&)>& load)
{
    FSMemoryFile file(64, true, 1);
    unsigned long written = 0;
    if (!bytes.empty())
        file.Write(bytes.data(), static_cast<unsigned long>(bytes.size()), written);
    file.SetPosition(0, 0, false);
    return load(file);
}

Bytes Saved(const VHAIPendingRepairs& repairs)
{
    return Written([&](FSFile& file) { return VHAISavePendingRepairs(repairs, file); });
}

ESResult Loaded(const Bytes& bytes, VHAIPendingRepairs& repairs)
{
    return Read(bytes, [&](FSFile& file) { return VHAILoadPendingRepairs(file, repairs); });
}

Bytes SavedLayout(const VHAISubSectorLayout& layout)
{
    return Written([&](FSFile& file) { return VHAISaveSubSectorLayout(layout, file); });
}

// A wall line across the map, with a gate, standing finished.
std::vector<VHComplexUnit*> PlaceWall(PathWorld& world)
{
    std::vector<VHComplexUnit*> pieces;
    for (long column = 0; column < 14; ++column)
        pieces.push_back(world.Place(
            column == 6 ? VHDbDataRoot::kFixtureGate : VHDbDataRoot::kFixtureWall, 1, column, 7));
    return pieces;
}

} // namespace

TEST(VHAIPendingRepairStateTest, ALoadedGameHasTheSavedAnalysisUntilTheWaitingRepairComes)
{
    PathWorld world(Land(14, 14));
    Manager manager;
    std::vector<VHComplexUnit*> wall;
    std::string waiting;
    std::string repaired;
    Bytes saved;
    {
        // The saving game: the wall was finished after its analysis was built, and its repair
        // waits.
        Analysis analysis(world, Analysis::Empty());
        ASSERT_TRUE(analysis.Build());
        wall = PlaceWall(world);
        for (VHComplexUnit* const piece : wall)
            analysis.UpdateWallUnit(piece, false);
        ASSERT_GE(analysis.mSectorTiles.size(), 2u);
        waiting = analysis.Summary();
        saved = Saved(VHAIPendingRepairsNow());
        while (!analysis.Rebuild()) {
        }
        repaired = analysis.Summary();
        ASSERT_NE(repaired, waiting);
    }
    // The loading game: the wall stands on the map when its analysis is built afresh.
    Analysis analysis(world, Analysis::Empty());
    VHAIPendingRepairs loaded;
    ASSERT_EQ(Loaded(saved, loaded), keseOK);
    VHAIHoldPendingRepairs(loaded);
    EXPECT_EQ(analysis.mUnitsAwaitingRepair.size(), wall.size());
    ASSERT_TRUE(analysis.Build());
    VHAIRequeuePendingRepairs(loaded);
    EXPECT_TRUE(analysis.mUnitsAwaitingRepair.empty());
    for (const VHComplexUnit* const piece : wall)
        EXPECT_FALSE(piece->IsFoundation()) << "the wall stands finished again";
    EXPECT_EQ(analysis.Summary(), waiting);
    EXPECT_EQ(Saved(VHAIPendingRepairsNow()), saved);
    while (!analysis.Rebuild()) {
    }
    EXPECT_EQ(analysis.Summary(), repaired);

    // Without the waiting repairs (a file that did not keep them) the fresh analysis has the wall.
    Analysis fresh(world, Analysis::Empty());
    VHAIHoldPendingRepairs({});
    ASSERT_TRUE(fresh.Build());
    VHAIRequeuePendingRepairs({});
    EXPECT_TRUE(fresh.mSectorTiles.empty());
    EXPECT_NE(fresh.Summary(), waiting);
}

TEST(VHAIPendingRepairStateTest, ACutOversizedOrRepeatedBlockIsRefusedAndLeavesNothing)
{
    const VHAIPendingRepairs repairs = {{3, {U2DPoint<long>(2, 7), U2DPoint<long>(3, 7)}},
                                        {9, {U2DPoint<long>(8, 7)}}};
    const Bytes saved = Saved(repairs);
    VHAIPendingRepairs loaded;
    ASSERT_EQ(Loaded(saved, loaded), keseOK);
    EXPECT_EQ(loaded, repairs);
    for (size_t length = 0; length < saved.size(); ++length) {
        SCOPED_TRACE(length);
        VHAIPendingRepairs cut = repairs;
        EXPECT_NE(Loaded(Bytes(saved.begin(), saved.begin() + length), cut), keseOK);
        EXPECT_TRUE(cut.empty());
    }
    // A sector count, then a tile count, larger than the bytes left.
    for (const size_t at : {size_t{3}, size_t{9}}) {
        Bytes huge = saved;
        huge[at] = 0x7F;
        VHAIPendingRepairs refused = repairs;
        EXPECT_EQ(Loaded(huge, refused), keseBadData) << at;
        EXPECT_TRUE(refused.empty()) << at;
    }
    // The same sector twice.
    Bytes twice = saved;
    const size_t second = 4 + 2 + 4 + 2 * 8;
    twice[second] = 3;
    VHAIPendingRepairs repeated;
    EXPECT_EQ(Loaded(twice, repeated), keseBadData);
    EXPECT_TRUE(repeated.empty());
}

TEST(VHAIPendingRepairStateTest, AStartedBuildingTheAnalysisHasNotTakenInStaysOutOfALoadedOne)
{
    PathWorld world(Land(14, 14));
    Manager manager;
    std::string kept;
    std::vector<U2DPoint<long>> unseen;
    VHComplexUnit* house = nullptr;
    {
        // The saving game: the house was placed as a foundation before the analysis was built,
        // and its builders have started since, which the analysis is not told.
        Analysis analysis(world, Analysis::Empty());
        house = world.Place(VHDbDataRoot::kFixtureHouse, 1, 5, 5);
        house->SetFoundation(true);
        ASSERT_TRUE(analysis.Build());
        EXPECT_TRUE(VHAIUnseenBlockerTilesNow().empty()) << "a foundation blocks nothing";
        house->SetFoundation(false);
        kept = analysis.Summary();
        unseen = VHAIUnseenBlockerTilesNow();
        ASSERT_FALSE(unseen.empty());
        for (const U2DPoint<long>& tile : unseen)
            EXPECT_EQ(VHAIGetTileWallID(tile), static_cast<int64_t>(house->mUnitID));
    }
    const Bytes saved =
        Written([&](FSFile& file) { return VHAISaveUnseenBlockerTiles(unseen, file); });
    std::vector<U2DPoint<long>> loaded;
    ASSERT_EQ(Read(saved, [&](FSFile& file) { return VHAILoadUnseenBlockerTiles(file, loaded); }),
              keseOK);
    EXPECT_EQ(loaded, unseen);
    {
        // The loading game builds its analysis with the house left out, as the saved one had it.
        Analysis analysis(world, Analysis::Empty());
        VHAIHoldPendingRepairs({}, loaded);
        ASSERT_TRUE(analysis.Build());
        VHAIRequeuePendingRepairs({});
        EXPECT_FALSE(house->IsFoundation());
        EXPECT_TRUE(analysis.mSectorTiles.empty());
        EXPECT_EQ(analysis.Summary(), kept);
        EXPECT_EQ(VHAIUnseenBlockerTilesNow(), unseen);
    }
    // Built afresh without them, the analysis has the house.
    Analysis fresh(world, Analysis::Empty());
    ASSERT_TRUE(fresh.Build());
    EXPECT_NE(fresh.Summary(), kept);
    EXPECT_TRUE(VHAIUnseenBlockerTilesNow().empty());

    for (size_t length = 0; length < saved.size(); ++length) {
        std::vector<U2DPoint<long>> cut = unseen;
        EXPECT_NE(Read(Bytes(saved.begin(), saved.begin() + length),
                       [&](FSFile& file) { return VHAILoadUnseenBlockerTiles(file, cut); }),
                  keseOK)
            << length;
        EXPECT_TRUE(cut.empty()) << length;
    }
}

TEST(VHAIPendingRepairStateTest, ALoadedAnalysisTakesTheSavedSubSectorNumbersNeighboursAndLinks)
{
    PathWorld world(Land(14, 14));
    Manager manager;
    Bytes kept;
    {
        // The saving game rebuilt the sectors of a wall finished after its analysis was built:
        // their sub-sectors took the freed ids and were linked in the rebuild's order.
        Analysis analysis(world, Analysis::Empty());
        ASSERT_TRUE(analysis.Build());
        for (VHComplexUnit* const piece : PlaceWall(world))
            analysis.UpdateWallUnit(piece, false);
        while (!analysis.Rebuild()) {
        }
        kept = SavedLayout(VHAISubSectorLayoutNow());
    }
    VHAISubSectorLayout layout;
    ASSERT_EQ(Read(kept, [&](FSFile& file) { return VHAILoadSubSectorLayout(file, layout); }),
              keseOK);
    EXPECT_EQ(SavedLayout(layout), kept);

    Analysis analysis(world, Analysis::Empty());
    ASSERT_TRUE(analysis.Build());
    const Bytes built = SavedLayout(VHAISubSectorLayoutNow());
    ASSERT_NE(built, kept) << "an analysis built afresh numbers its sub-sectors in its own order";
    const std::string before = analysis.Summary();
    // A layout whose sub-sectors are not the built ones changes nothing.
    for (const auto& change : std::vector<std::function<void(VHAISubSectorLayout&)>>{
             [](VHAISubSectorLayout& l) { ++l.mSubSectors.front().mTileCount; },
             [](VHAISubSectorLayout& l) { l.mSubSectors.pop_back(); },
             [](VHAISubSectorLayout& l) { l.mSubSectors.back().mTile = l.mSubSectors.front().mTile; },
             [](VHAISubSectorLayout& l) { l.mSubSectors.front().mNeighbors.push_back(0); },
             [](VHAISubSectorLayout& l) { l.mFreeIDs.push_back(l.mSubSectors.front().mID); }}) {
        VHAISubSectorLayout other = layout;
        change(other);
        EXPECT_FALSE(VHAIApplySubSectorLayout(other));
        EXPECT_EQ(SavedLayout(VHAISubSectorLayoutNow()), built);
        EXPECT_EQ(analysis.Summary(), before);
    }
    ASSERT_TRUE(VHAIApplySubSectorLayout(layout));
    EXPECT_EQ(SavedLayout(VHAISubSectorLayoutNow()), kept);
    // Every tile answers its sub-sector's saved id.
    for (const VHAIPathSubSector* const subSector : analysis.mPathSubSectors) {
        if (subSector == nullptr)
            continue;
        std::vector<U2DPoint<long>> tiles;
        subSector->mTiles.BuildPointList(tiles, 1);
        for (const U2DPoint<long>& tile : tiles)
            EXPECT_EQ(analysis.GetPathSubSectorID(tile.mX, tile.mY), subSector->mID);
        EXPECT_EQ(analysis.mPathSubSectors[subSector->mID], subSector);
        ASSERT_NE(subSector->mSector, nullptr);
        EXPECT_EQ(subSector->mSector->mSubSectors.at(subSector->mID), subSector);
    }

    for (size_t length = 0; length < kept.size(); ++length) {
        VHAISubSectorLayout cut = layout;
        EXPECT_NE(Read(Bytes(kept.begin(), kept.begin() + length),
                       [&](FSFile& file) { return VHAILoadSubSectorLayout(file, cut); }),
                  keseOK)
            << length;
        EXPECT_TRUE(cut.mSubSectors.empty()) << length;
    }
}

// A house whose builders had started when the sectors under it were rebuilt for another change is
// in the saved analysis before it is finished; finished, it waits for its repair again. A wall
// finished after the build waits as well and is not in the saved analysis. The loaded game builds
// its analysis with the house and without the wall, as the saved one had them.
TEST(VHAIPendingRepairStateTest, AWaitingHouseTheAnalysisTookInEarlyStandsInALoadedOne)
{
    PathWorld world(Land(14, 14));
    Manager manager;
    VHComplexUnit* const house = world.Place(VHDbDataRoot::kFixtureHouse, 1, 5, 5);
    const U2DPoint<long> houseTiles[] = {world.Tile(5, 5), world.Tile(6, 5), world.Tile(5, 6),
                                         world.Tile(6, 6)};
    const U2DPoint<long> wallTile = world.Tile(11, 11);
    VHAIPendingRepairs waiting;
    std::vector<U2DPoint<long>> unseen;
    {
        Analysis analysis(world, Analysis::Empty());
        house->SetFoundation(true);
        ASSERT_TRUE(analysis.Build());
        house->SetFoundation(false);
        std::vector<U2DPoint<long>> rebuilt(std::begin(houseTiles), std::end(houseTiles));
        analysis.AddSectorTiles(rebuilt);
        while (!analysis.Rebuild()) {
        }
        for (const U2DPoint<long>& tile : houseTiles)
            ASSERT_EQ(analysis.GetPathAreaAt(tile)->mTileKind, kVHTileKindBlocked);
        VHComplexUnit* const wall = world.Place(VHDbDataRoot::kFixtureWall, 1, 11, 11);
        analysis.UpdateWallUnit(house, false);
        analysis.UpdateWallUnit(wall, false);
        waiting = VHAIPendingRepairsNow();
        unseen = VHAIUnseenBlockerTilesNow();
        EXPECT_EQ(unseen, (std::vector<U2DPoint<long>>{wallTile}));
        EXPECT_EQ(analysis.GetPathAreaAt(wallTile)->mTileKind, kVHTileKindLand);
    }
    const auto kindAt = [](const VHAIContinentManager& analysis, const U2DPoint<long>& tile) {
        const VHAIPathArea* const area = analysis.GetPathAreaAt(tile);
        return area != nullptr ? area->mTileKind : -1;
    };
    {
        Analysis analysis(world, Analysis::Empty());
        VHAIHoldPendingRepairs(waiting, unseen, true);
        ASSERT_TRUE(analysis.Build());
        VHAIRequeuePendingRepairs(waiting);
        EXPECT_FALSE(house->IsFoundation());
        for (const U2DPoint<long>& tile : houseTiles)
            EXPECT_EQ(kindAt(analysis, tile), kVHTileKindBlocked);
        EXPECT_EQ(kindAt(analysis, wallTile), kVHTileKindLand);
        EXPECT_EQ(VHAIPendingRepairsNow(), waiting);
        while (!analysis.Rebuild()) {
        }
        EXPECT_EQ(kindAt(analysis, wallTile), kVHTileKindWall);
    }
    // A file of the earlier layout holds every unit on the waiting tiles.
    Analysis analysis(world, Analysis::Empty());
    VHAIHoldPendingRepairs(waiting, {});
    ASSERT_TRUE(analysis.Build());
    VHAIRequeuePendingRepairs(waiting);
    EXPECT_EQ(kindAt(analysis, houseTiles[0]), kVHTileKindLand);
    EXPECT_EQ(kindAt(analysis, wallTile), kVHTileKindLand);
}

// A house across a sector boundary, raised after the build, taken into the analysis in the sector
// of its west column only (that sector rebuilt for another change): a loaded game's analysis has
// the west column blocked and the east column open, as the saved one, and its unit lists are
// those of the saved game again once it is built.
TEST(VHAIPendingRepairStateTest, AHouseTheAnalysisTookInOnPartOfItsTilesIsSoInALoadedOne)
{
    PathWorld world(Land(40, 40));
    Manager manager;
    long column = -1;
    long row = -1;
    std::vector<U2DPoint<long>> unseen;
    VHComplexUnit* house = nullptr;
    std::vector<std::vector<const VHUnit*>> lists;
    const auto unitsOn = [&](long c, long r) {
        std::vector<const VHUnit*> units;
        for (const RTSTUnitList* node = world.Map().GetTileAtLocation(world.Tile(c, r))->mUnitList;
             node != nullptr; node = node->mNext)
            units.push_back(node->mUnit);
        return units;
    };
    {
        Analysis analysis(world, Analysis::Empty());
        ASSERT_TRUE(analysis.Build());
        // A column whose east neighbour lies in another sector, beside a row and the row after it
        // in one sector.
        for (long c = 2; c + 3 < 40 && column < 0; ++c) {
            for (long r = 2; r + 3 < 40 && column < 0; ++r) {
                const VHAIPathSector* const sector = analysis.GetPathSector(world.Tile(c, r));
                if (sector != analysis.GetPathSector(world.Tile(c + 1, r)) &&
                    sector == analysis.GetPathSector(world.Tile(c, r + 1)) &&
                    analysis.GetPathSector(world.Tile(c + 1, r)) ==
                        analysis.GetPathSector(world.Tile(c + 1, r + 1))) {
                    column = c;
                    row = r;
                }
            }
        }
        ASSERT_GE(column, 0);
        house = world.Place(VHDbDataRoot::kFixtureHouse, 1, column, row);
        world.Place(VHDbDataRoot::kFixtureSwordsman, 2, column + 1, row + 1);
        std::vector<U2DPoint<long>> west = {world.Tile(column, row)};
        analysis.AddSectorTiles(west);
        while (!analysis.Rebuild()) {
        }
        ASSERT_EQ(analysis.GetPathAreaAt(world.Tile(column, row + 1))->mTileKind, kVHTileKindBlocked);
        ASSERT_EQ(analysis.GetPathAreaAt(world.Tile(column + 1, row + 1))->mTileKind, kVHTileKindLand);
        unseen = VHAIUnseenBlockerTilesNow();
        EXPECT_EQ(unseen,
                  (std::vector<U2DPoint<long>>{world.Tile(column + 1, row), world.Tile(column + 1, row + 1)}));
    }
    for (long c = column; c <= column + 1; ++c) {
        for (long r = row; r <= row + 1; ++r)
            lists.push_back(unitsOn(c, r));
    }
    Analysis analysis(world, Analysis::Empty());
    VHAIHoldPendingRepairs({}, unseen, true);
    ASSERT_TRUE(analysis.Build());
    VHAIRequeuePendingRepairs({});
    for (long r = row; r <= row + 1; ++r) {
        EXPECT_EQ(analysis.GetPathAreaAt(world.Tile(column, r))->mTileKind, kVHTileKindBlocked);
        EXPECT_EQ(analysis.GetPathAreaAt(world.Tile(column + 1, r))->mTileKind, kVHTileKindLand);
    }
    EXPECT_EQ(VHAIUnseenBlockerTilesNow(), unseen);
    EXPECT_FALSE(house->IsFoundation());
    size_t i = 0;
    for (long c = column; c <= column + 1; ++c) {
        for (long r = row; r <= row + 1; ++r)
            EXPECT_EQ(unitsOn(c, r), lists[i++]) << c << "," << r;
    }
}
