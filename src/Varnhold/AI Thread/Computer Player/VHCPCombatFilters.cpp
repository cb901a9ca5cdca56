/*
 * Decides which attack subgroups may be pulled off their task for a new one. Both filters first
 * protect a subgroup hunting a wonder and then judge by its kind; the second also turns away
 * subgroups without units and weighs which domains the attack wants.
 */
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

bool VHCPCMSubGroupFilter::Accepts(const VHCPAttackSubGroup& subGroup) const
{
    if (subGroup.mUnits.empty())
        return false;
    const VHCPAGTask& task = subGroup.mTask;
    // A subgroup aboard a transport keeps its task, as does one hunting a wonder.
    if (subGroup.mState == kVHCPASGAboard || (task.mIsValid && task.mMode == 3)) {
        // A valid mode 3 task whose unit is null or no wonder gives no protection, and the
        // subgroup goes on to the kind test.
        if (task.mMode != 3 || (task.mUnit != nullptr && VHCPCombatManager::IsWonder(task.mUnit)))
            return false;
    }
    switch (subGroup.mKind) {
    case 0: return mLand;
    case 1:
    case 6: return mSeaAllowed && mSea;
    case 2: return mAir;
    case 5: return mLand || mAir;
    case 3:
    case 4:
    case 10: return false;
    case 9:
    case 11: return mSpaceAllowed && mSpace;
    default: return true;
    }
}
