#include "VHUUVisibility.h"

#include <gtest/gtest.h>

#include "GETransformation.h"
#include "UMFastMath.h"
#include "VHModOverridables.h"
#include "VHTile.h"
#include "VHUCBasicPriest.h"
#include "VHUnitSet.h"
#include "VHUnitSetManager.h"
#include "VHUnitTestSupport.h"

namespace {

using namespace VHDbDataRoot;

class VHUUVisibilityTest : public testing::Test
{
protected:
    void SetUp() override
    {
        for (VHUnitTest::FakePlayer* const player : mWorld.mPlayers)
            player->mSaveVisMap = true;
        mWorld.mPlayers[0]->mSaveVisMap = false; // nature sees everything
    }
    void TearDown() override { gUnitSetManager.Clear(); }

    VHTile* Tile(long x, long y) const { return gWorld->GetMap()->GetTileAtLocation(x, y); }
    // Player 1's sight count of a tile.
    void Sight(long x, long y, uint16_t count) const { Tile(x, y)->SetSightCount(1, count); }

    VHUnitTest::FixtureClasses mClasses{true, true};
    VHUnitTest::DrivenSimulation mSimulation;
    VHUnitTest::UnitWorld mWorld{64};
};

TEST_F(VHUUVisibilityTest, SeenByTheTileOfASmallUnit)
{
    VHComplexUnit* const enemy = mWorld.Make(kFixtureSwordsman, 2, 40.5f, 40.5f);
    VHPlayer* const player = mWorld.mPlayers[1];
    struct Case
    {
        uint16_t count;
        bool reveal, tileTest, seen, visible;
    };
    const Case cases[] = {
        {0, false, true, false, false}, {1, false, true, false, true},
        {2, false, true, true, true},   {2, false, false, true, true},
        {1, false, false, false, true}, {0, true, true, true, true},
        {0, true, false, false, true},
    };
    for (const Case& c : cases) {
        Sight(40, 40, c.count);
        player->mWorldVisible = c.reveal;
        EXPECT_EQ(VHIsSeenBy(enemy, player, c.tileTest), c.seen)
            << c.count << c.reveal << c.tileTest;
        EXPECT_EQ(VHIsFootprintVisibleTo(enemy, player), c.visible) << c.count << c.reveal;
    }
    player->mWorldVisible = false;
    // A player without a visibility map sees everything.
    EXPECT_TRUE(VHIsSeenBy(enemy, mWorld.mPlayers[0], true));
    Sight(40, 40, 2);
    EXPECT_TRUE(VHIsSeenByOwnerOf(enemy, mWorld.Make(kFixtureSwordsman, 1, 30.5f, 40.5f)));
}

TEST_F(VHUUVisibilityTest, CloakedEnemiesAreNeverSeen)
{
    VHComplexUnit* const enemy = mWorld.Make(kFixtureSwordsman, 2, 40.5f, 40.5f);
    VHPlayer* const player = mWorld.mPlayers[1];
    Sight(40, 40, 3);
    Tile(40, 40)->SetSightCount(2, 3);
    enemy->mIsCloakable = true;
    enemy->mIsCloaked = true;
    EXPECT_FALSE(VHIsSeenBy(enemy, player, true));
    EXPECT_TRUE(VHIsCloakedEnemyOf(enemy, player));
    EXPECT_FALSE(VHIsCloakedEnemyOf(enemy, mWorld.mPlayers[2])); // its own owner
    EXPECT_TRUE(VHIsSeenBy(enemy, mWorld.mPlayers[2], true));
    // Nature sees it; cloakable alone does not hide.
    EXPECT_TRUE(VHIsSeenBy(enemy, mWorld.mPlayers[0], true));
    enemy->mIsCloaked = false;
    EXPECT_TRUE(VHIsSeenBy(enemy, player, true));
    EXPECT_FALSE(VHIsCloakedEnemyOf(enemy, player));
    // An ally's cloaked unit is seen normally.
    enemy->mIsCloaked = true;
    mWorld.mPlayers[1]->mEnemies.clear();
    mWorld.mPlayers[2]->mEnemies.clear();
    EXPECT_TRUE(VHIsSeenBy(enemy, player, true));
    EXPECT_FALSE(VHIsCloakedEnemyOf(enemy, player));
    // Off the map no unit is a cloaked enemy.
    mWorld.mPlayers[2]->mEnemies.insert(1);
    EXPECT_TRUE(VHIsCloakedEnemyOf(enemy, player));
    VHComplexUnit* const away = mWorld.Make(kFixtureSwordsman, 2, -10000.0f, -10000.0f, false);
    away->mIsCloakable = true;
    away->mIsCloaked = true;
    EXPECT_FALSE(VHIsCloakedEnemyOf(away, player));
}

TEST_F(VHUUVisibilityTest, LargeUnitsAndGatesByTheirFootprint)
{
    VHComplexUnit* const barracks = mWorld.Make(kFixtureBarracks, 2, 47.5f, 47.5f);
    VHPlayer* const player = mWorld.mPlayers[1];
    EXPECT_FALSE(VHIsSeenBy(barracks, player, true));
    EXPECT_FALSE(VHIsFootprintVisibleTo(barracks, player));
    // An explored corner makes it visible but not seen.
    Sight(49, 49, 1);
    EXPECT_TRUE(VHIsFootprintVisibleTo(barracks, player));
    EXPECT_FALSE(VHIsSeenBy(barracks, player, true));
    EXPECT_FALSE(VHIsSeenBy(barracks, player, false));
    Sight(49, 48, 2);
    EXPECT_TRUE(VHIsSeenBy(barracks, player, true));
    EXPECT_TRUE(VHIsSeenBy(barracks, player, false));
    // A gate of one tile is tested by its chain: its own tile is dark, its head's is seen.
    VHComplexUnit* const head = mWorld.Make(kFixtureGate, 2, 30.5f, 40.5f);
    VHComplexUnit* const tail = mWorld.Make(kFixtureGate, 2, 31.5f, 40.5f);
    head->mNextPart = tail;
    tail->Reference();
    tail->mLinkedPart = head;
    head->Reference();
    Sight(30, 40, 2);
    EXPECT_TRUE(VHIsSeenBy(tail, player, true));
    EXPECT_TRUE(VHIsSeenBy(tail, player, false));
    Sight(30, 40, 0);
    EXPECT_FALSE(VHIsSeenBy(tail, player, true));
}

TEST_F(VHUUVisibilityTest, ReachRadiiMeetAtTheOutlines)
{
    constexpr double kMargin = 0.0709999989122152;
    // (a + margin + b) k against twice the distance.
    const double reach = (0.5 + kMargin + 0.25) * 2.0;
    const float inside = static_cast<float>(reach * reach / 4.0) - 1e-4f;
    const float outside = static_cast<float>(reach * reach / 4.0) + 1e-4f;
    EXPECT_TRUE(VHCanReach(inside, 0.5f, 0.25f, 2.0f));
    EXPECT_FALSE(VHCanReach(outside, 0.5f, 0.25f, 2.0f));

    VHComplexUnit* const raider = mWorld.Make(kFixtureRaider, 1, 40.5f, 40.5f);   // sphere 0.5
    VHComplexUnit* const citizen = mWorld.Make(kFixtureCitizen, 1, 41.5f, 40.5f); // sphere 0.25
    VHComplexUnit* const farm = mWorld.Make(kFixtureFarm, 1, 44.5f, 40.5f);
    // Gathering: r = own sphere + the larger sphere + margin; a farm adds its farm margin.
    const auto gathers = [&](float d2, VHComplexUnit* gatherer, VHUnit* resource) {
        return VHIsInGatherReach(d2, gatherer, resource);
    };
    const double r = 0.5 + 0.5 + kMargin;
    const double limit = 1.42f * r;
    EXPECT_TRUE(gathers(static_cast<float>(limit * limit / 4.0) - 1e-4f, raider, citizen));
    EXPECT_FALSE(gathers(static_cast<float>(limit * limit / 4.0) + 1e-4f, raider, citizen));
    farm->mUnitClass->mIsFarmResource = true;
    const double farmLimit = 1.42f * (0.25 + 1.0 + kMargin);
    EXPECT_TRUE(gathers(static_cast<float>(farmLimit * farmLimit / 4.0) - 1e-4f, citizen, farm));
    EXPECT_FALSE(gathers(static_cast<float>(farmLimit * farmLimit / 4.0) + 1e-4f, citizen, farm));
    // A naval citizen counts its own radius as 1.0.
    citizen->mUnitClass->mCategory = kVHCategoryNavalCitizen;
    const double navalLimit = 1.42f * (1.0 + 1.0 + kMargin);
    EXPECT_TRUE(gathers(static_cast<float>(navalLimit * navalLimit / 4.0) - 1e-4f, citizen, farm));
    citizen->mUnitClass->mCategory = kVHCategoryLandCitizen;
    farm->mUnitClass->mIsFarmResource = false;

    // Touching from the unit's position (one tile apart: 4 > (1.42 x 1.071)^2) or from a point.
    EXPECT_FALSE(VHIsWithinReach(raider, citizen));
    EXPECT_TRUE(VHIsWithinReachOf(GE3DPoint(41.0f, 40.5f, 0.0f), raider, citizen));
    EXPECT_FALSE(VHIsWithinReachOf(GE3DPoint(43.0f, 40.5f, 0.0f), raider, citizen));
    // A target off the map is reached at its tile's centre.
    VHComplexUnit* const away = mWorld.Make(kFixtureCitizen, 1, 60.5f, 60.5f, false);
    away->MoveTo(40, 40, false);
    away->mTile = nullptr;
    EXPECT_TRUE(VHIsWithinReach(raider, away)); // at (40.5, 40.5), not at its position
    away->MoveTo(kRTSOffMap, kRTSOffMap, false);
    EXPECT_FALSE(VHIsWithinReach(raider, away));

    // Work: the target's sphere, at least 1.0, or 1.0 for a wall piece.
    const double work = 1.5 * (0.5 + kMargin + 1.0);
    EXPECT_TRUE(VHIsInWorkReach(raider, citizen)); // 1.0 apart, 4 < work^2
    VHComplexUnit* const far = mWorld.Make(kFixtureCitizen, 1, 40.5f, 42.0f);
    EXPECT_EQ(VHIsInWorkReach(raider, far), 4.0 * 1.5 * 1.5 < work * work);
}

TEST_F(VHUUVisibilityTest, TheRadiusFallsToATenthAbeam)
{
    VHComplexUnit* const raider = mWorld.Make(kFixtureRaider, 1, 40.5f, 40.5f); // sphere 0.5
    VHComplexUnit* const ahead = mWorld.Make(kFixtureSwordsman, 1, 40.5f, 44.5f);
    VHComplexUnit* const beside = mWorld.Make(kFixtureSwordsman, 1, 44.5f, 40.5f);
    VHComplexUnit* const between = mWorld.Make(kFixtureSwordsman, 1, 44.5f, 44.5f);
    // An identity transformation faces +y: its forward axis points at `ahead`.
    EXPECT_NEAR(VHGetUnitRadius(raider, ahead), 0.5f, 1e-5f);
    EXPECT_NEAR(VHGetUnitRadius(raider, beside), 0.05f, 1e-5f);
    EXPECT_NEAR(VHGetUnitRadius(raider, between), 0.25f, 1e-3f);
    // Behind counts like ahead: the outline is symmetric.
    VHComplexUnit* const behind = mWorld.Make(kFixtureSwordsman, 1, 40.5f, 36.5f);
    EXPECT_NEAR(VHGetUnitRadius(raider, behind), 0.5f, 1e-5f);
}

TEST_F(VHUUVisibilityTest, HealingNeedsAHealSetAThresholdAndPeace)
{
    // Unit set 1 lists the swordsman.
    gUnitSetManager.mSets.push_back(nullptr);
    VHUnitSet* const set = new VHUnitSet();
    set->Init();
    set->AddUnitType(static_cast<unsigned long>(kFixtureSwordsman));
    gUnitSetManager.mSets.push_back(set);

    VHComplexUnit* const priest = mWorld.Make(kFixturePriest, 1, 40.5f, 40.5f);
    VHComplexUnit* const own = mWorld.Make(kFixtureSwordsman, 1, 41.5f, 40.5f);
    VHComplexUnit* const enemy = mWorld.Make(kFixtureSwordsman, 2, 42.5f, 40.5f);
    own->mHitPoints = 50;
    enemy->mHitPoints = 50;
    EXPECT_FALSE(VHCanHeal(priest, own)); // no heal set yet
    priest->mPlayerUnitClass->mWonderUnitSet = 1;
    EXPECT_TRUE(VHCanHeal(priest, own));
    EXPECT_FALSE(VHCanHeal(priest, enemy));
    EXPECT_FALSE(VHCanHeal(priest, priest)); // never itself
    own->mHitPoints = 95;                    // above the threshold of 0.9
    EXPECT_FALSE(VHCanHeal(priest, own));
    own->mHitPoints = 90;
    EXPECT_TRUE(VHCanHeal(priest, own));
    own->mHitPoints = 0;
    EXPECT_FALSE(VHCanHeal(priest, own));
    mWorld.mPlayers[2]->mEnemies.clear();
    EXPECT_TRUE(VHCanHeal(priest, enemy)); // no longer at war
    VHComplexUnit* const priestTarget = mWorld.Make(kFixturePriest, 1, 43.5f, 40.5f);
    priestTarget->mHitPoints = 10;
    EXPECT_FALSE(VHCanHeal(priest, priestTarget)); // not in the heal set
}

TEST_F(VHUUVisibilityTest, OnlyPriestsConvert)
{
    VHComplexUnit* const priest = mWorld.Make(kFixturePriest, 1, 40.5f, 40.5f);
    VHComplexUnit* const soldier = mWorld.Make(kFixtureSwordsman, 2, 41.5f, 40.5f);
    ASSERT_NE(dynamic_cast<VHUCBasicPriest*>(priest->mUnitClass), nullptr);
    EXPECT_FALSE(VHCanPriestConvert(priest, nullptr));
    EXPECT_FALSE(VHCanPriestConvert(soldier, priest)); // no priest
    EXPECT_FALSE(VHCanPriestConvert(priest, soldier)); // no conversion rules yet
    // The function is overridable.
    typedef bool (*Convert)(VHComplexUnit*, VHComplexUnit*);
    const Convert always = [](VHComplexUnit*, VHComplexUnit*) { return true; };
    ASSERT_TRUE(
        gVHModOverridables.Replace("VHCanPriestConvert", reinterpret_cast<VHModFunction>(always)));
    EXPECT_TRUE(VHCanPriestConvert(soldier, priest));
    gVHModOverridables.RestoreDefaults();
    EXPECT_FALSE(VHCanPriestConvert(soldier, priest));
}

} // namespace
