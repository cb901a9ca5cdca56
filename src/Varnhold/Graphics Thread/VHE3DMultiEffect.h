// A multi-effect: a composite that, when it is made, makes the up to three linked effects of its
// graphic effect at the same unit, point or line, and ends at its first step. It is never drawn
// and never saved; the effects it made live on by themselves.
#pragma once

#include "VHEffect.h"

class GE3DLine;

class VHE3DMultiEffect : public VHEffect3D
{
public:
    static constexpr long kEffectType = 59;

    VHE3DMultiEffect(GE3DPoint& point, VHGraphicEffect* graphicEffect, long type);
    VHE3DMultiEffect(GE3DLine& line, VHGraphicEffect* graphicEffect, long type);
    VHE3DMultiEffect(VHUnit* unit, VHGraphicEffect* graphicEffect, long type);

    ESResult Queue(VHEffectQueue*) override { return kVHEffectNotQueued; }
    ESResult PrepareQueue() override { return keseOK; }
    ESResult SetUp() override { return keseOK; }
    ESResult Step() override { return kVHEffectFinished; }

    // The linked effects of the graphic effect that are set, in order (at most three).
    static unsigned long Linked(const VHGraphicEffect* graphicEffect, VHGraphicEffect* out[3]);
};

void VHRegisterMultiEffectClasses();
