// The base class's escapes: running from a pursuer or from the last attacker, and the escape of a
// computer player's unit through the widest gap between the enemies around it. Every draw comes
// from the simulation's generator (the distance, then the turn away), in that order.
#include "VHUnitClass.h"

#include "VHComplexUnit.h"
#include "VHMap.h"
#include "VHPlayer.h"
#include "VHSimulationHost.h"
#include "VHTile.h"
#include "VHUGLocation.h"
#include "VHUUHeadings.h"
#include "VHUUTargetSearch.h"
#include "VHUUTileGeometry.h"
#include "VHUnitClassUpgrade.h"
#include "VHUnitGoal.h"
#include "VHUnitMath.h"
#include "VHUnitStanding.h"
#include "VHWorld.h"

namespace {

constexpr long kVHActionFlee = 8000;
constexpr long kVHFleeTurns = 7;
constexpr float kVHFleeSightFactor = 1.5f;

int64_t PlayerNumber(const VHUnit* unit)
{
    return unit->mPlayer != nullptr ? unit->mPlayer->mPlayerNumber : 0;
}

// A location goal at the point, in front of an exploring goal or in place of the current one.
void GoTo(VHComplexUnit* unit, const GE2DPoint& point)
{
    VHUGLocation* const goal =
        new VHUGLocation(point, false, false, false, 0.0f, false, static_cast<unsigned char>(0));
    const bool keep = unit->mCurrentGoal != nullptr && unit->mCurrentGoal->mKind == kVHGoalExplore;
    unit->SetGoal(goal, keep, 0);
}

// Runs the unit away from the pursuer: true when a direction led onto a tile it can stand on.
bool RunFrom(VHComplexUnit* unit, VHUnit* pursuer)
{
    const bool player = PlayerNumber(unit) != 0;
    long distance = 0;
    if (player) {
        const float sight =
            unit->mPlayerUnitClass != nullptr ? unit->mPlayerUnitClass->mLineOfSight : 0.0f;
        distance = static_cast<long>(VHRoundToInt32(sight * kVHFleeSightFactor));
    } else {
        distance = VHSimulation().GetRandom(1L, 2L);
    }
    long direction = VHTurnAway(VHGetDirectionTo(unit, pursuer), player ? 1 : 0);
    VHMap* const map = gWorld != nullptr ? gWorld->GetMap() : nullptr;
    GE3DPoint position;
    unit->GetPosition(position);
    const GE2DPoint from(position.x, position.y);
    for (long i = 0; i < kVHFleeTurns; ++i) {
        GE2DPoint to;
        VHMoveInDirection(from, to, direction, distance);
        VHTile* const tile = map != nullptr
                                 ? map->GetTileAtLocation(VHFloorToTile(to.x), VHFloorToTile(to.y))
                                 : nullptr;
        if (tile != nullptr && VHCanStandOn(tile, unit)) {
            GoTo(unit, to);
            return true;
        }
        direction = VHTurnDirection(direction, 1, true);
    }
    return false;
}

} // namespace

void VHUnitClass::Flee(VHComplexUnit* unit)
{
    if (unit == nullptr)
        return;
    VHUnit* const pursuer = VHGetPursuerOf(unit);
    const bool fled = pursuer != nullptr && RunFrom(unit, pursuer);
    unit->StartAction(fled ? kVHActionFlee : static_cast<long>(kVHActionIdle));
    ActionChanged(unit);
}

void VHUnitClass::FleeAttacker(VHComplexUnit* unit)
{
    if (unit == nullptr)
        return;
    VHUnit* const pursuer = unit->mLastAttacker != nullptr
                                ? static_cast<VHUnit*>(unit->mLastAttacker)
                                : VHGetPursuerOf(unit);
    if (pursuer == nullptr) {
        Flee(unit);
    } else {
        const bool fled = RunFrom(unit, pursuer);
        unit->StartAction(fled ? kVHActionFlee : static_cast<long>(kVHActionIdle));
        ActionChanged(unit);
    }
    unit->SetLastAttacker(nullptr);
}

void VHUnitClass::FindSafeLocation(VHComplexUnit* unit)
{
    if (unit == nullptr || unit->mPlayer == nullptr || unit->mPlayer->IsHuman())
        return;
    GE2DPoint point;
    if (!VHGetEscapePoint(unit, point))
        return;
    unit->DropPath();
    GoTo(unit, point);
    unit->StartAction(kVHActionFlee);
    ActionChanged(unit);
}
