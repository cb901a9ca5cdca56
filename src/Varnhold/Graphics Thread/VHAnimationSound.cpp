/*
 * Starts, follows and replaces the sound of an animation and keeps the reference count of the node
 * a caller holds. PlayAnimationSound takes a reference of its own on the node passed in and hands
 * one back with whatever node it returns. VHHoldAnimationSound then takes over that result, so
 * that the held variable accounts for one reference.
 */
#include "VHAnimationSound.h"

#include "SESoundManager.h"
#include "VHGraphicObject.h"
#include "VHSoundObject.h"
#include "VHUnitSoundParameters.h"

namespace {

// Compares sample numbers, so a node that is playing something else is not mistaken for this
// object's sound.
bool PlaysSample(SESoundManager& manager, SESMInstanceNode* const node, const VHSoundObject* sound)
{
    return node != nullptr && sound != nullptr && sound->HasSample() &&
           manager.GetSampleID(node) == sound->GetSampleId();
}

void Follow(SESoundManager& manager, SESMInstanceNode* const node, const VHSoundObject& sound,
            const GE3DPoint& point)
{
    float volume = 0.0f;
    float pan = 0.0f;
    float pitch = 1.0f;
    VHComputeSoundParameters(sound.mVolume, point, volume, pan, pitch, 0.0f);
    manager.SetSoundParameters(node, volume, pan, pitch);
}

} // namespace

SESMInstanceNode* PlayAnimationSound(const GE3DPoint& point, VHGraphicObject* const object,
                                     const long animation, SESMInstanceNode* node,
                                     const unsigned long frame, const bool triggered)
{
    // Taken before the first return, so that each path that gives this node back gives a reference
    // with it.
    if (node != nullptr)
        node->Reference();
    SESoundManager* const manager = gSoundManager;
    if (manager == nullptr || object == nullptr || animation < 0 ||
        static_cast<unsigned long>(animation) >= kVHGraphicSlotCount)
        return node;
    const unsigned long k = static_cast<unsigned long>(animation);
    VHSoundObject* const first = object->mSound1[k];
    VHSoundObject* const second = object->mSound2[k];
    // Without a trigger nothing starts or stops; a sound of this animation that is already playing
    // just follows the point.
    if (!triggered) {
        VHSoundObject* const playing = PlaysSample(*manager, node, first)    ? first
                                       : PlaysSample(*manager, node, second) ? second
                                                                             : nullptr;
        if (playing != nullptr)
            Follow(*manager, node, *playing, point);
        return node;
    }
    const int64_t at = static_cast<int64_t>(frame);
    // When both sounds are set to the same frame, the first one wins.
    VHSoundObject* const sound = at == object->mSound1Frame[k]   ? first
                                 : at == object->mSound2Frame[k] ? second
                                                                 : nullptr;
    if (sound == nullptr || !sound->HasSample())
        return node;
    float volume = 0.0f;
    float pan = 0.0f;
    float pitch = 1.0f;
    VHComputeSoundParameters(sound->mVolume, point, volume, pan, pitch, 0.0f);
    if (node != nullptr) {
        // Asked before the Stop below, which needs the answer.
        const bool looping = manager->GetIsLooping(node);
        if (PlaysSample(*manager, node, sound)) {
            // A loop of the same sample carries on with new parameters instead of starting over. A
            // sample that does not loop is left to play on while a new instance starts.
            if (looping) {
                manager->SetSoundParameters(node, volume, pan, pitch);
                return node;
            }
        } else {
            manager->Stop(node, !looping);
        }
        // Gives back the reference taken at the top, since another node is returned in place of
        // this one.
        node->Dereference();
    }
    return manager->PlayAndReturnReferencedNode(static_cast<unsigned long>(sound->GetSampleId()),
                                                volume, pan, pitch, sound->mLooping, nullptr);
}

void VHHoldAnimationSound(SESMInstanceNode*& held, SESMInstanceNode* const returned)
{
    // The same node came back with a second reference; dropping it leaves the one already held.
    if (returned == held) {
        if (returned != nullptr)
            returned->Dereference();
        return;
    }
    if (held != nullptr)
        held->Dereference();
    // Takes over the reference that came with the returned node, so none is added.
    held = returned;
}

void VHStopHeldSound(SESMInstanceNode*& held)
{
    // Stopping comes before the release, while the held reference still keeps the node alive.
    if (held != nullptr && gSoundManager != nullptr)
        gSoundManager->Stop(held, false);
    VHReleaseHeldSound(held);
}

// Drops the reference without stopping the sound. The null left behind makes a repeated call
// harmless.
void VHReleaseHeldSound(SESMInstanceNode*& held)
{
    if (held != nullptr)
        held->Dereference();
    held = nullptr;
}

void VHSetHeldSound(SESMInstanceNode*& held, SESMInstanceNode* const sound)
{
    // Referenced before the old one is released: if both are the same node, releasing first could
    // drop its last reference.
    if (sound != nullptr)
        sound->Reference();
    VHReleaseHeldSound(held);
    held = sound;
}
