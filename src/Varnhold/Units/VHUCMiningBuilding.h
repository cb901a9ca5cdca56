// Buildings that stand on a mine (category 24): at creation they attach to the resource under
// their footprint, and while they gather they take one unit of it for their owner each time their
// gather timer has run out. The kind adds no data to the unit class.
#pragma once

#include "VHUCBuilding.h"

class VHUCMiningBuilding : public VHUCBuilding
{
public:
    VHUCMiningBuilding(long isComplex, const VHUnitClassRecord* record, VHPhysicsModel* model)
        : VHUCBuilding(isComplex, record, model)
    {}

    // The building's creation, then the first resource under the footprint that the building can
    // gather from becomes its mine.
    VHUnit* CreateUnitAt(GETransformation& placement, unsigned long player, bool mediaLoaded,
                         VHUnit* after) override;
    // "GatherResource" winds the gather timer to the owner's gather interval.
    void ActionChanged(VHComplexUnit* unit) override;
    // "ResourceDepleted": the mine is gone or empty.
    long EvaluateCondition(VHComplexUnit* unit, unsigned long condition) override;
    void Update(VHComplexUnit* unit) override;

    // The owner's gather interval (ms) of the class for the mine's resource.
    int64_t GetGatherInterval(const VHComplexUnit* building) const;
};
