// The game's lighting: one directional light (the sun by day, the moon by night) whose colour and
// strength follow the world's time of day through seventeen keys, an ambient term, the fog that
// hides the far edge of the view and the light fade to and from black. Once per frame the view
// preparation advances the clocks and recomputes the render environment; the layers and effects
// then pick one of the ready-made set-ups before drawing. Graphics thread only.
#pragma once

#include <cstdint>

#include "GEColor.h"
#include "GELight.h"
#include "GEVector.h"

class GERasterizer;

// What every layer and effect reads of the frame's light, wind and camera.
struct VHRenderEnvironment
{
    float mWind[3] = {0.0f, 0.0f, 0.0f};
    GEColor mAmbientColor;
    GEColor mSunColor;
    GEColor mObjectAmbientColor;
    GEColor mObjectSunColor;
    // Ambient plus directional light on a generic surface, its half and the clouds' copy.
    GEColor mPrelitColor;
    GEColor mDimPrelitColor;
    GEColor mCloudColor;
    float mUnitAmbientIntensity = 0.0f;
    float mUnitLightIntensity = 0.0f;
    float mAmbientIntensity = 0.0f;
    float mLightIntensity = 0.0f;
    // Path markers are never drawn below it.
    float mMarkerFloor = 0.0f;
    // The time of day the record was computed for; -100 after scene set-up.
    float mLitTimeOfDay = -100.0f;
    // Advances by the frame's milliseconds times the wind speed; drives the cloud layer.
    float mWindPhase = 0.0f;
    float mCameraYaw = 0.0f;
    // 0 buildings always opaque, 1 normal, 2 buildings always see-through.
    int64_t mHiddenUnitsMode = 1;
};

extern VHRenderEnvironment gRenderEnvironment;

// The key tables, entry k for time of day k / 16 (entry 16 equals entry 0).
constexpr int kVHLightKeys = 17;
extern GEColor gU4E9348[kVHLightKeys];
extern float gU4E92EC[kVHLightKeys];
extern float gU4E92A8[kVHLightKeys];
extern float gU4E9264[kVHLightKeys];
// The ambient colour, the three fixed shading directions, the light direction of the frame, the
// directional light and its slot, and the fog colour (the sky's update writes it).
extern GEColor gU4E9338;
extern GEVector gU4E9240[3];
extern GEVector gU4E9210;
extern GELight gU4E9198;
extern unsigned long gU4E9190;
extern GEColor gU4E9220;
// The light fade: 1 full light, 0 black.
extern float sLightFade;

// Scene set-up: the tables, the light record, the fade (full, rising, rate 0) and the lit time.
void VHResetLighting();
// The light fade rising to 1 or falling to 0 over a duration in milliseconds (0: next frame).
void VHStartLightFadeIn(unsigned long duration);
void VHStartLightFadeOut(unsigned long duration);
// The frame's clocks: the wind phase and the light fade, by the frame's milliseconds.
void VHAdvanceLightClocks(float milliseconds);
// Whether the fade's value changed at the last advance.
bool VHLightFadeChanged();
// The per-frame lighting update (after the view and letterbox step).
void VHUpdateLighting();
// Whether a time of day is lit by the moon (9/16 to 15/16 inclusive).
bool VHIsMoonTime(float timeOfDay);

// The set-ups of the layers and effects on the graphics thread's rasterizer and screen.
void SetTerrainLighting();
void SetUnitLighting();
void RestoreUnitLighting();
void DimUnitLighting();
void SetMapObjectLighting();
void SetPrelitLighting();
void SetCloudLighting();
void SetWhiteLighting();
void SetLightingOff();
void SetSceneFog();
void SetFogOff();
// Sun shadows: the shadow quality is 2 or more and the rasterizer offers them (capability 259).
bool VHDrawsSunShadows();
