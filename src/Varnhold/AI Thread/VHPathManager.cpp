#include "VHPathManager.h"

#include <cstring>

VHAutoPathRequest::VHAutoPathRequest(int64_t id, uint64_t player, const U2DPoint<long>& start,
                                     const U2DPoint<long>& goal, const uint8_t* flags)
    : mStartTile(start), mGoalTile(goal), mPlayer(player), mID(id), mDone(false)
{
    if (flags != nullptr)
        std::memcpy(mFlags, flags, kVHAutoPathFlagCount);
}

void VHPathManager::RequestUnitPath(VHComplexUnit*, const U2DPoint<long>&, const U2DPoint<long>&,
                                    bool, long, bool, VHAIGraphPathGoalModifierBase*, bool)
{}

bool VHPathManager::RequestGroupPath(VHComplexUnit*, const U2DPoint<long>&, const U2DPoint<long>&,
                                     uint64_t, long, long, VHAIGraphPathGoalModifierBase*, bool)
{
    return false;
}

VHPathManagerNode* VHPathManager::FindPath(VHComplexUnit*)
{
    return nullptr;
}

bool VHPathManager::IsPathDone(VHComplexUnit*)
{
    return true;
}

bool VHPathManager::HasAutoPath(VHComplexUnit*)
{
    return false;
}

bool VHPathManager::GetPathGoal(VHComplexUnit*, U2DPoint<long>& goal)
{
    goal = U2DPoint<long>();
    return true;
}

void VHPathManager::CancelPaths(VHComplexUnit*, bool) {}
void VHPathManager::CompletePath(VHComplexUnit*) {}

void VHPathManager::RequestPendingPaths(VHMap*)
{
    mPendingPaths.clear();
}

VHAutoPathRequest* VHPathManager::RequestPath(uint64_t player, const U2DPoint<long>& start,
                                              const U2DPoint<long>& goal, const VHCPASGFlags&, long,
                                              long, VHAIGraphPathGoalModifierBase*, bool)
{
    // The route search ends at once, without a route.
    VHAutoPathRequest* const request =
        new VHAutoPathRequest(mNextRequestID++, player, start, goal, nullptr);
    request->mDone = true;
    return request;
}

void VHPathManager::CompleteAutoPath(VHAutoPathRequest*) {}
void VHPathManager::CancelAutoPathRequest(UReferenceCounter*) {}
void VHPathManager::CancelAutoPath(VHComplexUnit*) {}
void VHPathManager::CancelAutoPaths(VHComplexUnit*) {}

bool VHPathManager::FindPath(VHComplexUnit*, VHMap*, const U2DPoint<long>&, const U2DPoint<long>&,
                             const U2DRectangle<long>&, std::vector<U2DPoint<long>>&, long, long,
                             VHAIBoundedPathGoalModifierBase*, std::vector<U2DPoint<long>>*)
{
    return false;
}

bool VHPathManager::FindBoundedPath(VHComplexUnit*, VHMap*, long, const U2DPoint<long>&,
                                    const U2DPoint<long>&, std::vector<GE3DPoint>&, long, bool,
                                    bool* reached)
{
    if (reached != nullptr)
        *reached = false;
    return false;
}

bool VHPathManager::TryShortPath(VHComplexUnit*, VHMap*, long, const U2DPoint<long>&,
                                 U2DPoint<long>&)
{
    return false;
}

void VHPathManager::MergeWaypoints(std::vector<GE3DPoint>&, std::deque<VHComplexUnitWaypoint>&,
                                   bool)
{}

void VHPathManager::Update() {}

void VHPathManager::SetRegionUpdates(bool pending, bool)
{
    mRegionUpdatesPending = pending;
}

void VHPathManager::UpdateRegions() {}

void VHPathManager::Reset()
{
    mPendingPaths.clear();
    mNextRequestID = 0;
    mRegionUpdatesPending = false;
}

void VHPathManager::Clear()
{
    Reset();
}

void VHPathManager::FreePaths() {}
void VHPathManager::FreeMachines() {}
void VHPathManager::FreeRegions() {}
void VHPathManager::DumpOutOfSynch(std::FILE*) {}
