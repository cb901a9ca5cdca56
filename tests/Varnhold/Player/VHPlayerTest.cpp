/*
 * Checks a player's diplomacy, shared sight, game result, resources, checksum and combat state,
 * using two players who own one unit each. The units only count how often their sight is withdrawn
 * and given back. A change in who receives a player's sight shows as one withdrawal and one
 * return, and a call that changes nothing must leave the counters alone. Chat lines and minimap
 * redraws are caught by the recording hosts that the fixture holds.
 */
#include "VHPlayer.h"

#include <gtest/gtest.h>

#include <memory>

#include "ESChecksum.h"
#include "RTSUnit.h"
#include "VHMap.h"
#include "VHMapTestTerrain.h"
#include "VHPlayerTestSupport.h"
#include "VHTechTree.h"
#include "VHTile.h"

namespace {

using namespace VHPlayerTest;

// A unit whose sight the player withdraws and restores.
class SightUnit : public RTSUnit
{
public:
    SightUnit() { Initialize(0); }
    void SightOnHere() override { ++mOn; }
    void SightOffHere() override { ++mOff; }
    long mOn = 0;
    long mOff = 0;
};

class VHPlayerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (VHPlayer* const player : {&mAnn, &mBob}) {
            SightUnit* const unit = new SightUnit();
            player->AddUnit(unit, false);
            // The reference held through the player keeps the unit alive once the creator's own is
            // released; mUnits holds plain pointers and owns nothing.
            unit->Release();
            unit->mTile = reinterpret_cast<VHTile*>(1); // stands on the map from now on
            mUnits.push_back(unit);
        }
    }
    void TearDown() override
    {
        for (SightUnit* const unit : mUnits) {
            // The tile pointer is a mere marker, the address 1, and is cleared before the kill so
            // that nothing on that path can follow it. The unit must outlive KillUnit, since the
            // next line still reaches the player through it.
            unit->mTile = nullptr;
            unit->mPlayer->KillUnit(unit, false);
            unit->mPlayer->RemoveKilledUnits();
        }
    }

    // Declared before the players, so that both hosts are installed before a player exists and
    // removed only after the players are destroyed.
    RecordingPresentation mPresentation;
    RecordingMiniMap mMiniMap;
    VHPlayer mAnn{UWideString("Ann"), 1};
    VHPlayer mBob{UWideString("Bob"), 2};
    std::vector<SightUnit*> mUnits;
};

TEST_F(VHPlayerTest, AFreshPlayerIsAlliedOnlyWithItself)
{
    EXPECT_TRUE(mAnn.IsAlliedWith(&mAnn));
    EXPECT_FALSE(mAnn.IsAlliedWith(&mBob));
    EXPECT_EQ(mAnn.mDiplomaticStance[1], 0);
    EXPECT_EQ(mAnn.mDiplomaticStance[2], 1);
    EXPECT_TRUE(mAnn.mSharedLOS);
    EXPECT_EQ(mAnn.GetTechTree()->mPlayer, &mAnn);
    EXPECT_EQ(mAnn.GetPopulationLimit(0), 800);
    // Both bonuses are added to the base limit: 800 + 5 + 7 = 812.
    mAnn.mPopulationLimitBonus = 5;
    mAnn.mTechPopulationBonus = 7;
    EXPECT_EQ(mAnn.GetPopulationLimit(0), 812);
}

TEST_F(VHPlayerTest, AnAllianceNeedsBothSidesAndRefreshesSight)
{
    std::unique_ptr<VHMap> map = VHMapTest::MakeMap(2, 2, 3);
    mAnn.SetDiplomaticStance(&mBob, 0, map.get());
    EXPECT_FALSE(mAnn.IsAlliedWith(&mBob));
    EXPECT_TRUE(mAnn.mAllies.empty());
    EXPECT_EQ(mUnits[0]->mOff, 0);

    mBob.SetDiplomaticStance(&mAnn, 0, map.get());
    EXPECT_TRUE(mAnn.IsAlliedWith(&mBob));
    EXPECT_EQ(mAnn.mAllies, (std::vector<VHPlayer*>{&mBob}));
    EXPECT_EQ(mBob.mAllies, (std::vector<VHPlayer*>{&mAnn}));
    for (SightUnit* const unit : mUnits) {
        EXPECT_EQ(unit->mOff, 1);
        EXPECT_EQ(unit->mOn, 1);
    }
    mAnn.SetDiplomaticStance(&mBob, 0, map.get()); // unchanged: nothing
    EXPECT_EQ(mUnits[0]->mOff, 1);

    // One side is enough to end the alliance: Ann's change empties both lists, and Bob's unit has
    // its sight refreshed a second time.
    mAnn.SetDiplomaticStance(&mBob, 1, map.get());
    EXPECT_FALSE(mAnn.IsAlliedWith(&mBob));
    EXPECT_TRUE(mAnn.mAllies.empty());
    EXPECT_TRUE(mBob.mAllies.empty());
    EXPECT_EQ(mUnits[1]->mOff, 2);
    EXPECT_GE(mMiniMap.mRedraws, 3);
}

TEST_F(VHPlayerTest, SharedSightReachesAlliesThatShare)
{
    VHMapTest::TerrainDatabase database;
    std::unique_ptr<VHMap> map = VHMapTest::MakeMap(2, 2, 3);
    VHTile* const tile = map->GetTileAtLocation(1, 1);
    ASSERT_NE(tile, nullptr);
    mAnn.SetDiplomaticStance(&mBob, 0, nullptr);
    mBob.SetDiplomaticStance(&mAnn, 0, nullptr);
    ASSERT_EQ(mAnn.mAllies.size(), 1u);

    mAnn.AddSharedSight(tile, 1, 1);
    // The first sight brings the count to 2: one for seeing the tile now and one that stays
    // because it has been explored, which is why 1 is left after the removal.
    EXPECT_EQ(tile->GetSightCount(&mAnn), 2);
    EXPECT_EQ(tile->GetSightCount(&mBob), 2);
    EXPECT_EQ(mAnn.mStatistics.GetLastValue(kVHStatTilesExplored), 1);
    mAnn.RemoveSharedSight(tile);
    EXPECT_EQ(tile->GetSightCount(&mAnn), 1);
    EXPECT_EQ(tile->GetSightCount(&mBob), 1);

    // Set directly, so no unit's sight is refreshed. Bob stays at 1, while Ann goes from 1 to 2 by
    // the shared call and to 3 by her own. She had explored the tile before, so the statistic does
    // not grow.
    mBob.mSharedLOS = false;
    mAnn.AddSharedSight(tile, 1, 1);
    mAnn.AddOwnSight(tile, 1, 1);
    EXPECT_EQ(tile->GetSightCount(&mAnn), 3);
    EXPECT_EQ(tile->GetSightCount(&mBob), 1);
    EXPECT_EQ(mAnn.mStatistics.GetLastValue(kVHStatTilesExplored), 1); // explored once
}

TEST_F(VHPlayerTest, SharingSightWithdrawsAndRestoresIt)
{
    mAnn.SetSharedLOS(true, nullptr); // unchanged
    EXPECT_EQ(mUnits[0]->mOff, 0);
    mAnn.SetSharedLOS(false, nullptr);
    EXPECT_EQ(mUnits[0]->mOff, 1);
    EXPECT_EQ(mUnits[0]->mOn, 1);
    // Sight sharers see through land buildings only: these units keep their sight.
    mAnn.AddSightSharer(&mBob);
    EXPECT_EQ(mAnn.mSightSharers, (std::vector<VHPlayer*>{&mBob}));
    mAnn.RemoveSightSharer(&mBob);
    mAnn.RemoveSightSharer(&mBob); // not listed: left alone
    EXPECT_EQ(mUnits[0]->mOff, 1);
    EXPECT_TRUE(mAnn.mSightSharers.empty());
}

TEST_F(VHPlayerTest, WonderPowerFiveSeesThroughTheBuildingsOfPlayersNotAllied)
{
    std::unique_ptr<VHMap> map = VHMapTest::MakeMap(2, 2, 3);
    mAnn.mWonderPowers = {5};
    mAnn.SetDiplomaticStance(&mBob, 0, map.get());
    mBob.SetDiplomaticStance(&mAnn, 0, map.get());
    EXPECT_TRUE(mBob.mSightSharers.empty());
    // Bob's stance stays 0 from here on, so Ann's calls alone end the alliance and restore it.
    // With power 5 she is listed among Bob's sight sharers only while the two are not allied.
    mAnn.SetDiplomaticStance(&mBob, 1, map.get());
    EXPECT_EQ(mBob.mSightSharers, (std::vector<VHPlayer*>{&mAnn}));
    mAnn.SetDiplomaticStance(&mBob, 0, map.get());
    EXPECT_TRUE(mBob.mSightSharers.empty());
}

TEST_F(VHPlayerTest, TheGameResultIsAnnouncedOncePerChange)
{
    mAnn.SetGameResult(2);
    mAnn.SetGameResult(2);
    ASSERT_EQ(mPresentation.mChat.size(), 1u);
    EXPECT_EQ(mPresentation.mChat[0], "--GAME--|Player 'Ann' has been defeated!|0");
    mAnn.SetGameResult(1);
    ASSERT_EQ(mPresentation.mChat.size(), 2u);
    EXPECT_EQ(mPresentation.mChat[1], "--GAME--|Player 'Ann' is victorious!|0");

    // The fixture itself installs no world. This one makes Bob the current player, so his result
    // is stored but adds no chat line.
    LocalWorld world(&mBob);
    mBob.SetGameResult(2); // the local player hears nothing of its own result
    EXPECT_EQ(mPresentation.mChat.size(), 2u);
    EXPECT_EQ(mBob.mGameResult, 2);
}

TEST_F(VHPlayerTest, ResourceIndexesOutsideTheTableChangeNothing)
{
    mAnn.AddResource(3, 40);
    mAnn.TakeResource(3, 15);
    for (const long index : {-1L, 7L, 1000000L}) {
        mAnn.AddResource(index, 5);
        mAnn.TakeResource(index, 5);
    }
    EXPECT_EQ(mAnn.mResources[3], 25);
    int64_t sum = 0;
    for (const int64_t value : mAnn.mResources)
        sum += value;
    // The sum also catches a stray write to another entry, which the check of index 3 alone would
    // miss.
    EXPECT_EQ(sum, 25);
    mAnn.SetAllResources(10);
    EXPECT_EQ(mAnn.mResources[1], 0);
    EXPECT_EQ(mAnn.mResources[6], 10);
}

TEST_F(VHPlayerTest, TheChecksumEndsWithPopulationAndResources)
{
    mAnn.mPopulation = 4;
    mAnn.AddResource(2, 100);
    ESChecksum checksum(true);
    mAnn.GetChecksum(checksum);
    const std::vector<ESChecksumEntry>& entries = checksum.GetEntries();
    ASSERT_GE(entries.size(), 3u);
    EXPECT_EQ(std::string(entries.back().mTag.GetText()), "VHPlayer");
    // The player's own entry is 4 + 100 = 104, and it must come directly after the tech tree's.
    EXPECT_EQ(entries.back().mChecksum, 104u);
    EXPECT_EQ(std::string(entries[entries.size() - 2].mTag.GetText()), "VHTechTree");
}

TEST_F(VHPlayerTest, ObserversAndCombatState)
{
    mAnn.mObserverMode = true;
    EXPECT_FALSE(mAnn.IsActive());
    mAnn.SetGameResult(2);
    EXPECT_TRUE(mAnn.IsActive());
    mAnn.DamageTaken(2, 30, nullptr);
    EXPECT_EQ(mAnn.mDamageFrom[2], 30);
    EXPECT_EQ(mAnn.mCombatState, 2);
    // Damage credited to number 0 does not put Bob into combat, unlike the 30 from player 2 that
    // moved Ann's state to 2.
    mBob.DamageTaken(0, 30, nullptr);
    mBob.DamageTaken(99, 30, nullptr); // no such player: nothing
    EXPECT_EQ(mBob.mCombatState, 0);
}

} // namespace
