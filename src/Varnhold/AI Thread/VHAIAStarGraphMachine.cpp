/*
 * Finds a path over a graph of map sub-sectors with an A* search that can be spread over several
 * calls. Run seeds the open list with the origin; Expand then takes the node with the lowest
 * total, asks the goal which neighbours may be entered and at what cost, and files them through
 * AddNode. Two arrays indexed by sub-sector id mirror the open and closed lists for quick lookup.
 * If the search ends without a path, Restart picks a near explored node as the result. Nodes come
 * from one free chain shared by the storages, and GetPath follows the parents from the result.
 */
#include "VHAIAStarGraphMachine.h"

#include <cstring>

#include "VHAIGraphPathGoalModifier.h"
#include "VHAIPathSector.h"
#include "VHComplexUnit.h"
#include "VHUnitClass.h"

namespace {

// The pool of free graph nodes, chained through mNext; never shrinks during play.
VHAIAStarGraphNode* gFreeGraphNodes = nullptr;

U2DPoint<long> SectorOf(const VHAIPathSubSector* subSector)
{
    return subSector != nullptr && subSector->mSector != nullptr
               ? U2DPoint<long>(static_cast<long>(subSector->mSector->mSectorX),
                                static_cast<long>(subSector->mSector->mSectorY))
               : U2DPoint<long>();
}

// Null for a node without an object or with one of another type; such a node has no neighbours to
// expand, and its step cost falls back on its own coordinates.
VHAIPathSubSector* SubSectorOf(const VHAIAStarGraphNode* node)
{
    return node != nullptr ? dynamic_cast<VHAIPathSubSector*>(node->mObject) : nullptr;
}

// From (2, 3) to (5, 1) this gives 3 + 2 = 5.
uint64_t Manhattan(int64_t x, int64_t y, const U2DPoint<long>& to)
{
    const int64_t dx = x - to.mX;
    const int64_t dy = y - to.mY;
    return static_cast<uint64_t>(dx < 0 ? -dx : dx) + static_cast<uint64_t>(dy < 0 ? -dy : dy);
}

bool WithinOneSector(int64_t x, int64_t y, const U2DPoint<long>& to)
{
    const int64_t dx = x - to.mX;
    const int64_t dy = y - to.mY;
    return dx >= -1 && dx <= 1 && dy >= -1 && dy <= 1;
}

} // namespace

VHAIAStarGraphStorage::PoolCounters VHAIAStarGraphStorage::sPoolCounters;

VHAIAStarGraphStorage::~VHAIAStarGraphStorage()
{
    // Must come before the arrays are deleted, because ResetNodes still reads mNodes to decide who
    // releases the result.
    ResetNodes();
    delete[] mFlags;
    delete[] mNodes;
}

// Takes a node from the free chain if there is one and allocates otherwise. Every field is
// overwritten by position, so a reused node carries no old links or costs; the initialiser has to
// follow the field order of VHAIAStarGraphNode.
VHAIAStarGraphNode* VHAIAStarGraphStorage::NewNode(const U2DPoint<long>& point,
                                                   AStarGraphableObjectBase* object, int64_t id)
{
    ++sPoolCounters.mNewNodeCalls;
    VHAIAStarGraphNode* node = nullptr;
    if (gFreeGraphNodes != nullptr) {
        node = gFreeGraphNodes;
        gFreeGraphNodes = node->mNext;
        --sPoolCounters.mFree;
        ++sPoolCounters.mReused;
    } else {
        node = new VHAIAStarGraphNode;
        ++sPoolCounters.mAllocated;
        ++sPoolCounters.mPooled;
    }
    *node = VHAIAStarGraphNode{object, nullptr, nullptr, nullptr, id, 0, 0, 0, point.mX, point.mY};
    return node;
}

// The node must already be out of its list, because mNext now links the free chain.
void VHAIAStarGraphStorage::ReleaseNode(VHAIAStarGraphNode* node)
{
    if (node == nullptr)
        return;
    node->mNext = gFreeGraphNodes;
    gFreeGraphNodes = node;
    ++sPoolCounters.mFree;
}

// Deletes only the idle nodes; those still held by a storage are not on this chain.
void VHAIAStarGraphStorage::FreeNodePool()
{
    while (gFreeGraphNodes != nullptr) {
        VHAIAStarGraphNode* const next = gFreeGraphNodes->mNext;
        delete gFreeGraphNodes;
        gFreeGraphNodes = next;
    }
    sPoolCounters = PoolCounters();
}

void VHAIAStarGraphStorage::ReleaseChain(VHAIAStarGraphNode* node)
{
    while (node != nullptr) {
        // Read before the release, which overwrites mNext.
        VHAIAStarGraphNode* const next = node->mNext;
        ReleaseNode(node);
        node = next;
    }
}

// Gives the nodes back to the pool and empties both lists. A result that still fills its slot in
// mNodes is left to the chain release below, since releasing it twice would tie the free chain
// into a loop.
void VHAIAStarGraphStorage::ResetNodes()
{
    // The result node has left both sets; it goes back on its own.
    if (mResult != nullptr && !(InArrays(mResult->mID) && mNodes[mResult->mID] == mResult))
        ReleaseNode(mResult);
    ReleaseChain(mOpenHead);
    ReleaseChain(mClosedList);
    mOpenHead = mOpenTail = mClosedList = nullptr;
    mResult = mPathCursor = mCurrent = nullptr;
    if (mFlags != nullptr)
        std::memset(mFlags, 0, static_cast<size_t>(mArraySize));
    if (mNodes != nullptr)
        std::memset(mNodes, 0, static_cast<size_t>(mArraySize) * sizeof(VHAIAStarGraphNode*));
}

void VHAIAStarGraphStorage::Init(long count)
{
    ResetNodes();
    PrepareArrays(count);
}

// Keeps the arrays when the size is unchanged and treats a count below 1 as 1. Both are cleared
// here as well as in ResetNodes, because newly allocated arrays hold no defined values.
void VHAIAStarGraphStorage::PrepareArrays(long count)
{
    if (count < 1)
        count = 1;
    if (mFlags == nullptr || count != mPreviousArraySize) {
        delete[] mFlags;
        delete[] mNodes;
        mFlags = new uint8_t[static_cast<size_t>(count)];
        mNodes = new VHAIAStarGraphNode*[static_cast<size_t>(count)];
        mPreviousArraySize = count;
    }
    mArraySize = count;
    std::memset(mFlags, 0, static_cast<size_t>(count));
    std::memset(mNodes, 0, static_cast<size_t>(count) * sizeof(VHAIAStarGraphNode*));
}

// Keeps the list in rising order of mTotal, so the head is the best node. The strict comparison
// puts a newcomer in front of its equals: a 30 added to 20, 30, 30 lands right after the 20, and
// the latest of equal nodes is expanded first.
void VHAIAStarGraphStorage::AddOpen(VHAIAStarGraphNode* node)
{
    VHAIAStarGraphNode* after = nullptr;
    VHAIAStarGraphNode* before = mOpenHead;
    while (before != nullptr && before->mTotal < node->mTotal) {
        after = before;
        before = before->mNext;
    }
    node->mPrev = after;
    node->mNext = before;
    if (after != nullptr)
        after->mNext = node;
    else
        mOpenHead = node;
    if (before != nullptr)
        before->mPrev = node;
    else
        mOpenTail = node;
    if (InArrays(node->mID)) {
        mFlags[node->mID] |= kVHAIAStarGraphOpen;
        mNodes[node->mID] = node;
    }
}

// An id has one slot in mNodes for both sets, and the flags tell which set it is in. The slot is
// emptied only if it still holds this very node, so another node filed under the same id is not
// lost.
void VHAIAStarGraphStorage::UnlinkOpen(VHAIAStarGraphNode* node)
{
    if (node->mPrev != nullptr)
        node->mPrev->mNext = node->mNext;
    else
        mOpenHead = node->mNext;
    if (node->mNext != nullptr)
        node->mNext->mPrev = node->mPrev;
    else
        mOpenTail = node->mPrev;
    node->mNext = node->mPrev = nullptr;
    if (InArrays(node->mID)) {
        mFlags[node->mID] &= static_cast<uint8_t>(~kVHAIAStarGraphOpen);
        if (mNodes[node->mID] == node)
            mNodes[node->mID] = nullptr;
    }
}

VHAIAStarGraphNode* VHAIAStarGraphStorage::RemoveBestOpen()
{
    VHAIAStarGraphNode* const node = mOpenHead;
    if (node != nullptr)
        UnlinkOpen(node);
    return node;
}

// To be called after mTotal has changed: the node is taken out and sorted in again, as the list
// does not reorder itself.
void VHAIAStarGraphStorage::UpdateOpen(VHAIAStarGraphNode* node)
{
    UnlinkOpen(node);
    AddOpen(node);
}

VHAIAStarGraphNode* VHAIAStarGraphStorage::FindOpen(int64_t id) const
{
    return InArrays(id) && (mFlags[id] & kVHAIAStarGraphOpen) != 0 ? mNodes[id] : nullptr;
}

VHAIAStarGraphNode* VHAIAStarGraphStorage::FindClosed(int64_t id) const
{
    return InArrays(id) && (mFlags[id] & kVHAIAStarGraphClosed) != 0 ? mNodes[id] : nullptr;
}

// New nodes go to the head, so the closed list runs from the latest closed to the earliest and is
// not sorted by total.
void VHAIAStarGraphStorage::AddClosed(VHAIAStarGraphNode* node)
{
    node->mPrev = nullptr;
    node->mNext = mClosedList;
    if (mClosedList != nullptr)
        mClosedList->mPrev = node;
    mClosedList = node;
    if (InArrays(node->mID)) {
        mFlags[node->mID] |= kVHAIAStarGraphClosed;
        mNodes[node->mID] = node;
    }
}

void VHAIAStarGraphStorage::RemoveClosed(VHAIAStarGraphNode* node)
{
    if (node->mPrev != nullptr)
        node->mPrev->mNext = node->mNext;
    else
        mClosedList = node->mNext;
    if (node->mNext != nullptr)
        node->mNext->mPrev = node->mPrev;
    node->mNext = node->mPrev = nullptr;
    if (InArrays(node->mID)) {
        mFlags[node->mID] &= static_cast<uint8_t>(~kVHAIAStarGraphClosed);
        if (mNodes[node->mID] == node)
            mNodes[node->mID] = nullptr;
    }
}

// The first of equally near nodes wins: in the open list that is the one with the lowest total, in
// the closed list the one closed last. The caller owns the node afterwards and must file it again
// or keep it as the result.
VHAIAStarGraphNode* VHAIAStarGraphStorage::RemoveNearest(VHAIAStarGraphNode* head,
                                                         const U2DPoint<long>& point, bool open)
{
    VHAIAStarGraphNode* best = nullptr;
    uint64_t bestDistance = 0;
    for (VHAIAStarGraphNode* node = head; node != nullptr; node = node->mNext) {
        const uint64_t distance = Manhattan(node->mX, node->mY, point);
        if (best == nullptr || distance < bestDistance) {
            best = node;
            bestDistance = distance;
        }
    }
    if (best != nullptr) {
        if (open)
            UnlinkOpen(best);
        else
            RemoveClosed(best);
    }
    return best;
}

VHAIAStarGraphNode* VHAIAStarGraphStorage::RemoveNearestOpen(const U2DPoint<long>& point)
{
    return RemoveNearest(mOpenHead, point, true);
}

VHAIAStarGraphNode* VHAIAStarGraphStorage::RemoveNearestClosed(const U2DPoint<long>& point)
{
    return RemoveNearest(mClosedList, point, false);
}

// Starts the walk at the result, the far end of the search, and moves towards the origin. The
// cursor belongs to the storage, so only one walk can be under way at a time. Without a result it
// answers false and id 0.
bool VHAIAStarGraphStorage::GetFirstPathNode(U2DPoint<long>& point, int64_t& id)
{
    mPathCursor = mResult;
    return GetNextPathNode(point, id);
}

bool VHAIAStarGraphStorage::GetNextPathNode(U2DPoint<long>& point, int64_t& id)
{
    if (mPathCursor == nullptr) {
        point = U2DPoint<long>();
        id = 0;
        return false;
    }
    point = U2DPoint<long>(static_cast<long>(mPathCursor->mX), static_cast<long>(mPathCursor->mY));
    id = mPathCursor->mID;
    mPathCursor = mPathCursor->mParent;
    return true;
}

// Asks for the default cost and not for GetStepCost, which would call this modifier again without
// end. CanEnter goes to AcceptNeighbor for the same reason.
uint64_t VHAIGraphPathGoalModifierBase::GetCost(VHAIAStarGraphNode* node, VHAIPathSubSector* next)
{
    return mGoal != nullptr ? mGoal->GetDefaultStepCost(node, next) : 0;
}

bool VHAIGraphPathGoalModifierBase::CanEnter(VHAIPathSubSector* next, VHAIPathSubSector* from)
{
    return mGoal != nullptr && mGoal->AcceptNeighbor(next, from);
}

VHAIAStarPathGraphGoal::~VHAIAStarPathGraphGoal()
{
    Reset();
}

void VHAIAStarPathGraphGoal::Attach(VHAIAStarGraphStorage* storage,
                                    VHAIAStarGraphMachineBase* machine)
{
    mStorage = storage;
    mMachine = machine;
}

// With a unit set, its class refreshes the terrain flags for each new search; without one, the
// flags set earlier stay in force. mTargetSector serves the adjacency test in IsGoalNode, while
// SearchDone measures against mTargetPoint.
bool VHAIAStarPathGraphGoal::Prepare()
{
    if (mUnit != nullptr)
        SetFlags(mUnit);
    mTargetSector = SectorOf(mTargetSubSector);
    return true;
}

// Drops the references to unit and modifier and lifts both limits (-1 means no limit). The two
// ends of the search and mAcceptNearest keep their values.
void VHAIAStarPathGraphGoal::Reset()
{
    SetUnit(nullptr);
    ReleaseModifier();
    mFlags = VHCPASGFlags();
    mRevLimit = -1;
    mMaxRevs = -1;
}

void VHAIAStarPathGraphGoal::SetUnit(VHComplexUnit* unit)
{
    // Without this test, setting the same unit again could release its last reference before
    // taking a new one.
    if (unit == mUnit)
        return;
    if (mUnit != nullptr)
        mUnit->Release();
    mUnit = unit;
    if (unit != nullptr)
        unit->Reference();
}

void VHAIAStarPathGraphGoal::SetFlags(VHComplexUnit* unit)
{
    if (unit != nullptr && unit->GetUnitClass() != nullptr)
        unit->GetUnitClass()->GetTerrainFlags(unit, mFlags);
}

void VHAIAStarPathGraphGoal::SetModifier(VHAIGraphPathGoalModifierBase* modifier)
{
    ReleaseModifier();
    mModifier = modifier;
    if (modifier != nullptr) {
        modifier->Reference();
        // A modifier knows one goal at a time; attaching it to another goal redirects its default
        // answers there.
        modifier->mGoal = this;
    }
}

void VHAIAStarPathGraphGoal::ReleaseModifier()
{
    if (mModifier != nullptr)
        mModifier->Dereference();
    mModifier = nullptr;
}

// Ten per sector, the price of a straight step. A diagonal neighbour is estimated at 20 but costs
// 14 by default, so a closed node may later be reached more cheaply; AddNode allows for that.
uint64_t VHAIAStarPathGraphGoal::Estimate(const U2DPoint<long>& a, const U2DPoint<long>& b)
{
    return 10 * Manhattan(a.mX, a.mY, b);
}

uint64_t VHAIAStarPathGraphGoal::GetStepCost(VHAIAStarGraphNode* node, VHAIPathSubSector* next)
{
    return mModifier != nullptr ? mModifier->GetCost(node, next) : GetDefaultStepCost(node, next);
}

// Moving within one sector costs 1, along a row or column 10, and diagonally 14: (3, 4) to (4, 4)
// is 10, (3, 4) to (4, 5) is 14.
uint64_t VHAIAStarPathGraphGoal::GetDefaultStepCost(VHAIAStarGraphNode* node,
                                                    VHAIPathSubSector* next) const
{
    const VHAIPathSubSector* const from = SubSectorOf(node);
    if (from != nullptr && next != nullptr && from->mSector == next->mSector)
        return 1;
    const U2DPoint<long> a =
        from != nullptr ? SectorOf(from)
                        : U2DPoint<long>(static_cast<long>(node->mX), static_cast<long>(node->mY));
    const U2DPoint<long> b = SectorOf(next);
    return a.mX == b.mX || a.mY == b.mY ? 10 : 14;
}

bool VHAIAStarPathGraphGoal::CanEnter(VHAIPathSubSector* next, VHAIPathSubSector* from)
{
    return mModifier != nullptr ? mModifier->CanEnter(next, from) : AcceptNeighbor(next, from);
}

// The kind of the sub-sector decides first; kind 14, when the flags refuse it, may still be opened
// for the player by IsPassable. Links are looked at only after that and can only narrow the
// answer. Without a from, or without links, the kind alone counts.
bool VHAIAStarPathGraphGoal::AcceptNeighbor(VHAIPathSubSector* next, VHAIPathSubSector* from)
{
    if (next == nullptr)
        return false;
    bool enterable = mFlags.MayEnter(next->mKind);
    if (!enterable && next->mKind == 14)
        enterable = next->IsPassable(static_cast<long>(mPlayerIndex));
    if (enterable && from != nullptr && !next->mLinks.empty())
        return HasPassableLink(next, from);
    return enterable;
}

// No link towards from means nothing stands in the way. Otherwise one usable link is enough, and
// either of its two sides can make it usable: the first by MayEnter, the second only by a flag of
// exactly 1.
bool VHAIAStarPathGraphGoal::HasPassableLink(const VHAIPathSubSector* next,
                                             const VHAIPathSubSector* from) const
{
    std::vector<VHAIPathSubSector::Link> links;
    next->GetLinks(from->mID, links);
    if (links.empty())
        return true;
    for (size_t i = links.size(); i-- > 0;) {
        if ((links[i].first != nullptr && mFlags.MayEnter(links[i].first->mKind)) ||
            (links[i].second != nullptr && mFlags.Get(links[i].second->mKind) == 1))
            return true;
    }
    return false;
}

// A null node counts as the goal, which is how the loop in Expand ends once the open list is
// empty. If the target's kind may not be entered, a neighbour of it also ends the search: with the
// target in sector (5, 5), a linked node in (4, 5) will do. The cheap distance test spares most
// nodes the neighbour lookup.
bool VHAIAStarPathGraphGoal::IsGoalNode(const VHAIAStarGraphNode* node) const
{
    const VHAIPathSubSector* const subSector = SubSectorOf(node);
    if (node == nullptr || subSector == mTargetSubSector)
        return true;
    if (subSector != nullptr && mTargetSubSector != nullptr &&
        WithinOneSector(node->mX, node->mY, mTargetSector) &&
        subSector->HasNeighbor(mTargetSubSector))
        return !mFlags.MayEnter(mTargetSubSector->mKind);
    return false;
}

// Settles mNoPath when the search stops. Ending within one sector of the target clears it, and
// running out of nodes sets it. If the id reached is not the target's, the step budget has the
// last word: at 40 steps of 100 mNoPath stays 0, at 100 it becomes 1.
void VHAIAStarPathGraphGoal::SearchDone(VHAIAStarGraphMachineBase* machine)
{
    const VHAIAStarGraphNode* const current = mStorage != nullptr ? mStorage->mCurrent : nullptr;
    bool complete = false;
    if (current != nullptr && WithinOneSector(current->mX, current->mY, mTargetPoint)) {
        mNoPath = 0;
        mNearestTaken = mAcceptNearest;
        complete = current->mID == mTargetID;
    } else if (current == nullptr && mStorage != nullptr && mStorage->HasNoOpenNode()) {
        mNoPath = 1;
        mNearestTaken = mAcceptNearest;
    }
    if (mNoPath == 0 && !complete)
        mNoPath = static_cast<int64_t>(machine->mRevs) >= machine->GetMaxRevs() ? 1 : 0;
}

void VHAIAStarGraphMachine::Reset()
{
    ResetNodes();
    mSearching = 0;
    mGoal.Reset();
}

// Fills the origin, where the search begins, while SetStart fills the target it looks for. As the
// parents lead from the result back to the origin, GetPath therefore lists the tiles from start to
// goal without reversing them.
void VHAIAStarGraphMachine::SetGoal(const U2DPoint<long>& point, long id)
{
    mGoal.mOriginPoint = point;
    mGoal.mOriginID = id;
}

void VHAIAStarGraphMachine::SetStart(const U2DPoint<long>& point, long id)
{
    mGoal.mTargetPoint = point;
    mGoal.mTargetID = id;
}

void VHAIAStarGraphMachine::SetEnds(VHAIPathSubSector* origin, VHAIPathSubSector* target)
{
    SetGoal(SectorOf(origin), origin != nullptr ? origin->mID : 0);
    SetStart(SectorOf(target), target != nullptr ? target->mID : 0);
    mGoal.mOriginSubSector = origin;
    mGoal.mTargetSubSector = target;
    mGoal.mTargetSectorCopy = SectorOf(target);
    mTarget = SectorOf(target);
    mTargetID = target != nullptr ? target->mID : 0;
}

// Begins a new search when none is pending, otherwise carries on with the paused one, whose lists
// are left as they are. A new search releases the nodes of the last result, so its path has to be
// read before.
void VHAIAStarGraphMachine::Run()
{
    if (mSearching == 0) {
        mRevs = mRuns = 0;
        Init(static_cast<long>(VHAIAStarGraphMachineBase::mArraySize));
        // Cleared before Expand, which takes a value of 1 as the order to call Restart.
        mGoal.mNoPath = 0;
        mGoal.mNearestTaken = 0;
        mGoal.Attach(this, this);
        mGoal.Prepare();
        mTarget = mGoal.mTargetPoint;
        mTargetID = mGoal.mTargetSubSector != nullptr ? mGoal.mTargetSubSector->mID : 0;
        VHAIPathSubSector* const origin = mGoal.mOriginSubSector;
        VHAIAStarGraphNode* const node =
            NewNode(mGoal.mOriginPoint, origin, origin != nullptr ? origin->mID : -1);
        node->mEstimate = VHAIAStarPathGraphGoal::Estimate(mGoal.mOriginPoint, mTarget);
        node->mTotal = node->mEstimate;
        AddOpen(node);
    }
    Expand();
}

// Files next under parent if that is cheaper than what is known; at equal cost the earlier parent
// stays. With a parent cost of 20 and a step of 14, an open node at cost 40 and estimate 30 falls
// from total 70 to 64 and moves forward in the list.
void VHAIAStarGraphMachine::AddNode(VHAIAStarGraphNode* parent, VHAIPathSubSector* next)
{
    const uint64_t cost = parent->mCost + mGoal.GetStepCost(parent, next);
    VHAIAStarGraphNode* const open = FindOpen(next->mID);
    if (open != nullptr && open->mCost <= cost)
        return;
    VHAIAStarGraphNode* const closed = FindClosed(next->mID);
    if (closed != nullptr) {
        if (closed->mCost <= cost)
            return;
        // Unlinked before it is released, because the release overwrites the link that
        // RemoveClosed needs.
        RemoveClosed(closed);
        ReleaseNode(closed);
    }
    if (open != nullptr) {
        open->mCost = cost;
        open->mParent = parent;
        const uint64_t total = cost + open->mEstimate;
        if (total != open->mTotal) {
            open->mTotal = total;
            UpdateOpen(open);
        }
        return;
    }
    VHAIAStarGraphNode* const node = NewNode(SectorOf(next), next, next->mID);
    node->mParent = parent;
    node->mCost = cost;
    node->mEstimate = VHAIAStarPathGraphGoal::Estimate(SectorOf(next), mTarget);
    node->mTotal = cost + node->mEstimate;
    AddOpen(node);
}

// Takes nodes until the goal is met or a limit stops it. mPassRevs counts within this call and
// mRevs over the whole search. The pass limit is tested before its counter rises, so a limit of 2
// expands three nodes per call; a total limit of 3 stops after the third node.
void VHAIAStarGraphMachine::Expand()
{
    ++mRuns;
    mPassRevs = 0;
    ++mRevs;
    bool closedCurrent = false;
    for (;;) {
        closedCurrent = false;
        VHAIAStarGraphNode* const node = RemoveBestOpen();
        mCurrent = node;
        if (mGoal.IsGoalNode(node)) {
            mSearching = 0;
            mGoal.SearchDone(this);
            break;
        }
        VHAIPathSubSector* const subSector = SubSectorOf(node);
        if (subSector != nullptr) {
            // Runs from last to first; as AddOpen puts the newest of equals in front, newly added
            // neighbours with equal totals are expanded in index order.
            for (size_t i = subSector->mNeighbors.size(); i-- > 0;) {
                VHAIPathSubSector* const next = subSector->mNeighbors[i];
                if (next != nullptr && mGoal.CanEnter(next, subSector))
                    AddNode(node, next);
            }
        }
        // The node cannot be null here, since IsGoalNode has already ended the loop for that case.
        AddClosed(node);
        closedCurrent = true;
        if (mGoal.mRevLimit != -1 && mPassRevs >= mGoal.mRevLimit) {
            mSearching = 1;
            break;
        }
        if (mGoal.mMaxRevs != -1 && static_cast<int64_t>(mRevs) >= mGoal.mMaxRevs) {
            mSearching = 0;
            mGoal.SearchDone(this);
            break;
        }
        ++mPassRevs;
        ++mRevs;
    }
    VHAIAStarGraphNode* const current = mCurrent;
    mCurrent = nullptr;
    // Without a path, the current node is closed first so that Restart can choose it too. On
    // success it is taken out of the closed list, because ResetNodes releases the result on its
    // own. A paused search goes through neither branch and leaves its last node closed.
    if (mGoal.mNoPath == 1) {
        if (current != nullptr && !closedCurrent)
            AddClosed(current);
        Restart();
    } else if (mSearching == 0 && current != nullptr) {
        if (closedCurrent)
            RemoveClosed(current);
        mCurrent = current;
        mResult = current;
    }
}

// Starts no new search: it turns the explored node nearest the target into the result. The nearest
// of each list is taken out, the lower total wins and the open one wins a tie; with 40 closed and
// 50 open, the closed node is kept and the other goes back into its list.
void VHAIAStarGraphMachine::Restart()
{
    mResult = nullptr;
    VHAIAStarGraphNode* const open = RemoveNearestOpen(mTarget);
    VHAIAStarGraphNode* const closed = RemoveNearestClosed(mTarget);
    VHAIAStarGraphNode* winner = nullptr;
    if (open != nullptr && closed != nullptr) {
        if (closed->mTotal < open->mTotal) {
            winner = closed;
            AddOpen(open);
        } else {
            winner = open;
            AddClosed(closed);
        }
    } else {
        winner = open != nullptr ? open : closed;
    }
    if (winner == nullptr) {
        // With both lists empty the path is just the origin; id -1 is no array index, so the node
        // never takes a slot.
        winner = NewNode(mGoal.mOriginPoint, mGoal.mOriginSubSector, -1);
        winner->mEstimate = 1;
        winner->mTotal = 1;
    } else {
        // The machine's target moves to the node reached, so it tells where the path really ends;
        // the goal keeps the target asked for, and Run copies it again for the next search.
        mTarget = U2DPoint<long>(static_cast<long>(winner->mX), static_cast<long>(winner->mY));
        mTargetID = winner->mID;
    }
    mCurrent = winner;
    mResult = winner;
    mSearching = 0;
}

// Appends to both lists in step, so equal positions belong to the same node if they had equal
// lengths before. Without a result nothing is added.
void VHAIAStarGraphMachine::GetPath(std::vector<U2DPoint<long>>& points, std::vector<long>& ids)
{
    for (const VHAIAStarGraphNode* node = mResult; node != nullptr; node = node->mParent) {
        points.push_back(U2DPoint<long>(static_cast<long>(node->mX), static_cast<long>(node->mY)));
        ids.push_back(static_cast<long>(node->mID));
    }
}

void VHAIAStarGraphMachine::GetPath(std::vector<long>& ids)
{
    for (const VHAIAStarGraphNode* node = mResult; node != nullptr; node = node->mParent)
        ids.push_back(static_cast<long>(node->mID));
}
