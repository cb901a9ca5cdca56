#include "VHUnitClassServices.h"

#include "VHSimulationHost.h"
#include "VHUnit.h"
#include "VHUnitClassUpgrade.h"
#include "VHUnitSetManager.h"

bool VHUnitSetContains(long unitSet, unsigned long unitType)
{
    if (unitSet < 0)
        return false;
    return gUnitSetManager.Contains(static_cast<long>(unitType),
                                    static_cast<unsigned long>(unitSet));
}

bool VHGetCalamityUnitSet(long calamityClass, long& unitSet)
{
    return VHSimulation().GetCalamityUnitSet(calamityClass, unitSet);
}

VHPhysicsModel* VHGetPhysicsModel(long index)
{
    return VHSimulation().GetPhysicsModel(index);
}

uint64_t VHGetUnitMovementMask(VHUnit* unit)
{
    const VHUnitClassUpgrade* const upgrade = unit != nullptr ? unit->GetUpgrade() : nullptr;
    return upgrade != nullptr ? upgrade->mMovementMask : 0;
}
