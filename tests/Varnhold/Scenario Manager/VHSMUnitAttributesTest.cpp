/*
 * Checks how numbered unit attributes are read, changed on one unit and changed for a player's
 * whole class. Reads and single-unit changes combine the unit's own state with its player's
 * upgrade and the base class, so PartsOf ties these three together before a test sets their
 * fields. Class changes go to the upgrade and, once the manager's pending replay is done, leave
 * records that can be applied again to a restored game.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "VHComplexUnit.h"
#include "VHDbDataRoot.h"
#include "VHSMEffect.h"
#include "VHSMObject.h"
#include "VHSMTestWorld.h"
#include "VHSMUnitAttributes.h"
#include "VHUnitClass.h"
#include "VHUnitClassUpgrade.h"
#include "VHUnitGoal.h"
#include "VHUnitTestSupport.h"

namespace {

using VHSMTest::ScenarioWorld;

struct Parts
{
    VHComplexUnit* mUnit;
    VHUnitClass* mClass;
    VHUnitClassUpgrade* mUpgrade;
};

// Points the unit at its player's upgrade for its class, so that values set on the upgrade are the
// ones the attribute code meets through the unit. The unit must already have a player and a class.
Parts PartsOf(ScenarioWorld& world, VHComplexUnit* unit)
{
    VHUnitClassUpgrade* const upgrade =
        unit->mPlayer->GetUnitClassUpgrade(static_cast<long>(unit->mUnitClass->mUnitType));
    unit->mPlayerUnitClass = upgrade;
    (void)world;
    return {unit, unit->mUnitClass, upgrade};
}

} // namespace

TEST(VHSMUnitAttributesTest, AttributesReadAbsoluteAndInPercent)
{
    struct Case
    {
        const char* mName;
        unsigned long mAttribute;
        std::function<void(Parts&)> mSetUp;
        long mAbsolute;
        long mPercent;
    };
    const Case cases[] = {
        {"hit points", 0,
         [](Parts& p) {
             // 50 of 200 hit points is 25 percent.
             p.mUnit->mHitPoints = 50;
             p.mUpgrade->mHitPoints = 200;
         },
         50, 25},
        {"hit points of a zero upgrade", 0,
         [](Parts& p) {
             p.mUnit->mHitPoints = 50;
             // With nothing to divide by, the percentage is 100.
             p.mUpgrade->mHitPoints = 0;
         },
         50, 100},
        {"stone of a wood unit", 2,
         [](Parts& p) {
             // The unit carries another resource, so its 40 count for nothing here. Asked for
             // wood, the same load gives 40, or 50 percent of the 80 it can carry.
             p.mUnit->mResourceType = 3;
             p.mUnit->mResourceAmount = 40;
             p.mUpgrade->mCarryAmount = 80;
         },
         0, 0},
        {"wood of a wood unit", 4,
         [](Parts& p) {
             p.mUnit->mResourceType = 3;
             p.mUnit->mResourceAmount = 40;
             p.mUpgrade->mCarryAmount = 80;
         },
         40, 50},
        {"flight time", 7,
         [](Parts& p) {
             // Stored in milliseconds but reported in seconds: 90 of 120, or 75 percent.
             p.mUnit->mFlightTime = 90000;
             p.mUpgrade->mFlightTime = 120000;
         },
         90, 75},
        {"garrison", 9,
         [](Parts& p) {
             p.mUnit->mGarrisonCount = 3;
             p.mClass->mGarrisonCapacity = 12;
         },
         3, 25},
        {"construction complete", 16, [](Parts& p) { p.mUnit->mIsComplete = true; }, 1, 1},
        {"arrow armour +", 21,
         [](Parts& p) {
             // A "+" attribute is the upgrade minus the class: 7 - 4 = 3, which is 75 percent of
             // 4. The 9 in the neighbouring armour slot would show up if the wrong one were read.
             p.mUpgrade->mArmor[1] = 7.0f;
             p.mClass->mArmor[1] = 4;
             p.mUpgrade->mArmor[2] = 9.0f;
         },
         3, 75},
        {"pierce armour +", 22,
         [](Parts& p) {
             p.mUpgrade->mArmor[2] = 9.0f;
             p.mClass->mArmor[2] = 3;
             p.mUpgrade->mArmor[1] = 1.0f;
         },
         6, 200},
        {"attack +", 27,
         [](Parts& p) {
             p.mUpgrade->mAttack = 30.0f;
             p.mClass->mAttack = 25;
         },
         5, 20},
        {"flight time +", 29,
         [](Parts& p) {
             p.mUpgrade->mFlightTime = 150000;
             p.mClass->mFlightTime = 120000;
         },
         30, 25},
        {"velocity +", 38,
         [](Parts& p) {
             // The gain of 0.5 is reported as 10, a scale of 20, and is 50 percent of the class's
             // 1.0.
             p.mUpgrade->mMaxVelocity = 1.5f;
             p.mClass->mMaxVelocity = 1.0f;
         },
         10, 50},
        {"velocity + of a still class", 38,
         [](Parts& p) {
             // The gain of 1.0 scales to 20; a class velocity of zero gives 100 percent instead of
             // a division.
             p.mUpgrade->mMaxVelocity = 1.0f;
             p.mClass->mMaxVelocity = 0.0f;
         },
         20, 100},
        {"total attack", 49,
         [](Parts& p) {
             // A total is the upgrade's full value, not the gain, so 30 against the class's 25 is
             // 120 percent.
             p.mUpgrade->mAttack = 30.0f;
             p.mClass->mAttack = 25;
         },
         30, 120},
        {"total objects carried, none", 53,
         [](Parts& p) {
             // A carry limit of zero falls back to the class's garrison capacity.
             p.mUpgrade->mMaxObjectCarry = 0;
             p.mClass->mGarrisonCapacity = 6;
         },
         6, 100},
        {"total tile size", 66, [](Parts& p) { p.mClass->mTileSize = 2; }, 2, 100},
        {"total can enter land transports", 70,
         [](Parts& p) { p.mClass->mCanEnterLandTransports = true; }, 1, 100},
        {"beyond the list", 75, [](Parts&) {}, 0, 0},
    };
    for (const Case& c : cases) {
        // A new world per case keeps the class and upgrade values set by one case out of the next.
        ScenarioWorld world;
        Parts parts = PartsOf(world, world.mSpearmen[0]);
        c.mSetUp(parts);
        EXPECT_EQ(VHSMGetUnitAttribute(c.mAttribute, false, parts.mUnit), c.mAbsolute) << c.mName;
        EXPECT_EQ(VHSMGetUnitAttribute(c.mAttribute, true, parts.mUnit), c.mPercent) << c.mName;
        VHSMObject object;
        EXPECT_EQ(object.GetUnitAttribute(c.mAttribute, false, parts.mUnit, 0, 0), c.mAbsolute);
    }
    EXPECT_EQ(VHSMGetUnitAttribute(0, false, nullptr), 0);
}

TEST(VHSMUnitAttributesTest, ChangingAUnitAddsSubtractsOrSetsAndKillsAtZeroHitPoints)
{
    ScenarioWorld world;
    Parts p = PartsOf(world, world.mSpearmen[0]);
    p.mUnit->mHitPoints = 30;
    p.mUpgrade->mHitPoints = 200;
    VHChangeUnit(0, false, p.mUnit, 5, 0, false, kVHSMChangeAdd);
    EXPECT_EQ(p.mUnit->mHitPoints, 35);
    // The percentage is taken of the upgrade's 200, not of the current 35: 10 percent is 20,
    // leaving 15.
    VHChangeUnit(0, true, p.mUnit, 10, 0, false, kVHSMChangeSubtract);
    EXPECT_EQ(p.mUnit->mHitPoints, 15);
    // A negative amount is stored as 0.
    VHChangeUnit(10, false, p.mUnit, -4, 0, false, kVHSMChangeSet);
    EXPECT_EQ(p.mUnit->mAmmunition, 0);
    VHChangeUnit(7, false, p.mUnit, 12, 0, false, kVHSMChangeSet);
    EXPECT_EQ(p.mUnit->mFlightTime, 12000);
    // Setting a resource attribute also switches what the unit carries, so the type becomes 2
    // along with the amount of 70.
    VHChangeUnit(5, false, p.mUnit, 70, 0, false, kVHSMChangeSet);
    EXPECT_EQ(p.mUnit->mResourceType, 2);
    EXPECT_EQ(p.mUnit->mResourceAmount, 70);
    // Ids past the unit's own attributes change nothing.
    VHChangeUnit(27, false, p.mUnit, 70, 0, false, kVHSMChangeSet);
    VHChangeUnit(0, false, p.mUnit, 0, 0, false, kVHSMChangeSet);
    EXPECT_EQ(p.mUnit->mHitPoints, 0);
}

TEST(VHSMUnitAttributesTest, AGarrisonIsKeptWithinItsCapacityAndAFullOneStartsLoading)
{
    ScenarioWorld world;
    Parts p = PartsOf(world, world.mHouse);
    p.mClass->mGarrisonCapacity = 5;
    p.mUnit->mGarrisonCount = 3;
    // 3 - 5 stops at 0, and the 9 added next stops at the capacity of 5, where the loading goal
    // begins.
    VHChangeUnit(9, false, p.mUnit, 5, 0, false, kVHSMChangeSubtract);
    EXPECT_EQ(p.mUnit->mGarrisonCount, 0);
    VHChangeUnit(9, false, p.mUnit, 9, 0, false, kVHSMChangeAdd);
    EXPECT_EQ(p.mUnit->mGarrisonCount, 5);
    ASSERT_NE(p.mUnit->mCurrentGoal, nullptr);
    EXPECT_EQ(p.mUnit->mCurrentGoal->GetKind(), kVHGoalLoadGarrison);
}

TEST(VHSMUnitAttributesTest, RandomAmountsAreDrawnInsideOrOutsideTheRange)
{
    ScenarioWorld world;
    Parts p = PartsOf(world, world.mSpearmen[1]);
    // With 100 hit points a percentage equals the points it stands for, so the bounds below can be
    // read directly.
    p.mUpgrade->mHitPoints = 100;
    for (int i = 0; i < 20; ++i) {
        const long before = world.Draws();
        VHChangeUnit(0, true, p.mUnit, 10, 20, false, kVHSMChangeSet);
        EXPECT_EQ(world.Draws(), before + 1);
        EXPECT_GE(p.mUnit->mHitPoints, 10);
        EXPECT_LE(p.mUnit->mHitPoints, 20);
        VHChangeUnit(0, true, p.mUnit, 10, 20, true, kVHSMChangeSet);
        // The range inside costs one draw and the one outside two more, hence three since the
        // start of the pass. These counts matter to anything that relies on the sequence of draws.
        EXPECT_EQ(world.Draws(), before + 3);
        const long hp = static_cast<long>(p.mUnit->mHitPoints);
        // Outside 10 to 20 leaves 1 to 9 and 21 to 100; zero is not among the results.
        EXPECT_TRUE((hp >= 1 && hp < 10) || (hp > 20 && hp <= 100)) << hp;
        p.mUnit->mHitPoints = 50;
    }
}

TEST(VHSMUnitAttributesTest, ClassChangesAreClampedAndRecordedForTheReplay)
{
    ScenarioWorld world;
    VHScenarioManager& m = world.Manager();
    Parts p = PartsOf(world, world.mSpearmen[0]);
    p.mClass->mAttack = 25;
    p.mUpgrade->mAttack = 25.0f;
    p.mUpgrade->mHitPoints = 10;
    // While the replay is pending nothing is recorded.
    VHModifyUnitAttribute(27, true, world.Player(1), p.mUpgrade, 20, 0);
    EXPECT_FLOAT_EQ(p.mUpgrade->mAttack, 30.0f);
    EXPECT_TRUE(m.mReplayEffects.empty());
    m.ApplyPendingEffects();
    // The last argument is the mode, 0 to add and 1 to subtract. 10 - 50 is held at 1 for hit
    // points, while armour below stops at 0.
    VHModifyUnitAttribute(33, false, world.Player(1), p.mUpgrade, 50, 1);
    EXPECT_EQ(p.mUpgrade->mHitPoints, 1);
    VHModifyUnitAttribute(29, false, world.Player(1), p.mUpgrade, 3, 0);
    p.mUpgrade->mArmor[2] = 4.0f;
    VHModifyUnitAttribute(22, false, world.Player(1), p.mUpgrade, 6, 1);
    EXPECT_FLOAT_EQ(p.mUpgrade->mArmor[2], 0.0f);
    ASSERT_EQ(m.mReplayEffects.size(), 3u);
    const VHSMEffect& record = *m.mReplayEffects[0];
    EXPECT_EQ(record.mType, kVHSMEffectObject);
    EXPECT_EQ(record.mObjectAction, kVHSMObjectUnitAttribute);
    EXPECT_EQ(record.mUnitAttribute, 33u);
    // The record keeps the requested 50, not the 9 actually taken off, so a replay on other values
    // can give a different result.
    EXPECT_EQ(record.mAttributeValue, 50u);
    EXPECT_EQ(record.mChangeMode, 1u);
    EXPECT_EQ(record.mAttributePlayer, 1);
    EXPECT_EQ(record.mAttributeClass, static_cast<uint64_t>(p.mClass->mUnitType));
    EXPECT_FALSE(record.mUsePercent);
    EXPECT_EQ(m.mReplayEffects[1]->mAttributeValue, 3u);
    // A restored game replays the records once, and does not record them a second time.
    const int64_t flight = p.mUpgrade->mFlightTime;
    // Far enough above 50 that the replayed subtraction is not clamped: 80 - 50 = 30.
    p.mUpgrade->mHitPoints = 80;
    // Puts the manager back in the pending state, where changes are applied without being
    // recorded; otherwise the three records would become six.
    m.mReplayPending = true;
    m.ApplyPendingEffects();
    EXPECT_EQ(p.mUpgrade->mHitPoints, 30);
    // The recorded 3 is in seconds, so the stored time grows by 3000 milliseconds.
    EXPECT_EQ(p.mUpgrade->mFlightTime, flight + 3000);
    EXPECT_EQ(m.mReplayEffects.size(), 3u);
    // No upgrade: nothing.
    VHModifyUnitAttribute(27, false, world.Player(1), nullptr, 5, 0);
    EXPECT_EQ(m.mReplayEffects.size(), 3u);
}
