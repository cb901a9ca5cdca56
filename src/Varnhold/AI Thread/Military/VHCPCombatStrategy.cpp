#include "VHCPCombatStrategy.h"

#include "VHCPAttackCommander.h"
#include "VHCPAttackGroup.h"
#include "VHCPAttackSubGroup.h"
#include "VHCPCombatManager.h"
#include "VHCPUnitManager.h"
#include "VHComplexUnit.h"
#include "VHPlayer.h"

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
        // A unit of an area group is taken from it by the plan's request; one of a task group
        // stays with its task.
        const VHCPAttackSubGroup* const holder = commander.FindHolder(unit);
        if (holder == nullptr || holder->mAttackGroup == nullptr ||
            holder->mAttackGroup->mContinent != 0)
            selection.mUnits.push_back(unit->mUnitID);
    }
}
