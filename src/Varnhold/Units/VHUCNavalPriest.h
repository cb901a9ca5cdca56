// Priests afloat: they convert and heal as priests do, are made at height 0, sail thinned paths
// and sink when they die. The kind adds no data to the unit class.
#pragma once

#include "VHUCBasicPriest.h"
#include "VHPhysicsModel.h"
#include "VHUnitClassServices.h"

class VHUCNavalPriest : public VHUCBasicPriest
{
public:
    VHUCNavalPriest(long isComplex, const VHUnitClassRecord* record, VHPhysicsModel* model)
        : VHUCBasicPriest(isComplex, record, model)
    {}
    // The record alone: complex units with the naval movement model.
    explicit VHUCNavalPriest(const VHUnitClassRecord* record)
        : VHUCNavalPriest(1, record, VHGetPhysicsModel(kVHPhysicsNaval))
    {}

    // Thinned by the class's inner collision sphere.
    void AdjustPath(VHComplexUnit* unit, std::vector<GE3DPoint>& points, bool flag) override;
    VHUnit* CreateUnit(long x, long y, unsigned long player, bool mediaLoaded,
                       VHUnit* after) override;
    VHUnit* CreateUnitAt(GETransformation& placement, unsigned long player, bool mediaLoaded,
                         VHUnit* after) override;
    // "DyingAnimationFinished": the priest's boat has gone under; the rest as a priest.
    long EvaluateCondition(VHComplexUnit* unit, unsigned long condition) override;
};
