#include "VHCalamityHelperHooks.h"

void VHUpdateCalamityHelper(int64_t, float) {}

int64_t VHCreateCalamityHelper(VHContagionFunctor*, VHCalamity*, VHUnit*)
{
    return -1;
}

bool VHHasCalamityHelper(int64_t)
{
    return false;
}

bool VHDestroyCalamityHelper(int64_t)
{
    return false;
}

void VHAddUnitToCalamityHelper(int64_t, VHUnit*, bool) {}
