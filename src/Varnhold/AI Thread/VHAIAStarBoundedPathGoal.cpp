/*
 * Searches for a path that may not leave a rectangle set by the caller, and hands back the path
 * together with the tiles explored. The storage wipes only what the last search left in its grid.
 * The goal's own test for a tile, used from IsGoalNode and SearchDone alike, comes down to
 * AcceptTileBody. Paths and explored tiles are read out of the attached storage, so there is
 * nothing to fetch before Attach.
 */
#include "VHAIAStarBoundedPathGoal.h"

#include "VHAIPathGoalModifier.h"
#include "VHMap.h"
#include "VHTile.h"

#include <cstring>

void VHAIAStarBoundedStorage::PrepareGrid(long width, long height)
{
    uint64_t first = 0;
    uint64_t end = 0;
    // The range counts slots in the layout of the previous search, so it is usable only if
    // SizeGrids kept that layout; otherwise, or with no range recorded, the whole grid is wiped.
    // On a kept 100 by 100 grid with the range 2000 to 2600, 600 slots are cleared instead of
    // 10000.
    const bool touched = TouchedRange(first, end);
    const bool kept = SizeGrids(width, height);
    const uint64_t size = mGridWidth * mGridHeight;
    if (!kept || !touched) {
        first = 0;
        end = size;
    }
    // On that grid a range ending at 10100 is cut to 10000, so neither clear runs past the arrays.
    if (end > size)
        end = size;
    if (end > first) {
        ClearTiles(first, end);
        std::memset(mNodeGrid + first, 0, (end - first) * sizeof(VHAIAStarNode*));
    }
    ResetTouched();
}

VHAIAStarBoundedPathGoal::~VHAIAStarBoundedPathGoal()
{
    if (mBoundedModifier != nullptr)
        mBoundedModifier->Dereference();
    mBoundedModifier = nullptr;
}

void VHAIAStarBoundedPathGoal::Attach(VHMap* map, VHAIAStarBoundedStorage* storage,
                                      VHAIAStarMachineBase* machine)
{
    VHAIAStarGoalBase<VHAIAStarBoundedStorage, VHMap>::Attach(map, storage, machine);
    mSearchMap = map;
}

// Drops the reference taken in SetModifier for mBoundedModifier, then lets the base release its
// own hold on the modifier.
void VHAIAStarBoundedPathGoal::ReleaseModifier()
{
    if (mBoundedModifier != nullptr)
        mBoundedModifier->Dereference();
    mBoundedModifier = nullptr;
    VHAIAStarPathfindingGoalBase::ReleaseModifier();
}

// The old modifier goes first in every case, so passing null, or one of another family, leaves the
// goal with none.
void VHAIAStarBoundedPathGoal::SetModifier(VHAIPathGoalModifierBase* modifier)
{
    ReleaseModifier();
    VHAIBoundedPathGoalModifierBase* const bounded =
        dynamic_cast<VHAIBoundedPathGoalModifierBase*>(modifier);
    if (modifier != nullptr && bounded == nullptr)
        return; // only the bounded family serves this goal
    VHAIAStarPathfindingGoalBase::SetModifier(modifier);
    if (bounded != nullptr) {
        bounded->Reference();
        mBoundedModifier = bounded;
        bounded->SetGoal(this);
    }
}

void VHAIAStarBoundedPathGoal::MarkBlockedTiles()
{
    CollectBlockedTiles(mGoalTile);
    for (size_t i = mBlockedTiles.size(); i-- > 0;)
        mStorage->MarkTile(static_cast<long>(mBlockedTiles[i].mX),
                           static_cast<long>(mBlockedTiles[i].mY), false);
}

// The windows are built around mStartTile and mGoalTile, so both must be set before this runs.
bool VHAIAStarBoundedPathGoal::Prepare()
{
    VHAIAStarPathfindingGoalBase::Prepare();
    SetStartBounds(mStartTile, 3);
    SetGoalBounds(mGoalTile, 3);
    mAcceptNearest = 1;
    return true;
}

// The limits are inclusive: with 10 to 20 in x, tiles 10 and 20 pass and 21 is refused. A modifier
// replaces the default test but cannot widen the rectangle, which is checked before it is asked.
bool VHAIAStarBoundedPathGoal::AcceptTileBody(long x, long y, bool final)
{
    if (mMap == nullptr)
        return false;
    VHTile* const tile = mMap->GetTileAtLocation(x, y);
    if (tile == nullptr)
        return false;
    if (x < mSearchMinX || x > mSearchMaxX || y < mSearchMinY || y > mSearchMaxY)
        return false;
    if (mModifier != nullptr)
        return mModifier->CanEnter(tile, x, y, final);
    return AcceptDefault(mMap, tile, x, y);
}

bool VHAIAStarBoundedPathGoal::AcceptTile(long x, long y, bool final)
{
    return AcceptTileBody(x, y, final);
}

bool VHAIAStarBoundedPathGoal::IsGoalNode(VHAIAStarNode* node)
{
    const bool reached = VHAIIsGoalNode(
        *this, node, [this](long x, long y, bool final) { return AcceptTile(x, y, final); });
    // The bounded modifier watches every tested node; its answer is not used.
    if (mBoundedModifier != nullptr)
        mBoundedModifier->CheckNode(node);
    return reached;
}

void VHAIAStarBoundedPathGoal::SearchDone(VHAIAStarMachineBase* machine)
{
    // Off the grid, no tile or outside the search bounds count as not acceptable.
    VHAISearchDone(*this, machine, [this](long x, long y) { return AcceptTileBody(x, y, true); });
}

uint64_t VHAIAStarBoundedPathGoal::GetCost(long fromX, long fromY, long toX, long toY)
{
    return GetStepCost(*mStorage, mMap, fromX, fromY, toX, toY, mGoalTile);
}

bool VHAIAStarBoundedPathGoal::GetPath(std::vector<U2DPoint<long>>& path)
{
    if (mStorage == nullptr || mStorage->mResult == nullptr)
        return false;
    VHAIAppendPathTiles(*mStorage, path);
    return true;
}

void VHAIAStarBoundedPathGoal::AppendExplored(std::vector<U2DPoint<long>>& explored) const
{
    if (mStorage == nullptr || mMachine == nullptr)
        return;
    explored.reserve(explored.size() + mMachine->mRevs);
    VHAIAppendNodeTiles(mStorage->mClosedList, explored);
    VHAIAppendNodeTiles(mStorage->mOpenHead, explored);
}

// The explored tiles are appended even when no path was found.
bool VHAIAStarBoundedPathGoal::GetPath(std::vector<U2DPoint<long>>& path,
                                       std::vector<U2DPoint<long>>& explored)
{
    const bool found = GetPath(path);
    AppendExplored(explored);
    return found;
}

void VHAIAStarBoundedPathGoal::GetPoints(std::vector<GE3DPoint>& points)
{
    if (mStorage != nullptr)
        VHAIAppendPathPoints(*mStorage, 0.5f, 0.5f, points);
}

void VHAIAStarBoundedPathGoal::GetPoints(std::vector<GE3DPoint>& points,
                                         std::vector<U2DPoint<long>>& explored)
{
    GetPoints(points);
    AppendExplored(explored);
}

// With all limits at 0 only tile (0, 0) lies inside the rectangle, so SetSearchBounds is needed
// again before the next search.
void VHAIAStarBoundedPathGoal::Reset()
{
    ResetPathfinding();
    ReleaseModifier();
    mStartWindowMaxY = mStartWindowMinX = mStartWindowMaxX = mStartWindowMinY = 0;
    ResetParameters();
    mSearchMaxY = mSearchMinX = mSearchMaxX = mSearchMinY = 0;
}
