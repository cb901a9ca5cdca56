// The movement model of submarines (model 5): the naval phases without the bob, at a dive depth
// that moves a step toward the class's depth every tick (or up where the sea bed leaves no room),
// a shallower sinking motion that rolls, and contacts found on the tiles around the unit among
// the other diving units.
#pragma once

#include "VHPMNaval.h"

class VHPMSubmergedNaval : public VHPMNaval
{
public:
    void ApplyBob(VHComplexUnit*) override {}
    void RemoveBob(VHComplexUnit*) override {}
    void Move(VHComplexUnit* unit) override;
    void Step2(VHComplexUnit* unit) override;
    bool Collide(VHComplexUnit* unit) override;
    bool Push(VHComplexUnit* unit, VHComplexUnit* other) override
    {
        return VHPMModel::Push(unit, other);
    }
    bool PushMoving(VHComplexUnit* unit, VHComplexUnit* other) override
    {
        return VHPMModel::PushMoving(unit, other);
    }
    // The dive depth's step applied to the point (VHAdjustDiveDepth).
    virtual void AdjustDiveDepth(VHComplexUnit* unit, GE3DPoint& point);

protected:
    bool Floats() const override { return false; }
    // The transformation stored at the adjusted dive depth.
    void EndPhase(VHComplexUnit* unit, const GETransformation& transformation) override;
};
