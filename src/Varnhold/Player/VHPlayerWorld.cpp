#include "VHPlayerWorld.h"

#include "VHWorld.h"

VHPlayer* VHPlayerWorldLocalPlayer()
{
    return gWorld != nullptr ? gWorld->GetCurrentPlayer() : nullptr;
}

int64_t VHPlayerWorldPopulationLimit()
{
    if (gWorld != nullptr && gWorld->mPopulationLimit != 0)
        return static_cast<int64_t>(gWorld->mPopulationLimit);
    return 800;
}

long VHPlayerWorldTeamIndex(int64_t)
{
    return 0;
}

void VHPlayerWorldStancesChanged() {}

VHGameVariant* VHPlayerWorldGameVariant()
{
    return nullptr;
}
