// Shots that fly a ballistic path and strike where they land: launched on an arc that reaches the
// aim point, they strike a unit, the ground (or the footprint of the building they were aimed at)
// or the water, and deal their hit when they start dying. The kind adds no data to the unit class.
#pragma once

#include "VHUnitClass.h"

class VHUCProjectile : public VHUnitClass
{
public:
    VHUCProjectile(long isComplex, const VHUnitClassRecord* record, VHPhysicsModel* model)
        : VHUnitClass(BaseObject{}, isComplex, record, model)
    {}

    // "Dying" deals the hit, "SelectNewTarget" follows a loaded target into its holder or goes to
    // a dead target's tile, "UnitRotting" starts the rotting timer; the rest is the base's.
    // Overridable (simulation).
    void ActionChanged(VHComplexUnit* unit) override;
    // The base's creation at full speed, then "Advance".
    void UnitCreated(VHComplexUnit* unit) override;
    // Projectiles are never entered into the region table, so no unit search meets one.
    void AddToRegion(VHUnit* unit) override;
    void RemoveFromRegion(VHUnit* unit) override;
    // The strike triggers 14000 to 14004 and the dying triggers of an attack on a unit.
    // Overridable (simulation).
    long EvaluateCondition(VHComplexUnit* unit, unsigned long condition) override;
    // The ballistic launch toward the aim point; whether the point is within reach.
    bool LaunchProjectile(VHComplexUnit* unit, const GE3DPoint& target) override;
    // The model step, effects, sound, rotting and the age. Overridable (simulation).
    void Update(VHComplexUnit* unit) override;
    // The trail while the shot moves, and the ripples.
    void UpdateEffects(VHComplexUnit* unit) override;

    // Whether the shot has struck the ground; a strike outside the footprint of the building it
    // was aimed at turns its goal into an attack on the ground point. Overridable (simulation).
    virtual bool CheckGroundImpact(VHComplexUnit* unit);
    // Whether the shot fell into water it cannot cross; its goal becomes the water's surface.
    virtual bool CheckWaterImpact(VHComplexUnit* unit);

    static void ActionChangedBody(VHUCProjectile& unitClass, VHComplexUnit* unit);
    static long EvaluateConditionBody(VHUCProjectile& unitClass, VHComplexUnit* unit,
                                      unsigned long condition);
    static void UpdateBody(VHUCProjectile& unitClass, VHComplexUnit* unit);
    static bool CheckGroundImpactBody(VHUCProjectile& unitClass, VHComplexUnit* unit);
};
