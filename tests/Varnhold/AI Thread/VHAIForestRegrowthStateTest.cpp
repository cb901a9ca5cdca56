// The forests' regrowth times in a saved game: the times of the forests that wait come back to
// the forests of a fresh analysis of the same map, and a damaged block is refused.
#include "VHAIForestRegrowthState.h"

#include <gtest/gtest.h>

#include <vector>

#include "FSMemoryFile.h"
#include "VHAIAnalysisTestMap.h"
#include "VHAIContinentManager.h"
#include "VHAIPathTestWorld.h"

using VHAIAnalysisTest::Analysis;
using VHAIPathTest::PathWorld;
using VHAIPathTest::Rows;

namespace {

using Bytes = std::vector<unsigned char>;

// A forest of seven trees and a lone tree on open land.
const Rows kLand = {
    "..........", "..........", "..........", "..........", "..........",
    "..........", "..........", "..........", "..........", "..........",
};
const Rows kTrees = {
    "", ".TTT", ".TTT", ".T", "", "", "", "........T.",
};

Bytes Saved(const std::vector<VHAIForestRegrowthEntry>& entries)
{
    FSMemoryFile file(64, true, 1);
    EXPECT_EQ(VHAISaveForestRegrowth(entries, file), keseOK);
    const unsigned char* const data = file.GetData();
    return data == nullptr ? Bytes() : Bytes(data, data + file.GetDataLength());
}

ESResult Loaded(const Bytes& bytes, std::vector<VHAIForestRegrowthEntry>& entries)
{
    FSMemoryFile file(64, true, 1);
    unsigned long written = 0;
    if (!bytes.empty())
        file.Write(bytes.data(), static_cast<unsigned long>(bytes.size()), written);
    file.SetPosition(0, 0, false);
    return VHAILoadForestRegrowth(file, entries);
}

class VHAIForestRegrowthStateTest : public ::testing::Test
{
protected:
    VHAIForestRegrowthStateTest() : mWorld(kLand, kTrees), mAnalysis(mWorld) { Analyse(); }
    // The map analysis afresh, as a loaded game makes it: no forest waits.
    void Analyse()
    {
        mAnalysis.Clear(&mWorld.Map());
        mAnalysis.CreatePathAreas(&mWorld.Map());
    }
    VHAIForest* Block() { return mAnalysis.GetForestAt(mWorld.Tile(2, 2)); }
    VHAIForest* Lone() { return mAnalysis.GetForestAt(mWorld.Tile(8, 7)); }

    PathWorld mWorld;
    Analysis mAnalysis;
};

} // namespace

TEST_F(VHAIForestRegrowthStateTest, TheWaitingForestsGetTheirTimesBackAfterAFreshAnalysis)
{
    ASSERT_NE(Block(), nullptr);
    ASSERT_NE(Lone(), nullptr);
    ASSERT_NE(Block(), Lone());
    // A time past 32 bits keeps its high half.
    const int64_t later = (int64_t{3} << 32) + 190000;
    Block()->mNextRegrowthTime = later;
    const std::vector<VHAIForestRegrowthEntry> times = VHAIForestRegrowthTimes();
    ASSERT_EQ(times.size(), 1u); // the lone tree never regrew
    const Bytes saved = Saved(times);

    Analyse();
    EXPECT_EQ(Block()->mNextRegrowthTime, 0);
    std::vector<VHAIForestRegrowthEntry> loaded;
    ASSERT_EQ(Loaded(saved, loaded), keseOK);
    VHAIRestoreForestRegrowth(loaded);
    EXPECT_EQ(Block()->mNextRegrowthTime, later);
    EXPECT_EQ(Lone()->mNextRegrowthTime, 0);
    EXPECT_EQ(Saved(VHAIForestRegrowthTimes()), saved);

    // A tile no forest covers any more is passed over.
    VHAIForestRegrowthEntry gone;
    gone.mTile = mWorld.Tile(6, 6);
    gone.mNextRegrowthTime = 5;
    VHAIRestoreForestRegrowth({gone});
    EXPECT_EQ(Saved(VHAIForestRegrowthTimes()), saved);
}

TEST_F(VHAIForestRegrowthStateTest, ACutOrOversizedBlockIsRefusedAndKeepsWhatWasRead)
{
    VHAIForestRegrowthEntry entry;
    entry.mTile = mWorld.Tile(2, 2);
    entry.mNextRegrowthTime = 250000;
    const Bytes saved = Saved({entry, entry});
    const std::vector<VHAIForestRegrowthEntry> before = {entry};
    for (size_t length = 0; length < saved.size(); ++length) {
        SCOPED_TRACE(length);
        std::vector<VHAIForestRegrowthEntry> loaded = before;
        EXPECT_NE(Loaded(Bytes(saved.begin(), saved.begin() + length), loaded), keseOK);
        EXPECT_EQ(loaded.size(), 1u);
    }
    Bytes huge = saved;
    huge[3] = 0x7F;
    std::vector<VHAIForestRegrowthEntry> loaded;
    EXPECT_EQ(Loaded(huge, loaded), keseBadData);
    EXPECT_TRUE(loaded.empty());
}
