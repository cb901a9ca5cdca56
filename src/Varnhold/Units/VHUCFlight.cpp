/*
 * Gives the flying kinds map lookups, tile-list upkeep, turn and roll arithmetic and a common
 * slice of their tick. Nothing is kept here between calls: the map comes from gWorld, the rest
 * from the unit, its upgrade and its class. Without a world or a map the lookups answer null or
 * false, and the functions built on them then do nothing or pass that answer on. Velocity limits
 * come from the upgrade when there is one, otherwise from the class.
 */
#include "VHUCFlight.h"

#include <cstdlib>

#include "SESoundManager.h"
#include "VHComplexUnit.h"
#include "VHMap.h"
#include "VHPhysicsModel.h"
#include "VHSoundObject.h"
#include "VHTile.h"
#include "VHUUTileGeometry.h"
#include "VHUnitClass.h"
#include "VHUnitClassServices.h"
#include "VHUnitClassUpgrade.h"
#include "VHWorld.h"

namespace {

// What VHFloorToTile gives for a coordinate that names no tile.
constexpr long kNoTile = -2147483647L - 1;

VHMap* FlightMap()
{
    return gWorld != nullptr ? gWorld->GetMap() : nullptr;
}

} // namespace

VHTile* VHFlightTileAtTile(long x, long y)
{
    VHMap* const map = FlightMap();
    return map != nullptr ? map->GetTileAtLocation(x, y) : nullptr;
}

VHTile* VHFlightTileAt(float x, float y)
{
    return VHFlightTileAtTile(VHFloorToTile(x), VHFloorToTile(y));
}

bool VHFlightTileTop(long x, long y, float& top)
{
    VHMap* const map = FlightMap();
    // The tile is checked before its corners are read; on false, `top` keeps the caller's value.
    if (map == nullptr || VHFlightTileAtTile(x, y) == nullptr)
        return false;
    float corners[4];
    map->GetCornerHeights(x, y, corners);
    top = corners[0];
    for (const float corner : corners)
        top = corner > top ? corner : top;
    return true;
}

void VHFlightTileLine(const VHComplexUnit* unit, const GE3DPoint& point,
                      std::vector<U2DPoint<long>>& tiles)
{
    tiles.clear();
    const long x = VHFloorToTile(point.x);
    const long y = VHFloorToTile(point.y);
    // This must come before the subtractions below: with a 32-bit long, kNoTile minus a positive
    // tile overflows. The list is already cleared, so an early return leaves it empty.
    if (x == kNoTile || y == kNoTile)
        return;
    const bool placed = unit->mTileX != kRTSOffMap;
    const long x0 = placed ? static_cast<long>(unit->mTileX) : x;
    const long y0 = placed ? static_cast<long>(unit->mTileY) : y;
    // A line longer than any map lies off the map nearly all the way.
    if (std::labs(x - x0) > kVHFlightLineLimit || std::labs(y - y0) > kVHFlightLineLimit)
        return;
    // An off-map unit also ends here, since its start was set to the point's tile, and gets
    // exactly one entry.
    if (x0 == x && y0 == y)
        tiles.push_back(U2DPoint<long>(x, y));
    else
        VHGetTileLine(x0, y0, x, y, tiles, true, false);
}

void VHFlightAddToTile(VHUnit* unit)
{
    if (unit == nullptr)
        return;
    VHTile* const tile =
        VHFlightTileAtTile(static_cast<long>(unit->mTileX), static_cast<long>(unit->mTileY));
    if (tile != nullptr)
        tile->mUnitList = tile->AddUnit(unit, tile->mUnitList);
}

void VHFlightRemoveFromTile(VHUnit* unit)
{
    if (unit == nullptr)
        return;
    // The lookup uses the current tile coordinates, so remove the unit before changing them;
    // afterwards the old tile would keep its entry.
    VHTile* const tile =
        VHFlightTileAtTile(static_cast<long>(unit->mTileX), static_cast<long>(unit->mTileY));
    if (tile != nullptr)
        tile->RemoveUnit(unit);
}

float VHFlightTurnRadius(const VHComplexUnit* unit)
{
    const VHUnitClassUpgrade* const upgrade = unit->GetUpgrade();
    const float velocity =
        upgrade != nullptr ? upgrade->mMaxVelocity : unit->mUnitClass->mMaxVelocity;
    const float angular =
        upgrade != nullptr ? upgrade->mMaxAngularVelocity : unit->mUnitClass->mMaxAngularVelocity;
    // Written as a negation so that a NaN is refused along with zero and negative rates.
    if (!(angular > 0.0f))
        return 0.0f;
    const float radius = velocity / angular;
    // A velocity of 6 over a rate of 2 gives 3; a negative, NaN or huge quotient gives 0.
    return radius > 0.0f && radius < 1.0e6f ? radius : 0.0f;
}

float VHComputeAirplaneRoll(const VHComplexUnit* unit, float yawVelocity)
{
    const VHUnitClassUpgrade* const upgrade = unit->GetUpgrade();
    const float angular =
        upgrade != nullptr ? upgrade->mMaxAngularVelocity : unit->mUnitClass->mMaxAngularVelocity;
    return VHAirplaneRoll(yawVelocity, angular, unit->mUnitClass->mMaxRoll);
}

float VHAirplaneRoll(float yawVelocity, float maxAngularVelocity, float maxRoll)
{
    // A tenth of the turn rate (0.1 as the float just above it) and 10/9, both widened from
    // single precision.
    constexpr double kDeadBand = 0.10000002384185791;
    // 10/9 is 1 / (1 - 0.1): it stretches what the dead band leaves back to full roll. With a
    // maximum rate of 2, a yaw velocity of 1.1 gives 0.55, then 0.45, then half of maxRoll; 0.1
    // gives 0.05 and ends at 0.
    constexpr double kFullRoll = 1.1111111640930176;
    if (!(maxAngularVelocity > 0.0f))
        return 0.0f;
    double share = static_cast<double>(yawVelocity) / maxAngularVelocity;
    if (yawVelocity < 0.0f) {
        share += kDeadBand;
        if (share > 0.0)
            share = 0.0;
    } else {
        share -= kDeadBand;
        if (share < 0.0)
            share = 0.0;
    }
    return static_cast<float>(share * kFullRoll * maxRoll);
}

GE3DPoint VHFlightPosition(const VHComplexUnit* unit)
{
    return unit->mPhysicalModel.mTransformation.GetPosition();
}

bool VHIsNearNextWaypoint(const VHComplexUnit* unit)
{
    GE3DPoint next;
    // On any other result `next` is not read.
    if (unit->GetNextWaypointPoint(next) != keseOK)
        return true;
    const GE3DPoint at = VHFlightPosition(unit);
    const float dx = next.x - at.x;
    const float dy = next.y - at.y;
    return dx * dx + dy * dy <= 0.25f;
}

void VHFlightTick(VHUnitClass& unitClass, VHComplexUnit* unit, long previousFrame)
{
    constexpr int64_t kAttackEnemyUnit = 2001;
    constexpr int64_t kAttackLocation = 2002;
    constexpr int64_t kWaitForReload = 2021;
    constexpr int64_t kUnitRotting = 6002;
    if (unitClass.mPhysicsModel != nullptr && unit->mTileX != kRTSOffMap)
        unitClass.mPhysicsModel->Step(unit);
    unit->UpdateOrbitals();
    unit->UpdateReloadTimer();
    unit->UpdateTargetSearchTimer();
    unitClass.UpdateCamouflageTimer(unit);
    // Animate must precede the shot, which needs its result together with the frame from before
    // it.
    const long frames = unitClass.Animate(unit);
    unitClass.RefreshSound(unit);
    // Read after the movement and animation steps, so an action they change decides the branch
    // below.
    const int64_t action = unit->GetActionID();
    if (action == kAttackEnemyUnit || action == kAttackLocation || action == kWaitForReload) {
        unitClass.FireOnAttackFrame(unit, frames, previousFrame);
    } else if (action == kUnitRotting) {
        // Stops at 0: with 30 left and a tick of 50 the result is 0, not -20.
        const int64_t tick = VHUnitTickLength();
        unit->mRottingAwayTime = unit->mRottingAwayTime > tick ? unit->mRottingAwayTime - tick : 0;
    }
}
