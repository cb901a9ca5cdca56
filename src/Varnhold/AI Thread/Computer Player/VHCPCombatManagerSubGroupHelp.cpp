// The combat manager's help to single attack subgroups, least forms: no task of its lists is
// handed out and no landing is covered yet.
#include "VHCPCombatManager.h"

bool VHCPCombatManager::ChooseTask(VHCPAGTask&, bool, bool, bool, uint16_t)
{
    return false;
}

void VHCPCombatManager::CoverLanding(VHCPAttackSubGroup*) {}
