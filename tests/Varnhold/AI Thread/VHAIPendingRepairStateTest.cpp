// The path sectors whose repair waits, in a saved game: a game loaded while a finished wall waits
// for its repair builds the analysis the saved game still had, and repairs it as the saved game
// does; a damaged block is refused.
#include "VHAIPendingRepairState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FSMemoryFile.h"
#include "VHAIAnalysisTestMap.h"
#include "VHAIContinentManager.h"
#include "VHAIPathTestWorld.h"
#include "VHComplexUnit.h"
#include "VHDbDataRoot.h"

using VHAIAnalysisTest::Analysis;
using VHAIPathTest::Land;
using VHAIPathTest::PathWorld;
using Manager = VHAIPathTest::InstalledPathManager;

namespace {

using Bytes = std::vector<unsigned char>;

Bytes Saved(const VHAIPendingRepairs& repairs)
{
    FSMemoryFile file(64, true, 1);
    EXPECT_EQ(VHAISavePendingRepairs(repairs, file), keseOK);
    const unsigned char* const data = file.GetData();
    return data == nullptr ? Bytes() : Bytes(data, data + file.GetDataLength());
}

ESResult Loaded(const Bytes& bytes, VHAIPendingRepairs& repairs)
{
    FSMemoryFile file(64, true, 1);
    unsigned long written = 0;
    if (!bytes.empty())
        file.Write(bytes.data(), static_cast<unsigned long>(bytes.size()), written);
    file.SetPosition(0, 0, false);
    return VHAILoadPendingRepairs(file, repairs);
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
