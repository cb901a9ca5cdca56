// What all transports share: loading, carrying and unloading units. The kind adds no data to the
// unit class.
#pragma once

#include "VHUnitClass.h"

class VHUCTransport : public VHUnitClass
{
public:
    VHUCTransport(long isComplex, const VHUnitClassRecord* record, VHPhysicsModel* model)
        : VHUnitClass(BaseObject{}, isComplex, record, model)
    {}

    bool FliesOver() override { return mPathFlags == kVHPathAir; }
};
