// The base class's movement: the path request to the unit's current goal, the short bounded path
// around whatever blocks the next waypoints (with the melee side-step), the test of the step to
// the next waypoint, the arrival test, straight lines of waypoints, the tiles around a unit and
// the movement flags that the computer player's planners read.
#include "VHUnitClass.h"

#include <cmath>
#include <cstdint>

#include "RTSTile.h"
#include "VHAIContinent.h"
#include "VHAIContinentManager.h"
#include "UMFastMath.h"
#include "VHCPASGFlags.h"
#include "VHComplexUnit.h"
#include "VHMap.h"
#include "VHPathManager.h"
#include "VHSmallTables.h"
#include "VHTile.h"
#include "VHUUFootprints.h"
#include "VHUGAttackUnit.h"
#include "VHUGLocation.h"
#include "VHUULineOfFire.h"
#include "VHUURanges.h"
#include "VHUUTargetSearch.h"
#include "VHUUTileGeometry.h"
#include "VHUnitClassServices.h"
#include "VHUnitClassUpgrade.h"
#include "VHUnitGoal.h"
#include "VHUnitMath.h"
#include "VHUnitStanding.h"
#include "VHWorld.h"

namespace {

// Handed over as the limit of a path request. A location goal in group path state 1 gets the
// shorter limit below, and only once, because PathToGoalBody moves that state on to 2.
constexpr long kVHPathLimit = 255;
constexpr long kVHGroupPathLimit = 15;
constexpr int64_t kVHPhysicsActionStop = 4;
constexpr int64_t kVHPhysicsActionDead = 6;
// The collision states pass between calls: FindPath writes 1 once a new path is queued, 2 marks a
// blocked step or a first failed search, and 8 makes HasArrived answer true before it looks at any
// distance.
constexpr uint16_t kVHCollisionPathFound = 1;
constexpr uint16_t kVHCollisionBlocked = 2;
constexpr uint16_t kVHCollisionArrived = 8;
constexpr long kVHBoundedPathRange = 50;
constexpr long kVHFarmGatherAction = 4006;
constexpr int64_t kVHFarmResourceType = 3;
// A score beyond any real count of units, so a blocked side loses every comparison in SideStep,
// which also tests for this exact value.
constexpr int64_t kVHBlockedSide = 2147483647;
// The unit set of the classes that the planners let through walls of their own player.
constexpr long kVHPlannerWallSet = 98;
constexpr float kVHArrivalDistance = 0.05f;
// The world table entry of how far short of its tile's centre a unit stops.
constexpr unsigned long kVHTileCentreEntry = 78;

U2DPoint<long> TileOf(const GE3DPoint& point)
{
    return U2DPoint<long>(static_cast<long>(VHFloorToInt32(point.x)),
                          static_cast<long>(VHFloorToInt32(point.y)));
}

// Reads the tile stored on the unit rather than working it out from the position, so it is only as
// current as the last tile update.
U2DPoint<long> UnitTile(const VHComplexUnit* unit)
{
    return U2DPoint<long>(static_cast<long>(unit->mTileX), static_cast<long>(unit->mTileY));
}

VHMap* Map()
{
    return gWorld != nullptr ? gWorld->GetMap() : nullptr;
}

// Null covers a missing world or map as well as a null answer from the map, so callers need a
// single test.
VHTile* TileAt(long x, long y)
{
    VHMap* const map = Map();
    return map != nullptr ? map->GetTileAtLocation(x, y) : nullptr;
}

// Walks the whole list on each call and counts every unit on it, the asking unit too if it is
// listed. The tile must not be null.
long UnitsOn(const VHTile* tile)
{
    long count = 0;
    for (const RTSTUnitList* node = tile->mUnitList; node != nullptr; node = node->mNext)
        ++count;
    return count;
}

// Accepts a candidate with hit points that stands nearer the searching unit than the old target.
class VHFOFindNewTargetInMeleeRange : public VHFOFindNewTargetScreenBase
{
public:
    // The distance to the old target is measured once, here. It stays the fixed bar for the whole
    // search and does not tighten when a nearer candidate is accepted.
    VHFOFindNewTargetInMeleeRange(VHComplexUnit* unit, VHUnit* oldTarget)
        : mUnit(unit), mOldTarget(oldTarget),
          mDistanceSquared(
              VHGetHitDistanceSquared(unit, oldTarget, kVHKeepPosition, kVHKeepPosition))
    {}
    bool Virtual04(VHComplexUnit* candidate) override { return Accepts(candidate); }
    bool Virtual08(VHComplexUnit* candidate) override { return Accepts(candidate); }

private:
    bool Accepts(VHComplexUnit* candidate) const
    {
        // The comparison is strict, so a candidate exactly as far away as the old target is
        // refused. Null and dead candidates drop out before their distance is measured.
        return candidate != nullptr && candidate->mHitPoints > 0 &&
               VHGetHitDistanceSquared(mUnit, candidate, kVHKeepPosition, kVHKeepPosition) <
                   mDistanceSquared;
    }

    VHComplexUnit* mUnit;
    [[maybe_unused]] VHUnit* mOldTarget;
    float mDistanceSquared;
};

// One side of a side-step: the tile next to the unit, then the one next to the goal. A tile the
// unit can stand on adds its units, or blocks the side when it lies diagonal to the unit's tile
// with both corner tiles between them raised.
int64_t ScoreSide(VHComplexUnit* unit, const GE3DPoint& unitSide, const GE3DPoint& goalSide)
{
    int64_t score = 0;
    const U2DPoint<long> own = UnitTile(unit);
    const GE3DPoint* const points[2] = {&unitSide, &goalSide};
    for (const GE3DPoint* const point : points) {
        const U2DPoint<long> tile = TileOf(*point);
        VHTile* const record = TileAt(tile.mX, tile.mY);
        if (record == nullptr || !VHCanStandOn(record, unit))
            continue;
        const long dx = tile.mX - own.mX;
        const long dy = tile.mY - own.mY;
        // Only a diagonal neighbour of the unit's own tile can block the side. With the unit on
        // (10, 10) and the point on (11, 11), the corners tested are (11, 10) and (10, 11), and
        // both must be raised; one raised corner still lets the side count.
        if ((dx == 1 || dx == -1) && (dy == 1 || dy == -1) &&
            VHIsTileTopAbove(static_cast<unsigned long>(own.mX + dx),
                             static_cast<unsigned long>(own.mY), 0.0f, nullptr, true) &&
            VHIsTileTopAbove(static_cast<unsigned long>(own.mX),
                             static_cast<unsigned long>(own.mY + dy), 0.0f, nullptr, true))
            return kVHBlockedSide;
        // The two tiles add up: two units beside the unit and one beside the goal make a score of
        // 3, and the lower score wins.
        score += UnitsOn(record);
    }
    return score;
}

// The melee side-step of FindPath; true when it settled the call (re-targeted or side-stepped).
// `again` is set when both sides are blocked and the search is to run without the side-step.
bool SideStep(VHUnitClass& unitClass, VHComplexUnit* unit, VHUGAttackUnit* attack, bool& again)
{
    // The caller has checked that the current goal exists. It may be a different goal from
    // `attack`, which comes from the active goal: the position is taken from the one, the target
    // unit from the other.
    VHUnitGoal* const goal = unit->mCurrentGoal;
    GE3DPoint target;
    goal->GetGoalLocation(target);
    GE3DPoint position;
    unit->GetPosition(position);
    // With a collision sphere of 0.5 the reach is 6, compared below as 36 against the squared
    // distance, which spares a square root for goals that are too far away.
    const float reach = 2.0f * unitClass.mInnerCollisionSphere + 5.0f;
    const double dx = static_cast<double>(target.x) - position.x;
    const double dy = static_cast<double>(target.y) - position.y;
    // Written as negated comparisons so that a NaN coordinate also declines the side-step.
    if (!(target.x > 0.1f) || !(dx * dx + dy * dy < static_cast<double>(reach) * reach))
        return false;
    // From here on the old path is gone, even if the call later returns false with both sides
    // blocked; FindPath then has to work without it.
    unit->DropPath();
    VHUnit* const oldTarget = attack->GetTargetUnit();
    // A new target is sought only on the first stuck attempt. An attack ordered by the player
    // keeps its target unless that target's class is in set 9.
    if (attack->mStuckAttempts == 0 && oldTarget != nullptr &&
        ((oldTarget->mUnitClass != nullptr && oldTarget->mUnitClass->mInSet9) ||
         !attack->IsPlayerInitiated())) {
        if (oldTarget->mComplexUnit != nullptr)
            unit->IgnoreTarget(oldTarget->mComplexUnit);
        VHFOFindNewTargetInMeleeRange screen(unit, oldTarget);
        const U2DPoint<long> tile = UnitTile(unit);
        const bool skipWalls = oldTarget->mUnitClass != nullptr && oldTarget->mUnitClass->mInSet9;
        // Success leaves the unit without side-step waypoints, as the geometry below belongs to
        // the old target.
        if (VHFindNewTarget(&screen, attack, unit, &tile, 1, skipWalls, 1)) {
            attack->mStuckAttempts = 0;
            return true;
        }
    }
    unit->mCollisionResolutionCount = 0.0f;
    unit->SetBlockingUnit(nullptr);
    const double length = std::sqrt(dx * dx + dy * dy);
    // Scales the line to the goal to twice the collision sphere, then turns it by a quarter. For a
    // unit at (10, 10), a goal at (13, 14) and a sphere of 0.5, the length is 5, the scale 0.2 and
    // the offset (-0.8, 0.6), which is 1 long. A zero length gives a zero offset instead of a
    // division by zero.
    const double scale = length > 0.0 ? 2.0 * unitClass.mInnerCollisionSphere / length : 0.0;
    const float sx = static_cast<float>(-dy * scale);
    const float sy = static_cast<float>(dx * scale);
    const GE3DPoint left[2] = {GE3DPoint(position.x + sx, position.y + sy, position.z),
                               GE3DPoint(target.x + sx, target.y + sy, target.z)};
    const GE3DPoint right[2] = {GE3DPoint(position.x - sx, position.y - sy, position.z),
                                GE3DPoint(target.x - sx, target.y - sy, target.z)};
    const int64_t first = ScoreSide(unit, left[0], left[1]);
    const int64_t second = ScoreSide(unit, right[0], right[1]);
    const GE3DPoint* taken = right;
    // The right side is taken only when it scores strictly lower, so a tie goes left: scores of 2
    // and 2 step left, 2 and 1 step right.
    if (second >= first || second == kVHBlockedSide) {
        // Reached only when the right side is no better than the left, so a blocked left here
        // means that both are blocked.
        if (first == kVHBlockedSide) {
            attack->mStuckAttempts = 1;
            again = true;
            return false;
        }
        taken = left;
    }
    // The point beside the unit has to be queued before the one beside the goal: the unit first
    // moves sideways, then runs parallel to its old line.
    unit->AddWaypoint(taken[0], false);
    unit->AddWaypoint(taken[1], false);
    // A side-step weighs as much as eight ordinary path requests, each of which adds one in
    // PathToGoalBody.
    goal->SetPathAttempts(static_cast<long>(goal->mPathAttempts + 8));
    ++attack->mStuckAttempts;
    return true;
}

// The unit stops for good: no blocker, no speed, idle (or back to its farm).
void GiveUp(VHUnitClass& unitClass, VHComplexUnit* unit)
{
    unit->SetBlockingUnit(nullptr);
    unit->mCollisionResolutionCount = 0.0f;
    unit->mVelocity = 0.0f;
    // A unit without a player class, or with an acceleration that is not positive, gets a step
    // value of zero.
    const float acceleration =
        unit->mPlayerUnitClass != nullptr ? unit->mPlayerUnitClass->mAcceleration : 0.0f;
    unit->mStepValue = acceleration > 0.0f ? acceleration : 0.0f;
    unit->mPhysicsAction = kVHPhysicsActionDead;
    VHUnitGoal* const goal = unit->mCurrentGoal;
    // Only a gather goal can lead back to the farm action, and only while its target still exists
    // and has the farm resource type; every other case goes idle.
    VHUnit* const resource =
        goal != nullptr && goal->mKind == kVHGoalGather ? goal->GetTargetUnit() : nullptr;
    unit->StartAction(resource != nullptr && resource->mResourceType == kVHFarmResourceType
                          ? kVHFarmGatherAction
                          : static_cast<long>(kVHActionIdle));
    unitClass.ActionChanged(unit);
    // Cleared last, so that the next failed search counts as a first failure again unless
    // NextWaypoint marks a blocked step before it.
    unit->mCollisionState = 0;
}

void AddAvoidTile(VHComplexUnit* unit, const U2DPoint<long>& tile, const U2DPoint<long>& keep)
{
    // The tile to be reached and the tile the unit stands on are the two ends of the search, so
    // neither may be listed. Duplicates are not filtered.
    if (tile != keep && tile != UnitTile(unit))
        unit->mAvoidTiles.push_back(tile);
}

} // namespace

// Needs a valid unit, as there is no null test here. The old path is dropped first, whatever
// happens next, and the queue is then refilled either by the direct waypoint or through the path
// manager.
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
        // A unit that cannot move asks for no path and gets no waypoint, so it ends in the stop
        // action below.
        const bool moves =
            unit->mPlayerUnitClass != nullptr && unit->mPlayerUnitClass->mMaxVelocity != 0.0f;
        if (moves && position.x == destination.x && position.y == destination.y &&
            position.z == destination.z) {
            // Pending requests are cancelled before the waypoint is added, since a late answer
            // would concern a path that is no longer wanted.
            if (gPathManager != nullptr)
                gPathManager->CancelPaths(unit, true);
            // Standing on the destination already, the unit takes it as its one waypoint, as a
            // path to its own tile would end: the move's preparation completes and it arrives.
            // Without a waypoint it would wait in its preparation for a path nobody asks for.
            unit->AddWaypoint(destination, false);
        } else if (moves) {
            // Recorded only while the marker value is still there, so a repeated path request
            // keeps the position and heading of the first one.
            if (unit->mInitialYaw == kVHNoInitialYaw) {
                unit->mInitialContactLocation = GE3DPoint(position.x, position.y, 0.0f);
                unit->mInitialYaw = unit->GetHeading();
            }
            // The state change makes the short limit a one-time matter: the first request of a
            // location goal in state 1 uses 15, and later ones use 255 again.
            long limit = kVHPathLimit;
            VHUGLocation* const location = VHAsLocationGoal(goal);
            if (location != nullptr && location->mGroupPathState == 1) {
                limit = kVHGroupPathLimit;
                location->mGroupPathState = 2;
            }
            // Counted even when no request follows because group planning has already made one.
            goal->SetPathAttempts(static_cast<long>(goal->mPathAttempts + 1));
            // A leg of a planned route (a route waypoint goal) asks for a tile path only: a route
            // of its own would place waypoint goals again in front of it, each asking anew.
            const bool planRoute = location == nullptr || !location->mIsAutoWaypoint;
            // A path that group planning requested already is not asked for again.
            if (gPathManager != nullptr && !goal->mPathPlanned)
                gPathManager->RequestUnitPath(unit, TileOf(position), TileOf(destination), false,
                                              limit, planRoute, nullptr, false);
        }
    }
    // Also covers a missing goal and a request that has not filled the queue by the time it
    // returns: the unit stands still until it has waypoints.
    if (unit->mWaypoints.empty())
        unit->mPhysicsAction = kVHPhysicsActionStop;
}

// Tries the melee side-step first, then arrival on the same tile, then a bounded search that keeps
// off the blocker and the straight line. A search that fails is only noted in the collision state
// the first time; failing again while that mark stands makes the unit give up.
void VHUnitClass::FindPath(VHComplexUnit* unit)
{
    if (unit == nullptr)
        return;
    VHUnitGoal* const goal = unit->mCurrentGoal;
    // The kind is what makes the cast valid, so it has to be tested before the goal is treated as
    // an attack.
    VHUGAttackUnit* const attack =
        unit->mActiveGoal != nullptr && unit->mActiveGoal->mKind == kVHGoalAttackUnit
            ? static_cast<VHUGAttackUnit*>(unit->mActiveGoal)
            : nullptr;
    // A melee unit that stands still skips the side-step and goes straight to the search.
    if (goal != nullptr && mIsMelee && unit->mVelocity != 0.0f && attack != nullptr) {
        // Both sides blocked: the side-step is not tried again in this call, which would turn
        // the same way for ever.
        bool again = false;
        if (SideStep(*this, unit, attack, again))
            return;
        (void)again;
    }
    if (attack != nullptr)
        attack->mStuckAttempts = 0;

    const bool water = (mPathFlags & kVHPathWater) != 0;
    GE3DPoint destination;
    // Normally the next waypoint is the destination. A water unit with two waypoints or fewer aims
    // at the goal itself, while with three it still takes the front one. Without goal and
    // waypoints the unit's own position is used, which leads to the arrival below.
    if (unit->mWaypoints.empty() || (water && unit->mWaypoints.size() <= 2)) {
        if (goal != nullptr)
            goal->GetDestination(unit, destination);
        else
            unit->GetPosition(destination);
    } else {
        destination = unit->mWaypoints.front().mPoint;
    }
    // Compared by tile, not by distance, so anywhere on the destination's tile is good enough.
    // State 8 carries the result to HasArrived.
    if (TileOf(destination) == UnitTile(unit)) {
        unit->mArrivedAtWaypoint = true;
        unit->mCollisionResolutionCount = 0.0f;
        unit->SetBlockingUnit(nullptr);
        unit->mCollisionState = kVHCollisionArrived;
        return;
    }

    // The list belongs to a single search; tiles left from an earlier blocker would close ways
    // that may be open by now.
    unit->mAvoidTiles.clear();
    const size_t count = unit->mWaypoints.size();
    size_t lookahead = 0;
    if ((mPathFlags & (kVHPathAir | kVHPathWater)) == 0) {
        // Land units rejoin their path at most seven waypoints beyond the front one: 12 waypoints
        // give index 7, 5 give index 4, and 1 gives index 0. The tests for zero keep the unsigned
        // subtraction from wrapping.
        lookahead = count > 0 ? (count - 1 < 7 ? count - 1 : 7) : 0;
    } else {
        lookahead = count > 0 ? count - 1 : 0;
        for (size_t i = 0; i < count; ++i) {
            // Flying and water units rejoin at the first waypoint at least 6 away (36 squared), or
            // at the last one if all are nearer.
            if (unit->DistanceSquared3D(unit->mWaypoints[i].mPoint) >= 36.0) {
                lookahead = i;
                break;
            }
        }
    }
    // Has to be read before the blocking unit is cleared further down.
    RTSUnit* const blocker = unit->mBlockingUnit;
    // The new destination: the lookahead waypoint (the goal's destination without waypoints).
    const GE3DPoint target = count > 0 ? unit->mWaypoints[lookahead].mPoint : destination;
    const U2DPoint<long> targetTile = TileOf(target);
    if (blocker != nullptr) {
        VHUnit* const blocking = static_cast<VHUnit*>(blocker);
        // A blocker with a sphere of 2 or more may cover several tiles, so all of them are listed;
        // a smaller one, or one without a class, counts with its own tile alone.
        if (blocking->mUnitClass != nullptr &&
            blocking->mUnitClass->mInnerCollisionSphere >= 2.0f) {
            VHTileList tiles;
            VHGetUnitTiles(blocking, tiles, 0.0f);
            for (const U2DPoint<long>& tile : tiles)
                AddAvoidTile(unit, tile, targetTile);
        } else {
            AddAvoidTile(unit,
                         U2DPoint<long>(static_cast<long>(blocking->mTileX),
                                        static_cast<long>(blocking->mTileY)),
                         targetTile);
        }
    }

    unit->mCollisionResolutionCount = 0.0f;
    unit->SetBlockingUnit(nullptr);
    const U2DPoint<long> own = UnitTile(unit);
    const U2DPoint<long> end = TileOf(destination);
    VHTileList line;
    VHGetTileLine(own.mX, own.mY, end.mX, end.mY, line, true, true);
    // For a single diagonal step the two corner tiles are listed as well. From (4, 4) to (5, 5)
    // these are (5, 4) and (4, 5), so that the way round does not merely clip the same corner.
    if (line.size() == 2 && (end.mX - own.mX == 1 || end.mX - own.mX == -1) &&
        (end.mY - own.mY == 1 || end.mY - own.mY == -1)) {
        line.emplace_back(end.mX, own.mY);
        line.emplace_back(own.mX, end.mY);
    }
    if (count > 1)
        line.push_back(TileOf(unit->mWaypoints.front().mPoint));
    // Listing the straight line pushes the search off the way that has just failed.
    for (const U2DPoint<long>& tile : line)
        AddAvoidTile(unit, tile, targetTile);

    std::vector<GE3DPoint> points;
    bool found = false;
    // Without a path manager or a map the point list stays empty, and the call counts as a failed
    // search.
    if (gPathManager != nullptr && Map() != nullptr)
        gPathManager->FindBoundedPath(unit, Map(), water ? kVHPathKindWater : kVHPathKindLand, own,
                                      targetTile, points, kVHBoundedPathRange, true, &found);
    if (points.size() > 1) {
        const bool reachesTarget = TileOf(points.back()) == targetTile;
        const bool endsWithQueue =
            count >= 2 && TileOf(unit->mWaypoints.back().mPoint) == targetTile;
        // A path that stops short of the target tile is still used if the old queue ends on that
        // tile, because the merge below brings in the rest of the queue.
        if (reachesTarget || endsWithQueue) {
            size_t from = 0;
            if (reachesTarget) {
                // The end is set to the exact waypoint or destination, which need not be where the
                // search put its point within the tile.
                points.back() = target;
                // A first point on the unit's own tile is left out, as it could make the unit turn
                // back before setting off.
                if (TileOf(points.front()) == own)
                    from = 1;
            }
            // Merging reads the old queue, so it must come before DropPath. The path manager needs
            // no test here, since points exist only if it supplied them.
            gPathManager->MergeWaypoints(points, unit->mWaypoints, false);
            unit->DropPath();
            // Every point is kept, the last as well: it is the destination (or the end of the
            // merged queue), and dropping it would cut the walk short.
            for (size_t i = from; i < points.size(); ++i)
                unit->AddWaypoint(points[i], false);
            unit->mArrivedAtWaypoint = false;
            unit->mCollisionState = kVHCollisionPathFound;
            return;
        }
    }
    // From state 0, one failure sets the blocked state and the next gives up. NextWaypoint sets
    // the same state, so a failure right after a blocked step gives up at once.
    if (unit->mCollisionState == kVHCollisionBlocked)
        GiveUp(*this, unit);
    else
        unit->mCollisionState = kVHCollisionBlocked;
}

// Looks at the step from the front waypoint to the one after it, for land units only. A blocked
// step is merely marked in the collision state; the queue moves on either way.
void VHUnitClass::NextWaypoint(VHComplexUnit* unit)
{
    if (unit == nullptr)
        return;
    if ((mPathFlags & kVHPathLand) != 0 && unit->mWaypoints.size() >= 2) {
        const U2DPoint<long> from = TileOf(unit->mWaypoints[0].mPoint);
        const U2DPoint<long> to = TileOf(unit->mWaypoints[1].mPoint);
        RTSUnit* blocker = nullptr;
        bool blocked = false;
        if (VHTile* const tile = TileAt(to.mX, to.mY)) {
            // The loop does not stop at the first hit, so with several impassable units on the
            // tile the last in the list becomes the blocker.
            for (RTSTUnitList* node = tile->mUnitList; node != nullptr; node = node->mNext) {
                VHUnit* const other = node->mUnit;
                if (other != nullptr && other != unit && !other->IsPassableBy(unit)) {
                    blocked = true;
                    blocker = other;
                }
            }
        }
        const long dx = to.mX - from.mX;
        const long dy = to.mY - from.mY;
        // A diagonal step is closed only if neither corner can be stood on, and a missing tile
        // counts as closed. From (3, 3) to (4, 2) the corners are (4, 3) and (3, 2).
        if (!blocked && (dx == 1 || dx == -1) && (dy == 1 || dy == -1)) {
            VHTile* const a = TileAt(from.mX + dx, from.mY);
            VHTile* const b = TileAt(from.mX, from.mY + dy);
            blocked = (a == nullptr || !VHCanStandOn(a, unit)) &&
                      (b == nullptr || !VHCanStandOn(b, unit));
        }
        if (blocked) {
            // A step closed by its corners has no unit to name, so the blocking unit set earlier
            // stays as it is.
            if (blocker != nullptr)
                unit->SetBlockingUnit(blocker);
            unit->mCollisionState = kVHCollisionBlocked;
        }
    }
    // Comes last because the test above needs both waypoints still in the queue.
    unit->NextWaypoint();
}

bool VHUnitClass::HasArrived(VHComplexUnit* unit, float distance)
{
    if (unit == nullptr)
        return false;
    if (unit->mCollisionState == kVHCollisionArrived)
        return true;
    const size_t count = unit->mWaypoints.size();
    // The last waypoint must be met closely, and an empty queue is no arrival. The exceptions are
    // an explore goal and a location goal with more goals queued behind it: there the unit does
    // not come to rest, so the looser test for intermediate waypoints applies.
    if (count < 2) {
        const VHUnitGoal* const goal = unit->mCurrentGoal;
        const bool goesOn =
            goal != nullptr && (goal->mKind == kVHGoalExplore ||
                                (goal->mKind == kVHGoalLocation && unit->GetNumGoalQueues() > 0 &&
                                 unit->GetQueueGoals(0).size() > 1));
        if (!goesOn)
            return count == 1 && distance < kVHArrivalDistance;
    }
    // With a sphere of 0.5, a distance of 0.4 counts as arrived if the waypoint lies on the unit's
    // own tile, but not if it lies on the next one.
    if (distance > mInnerCollisionSphere)
        return false;
    if (!unit->mWaypoints.empty() && TileOf(unit->mWaypoints.front().mPoint) == UnitTile(unit))
        return true;
    return distance < kVHArrivalDistance;
}

// The height passed in is an offset above the ground, not an absolute height. `closest` both
// allows a fallback to the nearest tile and goes on to AddWaypoint.
void VHUnitClass::AddWaypointAt(VHComplexUnit* unit, float x, float y, float z, bool closest)
{
    VHMap* const map = Map();
    if (unit == nullptr || map == nullptr)
        return;
    const GE3DPoint point(x, y, z);
    RTSTile* tile = map->GetTileAtLocation(TileOf(point).mX, TileOf(point).mY);
    if (tile == nullptr) {
        if (!closest)
            return;
        long tx = 0;
        long ty = 0;
        // The nearest tile lends only its elevation; the waypoint keeps the x and y that were
        // asked for.
        tile = map->GetClosestTile(&point, &tx, &ty);
        if (tile == nullptr)
            return;
    }
    const float height = tile->mElevation;
    // With z = 1, an elevation of 3 gives 4, while an elevation of -2 leaves 1, so points over
    // negative ground are not pulled down with it.
    unit->AddWaypoint(GE3DPoint(x, y, height >= 0.0f ? z + height : z), closest);
}

void VHUnitClass::PathToward(VHComplexUnit* unit, const GE3DPoint& from, const GE3DPoint& to,
                             bool flag)
{
    if (unit == nullptr)
        return;
    const double dx = static_cast<double>(to.x) - from.x;
    const double dy = static_cast<double>(to.y) - from.y;
    const float angular = unit->GetMaxAngularVelocity();
    // Twice the speed over the turn rate is the width of the unit's turning circle, so waypoints
    // lie no closer together than it can turn: 3 and 1.5 give a step of 4. A zero turn rate gives
    // zero and thereby the branch with the destination alone.
    const float step = angular != 0.0f ? 2.0f * unit->GetMaxVelocity() / angular : 0.0f;
    // A step that is no positive finite length (a unit that cannot move or cannot turn) would walk
    // for ever or not at all: the unit gets the destination alone.
    if (dx * dx + dy * dy > 0.0001 && step > 0.0f && std::isfinite(step)) {
        std::vector<GE3DPoint> points;
        from.InterpolateTo(to, step, points);
        // Index 0 is the start of the line and is passed over. These waypoints take the cruise
        // altitude as their height, whereas the single waypoint of the other branch keeps the
        // height of `to`.
        for (size_t i = 1; i < points.size(); ++i)
            unit->AddWaypoint(GE3DPoint(points[i].x, points[i].y, mCruiseAltitude), flag);
    } else {
        unit->AddWaypoint(to, flag);
    }
}

void VHUnitClass::GetSurroundingTiles(VHComplexUnit* unit, std::vector<U2DPoint<long>>& tiles,
                                      long ring, bool append)
{
    // Cleared before the null test, so a null unit yields an empty list rather than the caller's
    // old tiles, unless appending was asked for.
    if (!append)
        tiles.clear();
    if (unit == nullptr)
        return;
    VHGetSquareBlockRing(ring != 0, static_cast<long>(unit->mTileX),
                         static_cast<long>(unit->mTileY), static_cast<long>(mTileSize), tiles,
                         append);
}

// Answers with the continent of the first suitable tile around the unit, searching from the end of
// the list; 0 means that there is none.
uint16_t VHUnitClass::GetContainerContinent(VHComplexUnit* unit, VHComplexUnit* container)
{
    const VHMap* const map = gWorld != nullptr ? gWorld->GetMap() : nullptr;
    if (unit == nullptr || map == nullptr || gContinentManager == nullptr)
        return 0;
    // A container whose own continent is 0 can never be matched, because tiles with id 0 are
    // rejected first.
    const uint16_t wanted = container != nullptr ? gContinentManager->GetContinentID(container) : 0;
    std::vector<U2DPoint<long>> tiles;
    GetSurroundingTiles(unit, tiles, 1, false);
    for (auto tile = tiles.rbegin(); tile != tiles.rend(); ++tile) {
        const uint16_t id = gContinentManager->GetContinentID(tile->mX, tile->mY);
        const VHAIContinent* const continent =
            id != 0 ? gContinentManager->GetContinentByID(id) : nullptr;
        const RTSTile* const record = map->GetTile(tile->mX, tile->mY);
        // Only land counts, and a cliff tile is refused even if its continent is land.
        if (continent == nullptr || continent->mContinentKind != kVHContinentLand ||
            record == nullptr || record->mTerrainType == kRTSTerrainCliff)
            continue;
        if (container != nullptr && id != wanted)
            continue;
        return id;
    }
    return 0;
}

// Answers for a given unit from its movement mask, or for the class in general from its own table
// when the unit is null.
void VHUnitClass::GetTerrainFlags(VHComplexUnit* unit, VHCPASGFlags& flags)
{
    // Flyers start with every kind allowed and change only entry 15 before returning; all others
    // start with none and have the entries set one by one.
    const bool air = (mPathFlags & kVHPathAir) != 0;
    for (uint8_t& kind : flags.mKinds)
        kind = air ? 1 : 0;
    const uint64_t mask = unit != nullptr ? VHGetUnitMovementMask(unit) : 0;
    const auto may = [&](long terrain) -> uint8_t {
        if (unit != nullptr)
            return static_cast<uint8_t>((mask >> terrain) & 1);
        // The class table is indexed directly, so the terrain number is checked against its size
        // first.
        return terrain >= 0 && terrain < static_cast<long>(kVHUnitClassMoveBytes) &&
                       mCanMoveOn[terrain]
                   ? 1
                   : 0;
    };
    if (air) {
        flags.mKinds[15] = may(12);
        return;
    }
    flags.mKinds[1] = may(0);
    // Entries 8 and 9 are provisional: they are overwritten below if terrain 1 is allowed, so the
    // order matters. Entry 7 keeps this value.
    flags.mKinds[7] = flags.mKinds[8] = flags.mKinds[9] = may(10);
    flags.mKinds[3] = may(9);
    flags.mKinds[2] = may(1);
    if (may(1) != 0) {
        // With terrains 1 and 10 both allowed, water kind 1 sets entries 9 and 11 and clears 8 and
        // 10, kind 2 clears all four, and any other kind sets them all.
        const bool notOneOrTwo = mWaterKind != 1 && mWaterKind != 2;
        flags.mKinds[10] = notOneOrTwo ? 1 : 0;
        flags.mKinds[11] = mWaterKind != 2 ? 1 : 0;
        flags.mKinds[8] = notOneOrTwo && may(10) != 0 ? 1 : 0;
        flags.mKinds[9] = may(10) != 0 && mWaterKind != 2 ? 1 : 0;
    }
    flags.mKinds[4] = unit != nullptr ? static_cast<uint8_t>((mask >> 14) & 1)
                                      : static_cast<uint8_t>(mCanCrossForest ? 1 : 0);
    // Depends on the unit type alone, so the answer is the same with and without a unit.
    flags.mKinds[14] =
        VHUnitSetContains(kVHPlannerWallSet, static_cast<unsigned long>(mUnitType)) ? 1 : 0;
    flags.mKinds[15] = may(12);
}

void VHUnitClass::MoveToTileCentre(VHComplexUnit* unit)
{
    if (unit == nullptr)
        return;
    GE3DPoint position;
    unit->GetPosition(position);
    // Half a tile is added to the whole tile number: x = 7.3 becomes 7.5. The height stays that of
    // the unit.
    const GE3DPoint centre(static_cast<float>(VHFloorToTile(position.x)) + 0.5f,
                           static_cast<float>(VHFloorToTile(position.y)) + 0.5f, position.z);
    // An idle unit walks to the centre through a new location goal. A unit that already has a goal
    // keeps it and is placed there directly by the code below.
    if (unit->mCurrentGoal == nullptr) {
        unit->mPhysicsAction = 0;
        unit->DropPath();
        const VHTile* const tile = TileAt(VHFloorToTile(centre.x), VHFloorToTile(centre.y));
        const float height =
            mCanFly ? mCruiseAltitude : (tile != nullptr ? tile->mElevation : 0.0f);
        unit->SetGoal(new VHUGLocation(centre.x, centre.y, height, false, false, false, 0.0f, false,
                                       static_cast<unsigned char>(0)),
                      false, 0);
        return;
    }
    const float yaw =
        static_cast<float>(UMArcTan2(-(centre.x - position.x), centre.y - position.y));
    // Works on a copy, so the unit itself does not move until SetTransformation is called with the
    // finished placement.
    GETransformation placement = unit->mPhysicalModel.mTransformation;
    placement.SetOrientationYPR(yaw, 0.0f, 0.0f);
    unit->mInitialYaw = yaw;
    // Without the table entry the unit stops on the centre itself.
    const VHDTRecords::VHWorldTableEntry* const entry = gWorldTable.GetEntry(kVHTileCentreEntry);
    // An entry of 0.75 shifts the unit by 0.25 along its facing, and an entry of 1 leaves it on
    // the centre. The facing is read from the matrix, so the orientation has to be set before
    // this.
    const float along = entry != nullptr ? 1.0f - entry->mFloatValue : 0.0f;
    placement.SetPosition(GE3DPoint(centre.x + placement.m[0][1] * along,
                                    centre.y + placement.m[1][1] * along, position.z));
    unit->SetTransformation(placement, true);
    long x = 0;
    long y = 0;
    // The stored tile is brought up to date after the move, since other methods here, such as
    // FindPath and HasArrived, compare against it.
    VHUpdateUnitTile(placement, unit, &x, &y);
}
