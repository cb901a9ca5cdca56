// The base class's path request to the unit's current goal.
#include "VHUnitClass.h"

#include "VHComplexUnit.h"
#include "VHPathManager.h"
#include "VHUGLocation.h"
#include "VHUnitClassUpgrade.h"
#include "VHUnitGoal.h"
#include "VHUnitMath.h"

namespace {

constexpr long kVHPathLimit = 255;
constexpr long kVHGroupPathLimit = 15;
constexpr int64_t kVHPhysicsActionStop = 4;

U2DPoint<long> TileOf(const GE3DPoint& point)
{
    return U2DPoint<long>(static_cast<long>(VHFloorToInt32(point.x)),
                          static_cast<long>(VHFloorToInt32(point.y)));
}

} // namespace

void VHUnitClass::PathToGoalBody(VHUnitClass& unitClass, VHComplexUnit* unit)
{
    unit->DropPath();
    VHUnitGoal* const goal = unit->mCurrentGoal;
    if (goal != nullptr) {
        GE3DPoint destination;
        goal->GetDestination(unit, destination);
        if ((unitClass.mPathFlags & kVHPathWater) != 0)
            unit->UpdateWaterState(true);
        GE3DPoint position;
        unit->GetPosition(position);
        const bool moves =
            unit->mPlayerUnitClass != nullptr && unit->mPlayerUnitClass->mMaxVelocity != 0.0f;
        if (moves && position.x == destination.x && position.y == destination.y &&
            position.z == destination.z) {
            if (gPathManager != nullptr)
                gPathManager->CancelPaths(unit, true);
        } else if (moves) {
            long limit = kVHPathLimit;
            VHUGLocation* const location = VHAsLocationGoal(goal);
            if (location != nullptr && location->mGroupPathState == 1) {
                limit = kVHGroupPathLimit;
                location->mGroupPathState = 2;
            }
            goal->SetPathAttempts(static_cast<long>(goal->mPathAttempts + 1));
            // A path that group planning requested already is not asked for again.
            if (gPathManager != nullptr && !goal->mPathPlanned)
                gPathManager->RequestUnitPath(unit, TileOf(position), TileOf(destination), false,
                                              limit, true, nullptr, false);
        }
    }
    if (unit->mWaypoints.empty())
        unit->mPhysicsAction = kVHPhysicsActionStop;
}
