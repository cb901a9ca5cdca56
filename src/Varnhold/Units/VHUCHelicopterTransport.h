// Flying transports. The kind adds no data to the unit class.
#pragma once

#include "VHUCTransport.h"

class VHUCHelicopterTransport : public VHUCTransport
{
public:
    VHUCHelicopterTransport(long isComplex, const VHUnitClassRecord* record, VHPhysicsModel* model)
        : VHUCTransport(isComplex, record, model)
    {}
};
