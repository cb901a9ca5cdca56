/*
 * Exercises a trigger from its condition chain through its delay to the effects it schedules, and
 * then its editing and its saved form. Most timing and logic tests drive Evaluate with a clock in
 * milliseconds and read the trigger's flags and the manager's timed effects. Where conditions must
 * change on demand, Switches routes them through a replaced player-value function backed by
 * file-level arrays. Those arrays and the override table are shared, so one Switches object should
 * live at a time.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "VHModOverridables.h"
#include "VHSMCondition.h"
#include "VHSMTestWorld.h"
#include "VHSMTrigger.h"
#include "VHWorld.h"

namespace {

using VHSMTest::ScenarioWorld;

// Conditions whose values the test sets, each counting its evaluations: a player-value
// condition of attribute 200 + k is "switch k", read through a replaced player value.
constexpr uint64_t kFirstSwitch = 200;
// Kept at file level because the replacement is a plain function pointer and has no object to read
// from. The Switches constructor clears both arrays.
bool sSwitches[8] = {};
int sCalls[8] = {};

uint64_t SwitchValue(long, uint64_t attribute)
{
    // Attribute 203 gives switch 3. An attribute below 200 wraps round to a huge unsigned number,
    // so the single upper check rejects it too, and nothing is counted.
    const uint64_t k = attribute - kFirstSwitch;
    if (k >= 8)
        return 0;
    ++sCalls[k];
    return sSwitches[k] ? 1 : 0;
}

// Installs the switch conditions for one scope: the constructor resets the shared arrays, adds
// eight conditions to the manager and replaces the player value; the destructor restores the
// defaults for the whole table, including any other replacement.
class Switches
{
public:
    explicit Switches(VHScenarioManager& manager)
    {
        for (int k = 0; k < 8; ++k) {
            sSwitches[k] = false;
            sCalls[k] = 0;
            VHSMCondition* const condition = manager.NewCondition();
            condition->mKind = kVHSMConditionPlayerValue;
            condition->mPlayer = 7;
            condition->mAttribute = kFirstSwitch + static_cast<uint64_t>(k);
            condition->mComparison = kVHSMEqual;
            // The player value is 1 for a set switch and 0 for a clear one, so equality with 1
            // makes the condition's truth the switch itself.
            condition->mAmount = 1;
            // Remembers the position in the manager's list, since triggers name conditions by
            // index and the list may already hold others.
            mIndex[k] = static_cast<unsigned long>(manager.mConditions.size()) - 1;
        }
        EXPECT_TRUE(gVHModOverridables.Replace("GetPlayerValue",
                                               reinterpret_cast<VHModFunction>(&SwitchValue)));
    }
    ~Switches() { gVHModOverridables.RestoreDefaults(); }
    Switches(const Switches&) = delete;
    Switches& operator=(const Switches&) = delete;

    unsigned long Index(int k) const { return mIndex[k]; }

private:
    unsigned long mIndex[8] = {};
};

// A condition chain of switches: (switch, not, operator) per entry.
struct Entry
{
    int mSwitch;
    bool mNot;
    // Joins this entry to the next: 1 is AND, 2 is OR and 0 ends the chain.
    long mOperator;
};

// Entries must be set in ascending order: a non-zero operator on the last entry appends the next
// one, which the following pass then fills. The final operator of 0 keeps the chain at the length
// given.
void SetChain(VHSMTrigger& trigger, const Switches& switches, const std::vector<Entry>& chain)
{
    for (size_t i = 0; i < chain.size(); ++i) {
        const unsigned long at = static_cast<unsigned long>(i);
        trigger.SetCondition(at, chain[i].mNot, switches.Index(chain[i].mSwitch));
        trigger.SetConditionOperator(at, chain[i].mOperator);
    }
}

// Keeps the order of scheduling, so a test can compare a whole effect group in one step.
std::vector<uint64_t> TimedEffects(const VHScenarioManager& manager)
{
    std::vector<uint64_t> effects;
    for (const VHSMTimedEffect& timed : manager.mTimedEffects)
        effects.push_back(timed.mEffect);
    return effects;
}

} // namespace

TEST(VHSMTriggerTest, ANewTriggerFiresAtOnceTurnsOffAndSchedulesEffectZero)
{
    ScenarioWorld world;
    VHSMTrigger* const trigger = world.Manager().NewTrigger();
    const long draws = world.Draws();
    trigger->Evaluate(1500.0f);
    EXPECT_TRUE(trigger->mHasFired);
    EXPECT_FALSE(trigger->mIsOn);
    ASSERT_EQ(world.Manager().mTimedEffects.size(), 1u);
    EXPECT_EQ(world.Manager().mTimedEffects[0].mEffect, 0u);
    // The due time is the evaluation clock plus the effect's delay, here 1500 + 0.
    EXPECT_EQ(world.Manager().mTimedEffects[0].mDueTime, 1500u);
    EXPECT_FALSE(world.Manager().mTimedEffects[0].mIncludeInCinematic);
    EXPECT_EQ(world.Draws(), draws); // one effect group: nothing drawn
    // Off: a second evaluation schedules nothing.
    trigger->Evaluate(2000.0f);
    EXPECT_EQ(world.Manager().mTimedEffects.size(), 1u);
}

// Each case lists the chain, the switch values, the expected result and how often each switch is
// read. For A AND B OR C with only C true, A fails its group, so B is skipped, and the OR opens a
// new group where C decides: counts 1, 0, 1. With A and B true the first group settles the matter
// and C is not read.
TEST(VHSMTriggerTest, TheExpressionStopsAsSoonAsItIsSettledWithAndBindingTighter)
{
    struct Case
    {
        std::vector<Entry> mChain;
        std::vector<bool> mSwitches;
        bool mResult;
        std::vector<int> mCalls; // evaluations per switch
    };
    // Switches 0, 1, 2 stand for A, B, C.
    const Case cases[] = {
        // A AND B OR C
        {{{0, false, 1}, {1, false, 2}, {2, false, 0}}, {false, false, true}, true, {1, 0, 1}},
        {{{0, false, 1}, {1, false, 2}, {2, false, 0}}, {true, true, false}, true, {1, 1, 0}},
        {{{0, false, 1}, {1, false, 2}, {2, false, 0}}, {true, false, false}, false, {1, 1, 1}},
        {{{0, false, 1}, {1, false, 2}, {2, false, 0}}, {false, true, false}, false, {1, 0, 1}},
        // A OR B AND C
        {{{0, false, 2}, {1, false, 1}, {2, false, 0}}, {true, false, false}, true, {1, 0, 0}},
        {{{0, false, 2}, {1, false, 1}, {2, false, 0}}, {false, false, true}, false, {1, 1, 0}},
        {{{0, false, 2}, {1, false, 1}, {2, false, 0}}, {false, true, true}, true, {1, 1, 1}},
        // NOT A AND B
        {{{0, true, 1}, {1, false, 0}}, {false, true}, true, {1, 1}},
        {{{0, true, 1}, {1, false, 0}}, {true, true}, false, {1, 0}},
        // A AND B OR C AND D OR E: the second group fails at C, E decides
        {{{0, false, 1}, {1, false, 2}, {2, false, 1}, {3, false, 2}, {4, false, 0}},
         {false, true, false, true, true},
         true,
         {1, 0, 1, 0, 1}},
    };
    for (size_t n = 0; n < std::size(cases); ++n) {
        const Case& c = cases[n];
        ScenarioWorld world;
        // Declared after the world, so it is destroyed first. A new one per case also zeroes the
        // counts, without which evaluations from earlier cases would add up.
        Switches switches(world.Manager());
        VHSMTrigger* const trigger = world.Manager().NewTrigger();
        SetChain(*trigger, switches, c.mChain);
        ASSERT_EQ(trigger->mConditions.size(), c.mChain.size()) << n;
        // Has to follow the construction of Switches, which clears every switch.
        for (size_t k = 0; k < c.mSwitches.size(); ++k)
            sSwitches[k] = c.mSwitches[k];
        trigger->Evaluate(1000.0f);
        EXPECT_EQ(trigger->mHasFired, c.mResult) << n;
        for (size_t k = 0; k < c.mCalls.size(); ++k)
            EXPECT_EQ(sCalls[k], c.mCalls[k]) << n << " switch " << k;
    }
}

TEST(VHSMTriggerTest, AConditionIndexThatNamesNoConditionIsFalse)
{
    ScenarioWorld world;
    // Index 999 counts as false before the negation is applied, so the plain entry does not fire
    // and the negated one does. A bad index therefore cannot simply be read as "never fires".
    for (const bool negate : {false, true}) {
        VHSMTrigger* const trigger = world.Manager().NewTrigger();
        trigger->SetCondition(0, negate, 999);
        trigger->Evaluate(1000.0f);
        EXPECT_EQ(trigger->mHasFired, negate);
    }
}

TEST(VHSMTriggerTest, ADelayFiresOnceTheExpressionHeldLongEnoughAndAFalseOneRestartsTheWait)
{
    ScenarioWorld world;
    Switches switches(world.Manager());
    VHSMTrigger* const trigger = world.Manager().NewTrigger();
    trigger->SetCondition(0, false, switches.Index(0));
    // The delay is in seconds while the clock is in milliseconds: a wait begun at 1000 ends at
    // 6000, and 5999 is still too early.
    trigger->mDelay = 5;
    sSwitches[0] = true;
    trigger->Evaluate(1000.0f);
    EXPECT_EQ(trigger->mDelayStart, 1000u);
    trigger->Evaluate(3000.0f);
    EXPECT_FALSE(trigger->mHasFired);
    EXPECT_FALSE(trigger->Evaluate(5999.0f));
    EXPECT_FALSE(trigger->mHasFired);
    // The evaluation that fires says so (the mods hear of it), and only that one.
    EXPECT_TRUE(trigger->Evaluate(6000.0f));
    EXPECT_TRUE(trigger->mHasFired);
    // Zero also means that no wait is running, the same value a false expression leaves behind.
    EXPECT_EQ(trigger->mDelayStart, 0u);
    EXPECT_FALSE(trigger->mIsOn);
    EXPECT_FALSE(trigger->Evaluate(7000.0f));

    // A break in the wait: false at 4000, the next true one at 4500 starts it again.
    VHSMTrigger* const second = world.Manager().NewTrigger();
    second->SetCondition(0, false, switches.Index(0));
    second->mDelay = 5;
    // Switch 0 is still true from the first half, so this starts the wait at 1000.
    second->Evaluate(1000.0f);
    sSwitches[0] = false;
    second->Evaluate(4000.0f);
    EXPECT_EQ(second->mDelayStart, 0u);
    sSwitches[0] = true;
    second->Evaluate(4500.0f);
    // Measured from 1000 the five seconds would be over by now. Not firing here shows that the
    // wait counts from 4500, which makes 9500 the first due time.
    second->Evaluate(6000.0f);
    EXPECT_FALSE(second->mHasFired);
    second->Evaluate(9500.0f);
    EXPECT_TRUE(second->mHasFired);
}

TEST(VHSMTriggerTest, ALoopingTriggerStaysOnAndWaitsAFullDelayAgain)
{
    ScenarioWorld world;
    VHSMTrigger* const trigger = world.Manager().NewTrigger();
    trigger->mIsLooping = true;
    trigger->Evaluate(500.0f);
    trigger->Evaluate(1000.0f);
    EXPECT_TRUE(trigger->mIsOn);
    EXPECT_EQ(world.Manager().mTimedEffects.size(), 2u); // no delay: every evaluation fires

    VHSMTrigger* const delayed = world.Manager().NewTrigger();
    delayed->mIsLooping = true;
    delayed->mDelay = 1;
    std::vector<float> fired;
    // The wait starts at 500 and fires at 1500, which clears the start. The next evaluation, at
    // 2000, begins a new wait that ends at 3000, and 3500 leads to 4500. The period is thus the
    // delay plus one evaluation step. Multiples of 500 are exact in a float, so the comparison
    // below is too.
    for (float clock = 500.0f; clock <= 5000.0f; clock += 500.0f) {
        // Cleared by hand so that the flag speaks for this evaluation alone and can be compared
        // with the return value.
        delayed->mHasFired = false;
        const bool firedNow = delayed->Evaluate(clock);
        EXPECT_EQ(firedNow, delayed->mHasFired) << clock;
        if (delayed->mHasFired)
            fired.push_back(clock);
    }
    EXPECT_EQ(fired, (std::vector<float>{1500.0f, 3000.0f, 4500.0f}));
}

TEST(VHSMTriggerTest, OneEffectGroupIsScheduledNeverAMix)
{
    ScenarioWorld world;
    VHScenarioManager& manager = world.Manager();
    // E1 AND E2 OR E3, as effects 1, 2, 3, with delays 0, 10 and 2 seconds.
    for (int k = 0; k < 3; ++k)
        manager.NewEffect();
    VHSMTrigger* const trigger = manager.NewTrigger();
    // Keeps the trigger on after it fires, so that all forty passes can choose again.
    trigger->mIsLooping = true;
    // The arguments are the entry's place in the chain, the delay in seconds and the effect.
    trigger->SetEffect(0, 0, 1);
    // In an effect chain 1 keeps the next entry in the same group and 2 starts an alternative
    // group, so the choice lies between effects 1 and 2 together and effect 3 alone.
    trigger->SetEffectOperator(0, 1);
    trigger->SetEffect(1, 10, 2);
    trigger->SetEffectOperator(1, 2);
    trigger->SetEffect(2, 2, 3);
    ASSERT_EQ(trigger->mEffects.size(), 3u);
    bool sawPair = false;
    bool sawSingle = false;
    for (int pass = 0; pass < 40; ++pass) {
        manager.mTimedEffects.clear();
        const long draws = world.Draws();
        trigger->Evaluate(2000.0f);
        // Two groups cost exactly one draw, however many effects the chosen group holds. An extra
        // draw would shift every later random result of the simulation.
        EXPECT_EQ(world.Draws(), draws + 1);
        const std::vector<uint64_t> effects = TimedEffects(manager);
        if (effects == std::vector<uint64_t>{1, 2}) {
            sawPair = true;
            EXPECT_EQ(manager.mTimedEffects[0].mDueTime, 2000u);
            // 2000 plus ten seconds, or 12000; effect 3 with its two seconds comes due at 4000.
            EXPECT_EQ(manager.mTimedEffects[1].mDueTime, 12000u);
        } else {
            ASSERT_EQ(effects, std::vector<uint64_t>{3}) << pass;
            sawSingle = true;
            EXPECT_EQ(manager.mTimedEffects[0].mDueTime, 4000u);
        }
    }
    EXPECT_TRUE(sawPair);
    EXPECT_TRUE(sawSingle);
}

TEST(VHSMTriggerTest, InACinematicOnlyIncludedTriggersRunAndPassTheFlagOn)
{
    ScenarioWorld world;
    VHScenarioManager& manager = world.Manager();
    VHSMTrigger* const left = manager.NewTrigger();
    // The wait begins at 500 and would be over at 1500, so the evaluation at 3000 would fire this
    // trigger if the cinematic did not hold it back. Its start time must survive untouched.
    left->mDelay = 1;
    left->Evaluate(500.0f);
    ASSERT_EQ(left->mDelayStart, 500u);
    VHSMTrigger* const included = manager.NewTrigger();
    included->mIncludeInCinematic = true;
    gWorld->mInCinematic = true;
    left->Evaluate(3000.0f);
    included->Evaluate(3000.0f);
    // Reset before the checks, because a failed ASSERT leaves the test at once and would skip a
    // later reset.
    gWorld->mInCinematic = false;
    EXPECT_FALSE(left->mHasFired);
    EXPECT_EQ(left->mDelayStart, 500u);
    EXPECT_TRUE(left->mIsOn);
    EXPECT_TRUE(included->mHasFired);
    ASSERT_EQ(manager.mTimedEffects.size(), 1u);
    EXPECT_TRUE(manager.mTimedEffects[0].mIncludeInCinematic);
}

TEST(VHSMTriggerTest, TheChainsGrowAndShrinkWithTheirOperators)
{
    VHSMTrigger trigger;
    // An operator on the last entry needs something to join, so a second entry appears with
    // condition 0, no negation and operator 0.
    trigger.SetConditionOperator(0, 2);
    ASSERT_EQ(trigger.mConditions.size(), 2u);
    EXPECT_EQ(trigger.mConditions[1].mCondition, 0u);
    EXPECT_EQ(trigger.mConditions[1].mOperator, 0);
    EXPECT_FALSE(trigger.mConditions[1].mNot);
    trigger.SetCondition(1, true, 4);
    trigger.SetConditionOperator(1, 1);
    trigger.SetCondition(2, false, 5);
    ASSERT_EQ(trigger.mConditions.size(), 3u);
    // The entry that becomes last loses its AND, since an operator with nothing after it would
    // break the chain's end.
    trigger.DeleteCondition(2);
    ASSERT_EQ(trigger.mConditions.size(), 2u);
    EXPECT_EQ(trigger.mConditions[1].mOperator, 0);
    EXPECT_EQ(trigger.mConditions[1].mCondition, 4u);
    // Later entries move down, so condition 4 goes from place 1 to place 0. Places held by a
    // caller are stale after a deletion.
    trigger.DeleteCondition(0);
    ASSERT_EQ(trigger.mConditions.size(), 1u);
    EXPECT_EQ(trigger.mConditions[0].mCondition, 4u);
    trigger.DeleteCondition(0); // the only entry stays
    EXPECT_EQ(trigger.mConditions.size(), 1u);
    EXPECT_EQ(trigger.GetCondition(1), nullptr);
    ASSERT_NE(trigger.GetCondition(0), nullptr);

    trigger.SetEffectOperator(0, 1);
    trigger.SetEffect(1, 3, 6);
    // Effects shift in the same way, and the delay of 3 moves along with effect 6.
    trigger.DeleteEffect(0);
    ASSERT_EQ(trigger.mEffects.size(), 1u);
    EXPECT_EQ(trigger.GetEffect(0)->mEffect, 6u);
    EXPECT_EQ(trigger.GetEffect(0)->mDelay, 3u);
    EXPECT_EQ(trigger.GetEffect(1), nullptr);
}

TEST(VHSMTriggerTest, ASavedTriggerReloadsItsChainsFlagsDelayAndId)
{
    VHSMTrigger trigger;
    trigger.mName = UWideString("Gate");
    trigger.mDescription = UWideString("opens the gate");
    trigger.mIsLooping = true;
    trigger.mHasFired = true;
    trigger.mIncludeInCinematic = true;
    trigger.mIsOn = false;
    trigger.mDelay = 7;
    trigger.mDelayStart = 12500;
    trigger.mID = 9;
    trigger.SetCondition(0, true, 3);
    trigger.SetConditionOperator(0, 2);
    trigger.SetCondition(1, false, 4);
    trigger.SetEffect(0, 2, 5);
    trigger.SetEffectOperator(0, 1);
    trigger.SetEffect(1, 0, 6);
    // Saving and loading must use the same version pair, as both calls receive it from the caller
    // and not from the bytes.
    const std::vector<uint8_t> bytes = VHSMTest::SavedBytes(trigger, 0, 231);

    VHSMTrigger loaded;
    ASSERT_EQ(VHSMTest::LoadBytes(loaded, bytes, 0, 231), keseOK);
    // Comparing a second save covers every stored field at once, including ones not checked singly
    // below, such as the description.
    EXPECT_EQ(VHSMTest::SavedBytes(loaded, 0, 231), bytes);
    EXPECT_EQ(loaded.mName, trigger.mName);
    EXPECT_FALSE(loaded.mIsOn);
    EXPECT_TRUE(loaded.mIsLooping && loaded.mHasFired && loaded.mIncludeInCinematic);
    EXPECT_EQ(loaded.mDelay, 7u);
    EXPECT_EQ(loaded.mDelayStart, 12500u);
    EXPECT_EQ(loaded.mID, 9u);
    ASSERT_EQ(loaded.mConditions.size(), 2u);
    EXPECT_TRUE(loaded.mConditions[0].mNot);
    EXPECT_EQ(loaded.mConditions[0].mOperator, 2);
    EXPECT_EQ(loaded.mConditions[1].mCondition, 4u);
    ASSERT_EQ(loaded.mEffects.size(), 2u);
    EXPECT_EQ(loaded.mEffects[0].mDelay, 2u);
    EXPECT_EQ(loaded.mEffects[1].mEffect, 6u);

    // A step of 1 tries every length from empty to one byte short, so each field boundary and each
    // point inside a field is covered.
    VHSMTest::ExpectEveryCutFails<VHSMTrigger>(bytes, 1, 231);
}

TEST(VHSMTriggerTest, TheLoaderMendsNoIndexAndRefusesEntriesPastTheChainsEnd)
{
    VHSMTrigger trigger;
    // Gives each chain two entries, which fixes the sizes that the offsets below rely on.
    trigger.SetConditionOperator(0, 1);
    trigger.SetEffectOperator(0, 2);
    std::vector<uint8_t> bytes = VHSMTest::SavedBytes(trigger, 0, 231);
    // The chains end the record: effects are a count and 2 entries of 12 bytes, conditions before
    // them a count and 2 entries of 9 bytes.
    const size_t effects = bytes.size() - 2 * 12 - 4;
    const size_t conditions = effects - 2 * 9 - 4;
    // Both counts must read 2 at these offsets, which catches a changed layout before the wrong
    // bytes are altered.
    ASSERT_EQ(bytes[conditions], 2u);
    ASSERT_EQ(bytes[effects], 2u);
    // Condition 1's index and effect 1's index stored as "none".
    for (size_t b = 0; b < 4; ++b) {
        // Skips the count of 4 bytes, the first entry of 9, then the second entry's negation byte
        // and 4-byte operator. In an effect entry the index follows 8 other bytes.
        bytes[conditions + 4 + 9 + 5 + b] = 0xFF;
        bytes[effects + 4 + 12 + 8 + b] = 0xFF;
    }
    VHSMTrigger loaded;
    ASSERT_EQ(VHSMTest::LoadBytes(loaded, bytes, 0, 231), keseOK);
    // The stored "none" comes back as index 0, and the load still succeeds.
    EXPECT_EQ(loaded.mConditions[1].mCondition, 0u);
    EXPECT_EQ(loaded.mEffects[1].mEffect, 0u);

    // The first condition's operator set to end: the second entry lies past the chain.
    std::vector<uint8_t> broken = VHSMTest::SavedBytes(trigger, 0, 231);
    // The operator starts one byte into the entry; its low byte goes from 1 to 0 while the count
    // still says 2.
    broken[conditions + 4 + 1] = 0;
    VHSMTrigger refused;
    EXPECT_EQ(VHSMTest::LoadBytes(refused, broken, 0, 231), keseBadData);
    // A count beyond the bytes left.
    std::vector<uint8_t> counted = VHSMTest::SavedBytes(trigger, 0, 231);
    // 200 entries of 12 bytes would need 2400 bytes, but 24 follow the count.
    counted[effects] = 200;
    VHSMTrigger tooMany;
    EXPECT_EQ(VHSMTest::LoadBytes(tooMany, counted, 0, 231), keseBadData);
}
