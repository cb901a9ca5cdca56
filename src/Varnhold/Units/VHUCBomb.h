// Bombs dropped by aircraft: they leave with the dropper's heading and climb angle plus the
// launching class's launch pitch, and a class with the role "tints_target" makes its target blink
// while it falls. The kind adds no data to the unit class.
#pragma once

#include "VHUCProjectile.h"

class VHUCBomb : public VHUCProjectile
{
public:
    VHUCBomb(long isComplex, const VHUnitClassRecord* record, VHPhysicsModel* model)
        : VHUCProjectile(isComplex, record, model)
    {}

    // The dropper's heading and pitch, clamped from straight down to level; always true.
    bool LaunchProjectile(VHComplexUnit* unit, const GE3DPoint& target) override;
    // The target's blinking, then the projectile's update.
    void Update(VHComplexUnit* unit) override;
};

// The pitch a bomb leaves with: the dropper's climb angle (from the z part of its heading axis)
// plus the launch pitch, clamped to -pi/2 .. 0.
float VHGetBombPitch(float headingZ, float launchPitch);
