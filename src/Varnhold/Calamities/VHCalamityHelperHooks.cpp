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

VHContagionFunctor* VHCreateAreaEffectRules(VHGraphicEffect*, VHGraphicEffect*, long, long,
                                            uint64_t, long)
{
    return nullptr;
}

VHContagionFunctor* VHCreateExtraDamageRules(uint64_t, long, bool)
{
    return nullptr;
}

void VHDeleteCalamityRules(VHContagionFunctor*) {}
