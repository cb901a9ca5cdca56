#include "VHCPCombatFilters.h"

#include "VHCPAttackSubGroup.h"
#include "VHCPCombatManager.h"

bool VHCPCMKindFilter::Accepts(const VHCPAttackSubGroup& subGroup) const
{
    const VHCPAGTask& task = subGroup.mTask;
    if (task.mIsValid && task.mMode == 3 && task.mUnit != nullptr &&
        VHCPCombatManager::IsWonder(task.mUnit))
        return false;
    switch (subGroup.mKind) {
    case 1: return mSeaAllowed;
    case 9: return mSpaceAllowed;
    case 3:
    case 4:
    case 10: return false;
    default: return true;
    }
}
