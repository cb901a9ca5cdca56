// What land and naval citizens share: gathering, storage and building work. The kind adds no data
// to the unit class.
#pragma once

#include <vector>

#include "VHUnitClass.h"

class VHUCBasicCitizen : public VHUnitClass
{
public:
    VHUCBasicCitizen(long isComplex, const VHUnitClassRecord* record, VHPhysicsModel* model)
        : VHUnitClass(BaseObject{}, isComplex, record, model)
    {}

    // The nearest resource of a kind near a unit that the citizen may gather, skipping the units
    // of `excluded`; null when none. The resource search comes with gathering; until then none is
    // found.
    virtual VHUnit* FindResourceOfKind(VHComplexUnit* citizen, VHUnit* near, VHUnit* other,
                                       long kind, unsigned long radius,
                                       const std::vector<VHUnit*>& excluded, bool anyContinent)
    {
        (void)citizen, (void)near, (void)other, (void)kind, (void)radius, (void)excluded;
        (void)anyContinent;
        return nullptr;
    }
    // The citizen's work clock: mWorkTimer runs down by the tick (at least 1 ms); when it has run
    // out while the citizen repairs (4002) or gathers (4004), the current goal does one work tick.
    void UpdateCitizen(VHComplexUnit* unit);
};
