// Flying animals: they fly like aircraft, without airports, ammunition or bombing, and never attack
// on the move. Their resources rot away once they have died. The kind adds no data to the unit
// class.
#pragma once

#include "VHUCAirplane.h"

class VHUCAirAnimal : public VHUCAirplane
{
public:
    VHUCAirAnimal(long isComplex, const VHUnitClassRecord* record, VHPhysicsModel* model)
        : VHUCAirplane(isComplex, record, model)
    {}

    // A bird stays where it is put.
    void GroundLocation(GE3DPoint&) override {}
    bool CanAttackMove() override { return false; }
    void ActionChanged(VHComplexUnit* unit) override;
    // The base creation and cruise altitude 0.
    void UnitCreated(VHComplexUnit* unit) override;
    bool HasArrived(VHComplexUnit* unit, float distance) override;
    long EvaluateCondition(VHComplexUnit* unit, unsigned long condition) override;
    void Update(VHComplexUnit* unit) override;
    void UpdateEffects(VHComplexUnit*) override {}
};
