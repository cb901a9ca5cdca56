#include "VHEffectSupport.h"

#include "VHEffect.h"
#include "VHGraphicObject.h"
#include "VHPhysics.h"
#include "VHSimulationHost.h"

float VHEffectGameTime()
{
    return static_cast<float>(VHSimulation().GetGameTime());
}

float VHEffectTickMs()
{
    return static_cast<float>(VHSimulation().GetTickLength());
}

bool VHEffectGameEnded()
{
    return gPhysics != nullptr && gPhysics->mGameEnded;
}

GETexture* VHEffectTexture(const VHGraphicObject* const object)
{
    return object != nullptr ? object->mMainTexture : nullptr;
}

float VHEffectAlphaReference(const VHGraphicObject* const object)
{
    return object != nullptr ? object->mAlphaReference * 0.01f : 0.0f;
}

VHGraphicObject* VHTakeGraphicObject(const VHEffect& effect, long* const result)
{
    VHGraphicObject* const object = dynamic_cast<VHGraphicObject*>(effect.GetGraphicObject());
    const long loaded = object != nullptr ? object->LoadMedia() : 0;
    if (result != nullptr)
        *result = loaded;
    return object;
}

void VHDropGraphicObject(VHGraphicObject*& object)
{
    if (object != nullptr)
        object->UnloadMedia();
    object = nullptr;
}
