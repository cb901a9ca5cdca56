// Warships and fishing boats: they float at height 0, sail naval paths thinned across open water,
// sink when they die and, for the fishing grounds of unit type 315, only rot. The kind adds no
// data to the unit class. The free functions are what the six water kinds share.
#pragma once

#include <vector>

#include "VHUnitClass.h"

// The resource ground of the water that never moves by itself.
constexpr int64_t kVHUnitTypeFishingGround = 315;

// Surface kinds: a point below the water is raised to height 0.
void VHRaiseToWater(GE3DPoint& point);
// The tile under the point seen along the world's camera direction on the plane of the height;
// x and y stay when the line never meets it.
void VHTileOnPlane(const GE3DPoint& point, float height, long& x, long& y);
// Keeps the first and the last point and every point whose index is a multiple of the class's
// inner collision sphere (rounded, at least 1); only with `flag`.
void VHThinPath(const VHUnitClass& unitClass, std::vector<GE3DPoint>& points, bool flag);
// The entry work of "Dying" of the water kinds: the death effect and sound, the sinking phase,
// no rates, no speed, the dying animation, no path. False for any other action.
bool VHShipActionChanged(VHUnitClass& unitClass, VHComplexUnit* unit);
// Whether the top of the unit's model lies below the water.
bool VHShipHasSunk(VHComplexUnit* unit);
// The arrival test of the naval transports and submerged kinds.
bool VHShipHasArrived(VHComplexUnit* unit, float distance);
// Whether the goal queue 0 holds another order after a location goal that is current.
bool VHShipGoesOn(VHComplexUnit* unit);
// Counts the rotting timer down by the tick while the unit rots away.
void VHShipRot(VHComplexUnit* unit);
// The ripples while the unit lives and the effects detail shows them.
void VHShipRipples(VHUnitClass& unitClass, VHComplexUnit* unit);
// The tick of a fighting ship: the hit points of the tick's start, the movement step (and, with
// `turrets`, the turrets' turn), effects, timers, animation, sound, fire on the attack frame or
// rotting, and the kinds' empty hook.
void VHUpdateShip(VHUnitClass& unitClass, VHComplexUnit* unit, bool turrets);
// Surface kinds: a placement moved to height 0.
void VHPlaceAtWaterLevel(GETransformation& placement);
// Surface kinds: the unit made at the tile's corner at height 0.
VHUnit* VHCreateShipAtCorner(VHUnitClass& unitClass, long x, long y, unsigned long player,
                             bool mediaLoaded, VHUnit* after);

class VHUCNaval : public VHUnitClass
{
public:
    VHUCNaval(long isComplex, const VHUnitClassRecord* record, VHPhysicsModel* model)
        : VHUnitClass(BaseObject{}, isComplex, record, model)
    {}

    void GroundLocation(GE3DPoint& point) override { VHRaiseToWater(point); }
    void LocationToTile(const GE3DPoint& point, long& x, long& y) override
    {
        VHTileOnPlane(point, 0.0f, x, y);
    }
    // The naval path thinning (VHAdjustNavalPath).
    void AdjustPath(VHComplexUnit* unit, std::vector<GE3DPoint>& points, bool flag) override;
    bool CanAttackMove() override { return true; }
    VHUnit* CreateUnit(long x, long y, unsigned long player, bool mediaLoaded,
                       VHUnit* after) override;
    VHUnit* CreateUnitAt(GETransformation& placement, unsigned long player, bool mediaLoaded,
                         VHUnit* after) override;
    void ActionChanged(VHComplexUnit* unit) override;
    // The base's creation at height 0, with the class's resource load.
    void UnitCreated(VHComplexUnit* unit) override;
    bool HasArrived(VHComplexUnit* unit, float distance) override;
    // "DyingAnimationFinished": the ship has gone under.
    long EvaluateCondition(VHComplexUnit* unit, unsigned long condition) override;
    void Update(VHComplexUnit* unit) override;
    void UpdateEffects(VHComplexUnit* unit) override { VHShipRipples(*this, unit); }

    // The fishing ground's tick: it only rots, and its resources rot away every 4 s.
    void UpdateResourceUnit(VHComplexUnit* unit);
};
