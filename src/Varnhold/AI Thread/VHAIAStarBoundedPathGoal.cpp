#include "VHAIAStarBoundedPathGoal.h"

#include "VHAIPathGoalModifier.h"
#include "VHMap.h"
#include "VHTile.h"

#include <cstring>

namespace {

int64_t Absolute(int64_t value)
{
    return value < 0 ? -value : value;
}

} // namespace

void VHAIAStarBoundedStorage::PrepareGrid(long width, long height)
{
    uint64_t first = 0;
    uint64_t end = 0;
    const bool touched = TouchedRange(first, end);
    const bool kept = SizeGrids(width, height);
    const uint64_t size = mGridWidth * mGridHeight;
    if (!kept || !touched) {
        first = 0;
        end = size;
    }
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

void VHAIAStarBoundedPathGoal::ReleaseModifier()
{
    if (mBoundedModifier != nullptr)
        mBoundedModifier->Dereference();
    mBoundedModifier = nullptr;
    VHAIAStarPathfindingGoalBase::ReleaseModifier();
}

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

bool VHAIAStarBoundedPathGoal::Prepare()
{
    VHAIAStarPathfindingGoalBase::Prepare();
    SetStartBounds(mStartTile, 3);
    SetGoalBounds(mGoalTile, 3);
    mAcceptNearest = 1;
    return true;
}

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
    bool reached = true;
    if (node != nullptr) {
        const int64_t dx = node->mX - mGoalTile.mX;
        const int64_t dy = node->mY - mGoalTile.mY;
        const long gx = static_cast<long>(mGoalTile.mX);
        const long gy = static_cast<long>(mGoalTile.mY);
        if (Absolute(dx) > 1 || Absolute(dy) > 1)
            reached = false;
        else if (dx == 0 && dy == 0)
            reached = true;
        else if (AcceptTile(gx, gy, true))
            reached = false;
        else if (mMachine != nullptr && mMachine->mCornerRule == 1 && Absolute(dx) == 1 &&
                 Absolute(dy) == 1)
            reached = AcceptTile(static_cast<long>(node->mX + dx),
                                 static_cast<long>(node->mY + dy), false) &&
                      AcceptTile(gx, gy, false);
    }
    if (mBoundedModifier != nullptr)
        mBoundedModifier->CheckNode(node);
    return reached;
}

void VHAIAStarBoundedPathGoal::SearchDone(VHAIAStarMachineBase* machine)
{
    const VHAIAStarNode* const current = mStorage->mCurrent;
    if (current != nullptr && Absolute(current->mX - mGoalTile.mX) <= 1 &&
        Absolute(current->mY - mGoalTile.mY) <= 1) {
        mNoPath = AcceptTileBody(static_cast<long>(current->mX), static_cast<long>(current->mY),
                                 true)
                      ? 0
                      : 1;
        mNearestTaken = mAcceptNearest;
    }
    if (current == nullptr && mStorage->HasNoOpenNode()) {
        mNoPath = 1;
        mNearestTaken = mAcceptNearest;
    }
    if (mNoPath == 0)
        mNoPath = static_cast<int64_t>(machine->mRevs) >= machine->GetMaxRevs() ? 1 : 0;
}

uint64_t VHAIAStarBoundedPathGoal::GetCost(long fromX, long fromY, long toX, long toY)
{
    if (mModifier != nullptr) {
        long px = 0;
        long py = 0;
        VHAIGetParentTile(*mStorage, px, py);
        return mModifier->GetCost(fromX, fromY, toX, toY, px, py);
    }
    return GetDefaultCost(mMap, fromX, fromY, toX, toY, mGoalTile);
}

namespace {

void AppendChain(const VHAIAStarNode* node, std::vector<U2DPoint<long>>& explored)
{
    for (; node != nullptr; node = node->mNext)
        explored.push_back(U2DPoint<long>(static_cast<long>(node->mX), static_cast<long>(node->mY)));
}

} // namespace

bool VHAIAStarBoundedPathGoal::GetPath(std::vector<U2DPoint<long>>& path)
{
    if (mStorage == nullptr || mStorage->mResult == nullptr)
        return false;
    VHAIAppendPathTiles(*mStorage, path);
    return true;
}

bool VHAIAStarBoundedPathGoal::GetPath(std::vector<U2DPoint<long>>& path,
                                       std::vector<U2DPoint<long>>& explored)
{
    const bool found = GetPath(path);
    if (mStorage != nullptr && mMachine != nullptr) {
        explored.reserve(explored.size() + mMachine->mRevs);
        AppendChain(mStorage->mClosedList, explored);
        AppendChain(mStorage->mOpenHead, explored);
    }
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
    if (mStorage != nullptr && mMachine != nullptr) {
        explored.reserve(explored.size() + mMachine->mRevs);
        AppendChain(mStorage->mClosedList, explored);
        AppendChain(mStorage->mOpenHead, explored);
    }
}

void VHAIAStarBoundedPathGoal::Reset()
{
    ResetPathfinding();
    ReleaseModifier();
    mStartWindowMaxY = mStartWindowMinX = mStartWindowMaxX = mStartWindowMinY = 0;
    ResetParameters();
    mSearchMaxY = mSearchMinX = mSearchMaxX = mSearchMinY = 0;
}
