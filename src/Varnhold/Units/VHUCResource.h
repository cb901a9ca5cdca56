// Resource objects: mines, bushes and other simple units that hold a resource. The kind adds no
// data to the unit class. Its units are entered in every tile of their footprint (unless queued
// for deletion), so that a large resource is found from any tile it covers, and a new unit takes
// the class's resource kind and amount.
#pragma once

#include "VHUnitClass.h"

class VHUCResource : public VHUnitClass
{
public:
    VHUCResource(long isComplex, const VHUnitClassRecord* record, VHPhysicsModel* model)
        : VHUnitClass(BaseObject{}, isComplex, record, model)
    {}

    long Virtual70() override { return 2; }
    // The base (full hit points), then the class's resource kind and, for a kind other than 0, its
    // amount.
    void SimpleUnitCreated(VHUnit* unit) override;
    void AddToTile(VHUnit* unit) override;
    void RemoveFromTile(VHUnit* unit) override;
};
