/*
 * Turns absent ids, players, worlds and units into null, zero or a no-op, so that the calamity
 * kinds can call these services without testing first. The two lookups decide which ids count, and
 * the load and unload loops ask them before handing the same id to the presentation host. Effect
 * handles pass through a pair of functions that agree on 0 as the empty value. The unit functions
 * work on a player's media or on the calamity's target in the same guarded way.
 */
#include "VHCalamityMedia.h"

#include <cmath>

#include "VHCalamity.h"
#include "VHGraphicEffect.h"
#include "VHMap.h"
#include "VHPresentationHost.h"
#include "VHPlayer.h"
#include "VHSoundObject.h"
#include "VHUnit.h"
#include "VHUnitClass.h"
#include "VHUnitSetManager.h"
#include "VHWorld.h"

VHGraphicEffect* VHCalamityEffect(long id)
{
    // Zero means no effect here, whereas a sound id of 0 is a valid index into gSoundObjects.
    if (id <= 0)
        return nullptr;
    return VHGraphicEffect::Get(static_cast<unsigned long>(id));
}

VHSoundObject* VHCalamitySound(long id)
{
    if (id < 0 || static_cast<unsigned long>(id) >= gSoundObjects.size())
        return nullptr;
    return gSoundObjects[static_cast<size_t>(id)];
}

void VHLoadCalamityMedia(std::initializer_list<long> effects, std::initializer_list<long> sounds)
{
    for (const long id : effects) {
        if (VHCalamityEffect(id) != nullptr)
            VHPresentation().LoadGraphicEffect(id);
    }
    for (const long id : sounds) {
        if (VHCalamitySound(id) != nullptr)
            VHPresentation().LoadSoundObject(id);
    }
}

void VHUnloadCalamityMedia(std::initializer_list<long> effects, std::initializer_list<long> sounds)
{
    for (const long id : effects) {
        if (VHCalamityEffect(id) != nullptr)
            VHPresentation().UnloadGraphicEffect(id);
    }
    for (const long id : sounds) {
        if (VHCalamitySound(id) != nullptr)
            VHPresentation().UnloadSoundObject(id);
    }
}

long VHCalamityHandle(VHEffectHandle handle)
{
    // The host's own marker for no effect becomes 0, the value VHDestroyCalamityEffect tests
    // before it destroys anything.
    return handle == kVHNoEffect ? 0 : static_cast<long>(handle);
}

void VHDestroyCalamityEffect(long& handle)
{
    if (handle != 0)
        VHPresentation().DestroyEffect(handle);
    // Clearing the caller's variable makes a second call with it do nothing.
    handle = 0;
}

float VHCalamityGroundHeight(float x, float y)
{
    VHMap* const map = gWorld != nullptr ? gWorld->GetMap() : nullptr;
    return map != nullptr ? map->mTerrainMesh.GetMeshZ(x, y) : 0.0f;
}

int64_t VHCalamityRound(double value)
{
    const double rounded = std::nearbyint(value);
    // The test is written as a negated range so that NaN, which fails both comparisons, also gives
    // the lowest value. In range, 2.5 gives 2 and 3.5 gives 4 under the default rounding mode.
    if (!(rounded >= -2147483648.0 && rounded <= 2147483647.0))
        return -2147483648LL;
    return static_cast<int64_t>(rounded);
}

bool VHCalamityInUnitSet(VHUnit* unit, uint64_t unitSet)
{
    if (unit == nullptr || unit->GetUnitClass() == nullptr)
        return false;
    return gUnitSetManager.Contains(static_cast<long>(unit->GetUnitClass()->mUnitType),
                                    static_cast<unsigned long>(unitSet));
}

int64_t VHCalamityStance(VHUnit* from, VHUnit* toward)
{
    if (from == nullptr || toward == nullptr || from->mPlayer == nullptr ||
        toward->mPlayer == nullptr || gWorld == nullptr)
        return 0;
    const long index = gWorld->GetPlayerIndex(toward->mPlayer);
    // The index goes straight into a fixed array of stances, so a player the world does not list
    // must stop here.
    if (index < 0 || index >= kVHPlayerNumbers)
        return 0;
    return from->mPlayer->mDiplomaticStance[index];
}

void VHLoadCalamityUnitMedia(VHPlayer* player, int64_t unitClass, bool full)
{
    if (player == nullptr || unitClass < 0)
        return;
    if (full)
        player->LoadUnitClassMedia(static_cast<long>(unitClass));
    player->SetUnitClassMedia(static_cast<long>(unitClass), 127);
    player->LoadUnitClassButtons(static_cast<long>(unitClass));
}

void VHUnloadCalamityUnitMedia(VHPlayer* player, int64_t unitClass)
{
    if (player == nullptr || unitClass < 0)
        return;
    player->UnloadUnitClassMedia(static_cast<long>(unitClass));
    player->UnloadUnitClassButtons(static_cast<long>(unitClass));
}

void VHRemoveCalamityUnit(VHCalamity* calamity)
{
    VHUnit* const unit = calamity->GetTargetUnit();
    if (unit == nullptr)
        return;
    unit->Kill(false, false, false);
    if (unit->mPlayer != nullptr)
        unit->mPlayer->DeselectUnit(unit);
    // The target is cleared only after the last use of the unit in this function.
    calamity->SetTargetUnit(nullptr);
}
