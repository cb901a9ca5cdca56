#include <gtest/gtest.h>

#include <cstdint>

#include "VHComputerPlayer.h"
#include "VHDbDataRoot.h"
#include "VHModOverridables.h"
#include "VHSMEffect.h"
#include "VHSMTestWorld.h"
#include "VHScenarioManager.h"

namespace {

using VHSMTest::ScenarioWorld;

uint64_t sReplacedVariable = 0;
void RecordVariable(VHSMEffect* effect)
{
    sReplacedVariable = effect->mAIVariable;
}

constexpr long kComputerSlot = 3;
constexpr long kHumanSlot = 1;

VHSMEffect& AIEffect(ScenarioWorld& world, uint64_t action, long slot)
{
    VHSMEffect* const effect = world.Manager().NewEffect();
    effect->mType = kVHSMEffectAI;
    effect->mAIAction = action;
    effect->mPlayers = 6 + static_cast<uint64_t>(slot);
    return *effect;
}

// Each toggle switches its flag of the computer player, off and on again.
TEST(VHSMEffectAITest, EachToggleSwitchesItsFlag)
{
    ScenarioWorld world;
    VHComputerPlayer& p = *world.mComputer;
    bool* const flags[] = {&p.mActive,         &p.mCheat,      &p.mCanAttack, &p.mCanDefend,
                           &p.mCanBuildRepair, &p.mCanExplore, &p.mIgnore,    &p.mCanGather};
    for (uint64_t toggle = 0; toggle < 8; ++toggle) {
        for (const bool value : {false, true}) {
            VHSMEffect& effect = AIEffect(world, kVHSMAIToggle, kComputerSlot);
            effect.mAIToggle = toggle;
            effect.mToggleValue = value;
            effect.Execute(false);
            EXPECT_EQ(*flags[toggle], value) << toggle;
        }
    }
}

// Set AI Variable by treatment: one value, a range in either order, three values with the float
// cut toward zero; a human player has no tuning to change.
TEST(VHSMEffectAITest, AVariableTakesItsOperandsByItsTreatment)
{
    ScenarioWorld world;
    const VHCPSavedTuning& t = world.mComputer->mTuning;
    const auto set = [&](uint64_t variable, int64_t p, int64_t q, float r, long slot) {
        VHSMEffect& effect = AIEffect(world, kVHSMAIVariable, slot);
        effect.mAIVariable = variable;
        effect.mValue1 = p;
        effect.mValue2 = q;
        effect.mFloatValue = r;
        effect.Execute(false);
    };
    set(1, 9, 3, 0.0f, kComputerSlot);
    EXPECT_EQ(t.mInitialAttackDelayMinMinutes, 3);
    EXPECT_EQ(t.mInitialAttackDelayMaxMinutes, 9);
    set(5, 4, 6, 2.7f, kComputerSlot);
    EXPECT_EQ(t.mShipsToMaintainEasy, 4);
    EXPECT_EQ(t.mShipsToMaintainMedium, 6);
    EXPECT_EQ(t.mShipsToMaintainHard, 2);
    set(8, 3, 0, 0.0f, kComputerSlot);
    set(10, 2, 0, 0.0f, kComputerSlot);
    EXPECT_EQ(t.mLandExplorers, 3);
    EXPECT_EQ(t.mAirExplorers, 2);
    set(8, 7, 0, 0.0f, kHumanSlot);
    EXPECT_EQ(t.mLandExplorers, 3);
    // A range of another family, three values with the float rounded (half to even), and R.
    set(87, 70, 30, 0.0f, kComputerSlot);
    EXPECT_EQ(t.mDefenseGroupSizeMinPercent, 30);
    EXPECT_EQ(t.mDefenseGroupSizeMaxPercent, 70);
    set(98, 1, 4, 2.5f, kComputerSlot);
    EXPECT_EQ(t.mPopLimitAdjustmentEasy, 1);
    EXPECT_EQ(t.mPopLimitAdjustmentMedium, 4);
    EXPECT_EQ(t.mPopLimitAdjustmentHard, 2);
    set(44, 2, 3, 4.9f, kComputerSlot);
    EXPECT_EQ(t.mShipsToMaintainDMHard, 4);
    set(111, 0, 0, 0.75f, kComputerSlot);
    EXPECT_EQ(t.mNavalUnitWeight, 0.75f);
    // A building count (38, the universities) sets both values and records one replay copy for
    // the computer player's slot; the towers' count (95) records none, nor does a human player.
    world.Manager().mReplayPending = false;
    const size_t replays = world.Manager().mReplayEffects.size();
    set(38, 4, 0, 2.5f, kComputerSlot);
    EXPECT_EQ(t.mUnitsPerUniversity, 4);
    EXPECT_EQ(t.mMaxUniversities, 2);
    ASSERT_EQ(world.Manager().mReplayEffects.size(), replays + 1);
    EXPECT_EQ(world.Manager().mReplayEffects.back()->mPlayers, 6u + kComputerSlot);
    set(95, 4, 0, 2.5f, kComputerSlot);
    set(38, 9, 0, 1.0f, kHumanSlot);
    EXPECT_EQ(world.Manager().mReplayEffects.size(), replays + 1);
    // A mod's replacement takes the effect over: the tuning stays as it was.
    ASSERT_TRUE(gVHModOverridables.Replace("VHSMEffect::SetAIVariable",
                                           reinterpret_cast<VHModFunction>(&RecordVariable)));
    set(8, 5, 0, 0.0f, kComputerSlot);
    gVHModOverridables.RestoreDefaults();
    EXPECT_EQ(sReplacedVariable, 8u);
    EXPECT_EQ(t.mLandExplorers, 3);
}

// A favourite is taken only when its class qualifies: the spearman walks, the house is a
// building, the galley has no attack.
TEST(VHSMEffectAITest, AFavouriteIsTakenOnlyFromAQualifyingClass)
{
    ScenarioWorld world;
    VHComputerPlayer& p = *world.mComputer;
    const int64_t sea = p.mFavoriteSeaType;
    VHSMEffect& refused = AIEffect(world, kVHSMAIFavoriteUnits, kComputerSlot);
    refused.mObject = 0;
    refused.mValue1 = VHDbDataRoot::kFixtureHouse;
    refused.mValue2 = VHDbDataRoot::kFixtureGalley;
    const int64_t land = p.mFavoriteLandType;
    refused.Execute(false);
    EXPECT_EQ(p.mFavoriteLandType, land);
    EXPECT_EQ(p.mFavoriteSeaType, sea);
    VHSMEffect& taken = AIEffect(world, kVHSMAIFavoriteUnits, kComputerSlot);
    taken.mObject = 0;
    taken.mValue1 = VHDbDataRoot::kFixtureSpearman;
    taken.mValue2 = -1;
    taken.Execute(false);
    EXPECT_EQ(p.mFavoriteLandType, VHDbDataRoot::kFixtureSpearman);
}

} // namespace
