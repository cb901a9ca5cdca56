// The scene effects as far as the drawing path reads them: the effect record with its defaults
// (texture filtering and glowing lights on, everything else off) and the scene's hooks, which
// answer "no scene" while no scene effect is on.
#pragma once

#include <cstdint>

struct GXSurfaceData;
struct GXDeviceData;

// Effect numbers.
constexpr unsigned kGXEffectAntiAliasing = 1;
constexpr unsigned kGXEffectOcclusion = 2;
constexpr unsigned kGXEffectPerPixelLighting = 3;
constexpr unsigned kGXEffectShadows = 4;
constexpr unsigned kGXEffectFireLight = 5;
constexpr unsigned kGXEffectGlowLights = 6;
constexpr unsigned kGXEffectTextureFiltering = 7;
constexpr unsigned kGXEffectReceiver = 9;
constexpr unsigned kGXEffectCastersOnly = 10;
constexpr unsigned kGXEffectDecal = 11;

struct GXEffectRecord
{
    uint64_t antiAliasing = 0;
    uint8_t occlusion = 0;
    uint8_t perPixelLighting = 0;
    uint8_t fireLight = 0;
    uint64_t shadows = 0;
    uint8_t glowLights = 1;
    uint8_t textureFiltering = 1;
    uint8_t receiver = 0;
    uint8_t castersOnly = 0;
    uint8_t decal = 0;
};

// The effects in force; tests change them through the record.
GXEffectRecord& GXGetEffects();

// Whether the scene takes a draw into its targets (a perspective draw with a depth surface),
// and with which depth handling; false while no scene is open.
bool GXSceneTakes(bool perspective, GXSurfaceData* depth, bool depthTest, bool depthWrite);
// The multisampled state of the open scene.
bool GXSceneMultisampled();

// Switches a scene effect (its number, 0 for none) in the record: 0, or 0x80070057 for a number
// outside 0 to 11. Effects the drawing path does not read yet are only stored.
unsigned long GXSetEffect(unsigned effect, unsigned long value);
// Whether the drawing path carries out the effect.
bool GXEffectSupported(unsigned effect);
