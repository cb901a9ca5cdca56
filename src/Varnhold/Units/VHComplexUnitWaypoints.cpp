// The complex unit's waypoint queue and the paths it takes: waypoints with running path lengths,
// found paths and group routes, and the test for moving on to the next automatic waypoint.
#include "VHComplexUnit.h"

#include <algorithm>
#include <cmath>

#include "VHAIContinentManager.h"
#include "VHActiveGroup.h"
#include "VHGroupPathRequest.h"
#include "VHMap.h"
#include "VHPathManager.h"
#include "VHPlayer.h"
#include "VHTile.h"
#include "VHUGLocation.h"
#include "VHUnitClass.h"
#include "VHUnitGoal.h"
#include "VHUnitMath.h"
#include "VHWorld.h"

namespace {

// The tile of a point: the floors, -2^31 outside the signed 32-bit range.
U2DPoint<long> TileOf(const GE3DPoint& point)
{
    // A plain cast would cut -0.5 to tile 0, while the floor gives -1, so points just off the low
    // edge are not taken for tiles on it.
    return U2DPoint<long>(static_cast<long>(VHFloorToInt32(point.x)),
                          static_cast<long>(VHFloorToInt32(point.y)));
}

bool SameTile(const GE3DPoint& a, const GE3DPoint& b)
{
    return TileOf(a) == TileOf(b);
}

// Whether a tile lies on one of the four rim lines of the map's tile diamond.
bool IsRimTile(const U2DPoint<long>& tile)
{
    // Worked example with width and height 4: the rim lines are x + y == 3, x + y == 11, y - x ==
    // 4 and x - y == 4, so (0, 3) and (5, 6) are rim tiles and (4, 4) is not. Without a world or
    // map no tile counts as rim.
    const VHMap* const map = gWorld != nullptr ? gWorld->GetMap() : nullptr;
    if (map == nullptr)
        return false;
    const int64_t w = map->mMapWidth;
    const int64_t h = map->mMapHeight;
    const int64_t x = tile.mX;
    const int64_t y = tile.mY;
    return x + y == h - 1 || x + y == 2 * w + h - 1 || y - x == h || x - y == h;
}

// The path sector grid cell of a tile: false when the tile lies in no path sector. Sectors are
// regions of gVHAIRegionSize tiles a side.
bool GetSectorCell(const U2DPoint<long>& tile, U2DPoint<long>& cell)
{
    // The size test must stay ahead of the division below. With a region size of 16, for example,
    // tile (35, 10) would give cell (2, 0). The cell is left untouched when the answer is false.
    if (gContinentManager == nullptr || gContinentManager->GetPathSector(tile) == nullptr ||
        gVHAIRegionSize <= 0)
        return false;
    cell = U2DPoint<long>(tile.mX / gVHAIRegionSize, tile.mY / gVHAIRegionSize);
    return true;
}

// A squared distance below 2 admits the same cell (0) and the four cells that share a side (1); a
// diagonal cell gives 1 + 1 = 2 and is refused.
bool AreNeighbourCells(const U2DPoint<long>& a, const U2DPoint<long>& b)
{
    const int64_t dx = static_cast<int64_t>(a.mX) - b.mX;
    const int64_t dy = static_cast<int64_t>(a.mY) - b.mY;
    return dx * dx + dy * dy < 2;
}

bool IsAutoWaypointLocation(VHUnitGoal* goal)
{
    VHUGLocation* const location = VHAsLocationGoal(goal);
    return location != nullptr && location->mIsAutoWaypoint;
}

} // namespace

// Appends a point and carries the running length on. From a unit at (0, 0, 0), the points (3, 4,
// 0) and (3, 10, 0) get start and end distances 0 and 5, then 5 and 11. A point on a rim tile is
// dropped without notice unless allowRim is set, so callers can't count on the queue having grown.
void VHComplexUnit::AddWaypoint(const GE3DPoint& point, bool allowRim)
{
    if (!allowRim && IsRimTile(TileOf(point)))
        return;
    VHComplexUnitWaypoint waypoint;
    waypoint.mPoint = point;
    // The first leg is measured from where the unit's model stands, later ones from the last
    // queued waypoint.
    const GE3DPoint from = mWaypoints.empty() ? mPhysicalModel.mTransformation.GetPosition()
                                              : mWaypoints.back().mPoint;
    const double dx = static_cast<double>(point.x) - from.x;
    const double dy = static_cast<double>(point.y) - from.y;
    const double dz = static_cast<double>(point.z) - from.z;
    const float leg = static_cast<float>(std::sqrt(dx * dx + dy * dy + dz * dz));
    if (mWaypoints.empty()) {
        waypoint.mLegStartDistance = 0.0f;
        waypoint.mPathDistance = leg;
    } else {
        waypoint.mLegStartDistance = mWaypoints.back().mPathDistance;
        waypoint.mPathDistance = waypoint.mLegStartDistance + leg;
    }
    mWaypoints.push_back(waypoint);
}

// The waypoints that stay keep their distances and are not counted again from zero; the length
// methods allow for this by subtracting the start distance of the front leg. The collision count
// is reset even when the queue is empty.
ESResult VHComplexUnit::NextWaypoint()
{
    mCollisionResolutionCount = 0.0f;
    if (mWaypoints.empty())
        return keseNoMore;
    mWaypoints.pop_front();
    return keseOK;
}

void VHComplexUnit::DropPath()
{
    // Cleared in place: fighting units drop their path every step, and an emptied queue keeps one
    // block of its storage, as a new one would allocate, without a new allocation each time.
    mWaypoints.clear();
    mCollisionResolutionCount = 0.0f;
}

ESResult VHComplexUnit::GetNextWaypointPoint(GE3DPoint& out) const
{
    if (mWaypoints.empty())
        return keseNoMore;
    out = mWaypoints.front().mPoint;
    return keseOK;
}

ESResult VHComplexUnit::GetSecondWaypoint(GE3DPoint& out) const
{
    if (mWaypoints.size() < 2)
        return keseNoMore;
    out = mWaypoints[1].mPoint;
    return keseOK;
}

// The remaining length runs from the start of the front leg, not from the unit's present place, so
// it stays the same while the unit walks that leg. With distances 0 to 5 and 5 to 11 it is 11, and
// after one NextWaypoint it is 11 - 5 = 6. Both outputs are left untouched on an empty queue.
ESResult VHComplexUnit::GetPathStart(GE3DPoint& out, float& remaining) const
{
    if (mWaypoints.empty())
        return keseNoMore;
    out = mWaypoints.front().mPoint;
    remaining = mWaypoints.back().mPathDistance - mWaypoints.front().mLegStartDistance;
    return keseOK;
}

ESResult VHComplexUnit::GetPathLength(float& remaining) const
{
    if (mWaypoints.empty())
        return keseNoMore;
    remaining = mWaypoints.back().mPathDistance - mWaypoints.front().mLegStartDistance;
    return keseOK;
}

// The search runs from the front, so the earliest of several waypoints on the tile is found. The
// result points into the queue itself and must not be used once that waypoint has been removed.
bool VHComplexUnit::FindWaypointAtTile(long x, long y, const VHComplexUnitWaypoint*& out) const
{
    const U2DPoint<long> tile(x, y);
    for (const VHComplexUnitWaypoint& waypoint : mWaypoints) {
        if (TileOf(waypoint.mPoint) == tile) {
            out = &waypoint;
            return true;
        }
    }
    return false;
}

// Replaces the last waypoint, when it lies on the goal's tile, by the goal's exact location, so
// that the walk ends at the goal's point instead of elsewhere on the tile. Goal kinds outside the
// list keep the path as found.
void VHComplexUnit::SnapLastWaypoint()
{
    if (mWaypoints.empty() || mCurrentGoal == nullptr)
        return;
    switch (mCurrentGoal->mKind) {
    case kVHGoalLocation:
    case kVHGoalAttackUnit:
    case kVHGoalBuildRepair:
    case kVHGoalGather:
    case kVHGoalLoadTransport:
    case kVHGoalLoadGarrison: break;
    default: return;
    }
    GE3DPoint location;
    mCurrentGoal->GetGoalLocation(location);
    if (!SameTile(location, mWaypoints.back().mPoint))
        return;
    // The old end has to go first: AddWaypoint then measures the new leg from the waypoint before
    // it, and the running length stays right.
    mWaypoints.pop_back();
    AddWaypoint(location, false);
}

// Appends a found path to the queue without emptying it first. A path {goal, b, own tile} is
// queued as b, then goal.
void VHComplexUnit::TakePath(std::vector<GE3DPoint>& points, bool flag)
{
    const U2DPoint<long> ownTile(static_cast<long>(mTileX), static_cast<long>(mTileY));
    // Decided before AdjustPath gets the vector, which it may change. A path of a single point is
    // kept even when that point lies on the unit's own tile.
    const bool skipLast = points.size() >= 2 && TileOf(points.back()) == ownTile;
    if (mUnitClass != nullptr)
        mUnitClass->AdjustPath(this, points, flag);
    size_t count = points.size();
    if (skipLast && count > 0)
        --count;
    // Goal first: the back of the vector is the first step.
    for (size_t i = count; i > 0; --i)
        AddWaypoint(points[i - 1], false);
}

// A route that the unit's active group still waits for is finished now (the group lays it out
// when it next checks its searches); then the unit's own tile search is handed over.
void VHComplexUnit::RefreshPath()
{
    if (mActiveGroup != nullptr && gPathManager != nullptr) {
        VHGroupPathRequest* const request = mActiveGroup->FindPathRequest(this);
        if (request != nullptr && request->mAutoPathRequest != nullptr &&
            !request->mAutoPathRequest->mDone)
            gPathManager->CompleteAutoPath(request->mAutoPathRequest);
    }
    // A unit with three or more waypoints still queued has enough to walk on, and its search is
    // not completed here.
    if (mWaypoints.size() <= 2 && gPathManager != nullptr)
        gPathManager->CompletePath(this);
}

// Turns a group route into automatic waypoint goals, either ahead of the present goal or right
// behind an attack the player did not order, and then starts the unit moving if needed. Points
// come nearest first, the reverse of the order TakePath expects. A unit that can't take the route
// just has its goals refreshed.
void VHComplexUnit::SetGroupPathGoals(std::vector<GE3DPoint>& points)
{
    VHUnitGoal* const current = mCurrentGoal;
    bool proceed = mHitPoints > 0 && !mDisabled && mTile != nullptr;
    bool toFront = true;
    VHUGLocation* const currentLocation = VHAsLocationGoal(current);
    if (proceed) {
        if (currentLocation != nullptr) {
            currentLocation->mGroupPathState = 3;
        } else if (current != nullptr && current->mKind == kVHGoalAttackUnit) {
            // An attack the player did not order stays in front, and the route goes behind it, but
            // only if another goal follows to be led to. An attack ordered by the player gets the
            // route in front of it, as a location goal does.
            if (!current->mPlayerInitiated) {
                if (GetQueueGoals(0).size() < 2)
                    proceed = false;
                else
                    toFront = false;
            }
        } else {
            proceed = GetActionID() == kVHActionIdle;
        }
    }
    // A queue that already ends in an automatic waypoint has no real destination behind the route,
    // so nothing is put in front of it.
    if (proceed && toFront) {
        const VHGoalSequence& goals = GetQueueGoals(0);
        proceed = !goals.empty() && !IsAutoWaypointLocation(goals.back());
    }
    if (!proceed) {
        RefreshGoals();
        RefreshActiveGoal();
        return;
    }
    bool putAtFront = false;
    if (points.size() >= 2) {
        const U2DPoint<long> ownTile(static_cast<long>(mTileX), static_cast<long>(mTileY));
        U2DPoint<long> ownCell;
        const bool ownInSector = GetSectorCell(ownTile, ownCell);
        size_t first = 0;
        // Skips at most three leading points whose sector is the unit's own or shares a side with
        // it. The first point that fails the test ends the skipping, so later points are kept even
        // if they are near.
        while (first < points.size() && first < 3) {
            U2DPoint<long> cell;
            if (!ownInSector || !GetSectorCell(TileOf(points[first]), cell) ||
                !AreNeighbourCells(cell, ownCell))
                break;
            ++first;
        }
        const bool playerInitiated = current != nullptr && current->mPlayerInitiated;
        const bool forcedMove = currentLocation != nullptr && currentLocation->mForcedMove;
        // Runs backwards because each goal is inserted at the same place. With five points and
        // first at 2, points 4, 3 and 2 are inserted in turn, and the queue reads 2, 3, 4,
        // followed by the goals that were there.
        for (size_t i = points.size(); i > first; --i) {
            const GE3DPoint& point = points[i - 1];
            VHUGLocation* const goal = new VHUGLocation(point.x, point.y, point.z, playerInitiated,
                                                        forcedMove, false, 0.0f, true, 0);
            if (toFront) {
                SetGoal(goal, true, 0);
                putAtFront = true;
            } else {
                mGoalQueues[0].Insert(1, goal);
            }
        }
    }
    RefreshGoals();
    RefreshActiveGoal();
    bool move = putAtFront;
    // Reached when all points were skipped, when there were fewer than two, or when the route went
    // behind an attack. A location goal on another tile needs a path unless the queued waypoints
    // already end on its tile; for other goal kinds nothing is started here.
    if (!putAtFront) {
        VHUGLocation* const location = VHAsLocationGoal(mCurrentGoal);
        const U2DPoint<long> ownTile(static_cast<long>(mTileX), static_cast<long>(mTileY));
        if (location != nullptr && TileOf(location->mLocation) != ownTile &&
            !(!mWaypoints.empty() && SameTile(mWaypoints.back().mPoint, location->mLocation))) {
            // The group's route gave no legs (the goal lies in the unit's own sectors): the unit
            // finds its own tile path, which the group's planning did not ask for.
            location->mGroupPathState = 4;
            location->mPathPlanned = false;
            move = true;
        } else if (location != nullptr && !location->mIsAutoWaypoint &&
                   TileOf(location->mLocation) == ownTile && mWaypoints.empty()) {
            // The unit's place lies on the tile it stands on: it is there, and the goal is done
            // as at the end of a walk (a following goal of the queue starts), instead of waiting
            // for a path the group's planning never asks for.
            ClearGoals(0);
            if (mCurrentGoal == nullptr) {
                StartAction(static_cast<long>(kVHActionIdle));
                if (mUnitClass != nullptr)
                    mUnitClass->ActionChanged(this);
            }
        }
    }
    if (move) {
        StartAction(static_cast<long>(kVHActionPrepareToMove));
        if (mUnitClass != nullptr)
            mUnitClass->ActionChanged(this);
    }
    RefreshGoals();
    RefreshActiveGoal();
}

// Tells whether the unit may give up its present automatic waypoint for the goal behind it, before
// it has arrived. At least two goals must be queued, and no search of the unit may be open, since
// the waypoint count means little until the path is there.
bool VHComplexUnit::ShouldMoveToNextAutoWaypoint()
{
    VHUGLocation* const location = VHAsLocationGoal(mCurrentGoal);
    if (location == nullptr || !location->mIsAutoWaypoint || GetQueueGoals(0).size() < 2)
        return false;
    if (gPathManager != nullptr &&
        (!gPathManager->IsPathDone(this) || gPathManager->HasAutoPath(this)))
        return false;
    const uint64_t count = mWaypoints.size();
    const int64_t region = gVHAIRegionSize;
    // A short rest of the path is enough by itself. With a region size of 16, for example, up to
    // 16 waypoints pass here; for a class without the water flag, 17 to 32 pass only if the path
    // ends in the unit's own sector or one sharing a side.
    if (count <= static_cast<uint64_t>(region > 0 ? region : 0))
        return true;
    if (count == 0)
        return false;
    U2DPoint<long> ownCell;
    U2DPoint<long> lastCell;
    const U2DPoint<long> ownTile(static_cast<long>(mTileX), static_cast<long>(mTileY));
    if (!GetSectorCell(ownTile, ownCell) ||
        !GetSectorCell(TileOf(mWaypoints.back().mPoint), lastCell))
        return false;
    uint64_t limit = static_cast<uint64_t>(2 * region);
    if (mUnitClass != nullptr && (mUnitClass->mPathFlags & kVHPathWater) != 0) {
        limit = static_cast<uint64_t>(region);
        if (mFormationQuarter != 0) {
            const float share = static_cast<float>(static_cast<double>(mFormationQuarter) / 5.0 *
                                                   static_cast<double>(region));
            limit = static_cast<uint64_t>(std::ceil(share));
        }
    }
    return count <= limit && AreNeighbourCells(ownCell, lastCell);
}

bool VHComplexUnit::HeadsForAutoWaypointOn(const std::vector<U2DPoint<long>>& tiles)
{
    VHUGLocation* const location = VHAsLocationGoal(mCurrentGoal);
    // The current goal must also be the front of the first queue, because DropAutoWaypointOn
    // removes the front entry on the strength of this answer.
    if (location == nullptr || !location->mIsAutoWaypoint || mGoalQueues.empty() ||
        mGoalQueues[0].IsEmpty() || mGoalQueues[0].GetFront() != mCurrentGoal)
        return false;
    const U2DPoint<long> at = TileOf(location->mLocation);
    return std::find(tiles.begin(), tiles.end(), at) != tiles.end();
}

bool VHComplexUnit::DropAutoWaypointOn(const std::vector<U2DPoint<long>>& tiles)
{
    if (!HeadsForAutoWaypointOn(tiles))
        return false;
    // The goal is abandoned while it is still queued. The refresh after the removal makes the next
    // goal current, and the choice of action below depends on that.
    mGoalQueues[0].GetFront()->Abandon(this);
    mGoalQueues[0].PopFront();
    RefreshGoals();
    RefreshActiveGoal();
    // The queued path led to the waypoint just given up, so it must not be walked any further.
    DropPath();
    StartAction(
        static_cast<long>(mCurrentGoal != nullptr ? kVHActionPrepareToMove : kVHActionIdle));
    if (mUnitClass != nullptr)
        mUnitClass->ActionChanged(this);
    return true;
}

// Looks among the units on the tile first, then among those the world still has queued, which a
// search of the tile would miss.
VHUnit* VHComplexUnit::FindWaypointMarker(long x, long y)
{
    VHMap* const map = gWorld != nullptr ? gWorld->GetMap() : nullptr;
    RTSTile* const tile = map != nullptr ? map->GetTile(x, y) : nullptr;
    if (tile != nullptr) {
        for (RTSTUnitList* node = tile->mUnitList; node != nullptr; node = node->mNext) {
            VHUnit* const unit = node->mUnit;
            // A marker carries the id of the unit it belongs to in its hit points, so markers of
            // other units on the same tile are passed over.
            if (unit != nullptr && unit->mUnitClass != nullptr &&
                unit->mUnitClass->mUnitType == kVHUnitTypeWaypointMarker &&
                static_cast<uint64_t>(unit->mHitPoints) == mUnitID && !unit->mQueuedForDelete)
                return unit;
        }
    }
    return gWorld != nullptr ? gWorld->FindQueuedUnitAt(x, y, static_cast<unsigned long>(mUnitID))
                             : nullptr;
}

void VHComplexUnit::RemoveWaypointMarker(long x, long y)
{
    VHUnit* const marker = FindWaypointMarker(x, y);
    // The removal goes through the marker's own player; a marker without one is left alone.
    if (marker != nullptr && marker->mPlayer != nullptr)
        marker->mPlayer->KillUnit(marker, false);
}
