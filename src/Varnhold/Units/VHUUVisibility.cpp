/*
 * Answers yes-or-no questions between units and players: whether a unit is seen, whether one is
 * close enough to work on or gather from another, and whether it may heal or convert it. The sight
 * tests look up the tiles under the unit, a single tile for a small one and the footprint for a
 * large one, where one visible tile is enough. The reach tests add up radii and margins and end in
 * Within, which compares squared distances. Work reach and conversion go through overridable
 * entries, with the functions ending in Body registered as their implementations.
 */
#include "VHUUVisibility.h"

#include <algorithm>

#include "GETransformation.h"
#include "GEVector.h"
#include "UMFastMath.h"
#include "VHComplexUnit.h"
#include "VHMap.h"
#include "VHModHost.h"
#include "VHModOverridables.h"
#include "VHPlayer.h"
#include "VHTile.h"
#include "VHUCBasicPriest.h"
#include "VHUUFootprints.h"
#include "VHUnitClass.h"
#include "VHUnitClassUpgrade.h"
#include "VHUnitClassServices.h"
#include "VHWorld.h"

namespace {

// Used again in each call through Get, so it has to match the parameters and result of both
// registered bodies.
typedef bool (*UnitPairFunction)(VHComplexUnit*, VHComplexUnit*);
// Registration happens while static objects are initialised. Game code should call VHIsInWorkReach
// and VHCanPriestConvert rather than the bodies, because a direct call to a body bypasses the
// entry.
VHModOverridable* const sIsInWorkReach =
    gVHModOverridables.Add("VHIsInWorkReach", kVHOverridableSimulation, &VHIsInWorkReachBody);
VHModOverridable* const sCanPriestConvert =
    gVHModOverridables.Add("VHCanPriestConvert", kVHOverridableSimulation, &VHCanPriestConvertBody);

VHMap* WorldMap()
{
    return gWorld != nullptr ? gWorld->GetMap() : nullptr;
}

bool IsCloaked(const VHUnit* unit)
{
    // A unit without a complex view never counts as cloaked, and the cloaked flag has no effect
    // unless the unit is also cloakable.
    const VHComplexUnit* const complex = unit->mComplexUnit;
    return complex != nullptr && complex->mIsCloakable && complex->mIsCloaked;
}

// Seen now: the player's sight count with the explored bit masked off.
bool SeenNow(const VHTile* tile, const VHPlayer* player)
{
    return (tile->GetSightCount(player) & 0xFE) != 0;
}

// A missing unit or class gives radius 0, so the reach sums still work and shrink to the margins
// and the other side's radius.
float Inner(const VHUnit* unit)
{
    return unit != nullptr && unit->mUnitClass != nullptr ? unit->mUnitClass->mInnerCollisionSphere
                                                          : 0.0f;
}

float GroundDistanceSquared(const GE3DPoint& a, const GE3DPoint& b)
{
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    return dx * dx + dy * dy;
}

// Where a target is reached: its position on the map, the centre of its tile off it.
GE3DPoint ReachPoint(const VHUnit* target)
{
    // Off the map just x and y are filled in, which suffices because the distance is taken in the
    // ground plane.
    GE3DPoint point;
    if (target->mTile != nullptr) {
        target->GetPosition(point);
    } else {
        point.x = static_cast<float>(target->mTileX) + 0.5f;
        point.y = static_cast<float>(target->mTileY) + 0.5f;
    }
    return point;
}

// The heading of a direction in the ground plane, from the +y axis towards -x.
double Heading(float x, float y)
{
    return UMArcTan2(-x, y);
}

bool Within(float distanceSquared, double radius, float factor)
{
    // The factor applies to the diameter-like sum: the test is twice the distance below radius
    // times factor, squared on both sides. Radius 2 with factor 1.5 reaches to just under 1.5: a
    // squared distance of 2.0 gives 8 < 9 and passes, 2.25 gives 9 < 9 and fails.
    const double reach = radius * static_cast<double>(factor);
    return 4.0 * static_cast<double>(distanceSquared) < reach * reach;
}

} // namespace

bool VHIsSeenBy(VHUnit* unit, VHPlayer* player, bool tileTest)
{
    const VHMap* const map = WorldMap();
    // Without a map, a player or a kept visibility map everything counts as seen. This comes
    // before the unit test, so even a null unit gives true in that case.
    if (map == nullptr || player == nullptr || !player->mSaveVisMap)
        return true;
    if (unit == nullptr)
        return false;
    VHPlayer* const owner = unit->mPlayer;
    // Cloaking hides a unit just from enemies of its owner; its own player and players who are not
    // enemies go on to the tile tests.
    if (IsCloaked(unit) && owner != player && player->IsEnemyOf(owner))
        return false;
    const VHUnitClass* const unitClass = unit->mUnitClass;
    // A gate takes the footprint path whatever its tile size.
    const bool large = unitClass != nullptr &&
                       (unitClass->mTileSize > 1 || unitClass->mCategory == kVHCategoryGate);
    if (!large) {
        const VHTile* const tile = map->GetTileAtLocation(static_cast<long>(unit->mTileX),
                                                          static_cast<long>(unit->mTileY));
        if (tile == nullptr)
            return false;
        return tileTest ? tile->IsSeenBy(player) : SeenNow(tile, player);
    }
    VHTileList footprint;
    VHGetFootprintTiles(unit, footprint);
    for (const U2DPoint<long>& point : footprint) {
        const VHTile* const tile = map->GetTileAtLocation(point);
        if (tile != nullptr && (tileTest ? tile->IsSeenBy(player) : SeenNow(tile, player)))
            return true;
    }
    return false;
}

bool VHIsSeenByOwnerOf(VHComplexUnit* unit, VHUnit* other)
{
    // With no other unit the player is null, and VHIsSeenBy answers true for that.
    return VHIsSeenBy(unit, other != nullptr ? other->mPlayer : nullptr, true);
}

bool VHIsCloakedEnemyOf(VHUnit* unit, VHPlayer* player)
{
    if (unit == nullptr || unit->mTile == nullptr || !IsCloaked(unit) || player == nullptr)
        return false;
    VHPlayer* const owner = unit->mPlayer;
    // Enmity is asked from the owner's side here, while VHIsSeenBy asks from the player's side. A
    // unit without an owner is nobody's enemy.
    return owner != nullptr && owner != player && owner->IsEnemyOf(player);
}

bool VHIsFootprintVisibleTo(VHUnit* unit, VHPlayer* player)
{
    const VHMap* const map = WorldMap();
    // A missing map gives false here, the opposite of VHIsSeenBy. Cloaking is not considered
    // either, so callers that care about it must test it separately.
    if (map == nullptr || unit == nullptr)
        return false;
    const VHUnitClass* const unitClass = unit->mUnitClass;
    if (unitClass == nullptr || unitClass->mTileSize < 2) {
        const VHTile* const tile = map->GetTileAtLocation(static_cast<long>(unit->mTileX),
                                                          static_cast<long>(unit->mTileY));
        return tile != nullptr && tile->IsVisibleTo(player);
    }
    VHTileList footprint;
    VHGetFootprintTiles(unit, footprint);
    for (const U2DPoint<long>& point : footprint) {
        const VHTile* const tile = map->GetTileAtLocation(point);
        if (tile != nullptr && tile->IsVisibleTo(player))
            return true;
    }
    return false;
}

bool VHCanReach(float distanceSquared, float radiusA, float radiusB, float factor)
{
    return Within(distanceSquared,
                  static_cast<double>(radiusA) + kVHReachMargin + static_cast<double>(radiusB),
                  factor);
}

bool VHIsInWorkReach(VHComplexUnit* worker, VHComplexUnit* target)
{
    return sIsInWorkReach->Get<UnitPairFunction>()(worker, target);
}

bool VHIsInWorkReachBody(VHComplexUnit* worker, VHComplexUnit* target)
{
    if (worker == nullptr || target == nullptr || target->mUnitClass == nullptr)
        return false;
    const VHUnitClass* const targetClass = target->mUnitClass;
    // The target's share of the reach: a fixed 1 for classes in the set, else a positive radius
    // from the mod data, else the target's inner sphere but at least 1. A worker of 0.5 and a
    // target of 0.3 without a mod radius give 0.5 + 1 plus the margin.
    double extent = 0.0;
    if (targetClass->mInSet9) {
        extent = 1.0;
    } else {
        const double modRadius =
            VHMod().GetUnitNumber(static_cast<long>(targetClass->mUnitType), kVHModWorkRadius);
        extent = modRadius > 0.0 ? modRadius : std::max(static_cast<double>(Inner(target)), 1.0);
    }
    const double radius = static_cast<double>(Inner(worker)) + kVHReachMargin + extent;
    GE3DPoint a;
    GE3DPoint b;
    worker->GetPosition(a);
    target->GetPosition(b);
    return Within(GroundDistanceSquared(a, b), radius, 1.5f);
}

bool VHIsInGatherReach(float distanceSquared, VHComplexUnit* gatherer, VHUnit* resource)
{
    if (gatherer == nullptr || resource == nullptr || resource->mUnitClass == nullptr)
        return false;
    const bool navalCitizen = gatherer->mUnitClass != nullptr &&
                              gatherer->mUnitClass->mCategory == kVHCategoryNavalCitizen;
    // A naval citizen counts as radius 1 here, whatever its own sphere.
    const double own = navalCitizen ? 1.0 : static_cast<double>(Inner(gatherer));
    // For anything but a farm the larger of the two spheres is added on top of the gatherer's own.
    // A gatherer of 0.5 and a resource of 0.3 give 0.5 + 0.5 plus the margin. A farm's fixed
    // margin replaces that whole term.
    const double other = resource->mUnitClass->mIsFarmResource
                             ? kVHFarmReachMargin
                             : std::max(Inner(gatherer), Inner(resource)) + kVHReachMargin;
    return Within(distanceSquared, own + other, kVHGatherReachFactor);
}

bool VHIsWithinReach(VHComplexUnit* unit, VHUnit* target)
{
    if (unit == nullptr)
        return false;
    GE3DPoint position;
    unit->GetPosition(position);
    return VHIsWithinReachOf(position, unit, target);
}

bool VHIsWithinReachOf(const GE3DPoint& point, VHComplexUnit* unit, VHUnit* target)
{
    // The target must be tested before ReachPoint, which reads it at once. The point is separate
    // from the unit, so a caller can ask about a place where the unit does not stand yet.
    if (unit == nullptr || target == nullptr)
        return false;
    return VHIsInGatherReach(GroundDistanceSquared(point, ReachPoint(target)), unit, target);
}

float VHGetUnitRadius(VHComplexUnit* unit, VHComplexUnit* other)
{
    if (unit == nullptr)
        return 0.0f;
    const float inner = Inner(unit);
    if (other == nullptr)
        return inner;
    GEVector forward;
    // The unit's local +y axis, turned by its transformation, is its facing direction in the
    // world.
    unit->mPhysicalModel.mTransformation.Apply(GEVector(0.0f, 1.0f, 0.0f), forward);
    GE3DPoint own;
    GE3DPoint from;
    unit->GetPosition(own);
    other->GetPosition(from);
    const double a = Heading(forward.x, forward.y);
    const double b = Heading(own.x - from.x, own.y - from.y);
    constexpr double kPi = 3.1415927410125732;
    // The angle between the facing and the line joining the units is folded twice, first to at
    // most half a turn and then to at most a quarter, so front and back count alike.
    double g = a > b ? a - b : b - a;
    if (g > kPi)
        g = 2.0 * kPi - g;
    if (g > kPi / 2.0)
        g = kPi - g;
    // Full radius along the facing axis, falling evenly to a floor of a tenth at the side. With an
    // inner sphere of 2, an angle of 135 degrees folds to 45, giving a share of 0.5 and a radius
    // of 1; at 90 degrees the floor gives 0.2.
    const double share = std::max(1.0 - g * 2.0 / kPi, 0.1);
    return static_cast<float>(share * static_cast<double>(inner));
}

bool VHCanHeal(VHUnit* healer, VHComplexUnit* target)
{
    if (healer == nullptr || target == nullptr || healer == target)
        return false;
    const VHUnitClassUpgrade* const upgrade = healer->mPlayerUnitClass;
    // The set of unit types that may be healed comes from the healer's upgrade, so a healer
    // without one can heal nothing.
    const int64_t healSet = upgrade != nullptr ? upgrade->mWonderUnitSet : 0;
    // Only a unit with hit points left can be healed.
    if (healSet == 0 || target->mHitPoints <= 0 || target->mUnitClass == nullptr ||
        healer->mUnitClass == nullptr)
        return false;
    const int64_t maximum = target->GetMaxHitPoints();
    // In single precision, as the threshold is kept: 90 of 100 is not above 0.9.
    const float share =
        maximum > 0 ? static_cast<float>(target->mHitPoints) / static_cast<float>(maximum) : 1.0f;
    if (share > healer->mUnitClass->mHealThreshold)
        return false;
    VHPlayer* const healerOwner = healer->mPlayer;
    VHPlayer* const targetOwner = target->mPlayer;
    // Units of one owner are friendly, which includes two units that both have none. Otherwise the
    // target needs an owner who is not an enemy of the healer's, so an unowned target is refused
    // to a player's healer.
    const bool friendly = healerOwner == targetOwner ||
                          (targetOwner != nullptr && !targetOwner->IsEnemyOf(healerOwner));
    return friendly && VHUnitSetContains(static_cast<long>(healSet),
                                         static_cast<unsigned long>(target->mUnitClass->mUnitType));
}

bool VHCanPriestConvert(VHComplexUnit* priest, VHComplexUnit* target)
{
    return sCanPriestConvert->Get<UnitPairFunction>()(priest, target);
}

bool VHCanPriestConvertBody(VHComplexUnit* priest, VHComplexUnit* target)
{
    if (priest == nullptr || target == nullptr || priest->mUnitClass == nullptr ||
        !priest->mUnitClass->IsPriest())
        return false;
    // Reporting itself as a priest is not enough: the class object must also derive from
    // VHUCBasicPriest, as CanConvert is called through that type.
    VHUCBasicPriest* const priestClass = dynamic_cast<VHUCBasicPriest*>(priest->mUnitClass);
    if (priestClass == nullptr)
        return false;
    // CanConvert needs somewhere to write its extra result, which is dropped here; just the return
    // value counts.
    bool flag = false;
    return priestClass->CanConvert(priest, target, &flag);
}
