// Transports on land. The kind adds no data to the unit class.
#pragma once

#include "VHUCTransport.h"

class VHUCLandTransport : public VHUCTransport
{
public:
    VHUCLandTransport(long isComplex, const VHUnitClassRecord* record, VHPhysicsModel* model)
        : VHUCTransport(isComplex, record, model)
    {}
};
