#include "VHContagionCalamities.h"

#include "ESVerify.h"
#include "SESoundManager.h"
#include "VHCalamity.h"
#include "VHContagionManager.h"
#include "VHGraphicEffect.h"
#include "VHSoundObject.h"
#include "VHWorld.h"

VHGraphicEffect* VHContagionTakeEffect(long id)
{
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
    effect = nullptr;
    if (old != nullptr)
        old->Dereference();
}

VHSoundObject* VHContagionSoundAt(long index)
{
    if (index < 0 || static_cast<unsigned long>(index) >= gSoundObjects.size())
        return nullptr;
    return gSoundObjects[static_cast<unsigned long>(index)];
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

void VHContagionPlaySound(VHCalamity* calamity, VHSoundObject* sound)
{
    if (sound == nullptr || !sound->HasSample() || gSoundManager == nullptr)
        return;
    SESMInstanceNode* const node = gSoundManager->PlayAndReturnReferencedNode(
        static_cast<unsigned long>(sound->GetSampleId()), sound->mVolume, 0.0f, 1.0f,
        sound->mLooping, nullptr);
    if (node == nullptr)
        return;
    calamity->SetSound(node);
    // The calamity holds its own reference now.
    node->Dereference();
}

int64_t VHContagionHitKind(bool blockedByImmunity)
{
    return blockedByImmunity ? 2 : 3;
}

void VHContagionEndHelper(VHCalamity* calamity, const char* source)
{
    const int64_t theCalamityHelperID = calamity->mIntPlaceHolder1;
    VHContagionManager* const manager = gWorld != nullptr ? gWorld->GetContagionManager() : nullptr;
    if (manager == nullptr)
        return;
    if (!manager->DestroyContagionHelper(theCalamityHelperID))
        ESVerify(source, static_cast<unsigned long>(__LINE__),
                 "::gWorld.GetContagionManager()->DestroyContagionHelper(theCalamityHelperID)");
}
