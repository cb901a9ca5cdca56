/*
 * Flies birds with the airplane's shared flight steps while replacing its arrival test, creation
 * and update. ActionChanged sets the physics action and order when an action starts; Update then
 * steers, steps the movement model and counts the rotting of a dead bird. Conditions go first to
 * the shared flight triggers and then to the base unit class, so the airplane's airport and
 * bombing triggers are bypassed.
 */
#include "VHUCAirAnimal.h"

#include "VHComplexUnit.h"
#include "VHPhysicsModel.h"
#include "VHUCFlight.h"
#include "VHUnitClassServices.h"

namespace {

// Every 4000 ms of rotting a dead bird's resource amount drops by one.
constexpr int64_t kResourceRotStep = 4000;

} // namespace

void VHUCAirAnimal::UnitCreated(VHComplexUnit* unit)
{
    // This calls the base unit class directly, so birds skip the weight the airplane adds to air
    // traffic control.
    VHUnitClass::UnitCreated(unit);
    if (unit != nullptr)
        unit->mCruiseAltitude = 0.0f;
}

bool VHUCAirAnimal::HasArrived(VHComplexUnit* unit, float distance)
{
    if (unit == nullptr)
        return false;
    // Braking to the last waypoint ends only at distance 0, where the airplane accepts 0.05.
    if (unit->GetActionID() == kVHActionBrake && unit->mWaypoints.size() < 2 &&
        mAirTrafficType != 2)
        return distance == 0.0f;
    return VHIsNearNextWaypoint(unit);
}

long VHUCAirAnimal::EvaluateCondition(VHComplexUnit* unit, unsigned long condition)
{
    if (unit == nullptr)
        return 0;
    const long answer = EvaluateFlightCondition(unit, condition, true);
    return answer >= 0 ? answer : VHUnitClass::EvaluateCondition(unit, condition);
}

void VHUCAirAnimal::Update(VHComplexUnit* unit)
{
    if (unit == nullptr)
        return;
    UpdateFlightState(unit, false);
    if (mPhysicsModel != nullptr && unit->mTileX != kRTSOffMap)
        mPhysicsModel->Step(unit);
    Animate(unit);
    RefreshSound(unit);
    const int64_t action = unit->GetActionID();
    const int64_t tick = VHUnitTickLength();
    if (action == kVHActionUnitRotting) {
        unit->mRottingAwayTime = unit->mRottingAwayTime > tick ? unit->mRottingAwayTime - tick : 0;
    } else if (action == kVHActionResourcesRotting) {
        // The field that counts down while the unit rots counts up here: 3980 plus a 50 ms tick
        // gives 4030, which costs one resource and carries 30 ms over.
        unit->mRottingAwayTime += tick;
        if (unit->mRottingAwayTime >= kResourceRotStep) {
            const int64_t loss = unit->mRottingAwayTime / kResourceRotStep;
            unit->mResourceAmount = unit->mResourceAmount > loss ? unit->mResourceAmount - loss : 0;
            unit->mRottingAwayTime %= kResourceRotStep;
        }
    }
}

void VHUCAirAnimal::ActionChanged(VHComplexUnit* unit)
{
    if (unit == nullptr)
        return;
    switch (unit->GetActionID()) {
    case kVHActionTakeoff:
        unit->mPhysicsOrder = kVHFlightStraight;
        ReturnToAirport(unit);
        Refit(unit);
        return;
    case kVHActionTaxi:
    case kVHActionClimb:
    case kVHActionFly:
    case kVHActionDescend:
    case kVHActionBrake: LevelFlight(unit); return;
    case kVHActionContinueToTaxi:
    case 1005:
    case 1007:
    case 1013:
    case 1015:
    case 1020:
        unit->mPhysicsOrder = kVHFlightStraight;
        NextWaypoint(unit);
        return;
    case kVHActionCircle: StartCircling(unit, false); return;
    case kVHActionLand:
    case kVHActionRecalculateLanding:
        unit->mPhysicsAction = kVHFlightNormal;
        unit->mPhysicsOrder = kVHFlightStraight;
        unit->SetAnimation(kVHFlightAnimation, -1, false);
        // The order must be set before this, because GetHeightAt picks the tiles it scans by it.
        SetCruiseAltitude(unit);
        return;
    case kVHActionDying: StartDying(unit); return;
    case 8000: PrepareToMove(unit, false); return;
    default: HandleActionChanged(unit); return;
    }
}
