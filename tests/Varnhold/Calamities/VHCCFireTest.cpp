/*
 * Sets units alight through the calamity manager and follows the fire by ticks of 100 ms: the
 * first hit, the burning, the spread and the end. The scene registers a fire class built from a
 * data row, and that row supplies the radius, chance, spread time and unit set the tests rely on.
 * State is read from the units' calamity flags and hit points, the contagion helpers and the
 * simulation's count of draws.
 */
#include "VHCCFire.h"

#include <gtest/gtest.h>

#include "VHCalamityManager.h"
#include "VHContagionHelper.h"
#include "VHContagionTestSupport.h"
#include "VHFireFunctor.h"
#include "VHUnitClassUpgrade.h"

using namespace VHContagionTest;
using VHDbDataRoot::kFixtureCitizen;
using VHDbDataRoot::kFixtureSwordsman;

namespace {

// The fire class at its row of the calamity manager (which owns it and its calamities).
class FireScene : public Scene
{
public:
    explicit FireScene(const VHCalamityData& row = FireRow())
    {
        mFire = new VHCCFire();
        mFire->Initialize(&row);
        // From here on the manager owns the class, so the scene keeps a plain pointer and does not
        // delete it.
        VHCalamityManager::Get().SetCalamityClass(kVHCalamityFire, mFire);
    }
    // This body runs before the base scene is torn down, so the fires end while their units and
    // world still exist.
    ~FireScene() { VHCalamityManager::Get().DestroyCalamityClasses(false); }

    VHCalamity* Ignite(VHUnit* target)
    {
        // Ignites without a caster and on behalf of player 2, who is credited with the damage. The
        // new fire is the last one in the manager's list.
        EXPECT_TRUE(VHCalamityManager::Get().CreateUnitCalamity(kVHCalamityFire, 0xFFFFFFFFu,
                                                                target->mUnitID, 2));
        return VHCalamityManager::Get().GetCalamities().back();
    }

    VHCCFire* mFire;
};

} // namespace

TEST(VHCCFireTest, TheRowGivesTheRulesAndTheHitKind)
{
    VHCalamityData row = FireRow();
    row.mIsBlockedByImmunity = 1;
    FireScene scene(row);
    EXPECT_EQ(scene.mFire->mCalamityFlag, kVHCalamityFlagFire);
    EXPECT_EQ(scene.mFire->GetTargetKind(), kVHCalamityTargetUnit);
    const VHContagionFunctor* const rules = scene.mFire->GetContagionFunctor();
    ASSERT_NE(rules, nullptr);
    // A spread time of 1000 is in milliseconds, and a chance of 1 makes the outcome of the spread
    // test certain although it draws.
    EXPECT_EQ(rules->GetRadius(), 3.0f);
    EXPECT_EQ(rules->GetChance(), 1.0f);
    EXPECT_EQ(rules->GetSpreadTime(), 1000u);
    EXPECT_EQ(rules->GetUnitSet(), kSetAll);
    // No start effect for an id of 0 or less; the burn effect of a missing row is none.
    EXPECT_EQ(scene.mFire->GetStartEffect(), nullptr);
}

TEST(VHCCFireTest, TheTargetCatchesFireAtOnceAndTheFireGoesOutWithItsLifeTime)
{
    FireScene scene;
    VHComplexUnit* const target = scene.Make(kFixtureSwordsman, 1, 5.5f, 5.5f);
    // The maximum is raised together with the current hit points, so that half of them is a round
    // 500.
    target->GetUpgrade()->mHitPoints = 1000;
    target->mHitPoints = 1000;
    VHCalamity* const fire = scene.Ignite(target);
    EXPECT_EQ(fire->mIntPlaceHolder1, 1);
    EXPECT_TRUE(target->HasCalamityFlag(kVHCalamityFlagFire));
    // A burning unit cannot be deleted by its owner. When the fire ends, the setting comes back
    // from the unit's class.
    EXPECT_FALSE(target->mDeletable);
    // Half of its 1000 hit points, to player 2's account.
    EXPECT_EQ(target->mHitPoints, 500);
    ASSERT_EQ(scene.Player(1)->mDamage.size(), 1u);
    // 10 seconds of 100 ms ticks: the manager ends it on the 100th, and the target goes out.
    for (int tick = 0; tick < 99; ++tick)
        VHCalamityManager::Get().Update(100.0f);
    // After 99 ticks, 9.9 seconds have passed and the fire is still burning.
    EXPECT_EQ(VHCalamityManager::Get().GetCalamities().size(), 1u);
    VHCalamityManager::Get().Update(100.0f);
    EXPECT_TRUE(VHCalamityManager::Get().GetCalamities().empty());
    // Ten seconds of burning at 10 a second.
    EXPECT_EQ(target->mHitPoints, 400);
    EXPECT_FALSE(target->HasCalamityFlag(kVHCalamityFlagFire));
    EXPECT_EQ(target->mDeletable, target->mUnitClass->mIsDeletable);
    EXPECT_TRUE(scene.Contagion().GetHelpers().empty());
}

TEST(VHCCFireTest, FireSpreadsToFriendsOnTheEleventhTickButNotToEnemies)
{
    FireScene scene;
    VHComplexUnit* const target = scene.Make(kFixtureSwordsman, 1, 5.5f, 5.5f);
    VHComplexUnit* const friendUnit = scene.Make(kFixtureCitizen, 1, 6.5f, 5.5f);
    VHComplexUnit* const enemy = scene.Make(kFixtureCitizen, 2, 5.5f, 6.5f);
    // Friend and enemy both stand 1 tile from the target, within the radius of 3, so the owner's
    // stance is what keeps the enemy from burning.
    scene.Player(2)->mDiplomaticStance[1] = 1;
    scene.Ignite(target);
    // Read after the ignition, so only the draws of the spread are counted.
    const long drawsBefore = scene.mSimulation.mDraws;
    for (int tick = 0; tick < 10; ++tick)
        VHCalamityManager::Get().Update(100.0f);
    // Ten ticks make exactly 1000 ms, which does not yet pass the spread time; the eleventh does.
    EXPECT_FALSE(friendUnit->HasCalamityFlag(kVHCalamityFlagFire));
    EXPECT_EQ(scene.mSimulation.mDraws, drawsBefore);
    VHCalamityManager::Get().Update(100.0f);
    EXPECT_TRUE(friendUnit->HasCalamityFlag(kVHCalamityFlagFire));
    EXPECT_FALSE(enemy->HasCalamityFlag(kVHCalamityFlagFire));
    // The target and its friend drew; the enemy never did.
    EXPECT_EQ(scene.mSimulation.mDraws, drawsBefore + 2);
}

TEST(VHCCFireTest, AUnitOutsideTheUnitSetCannotBeSetAlight)
{
    // The row limits the fire to swordsmen. The swordsman is the counter-check that the refusal
    // comes from the unit set, as both units belong to player 1 and are tested on their own tiles.
    FireScene scene(FireRow(kSetSwordsmen));
    VHComplexUnit* const swordsman = scene.Make(kFixtureSwordsman, 1, 5.5f, 5.5f);
    VHComplexUnit* const citizen = scene.Make(kFixtureCitizen, 1, 8.5f, 8.5f);
    EXPECT_EQ(scene.mFire->CanCast(swordsman, scene.Tile(5), scene.Tile(5), true), kVHCastAllowed);
    EXPECT_EQ(scene.mFire->CanCast(citizen, scene.Tile(8), scene.Tile(8), true), kVHCastRefused);
}
