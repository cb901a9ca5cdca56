// A time warp on a unit: the teleport's rising or sinking model through the unit, drawn into the
// depth buffer only in pass 4, with its two line effects. The lines and the model both move at
// mParam1 units a second, and a sinking model starts just under the unit's place.
#pragma once

#include "VHE3DTeleport.h"

class VHE3DTimeWarp : public VHE3DTeleport
{
public:
    static constexpr long kEffectType = 68;
    // How far under the unit's place a sinking model starts.
    static constexpr float kSinkingDrop = 0.2f;

    VHE3DTimeWarp(VHUnit* unit, VHGraphicEffect* graphicEffect, long effectType);
    // The bare time warp of a saved game.
    explicit VHE3DTimeWarp(long effectType);
};

void VHRegisterTimeWarpClasses();
