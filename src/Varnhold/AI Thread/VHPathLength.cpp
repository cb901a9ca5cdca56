/*
 * Judges movement between units on the tile grid by handing the search to the path manager and
 * then looking at where the result ends. The length query runs a tile search inside a clamped
 * rectangle and accepts only a path whose front entry is the goal. The target query instead asks
 * for a route over path sub-sectors and compares the route's last sub-sector with the one the
 * target stands in. Both settle the cheap cases before any search, write a tile back through the
 * caller's point, and drop their references once the search result is no longer needed. The entry
 * check is a table lookup without shared state.
 */
#include "VHPathLength.h"

#include <cmath>
#include <vector>

#include "VHAIContinentManager.h"
#include "VHAIPathGoalModifier.h"
#include "VHAIPathSector.h"
#include "VHCPASGFlags.h"
#include "VHComplexUnit.h"
#include "VHMap.h"
#include "VHPathManager.h"
#include "VHPlayer.h"
#include "VHUnitClass.h"
#include "VHUnitClassUpgrade.h"
#include "VHWorld.h"

namespace {

// The bounded search's path kind and the route request's graph kind.
constexpr long kPathLengthKind = 11;
constexpr long kTargetGraphKind = 1;
// Sub-sector kinds whose links may be blocked towards a neighbour (gates and the like).
constexpr int64_t kLinkedKindFirst = 12;
constexpr int64_t kLinkedKindLast = 14;
// Compared with a squared distance, so it stands for 8 units of distance without taking a root.
constexpr double kNearTargetDistanceSquared = 64.0;

long Clamp(long value, long low, long high)
{
    return value < low ? low : (value > high ? high : value);
}

long Abs(long value)
{
    return value < 0 ? -value : value;
}

U2DPoint<long> UnitTile(const VHUnit* unit)
{
    return U2DPoint<long>(static_cast<long>(unit->mTileX), static_cast<long>(unit->mTileY));
}

double SquaredDistance(const U2DPoint<long>& a, const U2DPoint<long>& b)
{
    const double dx = static_cast<double>(a.mX - b.mX);
    const double dy = static_cast<double>(a.mY - b.mY);
    return dx * dx + dy * dy;
}

} // namespace

void VHGetPathLengthRectangle(const U2DPoint<long>& start, const U2DPoint<long>& goal, long side,
                              U2DPoint<long>& low, U2DPoint<long>& high)
{
    const long dx = Abs(goal.mX - start.mX);
    const long dy = Abs(goal.mY - start.mY);
    const long longer = dx > dy ? dx : dy;
    // Start (10, 10) and goal (20, 14) on a side of 100 give a longer axis of 10 and a margin of
    // 5, so the corners become (5, 5) and (25, 19).
    const long margin = longer >= 4 ? longer / 2 : 1;
    // A side of zero or less gives 0 here, which keeps the clamp range from turning negative.
    const long last = side > 0 ? side - 1 : 0;
    low.mX = Clamp((start.mX < goal.mX ? start.mX : goal.mX) - margin, 0, last);
    low.mY = Clamp((start.mY < goal.mY ? start.mY : goal.mY) - margin, 0, last);
    high.mX = Clamp((start.mX > goal.mX ? start.mX : goal.mX) + margin, 0, last);
    high.mY = Clamp((start.mY > goal.mY ? start.mY : goal.mY) + margin, 0, last);
}

float VHGetPathLengthTo(VHComplexUnit* unit, U2DPoint<long>& goal, unsigned long revolutionLimit,
                        bool wallsDoNotBlock)
{
    VHMap* const map = gWorld != nullptr ? gWorld->GetMap() : nullptr;
    // The goal's tile is looked up only when there is no path manager; otherwise the search itself
    // has to fail for a goal it cannot reach.
    const bool unreachable = unit == nullptr || map == nullptr ||
                             (gPathManager == nullptr && map->GetTileAtLocation(goal) == nullptr);
    if (unreachable) {
        goal = U2DPoint<long>(-1, -1);
        return static_cast<float>(kVHNoPathLength);
    }
    const U2DPoint<long> start = UnitTile(unit);
    // Without a path service (the editor, a world without paths) every tile of the map counts
    // as reached.
    if (gPathManager == nullptr)
        return static_cast<float>(static_cast<long>(std::sqrt(SquaredDistance(start, goal))));
    VHAIBPGModifierWallsDoNotBlock* const modifier =
        wallsDoNotBlock ? new VHAIBPGModifierWallsDoNotBlock() : nullptr;
    U2DPoint<long> low;
    U2DPoint<long> high;
    VHGetPathLengthRectangle(start, goal, static_cast<long>(map->mGridSize), low, high);
    // The arguments are not in low-then-high order: high y comes first, then low x, high x and low
    // y.
    const U2DRectangle<long> rectangle(high.mY, low.mX, high.mX, low.mY);
    // The limit is unsigned, so a caller's -1 arrives as a huge value and is cut to 50.
    const long limit = static_cast<long>(
        revolutionLimit > kVHMaxPathLengthRevs ? kVHMaxPathLengthRevs : revolutionLimit);
    std::vector<U2DPoint<long>> path;
    gPathManager->FindPath(unit, map, start, goal, rectangle, path, kPathLengthKind, limit,
                           modifier, nullptr);
    if (modifier != nullptr)
        modifier->Dereference();
    // A search can leave a path that stops elsewhere, so a non-empty path is not enough.
    if (!path.empty() && path.front() == goal) {
        const double distance = std::sqrt(SquaredDistance(start, goal));
        // An offset of (3, 5) has a root of about 5.83 and returns 5.
        return static_cast<float>(static_cast<long>(distance));
    }
    goal = U2DPoint<long>(-1, -1);
    return static_cast<float>(kVHNoPathLength);
}

bool VHHasPathToTarget(VHComplexUnit* unit, VHComplexUnit* target, U2DPoint<long>* out,
                       bool aimAtClosestTile, long revolutionLimit)
{
    U2DPoint<long> scratch;
    // Binding to a local point when the caller passes none lets the rest write the tile without
    // null checks.
    U2DPoint<long>& tile = out != nullptr ? *out : scratch;
    tile = U2DPoint<long>(0, 0);
    if (unit == nullptr || target == nullptr || unit->mUnitClass == nullptr)
        return true;
    VHUnitClass* const unitClass = unit->mUnitClass;
    VHAIPathSubSector* const from =
        gContinentManager != nullptr ? gContinentManager->GetPathSubSectorAt(unit) : nullptr;
    VHAIPathSubSector* const to =
        gContinentManager != nullptr ? gContinentManager->GetPathSubSectorAt(target) : nullptr;
    if (unitClass->mMaxVelocity == 0.0f ||
        (unitClass->mPathFlags & (kVHPathLand | kVHPathWater)) == 0)
        return true;
    if (from == nullptr || to == nullptr || from == to)
        return true;
    // This comes after the sub-sector test, so a carried unit that shares the target's sub-sector
    // has already been answered with true.
    if (unit->mTransport != nullptr || target->mTransport != nullptr)
        return false;
    long limit = revolutionLimit;
    // A limit from 1 to 25 is kept. Any other value is chosen by distance: an offset of (6, 5)
    // squares to 61 and gives 10, while (6, 6) squares to 72 and gives 25.
    if (limit < 1 || limit > kVHMaxTargetPathRevs) {
        GE3DPoint a;
        GE3DPoint b;
        unit->GetPosition(a);
        target->GetPosition(b);
        const double dx = static_cast<double>(a.x) - static_cast<double>(b.x);
        const double dy = static_cast<double>(a.y) - static_cast<double>(b.y);
        limit = dx * dx + dy * dy <= kNearTargetDistanceSquared ? kVHNearTargetPathRevs
                                                                : kVHMaxTargetPathRevs;
    }
    if (gPathManager == nullptr)
        return false;
    VHCPASGFlags flags;
    unitClass->GetTerrainFlags(unit, flags);
    const uint64_t player =
        unit->mPlayer != nullptr ? static_cast<uint64_t>(unit->mPlayer->mPlayerNumber) : 0;
    const U2DPoint<long> targetTile = UnitTile(target);
    VHAutoPathRequest* const request = gPathManager->RequestPath(
        player, UnitTile(unit), targetTile, flags, kTargetGraphKind, limit, nullptr, true);
    if (request == nullptr)
        return false;
    bool reached = false;
    // The request was made with the run-now flag, so its result is read at once; an unfinished or
    // empty route counts as not reached.
    if (request->mDone && !request->mRoute.empty()) {
        VHAIPathSubSector* const last =
            gContinentManager->GetPathSubSectorAt(request->mRoute.back());
        if (last != nullptr) {
            // Written before the outcome is known, so a failed search may also leave the target
            // sub-sector's location in the caller's tile.
            tile = to->mLocation;
            if (last == to) {
                reached = true;
            } else if (to->mKind >= kLinkedKindFirst && to->mKind <= kLinkedKindLast &&
                       last->HasNeighbor(to) && to->AreLinksBlocked(last, flags)) {
                reached = true;
            } else if (!unitClass->mIsMelee) {
                const VHUnitClassUpgrade* const upgrade = unit->GetUpgrade();
                const float range = upgrade != nullptr ? upgrade->mRange : unitClass->mRange;
                const float rangeSquared = range * range;
                double distance;
                if (aimAtClosestTile) {
                    // The distance is measured from the tile of the last sub-sector nearest to the
                    // target. With a range of 6 the bound is 36: an offset of (4, 4) gives 32 and
                    // reaches, (5, 4) gives 41 and does not.
                    tile = last->mTiles.GetClosestPoint(targetTile);
                    distance = SquaredDistance(targetTile, tile);
                } else {
                    distance = SquaredDistance(targetTile, last->mLocation);
                }
                reached = distance <= static_cast<double>(rangeSquared);
            }
        }
    }
    // The route and its last entry are read above, because this gives up the reference held here.
    request->Dereference();
    return reached;
}

bool VHCanEnterUnit(unsigned long entering, unsigned long container)
{
    struct Pair
    {
        unsigned long entering;
        unsigned long container;
    };
    static const Pair kPairs[] = {
        {0x400, 0x80}, {0x800, 0x100}, {0x1000, 0x200}, {0x20000, 0x10000}, {0x2000, 0x4000},
    };
    for (const Pair& pair : kPairs) {
        // Both bits must match in the same row: 0x400 enters 0x80 but not 0x100, while 0x400 and
        // 0x800 together do enter 0x100 through the second row.
        if ((entering & pair.entering) != 0 && (container & pair.container) != 0)
            return true;
    }
    return false;
}
