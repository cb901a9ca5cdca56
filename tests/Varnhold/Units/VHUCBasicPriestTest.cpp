// Priests: the conversion cost, who may be converted, the timing and chance of the rolls, the entry
// work of the conversion action, the priest conditions, power, the area form of a conversion and a
// scripted conversion that runs the same way twice.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "VHPriestTestSupport.h"
#include "VHUCLandPriest.h"

using namespace VHPriestTest;
using namespace VHDbDataRoot;

namespace {

// Priest rules are checked in a small world with player 1's priests near player 2's units, mostly
// by calling the priest class directly. StartConverting sets up a conversion, Tick moves the clock
// and UpdateConversion does the work of one tick. The results are read from the units and from
// what the world records: draws made, units swapped, events sent and effects destroyed. gtest
// makes a new fixture object for each TEST_F, so mFix starts fresh there; the plain TESTs build a
// PriestWorld per case or per run, which keeps one case's changes out of the next.
class PriestTest : public ::testing::Test
{
protected:
    PriestWorld mFix;
};

TEST_F(PriestTest, ConversionCostIsTheSmallerOfTheCapAndThePowerAndNeverNegative)
{
    // With the cap of 100 in the table, 50 costs 50, 150 costs 100 and -5 costs 0. Without the cap
    // entry, 150 costs the full 150.
    struct Case
    {
        int64_t upgradePower;
        bool capped;
        int64_t cost;
    } cases[] = {{50, true, 50}, {150, true, 100}, {-5, true, 0}, {150, false, 150}};
    VHComplexUnit* const priest = mFix.Priest(1, 13.5f, 13.5f);
    for (const Case& c : cases) {
        priest->mPlayerUnitClass->mPower = c.upgradePower;
        // Shrinking the table to this index cuts off the cap entry and whatever follows it.
        // Nothing in the loop puts it back, so the uncapped case has to stay last.
        if (!c.capped)
            gWorldTable.mEntries.resize(kVHConversionCostEntry);
        EXPECT_EQ(VHUCBasicPriest::GetConversionCost(priest), c.cost) << c.upgradePower;
    }
}

// The rows run twice, with mods that give no answer (-1) and with mods that say yes (1). The first
// run checks the rules themselves; the second shows which refusals a mod can overturn. Ownership,
// stance, a conversion rate of 0 and immunity are decided before the mods are asked, so a yes
// changes nothing there.
TEST(PriestRulesTest, CanConvertRefusesByTheRulesAndTheModsDecideOnlyAfterTheFirstStep)
{
    struct Case
    {
        const char* name;
        std::function<VHComplexUnit*(PriestWorld&, VHComplexUnit* priest, VHComplexUnit* target)>
            change; // returns the unit to convert
        bool result;
        // The value expected in CanConvert's out parameter; it is true only when the protecting
        // effect is what stops the conversion.
        bool protectedFlag;
        // Whether the case gets past the first step. It doubles as the expected result when the
        // mods say yes: a target without hit points is refused by the rules but accepted with such
        // a mod.
        bool modsAsked;
    } cases[] = {
        {"an enemy soldier", [](PriestWorld&, VHComplexUnit*, VHComplexUnit* t) { return t; }, true,
         false, true},
        {"an own soldier",
         [](PriestWorld& f, VHComplexUnit*, VHComplexUnit*) { return f.Soldier(1, 18.5f, 18.5f); },
         false, false, false},
        {"an ally's soldier",
         [](PriestWorld& f, VHComplexUnit*, VHComplexUnit* t) {
             SetStance(f.Player(1), f.Player(2), 0);
             return t;
         },
         false, false, false},
        {"a conversion rate of 0",
         [](PriestWorld&, VHComplexUnit* p, VHComplexUnit* t) {
             p->mPlayerUnitClass->mConversionRate = 0.0f;
             return t;
         },
         false, false, false},
        {"a conversion-immune target",
         [](PriestWorld&, VHComplexUnit*, VHComplexUnit* t) {
             t->mConversionImmune = true;
             return t;
         },
         false, false, false},
        {"a resistance of exactly 1",
         [](PriestWorld&, VHComplexUnit*, VHComplexUnit* t) {
             // The boundary value: a resistance of 1 leaves a chance of (1 - 1) = 0. Unlike a
             // conversion rate of 0, it is tested after the mods have been asked.
             t->mPlayerUnitClass->mConversionResistance = 1.0f;
             return t;
         },
         false, false, true},
        {"a target without hit points",
         [](PriestWorld&, VHComplexUnit*, VHComplexUnit* t) {
             t->mHitPoints = 0;
             return t;
         },
         false, false, true},
        {"a damage factor of 0",
         [](PriestWorld& f, VHComplexUnit*, VHComplexUnit* t) {
             // The damage table is indexed by the target's family first, so this changes the
             // factor for the soldier's whole family, not for this one unit.
             f.mTables.mDamage[t->mUnitClass->mFamily][0] = 0.0f;
             return t;
         },
         false, false, true},
        {"a priest without converting priests",
         [](PriestWorld& f, VHComplexUnit*, VHComplexUnit*) { return f.Priest(2, 18.5f, 18.5f); },
         false, false, true},
        {"a priest converting priests",
         [](PriestWorld& f, VHComplexUnit* p, VHComplexUnit*) {
             p->mPlayerUnitClass->mConvertsPriests = true;
             return f.Priest(2, 18.5f, 18.5f);
         },
         true, false, true},
        {"power below the cost",
         [](PriestWorld&, VHComplexUnit* p, VHComplexUnit* t) {
             // One below the cost of 50, so the row fails if the comparison lets a priest convert
             // with less than the full cost.
             p->mPower = 49;
             return t;
         },
         false, false, true},
        {"a building without converting buildings",
         [](PriestWorld& f, VHComplexUnit*, VHComplexUnit*) {
             return f.mWorld->Make(kFixtureHouse, 2, 20.5f, 20.5f);
         },
         false, false, true},
        {"a building converted by a priest who may",
         [](PriestWorld& f, VHComplexUnit* p, VHComplexUnit*) {
             p->mPlayerUnitClass->mConvertsBuildings = true;
             return f.mWorld->Make(kFixtureHouse, 2, 20.5f, 20.5f);
         },
         true, false, true},
        {"a target under the protecting effect",
         [](PriestWorld&, VHComplexUnit*, VHComplexUnit* t) {
             // The test gives up its own reference right after Add, so from then on the effect
             // lives by the list's hold on it.
             KindEffect* const effect = new KindEffect(4);
             t->mAreaEffectsAffecting.Add(effect);
             effect->Dereference();
             return t;
         },
         false, true, true},
        {"a protected target before a priest of unit set 56",
         [](PriestWorld& f, VHComplexUnit*, VHComplexUnit* t) {
             KindEffect* const effect = new KindEffect(4);
             t->mAreaEffectsAffecting.Add(effect);
             effect->Dereference();
             // The effect is still on the target; membership in the set makes the priest ignore
             // it, and the out parameter must then be false as well.
             f.PriestClass()->mInSet56 = true;
             return t;
         },
         true, false, true},
    };
    for (const long modAnswer : {-1L, 1L}) {
        for (const Case& c : cases) {
            PriestWorld fix;
            fix.mMods.mCanConvertAnswer = modAnswer;
            VHComplexUnit* const priest = fix.Priest(1, 13.5f, 13.5f);
            VHComplexUnit* const target = c.change(fix, priest, fix.Soldier(2, 15.5f, 15.5f));
            // Starts as the opposite of the expected value, so the check below passes only if
            // CanConvert writes the flag, also when it refuses early.
            bool flag = !c.protectedFlag;
            const bool result = fix.PriestClass()->CanConvert(priest, target, &flag);
            if (modAnswer < 0) {
                EXPECT_EQ(result, c.result) << c.name;
                EXPECT_EQ(flag, c.protectedFlag) << c.name;
            } else {
                // Mods that answer yes are heard only past the first step.
                EXPECT_EQ(result, c.modsAsked) << c.name;
                EXPECT_EQ(fix.mMods.mCanConvertAsks, c.modsAsked ? 1 : 0) << c.name;
            }
        }
    }
}

// Ticks 1 to 20 of 200 ms after the conversion started; the ticks on which a roll was drawn.
std::vector<long> RollTicks(PriestWorld& fix, VHComplexUnit* priest)
{
    std::vector<long> rolls;
    for (long tick = 1; tick <= 20; ++tick) {
        fix.Tick();
        // A roll is recognised by the simulation's draw counter moving during the update.
        // UpdateConversion is called directly and not through Update, so the count covers the
        // conversion work alone.
        const long draws = fix.mSimulation.mDraws;
        fix.PriestClass()->UpdateConversion(priest);
        if (fix.mSimulation.mDraws != draws)
            rolls.push_back(tick);
    }
    return rolls;
}

TEST_F(PriestTest, RollsComeEveryFiveTicksOfTwoHundredMsOnceTheMinimumTimeHasPassed)
{
    mFix.PriestClass()->mMinConversionTime = 1000;
    VHComplexUnit* const priest = mFix.Priest(1, 13.5f, 13.5f);
    VHComplexUnit* const target = mFix.Soldier(2, 15.5f, 15.5f);
    mFix.Player(2)->mConversionFactor = 0.0f; // every roll fails
    // The clock is set before the start because the start time is taken from it, and a start time
    // of 0 stands for no conversion running.
    mFix.mSimulation.mTime = 1000;
    mFix.StartConverting(priest, target);
    EXPECT_EQ(priest->mConversionStartTime, 1000);
    // The minimum time has passed on tick 5; the accumulator reaches 1000 ms five ticks on.
    EXPECT_EQ(RollTicks(mFix, priest), (std::vector<long>{9, 14, 19}));
    EXPECT_EQ(target->mPlayer, mFix.Player(2));
    // Tick 5 is at 2000 ms, 1000 ms after the start, and is itself the first to add its 200 ms.
    // Ticks 5 to 9 make 1000 and roll, 10 to 14 and 15 to 19 do the same, and tick 20 leaves 200
    // in the timer.
    EXPECT_EQ(priest->mWorkTimer, 200);
}

// Both cases hold back the rolls but differ in the effect: a priest short of power shows none,
// while a cinematic leaves the conversion effect in place.
TEST(PriestRulesTest, WithoutPowerOrInACinematicThePriestWaitsWithoutRolling)
{
    struct Case
    {
        const char* name;
        bool lowPower;
        bool cinematic;
        bool effect;
    } cases[] = {{"too little power", true, false, false}, {"a cinematic", false, true, true}};
    for (const Case& c : cases) {
        PriestWorld fix;
        VHComplexUnit* const priest = fix.Priest(1, 13.5f, 13.5f);
        fix.StartConverting(priest, fix.Soldier(2, 15.5f, 15.5f));
        // The power drops only after the conversion has started, so it is the update that has to
        // notice that 10 does not cover the cost.
        if (c.lowPower)
            priest->mPower = 10;
        fix.mWorld->mWorld.mInCinematic = c.cinematic;
        EXPECT_TRUE(RollTicks(fix, priest).empty()) << c.name;
        EXPECT_EQ(priest->mConversionEffect != kVHNoEffect, c.effect) << c.name;
        fix.mWorld->mWorld.mInCinematic = false;
    }
}

TEST_F(PriestTest, TheChanceIsTakenInDoublePrecisionAndTheModsMayReplaceIt)
{
    VHComplexUnit* const priest = mFix.Priest(1, 13.5f, 13.5f);
    VHComplexUnit* const target = mFix.Soldier(2, 15.5f, 15.5f);
    priest->mPlayerUnitClass->mConversionRate = 0.3f;
    target->mPlayerUnitClass->mConversionResistance = 0.1f;
    mFix.Player(2)->mConversionFactor = 0.7f;
    // The chance is (1 - target's resistance) * target owner's factor * priest's rate. The float
    // inputs are widened before the first operation, so the rounding of a float product never
    // enters.
    const double expected =
        (1.0 - static_cast<double>(0.1f)) * static_cast<double>(0.7f) * static_cast<double>(0.3f);
    const float single = (1.0f - 0.1f) * 0.7f * 0.3f;
    // The test means something only if the two precisions disagree for these inputs; this stops it
    // when they do not. The exact comparison below depends on it.
    ASSERT_NE(static_cast<double>(single), expected);
    EXPECT_EQ(VHUCBasicPriest::GetConversionChance(priest, target), expected);
    target->mPlayerUnitClass->mConversionResistance = 0.5f;
    mFix.Player(2)->mConversionFactor = 1.0f;
    priest->mPlayerUnitClass->mConversionRate = 1.0f;
    EXPECT_EQ(VHUCBasicPriest::GetConversionChance(priest, target), 0.5);
    // A mod's chance of -1 fails every roll.
    mFix.mMods.mChanceAnswer = -1.0;
    mFix.StartConverting(priest, target);
    // With no minimum time set here, the 20 ticks of 200 ms hold four full intervals of 1000 ms,
    // against three in the test with a minimum of 1000 ms.
    EXPECT_EQ(RollTicks(mFix, priest).size(), 4u);
    EXPECT_EQ(target->mPlayer, mFix.Player(2));
}

TEST_F(PriestTest, TheRollsAreTheSimulationsDrawsInOrderAndTheFirstAtOrBelowTheChanceConverts)
{
    VHComplexUnit* const priest = mFix.Priest(1, 13.5f, 13.5f);
    VHComplexUnit* const target = mFix.Soldier(2, 15.5f, 15.5f);
    const double chance = 0.2;
    mFix.mMods.mChanceAnswer = chance;
    mFix.StartConverting(priest, target);
    // The generator's own sequence tells which roll converts.
    URandom copy = mFix.mSimulation.mRandom;
    // Counts the failed draws plus the one that converts: draws of 0.7, 0.5 and 0.1 against 0.2
    // would give 3. A draw equal to the chance converts, hence the strict comparison in the loop.
    long expectedRolls = 1;
    while (copy.Generate() > chance)
        ++expectedRolls;
    // At least one roll has to fail first, otherwise the test would not show that a draw above the
    // chance leaves the target alone.
    ASSERT_GT(expectedRolls, 1);
    long rolls = 0;
    // A conversion replaces the target by a new unit and leaves the old one without hit points,
    // which ends the loop. The limit of 1000 ticks keeps a conversion that never comes from
    // hanging the test.
    for (long tick = 0; tick < 1000 && target->mHitPoints > 0; ++tick) {
        mFix.Tick();
        const long draws = mFix.mSimulation.mDraws;
        mFix.PriestClass()->UpdateConversion(priest);
        rolls += mFix.mSimulation.mDraws != draws ? 1 : 0;
    }
    EXPECT_EQ(rolls, expectedRolls);
    ASSERT_EQ(mFix.mSimulation.mSwaps.size(), 1u);
    EXPECT_EQ(mFix.mSimulation.mSwaps[0].mOldUnit, target);
    VHComplexUnit* const converted = mFix.mSimulation.mSwaps[0].mNewUnit;
    EXPECT_EQ(converted->mPlayer, mFix.Player(1));
    EXPECT_EQ(priest->mPower, 0); // 50 power, cost 50
    EXPECT_EQ(priest->mConversionStartTime, 0);
}

TEST_F(PriestTest, APriestWhoseTargetTurnedFriendlyGoesIdleOnItsNextTick)
{
    VHComplexUnit* const priest = mFix.Priest(1, 13.5f, 13.5f);
    VHComplexUnit* const target = mFix.Soldier(2, 15.5f, 15.5f);
    mFix.StartConverting(priest, target);
    mFix.PriestClass()->UpdateConversion(priest);
    ASSERT_NE(priest->mConversionEffect, kVHNoEffect);
    // Kept because the priest's own handle is reset when the conversion ends, and the last check
    // has to find this very effect among the destroyed ones.
    const VHEffectHandle effect = priest->mConversionEffect;
    SetStance(mFix.Player(1), mFix.Player(2), 0);
    // 900 plus the 200 ms of the next tick passes 1000, so the target's stance has to be checked
    // before the roll.
    priest->mWorkTimer = 900; // a roll would be due
    mFix.Tick();
    mFix.PriestClass()->UpdateConversion(priest);
    EXPECT_TRUE(mFix.mSimulation.mSwaps.empty());
    EXPECT_EQ(target->mPlayer, mFix.Player(2));
    EXPECT_EQ(priest->mCurrentGoal, nullptr);
    EXPECT_EQ(priest->GetActionID(), kVHActionIdle);
    EXPECT_EQ(priest->mConversionEffect, kVHNoEffect);
    EXPECT_NE(std::find(mFix.mPresentation.mDestroyed.begin(), mFix.mPresentation.mDestroyed.end(),
                        effect),
              mFix.mPresentation.mDestroyed.end());
}

TEST_F(PriestTest, EnteringTheConversionAlertsTheTargetsOwnerOnceAndWaitingForReloadHolds)
{
    VHComplexUnit* const priest = mFix.Priest(1, 13.5f, 13.5f);
    VHComplexUnit* const target = mFix.Soldier(2, 15.5f, 15.5f);
    // The search timer and the waypoint are leftovers from earlier orders; entering the conversion
    // has to clear both.
    priest->mTargetSearchTimer = 700;
    priest->AddWaypoint(GE3DPoint(16.5f, 16.5f, 0.0f), false);
    mFix.mSimulation.mTime = 4000;
    mFix.StartConverting(priest, target);
    EXPECT_EQ(priest->mPhysicsAction, 1);
    EXPECT_EQ(priest->mTargetSearchTimer, 0);
    EXPECT_TRUE(priest->mWaypoints.empty());
    EXPECT_EQ(priest->mConversionStartTime, 4000);
    ASSERT_EQ(mFix.Player(2)->mEvents.size(), 1u);
    // The event carries the target's cell first and the priest's second: 15.5 becomes 15 and 13.5
    // becomes 13.
    EXPECT_EQ(mFix.Player(2)->mEvents[0].first, U2DPoint<long>(15, 15));
    EXPECT_EQ(mFix.Player(2)->mEvents[0].second, U2DPoint<long>(13, 13));
    EXPECT_EQ(mFix.Player(2)->mEventKind, 1);
    // Entered again while the conversion runs: no second alert, the start time stays.
    mFix.mSimulation.mTime = 5000;
    // A partly filled timer and a later clock make a restart visible: entering again must keep the
    // 400 ms gathered towards the next roll as well as the old start time.
    priest->mWorkTimer = 400;
    mFix.Enter(priest, kVHActionConvertEnemyUnit);
    EXPECT_EQ(mFix.Player(2)->mEvents.size(), 1u);
    EXPECT_EQ(priest->mConversionStartTime, 4000);
    EXPECT_EQ(priest->mWorkTimer, 400);
    mFix.Enter(priest, kVHActionWaitForReload);
    EXPECT_EQ(priest->mPhysicsAction, 3);
}

TEST_F(PriestTest, AnyOtherActionEndsTheConversionOnTheUpdate)
{
    VHComplexUnit* const priest = mFix.Priest(1, 13.5f, 13.5f);
    mFix.mSimulation.mTime = 2000;
    mFix.StartConverting(priest, mFix.Soldier(2, 15.5f, 15.5f));
    mFix.PriestClass()->Update(priest);
    ASSERT_NE(priest->mConversionEffect, kVHNoEffect);
    EXPECT_NE(priest->mConversionStartTime, 0);
    priest->mAction = mFix.mScript[6001]; // the update ends there: the conversion stays
    mFix.PriestClass()->Update(priest);
    EXPECT_NE(priest->mConversionEffect, kVHNoEffect);
    // The action is assigned directly, without the entry work, so it is the update itself that
    // sees another action and clears the start time and the effect.
    priest->mAction = mFix.mScript[5000];
    mFix.PriestClass()->Update(priest);
    EXPECT_EQ(priest->mConversionStartTime, 0);
    EXPECT_EQ(priest->mConversionEffect, kVHNoEffect);
}

// The conditions return 0 or 1 and take their unit from different places: the goal conditions look
// at the conversion target, the power and legality conditions at the last attacker.
TEST_F(PriestTest, PriestConditionsReadTheGoalTheAttackerAndThePower)
{
    VHComplexUnit* const priest = mFix.Priest(1, 13.5f, 13.5f);
    VHComplexUnit* const target = mFix.Soldier(2, 15.5f, 15.5f);
    VHUCBasicPriest* const priestClass = mFix.PriestClass();
    const auto ask = [&](long condition) {
        return priestClass->EvaluateCondition(priest, condition);
    };
    EXPECT_EQ(ask(kVHConditionGoalIsConversion), 0);
    // The priest has its full power here, yet the answer is 0: without an attacker there is no one
    // to measure the power against.
    EXPECT_EQ(ask(kVHConditionHasEnoughManaForConversion), 0); // no attacker
    mFix.StartConverting(priest, target);
    EXPECT_EQ(ask(kVHConditionGoalIsConversion), 1);
    EXPECT_EQ(ask(kVHConditionConvertGoalStillValid), 1);
    EXPECT_EQ(ask(kVHConditionEnemyUnitConverted), 0);
    target->mConversionImmune = true;
    EXPECT_EQ(ask(kVHConditionConvertGoalStillValid), 0);
    target->mConversionImmune = false;
    SetStance(mFix.Player(1), mFix.Player(2), 0);
    // The target still belongs to player 2. The condition turns 1 because the target is no longer
    // hostile, not because its owner changed.
    EXPECT_EQ(ask(kVHConditionEnemyUnitConverted), 1);
    SetStance(mFix.Player(1), mFix.Player(2), 1);
    priest->SetLastAttacker(target);
    EXPECT_EQ(ask(kVHConditionHasEnoughManaForConversion), 1);
    EXPECT_EQ(ask(kVHConditionAttackerIsLegalConversionTarget), 1);
    // 20 is below the cost of 50, and lack of power also makes the attacker an illegal target, so
    // both answers fall together.
    priest->mPower = 20;
    EXPECT_EQ(ask(kVHConditionHasEnoughManaForConversion), 0);
    EXPECT_EQ(ask(kVHConditionAttackerIsLegalConversionTarget), 0);
}

TEST_F(PriestTest, PowerRegeneratesEveryFiveSecondsUpToTheUpgradesMaximum)
{
    VHComplexUnit* const priest = mFix.Priest(1, 13.5f, 13.5f);
    // The two rates differ so that the source shows: the step from 41 to 45 is the player unit
    // class's 4, not the unit class's 1 nor their sum of 5.
    mFix.PriestClass()->mPowerRegeneration = 1;
    priest->mPlayerUnitClass->mPowerRegeneration = 4;
    priest->mPower = 41;
    priest->mPowerTimer = 400;
    priest->mAction = mFix.mScript[5000];
    std::vector<int64_t> power;
    for (long tick = 0; tick < 52; ++tick) {
        mFix.PriestClass()->Update(priest);
        power.push_back(priest->mPower);
    }
    // The timer runs out on the second tick, then every 25 ticks of 200 ms.
    EXPECT_EQ(power[0], 41);
    EXPECT_EQ(power[1], 45);
    EXPECT_EQ(power[25], 45);
    EXPECT_EQ(power[26], 49);
    EXPECT_EQ(power[50], 49);
    // The third gain would give 49 + 4 = 53 and is held at the maximum of 50. It comes on index
    // 51, 25 updates after the one on index 26, and the timer has just been set back to 5000.
    EXPECT_EQ(power[51], 50);
    EXPECT_EQ(priest->mPowerTimer, 5000);
}

TEST_F(PriestTest, TheAreaPowerConvertsTheSeenConvertibleUnitsAroundTheConvertedOne)
{
    VHComplexUnit* const priest = mFix.Priest(1, 13.5f, 13.5f);
    VHComplexUnit* const target = mFix.Soldier(2, 16.5f, 16.5f);
    VHComplexUnit* const near = mFix.Soldier(2, 17.5f, 16.5f);
    VHComplexUnit* const immune = mFix.Soldier(2, 16.5f, 17.5f);
    VHComplexUnit* const far = mFix.Soldier(2, 22.5f, 22.5f);
    immune->mConversionImmune = true;
    // The area form takes only units the player sees, so visibility is switched on and the
    // neighbours are left out for immunity or distance alone.
    mFix.Player(1)->mWorldVisible = true;
    for (const bool power : {false, true}) {
        if (power)
            mFix.Player(1)->mWonderPowers.push_back(kVHWonderPowerAreaConversion);
        PriestWorld& f = mFix;
        f.mSimulation.mSwaps.clear();
        // The pass without the power uses a soldier of its own, which leaves the target and its
        // neighbours unconverted for the second pass.
        VHComplexUnit* const main = power ? target : f.Soldier(2, 19.5f, 19.5f);
        priest->mPower = 50;
        f.PriestClass()->ConvertTarget(priest, main);
        std::vector<VHComplexUnit*> old;
        for (const VHPUnitSwap& swap : f.mSimulation.mSwaps)
            old.push_back(swap.mOldUnit);
        // The main target is swapped first, then the neighbour one cell away. The immune soldier,
        // equally close, and the one six cells off on both axes stay out.
        if (power)
            EXPECT_EQ(old, (std::vector<VHComplexUnit*>{target, near}));
        else
            EXPECT_EQ(old, (std::vector<VHComplexUnit*>{main}));
        // One conversion cost of 50 is paid in both passes; the extra unit of the area form adds
        // nothing to it.
        EXPECT_EQ(priest->mPower, 0);
    }
    EXPECT_EQ(far->mPlayer, mFix.Player(2));
    EXPECT_GT(far->mHitPoints, 0);
}

TEST_F(PriestTest, LandPriestsCostTheirTransportSizeAndFallSilentUnseen)
{
    // GetPopulationCost and the sound are tested on the land class, so the class the world made
    // must really be that one; the cast gives null otherwise.
    VHUCLandPriest* const priestClass = dynamic_cast<VHUCLandPriest*>(mFix.PriestClass());
    ASSERT_NE(priestClass, nullptr);
    priestClass->mTransportSize = 3;
    EXPECT_EQ(priestClass->GetPopulationCost(), 3);
    VHComplexUnit* const enemy = mFix.Priest(2, 22.5f, 22.5f);
    float volume = 0.0f;
    float pan = 0.0f;
    float pitch = 0.0f;
    priestClass->GetSoundParameters(enemy, nullptr, &volume, &pan, &pitch);
    EXPECT_EQ(volume, 0.0f);
}

// A scripted conversion: two priests work on three soldiers with a chance of 0.3 per roll, the
// clock runs 60 ticks; the checksum of every unit left and the draws made.
uint64_t ScriptedConversion()
{
    PriestWorld fix;
    fix.PriestClass()->mMinConversionTime = 600;
    fix.mSimulation.mTime = 1000;
    VHComplexUnit* const priests[] = {fix.Priest(1, 12.5f, 12.5f), fix.Priest(1, 13.5f, 12.5f)};
    VHComplexUnit* const targets[] = {fix.Soldier(2, 16.5f, 16.5f), fix.Soldier(2, 17.5f, 16.5f),
                                      fix.Soldier(2, 18.5f, 16.5f)};
    for (VHComplexUnit* const target : targets)
        target->mPlayerUnitClass->mConversionResistance = 0.7f;
    fix.StartConverting(priests[0], targets[0]);
    fix.StartConverting(priests[1], targets[1]);
    for (long tick = 0; tick < 60; ++tick) {
        fix.Tick();
        for (VHComplexUnit* const priest : priests) {
            // A priest that has finished or given up is no longer in this action, and its update
            // is skipped until it is started on another target.
            if (priest->GetActionID() == kVHActionConvertEnemyUnit)
                fix.PriestClass()->UpdateConversion(priest);
            // A priest whose conversion has ended moves on to the third soldier while that one
            // lives. A success leaves its power at 0, so it cannot do so within the same tick; the
            // refill below allows it on the next. Both priests may end up on the same soldier.
            if (priest->mConversionStartTime == 0 && targets[2]->mHitPoints > 0 &&
                priest->mPower >= 50) {
                fix.StartConverting(priest, targets[2]);
            }
            priest->mPower = 50;
        }
    }
    // The end of the tick and the taking of pending units come before the walk below, which
    // reaches only the units linked in the players' lists, so that the converted ones are counted
    // too.
    fix.mWorld->EndTick();
    fix.Player(1)->TakePendingUnits();
    // The factor keeps the two counts apart: one draw more cannot be cancelled by a few swaps
    // less.
    uint64_t sum =
        static_cast<uint64_t>(fix.mSimulation.mDraws) * 1000003u + fix.mSimulation.mSwaps.size();
    for (long player = 1; player <= 2; ++player) {
        for (RTSUnit* unit = fix.Player(player)->GetFirstUnit(); unit != nullptr;
             unit = unit->mNextInPlayer) {
            VHComplexUnit* const complex = static_cast<VHUnit*>(unit)->mComplexUnit;
            // Units without a complex part are skipped. Multiplying by 31 before adding makes the
            // order of the units count, and the unsigned sum may wrap without harm to the
            // comparison.
            if (complex != nullptr)
                sum = sum * 31u + complex->GetChecksum(0xFFFFFFFFu) + complex->mUnitID;
        }
    }
    return sum;
}

TEST(PriestDeterminismTest, AScriptedConversionRunsTheSameWayTwice)
{
    // The two runs are compared with each other and not with a stored number, so a changed rule
    // does not fail this test, but anything that carries over from the first run into the second
    // does if it alters the result.
    const uint64_t first = ScriptedConversion();
    EXPECT_EQ(ScriptedConversion(), first);
}

} // namespace
