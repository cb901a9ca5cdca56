/*
 * Builds a teleport whose Motion uses parameter index 0 for both the lines and the model;
 * movement, drawing and saving are inherited.
 */
#include "VHE3DTimeWarp.h"

#include "VHEffectManager.h"

namespace {

VHEffect* MakeTimeWarp(VHUnit* const unit, VHGraphicEffect* const effect, bool, long, long, long&)
{
    return new VHE3DTimeWarp(unit, effect, VHE3DTimeWarp::kEffectType);
}

VHEffect* MakeSavedTimeWarp()
{
    return new VHE3DTimeWarp(VHE3DTimeWarp::kEffectType);
}

} // namespace

void VHRegisterTimeWarpClasses()
{
    gUnitEffectClasses.RegisterOwn(VHE3DTimeWarp::kEffectType, &MakeTimeWarp);
    gSavedEffectClasses.RegisterOwn(VHE3DTimeWarp::kEffectType, &MakeSavedTimeWarp);
}

VHE3DTimeWarp::VHE3DTimeWarp(VHUnit* const unit, VHGraphicEffect* const graphicEffect,
                             const long effectType)
    : VHE3DTeleport(unit, graphicEffect, effectType, Motion{0, 0, kSinkingDrop})
{}

// The Motion has to match the one above, because it is not saved and a loaded warp moves by what
// this constructor sets.
VHE3DTimeWarp::VHE3DTimeWarp(const long effectType)
    : VHE3DTeleport(effectType, Motion{0, 0, kSinkingDrop})
{}
