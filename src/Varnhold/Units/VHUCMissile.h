// Guided missiles: they leave pitched up by the launching class's launch pitch, wait out its launch
// delay and then follow the terrain toward their target, 0.3 above the ground on the way to a unit
// and on the ground over the target's own tiles. The kind adds no data to the unit class.
#pragma once

#include "VHUnitClass.h"

class VHUCMissile : public VHUnitClass
{
public:
    VHUCMissile(long isComplex, const VHUnitClassRecord* record, VHPhysicsModel* model)
        : VHUnitClass(BaseObject{}, isComplex, record, model)
    {}

    // "Dying" deals the hit; "SelectNewTarget" follows a loaded target into its holder, and a
    // missile whose target died dies itself. Overridable (simulation).
    void ActionChanged(VHComplexUnit* unit) override;
    // The base's creation at rest, then "Advance" unless the class has the role "player_missile".
    void UnitCreated(VHComplexUnit* unit) override;
    // Missiles are never entered into the region table.
    void AddToRegion(VHUnit* unit) override;
    void RemoveFromRegion(VHUnit* unit) override;
    // The strike triggers as the projectile answers them; every struck unit becomes the target.
    // Overridable (simulation).
    long EvaluateCondition(VHComplexUnit* unit, unsigned long condition) override;
    // Pitch up and the launch delay; always true. Overridable (simulation).
    bool LaunchProjectile(VHComplexUnit* unit, const GE3DPoint& target) override;
    // The model step, effects, sound, rotting and the launch delay. Overridable (simulation).
    void Update(VHComplexUnit* unit) override;
    // The trail while the missile moves.
    void UpdateEffects(VHComplexUnit* unit) override;

    // Terrain following: the missile is kept on (or just above) the ground; true only when it
    // reached the ground of an attack on the ground. Overridable (simulation).
    virtual bool CheckGroundImpact(VHComplexUnit* unit);
    // Whether the missile came down into water it cannot cross.
    virtual bool CheckWaterImpact(VHComplexUnit* unit);

    static void ActionChangedBody(VHUCMissile& unitClass, VHComplexUnit* unit);
    static long EvaluateConditionBody(VHUCMissile& unitClass, VHComplexUnit* unit,
                                      unsigned long condition);
    static bool LaunchProjectileBody(VHUCMissile& unitClass, VHComplexUnit* unit,
                                     const GE3DPoint& target);
    static void UpdateBody(VHUCMissile& unitClass, VHComplexUnit* unit);
    static bool CheckGroundImpactBody(VHUCMissile& unitClass, VHComplexUnit* unit);
};

// Whether the unit stands on one of the target's tiles: a simple target's tile, or any tile of the
// footprint of a part of the chain of linked parts that a complex target belongs to (tried from
// the tail back to the head; cells off the map count as no tile).
bool VHIsOnTargetTiles(VHUnit* unit, VHUnit* target);
