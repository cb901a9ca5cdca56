/*
 * Checks the per-player sight counts that a tile packs into mVisibility, and the map passes that
 * rewrite them. A count of 0 means unexplored, 1 means explored with no source left, and from 2 up
 * the count is the number of sources plus one. The fixture makes a fresh map and five numbered
 * players for each test, which then moves the counts through AddSight and RemoveSight or sets them
 * by slot.
 */
#include "RTSTile.h"

#include <gtest/gtest.h>

#include "VHMap.h"
#include "VHMapTestTerrain.h"
#include "VHPlayer.h"
#include "VHTile.h"

namespace {

class RTSTileVisibilityTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mMap = VHMapTest::MakeMap(2, 2, 5);
        // Tile (1, 1) lies inside the diamond of a 2 by 2 map; a corner such as (0, 0) would give
        // null.
        mTile = mMap->GetTileAtLocation(1, 1);
        for (long i = 0; i < 5; ++i)
            mPlayers[i].mPlayerNumber = i;
    }

    VHMapTest::TerrainDatabase mDatabase;
    std::unique_ptr<VHMap> mMap;
    VHTile* mTile = nullptr;
    VHPlayer mPlayers[5];
};

TEST_F(RTSTileVisibilityTest, CountsFollowTheSources)
{
    VHPlayer& p = mPlayers[1];
    // Each pair is a change and the count expected after it: the first source lifts 0 straight to
    // 2, and a removal at 1 leaves 1.
    const int steps[][2] = {{+1, 2}, {+1, 3}, {-1, 2}, {-1, 1}, {-1, 1}, {+1, 2}};
    for (const auto& step : steps) {
        if (step[0] > 0)
            mTile->AddSight(&p);
        else
            mTile->RemoveSight(&p);
        EXPECT_EQ(mTile->GetSightCount(&p), step[1]);
    }
}

TEST_F(RTSTileVisibilityTest, EachPlayerHasItsHalfWord)
{
    mTile->AddSight(&mPlayers[3]);
    EXPECT_EQ(mTile->mVisibility[0], 0u);
    // Player 3 uses word 3 / 2 = 1 and, being odd, its upper 16 bits; player 2 has the lower half.
    EXPECT_EQ(mTile->mVisibility[1], 2u << 16);
    mTile->AddSight(&mPlayers[2]);
    EXPECT_EQ(mTile->mVisibility[1], (2u << 16) | 2u);
    EXPECT_EQ(mTile->mVisibility[2], 0u);
}

TEST_F(RTSTileVisibilityTest, ManySourcesSaturateInsteadOfWrapping)
{
    VHPlayer& p = mPlayers[4];
    for (int i = 0; i < 300; ++i)
        mTile->AddSight(&p);
    EXPECT_EQ(mTile->GetSightCount(&p), 255); // read saturated, never wrapped to a low value
    EXPECT_EQ(mTile->GetRawSightCount(4), 301);
    EXPECT_EQ(mTile->GetChecksum(5), 255u + 0u);
    EXPECT_TRUE(mTile->IsSeenBy(&p));
    // Only the read is capped: 301 - 299 leaves 2, while a store capped at 255 would already be
    // down to 1 with a source remaining.
    for (int i = 0; i < 299; ++i)
        mTile->RemoveSight(&p);
    EXPECT_EQ(mTile->GetSightCount(&p), 2); // one source is left
    mTile->RemoveSight(&p);
    EXPECT_EQ(mTile->GetSightCount(&p), 1);
    EXPECT_FALSE(mTile->IsSeenBy(&p));
    EXPECT_TRUE(mTile->IsVisibleTo(&p));
}

TEST_F(RTSTileVisibilityTest, SeeingEverythingCountsAsSeen)
{
    VHPlayer& p = mPlayers[2];
    EXPECT_FALSE(mTile->IsVisibleTo(&p));
    EXPECT_FALSE(mTile->IsSeenBy(&p));
    p.mWorldVisible = true;
    EXPECT_TRUE(mTile->IsVisibleTo(&p));
    EXPECT_TRUE(mTile->IsSeenBy(&p));
}

TEST_F(RTSTileVisibilityTest, FogAndExplorePasses)
{
    VHPlayer& p = mPlayers[1];
    VHTile* const other = mMap->GetTileAtLocation(2, 1);
    VHTile* const unexplored = mMap->GetTileAtLocation(2, 2);
    mTile->SetSightCount(1, 5);
    other->SetSightCount(1, 1);
    mMap->FogSeen(&p);
    EXPECT_EQ(mTile->GetSightCount(&p), 1);
    EXPECT_EQ(other->GetSightCount(&p), 1);
    EXPECT_EQ(unexplored->GetSightCount(&p), 0);
    // FogSeen left 1 here, so a seen count is set again to show that ExploreUnseen keeps it.
    mTile->SetSightCount(1, 4);
    mMap->ExploreUnseen(&p);
    EXPECT_EQ(mTile->GetSightCount(&p), 4);
    EXPECT_EQ(unexplored->GetSightCount(&p), 1);
}

TEST_F(RTSTileVisibilityTest, PrepareSaveDropsFogOfPlayersOneOn)
{
    for (unsigned long slot = 0; slot < 5; ++slot)
        mTile->SetSightCount(slot, 1);
    mTile->SetSightCount(3, 4);
    mMap->PrepareSave();
    EXPECT_EQ(mTile->GetSightCount(0ul), 1); // slot 0 is never touched
    EXPECT_EQ(mTile->GetSightCount(1ul), 0);
    EXPECT_EQ(mTile->GetSightCount(2ul), 0);
    EXPECT_EQ(mTile->GetSightCount(3ul), 4);
    EXPECT_EQ(mTile->GetSightCount(4ul), 0);
}

TEST_F(RTSTileVisibilityTest, ChecksumAndDump)
{
    mTile->SetSightCount(0, 3);
    mTile->SetSightCount(4, 2);
    mTile->mTerrainType = 7;
    EXPECT_EQ(mTile->GetChecksum(5), 12u);
    char* text = nullptr;
    size_t size = 0;
    FILE* const stream = open_memstream(&text, &size);
    mTile->Dump(stream, 2);
    // open_memstream makes text valid only after a flush or close, and the caller must free the
    // buffer.
    std::fclose(stream);
    EXPECT_STREQ(text, "Tile Vis Count For Player 0 has a value of 3\n"
                       "Tile Vis Count For Player 1 has a value of 0\n"
                       "Tile Terrain Type has value 7\n");
    std::free(text);
}

} // namespace
