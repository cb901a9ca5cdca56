/*
 * Hands out one file per player and rebuilds it when the game time has moved on since it was
 * built. GetFile does the checking and building on request, and Refresh calls it for every index
 * from 1 up.
 */
#include "VHCPIntelligence.h"

#include "VHCPAttackGroup.h"
#include "VHCPCombatManager.h"
#include "VHCPUnitManager.h"
#include "VHComplexUnit.h"
#include "VHPlayer.h"
#include "VHSimulationHost.h"
#include "VHUnitClass.h"
#include "VHWorld.h"

// The domain total a subgroup kind counts in: land, sea, air, other.
int VHCPIntelligencePlayerFile::DomainOf(const VHUnitClass* unitClass)
{
    switch (VHCPAttackGroup::GetSubGroupKind(unitClass)) {
    case 0: return 0;
    case 1:
    case 3:
    case 6: return 1;
    case 2:
    case 4:
    case 5: return 2;
    default: return 3;
    }
}

uint64_t VHCPIntelligencePlayerFile::GetTotalInfluence() const
{
    return mInfluence[0] + mInfluence[1] + mInfluence[2] + mInfluence[3];
}

VHCPIntelligencePlayerFile* VHCPIntelligence::GetFile(long index)
{
    if (gWorld == nullptr || index < 1 || index >= static_cast<long>(gWorld->mNumPlayers))
        return nullptr;
    const VHPlayer* const player = gWorld->GetPlayer(index);
    if (player == nullptr)
        return nullptr;
    // A map entry keeps its address as others are added, so a returned pointer lasts until Clear,
    // but its contents change at the next rebuild.
    VHCPIntelligencePlayerFile& file = mFiles[index];
    const unsigned long now = VHSimulation().GetGameTime();
    // mBuilt is needed because a new file's mBuiltAt of 0 would pass for current at game time 0.
    if (!file.mBuilt || file.mBuiltAt != now) {
        file.Update(player);
        file.mBuilt = true;
        file.mBuiltAt = now;
    }
    return &file;
}

void VHCPIntelligence::Refresh()
{
    if (gWorld == nullptr)
        return;
    for (long index = 1; index < static_cast<long>(gWorld->mNumPlayers); ++index)
        GetFile(index);
}
