// Buildings on water (category 21: docks, platforms): buildings at sea level that are no land
// buildings, sink when they die and release their ships. The kind adds no data to the unit class.
#pragma once

#include "VHUCBuilding.h"

class VHUCNavalBuilding : public VHUCBuilding
{
public:
    VHUCNavalBuilding(long isComplex, const VHUnitClassRecord* record, VHPhysicsModel* model)
        : VHUCBuilding(isComplex, record, model)
    {}

    // At sea level.
    void GroundLocation(GE3DPoint& point) override { point.z = 0.0f; }
    VHUnit* CreateUnitAt(GETransformation& placement, unsigned long player, bool mediaLoaded,
                         VHUnit* after) override;
    bool IsLandBuilding() override { return false; }
    // The building's creation, then built as a finished unit.
    void UnitCreated(VHComplexUnit* unit) override;
    // Arrived when close enough, collided, or on the tile of the next waypoint.
    bool HasArrived(VHComplexUnit* unit, float distance) override;
    long EvaluateCondition(VHComplexUnit* unit, unsigned long condition) override;
    // The model step and the sound, then the building's update.
    void Update(VHComplexUnit* unit) override;
    // Ripples for every naval building.
    void UpdateEffects(VHComplexUnit* unit) override;
    // A human's ship with an attack, move or exploration order, or a computer player's ship with
    // a goal.
    bool SelectUnitToRelease(VHComplexUnit* building) override;
    // Whether the top of the building lies below the water.
    virtual bool HasSunk(VHComplexUnit* unit);
};
