#include "VHCPAttackGroup.h"

#include "VHCPAttackCommander.h"
#include "VHCPAttackSubGroup.h"
#include "VHCPCombatManager.h"

VHCPAttackGroup::VHCPAttackGroup(VHCPAttackCommander* commander) : mCommander(commander)
{
    if (VHCPCombatManager* const combat =
            commander != nullptr ? commander->mCombatManager : nullptr)
        mID = static_cast<int64_t>(combat->TakeGroupID());
}

VHCPAttackGroup::~VHCPAttackGroup()
{
    mOrders.clear();
    // Each subgroup lets go of its units, path and requests before the group drops it, which
    // breaks the references between the subgroup, its members and its formation.
    for (auto it = mSubGroups.rbegin(); it != mSubGroups.rend(); ++it) {
        (*it)->Shutdown();
        (*it)->Dereference();
    }
    mSubGroups.clear();
}

void VHCPAttackGroup::AddSubGroup(VHCPAttackSubGroup* subGroup)
{
    if (subGroup != nullptr)
        mSubGroups.push_back(subGroup);
}

VHCPAttackSubGroup* VHCPAttackGroup::GetSubGroup(uint64_t id) const
{
    for (VHCPAttackSubGroup* const subGroup : mSubGroups) {
        if (subGroup->mID == id)
            return subGroup;
    }
    return nullptr;
}

void VHCPAttackGroup::PostOrder(const VHCPAGOrder& order)
{
    mOrders.push_back(order);
}
