// Boats that work like citizens: they float at height 0 and sink when they die; their work is the
// citizen's. The kind adds no data to the unit class.
#pragma once

#include "VHUCBasicCitizen.h"

class VHUCNavalCitizen : public VHUCBasicCitizen
{
public:
    VHUCNavalCitizen(long isComplex, const VHUnitClassRecord* record, VHPhysicsModel* model)
        : VHUCBasicCitizen(isComplex, record, model)
    {}

    void GroundLocation(GE3DPoint& point) override;
    void LocationToTile(const GE3DPoint& point, long& x, long& y) override;
    // Thinned by the class's inner collision sphere.
    void AdjustPath(VHComplexUnit* unit, std::vector<GE3DPoint>& points, bool flag) override;
    VHUnit* CreateUnit(long x, long y, unsigned long player, bool mediaLoaded,
                       VHUnit* after) override;
    VHUnit* CreateUnitAt(GETransformation& placement, unsigned long player, bool mediaLoaded,
                         VHUnit* after) override;
    // "DyingAnimationFinished": the boat has gone under; the rest as a citizen.
    long EvaluateCondition(VHComplexUnit* unit, unsigned long condition) override;
    // The movement step, effects, animation and rotting, then the citizen's work.
    void Update(VHComplexUnit* unit) override;
};
