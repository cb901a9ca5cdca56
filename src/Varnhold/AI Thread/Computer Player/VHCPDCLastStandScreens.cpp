/*
 * Decides which classes and units the defence commander's gathering, killing and build-up passes
 * take. The gatherers judge a class in Accepts and add single units or whole lists to running
 * totals, while the other two screens give a yes or no, or a score, for one candidate.
 */
#include "VHCPDCLastStandScreens.h"

#include <algorithm>
#include <iterator>

#include "VHCPASGDomain.h"
#include "VHCPUnitManager.h"
#include "VHComplexUnit.h"
#include "VHComputerPlayer.h"
#include "VHTechTree.h"
#include "VHTechTreeNode.h"
#include "VHUnitClass.h"

namespace {

constexpr long kFarmRole = 0;
constexpr uint8_t kSeaDomain = 4;
constexpr int64_t kDefenseCategory = 5;
constexpr long kBuildUpAction = 2016;
constexpr int64_t kExcludedKinds[] = {3, 10, 13, 16, 20, 28, 30};

// Shared by the class test and the unit test below, so the two cannot drift apart.
bool IsCountedBuilding(VHUnitClass* unitClass)
{
    return unitClass != nullptr && unitClass->IsLandBuilding() && !unitClass->mInSet9;
}

} // namespace

bool VHCPUGatherBuildingUnitsCount::Accepts(VHUnitClass* unitClass) const
{
    return IsCountedBuilding(unitClass);
}

// Farms are dropped here and not in Accepts: a farm's class passes the class test, yet its units
// never reach the total. Units without hit points are left out as well.
bool VHCPUGatherBuildingUnitsCount::CountUnit(VHComplexUnit* unit)
{
    if (unit == nullptr || unit->mHitPoints <= 0 || !IsCountedBuilding(unit->mUnitClass) ||
        unit->mUnitClass->HasRole(kFarmRole))
        return false;
    ++mExisting;
    return true;
}

bool VHCPUGatherCitizenUnits::Accepts(VHUnitClass* unitClass) const
{
    return VHCPIsCitizenClass(unitClass);
}

// Takes a whole list at once, keeping total and collection in step: with 4 counted, a list of 3
// gives 7 and appends three pointers. A null list still returns true but adds nothing.
bool VHCPUGatherCitizenUnits::CountUnits(VHUnitClass* unitClass, std::deque<VHComplexUnit*>* units)
{
    if (!Accepts(unitClass))
        return false;
    if (units != nullptr) {
        mExisting += static_cast<int64_t>(units->size());
        mUnits.insert(mUnits.end(), units->begin(), units->end());
    }
    return true;
}

bool VHCPUGatherCitizenUnits::CountUnit(VHComplexUnit* unit)
{
    if (unit == nullptr || !Accepts(unit->mUnitClass))
        return false;
    ++mExisting;
    mUnits.push_back(unit);
    return true;
}

bool VHCPUGatherCitizenUnits::CountRequest(VHUnitClass*, VHCPUMRequest*)
{
    return false;
}

bool VHCPUGatherNavalUnitsCount::Accepts(VHUnitClass* unitClass) const
{
    // The flags are a bit mask, so a class with 4 or 6 passes this test and one with 2 does not.
    return unitClass != nullptr && (unitClass->mPathFlags & kSeaDomain) != 0 &&
           !unitClass->IsTransport() && !VHCPIsCitizenClass(unitClass);
}

bool VHAIFOUnitsToKillForNavalMaintenance::CanKill(VHComplexUnit* unit)
{
    // A class costing no population would free no room, so it is refused; once the citizen
    // allowance is down to 0, nobody passes.
    VHUnitClass* const unitClass = unit != nullptr ? unit->mUnitClass : nullptr;
    return unitClass != nullptr && unit->mHitPoints > 0 && VHCPIsCitizenClass(unitClass) &&
           (unitClass->mPathFlags & kSeaDomain) == 0 && unitClass->GetPopulationCost() >= 1 &&
           VHCPASGIsPlaced(unit) && mCitizenAllowance > 0;
}

// Expects a unit that CanKill has accepted, since neither the unit nor its class is tested for
// null here.
long VHAIFOUnitsToKillForNavalMaintenance::GetKillScore(VHComplexUnit* unit)
{
    return VHCPIsCitizenClass(unit->mUnitClass) ? ScoreCitizen(unit) : ScoreMilitary(unit);
}

bool VHAIFOGatherAllDeathMatchDefenseBuildUpUnits::Screen(VHUnitClass* unitClass)
{
    // Buildable now: the epoch is reached, the technology stands and is not obsolete, and its
    // producing building has a node (an obsolete one still stands).
    if (unitClass == nullptr || !VHAIFOCurrentlyBuildableUnitScreener::Screen(unitClass))
        return false;
    if (!unitClass->mIsDefenseUnit)
        return false;
    const VHTechTreeNode* const node =
        mPlayer->GetTechTree()->Get(static_cast<long>(unitClass->mTechnology));
    if (node == nullptr || node->mScenEditorObsoleted != 0)
        return false;
    if (unitClass->mCategory != kDefenseCategory || unitClass->IsPriest() ||
        VHCPMadeByKind5Technology(unitClass) || unitClass->mIsProjectileKind ||
        unitClass->mInSet129)
        return false;
    // Both conditions must hold: a class of kind 13 is refused even if it has the action.
    if (unitClass->FindAction(kBuildUpAction) == nullptr ||
        std::find(std::begin(kExcludedKinds), std::end(kExcludedKinds), unitClass->mAIKind) !=
            std::end(kExcludedKinds))
        return false;
    // The minimum serves only as a switch here: 6 and 1 both admit the class, 0 refuses it, and so
    // does a difficulty outside 0 to 2.
    const VHCPSavedTuning& t = mPlayer->mTuning;
    // The death-match minimum of military buildings for the difficulty.
    switch (mPlayer->mDifficulty) {
    case 0: return t.mMinMilitaryBuildingsEasyDM != 0;
    case 1: return t.mMinMilitaryBuildingsMediumDM != 0;
    case 2: return t.mMinMilitaryBuildingsHardDM != 0;
    default: return false;
    }
}
