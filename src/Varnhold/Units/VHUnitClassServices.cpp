/*
 * Forwards the unit classes' questions to the unit-set manager, the simulation host, the unit's
 * upgrade, the damage table and the world, and turns a negative set, a missing unit or upgrade, or
 * an absent table or world into a plain default answer.
 */
#include "VHUnitClassServices.h"

#include "VHCombatTables.h"
#include "VHSimulationHost.h"
#include "VHUnit.h"
#include "VHUnitClassUpgrade.h"
#include "VHUnitSetManager.h"
#include "VHWorld.h"

bool VHUnitSetContains(long unitSet, unsigned long unitType)
{
    if (unitSet < 0)
        return false;
    // Contains takes the unit type first and the set second, the reverse of this function's order;
    // both are integers, so a swap would still compile.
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

float VHGetDamageFactor(int64_t family, int64_t ammunition, float outside)
{
    // The signs are tested before the casts to unsigned, and the row pointer last, once family is
    // known to lie inside the table.
    if (gU4E8708 == nullptr || family < 0 || ammunition < 0 ||
        static_cast<uint64_t>(family) >= gU4E8714 ||
        static_cast<uint64_t>(ammunition) >= gU4E8718 || gU4E8708[family] == nullptr)
        return outside;
    return gU4E8708[family][ammunition];
}

int64_t VHUnitTickLength()
{
    return static_cast<int64_t>(VHSimulation().GetTickLength());
}

bool VHWorldInCinematic()
{
    return gWorld != nullptr && gWorld->mInCinematic;
}
