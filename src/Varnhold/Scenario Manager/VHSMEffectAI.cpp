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
        case 64: t.mEpochAdvanceWindow = v.p; break;
        case 65: t.mAttackImminentWindow = v.p; break;
        case 66: t.mManagersPerUpdate = v.p; break;
        case 86: t.mDefenseAssignValue = v.p; break;
        case 103: t.mMinMilitaryBuildingsEasy = v.p; break;
        case 104: t.mMinMilitaryBuildingsHard = v.p; break;
        case 106: t.mMinMilitaryBuildingsMedium = v.p; break;
        case 118: t.mMinShipMaintenanceTimer = v.p; break;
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
        case 11:
            t.mAttackGroupModifierEasy = v.p;
            t.mAttackGroupModifierMedium = v.p;
            t.mAttackGroupModifierHard = v.Truncated();
            break;
        // R.
        case 20: t.mDefensiveUnitCap = v.r; break;
        case 22: t.mAttackFrequencyPerEpoch = v.r; break;
        case 43: t.mMilitaryUnitPercentage = v.r; break;
        case 45: t.mSpecializedUnitPercentage = v.r; break;
        case 90: t.mTownGuardPercentage = v.r; break;
        case 91: t.mComputerAggression = v.r; break;
        case 111: t.mNavalUnitWeight = v.r; break;
        case 112: t.mAirUnitWeight = v.r; break;
        // The variables the computer player holds no value for yet change nothing.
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
