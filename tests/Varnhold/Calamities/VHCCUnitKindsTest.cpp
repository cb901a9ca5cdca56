#include <gtest/gtest.h>

#include <cmath>

#include "VHCCAreaEffect.h"
#include "VHCCHurricane.h"
#include "VHCCMorale.h"
#include "VHCCTeleport.h"
#include "VHCCTimeWarp.h"
#include "VHCCVolcano.h"
#include "VHCalamityTestSupport.h"
#include "VHComplexUnit.h"
#include "VHMap.h"
#include "VHTile.h"

using namespace VHCalamityTest;
using VHDbDataRoot::kFixtureCitizen;

namespace {

class VHCCUnitKindsTest : public ::testing::Test
{
protected:
    // The fixture map's tiles are of terrain 0, on which the citizens are let walk, so that the
    // placement searches find room.
    VHCCUnitKindsTest() { VHUnitTest::FixtureClasses::Get(kFixtureCitizen)->mCanMoveOn[0] = true; }

    VHComplexUnit* Citizen(long player, float x, float y)
    {
        return mScene.mWorld.Make(kFixtureCitizen, player, x, y);
    }
    void Ticks(long count)
    {
        for (long t = 0; t < count; ++t)
            mScene.Tick(100.0f);
    }

    CalamityScene mScene;
};

} // namespace

TEST_F(VHCCUnitKindsTest, AVolcanoRingOffTheMapEndsOnTheCentreTile)
{
    VHCCVolcano* const volcano = mScene.mTables.Class<VHCCVolcano>(kVolcano);
    ASSERT_NE(volcano, nullptr);
    const GE3DPoint centre(32.5f, 32.5f, 0.0f);
    GE3DPoint out;
    // Impacts 2 to 4 tiles away always land on the map: one pair of draws.
    long before = mScene.mSimulation.mDraws;
    volcano->GetRandomLocation(centre, out);
    EXPECT_EQ(mScene.mSimulation.mDraws - before, 2);
    const float dx = out.x - centre.x;
    const float dy = out.y - centre.y;
    EXPECT_LE(std::sqrt(dx * dx + dy * dy), 4.0f + 1e-3f);
    EXPECT_GE(std::sqrt(dx * dx + dy * dy), 2.0f - 1e-3f);
    // A ring far beyond the map: a bounded number of redraws, then the centre's tile.
    volcano->mNearest = 5000.0f;
    volcano->mFarthest = 6000.0f;
    before = mScene.mSimulation.mDraws;
    volcano->GetRandomLocation(centre, out);
    EXPECT_EQ(mScene.mSimulation.mDraws - before, 2 * kVHVolcanoRedraws);
    EXPECT_EQ(out.x, centre.x);
    EXPECT_EQ(out.y, centre.y);
    EXPECT_EQ(out.z, gWorld->GetMap()->GetTileAtLocation(32, 32)->mElevation);
}

TEST_F(VHCCUnitKindsTest, TheTeleportHoldsThenMovesItsCasterWithScaledHitPoints)
{
    struct Case
    {
        float factor;
        int64_t hitPoints;
    };
    const Case cases[] = {{0.5f, 50}, {0.004f, 1}};
    for (const Case& c : cases) {
        mScene.mTables.Class<VHCCTeleport>(kTeleport)->mHitPointFactor = c.factor;
        VHComplexUnit* const caster = Citizen(1, 25.5f, 25.5f);
        caster->SetHitPoints(100);
        ASSERT_TRUE(mScene.Manager().CreateLocationCalamity(kTeleport, caster->mUnitID, 40, 40, 1));
        ASSERT_EQ(mScene.ActiveCount(), 1);
        EXPECT_TRUE(caster->mDisabled);
        Ticks(5); // the depart effect's 500 ms
        EXPECT_EQ(caster->mTileX, kRTSOffMap);
        Ticks(5); // the life time less the delay
        EXPECT_NE(caster->mTileX, kRTSOffMap);
        EXPECT_LE(std::abs(caster->mTileX - 40), 3);
        EXPECT_LE(std::abs(caster->mTileY - 40), 3);
        EXPECT_EQ(caster->GetHitPoints(), c.hitPoints) << c.factor;
        Ticks(6);
        EXPECT_EQ(mScene.ActiveCount(), 0);
        EXPECT_FALSE(caster->mDisabled);
    }
}

TEST_F(VHCCUnitKindsTest, AShortTeleportHoldsAndMovesTheCasterInOneTick)
{
    VHCCTeleport* const teleport = mScene.mTables.Class<VHCCTeleport>(kTeleport);
    teleport->mLifeTime = 800.0f; // shorter than twice the 500 ms delay
    VHComplexUnit* const caster = Citizen(1, 25.5f, 25.5f);
    ASSERT_TRUE(mScene.Manager().CreateLocationCalamity(kTeleport, caster->mUnitID, 40, 40, 1));
    Ticks(4);
    EXPECT_EQ(caster->mTileX, 25);
    Ticks(1);
    EXPECT_LE(std::abs(caster->mTileX - 40), 3);
}

TEST_F(VHCCUnitKindsTest, MoraleCountsRiseOnceAfterTheDelayAndFallAtTheEnd)
{
    VHComplexUnit* const caster = Citizen(1, 25.5f, 25.5f);
    VHComplexUnit* const target = Citizen(1, 28.5f, 28.5f);
    VHCalamityManager& manager = mScene.Manager();
    ASSERT_TRUE(manager.CreateUnitCalamity(kMorale, caster->mUnitID, target->mUnitID, 1));
    ASSERT_TRUE(manager.CreateUnitCalamity(kMorale, caster->mUnitID, target->mUnitID, 1));
    Ticks(2);
    EXPECT_EQ(target->mMoraleBonus, 0); // the cast effect's 300 ms have not passed
    Ticks(2);
    EXPECT_EQ(target->mMoraleBonus, 2);
    EXPECT_EQ(target->mMoralePenalty, 0);
    Ticks(20);
    EXPECT_EQ(mScene.ActiveCount(), 0);
    EXPECT_EQ(target->mMoraleBonus, 0);

    // Stopped before its delay, a morale calamity leaves the counts as they were.
    ASSERT_TRUE(manager.CreateUnitCalamity(kMorale, caster->mUnitID, target->mUnitID, 1));
    Ticks(1);
    manager.DestroyCalamities();
    EXPECT_EQ(target->mMoraleBonus, 0);
}

TEST_F(VHCCUnitKindsTest, TheTimeWarpTakesItsTargetAwayAndBringsItHome)
{
    VHComplexUnit* const caster = Citizen(1, 25.5f, 25.5f);
    VHComplexUnit* const target = Citizen(2, 32.5f, 32.5f);
    VHCalamityManager& manager = mScene.Manager();
    ASSERT_TRUE(manager.CreateUnitCalamity(kTimeWarp, caster->mUnitID, target->mUnitID, 1));
    EXPECT_TRUE(target->mDisabled);
    Ticks(10); // the leave effect's 1000 ms
    EXPECT_EQ(target->mTileX, kRTSOffMap);
    Ticks(20); // back at the life time less that delay
    EXPECT_LE(std::abs(target->mTileX - 32), 1);
    EXPECT_LE(std::abs(target->mTileY - 32), 1);
    Ticks(11);
    EXPECT_EQ(mScene.ActiveCount(), 0);
    EXPECT_FALSE(target->mDisabled);
    EXPECT_FALSE(target->mHighlighted);
}

TEST_F(VHCCUnitKindsTest, ATimeWarpWhoseTargetDiesWhileAwayEndsOnTheNextUpdate)
{
    VHComplexUnit* const caster = Citizen(1, 25.5f, 25.5f);
    VHComplexUnit* const target = Citizen(2, 32.5f, 32.5f);
    ASSERT_TRUE(
        mScene.Manager().CreateUnitCalamity(kTimeWarp, caster->mUnitID, target->mUnitID, 1));
    Ticks(12);
    ASSERT_EQ(mScene.ActiveCount(), 1);
    target->SetHitPoints(0);
    Ticks(1);
    EXPECT_EQ(mScene.ActiveCount(), 0);
}

TEST_F(VHCCUnitKindsTest, AnAreaEffectStartsOnlyWithSourceAndCasterAndLandsAtTheEffectsEnd)
{
    VHCCAreaEffect* const area = mScene.mTables.Class<VHCCAreaEffect>(kAreaEffect);
    ASSERT_NE(area, nullptr);
    VHComplexUnit* const caster = Citizen(1, 25.5f, 25.5f);
    const uint64_t none = 0xFFFFFFFFu;
    VHCalamityManager& manager = mScene.Manager();
    // Without caster it is cast but does not start.
    EXPECT_TRUE(manager.CreateLocationCalamity(kAreaEffect, none, 32, 32, 0));
    EXPECT_EQ(mScene.ActiveCount(), 0);
    // Without source effect neither.
    VHGraphicEffect* const source = area->mSourceEffect;
    area->mSourceEffect = nullptr;
    EXPECT_TRUE(manager.CreateLocationCalamity(kAreaEffect, caster->mUnitID, 32, 32, 1));
    EXPECT_EQ(mScene.ActiveCount(), 0);
    area->mSourceEffect = source;
    ASSERT_TRUE(manager.CreateLocationCalamity(kAreaEffect, caster->mUnitID, 32, 32, 1));
    ASSERT_EQ(mScene.ActiveCount(), 1);
    VHCalamity* const calamity = mScene.Active(0);
    Ticks(5);
    EXPECT_FALSE(calamity->mBoolPlaceHolder1);
    Ticks(1); // the source effect's 600 ms
    EXPECT_TRUE(calamity->mBoolPlaceHolder1);
}

TEST_F(VHCCUnitKindsTest, TheStormHitsEnemiesOnTheStepThatPassesItsIntervalAndKeepsTheRest)
{
    // The storm is a unit of the data root's storm class.
    VHCCHurricane* const hurricane = mScene.mTables.Class<VHCCHurricane>(kHurricane);
    ASSERT_NE(hurricane, nullptr);
    ASSERT_EQ(hurricane->mUnitClassIndex, VHDbDataRoot::kFixtureStorm);
    VHUnitTest::UnitWorld& world = mScene.mWorld;
    VHUnitTest::SetStance(world.mPlayers[1], world.mPlayers[2], 2);
    VHUnitTest::SetStance(world.mPlayers[1], world.mPlayers[0], 2);
    VHComplexUnit* const caster = Citizen(1, 25.5f, 25.5f);
    VHComplexUnit* const enemy = Citizen(2, 32.5f, 32.5f);
    VHComplexUnit* const own = Citizen(1, 32.5f, 31.5f);
    VHComplexUnit* const nature = mScene.mWorld.Make(kFixtureCitizen, 0, 31.5f, 32.5f);
    const int64_t full = enemy->GetHitPoints();
    ASSERT_TRUE(mScene.Manager().CreateLocationCalamity(kHurricane, caster->mUnitID, 32, 32, 1));
    VHCalamity* const storm = mScene.Active(0);
    Ticks(3); // the start effect's 300 ms
    EXPECT_EQ(storm->GetTargetUnit(), nullptr);
    Ticks(1);
    ASSERT_NE(storm->GetTargetUnit(), nullptr);
    EXPECT_EQ(storm->GetTargetUnit()->mPlayer, world.mPlayers[1]);
    Ticks(1);
    EXPECT_EQ(enemy->GetHitPoints(), full);
    Ticks(1); // 300 ms toward a 250 ms interval: one step, 50 ms kept
    EXPECT_EQ(enemy->GetHitPoints(), full - 7);
    EXPECT_EQ(storm->mIntPlaceHolder1, 50);
    EXPECT_EQ(own->GetHitPoints(), full);
    EXPECT_EQ(nature->GetHitPoints(), full);
    // At the life time the storm is killed with the calamity.
    VHUnit* const unit = storm->GetTargetUnit();
    unit->Reference();
    Ticks(30);
    EXPECT_EQ(mScene.ActiveCount(), 0);
    EXPECT_LT(unit->GetHitPoints(), 1);
    unit->Release();
}

TEST_F(VHCCUnitKindsTest, AUnitOnAVolcanoSiteGoesToTheNearestFreeRingTile)
{
    // A site of footprint 3 at tile (32, 32) spans 31..33 both ways; the ring is sorted by the
    // squared distance from the tile (33, 31), so a unit goes to a ring tile beside that corner.
    VHUnitClass* const site = VHUnitTest::FixtureClasses::Get(VHDbDataRoot::kFixtureFarm);
    ASSERT_EQ(site->mTileSize, 3);
    VHComplexUnit* const first = Citizen(2, 32.5f, 32.5f);
    VHComplexUnit* const second = Citizen(2, 31.5f, 33.5f);
    VHCCVolcano::ClearSite(site, 32, 32);
    for (VHComplexUnit* const unit : {first, second}) {
        const bool inside =
            unit->mTileX >= 31 && unit->mTileX <= 33 && unit->mTileY >= 31 && unit->mTileY <= 33;
        EXPECT_FALSE(inside) << unit->mTileX << ", " << unit->mTileY;
        const int64_t dx = unit->mTileX - 33;
        const int64_t dy = unit->mTileY - 31;
        EXPECT_LE(dx * dx + dy * dy, 2) << unit->mTileX << ", " << unit->mTileY;
    }
    // Two units never take one tile.
    EXPECT_FALSE(first->mTileX == second->mTileX && first->mTileY == second->mTileY);
}
