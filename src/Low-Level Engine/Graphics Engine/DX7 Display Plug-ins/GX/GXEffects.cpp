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
