// Transport ships. The kind adds no data to the unit class.
#pragma once

#include "VHUCTransport.h"

class VHUCNavalTransport : public VHUCTransport
{
public:
    VHUCNavalTransport(long isComplex, const VHUnitClassRecord* record, VHPhysicsModel* model)
        : VHUCTransport(isComplex, record, model)
    {}
};
