/*
 * Pins down how difficulty, the cheat flag and the game options turn tuning rows into modifiers,
 * attack times, scaled costs and population limits. Each test writes its rows through
 * Behaviors::Set before it calls the player, then compares exact results, in several tests case by
 * case from a table. Where the player draws a random number, a ScriptedSimulation gives the answer
 * and keeps the draws, so the expected value can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <vector>

#include "VHCPCivilizationManager.h"
#include "VHCPTestSupport.h"
#include "VHComputerPlayer.h"

namespace {

using VHCPTest::Behaviors;

constexpr double kPercent = 0.009999999776482582;

// The tuning rows the modifiers read: easy in I1, medium in I2, hard in F (or I2).
void SetModifierRows()
{
    // Rows 2, 7, 23 and 29 leave F at zero: I1 serves easy, I2 serves hard, and medium gets a
    // modifier of 1.0.
    Behaviors::Set(2, 80, 120, 0.0f);
    Behaviors::Set(7, 150, 50, 0.0f);
    Behaviors::Set(11, 50, 100, 150.0f);
    Behaviors::Set(23, 140, 60, 0.0f);
    Behaviors::Set(29, 130, 70, 0.0f);
    // Row 67 carries the medium unit cost, 90 %, because row 96 gives only the easy and hard ones.
    Behaviors::Set(67, 0, 0, 90.0f);
    Behaviors::Set(96, 110, 95, 0.0f);
    Behaviors::Set(98, 90, 100, 120.0f);
    // Row 107 replaces row 29 for the epoch frequency once the game is a deathmatch.
    Behaviors::Set(107, 0, 0, 75.0f);
    Behaviors::Set(122, 91, 101, 111.0f);
    Behaviors::Set(123, 81, 99, 121.0f);
}

// The comparison is exact, so each expected value repeats the precision of its calculation:
// integer columns are multiplied in double, float columns in float and then widened, and the
// integer columns of the two deathmatch modifiers are narrowed to float.
TEST(VHComputerPlayerDifficulty, TheNineModifiersFollowTheDifficulty)
{
    struct Case
    {
        double (VHComputerPlayer::*mModifier)() const;
        // The last column is difficulty 3. The group, unit cost and population modifiers then use
        // their medium value, while the other six give 1.0.
        double mByDifficulty[4]; // easy, medium, hard, beyond
    };
    const Case cases[] = {
        {&VHComputerPlayer::GetAttackDelayModifier, {80 * kPercent, 1.0, 120 * kPercent, 1.0}},
        {&VHComputerPlayer::GetAttackFrequencyModifier, {150 * kPercent, 1.0, 50 * kPercent, 1.0}},
        {&VHComputerPlayer::GetAttackGroupModifier,
         {50 * kPercent, 100 * kPercent, 150 * kPercent, 100 * kPercent}},
        {&VHComputerPlayer::GetResearchFrequencyModifier,
         {140 * kPercent, 1.0, 60 * kPercent, 1.0}},
        {&VHComputerPlayer::GetEpochFrequencyModifier, {130 * kPercent, 1.0, 70 * kPercent, 1.0}},
        {&VHComputerPlayer::GetUnitCostModifier,
         {110 * kPercent, static_cast<double>(90.0f * 0.01f), 95 * kPercent,
          static_cast<double>(90.0f * 0.01f)}},
        {&VHComputerPlayer::GetPopLimitAdjustment,
         {90 * kPercent, 100 * kPercent, 120 * kPercent, 100 * kPercent}},
        {&VHComputerPlayer::GetDMAttackFrequencyModifier,
         {static_cast<float>(91 * kPercent), static_cast<float>(101 * kPercent), 111.0f * 0.01f,
          1.0}},
        {&VHComputerPlayer::GetDMInitialAttackModifier,
         {static_cast<float>(81 * kPercent), static_cast<float>(99 * kPercent), 121.0f * 0.01f,
          1.0}},
    };
    Behaviors rows;
    SetModifierRows();
    VHComputerPlayer player(UWideString("cp"), 2);
    for (int difficulty = 0; difficulty < 4; ++difficulty) {
        player.mDifficulty = difficulty;
        for (const Case& c : cases)
            EXPECT_EQ((player.*c.mModifier)(), c.mByDifficulty[difficulty])
                << "difficulty " << difficulty;
    }
}

// The player is easy, so the 75 % of row 107 shows that a deathmatch overrides the 130 % which row
// 29 would give. The scenario flag ends the deathmatch even though the resource level is still 4.
TEST(VHComputerPlayerDifficulty, DeathmatchIsLevelFourOutsideScenarios)
{
    Behaviors rows;
    SetModifierRows();
    VHCPTest::World world("c", 0);
    VHComputerPlayer& p = *world.Computer(1);
    EXPECT_FALSE(p.IsDeathmatch());
    world.mWorld.mGameOptions.mStartingResources = 4;
    EXPECT_TRUE(p.IsDeathmatch());
    EXPECT_EQ(p.GetEpochFrequencyModifier(), static_cast<double>(75.0f * 0.01f));
    world.mWorld.mGameOptions.mScenarioGame = true;
    EXPECT_FALSE(p.IsDeathmatch());
}

TEST(VHComputerPlayerDifficulty, AttackTimesAreDrawnScaledAndClamped)
{
    struct Case
    {
        const char* mName;
        long mDifficulty;
        // False asks for the first attack, which uses row 18, and true for a later one, which uses
        // row 22.
        bool mInitialized;
        bool mDeathmatch;
        long mDrawn;
        int32_t mLow; // row 19: the bounds
        int32_t mHigh;
        int64_t mMinutes;
    };
    const Case cases[] = {
        // First attack: 6 drawn + 2 per epoch x 3 epochs.
        {"medium first attack: no percentage", 1, false, false, 6, 0, 100, 12},
        {"easy first attack: 80 %", 0, false, false, 6, 0, 100, 10},            // 9.6
        {"deathmatch hard first attack: 121 %", 2, false, true, 6, 0, 100, 15}, // 14.52
        {"first attack clamped up", 1, false, false, 6, 20, 100, 20},
        // Later attacks: 6 drawn + 0.5 per epoch x 3 (1.5 rounds to 2).
        {"medium later attack", 1, true, false, 6, 0, 100, 8},
        {"easy later attack: 150 %", 0, true, false, 6, 0, 100, 12},
        {"crossed bounds: the maximum wins", 1, true, false, 6, 30, 5, 5},
    };
    for (const Case& c : cases) {
        Behaviors rows;
        SetModifierRows();
        Behaviors::Set(18, 2, 0, 0.0f);
        Behaviors::Set(22, 0, 0, 0.5f);
        Behaviors::Set(19, c.mLow, c.mHigh, 0.0f);
        VHCPTest::ScriptedSimulation simulation;
        simulation.mAnswers = {c.mDrawn};
        VHCPTest::World world("c", c.mDifficulty);
        // Both ends count, so epochs 2 to 4 make three.
        world.mWorld.mGameOptions.mStartingEpoch = 2;
        world.mWorld.mGameOptions.mEndingEpoch = 4;
        world.mWorld.mGameOptions.mStartingResources = c.mDeathmatch ? 4 : 0;
        VHComputerPlayer& p = *world.Computer(1);
        p.mInitialized = c.mInitialized;
        p.SetNextAttackTime(1000);
        EXPECT_EQ(p.mNextAttackTime, 1000 + c.mMinutes * 60000) << c.mName;
        EXPECT_EQ(p.mAttackTimeRescheduled, c.mInitialized) << c.mName;
        // One draw per call: scaling and clamping use no further random numbers.
        ASSERT_EQ(simulation.mDraws.size(), 1u) << c.mName;
    }
}

// Halves go to the even neighbour: 4.5 becomes 4 but 13.5 becomes 14.
TEST(VHComputerPlayerDifficulty, ScaleCostPaysThePercentageAndNeverANegative)
{
    struct Case
    {
        long mDifficulty;
        // Without the cheat flag the percentage is skipped, so 77 stays 77, but a negative cost is
        // still raised to 0.
        bool mCheat;
        long mCost;
        long mScaled;
    };
    const Case cases[] = {
        {0, true, 100, 110}, {2, true, 100, 95}, {1, true, 100, 90}, {1, true, 5, 4}, // 4.5
        {1, true, 15, 14},                                                            // 13.5
        {1, true, -10, 0},   {1, false, 77, 77}, {1, false, -1, 0},
    };
    Behaviors rows;
    SetModifierRows();
    VHComputerPlayer player(UWideString("cp"), 2);
    for (const Case& c : cases) {
        player.mDifficulty = c.mDifficulty;
        player.mCheat = c.mCheat;
        EXPECT_EQ(player.ScaleCost(c.mCost), c.mScaled) << c.mCost;
    }
    // A zero percentage makes everything free.
    Behaviors::Set(67, 0, 0, 0.0f);
    VHComputerPlayer free(UWideString("cp"), 2);
    // Medium reads row 67; an easy player would still pay the 110 % of row 96.
    free.mDifficulty = 1;
    EXPECT_EQ(free.ScaleCost(500), 0);
}

// With a for row 92, b for row 93, L for the plain limit and H for the human population, the limit
// is (b x L + a x min(H, L)) / (a + b). Without the cap the third case would give (200 + 500) / 2
// = 350.
TEST(VHComputerPlayerDifficulty, ThePopulationLimitFollowsTheHumans)
{
    struct Case
    {
        float mHumanWeight; // row 92
        float mPlainWeight; // row 93
        int64_t mHumanPopulation;
        int64_t mLimit;
    };
    // The plain limit is 200 (the tech bonus); the adjustment of medium is 100 %.
    const Case cases[] = {
        {1.0f, 1.0f, 0, 100},   // no human population: b x L / (a + b)
        {1.0f, 3.0f, 40, 160},  // (3 x 200 + 40) / 4
        {1.0f, 1.0f, 500, 200}, // a human counts with at most the plain limit
        {0.0f, 0.0f, 40, 200},  // no weights: the plain limit stays
    };
    for (const Case& c : cases) {
        Behaviors rows;
        Behaviors::Set(92, 0, 0, c.mHumanWeight);
        Behaviors::Set(93, 0, 0, c.mPlainWeight);
        Behaviors::Set(98, 100, 100, 100.0f);
        VHCPTest::World world("ch");
        VHComputerPlayer& p = *world.Computer(1);
        // The qualified call bypasses the computer player's own override, so the bonus brings the
        // plain limit to exactly 200 whatever the base limit is.
        p.mTechPopulationBonus = 200 - p.VHPlayer::GetPopulationLimit(0);
        world.mWorld.GetPlayer(2)->mPopulation = c.mHumanPopulation;
        // This stores the limit in mPopulationLimit, which GetPopulationLimit hands back below.
        p.WorkOutPopulation();
        EXPECT_EQ(p.mPopulationLimit, c.mLimit) << c.mHumanWeight << " " << c.mPlainWeight;
        EXPECT_EQ(p.GetPopulationLimit(0), c.mLimit);
    }
}

TEST(VHComputerPlayerDifficulty, AnActivePlayerWaitsForItsTurnToComputeItsLimit)
{
    Behaviors rows;
    Behaviors::Set(92, 0, 0, 1.0f);
    Behaviors::Set(93, 0, 0, 1.0f);
    Behaviors::Set(98, 100, 100, 100.0f);
    VHCPTest::World world("c");
    VHComputerPlayer& p = *world.Computer(1);
    p.mTechPopulationBonus = 300 - p.VHPlayer::GetPopulationLimit(0);
    // An active player returns the stored limit, which is still 0 because WorkOutPopulation has
    // not run.
    EXPECT_EQ(p.GetPopulationLimit(0), 0);
    p.mActive = false;
    // An inactive player gets the limit worked out on the call: (300 + 0) / 2 = 150.
    EXPECT_EQ(p.GetPopulationLimit(0), 150);
    p.mIgnore = true;
    // An ignored player gets the plain limit without any weighting.
    EXPECT_EQ(p.GetPopulationLimit(0), 300);
    // In a deathmatch the limit is the plain one.
    p.mIgnore = false;
    world.mWorld.mGameOptions.mStartingResources = 4;
    p.WorkOutPopulation();
    EXPECT_EQ(p.mPopulationLimit, 300);
}

// Row 102 holds minutes and the draw is in milliseconds, so 1 to 2 becomes 60000 to 120000. The
// draw is made although its result is not used, and the marker 777 must survive.
TEST(VHComputerPlayerDifficulty, CatchingUpWithALowerEpochDrawsButChangesNothing)
{
    Behaviors rows;
    Behaviors::Set(102, 1, 2, 0.0f);
    VHCPTest::ScriptedSimulation simulation;
    VHCPTest::World world("ch", 1);
    VHComputerPlayer& p = *world.Computer(1);
    p.GetCivilizationManager()->mNextEpochAdvanceTime = 777;
    p.CatchUpEpoch(world.mWorld.GetPlayer(2));
    EXPECT_EQ(simulation.mDraws, (std::vector<std::pair<long, long>>{{60000, 120000}}));
    EXPECT_EQ(p.GetCivilizationManager()->mNextEpochAdvanceTime, 777);
}

} // namespace
