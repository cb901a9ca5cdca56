// The computer-player effects that switch a computer player's behaviours, set its tuning values
// and choose its favourite unit classes. Human players and players without a computer player
// are passed over.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "VHCPASGDomain.h"
#include "VHCPRounding.h"
#include "VHComputerPlayer.h"
#include "VHModOverridables.h"
#include "VHPlayer.h"
#include "VHSMEffect.h"
#include "VHScenarioManager.h"
#include "VHSimulationHost.h"
#include "VHUnitClass.h"
#include "VHUnitClassTable.h"
#include "VHWorld.h"

namespace {

// The AI toggles (mAIToggle).
enum Toggle : uint64_t
{
    kActive = 0,
    kCheat = 1,
    kAttack = 2,
    kDefend = 3,
    kBuildRepair = 4,
    kExplore = 5,
    kIgnore = 6,
    kGather = 7
};

} // namespace

std::vector<VHComputerPlayer*> VHSMChosenComputers(uint64_t selector)
{
    std::vector<VHComputerPlayer*> computers;
    VHScenarioManager* const manager = VHGetScenarioManager();
    if (manager == nullptr || gWorld == nullptr)
        return computers;
    std::vector<long> slots;
    manager->ChoosePlayer(selector, &slots, true);
    for (size_t k = slots.size(); k-- > 0;) {
        VHPlayer* const player = gWorld->GetPlayer(slots[k]);
        auto* const computer = dynamic_cast<VHComputerPlayer*>(player);
        if (computer != nullptr && !computer->IsHuman())
            computers.push_back(computer);
    }
    return computers;
}

namespace {

// A class that a computer player may take as a favourite: none of the categories of walls,
// gates, resources and effects.
bool MayBeFavourite(const VHUnitClass* unitClass)
{
    const int64_t category = unitClass->mCategory;
    return category != 9 && category != 11 && category != 12 && category != 20 &&
           unitClass->mMaxVelocity > 0.0f;
}

VHUnitClass* ClassAt(int64_t index)
{
    return index >= 0 ? VHGetUnitClass(static_cast<long>(index)) : nullptr;
}

// The building counts of Set AI Variable that a saved game sets again when it starts.
constexpr uint64_t kFirstBuildingCount = 30;
constexpr uint64_t kLastBuildingCount = 42;

// The operands of Set AI Variable and their conversions.
struct Operands
{
    int64_t p;
    int64_t q;
    float r;
    int64_t Low() const { return std::min(p, q); }
    int64_t High() const { return std::max(p, q); }
    int64_t Truncated() const { return VHCPTruncate(r); }
    int64_t Rounded() const { return VHCPRoundToInteger(r); }
};

// Set AI Variable 30 to 42: the units each building of a type serves (P) and the most buildings
// of the type (rounded R), in the order of the ids.
void SetBuildingCount(VHCPSavedTuning& t, uint64_t variable, int64_t perBuilding, int64_t most)
{
    VHCPSavedInt* const served[] = {
        &t.mUnitsPerBarracks,       &t.mUnitsPerArcheryRange, &t.mUnitsPerStable,
        &t.mUnitsPerDock,           &t.mUnitsPerSiegeFactory, &t.mUnitsPerNavalYard,
        &t.mUnitsPerAirport,        &t.mUnitsPerCyberFactory, &t.mUnitsPerUniversity,
        &t.mUnitsPerTemple,         &t.mUnitsPerHospital,     &t.mUnitsPerGranary,
        &t.mUnitsPerCyberLaboratory};
    VHCPSavedInt* const highest[] = {
        &t.mMaxBarracks,         &t.mMaxArcheryRanges, &t.mMaxStables,   &t.mMaxDocks,
        &t.mMaxSiegeFactories,   &t.mMaxNavalYards,    &t.mMaxAirports,  &t.mMaxCyberFactories,
        &t.mMaxUniversities,     &t.mMaxTemples,       &t.mMaxHospitals, &t.mMaxGranaries,
        &t.mMaxCyberLaboratories};
    const size_t k = static_cast<size_t>(variable - kFirstBuildingCount);
    *served[k] = perBuilding;
    *highest[k] = most;
}

// Set AI Variable 55 to 63: the jobs' thresholds, in the order of the ids.
VHCPSavedInt* Threshold(VHCPSavedTuning& t, uint64_t variable)
{
    VHCPSavedInt* const thresholds[] = {
        &t.mThresholdManager0, &t.mThresholdManager1,     &t.mThresholdManager2,
        &t.mThresholdManager3, &t.mThresholdManager4And9, &t.mThresholdManager5,
        &t.mThresholdManager6, &t.mThresholdManager7,     &t.mThresholdManager8};
    return thresholds[variable - 55];
}

// Set AI Variable 70 to 85: the guard percentages, in the order of the ids.
float* Guard(VHCPSavedTuning& t, uint64_t variable)
{
    float* const guards[] = {&t.mGuardChokepointPercentage, &t.mGuardContinentPercentage,
                             &t.mGuardHighGroundPercentage, &t.mGuardPercentage73,
                             &t.mGuardPercentage74,         &t.mGuardPercentage75,
                             &t.mGuardPercentage76,         &t.mGuardChokepointAirPercentage,
                             &t.mGuardTownPercentage,       &t.mGuardPercentage79,
                             &t.mGuardPercentage80,         &t.mGuardPercentage81,
                             &t.mGuardWaterwayPercentage,   &t.mGuardPercentage83,
                             &t.mGuardPercentage84,         &t.mGuardPercentage85};
    return guards[variable - 70];
}

// Set AI Variable 49 to 52: the most per group (P), the chance (Q percent) and the population
// share (R) of priests, prophets, heroes and carriers.
void SetUsage(VHCPSavedTuning& t, uint64_t variable, const Operands& v)
{
    VHCPSavedInt* const most[] = {&t.mPriestMaxPerGroup, &t.mProphetMaxPerGroup,
                                  &t.mHeroMaxPerGroup, &t.mCarrierMaxPerGroup};
    float* const chance[] = {&t.mPriestChance, &t.mProphetChance, &t.mHeroChance,
                             &t.mCarrierChance};
    float* const share[] = {&t.mPriestPopCapPercent, &t.mProphetPopCapPercent,
                            &t.mHeroPopCapPercent, &t.mCarrierPopCapPercent};
    const size_t k = static_cast<size_t>(variable - 49);
    *most[k] = v.p;
    *chance[k] = static_cast<float>(v.q) * 0.01f;
    *share[k] = v.r;
}

// The player slot of a computer player in the world, -1 when it has none.
long SlotOf(const VHComputerPlayer* computer)
{
    for (unsigned long slot = 0; gWorld != nullptr && slot < gWorld->mNumPlayers; ++slot) {
        if (gWorld->GetPlayer(static_cast<long>(slot)) == computer)
            return static_cast<long>(slot);
    }
    return -1;
}

} // namespace

void VHSMEffect::SetAIToggle()
{
    for (VHComputerPlayer* const computer : VHSMChosenComputers(mPlayers)) {
        const bool on = mToggleValue;
        switch (mAIToggle) {
        case kActive: computer->SetActive(on); break;
        case kCheat: computer->mCheat = on; break;
        case kAttack: computer->mCanAttack = on; break;
        case kDefend: computer->mCanDefend = on; break;
        case kBuildRepair: computer->mCanBuildRepair = on; break;
        case kExplore: computer->mCanExplore = on; break;
        case kIgnore: computer->mIgnore = on; break;
        case kGather: computer->mCanGather = on; break;
        default: break;
        }
    }
}

void VHSMEffect::SetFavoriteUnits()
{
    for (VHComputerPlayer* const computer : VHSMChosenComputers(mPlayers)) {
        if (VHUnitClass* const air = ClassAt(static_cast<int64_t>(mObject))) {
            if (VHCPASGIsAir(air) && MayBeFavourite(air) && !air->IsLandBuilding() &&
                air->mAttack > 0)
                computer->mFavoriteAirType = air->mUnitType;
        }
        if (VHUnitClass* const land = ClassAt(mValue1)) {
            if (!VHCPASGIsSea(land) && (!VHCPASGIsAir(land) || land->FliesOver()) &&
                MayBeFavourite(land) && !land->IsLandBuilding() && !land->HasRole(1))
                computer->mFavoriteLandType = land->mUnitType;
        }
        if (VHUnitClass* const sea = ClassAt(mValue2)) {
            if (VHCPASGIsSea(sea) && MayBeFavourite(sea) && sea->mAttack > 0)
                computer->mFavoriteSeaType = sea->mUnitType;
        }
    }
}

namespace {

typedef void (*SetAIVariableFunction)(VHSMEffect*);
VHModOverridable* const sSetAIVariable = gVHModOverridables.Add(
    "VHSMEffect::SetAIVariable", kVHOverridableSimulation, &VHSMEffect::SetAIVariableBody);

} // namespace

void VHSMEffect::SetAIVariable()
{
    sSetAIVariable->Get<SetAIVariableFunction>()(this);
}

void VHSMEffect::SetAIVariableBody(VHSMEffect* effect)
{
    const Operands v{effect->mValue1, effect->mValue2, effect->mFloatValue};
    for (VHComputerPlayer* const computer : VHSMChosenComputers(effect->mPlayers)) {
        VHCPSavedTuning& t = computer->mTuning;
        switch (effect->mAIVariable) {
        // One value, P.
        case 2: t.mAttackDelayModifierEasy = v.p; break;
        case 8: t.mLandExplorers = v.p; break;
        case 9: t.mSeaExplorers = v.p; break;
        case 10: t.mAirExplorers = v.p; break;
        case 14: t.mDropOffDistance = v.p; break;
        case 15: t.mResearchFrequency = v.p; break;
        case 18: t.mInitialAttackDelayPerEpoch = v.p; break;
        case 25: t.mAttackEnemyChance = v.p; break;
        case 26: t.mAttackToClaimResourceChance = v.p; break;
        case 27: t.mAttackForRevengeChance = v.p; break;
        case 46: t.mImprovedUnitTypes = v.p; break;
        case 47: t.mImprovedAttributesPerType = v.p; break;
        case 55:
        case 56:
        case 57:
        case 58:
        case 59:
        case 60:
        case 61:
        case 62:
        case 63: *Threshold(t, effect->mAIVariable) = v.p; break;
        case 64: t.mEpochAdvanceWindow = v.p; break;
        case 65: t.mAttackImminentWindow = v.p; break;
        case 66: t.mManagersPerUpdate = v.p; break;
        case 86: t.mDefenseAssignValue = v.p; break;
        case 99: computer->mTownCenterUpgradeTimer = v.p; break;
        case 100: computer->mCapitolUpgradeTimer = v.p; break;
        case 103: t.mMinMilitaryBuildingsEasy = v.p; break;
        case 104: t.mMinMilitaryBuildingsHard = v.p; break;
        case 106: t.mMinMilitaryBuildingsMedium = v.p; break;
        case 118: t.mMinShipMaintenanceTimer = v.p; break;
        case 113: computer->mMaxFlameThrowers = v.p; break;
        case 120: t.mBonzaiAttackLevel = v.p; break;
        // Two values, P and Q.
        case 7:
            t.mAttackFrequencyModifierEasy = v.p;
            t.mAttackFrequencyModifierHard = v.q;
            break;
        case 23:
            t.mResearchFrequencyModifierEasy = v.p;
            t.mResearchFrequencyModifierHard = v.q;
            break;
        case 29:
            t.mEpochFrequencyModifierEasy = v.p;
            t.mEpochFrequencyModifierHard = v.q;
            break;
        case 96:
            t.mUnitCostPercentEasy = v.p;
            t.mUnitCostPercentHard = v.q;
            break;
        case 102:
            computer->mCatchUpEpochMinMinutes = v.p;
            computer->mCatchUpEpochMaxMinutes = v.q;
            break;
        // A range: the lower value the minimum, the higher the maximum.
        case 1:
            t.mInitialAttackDelayMinMinutes = v.Low();
            t.mInitialAttackDelayMaxMinutes = v.High();
            break;
        case 6:
            t.mAttackFrequencyMinMinutes = v.Low();
            t.mAttackFrequencyMaxMinutes = v.High();
            computer->SetNextAttackTime(VHSimulation().GetGameTime());
            break;
        case 13:
            t.mSpareTuning13A = v.Low();
            t.mSpareTuning13B = v.High();
            break;
        // The range of 16 is held by the two values that follow each other in the saved block,
        // the minimum in 16's and the maximum in 17's.
        case 16:
            t.mSpareTuning16 = v.Low();
            t.mSpareTuning17 = v.High();
            break;
        case 19:
            t.mAttackFrequencyMin = v.Low();
            t.mInitialAttackDelayMin = v.Low();
            t.mAttackFrequencyMax = v.High();
            t.mInitialAttackDelayMax = v.High();
            break;
        case 28:
            t.mEpochFrequencyMinMinutes = v.Low();
            t.mEpochFrequencyMaxMinutes = v.High();
            break;
        case 87:
            t.mDefenseGroupSizeMinPercent = v.Low();
            t.mDefenseGroupSizeMaxPercent = v.High();
            break;
        case 89:
            t.mDefenseReplenishDelayMin = v.Low();
            t.mDefenseReplenishDelayMax = v.High();
            break;
        // Three values.
        case 5:
            t.mShipsToMaintainEasy = v.p;
            t.mShipsToMaintainMedium = v.q;
            t.mShipsToMaintainHard = v.Truncated();
            break;
        case 44:
            t.mShipsToMaintainDMEasy = v.p;
            t.mShipsToMaintainDMMedium = v.q;
            t.mShipsToMaintainDMHard = v.Truncated();
            break;
        case 98:
            t.mPopLimitAdjustmentEasy = v.p;
            t.mPopLimitAdjustmentMedium = v.q;
            t.mPopLimitAdjustmentHard = v.Rounded();
            break;
        // The update periods are held in game milliseconds, as the behaviour rows give them.
        case 88:
            t.mDefensiveUnitUpdateEasy = VHCPMinutesToMs(v.p);
            t.mDefensiveUnitUpdateMedium = VHCPMinutesToMs(v.q);
            t.mDefensiveUnitUpdateHard = VHCPMinutesToMs(v.Truncated());
            break;
        case 114:
            t.mTownGuardUpdateEasy = VHCPMinutesToMs(v.p);
            t.mTownGuardUpdateMedium = VHCPMinutesToMs(v.q);
            t.mTownGuardUpdateHard = VHCPMinutesToMs(v.Truncated());
            break;
        case 115:
            t.mTownGuardUpdateDMEasy = VHCPMinutesToMs(v.p);
            t.mTownGuardUpdateDMMedium = VHCPMinutesToMs(v.q);
            t.mTownGuardUpdateDMHard = VHCPMinutesToMs(v.Truncated());
            break;
        case 116:
            t.mDefensiveUnitUpdateDMEasy = VHCPMinutesToMs(v.p);
            t.mDefensiveUnitUpdateDMMedium = VHCPMinutesToMs(v.q);
            t.mDefensiveUnitUpdateDMHard = VHCPMinutesToMs(v.Truncated());
            break;
        case 4:
            t.mTroopsToAssistAlliesEasy = static_cast<int64_t>(static_cast<double>(v.p) * 60000.0);
            t.mTroopsToAssistAlliesMedium =
                static_cast<int64_t>(static_cast<double>(v.p) * 60000.0);
            t.mTroopsToAssistAlliesHard =
                static_cast<int64_t>(static_cast<double>(v.Truncated()) * 60000.0);
            break;
        case 97:
            computer->mExpansionTimerEasy = v.p;
            computer->mExpansionTimerMedium = v.q;
            computer->mExpansionTimerHard = v.Rounded();
            break;
        case 11:
            t.mAttackGroupModifierEasy = v.p;
            t.mAttackGroupModifierMedium = v.p;
            t.mAttackGroupModifierHard = v.Truncated();
            break;
        // R.
        case 20: t.mDefensiveUnitCap = v.r; break;
        case 48: t.mMaxAttackResponseRangeSquared = v.r; break;
        case 22: t.mAttackFrequencyPerEpoch = v.r; break;
        case 43: t.mMilitaryUnitPercentage = v.r; break;
        case 45: t.mSpecializedUnitPercentage = v.r; break;
        case 90: t.mTownGuardPercentage = v.r; break;
        case 91: t.mComputerAggression = v.r; break;
        case 111: t.mNavalUnitWeight = v.r; break;
        case 112: t.mAirUnitWeight = v.r; break;
        case 53: t.mCounterUnitPercentNonIslands = v.r; break;
        case 54: t.mSpecializedUnitChance = v.r; break;
        case 110: t.mCounterUnitPercentIslands = v.r; break;
        case 68: t.mManagerUpdateInterval = v.r; break;
        case 69: t.mMilitaryAidValue = v.r; break;
        case 70:
        case 71:
        case 72:
        case 73:
        case 74:
        case 75:
        case 76:
        case 77:
        case 78:
        case 79:
        case 80:
        case 81:
        case 82:
        case 83:
        case 84:
        case 85: *Guard(t, effect->mAIVariable) = v.r; break;
        // The siege share is given in percent, as its behaviour row gives it.
        case 119: t.mSiegeWeaponFraction = v.r * 0.01f; break;
        // Factors of 0.01, in single precision.
        case 67: t.mUnitCostPercentMedium = v.r * 0.01f; break;
        case 105: t.mGroupSizeFraction = static_cast<float>(v.p) * 0.01f; break;
        case 12: t.mIntelligenceFractionB = static_cast<float>(v.q) * 0.01f; break;
        case 49:
        case 50:
        case 51:
        case 52: SetUsage(t, effect->mAIVariable, v); break;
        // The building counts that the civilization manager reads beside those of 30 to 42;
        // they are not set again when a saved game starts.
        case 95:
            computer->mBuildingsPerTower = v.p;
            computer->mTowerValue2 = v.Rounded();
            break;
        case 108:
            t.mUnitsPerTankFactory = v.p;
            t.mMaxTankFactories = v.Rounded();
            break;
        case 109:
            computer->mUnitsPerAntiAirBuilding = v.p;
            computer->mMaxAntiAirBuildings = v.Rounded();
            break;
        // Operations of the computer player.
        case 121:
            computer->SetIslandExpansionTimer(
                static_cast<unsigned long>(std::max<int64_t>(0, v.p)));
            break;
        case 122: computer->SetDMAttackFrequencyModifier(v.r); break;
        case 123: computer->SetDMInitialAttackModifier(v.r); break;
        // The variables the computer player holds no value for change nothing: 21 among them,
        // which has no behaviour row and no place in the saved block.
        default: break;
        }
        if (effect->mAIVariable < kFirstBuildingCount || effect->mAIVariable > kLastBuildingCount)
            continue;
        SetBuildingCount(t, effect->mAIVariable, v.p, v.Rounded());
        // A copy for this player alone sets the counts again when a saved game starts.
        const long slot = SlotOf(computer);
        VHScenarioManager* const manager = VHGetScenarioManager();
        if (slot < 0 || manager == nullptr)
            continue;
        VHSMEffect replay;
        replay.Copy(*effect);
        replay.mPlayers = 6 + static_cast<uint64_t>(slot);
        manager->AddV134Effect(replay);
    }
}
