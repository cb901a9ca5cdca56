// Torpedoes, missiles that run under water: never above the surface after their update, they strike
// only ground at or above the water's surface and never strike the water. The kind adds no data to
// the unit class.
#pragma once

#include "VHUCMissile.h"

class VHUCTorpedo : public VHUCMissile
{
public:
    VHUCTorpedo(long isComplex, const VHUnitClassRecord* record, VHPhysicsModel* model)
        : VHUCMissile(isComplex, record, model)
    {}

    long EvaluateCondition(VHComplexUnit* unit, unsigned long condition) override;
    // The missile's update, then the height capped at the surface.
    void Update(VHComplexUnit* unit) override;
    // The ripples only.
    void UpdateEffects(VHComplexUnit* unit) override;
    bool CheckGroundImpact(VHComplexUnit* unit) override;
    bool CheckWaterImpact(VHComplexUnit* unit) override;
};
