/*
 * Settles on a unit to aim at, the given one or the target of an attack goal, and otherwise falls
 * back to the goal's location.
 */
#include "VHUUDropLocation.h"

#include "RTSTile.h"
#include "VHComplexUnit.h"
#include "VHTile.h"
#include "VHUnitGoal.h"

void VHFindDropLocation(VHComplexUnit* unit, VHUnit** target, GE3DPoint* point, VHUnit* given)
{
    // Cleared first, so that the early returns below leave a null target.
    if (target != nullptr)
        *target = nullptr;
    if (given == nullptr && unit != nullptr && unit->mActiveGoal != nullptr) {
        VHUnitGoal* const goal = unit->mActiveGoal;
        if (goal->mKind == kVHGoalAttackUnit)
            given = goal->GetTargetUnit();
        if (given == nullptr) {
            goal->GetGoalLocation(*point);
            return;
        }
    }
    if (given == nullptr)
        return;
    if (given->mTile == nullptr)
        return;
    // A unit on tile 7, 3 gives the point 7.5, 3.5.
    point->SetXYZ(static_cast<float>(given->mTileX) + 0.5f,
                  static_cast<float>(given->mTileY) + 0.5f, given->mTile->mElevation);
    if (target != nullptr)
        *target = given;
}
