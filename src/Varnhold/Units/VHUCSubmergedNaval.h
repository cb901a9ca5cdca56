// Submarines: they travel between the sea floor and their dive depth (the class's cruise altitude
// below the surface), are made at that depth, sail thinned paths and settle on the sea floor when
// they die. The kind adds no data to the unit class.
#pragma once

#include "VHUnitClass.h"

// The terrain mesh's height at the point (0 without a map).
float VHGroundUnder(float x, float y);

class VHUCSubmergedNaval : public VHUnitClass
{
public:
    VHUCSubmergedNaval(long isComplex, const VHUnitClassRecord* record, VHPhysicsModel* model)
        : VHUnitClass(BaseObject{}, isComplex, record, model)
    {}

    // A point at or below the terrain is raised to it.
    void GroundLocation(GE3DPoint& point) override;
    // The tile seen on the plane of the dive depth, or on the ground where that lies higher.
    void LocationToTile(const GE3DPoint& point, long& x, long& y) override;
    // Thinned by the class's inner collision sphere.
    void AdjustPath(VHComplexUnit* unit, std::vector<GE3DPoint>& points, bool flag) override;
    bool CanAttackMove() override { return true; }
    // Made at the grid corner facing yaw π, then put at the dive depth.
    VHUnit* CreateUnit(long x, long y, unsigned long player, bool mediaLoaded,
                       VHUnit* after) override;
    VHUnit* CreateUnitAt(GETransformation& placement, unsigned long player, bool mediaLoaded,
                         VHUnit* after) override;
    void ActionChanged(VHComplexUnit* unit) override;
    bool HasArrived(VHComplexUnit* unit, float distance) override;
    // "DyingAnimationFinished": the unit lies below the ground under it.
    long EvaluateCondition(VHComplexUnit* unit, unsigned long condition) override;
    void Update(VHComplexUnit* unit) override;
};
