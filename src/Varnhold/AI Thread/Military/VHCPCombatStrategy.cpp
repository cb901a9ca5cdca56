#include "VHCPCombatStrategy.h"

#include "VHCPAttackCommander.h"
#include "VHCPAttackGroup.h"
#include "VHCPAttackSubGroup.h"
#include "VHCPCombatManager.h"
#include "VHCPPersonnel.h"
#include "VHCPUnitManager.h"
#include "VHComplexUnit.h"
#include "VHPlayer.h"

void VHCPCombatStrategy::Reset()
{
    // From the last requirement to the first, as a list of owned records is emptied.
    while (!mRequirements.empty())
        mRequirements.pop_back();
    *this = VHCPCombatStrategy();
}

void VHCPCombatStrategy::Calculate(const VHPlayer* owner)
{
    const long limit = owner != nullptr ? owner->GetPopulationLimit(0) : 0;
    const float shares[4] = {mAirShare, mSeaShare, mLandShare, mSpaceShare};
    float weights[4] = {};
    float total = 0.0f;
    for (int k = 0; k < 4; ++k) {
        const float share = shares[k];
        if (share > 0.0f && static_cast<int64_t>(static_cast<float>(limit) * share) >= 1)
            weights[k] = share;
        total += weights[k];
    }
    int64_t rest = mGroupSize;
    if (total > 0.0f) {
        int64_t* const counts[4] = {&mAirCount, &mSeaCount, &mLandCount, &mSpaceCount};
        for (int k = 0; k < 4; ++k) {
            *counts[k] = static_cast<int64_t>(weights[k] / total * static_cast<float>(mGroupSize));
            rest -= *counts[k];
        }
    }
    if (rest > 0)
        mLandCount += rest;
}

namespace {

// Whether a subgroup of a task group holds the unit or asked for it by its id.
bool HeldByTaskGroup(const VHCPAttackCommander& commander, const VHComplexUnit* unit)
{
    for (const VHCPAttackGroup* const group : commander.mGroups) {
        if (group->mContinent != 0)
            continue;
        for (const VHCPAttackSubGroup* const subGroup : group->mSubGroups) {
            if (subGroup->HasUnit(unit))
                return true;
            if (subGroup->mRequest == nullptr)
                continue;
            for (const VHCPPersonnelRequest::Unit& slot : subGroup->mRequest->mUnits) {
                if (slot.mUnit == unit || (slot.WantsParticular() && slot.mUnitID == unit->mUnitID))
                    return true;
            }
        }
    }
    return false;
}

} // namespace

void VHCPUnitSelector::Select(VHCPUnitSelectionGroup& selection,
                              const VHCPAttackCommander& commander)
{
    if (!selection.mUnits.empty() || selection.mOwner == nullptr)
        return;
    std::vector<VHComplexUnit*> units;
    VHCPGetUnitsInIdOrder(selection.mOwner, units);
    for (VHComplexUnit* const unit : units) {
        if (!unit->mIsComplete || unit->mAIDetached ||
            !VHCPCombatManager::IsMilitaryClass(unit->mUnitClass))
            continue;
        // A unit of an area group is taken from it by the plan's request; one that a task group
        // holds or asked for stays with its task.
        if (!HeldByTaskGroup(commander, unit))
            selection.mUnits.push_back(unit->mUnitID);
    }
}
