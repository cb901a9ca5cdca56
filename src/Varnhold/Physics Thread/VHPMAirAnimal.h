// The movement model of flying animals (model 10): the airplane's flight without its bank, its
// terrain guard and its circling limit; birds steer by their own turn rate and fly no approach
// limits.
#pragma once

#include "VHPMAirplane.h"

class VHPMAirAnimal : public VHPMAirplane
{
public:
    void Step0(VHComplexUnit* unit) override;
    void TurnToward(VHComplexUnit* unit, const GE3DPoint& from, const GE3DPoint& to,
                    float* outRemaining, float* outYawRate, float* outYaw, bool aim) override;
    long SpeedMode(VHComplexUnit* unit, float distanceLeft, float angleLeft) override;
    bool Collide(VHComplexUnit*) override { return false; }

protected:
    // Only air traffic type 2 is scaled, and not below the surface.
    void ScaleByHeight(VHComplexUnit* unit) override;
};
