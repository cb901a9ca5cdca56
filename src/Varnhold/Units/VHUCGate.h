// Gates: wall pieces of linked parts that open and close for their owner's units. The kind adds no
// data to the unit class.
#pragma once

#include "VHComplexUnit.h"
#include "VHUCBuilding.h"

class VHUCGate : public VHUCBuilding
{
public:
    VHUCGate(long isComplex, const VHUnitClassRecord* record, VHPhysicsModel* model)
        : VHUCBuilding(isComplex, record, model)
    {}

    // A side part of a gate is linked to the gate's main part.
    static bool IsSidePart(const VHComplexUnit* unit)
    {
        return unit != nullptr && unit->mLinkedPart != nullptr;
    }
};
