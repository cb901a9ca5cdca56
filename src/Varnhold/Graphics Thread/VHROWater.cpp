/*
 * Advances the water once per frame, then draws it in RenderScene between a saved and a restored
 * alpha reference. The blending, depth and culling states set there are not put back, so later
 * layers must choose their own.
 */
#include "VHROWater.h"

#include "GERasterizer.h"
#include "GETerrainMesh.h"
#include "VHEffectQueues.h"
#include "VHLighting.h"
#include "VHMap.h"
#include "VHWorld.h"

namespace {

constexpr unsigned long kWaterEffect = 264;
constexpr unsigned long kSceneStageEffect = 263;

VHMap* Map()
{
    return gWorld != nullptr ? gWorld->GetMap() : nullptr;
}

} // namespace

void VHROWater::FrameStarting()
{
    if (VHMap* const map = Map())
        map->mTerrainMesh.UpdateWaterAnimation();
}

void VHROWater::RenderScene()
{
    GERasterizer* const rasterizer = VHFrameRasterizer();
    if (rasterizer == nullptr)
        return;
    const unsigned long s = VHFrameScreen();
    const GERScreenState* const state = rasterizer->GetScreenState(s);
    const float savedAlphaRef = state != nullptr ? state->mAlphaRefValue : 0.0f;
    rasterizer->SetAlphaTestingRefValue(0.0f, s);
    rasterizer->SetBlending(4, 5, s);
    rasterizer->SetZBuffer(2, s);
    rasterizer->SetZCompare(2, s);
    rasterizer->SetShadingColorSource(1, s);
    rasterizer->SetCulling(0);
    SetLightingOff();
    SetSceneFog();
    // Without a world or map only the water draw is skipped; the stage change and effect pass
    // below still run.
    if (VHMap* const map = Map()) {
        // The effect is switched on for this one draw and off again before the pass below.
        rasterizer->SetEffect(kWaterEffect, 1, s);
        rasterizer->DrawWater(map->mTerrainMesh, s, gOrthographicView);
        rasterizer->SetEffect(kWaterEffect, 0, s);
    }
    // The stage stays at 2 after this layer.
    rasterizer->SetEffect(kSceneStageEffect, 2, s);
    VHRunEffectPass(6);
    rasterizer->SetAlphaTestingRefValue(savedAlphaRef, s);
}
