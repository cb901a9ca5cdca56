/*
 * Pairs each acquisition of a contagious calamity's resources with its release: references to
 * graphic effects, uses of effect and sound media, and the contagion helper. The media functions
 * accept null, so an effect that VHContagionTakeEffect did not find can be passed along untested.
 * A kind drops its effect references and ends its helper through the functions here.
 */
#include "VHContagionCalamities.h"

#include "ESVerify.h"
#include "VHCalamity.h"
#include "VHCalamityClass.h"
#include "VHContagionManager.h"
#include "VHGraphicEffect.h"
#include "VHSoundObject.h"
#include "VHWorld.h"

VHGraphicEffect* VHContagionTakeEffect(long id)
{
    // A negative id must be caught before the cast, which would make it a very large unsigned one.
    if (id < 0)
        return nullptr;
    VHGraphicEffect* const effect = VHGraphicEffect::Get(static_cast<unsigned long>(id));
    if (effect != nullptr)
        effect->Reference();
    return effect;
}

void VHContagionDropEffect(VHGraphicEffect*& effect)
{
    VHGraphicEffect* const old = effect;
    // The caller's pointer is cleared before the reference goes, so it never points at an effect
    // this call has let go.
    effect = nullptr;
    if (old != nullptr)
        old->Dereference();
}

void VHContagionLoadMedia(VHGraphicEffect* effect, bool full)
{
    if (effect != nullptr)
        effect->Load(full);
}

void VHContagionUnloadMedia(VHGraphicEffect* effect)
{
    if (effect != nullptr)
        effect->Unload();
}

void VHContagionLoadMedia(VHSoundObject* sound)
{
    if (sound != nullptr)
        sound->LoadMedia();
}

void VHContagionUnloadMedia(VHSoundObject* sound)
{
    if (sound != nullptr)
        sound->UnloadMedia();
}

int64_t VHContagionHitKind(bool blockedByImmunity)
{
    return blockedByImmunity ? kVHCalamityHitBlockable : kVHCalamityHitUnblockable;
}

void VHContagionEndHelper(VHCalamity* calamity, const char* source)
{
    const int64_t theCalamityHelperID = calamity->mIntPlaceHolder1;
    VHContagionManager* const manager = gWorld != nullptr ? gWorld->GetContagionManager() : nullptr;
    if (manager == nullptr)
        return;
    // A helper id the manager cannot destroy is reported through ESVerify; a missing world or
    // manager returns earlier without a report.
    if (!manager->DestroyContagionHelper(theCalamityHelperID))
        ESVerify(source, static_cast<unsigned long>(__LINE__),
                 "::gWorld.GetContagionManager()->DestroyContagionHelper(theCalamityHelperID)");
}
