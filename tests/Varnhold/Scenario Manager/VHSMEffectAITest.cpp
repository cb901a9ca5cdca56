#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "VHCPASGFactories.h"
#include "VHCPAttackCommander.h"
#include "VHCPAttackGroup.h"
#include "VHCPAttackSubGroup.h"
#include "VHCPAttackSubGroupUnit.h"
#include "VHCPCombatManager.h"
#include "VHCPPersonnel.h"
#include "VHComplexUnit.h"
#include "VHComputerPlayer.h"
#include "VHDbDataRoot.h"
#include "VHModOverridables.h"
#include "VHSMEffect.h"
#include "VHSMObject.h"
#include "VHUnitClass.h"
#include "VHUnitClassTable.h"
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

// A fixed object of the units; its index.
uint64_t Picked(ScenarioWorld& world, const std::vector<VHComplexUnit*>& units)
{
    VHSMObject* const object = world.Manager().NewObject();
    object->mIsFixed = true;
    object->mIsDynamic = false;
    for (const VHComplexUnit* const unit : units)
        object->mUnits.push_back(unit->mUnitID);
    return world.Manager().mObjects.size() - 1;
}

// Modify AI Military Target: an attack task on an enemy's unit of the object, a defend task on
// an own one, each dropped again when the effect asks; a human player gets no task.
TEST(VHSMEffectAITest, AMilitaryTargetIsAddedAndDroppedOnTheComputerPlayersLists)
{
    ScenarioWorld world;
    VHCPCombatManager& combat = *world.mComputer->GetCombatManager();
    ASSERT_TRUE(world.mComputer->IsEnemyOf(world.Player(1)));
    const auto target = [&](long slot, uint64_t object, bool add, bool attack) {
        VHSMEffect& effect = AIEffect(world, kVHSMAIMilitaryTarget, slot);
        effect.mAIObject = object;
        effect.mAIArea = 0;
        effect.mAddTask = add;
        effect.mOptionA = attack;
        effect.Execute(false);
    };
    const uint64_t enemy = Picked(world, {world.mSpearmen[1], world.mSpearmen[0]});
    target(kHumanSlot, enemy, true, true);
    EXPECT_TRUE(combat.mAttackTasks.empty());
    target(kComputerSlot, enemy, true, true);
    ASSERT_EQ(combat.mAttackTasks.size(), 1u);
    EXPECT_EQ(combat.mAttackTasks[0].mUnit, world.mSpearmen[1]);
    // A defend task is refused on an enemy's unit and taken on an own one.
    target(kComputerSlot, enemy, true, false);
    EXPECT_TRUE(combat.mDefendTasks.empty());
    VHComplexUnit* const own = world.Place(VHDbDataRoot::kFixtureSpearman, kComputerSlot, 5, 5);
    const uint64_t mine = Picked(world, {own});
    target(kComputerSlot, mine, true, false);
    ASSERT_EQ(combat.mDefendTasks.size(), 1u);
    target(kComputerSlot, mine, false, false);
    EXPECT_TRUE(combat.mDefendTasks.empty());
}

// Create AI Military Group from objects that hold units: the group takes the computer player's
// own live military units of them and asks for nothing else; an enemy's unit never joins, and a
// human player raises no group.
TEST(VHSMEffectAITest, AMilitaryGroupIsRaisedFromTheObjectsUnits)
{
    ScenarioWorld world;
    VHRegisterAttackSubGroupClasses();
    VHCPAttackCommander& commander = *world.mComputer->GetCombatManager()->GetAttackCommander();
    commander.mRaisesGroups = false;
    // The spearmen fight: a military class.
    VHUnitClass* const spearman = gUnitClassTable[VHDbDataRoot::kFixtureSpearman];
    spearman->mAttack = std::max<int64_t>(spearman->mAttack, 5);
    spearman->mMaxVelocity = std::max(spearman->mMaxVelocity, 1.0f);
    VHComplexUnit* const first = world.Place(VHDbDataRoot::kFixtureSpearman, kComputerSlot, 5, 5);
    VHComplexUnit* const second = world.Place(VHDbDataRoot::kFixtureSpearman, kComputerSlot, 6, 5);
    const auto raise = [&](long slot) {
        VHSMEffect& effect = AIEffect(world, kVHSMAIMilitaryGroup, slot);
        effect.mGroupObjects = {Picked(world, {first}),
                                Picked(world, {second, world.mSpearmen[0]})};
        effect.mAIObject = Picked(world, {world.mSpearmen[2]});
        effect.mUseArea = false;
        effect.mOptionA = true;
        effect.mOptionB = false;
        effect.Execute(false);
    };
    raise(kHumanSlot);
    EXPECT_TRUE(commander.mGroups.empty());
    raise(kComputerSlot);
    ASSERT_EQ(commander.mGroups.size(), 1u);
    const VHCPAttackGroup& group = *commander.mGroups.back();
    EXPECT_EQ(group.mTask.mKind, kVHCPTaskAttackUnit);
    EXPECT_EQ(group.mTask.mUnit, world.mSpearmen[2]);
    EXPECT_EQ(group.mTask.mPlayer, world.Player(1));
    std::vector<uint64_t> ids;
    for (const VHCPAttackSubGroup* const subGroup : group.mSubGroups) {
        for (const VHCPAttackSubGroupUnit* const member : subGroup->mUnits)
            ids.push_back(member->mUnit->mUnitID);
        if (subGroup->mRequest == nullptr)
            continue;
        for (const VHCPPersonnelRequest::Unit& slot : subGroup->mRequest->mUnits)
            ids.push_back(slot.mUnit != nullptr ? slot.mUnit->mUnitID : slot.mUnitID);
    }
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<uint64_t>{first->mUnitID, second->mUnitID}));
    commander.DeleteGroups();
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
    EXPECT_EQ(world.mComputer->mBuildingsPerTower, 4);
    EXPECT_EQ(world.mComputer->mTowerValue2, 2);
    // A mod's replacement takes the effect over: the tuning stays as it was.
    ASSERT_TRUE(gVHModOverridables.Replace("VHSMEffect::SetAIVariable",
                                           reinterpret_cast<VHModFunction>(&RecordVariable)));
    set(8, 5, 0, 0.0f, kComputerSlot);
    gVHModOverridables.RestoreDefaults();
    EXPECT_EQ(sReplacedVariable, 8u);
    EXPECT_EQ(t.mLandExplorers, 3);
}

// More rows of the table: a factor of 0.01 on Q, three values with R rounded (half to even), the
// usage triple with its chance in percent, minutes held as milliseconds, and a computer player's
// operation.
TEST(VHSMEffectAITest, MoreVariablesTakeTheirConversions)
{
    ScenarioWorld world;
    VHComputerPlayer& p = *world.mComputer;
    const auto set = [&](uint64_t variable, int64_t a, int64_t b, float r) {
        VHSMEffect& effect = AIEffect(world, kVHSMAIVariable, kComputerSlot);
        effect.mAIVariable = variable;
        effect.mValue1 = a;
        effect.mValue2 = b;
        effect.mFloatValue = r;
        effect.Execute(false);
    };
    set(12, 40, 70, 0.0f);
    EXPECT_FLOAT_EQ(p.mTuning.mIntelligenceFractionB, 0.7f);
    set(97, 5, 4, 2.7f);
    EXPECT_EQ(p.mExpansionTimerHard, 3);
    set(97, 5, 4, 2.5f);
    EXPECT_EQ(p.mExpansionTimerEasy, 5);
    EXPECT_EQ(p.mExpansionTimerMedium, 4);
    EXPECT_EQ(p.mExpansionTimerHard, 2);
    set(51, 3, 40, 0.2f);
    EXPECT_EQ(p.mTuning.mHeroMaxPerGroup, 3);
    EXPECT_FLOAT_EQ(p.mTuning.mHeroChance, 0.4f);
    EXPECT_FLOAT_EQ(p.mTuning.mHeroPopCapPercent, 0.2f);
    set(13, 300, 200, 0.0f);
    EXPECT_EQ(p.mTuning.mSpareTuning13A, 200);
    EXPECT_EQ(p.mTuning.mSpareTuning13B, 300);
    set(114, 1, 2, 3.9f);
    EXPECT_EQ(p.mTuning.mTownGuardUpdateHard, 3 * 60000);
    set(4, 2, 9, 1.5f);
    EXPECT_EQ(p.mTuning.mTroopsToAssistAlliesMedium, 2 * 60000);
    EXPECT_EQ(p.mTuning.mTroopsToAssistAlliesHard, 60000);
    set(75, 0, 0, 0.45f);
    EXPECT_FLOAT_EQ(p.mTuning.mGuardPercentage75, 0.45f);
    set(105, 50, 0, 0.0f);
    EXPECT_FLOAT_EQ(p.mTuning.mGroupSizeFraction, 0.5f);
    // The range of 16 across its two values, R of 48, and the building counts that no saved
    // game replays: P and R rounded half to even.
    set(16, 8, 5, 0.0f);
    EXPECT_EQ(p.mTuning.mSpareTuning16, 5);
    EXPECT_EQ(p.mTuning.mSpareTuning17, 8);
    set(48, 0, 0, 900.0f);
    EXPECT_FLOAT_EQ(p.mTuning.mMaxAttackResponseRangeSquared, 900.0f);
    set(108, 6, 0, 3.5f);
    EXPECT_EQ(p.mTuning.mUnitsPerTankFactory, 6);
    EXPECT_EQ(p.mTuning.mMaxTankFactories, 4);
    set(109, 2, 0, 0.5f);
    EXPECT_EQ(p.mUnitsPerAntiAirBuilding, 2);
    EXPECT_EQ(p.mMaxAntiAirBuildings, 0);
    // 21 has no value in the computer player: the tuning is left as it was, byte for byte.
    const VHCPSavedTuning before = p.mTuning;
    set(21, 3, 9, 1.0f);
    EXPECT_EQ(std::memcmp(&before, &p.mTuning, sizeof before), 0);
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
