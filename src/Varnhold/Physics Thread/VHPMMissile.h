// The movement model of missiles and torpedoes (model 7): a boost straight ahead while boost time
// is left, then homing on the target point, turning by at most one tick's share of the turn rate
// (measured on the rotation's quaternion) and slowing in hard turns.
#pragma once

#include "VHPMModel.h"

class VHPMMissile : public VHPMModel
{
public:
    void Step0(VHComplexUnit* unit) override;
    void Move(VHComplexUnit*) override {}
    bool Collide(VHComplexUnit*) override { return false; }
    void AfterStep(VHComplexUnit*) override {}

    // Straight ahead, speeding up to the maximum velocity.
    virtual void Boost(VHComplexUnit* unit);
    // Toward the target point.
    virtual void Home(VHComplexUnit* unit);
};
