// The effect record, GXSetEffect and the sun light.
#include "GXEffects.h"

#include "GXCore.h"
#include "GXLog.h"

#include <cmath>

namespace {

// Until GXSetSunLight first succeeds, `given` is false and the other fields hold their defaults.
GXSunLight sSunLight;

// Stores the value and tells whether it differed, so that setting an effect to the value it
// already has does not end the scene.
bool Changed(uint64_t& field, const uint64_t value)
{
    const bool changed = field != value;
    field = value;
    return changed;
}

bool Changed(uint8_t& field, const uint8_t value)
{
    const bool changed = field != value;
    field = value;
    return changed;
}

} // namespace

GXEffectRecord& GXGetEffects()
{
    static GXEffectRecord sEffects;
    return sEffects;
}

unsigned long GXSetEffect(const unsigned effect, const unsigned long value)
{
    if (effect == 0)
        return 0;
    if (!GXEffectSupported(effect))
        return 0x80070057;
    GXEffectRecord& effects = GXGetEffects();
    // Switches keep 0 or 1 and levels stop at 2: a value of 5 gives on = 1 and level = 2.
    const uint8_t on = value != 0 ? 1 : 0;
    const uint64_t level = value > 2 ? 2 : value;
    // Returns before the flush below, so this switch leaves gathered parts waiting.
    if (effect == kGXEffectGlowLights) {
        effects.glowLights = on;
        return 0;
    }
    // Parts gathered so far belong to the old settings, so they are drawn before the record
    // changes.
    GXFlushParts();
    bool changed = false;
    switch (effect) {
    case kGXEffectAntiAliasing: changed = Changed(effects.antiAliasing, level); break;
    case kGXEffectOcclusion: changed = Changed(effects.occlusion, on); break;
    case kGXEffectPerPixelLighting: changed = Changed(effects.perPixelLighting, on); break;
    case kGXEffectShadows: changed = Changed(effects.shadows, level); break;
    case kGXEffectFireLight: changed = Changed(effects.fireLight, on); break;
    case kGXEffectTextureFiltering:
        effects.textureFiltering = on;
        GXLog("GX: effect %lu is %lu", static_cast<unsigned long>(effect), value);
        return 0;
    case kGXEffectShadeNow: GXSceneShade(value); return 0;
    case kGXEffectReceiver: effects.receiver = on; return 0;
    case kGXEffectCastersOnly: effects.castersOnly = on; return 0;
    default: effects.decal = on; return 0;
    }
    if (changed) {
        GXSceneEnd();
        GXLog("GX: effect %lu is %lu", static_cast<unsigned long>(effect), value);
    }
    return 0;
}

bool GXEffectSupported(const unsigned effect)
{
    // Relies on the effect numbers running from 1 to 11 without a gap.
    return effect >= kGXEffectAntiAliasing && effect <= kGXEffectDecal;
}

unsigned long GXSetSunLight(const float x, const float y, const float z, const float brightness,
                            const float ambient, const bool moon)
{
    const double length = std::sqrt(static_cast<double>(x) * x + static_cast<double>(y) * y +
                                    static_cast<double>(z) * z);
    // Written as a negation so that a NaN length, which fails every such comparison, is refused
    // too. Nothing has been stored yet, so the previous light stays whole.
    if (!(length > 1e-12))
        return 0x80070057;
    // Stored at unit length: (0, 3, -4) has length 5 and becomes (0, 0.6, -0.8).
    sSunLight.direction[0] = static_cast<float>(x / length);
    sSunLight.direction[1] = static_cast<float>(y / length);
    sSunLight.direction[2] = static_cast<float>(z / length);
    // std::fmax returns the other operand when one is NaN, so a NaN brightness becomes 0.
    sSunLight.brightness = std::fmin(std::fmax(brightness, 0.0f), 1.0f);
    sSunLight.ambient = std::fmin(std::fmax(ambient, 0.0f), 1.0f);
    sSunLight.moon = moon;
    sSunLight.given = true;
    return 0;
}

const GXSunLight& GXGetSunLight()
{
    return sSunLight;
}
