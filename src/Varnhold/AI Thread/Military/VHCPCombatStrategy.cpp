#include "VHCPCombatStrategy.h"

#include "VHCPAttackCommander.h"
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
        if (unit->mIsComplete && !unit->mAIDetached &&
            VHCPCombatManager::IsMilitaryClass(unit->mUnitClass) &&
            commander.FindHolder(unit) == nullptr)
            selection.mUnits.push_back(unit->mUnitID);
    }
}
