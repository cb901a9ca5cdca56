// Ordinary land units, the kind of every land category without a kind of its own. The kind adds no
// data to the unit class.
#pragma once

#include "VHUnitClass.h"

class VHUCLand : public VHUnitClass
{
public:
    VHUCLand(long isComplex, const VHUnitClassRecord* record, VHPhysicsModel* model)
        : VHUnitClass(BaseObject{}, isComplex, record, model)
    {}

    bool CanAttackMove() override { return true; }
    // The base's entry work of a new action, through its overridable body.
    void ActionChanged(VHComplexUnit* unit) override;
    // The base's creation, then the class's resource load and, with the role
    // "starts_full_power", full power.
    void UnitCreated(VHComplexUnit* unit) override;
    // The land update, once per tick.
    void Update(VHComplexUnit* unit) override;
    // The unit's ripples while it lives and the effects detail shows them.
    void UpdateEffects(VHComplexUnit* unit) override;
    // Overridable (simulation); calls no plane in this game.
    virtual void CallParatroopPlane(VHComplexUnit* unit);
    static void CallParatroopPlaneBody(VHUCLand& unitClass, VHComplexUnit* unit);
    // The own bodies of the overridable functions, which their slots call unless a mod replaced
    // them.
    void ActionChangedBase(VHComplexUnit* unit);
};
