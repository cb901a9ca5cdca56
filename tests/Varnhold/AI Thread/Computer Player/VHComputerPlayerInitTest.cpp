/*
 * Stores behaviour rows, builds a computer player from them and checks what its constructor made
 * of each value, then checks its starting state and how Clear and the setters change it. The
 * conversion test is table driven: each case sets one row, builds a player and reads one member
 * back through a pointer to member, from the player itself or from its mTuning block. Rows must be
 * set before the player is built, since construction is where they are converted. The later tests
 * read and write the player's members directly.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "VHCPCivilizationManager.h"
#include "VHCPCombatManager.h"
#include "VHCPTestSupport.h"
#include "VHCPUnitManager.h"
#include "VHComputerPlayer.h"

namespace {

using VHCPTest::Behaviors;

// One behaviour value and the integer member it lands in.
struct IntegerCase
{
    // The row number and its three values go to Behaviors::Set as they stand. Filling more than
    // one value shows which of them the member takes: row 30 is given 6 and 2.5 and expects 2, so
    // it reads the float and drops the fraction.
    unsigned long mRow;
    int32_t mI1;
    int32_t mI2;
    float mF;
    int64_t VHComputerPlayer::*mMember;
    int64_t mExpected;
    // Or the member is one of the values the saved block holds in runs.
    VHCPSavedInt VHCPSavedTuning::*mTuned = nullptr;
    VHCPSavedUnsigned VHCPSavedTuning::*mTunedUnsigned = nullptr;

    // The type of the pointer to member picks the constructor, so a table entry just names its
    // member. Each constructor sets one of the three pointers and leaves the other two null.
    IntegerCase(unsigned long row, int32_t i1, int32_t i2, float f,
                int64_t VHComputerPlayer::*member, int64_t expected)
        : mRow(row), mI1(i1), mI2(i2), mF(f), mMember(member), mExpected(expected)
    {}
    IntegerCase(unsigned long row, int32_t i1, int32_t i2, float f,
                VHCPSavedInt VHCPSavedTuning::*tuned, int64_t expected)
        : mRow(row), mI1(i1), mI2(i2), mF(f), mMember(nullptr), mExpected(expected), mTuned(tuned)
    {}
    IntegerCase(unsigned long row, int32_t i1, int32_t i2, float f,
                VHCPSavedUnsigned VHCPSavedTuning::*tuned, int64_t expected)
        : mRow(row), mI1(i1), mI2(i2), mF(f), mMember(nullptr), mExpected(expected),
          mTunedUnsigned(tuned)
    {}
    int64_t In(const VHComputerPlayer& player) const
    {
        // The tuned pointers are tested first because mMember is null whenever one of them is set,
        // and reading through a null pointer to member is undefined. The result widens to 64 bits,
        // so one table can hold expectations for both widths.
        if (mTuned != nullptr)
            return player.mTuning.*mTuned;
        if (mTunedUnsigned != nullptr)
            return player.mTuning.*mTunedUnsigned;
        return player.*mMember;
    }
};

// One behaviour value and the float member it lands in.
struct FloatCase
{
    unsigned long mRow;
    int32_t mI1;
    int32_t mI2;
    float mF;
    float VHComputerPlayer::*mMember;
    float mExpected;
    float VHCPSavedTuning::*mTuned = nullptr;

    FloatCase(unsigned long row, int32_t i1, int32_t i2, float f, float VHComputerPlayer::*member,
              float expected)
        : mRow(row), mI1(i1), mI2(i2), mF(f), mMember(member), mExpected(expected)
    {}
    FloatCase(unsigned long row, int32_t i1, int32_t i2, float f, float VHCPSavedTuning::*tuned,
              float expected)
        : mRow(row), mI1(i1), mI2(i2), mF(f), mMember(nullptr), mExpected(expected), mTuned(tuned)
    {}
    float In(const VHComputerPlayer& player) const
    {
        // As with the integers, mMember is null when mTuned is set, so the test must come before
        // the read.
        return mTuned != nullptr ? player.mTuning.*mTuned : player.*mMember;
    }
};

// Minutes are cut to a whole number before they are scaled by 60000: row 114 turns 1.5 into 1 and
// then 60000, not 90000. The distances of row 14 straddle a rounding edge: the root of 56 is about
// 7.48 and gives 7, that of 57 is about 7.55 and gives 8.
const IntegerCase kIntegerCases[] = {
    {1, 3, 9, 0.0f, &VHCPSavedTuning::mInitialAttackDelayMaxMinutes, 9},
    {4, 2, 0, 0.0f, &VHCPSavedTuning::mTroopsToAssistAlliesEasy, 120000},
    // F truncated toward zero, then minutes to ms.
    {4, 0, 0, 2.99f, &VHCPSavedTuning::mTroopsToAssistAlliesHard, 120000},
    {4, 0, 0, -2.99f, &VHCPSavedTuning::mTroopsToAssistAlliesHard, -120000},
    // A truncation beyond the 64-bit range, and a product beyond it: the smallest 64-bit
    // integer, of which a value the saved block holds keeps the low 32 bits, as saving it would.
    {121, 0, 0, 1e30f, &VHComputerPlayer::mIslandExpansionTimerHard, INT64_MIN},
    {5, 0, 0, 1e30f, &VHCPSavedTuning::mShipsToMaintainHard, 0},
    {88, 0, 0, 1e18f, &VHCPSavedTuning::mDefensiveUnitUpdateHard, 0},
    {5, 0, 0, 7.999f, &VHCPSavedTuning::mShipsToMaintainHard, 7},
    // Row 19 fills both pairs of bounds.
    {19, 4, 11, 0.0f, &VHCPSavedTuning::mInitialAttackDelayMin, 4},
    {19, 4, 11, 0.0f, &VHCPSavedTuning::mAttackFrequencyMax, 11},
    {30, 6, 0, 2.5f, &VHCPSavedTuning::mMaxBarracks, 2},
    {42, 9, 0, 0.0f, &VHCPSavedTuning::mUnitsPerCyberLaboratory, 9},
    {59, 77, 0, 0.0f, &VHCPSavedTuning::mThresholdManager4And9, 77},
    {97, 5, 6, 7.9f, &VHComputerPlayer::mExpansionTimerHard, 7},
    {105, 0, 3, 0.0f, &VHCPSavedTuning::mGroupSizeTimer, 180000},
    {114, 0, 0, 1.5f, &VHCPSavedTuning::mTownGuardUpdateHard, 60000},
    {121, 1, 2, 3.0f, &VHComputerPlayer::mIslandExpansionTimerMedium, 2},
    // Row 14 holds a squared distance: its root, rounded to nearest (ties to even).
    {14, 100, 0, 0.0f, &VHCPSavedTuning::mDropOffDistance, 10},
    {14, 50, 0, 0.0f, &VHCPSavedTuning::mDropOffDistance, 7},
    {14, 56, 0, 0.0f, &VHCPSavedTuning::mDropOffDistance, 7},
    {14, 57, 0, 0.0f, &VHCPSavedTuning::mDropOffDistance, 8},
    {14, -4, 0, 0.0f, &VHCPSavedTuning::mDropOffDistance, INT32_MIN},
};

// The long constant is the single-precision 0.01 written out as a double. Expected values repeat
// the conversion's own arithmetic, because a product taken in double and then narrowed can differ
// in its last bit from one taken in single.
const FloatCase kFloatCases[] = {
    {3, 0, 0, 0.45f, &VHCPSavedTuning::mCitizenPercentage, 0.45f},
    // Integer percentages: double times the single 0.01, stored as float.
    {12, 7, 0, 0.0f, &VHCPSavedTuning::mIntelligenceFractionA,
     static_cast<float>(7.0 * 0.009999999776482582)},
    {49, 0, 33, 0.0f, &VHCPSavedTuning::mPriestChance,
     static_cast<float>(33.0 * 0.009999999776482582)},
    // Float percentages of rows 107, 119, 122 and 123: single times single.
    {107, 0, 0, 75.0f, &VHComputerPlayer::mEpochModifierDeathmatch, 75.0f * 0.01f},
    {119, 0, 0, 33.0f, &VHCPSavedTuning::mSiegeWeaponFraction, 33.0f * 0.01f},
    {122, 0, 0, 110.0f, &VHComputerPlayer::mDMAttackFrequencyModifierHard, 110.0f * 0.01f},
    {123, 0, 80, 0.0f, &VHComputerPlayer::mDMInitialAttackModifierMedium,
     static_cast<float>(80.0 * 0.009999999776482582)},
    {68, 0, 0, 2.5f, &VHCPSavedTuning::mManagerUpdateInterval, 2.5f},
    {85, 0, 0, 0.85f, &VHCPSavedTuning::mGuardPercentage85, 0.85f},
};

TEST(VHComputerPlayerInit, CopiesEveryRowByItsConversion)
{
    for (const IntegerCase& c : kIntegerCases) {
        // A new Behaviors object is made for each case and stays in scope while the player is
        // built, although Set is called on the class and the variable is not used again.
        Behaviors rows;
        Behaviors::Set(c.mRow, c.mI1, c.mI2, c.mF);
        VHComputerPlayer player(UWideString("cp"), 3);
        // The message gives the row and not the case. Row 14 has five cases, so look at the
        // expected value to tell which of them failed.
        EXPECT_EQ(c.In(player), c.mExpected) << "row " << c.mRow;
    }
    for (const FloatCase& c : kFloatCases) {
        Behaviors rows;
        Behaviors::Set(c.mRow, c.mI1, c.mI2, c.mF);
        VHComputerPlayer player(UWideString("cp"), 3);
        // The comparison is exact, with no tolerance, so a change in the order or precision of the
        // multiplication can fail here.
        EXPECT_EQ(c.In(player), c.mExpected) << "row " << c.mRow;
    }
}

TEST(VHComputerPlayerInit, LeavesRowsThatAreReadWhereTheyAreUsed)
{
    Behaviors rows;
    // Rows 21, 24 and 92 to 94 land in no member; their neighbours' members stay 0.
    for (const unsigned long row : {21ul, 24ul, 92ul, 93ul, 94ul})
        Behaviors::Set(row, 5, 6, 7.0f);
    VHComputerPlayer player(UWideString("cp"), 3);
    // The rows were given 5, 6 and 7, so a value that landed in one of these members would show up
    // as something other than 0.
    EXPECT_EQ(player.mTuning.mDefensiveUnitCap, 0.0f);
    EXPECT_EQ(player.mTuning.mAttackFrequencyPerEpoch, 0.0f);
    EXPECT_EQ(player.mTuning.mResearchFrequencyModifierEasy, 0);
    EXPECT_EQ(player.mTuning.mComputerAggression, 0.0f);
    EXPECT_EQ(player.mBuildingsPerTower, 0);
}

TEST(VHComputerPlayerInit, StartsItsSwitchesTimersAndManagers)
{
    Behaviors rows;
    VHCPTest::World world("hhc", 2);
    VHComputerPlayer* const player = world.Computer(3);
    // The ASSERT ends the test here on null, since the lines below dereference the player.
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->mDifficulty, 2);
    // The seed is not simply the player number: player 3 gets 3, but player 12 at the end of this
    // test gets 2.
    EXPECT_EQ(player->mChatSeed, 3);
    EXPECT_EQ(player->mFavoriteLandType, 20);
    EXPECT_EQ(player->mFavoriteSpaceType, 730);
    EXPECT_TRUE(player->mCanAttack && player->mActive && player->mCheat && player->mCanGather);
    EXPECT_FALSE(player->mInitialized || player->mIgnore || player->mManagerTimeSet);
    // This one is an ASSERT because the next line calls through the pointer; the managers after it
    // are just compared with null.
    ASSERT_NE(player->GetCivilizationManager(), nullptr);
    EXPECT_NE(player->GetCivilizationManager()->GetUnitManager(), nullptr);
    EXPECT_NE(player->GetCombatManager(), nullptr);
    EXPECT_NE(player->GetExplorationManager(), nullptr);
    EXPECT_NE(player->GetDiplomacyManager(), nullptr);
    EXPECT_NE(player->GetPlayerInteractionManager(), nullptr);
    VHComputerPlayer twelfth(UWideString("cp"), 12);
    EXPECT_EQ(twelfth.mChatSeed, 2);
}

TEST(VHComputerPlayerInit, ClearStartsAgainWithFreshExplorationAndCombat)
{
    Behaviors rows;
    VHComputerPlayer player(UWideString("cp"), 2);
    player.mInitialized = true;
    // An order is put in first so that the empty request list after Clear proves something. The
    // same goes for the two flags set to true.
    VHCPTest::PutOrders(*player.GetCivilizationManager()->GetUnitManager(), {{6, 2, 0, 0}});
    // This pointer is used only before Clear. The check afterwards asks the player for its manager
    // again, so it holds even when Clear puts another object in its place.
    VHCPCombatManager* const combat = player.GetCombatManager();
    combat->mImprovementEnabled = true;
    player.Clear();
    EXPECT_FALSE(player.mInitialized);
    EXPECT_TRUE(player.mResourceCenters.empty());
    EXPECT_TRUE(player.GetCivilizationManager()->GetUnitManager()->GetRequests().empty());
    EXPECT_FALSE(player.GetCombatManager()->mImprovementEnabled);
}

// The switches the editor and scenarios set.
TEST(VHComputerPlayerInit, SwitchesChangeOnlyWhatTheySay)
{
    Behaviors rows;
    VHComputerPlayer player(UWideString("cp"), 2);
    // The state and time are written directly to give a known start. Setting state 1 again must
    // leave 5000 alone, while the change to 2 puts the time back to 0.
    player.mCombatState = 1;
    player.mNextManagerUpdateTime = 5000;
    player.SetCombatState(1);
    EXPECT_EQ(player.mNextManagerUpdateTime, 5000);
    player.SetCombatState(2);
    EXPECT_EQ(player.mNextManagerUpdateTime, 0);
    EXPECT_EQ(player.mCombatState, 2);

    player.mResources[5] = 10;
    // Amounts of zero or less are ignored. Were -3 simply subtracted, the stock would grow from 10
    // to 13; a real take of 4 then leaves 6.
    player.TakeResource(5, 0);
    player.TakeResource(5, -3);
    EXPECT_EQ(player.mResources[5], 10);
    player.TakeResource(5, 4);
    EXPECT_EQ(player.mResources[5], 6);

    // A difficulty beyond hard keeps its deathmatch modifiers.
    player.mDifficulty = 3;
    // 0.5 differs from the 2.0 passed below, so a write to the hard modifier would be seen.
    player.mDMAttackFrequencyModifierHard = 0.5f;
    player.SetDMAttackFrequencyModifier(2.0f);
    player.SetDMInitialAttackModifier(2.0f);
    EXPECT_EQ(player.mDMAttackFrequencyModifierHard, 0.5f);
    // The setter picks the member by the current difficulty: at 0 the value goes to the easy
    // modifier.
    player.mDifficulty = 0;
    player.SetDMAttackFrequencyModifier(2.0f);
    EXPECT_EQ(player.mDMAttackFrequencyModifierEasy, 2.0f);
}

// An empty entry in the unit manager's mUnits serves as a marker: indexing with 7 creates it, and
// it vanishes when the manager lets go of its units. Whether the marker survives shows if
// SetActive reached the manager.
TEST(VHComputerPlayerInit, ActivatingTellsTheUnitManagerOnlyOnAChange)
{
    Behaviors rows;
    VHComputerPlayer player(UWideString("cp"), 2);
    VHCPUnitManager* const units = player.GetCivilizationManager()->GetUnitManager();
    // A class list the registry keeps until it lets go of its units.
    units->mUnits[7];
    player.SetActive(true);
    EXPECT_EQ(units->mUnits.size(), 1u); // already active: nothing to take or let go
    // This is a real change from active to inactive, so the marker goes.
    player.SetActive(false);
    EXPECT_FALSE(player.mActive);
    EXPECT_TRUE(units->mUnits.empty());
    units->mUnits[7];
    // The player is already inactive, so the marker just put back has to stay.
    player.SetActive(false);
    EXPECT_EQ(units->mUnits.size(), 1u);
    player.SetActive(true);
    EXPECT_TRUE(player.mActive);
}

} // namespace
