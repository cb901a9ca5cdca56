#include "VHCPAttackCommander.h"

#include "VHComplexUnit.h"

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
