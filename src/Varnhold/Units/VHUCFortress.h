// Fortresses: land buildings that hold units like a transport. The kind adds no data to the unit
// class.
#pragma once

#include "VHUCLandTransport.h"

class VHUCFortress : public VHUCLandTransport
{
public:
    VHUCFortress(long isComplex, const VHUnitClassRecord* record, VHPhysicsModel* model)
        : VHUCLandTransport(isComplex, record, model)
    {}

    bool IsLandBuilding() override { return true; }
};
