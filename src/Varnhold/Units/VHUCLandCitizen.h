// Citizens on land. The kind adds no data to the unit class.
#pragma once

#include "VHUCBasicCitizen.h"

class VHUCLandCitizen : public VHUCBasicCitizen
{
public:
    VHUCLandCitizen(long isComplex, const VHUnitClassRecord* record, VHPhysicsModel* model)
        : VHUCBasicCitizen(isComplex, record, model)
    {}

    // The land update in its citizen form (no animal step, no turrets, wheels, healing or
    // regeneration), then the start of queued production and last the work timer.
    void Update(VHComplexUnit* unit) override;
};
