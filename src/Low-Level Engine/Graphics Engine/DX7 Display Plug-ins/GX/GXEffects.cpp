// The effect record and the scene's hooks while no scene effect opens a scene.
#include "GXEffects.h"

GXEffectRecord& GXGetEffects()
{
    static GXEffectRecord sEffects;
    return sEffects;
}

bool GXSceneTakes(bool, GXSurfaceData*, bool, bool)
{
    return false;
}

bool GXSceneMultisampled()
{
    return false;
}

unsigned long GXSetEffect(const unsigned effect, const unsigned long value)
{
    GXEffectRecord& effects = GXGetEffects();
    const uint8_t on = value != 0 ? 1 : 0;
    switch (effect) {
    case 0:
    case 8: return 0;
    case kGXEffectAntiAliasing: effects.antiAliasing = value; return 0;
    case kGXEffectOcclusion: effects.occlusion = on; return 0;
    case kGXEffectPerPixelLighting: effects.perPixelLighting = on; return 0;
    case kGXEffectShadows: effects.shadows = value; return 0;
    case kGXEffectFireLight: effects.fireLight = on; return 0;
    case kGXEffectGlowLights: effects.glowLights = on; return 0;
    case kGXEffectTextureFiltering: effects.textureFiltering = on; return 0;
    case kGXEffectReceiver: effects.receiver = on; return 0;
    case kGXEffectCastersOnly: effects.castersOnly = on; return 0;
    case kGXEffectDecal: effects.decal = on; return 0;
    default: return 0x80070057;
    }
}

bool GXEffectSupported(const unsigned effect)
{
    switch (effect) {
    case kGXEffectGlowLights:
    case kGXEffectTextureFiltering:
    case kGXEffectReceiver:
    case kGXEffectCastersOnly:
    case kGXEffectDecal: return true;
    default: return false;
    }
}
