#include "VHCPCombatStrategy.h"

#include "VHCPAttackCommander.h"
#include "VHCPAttackGroup.h"
#include "VHCPAttackSubGroup.h"
#include "VHCPCombatManager.h"
#include "VHCPPersonnel.h"
#include "VHCPUnitManager.h"
#include "VHComplexUnit.h"
#include "VHPlayer.h"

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
