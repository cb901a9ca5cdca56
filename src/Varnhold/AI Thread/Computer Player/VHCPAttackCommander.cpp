#include "VHCPAttackCommander.h"

#include "VHCPAttackGroup.h"
#include "VHComplexUnit.h"

VHCPAttackCommander::~VHCPAttackCommander()
{
    DeleteGroups();
}

void VHCPAttackCommander::DeleteGroups()
{
    while (!mGroups.empty()) {
        VHCPAttackGroup* const group = mGroups.back();
        mGroups.pop_back();
        delete group;
    }
}

bool VHCPAttackCommander::TakeUnit(VHComplexUnit* unit)
{
    if (unit == nullptr)
        return false;
    ++mUnitsTaken;
    return true;
}

VHCPAttackGroup* VHCPAttackCommander::FindHolder(const VHComplexUnit*) const
{
    return nullptr;
}

VHCPAttackSubGroup* VHCPAttackCommander::GetSubGroup(uint64_t id) const
{
    for (const VHCPAttackGroup* const group : mGroups) {
        if (VHCPAttackSubGroup* const subGroup = group->GetSubGroup(id))
            return subGroup;
    }
    return nullptr;
}
