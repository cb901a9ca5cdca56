// The model of the slots whose own models (aircraft, water, projectiles, buildings, animals) are
// not built yet: it leaves the unit where it is and only settles the unit's idle state.
#pragma once

#include "VHPMModel.h"

class VHPMInPlace : public VHPMModel
{
public:
    void Step(VHComplexUnit*) override {}
};
