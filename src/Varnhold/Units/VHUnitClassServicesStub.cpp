/*
 * Answers the same questions without a unit-set manager or a simulation: no set has members, no
 * movement model exists, and roles come from the category alone, so category 3 gives 2 and
 * category 13 gives 4.
 */
#include "VHUnitClassServices.h"

uint64_t VHUnitRolesOf(long unitType, long category)
{
    uint64_t roles = 0;
    if (category == 3)
        roles |= uint64_t{1} << kVHRoleAirplane;
    if (category == 13 || category == 14 || category == 26)
        roles |= uint64_t{1} << kVHRolePriest;
    (void)unitType;
    return roles;
}

bool VHUnitSetContains(long, unsigned long)
{
    return false;
}

bool VHGetCalamityUnitSet(long, long&)
{
    return false;
}

VHPhysicsModel* VHGetPhysicsModel(long)
{
    return nullptr;
}

uint64_t VHGetUnitMovementMask(VHUnit*)
{
    return 0;
}
