/*
 * Forwards the calamity kinds' requests to the contagion manager of gWorld, looked up anew on each
 * call, so no manager or helper pointer is kept here between calls. Ticks, added units and
 * existence checks first turn the id into a helper, while creation and destruction go to the
 * manager directly. The rules functions need no world: they only allocate or free functors.
 */
#include "VHCalamityHelperHooks.h"

#include "VHContagionFunctor.h"
#include "VHContagionHelper.h"
#include "VHContagionManager.h"
#include "VHWorld.h"

namespace {

VHContagionManager* ContagionManager()
{
    return gWorld != nullptr ? gWorld->GetContagionManager() : nullptr;
}

// Null stands for no world, no manager or no helper under this id alike, so callers need a single
// test.
VHContagionHelper* FindHelper(int64_t helperID)
{
    VHContagionManager* const manager = ContagionManager();
    return manager != nullptr ? manager->GetContagionHelper(helperID) : nullptr;
}

} // namespace

void VHUpdateCalamityHelper(int64_t helperID, float elapsedMs)
{
    VHContagionHelper* const helper = FindHelper(helperID);
    if (helper != nullptr)
        helper->Update(elapsedMs);
}

int64_t VHCreateCalamityHelper(VHContagionFunctor* rules, VHCalamity* calamity, VHUnit* first)
{
    VHContagionManager* const manager = ContagionManager();
    return manager != nullptr ? manager->CreateContagionHelper(rules, calamity, first) : -1;
}

bool VHHasCalamityHelper(int64_t helperID)
{
    return FindHelper(helperID) != nullptr;
}

bool VHDestroyCalamityHelper(int64_t helperID)
{
    VHContagionManager* const manager = ContagionManager();
    return manager != nullptr && manager->DestroyContagionHelper(helperID);
}

void VHAddUnitToCalamityHelper(int64_t helperID, VHUnit* unit, bool infect)
{
    VHContagionHelper* const helper = FindHelper(helperID);
    if (helper != nullptr)
        helper->AddUnit(unit, infect);
}

VHContagionFunctor* VHCreateAreaEffectRules(VHGraphicEffect* infectEffect,
                                            VHGraphicEffect* hitEffect, long damage, long interval,
                                            uint64_t unitSet, long hitKind)
{
    return new VHAreaEffectFunctor(infectEffect, hitEffect, damage, interval, unitSet, hitKind);
}

VHContagionFunctor* VHCreateExtraDamageRules(uint64_t unitSet, long hitKind, bool flag)
{
    return new VHAEExtraDamageFunctor(unitSet, hitKind, flag);
}

void VHDeleteCalamityRules(VHContagionFunctor* rules)
{
    // Deleting null does nothing, so a null rules pointer may be passed.
    delete rules;
}
