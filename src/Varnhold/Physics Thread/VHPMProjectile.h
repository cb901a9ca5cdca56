// The movement model of projectiles and bombs (model 6): a closed-form ballistic arc from the
// launch point by the time since launch, and a slow sinking glide once a shot is under water.
// Impacts are the projectile classes' to test.
#pragma once

#include "VHPMModel.h"

class VHPMProjectile : public VHPMModel
{
public:
    // The flight along the arc.
    void Step0(VHComplexUnit* unit) override;
    void Move(VHComplexUnit*) override {}
    // Under water: a tenth of the speed, the nose sinking.
    void Step2(VHComplexUnit* unit) override;
    bool Collide(VHComplexUnit*) override { return false; }
    void AfterStep(VHComplexUnit*) override {}

    // The launch speed and the gravity of the shot's arc.
    static void GetLaunch(const VHComplexUnit* unit, double& speed, double& gravity);
};
