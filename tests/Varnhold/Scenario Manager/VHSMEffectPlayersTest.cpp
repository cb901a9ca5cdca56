/*
 * Checks the effects that act on players: setting attributes, ending the game, changing diplomacy
 * and granting technologies. A helper takes a new effect from the world's manager and fills in the
 * action and the player, the test adds what that action needs, and Execute applies it at once to
 * the world's players. Results are read back from the player objects or through the value that
 * conditions see. Two tests also look at the copies the manager records for the saved game.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "VHComputerPlayer.h"
#include "VHPlayer.h"
#include "VHPlayerWorld.h"
#include "VHSMCondition.h"
#include "VHSMEffect.h"
#include "VHSMTestWorld.h"
#include "VHTechTreeNode.h"
#include "VHUnitTestSupport.h"
#include "VHWorld.h"

namespace {

using VHSMTest::ScenarioWorld;

// The selector of one slot's player.
uint64_t SlotSelector(long slot)
{
    // Slot 1 gives 7 and slot 2 gives 8; the selectors below 6 stand for other choices, such as 3
    // for all humans.
    return 6 + static_cast<uint64_t>(slot);
}

// Fields not set here keep their defaults, so a caller must fill in what its action reads before
// it calls Execute.
VHSMEffect& PlayerEffect(ScenarioWorld& world, uint64_t action, long slot)
{
    VHSMEffect* const effect = world.Manager().NewEffect();
    effect->mType = kVHSMEffectPlayer;
    effect->mPlayerAction = action;
    effect->mPlayers = SlotSelector(slot);
    return *effect;
}

void SetAttribute(ScenarioWorld& world, long slot, uint64_t attribute, uint64_t mode, long amount)
{
    VHSMEffect& effect = PlayerEffect(world, 4, slot);
    effect.mPlayerAttribute = attribute;
    effect.mAmountMode = mode;
    // Passing through 32 unsigned bits keeps a negative amount from widening to 64 bits: -1 would
    // be stored as 4294967295.
    effect.mAmount = static_cast<uint64_t>(static_cast<uint32_t>(amount));
    effect.Execute(false);
}

} // namespace

TEST(VHSMEffectPlayersTest, SetAttributeSetsRaisesAndLowersThePlayersValues)
{
    struct Case
    {
        uint64_t mAttribute;
        long mStart; // given to the value first with "To Exactly"
        uint64_t mMode;
        long mAmount;
        long mExpected; // as the conditions read it
    };
    // Mode 0 sets, 1 adds and 2 subtracts: 100 becomes 40, 140 or 60. Nothing stops these values
    // at zero, since 5 lowered by 7 reads -2, which is why the unsigned result is cast to a signed
    // type before the comparison.
    for (const Case& c : {Case{2, 100, 0, 40, 40}, Case{3, 100, 1, 40, 140},
                          Case{6, 100, 2, 40, 60}, Case{11, 5, 1, 3, 8}, Case{20, 5, 2, 7, -2},
                          Case{25, 0, 1, 30, 30}, Case{31, 2, 0, 9, 9}, Case{31, 2, 1, 9, 11}}) {
        ScenarioWorld world;
        SetAttribute(world, 1, c.mAttribute, 0, c.mStart);
        SetAttribute(world, 1, c.mAttribute, c.mMode, c.mAmount);
        EXPECT_EQ(static_cast<int64_t>(VHSMCondition::GetPlayerValue(1, c.mAttribute)), c.mExpected)
            << c.mAttribute << " " << c.mMode;
        // The other human is left alone.
        EXPECT_EQ(VHSMCondition::GetPlayerValue(2, c.mAttribute), 0u) << c.mAttribute;
    }
}

TEST(VHSMEffectPlayersTest, SetAttributeKeepsTheDifficultyBetweenEasyAndHard)
{
    struct Case
    {
        long mStart;
        uint64_t mMode;
        long mAmount;
        int64_t mExpected;
    };
    // The result is held between 0 and 2: setting 5 gives 2, 1 - 5 gives 0, and 1 + 1 reaches 2
    // without being cut.
    for (const Case& c : {Case{0, 0, 5, 2}, Case{1, 2, 5, 0}, Case{1, 1, 1, 2}}) {
        ScenarioWorld world;
        world.mComputer->mDifficulty = c.mStart;
        SetAttribute(world, 3, 10, c.mMode, c.mAmount);
        EXPECT_EQ(world.mComputer->mDifficulty, c.mExpected) << c.mMode << " " << c.mAmount;
    }
}

TEST(VHSMEffectPlayersTest, SetAttributeAllResourcesChangesEachAndAnyResourceDrawsOne)
{
    ScenarioWorld world;
    // Attribute 1 writes 70 to the attributes 2 to 6 together, which gives the next step an equal
    // start for all five.
    SetAttribute(world, 1, 1, 0, 70);
    for (uint64_t resource = 2; resource <= 6; ++resource)
        EXPECT_EQ(VHSMCondition::GetPlayerValue(1, resource), 70u) << resource;
    // Attribute 0 picks one of the five with a single random draw. The test doesn't depend on
    // which: it counts the values that went from 70 to 75 and expects one.
    const long draws = world.Draws();
    SetAttribute(world, 1, 0, 1, 5);
    EXPECT_EQ(world.Draws(), draws + 1);
    uint64_t raised = 0;
    for (uint64_t resource = 2; resource <= 6; ++resource)
        raised += VHSMCondition::GetPlayerValue(1, resource) == 75u ? 1 : 0;
    EXPECT_EQ(raised, 1u);
}

TEST(VHSMEffectPlayersTest, PopulationCapStoresTheAdjustmentAndRecordsACopyForTheSavedGame)
{
    ScenarioWorld world;
    // The scenario runs: its saved copies were applied.
    world.Manager().mReplayPending = false;
    const int64_t base = VHPlayerWorldPopulationLimit();
    // The amount is an absolute cap, but the player stores the difference from the base limit:
    // base + 50 is kept as 50, and lowering it by 20 leaves 30.
    SetAttribute(world, 1, 8, 0, static_cast<long>(base + 50));
    EXPECT_EQ(world.Player(1)->mPopulationLimitBonus, 50);
    SetAttribute(world, 1, 8, 2, 20);
    EXPECT_EQ(world.Player(1)->mPopulationLimitBonus, 30);
    const std::vector<VHSMEffect*>& replays = world.Manager().mReplayEffects;
    ASSERT_EQ(replays.size(), 2u);
    // The recorded copy holds the outcome and not the step: "lower by 20" is kept as mode 0 with
    // base + 30, so applying it needs no earlier value.
    EXPECT_EQ(replays[1]->mPlayers, SlotSelector(1));
    EXPECT_EQ(replays[1]->mAmountMode, 0u);
    EXPECT_EQ(static_cast<int64_t>(replays[1]->mAmount), base + 30);
    EXPECT_EQ(world.Player(2)->mPopulationLimitBonus, 0);
}

TEST(VHSMEffectPlayersTest, VictoryAndDefeatEndTheGameOfPlayersStillInIt)
{
    ScenarioWorld world;
    // Action 0 gives result 1 and action 2 gives result 2. Both also mark the player as out of the
    // game, and that mark is what makes a second ending have no effect.
    PlayerEffect(world, 0, 1).Execute(false);
    EXPECT_EQ(world.Player(1)->mGameResult, 1);
    EXPECT_TRUE(world.Player(1)->mOutOfGame);
    // Already out: the result stays.
    PlayerEffect(world, 2, 1).Execute(false);
    EXPECT_EQ(world.Player(1)->mGameResult, 1);
    PlayerEffect(world, 2, 2).Execute(false);
    EXPECT_EQ(world.Player(2)->mGameResult, 2);
    EXPECT_TRUE(world.Player(2)->mOutOfGame);
    // The world player never ends.
    PlayerEffect(world, 0, 0).Execute(false);
    EXPECT_EQ(world.Player(0)->mGameResult, 0);
}

TEST(VHSMEffectPlayersTest, DiplomacySetsTheStanceTowardEachOtherPlayer)
{
    ScenarioWorld world;
    // The stance of one slot's player toward another's.
    const auto stanceOf = [&](long from, long to) {
        // Stances are indexed by player number, which need not equal the slot, so the target slot
        // is translated first.
        return world.Player(from)->mDiplomaticStance[world.Player(to)->mPlayerNumber];
    };
    // Going 0, 1, 0 shows the stance changing in both directions and leaves it at 0, which the
    // check after the self-directed effect relies on.
    for (const uint64_t stance : {0, 1, 0}) {
        for (const long slot : {1L, 2L}) {
            VHSMEffect& effect = PlayerEffect(world, 3, slot);
            // 3 - slot names the other human: 1 gives 2 and 2 gives 1.
            effect.mOtherPlayers = SlotSelector(3 - slot);
            effect.mDiplomacyStance = stance;
            effect.Execute(false);
        }
        EXPECT_EQ(stanceOf(1, 2), static_cast<int64_t>(stance));
        EXPECT_EQ(stanceOf(2, 1), static_cast<int64_t>(stance));
    }
    // A player is never its own counterpart, and the others are left alone.
    const int64_t towardComputer = stanceOf(1, 3);
    const int64_t own = stanceOf(1, 1);
    VHSMEffect& self = PlayerEffect(world, 3, 1);
    self.mOtherPlayers = SlotSelector(1);
    self.mDiplomacyStance = 1;
    self.Execute(false);
    EXPECT_EQ(stanceOf(1, 1), own);
    EXPECT_EQ(stanceOf(1, 2), 0);
    EXPECT_EQ(stanceOf(1, 3), towardComputer);
}

TEST(VHSMEffectPlayersTest, ModifyTechTreeGrantsAndWithdrawsAndAGrantedWonderEndsTheWonderWait)
{
    ScenarioWorld world;
    world.Manager().mReplayPending = false;
    VHUnitTest::InstalledFixtureTree tree(*world.Player(1));
    // Starts at 1 so that the drop to 0 can be seen.
    tree.mTree.mLaterTechDelay = 1;
    // Each call uses a new effect, so the three calls below account for the three recorded copies.
    auto modify = [&](int64_t technology, bool grant) {
        VHSMEffect& effect = PlayerEffect(world, 5, 1);
        effect.mTechnology = technology;
        effect.mGrantTechnology = grant;
        effect.Execute(false);
    };
    // A plain technology leaves the wait; the wonder (kind 4) of the same epoch ends it.
    modify(1000, true);
    ASSERT_NE(tree.Node(1000), nullptr);
    EXPECT_NE(tree.Node(1000)->mResearched, 0);
    EXPECT_EQ(tree.mTree.mLaterTechDelay, 1);
    modify(1001, true);
    ASSERT_EQ(tree.Node(1001)->GetKind(), 4);
    EXPECT_EQ(tree.mTree.mLaterTechDelay, 0);
    // A withdrawn technology is obsolete; each change is kept for the saved game's start.
    modify(2000, false);
    EXPECT_TRUE(tree.Node(2000)->GetIsObsolete());
    EXPECT_EQ(world.Manager().mReplayEffects.size(), 3u);
}
