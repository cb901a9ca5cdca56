/*
 * Runs economy orders in an OrderWorld and checks the goals the selected units end up with. A test
 * places units, selects some for player 1 and runs a message that names its target by id;
 * LastOrder then gives a unit's goal, or null when it got none. The accepted orders leave a group
 * at the back of mActiveGroups and add one to Draws(), while the refused gather and heal orders
 * draw nothing. Selection order matters: farms are handed out in it, and the building at its head
 * decides a replanting.
 */
#include "VHMEconomyOrders.h"

#include <gtest/gtest.h>

#include <vector>

#include "VHMMovementOrders.h"
#include "VHOrderTestSupport.h"
#include "VHUGGather.h"
#include "VHUGHealUnit.h"
#include "VHUGLocation.h"
#include "VHUnitSet.h"
#include "VHUnitSetManager.h"

using VHDbDataRoot::kFixtureCitizen;
using VHDbDataRoot::kFixtureDropFarm;
using VHDbDataRoot::kFixtureFarm;
using VHDbDataRoot::kFixtureGoldMine;
using VHDbDataRoot::kFixtureHouse;
using VHDbDataRoot::kFixturePriest;
using VHDbDataRoot::kFixtureSoldier;
using VHOrderTest::LastOrder;
using VHOrderTest::OrderWorld;

namespace {

class VHMEconomyOrdersTest : public ::testing::Test
{
protected:
    VHComplexUnit* Citizen(long x, long y) { return mWorld.Unit(kFixtureCitizen, 1, x, y); }

    OrderWorld mWorld;
};

TEST_F(VHMEconomyOrdersTest, GatherersGoToAResourceThatHoldsSomething)
{
    VHComplexUnit* const a = Citizen(3, 3);
    VHComplexUnit* const b = Citizen(4, 3);
    VHUnit* const mine = mWorld.Simple(kFixtureGoldMine, 0, 10, 10);
    mWorld.Select(1, {a, b});
    // An empty resource turns down the order as a whole, before a goal is given or anything is
    // drawn.
    mine->mResourceAmount = 0;
    VHMGatherResource exhausted(OrderWorld::Id(mine), 0);
    mWorld.Run(exhausted);
    EXPECT_EQ(LastOrder(a), nullptr);
    EXPECT_EQ(mWorld.Draws(), 0);
    mine->mResourceAmount = 400;
    VHMGatherResource gather(OrderWorld::Id(mine), 0);
    mWorld.Run(gather);
    for (VHComplexUnit* const unit : {a, b}) {
        ASSERT_NE(LastOrder(unit), nullptr);
        // The kind is checked before the cast, as static_cast would not notice a goal of another
        // type.
        ASSERT_EQ(LastOrder(unit)->GetKind(), kVHGoalGather);
        EXPECT_EQ(static_cast<VHUGGather*>(LastOrder(unit))->GetResource(), mine);
    }
    ASSERT_EQ(mWorld.Player(1)->mActiveGroups.size(), 1u);
    EXPECT_EQ(mWorld.Player(1)->mActiveGroups[0]->mAction, 4004);
    // One draw serves the whole order; a draw for each citizen would make 2.
    EXPECT_EQ(mWorld.Draws(), 1);
}

TEST_F(VHMEconomyOrdersTest, RepairOrdersNowOrQueueTheTargetAsABuildTarget)
{
    VHComplexUnit* const a = Citizen(3, 3);
    VHComplexUnit* const b = Citizen(4, 3);
    VHComplexUnit* const house = mWorld.Unit(kFixtureHouse, 1, 8, 8);
    mWorld.Select(1, {a, b});
    // The last argument picks the path: 1 puts the house in each unit's mBuildTargets, 0 orders
    // the repair at once.
    VHMRepairUnit queued(OrderWorld::Id(house), 1);
    mWorld.Run(queued);
    for (VHComplexUnit* const unit : {a, b}) {
        ASSERT_EQ(unit->mBuildTargets.size(), 1u);
        EXPECT_EQ(unit->mBuildTargets.front(), house);
    }
    const VHActiveGroup* const group = mWorld.Player(1)->mActiveGroups.back();
    EXPECT_EQ(group->mUnits, (std::vector<VHComplexUnit*>{a, b}));
    EXPECT_EQ(mWorld.Draws(), 1);
    // Runs on top of the queued order: the house stays at the front of mBuildTargets, and the
    // units now belong to the newest group.
    VHMRepairUnit now(OrderWorld::Id(house), 0);
    mWorld.Run(now);
    for (VHComplexUnit* const unit : {a, b}) {
        EXPECT_EQ(unit->mBuildTargets.front(), house);
        EXPECT_EQ(unit->mActiveGroup, mWorld.Player(1)->mActiveGroups.back());
    }
}

TEST_F(VHMEconomyOrdersTest, SmartFarmersTakeTheNearestFreeFarmsAndTheRestServeTheSite)
{
    VHComplexUnit* const site = mWorld.Unit(kFixtureDropFarm, 1, 12, 12);
    // Farm places around the site: (10, 14), (12, 14), (14, 14).
    VHComplexUnit* const farms[] = {mWorld.Unit(kFixtureFarm, 1, 10, 14),
                                    mWorld.Unit(kFixtureFarm, 1, 12, 14),
                                    mWorld.Unit(kFixtureFarm, 1, 14, 14)};
    // In squared tiles, the citizen at (15, 16) is 1 + 4 = 5 from the farm at (14, 14) and 9 + 4 =
    // 13 from (12, 14), so it takes farms[2]. The one at (9, 16) is 5 from (10, 14), and the third
    // gets the middle farm. That leaves none for the last two.
    VHComplexUnit* const citizens[] = {Citizen(15, 16), Citizen(9, 16), Citizen(12, 17),
                                       Citizen(3, 3), Citizen(4, 3)};
    VHComplexUnit* const soldier = mWorld.Unit(kFixtureSoldier, 1, 5, 5);
    // The fourth citizen carries food the site takes; the fifth carries nothing.
    citizens[3]->mResourceType = 2;
    citizens[3]->mResourceAmount = 5;
    // The soldier stands between citizens in the selection, so passing it over must not disturb
    // who picks next.
    mWorld.Select(1, {citizens[0], soldier, citizens[1], citizens[2], citizens[3], citizens[4]});
    VHMSmartFarmers order(OrderWorld::Id(site), 1);
    mWorld.Run(order);

    // Each farmless citizen in turn takes the remaining farm nearest to its own tile.
    const VHComplexUnit* const taken[] = {farms[2], farms[0], farms[1]};
    for (long i = 0; i < 3; ++i) {
        VHUnitGoal* const goal = LastOrder(citizens[i]);
        ASSERT_NE(goal, nullptr) << i;
        ASSERT_EQ(goal->GetKind(), kVHGoalGather) << i;
        EXPECT_EQ(static_cast<VHUGGather*>(goal)->GetResource(), taken[i]) << i;
    }
    ASSERT_NE(LastOrder(citizens[3]), nullptr);
    ASSERT_NE(LastOrder(citizens[4]), nullptr);
    // The expectation is read from the site itself: if it takes resource 2 from this citizen the
    // goal is a gather, otherwise a walk like the fifth citizen's.
    const bool sitetakes = site->CanTake(citizens[3], 2);
    EXPECT_EQ(LastOrder(citizens[3])->GetKind(), sitetakes ? kVHGoalGather : kVHGoalLocation);
    ASSERT_EQ(LastOrder(citizens[4])->GetKind(), kVHGoalLocation);
    const VHUGLocation* const walk = static_cast<VHUGLocation*>(LastOrder(citizens[4]));
    EXPECT_EQ(walk->mLocation.x, OrderWorld::At(12.0f));
    EXPECT_EQ(walk->mLocation.y, OrderWorld::At(12.0f));
    EXPECT_TRUE(walk->mForcedMove);
    // The soldier is no citizen; the group is handed out at once.
    EXPECT_EQ(LastOrder(soldier), nullptr);
    VHActiveGroup* const group = mWorld.Player(1)->mActiveGroups.back();
    // Six units were selected and the soldier is left out, which makes 5. The goals sit on the
    // citizens themselves, so the group carries none.
    EXPECT_EQ(group->GetNumUnits(), 5);
    EXPECT_TRUE(group->mIsFinished);
    EXPECT_EQ(group->GetGoal(), nullptr);
    EXPECT_EQ(mWorld.Draws(), 1);
}

TEST_F(VHMEconomyOrdersTest, HealingNeedsAnActingPatient)
{
    VHComplexUnit* const priest = mWorld.Unit(kFixturePriest, 1, 3, 3);
    VHComplexUnit* const patient = mWorld.Unit(kFixtureSoldier, 1, 6, 3);
    // The priest heals the soldiers, and the soldier is hurt.
    VHOrderTest::HurtForHealer(priest, patient, kFixtureSoldier);
    VHUnit* const mine = mWorld.Simple(kFixtureGoldMine, 0, 10, 10);
    mWorld.Select(1, {priest});
    VHMHealUnit nothing(OrderWorld::Id(mine));
    mWorld.Run(nothing);
    EXPECT_EQ(LastOrder(priest), nullptr);
    EXPECT_EQ(mWorld.Draws(), 0);
    VHMHealUnit heal(OrderWorld::Id(patient));
    mWorld.Run(heal);
    ASSERT_NE(LastOrder(priest), nullptr);
    EXPECT_EQ(LastOrder(priest)->GetKind(), kVHGoalHealUnit);
    EXPECT_EQ(LastOrder(priest)->GetTargetUnit(), patient);
    EXPECT_EQ(mWorld.Player(1)->mActiveGroups.back()->mAction, kVHActionHeal);
    EXPECT_EQ(mWorld.Draws(), 1);
    // The manager is a global that outlives mWorld, so it is emptied before another test uses it.
    gUnitSetManager.Clear();
}

TEST_F(VHMEconomyOrdersTest, ReplantingNeedsAFoodDropSite)
{
    VHComplexUnit* const house = mWorld.Unit(kFixtureHouse, 1, 8, 8);
    VHComplexUnit* const site = mWorld.Unit(kFixtureDropFarm, 1, 12, 12);
    EXPECT_FALSE(VHIsFoodDropSite(house));
    EXPECT_TRUE(VHIsFoodDropSite(site));
    // A selection led by another building replants nothing, whatever follows it.
    mWorld.Select(1, {house, site});
    // Replanting would add farms to the world, so an unchanged count shows that none was placed.
    const size_t units = mWorld.mWorld.Sorted().size();
    VHMReplantFarms selection;
    // With this value the message names no single building and works on the sender's selection.
    selection.mTargetID = kVHMAllBits;
    mWorld.Run(selection);
    VHMReplantFarms byHouse(OrderWorld::Id(house));
    mWorld.Run(byHouse);
    EXPECT_EQ(mWorld.mWorld.Sorted().size(), units);
}

} // namespace
