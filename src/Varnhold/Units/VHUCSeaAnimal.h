// Whales and fish: submerged units whose paths wander in depth between the surface and the sea
// floor, drawn from the simulation's generator. The kind adds no data to the unit class.
#pragma once

#include "VHUCSubmergedNaval.h"

// The sea animal that swims near the surface and leaps.
constexpr int64_t kVHUnitTypeLeapingAnimal = 661;

class VHUCSeaAnimal : public VHUCSubmergedNaval
{
public:
    VHUCSeaAnimal(long isComplex, const VHUnitClassRecord* record, VHPhysicsModel* model)
        : VHUCSubmergedNaval(isComplex, record, model)
    {}

    // Gives every point of the path a depth of its own, from the last point to the first,
    // within the band the animal keeps.
    void AdjustPath(VHComplexUnit* unit, std::vector<GE3DPoint>& points, bool flag) override;
    void UpdateEffects(VHComplexUnit* unit) override;
};
