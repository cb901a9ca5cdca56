// The movement model of buildings (model 8): a building only moves while it collapses, tilting,
// shaking within its tile and sinking into the ground; a gate brings its chain down with it.
#pragma once

#include "VHPMModel.h"

class VHPMBuilding : public VHPMModel
{
public:
    void Move(VHComplexUnit*) override {}
    // The collapse (overridable).
    void Step2(VHComplexUnit* unit) override;
    bool Collide(VHComplexUnit* unit) override { return VHPMModel::Collide(unit); }
    void AfterStep(VHComplexUnit*) override {}

    static void Step2Body(VHPMBuilding* model, VHComplexUnit* unit);
};
