// The simulation's calamity step, its share of the out-of-sync checksum and dump, and the seam
// operations through which the game model reaches the calamity manager (the model's own code
// calls the manager directly: it lives in the model's library).
#include <vector>

#include "VHCalamity.h"
#include "VHCalamityClass.h"
#include "VHCalamityManager.h"
#include "VHCCVolcano.h"
#include "VHPhysics.h"
#include "VHPhysicsSimulationHost.h"

void VHPhysics::UpdateCalamities(float elapsedMs)
{
    VHCalamityManager::Get().Update(elapsedMs);
}

long VHPhysics::GetCalamityChecksum()
{
    return static_cast<long>(VHCalamityManager::Get().GetOutOfSynchChecksum());
}

void VHPhysics::DumpCalamities(std::FILE* file)
{
    VHCalamityManager::Get().DumpOutOfSynch(file);
}

bool VHPhysicsSimulationHost::GetCalamityUnitSet(long calamityClass, long& unitSet)
{
    VHCalamityClass* const found =
        calamityClass >= 0
            ? VHCalamityManager::Get().GetCalamityClass(static_cast<uint64_t>(calamityClass))
            : nullptr;
    if (found == nullptr)
        return false;
    unitSet = static_cast<long>(found->GetUnitSet());
    return true;
}

void VHPhysicsSimulationHost::DestroyAllCalamities()
{
    VHCalamityManager::Get().DestroyCalamities();
}

void VHPhysicsSimulationHost::LoadCalamityMedia(VHPlayer* player, long calamity)
{
    if (calamity >= 0)
        VHCalamityManager::Get().LoadMedia(player, static_cast<VHCalamityEnum>(calamity));
}

void VHPhysicsSimulationHost::UnloadCalamityMedia(VHPlayer* player, long calamity)
{
    if (calamity >= 0)
        VHCalamityManager::Get().UnloadMedia(player, static_cast<VHCalamityEnum>(calamity));
}

bool VHPhysicsSimulationHost::GetVolcanoLocation(const GE3DPoint& near, GE3DPoint& out)
{
    VHCCVolcano* const volcano = dynamic_cast<VHCCVolcano*>(
        VHCalamityManager::Get().GetCalamityClass(static_cast<uint64_t>(kVHCalamityVolcano)));
    if (volcano == nullptr)
        return false;
    volcano->GetRandomLocation(near, out);
    return true;
}
