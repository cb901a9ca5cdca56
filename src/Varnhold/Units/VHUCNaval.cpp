// The rules the water kinds share, and the surface ship kind itself.
#include "VHUCNaval.h"

#include <cmath>

#include "GE3DLine.h"
#include "GEModel.h"
#include "GEVector.h"
#include "VHComplexUnit.h"
#include "VHGraphicEffect.h"
#include "VHPhysicsModel.h"
#include "VHPresentationHost.h"
#include "VHSimulationHost.h"
#include "VHUUShips.h"
#include "VHUUTileGeometry.h"
#include "VHUnitGoal.h"
#include "VHUnitSoundParameters.h"
#include "VHWorld.h"

namespace {

constexpr unsigned long kConditionDyingAnimationFinished = 6000;
constexpr int64_t kActionAttackEnemyUnit = 2001;
constexpr int64_t kActionAttackLocation = 2002;
constexpr int64_t kActionWaitForReload = 2021;
constexpr int64_t kActionResourcesRotting = 6001;
constexpr int64_t kActionUnitRotting = 6002;
constexpr int64_t kPhaseSinking = 2;
constexpr long kDyingAnimation = 4;
// A unit in this collision state counts as arrived at any distance.
constexpr uint16_t kCollisionArrived = 8;
constexpr float kArrivalDistance = 0.05f;
// A fishing ground's resources rot away one unit per this many ms.
constexpr int64_t kResourceRotInterval = 4000;

int64_t TickLength()
{
    return static_cast<int64_t>(VHSimulation().GetTickLength());
}

// Whether the unit stands on the tile of its next waypoint; false without one.
bool OnNextWaypointTile(VHComplexUnit* unit)
{
    GE3DPoint next;
    if (unit->GetNextWaypointPoint(next) != keseOK)
        return false;
    return unit->mTileX == VHFloorToTile(next.x) && unit->mTileY == VHFloorToTile(next.y);
}

} // namespace

void VHRaiseToWater(GE3DPoint& point)
{
    if (point.z < 0.0f)
        point.z = 0.0f;
}

// Projects along the line of sight and not straight down: a point at (10.5, 10.5, 5) seen along
// (0, 1, -1) meets height 0 at (10.5, 15.5), which is tile (10, 15). Callers need to set x and y
// beforehand, since without a world they are not written either.
void VHTileOnPlane(const GE3DPoint& point, float height, long& x, long& y)
{
    if (gWorld == nullptr)
        return;
    const GE3DPoint& direction = gWorld->mCameraDirection;
    const GE3DLine line(point, GEVector(direction.x, direction.y, direction.z));
    float t = 0.0f;
    GE3DPoint meeting;
    if (!line.SolveForZ(height, t, meeting))
        return;
    x = VHFloorToTile(meeting.x);
    y = VHFloorToTile(meeting.y);
}

void VHThinPath(const VHUnitClass& unitClass, std::vector<GE3DPoint>& points, bool flag)
{
    if (!flag || points.size() <= 1)
        return;
    // A sphere of 2.6 rounds to 3, so of eight points those at 0, 3, 6 and 7 stay. The minimum of
    // 1 keeps every point and prevents a modulo by zero.
    const long rounded = std::lround(unitClass.mInnerCollisionSphere);
    const size_t n = rounded > 1 ? static_cast<size_t>(rounded) : 1;
    std::vector<GE3DPoint> kept;
    kept.reserve(points.size() / n + 2);
    for (size_t i = 0; i < points.size(); ++i) {
        if (i == 0 || i + 1 == points.size() || i % n == 0)
            kept.push_back(points[i]);
    }
    points.swap(kept);
}

// The result tells the caller whether the action is dealt with: VHUCNaval::ActionChanged passes
// the rest on to HandleActionChanged. How long the dying lasts is not settled here, as its
// condition is answered by VHShipHasSunk.
bool VHShipActionChanged(VHUnitClass& unitClass, VHComplexUnit* unit)
{
    if (unit->GetActionID() != kVHActionDying)
        return false;
    if (unitClass.mDeathEffect != nullptr)
        VHPresentation().CreateUnitEffect(unit, unitClass.mDeathEffect);
    VHPlayUnitDeathSound(unitClass, unit);
    unit->mPhysicsAction = kPhaseSinking;
    // A ship that dies under way must not carry its turn, speed or waypoints into the sinking.
    unit->mAngularVelocity = GEOrientation();
    unit->mVelocity = 0.0f;
    unit->SetAnimation(kDyingAnimation, -1, false);
    unit->DropPath();
    return true;
}

bool VHShipHasSunk(VHComplexUnit* unit)
{
    // The top of the model's box, scaled, as the unit's transformation places it.
    const GETransformation& t = unit->mPhysicalModel.mTransformation;
    float top = 0.0f;
    if (GEModel* const model = unit->GetModel())
        top = model->GetBoundingBox(0).mMaximum.z * unit->mPhysicalModel.mScale;
    // This is the third matrix row applied to (0, 0, top). With a top of 3, an upright ship
    // (factor 1) at -3.5 gives -0.5 and has sunk, while at -2.5 it has not. Heeling lowers the
    // factor, so a tilted ship goes under sooner. Without a model the origin alone counts.
    return t.m[2][2] * top + t.m[2][3] < 0.0f;
}

bool VHShipGoesOn(VHComplexUnit* unit)
{
    const VHUnitGoal* const goal = unit->mCurrentGoal;
    // The number of queues is tested first, so queue 0 is not read when there is none. A single
    // entry does not count as a further order.
    return goal != nullptr && goal->GetKind() == kVHGoalLocation && unit->GetNumGoalQueues() > 0 &&
           unit->GetQueueGoals(0).size() >= 2;
}

bool VHShipHasArrived(VHComplexUnit* unit, float distance)
{
    if (unit->mCollisionState == kCollisionArrived)
        return true;
    if (!OnNextWaypointTile(unit))
        return distance <= kArrivalDistance;
    // With more of the route ahead the ship may cut the corner: at radius 3 a distance of 2.5 is
    // enough. At the final stop it has to come within 0.05.
    if (unit->mWaypoints.size() > 1 || VHShipGoesOn(unit))
        return distance <= unit->mCollisionRadius;
    return distance <= kArrivalDistance;
}

void VHShipRot(VHComplexUnit* unit)
{
    const int64_t tick = TickLength();
    // Stops at 0. The same field counts upward in UpdateResourceUnit while resources rot, so its
    // meaning depends on the action.
    unit->mRottingAwayTime = unit->mRottingAwayTime > tick ? unit->mRottingAwayTime - tick : 0;
}

void VHShipRipples(VHUnitClass& unitClass, VHComplexUnit* unit)
{
    // A presentation gate: the ripples draw nothing from the simulation's generator.
    if (unitClass.mRippleEffect != nullptr && unit->mHitPoints != 0 &&
        unitClass.mRippleEffect->mDetailLevel <= VHPresentation().GetEffectDetail())
        unitClass.UpdateRipples(unit);
}

void VHPlaceAtWaterLevel(GETransformation& placement)
{
    GE3DPoint position = placement.GetPosition();
    position.z = 0.0f;
    placement.SetPosition(position);
}

VHUnit* VHCreateShipAtCorner(VHUnitClass& unitClass, long x, long y, unsigned long player,
                             bool mediaLoaded, VHUnit* after)
{
    // An off-map unit has no corner to stand on. The qualified name keeps the call from returning
    // to a CreateUnit override that led here, such as VHUCNaval's.
    if (x == kRTSOffMap && y == kRTSOffMap)
        return unitClass.VHUnitClass::CreateUnit(x, y, player, mediaLoaded, after);
    GETransformation placement;
    placement.SetPosition(GE3DPoint(static_cast<float>(x), static_cast<float>(y), 0.0f));
    // Dispatches to the class's own CreateUnitAt, so that its placement rules apply as well.
    return unitClass.CreateUnitAt(placement, player, mediaLoaded, after);
}

void VHUpdateShip(VHUnitClass& unitClass, VHComplexUnit* unit, bool turrets)
{
    unit->mLastHitPoints = unit->mHitPoints;
    // FireOnAttackFrame gets this frame together with the result of Animate, so it has to be read
    // before Animate runs.
    const long previousFrame = static_cast<long>(unit->mPhysicalModel.mFrame);
    // A unit off the map is neither moved nor are its turrets turned, but its timers, animation
    // and sound go on.
    if (unitClass.mPhysicsModel != nullptr && unit->mTileX != kRTSOffMap) {
        unitClass.mPhysicsModel->Step(unit);
        if (turrets && unit->mNumTurretAngles > 0)
            unitClass.TurnTurrets(unit);
    }
    unitClass.UpdateEffects(unit);
    unit->UpdateReloadTimer();
    unit->UpdateTargetSearchTimer();
    unit->UpdateOrbitals();
    unitClass.UpdateCamouflageTimer(unit);
    const long frames = unitClass.Animate(unit);
    unitClass.RefreshSound(unit);
    // Read after movement and animation, so an action changed by them already counts in this tick.
    const int64_t action = unit->GetActionID();
    if (action == kActionAttackEnemyUnit || action == kActionAttackLocation ||
        action == kActionWaitForReload)
        unitClass.FireOnAttackFrame(unit, frames, previousFrame);
    else if (action == kActionUnitRotting)
        VHShipRot(unit);
    unitClass.Fn157269(unit);
}

void VHUCNaval::AdjustPath(VHComplexUnit* unit, std::vector<GE3DPoint>& points, bool flag)
{
    VHAdjustNavalPath(unit, points, flag);
}

VHUnit* VHUCNaval::CreateUnit(long x, long y, unsigned long player, bool mediaLoaded, VHUnit* after)
{
    return VHCreateShipAtCorner(*this, x, y, player, mediaLoaded, after);
}

VHUnit* VHUCNaval::CreateUnitAt(GETransformation& placement, unsigned long player, bool mediaLoaded,
                                VHUnit* after)
{
    // The placement is a reference, so the caller's copy changes too.
    VHPlaceAtWaterLevel(placement);
    return VHUnitClass::CreateUnitAt(placement, player, mediaLoaded, after);
}

void VHUCNaval::ActionChanged(VHComplexUnit* unit)
{
    if (unit != nullptr && !VHShipActionChanged(*this, unit))
        HandleActionChanged(unit);
}

void VHUCNaval::UnitCreated(VHComplexUnit* unit)
{
    VHUnitClass::UnitCreated(unit);
    if (unit == nullptr)
        return;
    GETransformation transformation = unit->mPhysicalModel.mTransformation;
    VHPlaceAtWaterLevel(transformation);
    unit->SetTransformation(transformation, true);
    unit->mResourceType = mResourceType;
    // With resource type 0 the amount stays as the base left it.
    if (mResourceType != 0)
        unit->mResourceAmount = mResourceAmount;
}

// Looser than VHShipHasArrived at the last stop: on the waypoint's tile, a ship of radius 2.5 at
// distance 2 has arrived even there. One of radius 1.5 at distance 1 has not, unless more
// waypoints or another order follow.
bool VHUCNaval::HasArrived(VHComplexUnit* unit, float distance)
{
    if (unit == nullptr)
        return false;
    if (distance <= kArrivalDistance || unit->mCollisionState == kCollisionArrived)
        return true;
    if (!OnNextWaypointTile(unit))
        return false;
    if (unit->mWaypoints.size() < 2 && unit->mCollisionRadius < 2.0f && !VHShipGoesOn(unit))
        return false;
    return distance <= unit->mCollisionRadius;
}

long VHUCNaval::EvaluateCondition(VHComplexUnit* unit, unsigned long condition)
{
    if (unit != nullptr && condition == kConditionDyingAnimationFinished)
        return VHShipHasSunk(unit) ? 1 : 0;
    return VHUnitClass::EvaluateCondition(unit, condition);
}

void VHUCNaval::Update(VHComplexUnit* unit)
{
    if (unit == nullptr)
        return;
    // A fishing ground skips the ship's tick altogether, with no step, effects, animation or
    // reload.
    if (mUnitType == kVHUnitTypeFishingGround) {
        UpdateResourceUnit(unit);
        return;
    }
    VHUpdateShip(*this, unit, true);
}

void VHUCNaval::UpdateResourceUnit(VHComplexUnit* unit)
{
    const int64_t action = unit->GetActionID();
    if (action == kActionUnitRotting) {
        VHShipRot(unit);
    } else if (action == kActionResourcesRotting) {
        // With 3900 ms on the timer, a tick of 200 gives 4100: one unit is lost and 100 ms carry
        // over. A total of 9000 takes two units and leaves 1000. Exactly 4000 waits for the next
        // tick.
        unit->mRottingAwayTime += TickLength();
        if (unit->mRottingAwayTime > kResourceRotInterval) {
            const int64_t lost = unit->mRottingAwayTime / kResourceRotInterval;
            unit->mResourceAmount = unit->mResourceAmount > lost ? unit->mResourceAmount - lost : 0;
            unit->mRottingAwayTime %= kResourceRotInterval;
        }
    }
}
