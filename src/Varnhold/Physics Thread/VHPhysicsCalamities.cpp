// The simulation's calamity step, its share of the out-of-sync checksum and dump, and the seam
// operations through which the game model reaches the calamity manager (the model's own code
// calls the manager directly: it lives in the model's library).
#include <vector>

#include "VHCalamity.h"
#include "VHCalamityClass.h"
#include "VHCalamityManager.h"
#include "VHContagionManager.h"
#include "VHCCVolcano.h"
#include "VHPhysics.h"
#include "VHPhysicsSimulationHost.h"
#include "VHUGCastCalamity.h"
#include "VHWorld.h"

// Forwards the tick's calamity work, the checksum and dump, and the game model's requests to the
// one manager that VHCalamityManager::Get() returns, keeping no state here. The seam passes kinds
// as signed long while the manager looks them up by unsigned 64-bit number, so a kind given by a
// caller is tested for a negative value before it is converted. A class that is not found becomes
// a plain refusal: false, nothing placed, or kVHCastRefused. The create operations reduce the
// manager's answer to 1 or 0, and the cast goal is built without asking the manager.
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
    // Contagion belongs to the world rather than to the calamity manager, so its lines come second
    // and are left out when there is no world or it has no contagion manager.
    if (gWorld != nullptr && gWorld->GetContagionManager() != nullptr)
        gWorld->GetContagionManager()->DumpOutOfSynch(file);
}

bool VHPhysicsSimulationHost::GetCalamityUnitSet(long calamityClass, long& unitSet)
{
    // Without the sign test, -1 would be converted to 18446744073709551615 and looked up as a
    // class number.
    VHCalamityClass* const found =
        calamityClass >= 0
            ? VHCalamityManager::Get().GetCalamityClass(static_cast<uint64_t>(calamityClass))
            : nullptr;
    // On false, unitSet keeps whatever the caller had in it, so the result must be tested before
    // the value is used.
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
    // dynamic_cast of a null pointer gives null, so the one test below covers both a missing class
    // and a class of another type. The kind is a constant here and needs no sign test.
    VHCCVolcano* const volcano = dynamic_cast<VHCCVolcano*>(
        VHCalamityManager::Get().GetCalamityClass(static_cast<uint64_t>(kVHCalamityVolcano)));
    if (volcano == nullptr)
        return false;
    volcano->GetRandomLocation(near, out);
    return true;
}

namespace {

VHCalamityClass* ClassOfKind(long kind)
{
    return kind >= 0 ? VHCalamityManager::Get().GetCalamityClass(static_cast<uint64_t>(kind))
                     : nullptr;
}

uint64_t PlayerOf(long playerIndex)
{
    // Zero and negative indexes all become 0, while positive ones pass unchanged: -1 gives 0 and 3
    // gives 3.
    return playerIndex > 0 ? static_cast<uint64_t>(playerIndex) : 0;
}

} // namespace

bool VHPhysicsSimulationHost::GetCalamityClass(long kind, VHCalamityClassInfo& info)
{
    VHCalamityClass* const found = ClassOfKind(kind);
    if (found == nullptr)
        return false;
    info.mTargetKind = found->GetTargetKind();
    info.mRange = static_cast<long>(found->mRange);
    info.mCost = found->GetCost();
    return true;
}

void VHPhysicsSimulationHost::PlaceCalamity(long kind, VHUnit* caster, unsigned long x,
                                            unsigned long y)
{
    // An unknown kind is dropped silently; the caller gets no sign that nothing was placed.
    if (VHCalamityClass* const found = ClassOfKind(kind))
        found->Place(caster, x, y);
}

long VHPhysicsSimulationHost::CanCastCalamityAt(long kind, VHComplexUnit* caster, GE3DPoint& point,
                                                unsigned long x, unsigned long y, bool flag,
                                                VHUnit* target)
{
    VHCalamityClass* const found = ClassOfKind(kind);
    return found != nullptr ? found->CanCastAt(caster, point, x, y, flag, target) : kVHCastRefused;
}

long VHPhysicsSimulationHost::CreateGlobalCalamity(long kind, uint32_t sourceID, long playerIndex)
{
    if (kind < 0)
        return 0;
    return VHCalamityManager::Get().CreateGlobalCalamity(static_cast<uint64_t>(kind), sourceID,
                                                         PlayerOf(playerIndex))
               ? 1
               : 0;
}

long VHPhysicsSimulationHost::CreateLocationCalamity(long kind, uint32_t sourceID, long x, long y,
                                                     long playerIndex)
{
    if (kind < 0)
        return 0;
    return VHCalamityManager::Get().CreateLocationCalamity(static_cast<uint64_t>(kind), sourceID, x,
                                                           y, PlayerOf(playerIndex))
               ? 1
               : 0;
}

long VHPhysicsSimulationHost::CreateUnitCalamity(long kind, uint32_t sourceID, uint32_t targetID,
                                                 long playerIndex)
{
    if (kind < 0)
        return 0;
    return VHCalamityManager::Get().CreateUnitCalamity(static_cast<uint64_t>(kind), sourceID,
                                                       targetID, PlayerOf(playerIndex))
               ? 1
               : 0;
}

VHUnitGoal* VHPhysicsSimulationHost::CreateCastCalamityGoal(VHComplexUnit* caster, VHUnit* target,
                                                            long x, long y, long technology,
                                                            bool playerInitiated)
{
    // The goal comes from new and no pointer to it is kept here, so the caller receives the only
    // one this function hands out.
    return new VHUGCastCalamity(caster, target, x, y, technology, playerInitiated);
}
