// The attack subgroup's position (one representative unit, cached), its arrival tests, its
// destination and formation, its path requests and its route weights.
#include "VHCPAttackSubGroup.h"

#include <algorithm>
#include <cmath>

#include "VHAIContinent.h"
#include "VHAIContinentManager.h"
#include "VHAIPathSector.h"
#include "VHCPASGDomain.h"
#include "VHCPAttackCommander.h"
#include "VHCPAttackFormation.h"
#include "VHCPAttackGroup.h"
#include "VHCPAttackSubGroupUnit.h"
#include "VHComplexUnit.h"
#include "VHGroupCluster.h"
#include "VHMap.h"
#include "VHPathManager.h"
#include "VHPlayer.h"
#include "VHSimulationHost.h"
#include "VHTown.h"
#include "VHUGLocation.h"
#include "VHUnitClass.h"
#include "VHUnitSetManager.h"
#include "VHWorld.h"

namespace {

// Game time for which FindPosition reuses its last result. Until it has passed, unforced calls
// answer from mLastPosition without looking at the units.
constexpr unsigned long kPositionInterval = 5000;
constexpr long kPrepareToMove = 8000;
// An action ID compared with GetActionID(); it is unrelated to the interval above, which happens
// to have the same value.
constexpr long kIdleAction = 5000;

bool HasTileAt(const U2DPoint<long>& point)
{
    return gWorld != nullptr && gWorld->mMap != nullptr &&
           gWorld->mMap->GetTileAtLocation(point) != nullptr;
}

int64_t SquaredDistance(const U2DPoint<long>& a, const U2DPoint<long>& b)
{
    // The products are formed in 64 bits, so large tile differences do not overflow a 32-bit long.
    // Callers compare squares and skip the root: a limit of 64 means 8 tiles, 100 means 10.
    const int64_t dx = a.mX - b.mX;
    const int64_t dy = a.mY - b.mY;
    return dx * dx + dy * dy;
}

// The tile a member stands on for the position: its unit's, or its container's; a unit off the
// map counts with its float position (floored) unless that is exactly (0, 0).
bool TileOf(VHComplexUnit* unit, U2DPoint<long>& tile)
{
    VHComplexUnit* const placed = VHCPAttackSubGroup::PlacedUnitOf(unit);
    if (placed == nullptr)
        return false;
    if (placed->mTileX != kRTSOffMap) {
        tile = U2DPoint<long>(static_cast<long>(placed->mTileX), static_cast<long>(placed->mTileY));
        return true;
    }
    GE3DPoint position;
    placed->GetPosition(position);
    if (position.x == 0.0f && position.y == 0.0f)
        return false;
    // A cast alone would round toward zero and turn -0.5 into tile 0; the floor gives -1.
    tile = U2DPoint<long>(static_cast<long>(std::floor(position.x)),
                          static_cast<long>(std::floor(position.y)));
    return true;
}

const VHUnitClass* ClassOf(const VHCPAttackSubGroupUnit* member)
{
    return member->mUnit != nullptr ? member->mUnit->mUnitClass : nullptr;
}

// The weight of crossing walls or gates for n members of which k fly over or break through them:
// the share of the others; a task of one chosen unit or at a point keeps it; without such members
// a draw sometimes gives a random weight; with them the weight drops 0.15 for each.
float CrossingWeight(const VHCPAGTask& task, size_t n, size_t k, bool zeroIsFinal, double threshold)
{
    // n must not be 0 and k must not exceed n, since both are unsigned; the two callers return
    // early for an empty subgroup and count each member at most once.
    const float r = static_cast<float>(n - k) / static_cast<float>(n);
    if (task.mIsValid &&
        (task.mMode == 3 || task.mKind == kVHCPTaskAttackAtPoint || (zeroIsFinal && r == 0.0f)))
        return r;
    // Random numbers are drawn only on this path, a second one only when the first reaches the
    // threshold. Adding or moving a draw shifts the simulation's random sequence for everything
    // after it. A higher threshold makes the random weight rarer: 0.65 for gates against 0.5 for
    // walls.
    if (k == 0) {
        if (VHSimulation().GetRandom() >= threshold)
            return VHSimulation().GetRandom(0.15f, 1.0f);
        return r;
    }
    // With 8 members of which 2 cross, r is 0.75 and the weight 0.75 - 0.30 = 0.45. With 4 of 8 it
    // would be 0.5 - 0.6, so the floor of 0.01 applies and the weight stays positive.
    return std::max(r - 0.15f * static_cast<float>(k), 0.01f);
}

} // namespace

// Answers in one of three ways: a fresh scan of the units when forced or due, the cached position,
// or the gather point. The point is filled in every case; false means that the gather point stands
// in because no unit position was known.
bool VHCPAttackSubGroup::FindPosition(U2DPoint<long>& point, bool, bool force)
{
    point = U2DPoint<long>();
    const unsigned long now = VHSimulation().GetGameTime();
    if (!mUnits.empty() && (force || now >= mNextPositionTime)) {
        std::vector<U2DPoint<long>> tiles;
        // The first pass leaves out members that are done. The second accepts them too, but runs
        // only when the first found no tile, so a subgroup of nothing but done members still has a
        // position.
        for (int pass = 0; pass < 2 && tiles.empty(); ++pass) {
            // Walking from the last member to the first puts the highest ranked member's tile at
            // the back of the list, which the choice below relies on.
            for (size_t i = mUnits.size(); i-- > 0;) {
                const VHCPAttackSubGroupUnit* const member = mUnits[i];
                if (pass == 0 && member->IsDone())
                    continue;
                U2DPoint<long> tile;
                if (TileOf(member->mUnit, tile))
                    tiles.push_back(tile);
            }
        }
        // Nobody could be placed. mNextPositionTime is left alone, so the next call scans again
        // instead of waiting out the interval.
        if (tiles.empty()) {
            point = mGatherPoint.mPoint;
            mBoundsTop = mBoundsBottom = point.mY;
            mBoundsLeft = mBoundsRight = point.mX;
            return false;
        }
        mBoundsTop = mBoundsBottom = tiles.front().mY;
        mBoundsLeft = mBoundsRight = tiles.front().mX;
        for (const U2DPoint<long>& tile : tiles) {
            mBoundsTop = std::max<int64_t>(mBoundsTop, tile.mY);
            mBoundsBottom = std::min<int64_t>(mBoundsBottom, tile.mY);
            mBoundsLeft = std::min<int64_t>(mBoundsLeft, tile.mX);
            mBoundsRight = std::max<int64_t>(mBoundsRight, tile.mX);
        }
        mNextPositionTime = now + kPositionInterval;
        // The middle of the bounding box, rounded toward the lower side: left 10 and right 15 give
        // 12.
        const U2DPoint<long> centre(
            static_cast<long>(mBoundsLeft + (mBoundsRight - mBoundsLeft) / 2),
            static_cast<long>(mBoundsBottom + (mBoundsTop - mBoundsBottom) / 2));
        // The last collected tile is the first member's, the most valuable after ranking.
        U2DPoint<long> candidate = tiles.back();
        // The box centre may be a tile where no unit stands, so the member tile nearest to it is
        // taken. With members at x 0, 4 and 10 in one row the centre is 5, the squared distances
        // are 25, 1 and 25, and 4 wins. The strict comparison leaves a tie with the higher ranked
        // member.
        if (!(candidate == centre) && tiles.size() >= 2) {
            int64_t best = SquaredDistance(candidate, centre);
            for (size_t i = tiles.size() - 1; i-- > 0;) {
                const int64_t d = SquaredDistance(tiles[i], centre);
                if (d < best) {
                    best = d;
                    candidate = tiles[i];
                }
                if (d == 0)
                    break;
            }
        }
        point = candidate;
        mLastPosition = point;
        return true;
    }
    // The point (0, 0) stands for "no position yet". The bounds are not touched here and still
    // describe the last scan.
    if (mLastPosition.mX != 0 || mLastPosition.mY != 0) {
        point = mLastPosition;
        return true;
    }
    point = mGatherPoint.mPoint;
    mLastPosition = point;
    mBoundsTop = mBoundsBottom = point.mY;
    mBoundsLeft = mBoundsRight = point.mX;
    return false;
}

// Drops FindPosition's answer, so a caller cannot tell a unit's tile from the gather point. Use
// FindPosition or GetLocation where that matters.
U2DPoint<long> VHCPAttackSubGroup::GetPosition()
{
    U2DPoint<long> point;
    FindPosition(point, true, false);
    return point;
}

// Unlike GetPosition, this leaves the location cleared when no unit position is known.
void VHCPAttackSubGroup::GetLocation(VHCPILocation& location)
{
    location.Clear();
    U2DPoint<long> point;
    if (FindPosition(point, true, false))
        location.mPoint = point;
}

// The average of the members' tiles, worked out anew on each call without the cache or the bounds.
// Carried units count at their container's tile, and units off the map are left out. With no unit
// left the result is (0, 0).
U2DPoint<long> VHCPAttackSubGroup::ComputeCenterPoint(bool) const
{
    int64_t sx = 0;
    int64_t sy = 0;
    int64_t n = 0;
    for (const VHCPAttackSubGroupUnit* const member : mUnits) {
        const VHComplexUnit* const placed = PlacedUnitOf(member->mUnit);
        if (placed == nullptr || placed->mTileX == kRTSOffMap)
            continue;
        sx += placed->mTileX;
        sy += placed->mTileY;
        ++n;
    }
    if (n == 0)
        return U2DPoint<long>();
    return U2DPoint<long>(static_cast<long>(sx / n), static_cast<long>(sy / n));
}

// The middle of the box around the given members, not their average: x values 0, 0 and 9 give 4
// here but 3 in ComputeCenterPoint. It reads each unit's own tile and does not look up a
// container.
U2DPoint<long>
VHCPAttackSubGroup::GetUnitsCenter(const std::vector<VHCPAttackSubGroupUnit*>& members) const
{
    bool any = false;
    int64_t top = 0, left = 0, right = 0, bottom = 0;
    for (const VHCPAttackSubGroupUnit* const member : members) {
        const VHComplexUnit* const unit = member->mUnit;
        if (unit == nullptr)
            continue;
        if (!any) {
            top = bottom = unit->mTileY;
            left = right = unit->mTileX;
            any = true;
        }
        top = std::max<int64_t>(top, unit->mTileY);
        bottom = std::min<int64_t>(bottom, unit->mTileY);
        left = std::min<int64_t>(left, unit->mTileX);
        right = std::max<int64_t>(right, unit->mTileX);
    }
    if (!any)
        return U2DPoint<long>();
    return U2DPoint<long>(static_cast<long>((left + right) / 2),
                          static_cast<long>((top + bottom) / 2));
}

// Null and the subgroup itself both give 0, the same as two subgroups on one tile. Both positions
// go through FindPosition, so the call may refresh either cache, and a gather point may stand in
// for a position.
int64_t VHCPAttackSubGroup::DistanceSquaredTo(VHCPAttackSubGroup* other)
{
    if (other == nullptr || other == this)
        return 0;
    U2DPoint<long> here;
    U2DPoint<long> there;
    FindPosition(here, true, false);
    other->FindPosition(there, true, false);
    return SquaredDistance(here, there);
}

float VHCPAttackSubGroup::DistanceTo(VHCPAttackSubGroup* other)
{
    return std::sqrt(static_cast<float>(DistanceSquaredTo(other)));
}

// A unit is settled when it has few waypoints left, is idle or runs an action from 9001 to 9005.
// One unsettled unit is enough for false; an empty subgroup counts as settled.
bool VHCPAttackSubGroup::AreAllUnitsSettled() const
{
    for (const VHCPAttackSubGroupUnit* const member : mUnits) {
        const VHComplexUnit* const unit = member->mUnit;
        if (unit == nullptr)
            continue;
        // Units faster than 13 must be down to 2 waypoints, others to 6. With 4 left, a unit of
        // speed 15 is still under way and one of speed 10 is settled.
        const size_t most = VHCPASGSpeedOf(unit) > 13.0f ? 3 : 7;
        const int64_t action = unit->GetActionID();
        if (unit->mWaypoints.size() < most || action == kIdleAction ||
            (action >= 9001 && action <= 9005))
            continue;
        return false;
    }
    return true;
}

bool VHCPAttackSubGroup::CanReach(const VHCPILocation&)
{
    return true;
}

// The tests run from cheap certainty to doubt: the same sub-sector or a short distance is enough,
// while a neighbouring sub-sector counts only once the units have settled. Without a known
// position the answer is false, but a position off the map or a missing sub-sector counts as
// arrived, so nothing waits on a place that cannot be compared.
bool VHCPAttackSubGroup::IsAt(const VHCPILocation& location)
{
    const VHAIPathSubSector* const target = location.GetPathSubSector();
    U2DPoint<long> point;
    if (!FindPosition(point, true, false))
        return false;
    if (!HasTileAt(point))
        return true;
    const VHCPILocation here(point);
    const VHAIPathSubSector* const own = here.GetPathSubSector();
    if (own == nullptr || target == nullptr || own == target)
        return true;
    // Within 8 tiles, across sub-sector borders too: 8 across and 0 down gives 64 and passes, 6
    // and 6 gives 72 and does not.
    if (SquaredDistance(point, location.mPoint) <= 64)
        return true;
    if (own->HasNeighbor(target))
        return AreAllUnitsSettled();
    return false;
}

// Both distances are squared, so halfway along a straight line gives 0.25, not 0.5. The ratio
// exceeds 1 when the subgroup is farther from the task than its gather point is.
float VHCPAttackSubGroup::GetDistanceLeftRatio()
{
    const int64_t whole = SquaredDistance(mGatherPoint.mPoint, mTask.mLocation.mPoint);
    if (whole < 1)
        return 0.0f;
    return static_cast<float>(SquaredDistance(GetPosition(), mTask.mLocation.mPoint)) /
           static_cast<float>(whole);
}

// A task with a unit is judged by distance alone: the unit must be more than 10 tiles from the
// middle of the members' box. Only tasks without a unit and of mode 2 go by mTaskCheckTime, which
// RandomizeTaskLocation sets.
bool VHCPAttackSubGroup::ShouldRefreshTask() const
{
    if (!mTask.mIsValid)
        return false;
    if (mTask.mUnit != nullptr) {
        const U2DPoint<long> centre = GetUnitsCenter(mUnits);
        const U2DPoint<long> unit(static_cast<long>(mTask.mUnit->mTileX),
                                  static_cast<long>(mTask.mUnit->mTileY));
        return SquaredDistance(unit, centre) > 100;
    }
    if (mTask.mMode != 2)
        return false;
    return mTaskCheckTime < VHSimulation().GetGameTime();
}

// True is returned whether or not an order was given. Up to 10 tiles from the task (squared
// distance 100) nothing is sent unless forced.
bool VHCPAttackSubGroup::MoveToTask(bool force)
{
    if (!force && SquaredDistance(GetPosition(), mTask.mLocation.mPoint) < 101)
        return true;
    SetDestination(mTask.mLocation);
    return true;
}

void VHCPAttackSubGroup::ReturnToTask(unsigned long)
{
    VHCPILocation here;
    GetLocation(here);
    if (here.IsAdjacent(mTask.mLocation))
        return;
    SetDestination(mTask.mLocation);
}

bool VHCPAttackSubGroup::RandomizeTaskLocation()
{
    if (!mTask.mIsValid || mTask.mLocation.mKind == 0)
        return false;
    // The move is tried on a copy, so the task keeps its old location when the new point has no
    // tile.
    VHCPILocation moved = mTask.mLocation;
    moved.MoveIntoArea();
    if (!HasTileAt(moved.mPoint))
        return false;
    mTask.mLocation = moved;
    mTaskCheckTime = VHSimulation().GetGameTime() +
                     static_cast<unsigned long>(VHSimulation().GetRandom(6000L, 35000L));
    return true;
}

void VHCPAttackSubGroup::SetDestination(const VHCPILocation& location)
{
    mDestination = location;
    MoveToDestination();
}

// A destination of (0, 0) counts as unset and is replaced by the task's point for good. One
// without a tile is kept in mDestination, and only the formation is placed at the gather point
// instead.
void VHCPAttackSubGroup::MoveToDestination()
{
    if (mDestination.mPoint.mX == 0 && mDestination.mPoint.mY == 0)
        mDestination.mPoint = mTask.mLocation.mPoint;
    U2DPoint<long> point = mDestination.mPoint;
    if (!HasTileAt(point))
        point = mGatherPoint.mPoint;
    PlaceFormation(VHCPILocation(point));
}

void VHCPAttackSubGroup::PlaceFormation(const VHCPILocation& location)
{
    // Without a formation SetDestination still records the destination, but no unit is moved by
    // it.
    if (mFormation == nullptr)
        return;
    mFormation->Build();
    mFormation->mIsSeaPlacement = false;
    mFormation->Place(location, 0.0f);
}

bool VHCPAttackSubGroup::SendUnitTo(VHCPAttackSubGroupUnit* member, const VHCPILocation& location,
                                    bool queue)
{
    VHCPILocation place = location;
    if (!place.IsOnMap())
        place.ResetToArea();
    if (member == nullptr || !HasTileAt(place.mPoint))
        return false;
    // The half tile added to each coordinate aims at the middle of the tile: tile 12 becomes 12.5.
    VHUnitGoal* const goal = new VHUGLocation(static_cast<float>(place.mPoint.mX) + 0.5f,
                                              static_cast<float>(place.mPoint.mY) + 0.5f, 0.0f,
                                              false, true, false, 0.0f, false, 0);
    // An accepted goal is no longer this method's to delete; a refused one is deleted below. The
    // member's location changes only on success, so it names the last place the unit was really
    // sent to.
    if (GiveGoal(member->mUnit, goal, queue, kPrepareToMove)) {
        member->mLocation = place;
        return true;
    }
    delete goal;
    return false;
}

void VHCPAttackSubGroup::MoveToNearestTown()
{
    const U2DPoint<long> p = GetPosition();
    VHAIContinent* const continent =
        gContinentManager != nullptr
            ? gContinentManager->GetContinentByID(gContinentManager->GetContinentID(p.mX, p.mY))
            : nullptr;
    // The owner's nearest town and the nearest town of each ally, by the squared distance to
    // their nearest points; none when the subgroup already stands in the owner's nearest town.
    VHTown* closest = nullptr;
    int64_t best = 0;
    // False means no town was found or the subgroup already stands in it. For the owner that ends
    // the search before any ally is asked; for an ally the answer is ignored and only that ally is
    // passed over.
    const auto consider = [&](const VHPlayer* player) {
        U2DPoint<long> near;
        VHTown* const town = player != nullptr ? player->GetNearestTown(p, near) : nullptr;
        if (town == nullptr || town->Contains(p))
            return false;
        const int64_t d = SquaredDistance(p, near);
        // The null test must come first, because best starts at 0 and no distance would be below
        // it.
        if (closest == nullptr || d < best) {
            closest = town;
            best = d;
        }
        return true;
    };
    if (mPlayer != nullptr && consider(mPlayer) && gWorld != nullptr) {
        const long slots = static_cast<long>(gWorld->mNumPlayers);
        for (long slot = 1; slot < slots; ++slot) {
            const VHPlayer* const other = gWorld->GetPlayer(slot);
            if (other != nullptr && other != mPlayer && mPlayer->IsAlliedWith(other))
                consider(other);
        }
    }
    // The town point replaces the task's location, so later distance and arrival tests measure
    // against the town. If the random point has no tile, nothing changes until the next call.
    if (closest != nullptr) {
        const U2DPoint<long> point = closest->GetRandomPoint();
        if (HasTileAt(point)) {
            mTask.mLocation = VHCPILocation(point);
            SetDestination(mTask.mLocation);
        }
        return;
    }
    // With no town to go to, the task is dropped and the subgroup heads for a random point of the
    // continent it stands on, if there is one.
    mTask.mIsValid = false;
    if (continent != nullptr)
        SetDestination(VHCPILocation(continent->GetRandomPoint()));
}

void VHCPAttackSubGroup::RefreshTaskLocation()
{
    if (mTask.mLocation.mAreaID != 0)
        mTask.mLocation.Update();
}

VHAutoPathRequest* VHCPAttackSubGroup::NewPathRequest(const U2DPoint<long>& from,
                                                      const U2DPoint<long>& to, long value,
                                                      VHAIGraphPathGoalModifierBase* planner)
{
    if (gPathManager == nullptr || mPlayer == nullptr)
        return nullptr;
    // A path request counts against the commander's budget for this update just as a goal does,
    // and it is counted before the path manager answers.
    if (mAttackGroup != nullptr && mAttackGroup->mCommander != nullptr)
        ++mAttackGroup->mCommander->mGoalsThisUpdate;
    // mMoveMask is passed as it stands, so BuildMoveMask must have run since the members last
    // changed, or the route is planned for the wrong terrain.
    return gPathManager->RequestPath(static_cast<uint64_t>(mPlayer->mPlayerNumber), from, to,
                                     mMoveMask, 1, value, planner, true);
}

void VHCPAttackSubGroup::CancelPath()
{
    if (mPathRequest == nullptr)
        return;
    // Only an unfinished request is withdrawn from the path manager. A finished one just loses
    // this subgroup's reference, which is why ApplyPathResult can end with this call too.
    if (!mPathRequest->mDone && gPathManager != nullptr)
        gPathManager->CancelAutoPathRequest(mPathRequest);
    mPathRequest->Dereference();
    mPathRequest = nullptr;
}

void VHCPAttackSubGroup::ApplyPathResult()
{
    if (mPathRequest == nullptr)
        return;
    // A reference into the request, not a copy: the request has to stay alive until the points are
    // built, so CancelPath comes last.
    const std::vector<U2DPoint<long>>& route = mPathRequest->mRoute;
    size_t first = 0;
    // The first point is dropped when its sub-sector lies on the subgroup's main continent and is
    // not of kind 13. Routes of one or two points are kept whole, so the drop leaves at least two.
    if (route.size() >= 3 && gContinentManager != nullptr) {
        const VHAIPathSubSector* const sector =
            gContinentManager->GetPathSubSectorAt(route.front());
        if (sector != nullptr && sector->mContinentID == GetMainContinent() && sector->mKind != 13)
            first = 1;
    }
    std::vector<VHCPASGPathPoint> points;
    for (size_t i = first; i < route.size(); ++i) {
        const VHAIPathSubSector* const sector =
            gContinentManager != nullptr ? gContinentManager->GetPathSubSectorAt(route[i])
                                         : nullptr;
        VHCPASGPathPoint point;
        point.mX = sector != nullptr ? sector->mLocation.mX : route[i].mX;
        point.mY = sector != nullptr ? sector->mLocation.mY : route[i].mY;
        point.mKind = sector != nullptr ? sector->mKind : 0;
        points.push_back(point);
    }
    // Pruning has to come before the front is read, since it can change which point comes first.
    // Only the destination's point is set here; no unit is moved.
    SetPath(points);
    PrunePath();
    if (!mPath.empty())
        mDestination.mPoint = U2DPoint<long>(static_cast<long>(mPath.front().mX),
                                             static_cast<long>(mPath.front().mY));
    else
        mDestination.mPoint = mTask.mLocation.mPoint;
    CancelPath();
}

// Starts with every terrain kind allowed and narrows it by each member's own flags, so what
// remains can be crossed by all of them. If one member allows kinds A and B and another B and C,
// only B is left. Without members everything stays allowed.
void VHCPAttackSubGroup::BuildMoveMask()
{
    VHCPASGFlags mask;
    for (uint8_t& kind : mask.mKinds)
        kind = 1;
    for (const VHCPAttackSubGroupUnit* const member : mUnits) {
        VHComplexUnit* const unit = member->mUnit;
        if (unit == nullptr || unit->mUnitClass == nullptr)
            continue;
        VHCPASGFlags own;
        unit->mUnitClass->GetTerrainFlags(unit, own);
        VHAndTerrain(mask, own);
    }
    mask.mWord = mPlayer != nullptr ? static_cast<uint64_t>(mPlayer->mPlayerNumber) : 0;
    mMoveMask = mask;
}

// The base ignores both points and sets one weight, the aggression at index 4. The others are
// zeroed so that nothing left in the caller's record carries over.
void VHCPAttackSubGroup::GetPathCosts(const U2DPoint<long>&, const U2DPoint<long>&,
                                      VHCPASGWeights& weights)
{
    for (float& weight : weights.mWeights)
        weight = 0.0f;
    weights.mWeights[4] = mAggression;
}

float VHCPAttackSubGroup::GetWallWeight()
{
    const size_t n = mUnits.size();
    // Returning here also keeps CrossingWeight from dividing by zero.
    if (n == 0)
        return 1.0f;
    size_t k = 0;
    for (const VHCPAttackSubGroupUnit* const member : mUnits) {
        const VHUnitClass* const unitClass = ClassOf(member);
        if (unitClass != nullptr &&
            (VHCPASGIsAir(unitClass) ||
             gUnitSetManager.Contains(static_cast<long>(unitClass->mUnitType), 96)))
            ++k;
    }
    return CrossingWeight(mTask, n, k, false, 0.5);
}

float VHCPAttackSubGroup::GetGateWeight()
{
    const size_t n = mUnits.size();
    if (n == 0)
        return 1.0f;
    size_t k = 0;
    for (const VHCPAttackSubGroupUnit* const member : mUnits) {
        const VHUnitClass* const unitClass = ClassOf(member);
        if (unitClass == nullptr)
            continue;
        const long type = static_cast<long>(unitClass->mUnitType);
        // One member of set 98 opens gates for the whole subgroup, so k becomes n and the share
        // left is 0. With a valid task the gate weight is then exactly 0; without one it is the
        // floor of 0.01.
        if (gUnitSetManager.Contains(type, 98)) {
            k = n;
            break;
        }
        if (VHCPASGIsAir(unitClass) || gUnitSetManager.Contains(type, 97) ||
            gUnitSetManager.Contains(type, 96))
            ++k;
    }
    return CrossingWeight(mTask, n, k, true, 0.65);
}
