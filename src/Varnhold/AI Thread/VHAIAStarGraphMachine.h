// The route search over path sub-sectors: the same time-sliced best-first search as the tile
// machine, with sub-sectors for tiles. A sub-sector costs 1 within its sector, 10 to a sector in
// the same row or column and 14 to a diagonal one; the estimate is 10 times the Manhattan
// distance in sector coordinates. The result is read from its end (the sub-sector reached) back
// to the origin. Nodes come from one process-wide pool; the open and closed membership of a
// sub-sector is one byte per sub-sector id. Simulation thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "U2DPoint.h"
#include "VHCPASGFlags.h"

class AStarGraphableObjectBase;
class VHAIGraphPathGoalModifierBase;
class VHAIPathSubSector;
class VHComplexUnit;

struct VHAIAStarGraphNode
{
    AStarGraphableObjectBase* mObject;
    VHAIAStarGraphNode* mParent;
    VHAIAStarGraphNode* mNext;
    VHAIAStarGraphNode* mPrev;
    // The sub-sector's id.
    int64_t mID;
    uint64_t mTotal;
    uint64_t mCost;
    uint64_t mEstimate;
    // The sector coordinates of the sub-sector's sector.
    int64_t mX;
    int64_t mY;
};

constexpr uint8_t kVHAIAStarGraphOpen = 4;
constexpr uint8_t kVHAIAStarGraphClosed = 8;

class VHAIAStarGraphStorage
{
public:
    VHAIAStarGraphStorage() = default;
    virtual ~VHAIAStarGraphStorage();
    VHAIAStarGraphStorage(const VHAIAStarGraphStorage&) = delete;
    VHAIAStarGraphStorage& operator=(const VHAIAStarGraphStorage&) = delete;

    // Every node back to the pool, no result.
    virtual void ResetNodes();
    virtual void Virtual08(long) {}
    // Empties the sets and prepares one entry per sub-sector id (count = sub-sectors + 1).
    virtual void Init(long count);
    virtual void PrepareArrays(long count);

    // The pool shared by every graph storage.
    static VHAIAStarGraphNode* NewNode(const U2DPoint<long>& point,
                                       AStarGraphableObjectBase* object, int64_t id);
    static void ReleaseNode(VHAIAStarGraphNode* node);
    static void FreeNodePool();
    struct PoolCounters
    {
        uint64_t mAllocated = 0;
        uint64_t mPooled = 0;
        uint64_t mFree = 0;
        uint64_t mNewNodeCalls = 0;
        uint64_t mReused = 0;
    };
    static PoolCounters sPoolCounters;

    // Open nodes in ascending totals; a node goes before the nodes of its total already there.
    void AddOpen(VHAIAStarGraphNode* node);
    VHAIAStarGraphNode* RemoveBestOpen();
    void UpdateOpen(VHAIAStarGraphNode* node);
    VHAIAStarGraphNode* FindOpen(int64_t id) const;
    void AddClosed(VHAIAStarGraphNode* node);
    void RemoveClosed(VHAIAStarGraphNode* node);
    VHAIAStarGraphNode* FindClosed(int64_t id) const;
    // Unlinks the first node nearest to the point (Manhattan distance in sector coordinates).
    VHAIAStarGraphNode* RemoveNearestOpen(const U2DPoint<long>& point);
    VHAIAStarGraphNode* RemoveNearestClosed(const U2DPoint<long>& point);
    bool HasNoOpenNode() const { return mOpenHead == nullptr; }

    // The path from the result back through the parents; after the last node (0, 0), id 0 and
    // false.
    bool GetFirstPathNode(U2DPoint<long>& point, int64_t& id);
    bool GetNextPathNode(U2DPoint<long>& point, int64_t& id);

    VHAIAStarGraphNode* mClosedList = nullptr;
    VHAIAStarGraphNode* mOpenHead = nullptr;
    VHAIAStarGraphNode* mOpenTail = nullptr;
    VHAIAStarGraphNode* mResult = nullptr;
    VHAIAStarGraphNode* mPathCursor = nullptr;
    VHAIAStarGraphNode* mCurrent = nullptr;
    uint8_t* mFlags = nullptr;
    VHAIAStarGraphNode** mNodes = nullptr;
    int64_t mArraySize = 0;
    int64_t mPreviousArraySize = 0;

private:
    bool InArrays(int64_t id) const { return id >= 0 && id < mArraySize; }
    void UnlinkOpen(VHAIAStarGraphNode* node);
    VHAIAStarGraphNode* RemoveNearest(VHAIAStarGraphNode* head, const U2DPoint<long>& point,
                                      bool open);
    static void ReleaseChain(VHAIAStarGraphNode* node);
};

class VHAIAStarGraphMachineBase;

// The goal of a unit's route: which sub-sectors may be entered, what a step costs, when the
// search has arrived.
class VHAIAStarPathGraphGoal
{
public:
    VHAIAStarPathGraphGoal() = default;
    virtual ~VHAIAStarPathGraphGoal();
    VHAIAStarPathGraphGoal(const VHAIAStarPathGraphGoal&) = delete;
    VHAIAStarPathGraphGoal& operator=(const VHAIAStarPathGraphGoal&) = delete;

    virtual long Virtual04() { return 0; }
    virtual void Virtual08(long) {}
    virtual bool Prepare();
    virtual void Attach(VHAIAStarGraphStorage* storage, VHAIAStarGraphMachineBase* machine);

    // Releases the unit and the modifier, clears the flags, limits back to -1.
    void Reset();
    void SetUnit(VHComplexUnit* unit);
    void SetFlags(VHComplexUnit* unit);
    void SetModifier(VHAIGraphPathGoalModifierBase* modifier);
    void ReleaseModifier();

    static uint64_t Estimate(const U2DPoint<long>& a, const U2DPoint<long>& b);
    uint64_t GetStepCost(VHAIAStarGraphNode* node, VHAIPathSubSector* next);
    uint64_t GetDefaultStepCost(VHAIAStarGraphNode* node, VHAIPathSubSector* next) const;
    bool CanEnter(VHAIPathSubSector* next, VHAIPathSubSector* from);
    bool AcceptNeighbor(VHAIPathSubSector* next, VHAIPathSubSector* from);
    bool HasPassableLink(const VHAIPathSubSector* next, const VHAIPathSubSector* from) const;
    bool IsGoalNode(const VHAIAStarGraphNode* node) const;
    void SearchDone(VHAIAStarGraphMachineBase* machine);

    U2DPoint<long> mOriginPoint;
    U2DPoint<long> mTargetPoint;
    VHAIAStarGraphStorage* mStorage = nullptr;
    VHAIAStarGraphMachineBase* mMachine = nullptr;
    int64_t mPlayerIndex = 0;
    int64_t mRevLimit = -1;
    int64_t mMaxRevs = -1;
    int64_t mOriginID = 0;
    int64_t mTargetID = 0;
    uint8_t mNoPath = 0;
    uint8_t mAcceptNearest = 0;
    uint8_t mNearestTaken = 0;
    U2DPoint<long> mTargetSectorCopy;
    U2DPoint<long> mTargetSector;
    VHComplexUnit* mUnit = nullptr;                     // counted
    VHAIGraphPathGoalModifierBase* mModifier = nullptr; // counted
    VHAIPathSubSector* mOriginSubSector = nullptr;
    VHAIPathSubSector* mTargetSubSector = nullptr;
    VHCPASGFlags mFlags;
    int64_t mReserved = 0;
};

class VHAIAStarGraphMachineBase
{
public:
    virtual ~VHAIAStarGraphMachineBase() = default;

    virtual void Reset() {}
    virtual long GetMaxRevs() { return 0; }
    virtual void GetPath(std::vector<U2DPoint<long>>& points, std::vector<long>& ids) = 0;
    virtual void GetPath(std::vector<long>& ids) = 0;
    virtual long GetRevLimit() { return 0; }
    virtual void Run() = 0;
    virtual void SetMaxRevs(long) {}
    virtual void SetStart(const U2DPoint<long>& point, long id) = 0;
    virtual void SetRevLimit(long) {}
    virtual void CancelSearch() { mSearching = 0; }
    virtual void SetGoal(const U2DPoint<long>& point, long id) = 0;

    U2DPoint<long> mTarget;
    int64_t mKind = 0;
    uint64_t mRevs = 0;
    uint64_t mRuns = 0;
    int64_t mPassRevs = 0;
    int64_t mTargetID = 0;
    int64_t mArraySize = 0;
    uint8_t mSearching = 0;
};

// The route machine over the sub-sectors of the continent manager.
class VHAIAStarGraphMachine : public VHAIAStarGraphMachineBase, public VHAIAStarGraphStorage
{
public:
    // arraySize: the number of sub-sectors + 1 when the machine is made.
    explicit VHAIAStarGraphMachine(long arraySize)
    {
        VHAIAStarGraphMachineBase::mArraySize = arraySize;
    }
    ~VHAIAStarGraphMachine() override { ResetNodes(); }

    void Reset() override;
    long GetMaxRevs() override { return static_cast<long>(mGoal.mMaxRevs); }
    long GetRevLimit() override { return static_cast<long>(mGoal.mRevLimit); }
    void SetMaxRevs(long revs) override { mGoal.mMaxRevs = revs; }
    void SetRevLimit(long revs) override { mGoal.mRevLimit = revs; }
    // The unit's position: sector coordinates and sub-sector id.
    void SetGoal(const U2DPoint<long>& point, long id) override;
    // The destination.
    void SetStart(const U2DPoint<long>& point, long id) override;
    // Sets both ends from two sub-sectors, as the path manager does.
    void SetEnds(VHAIPathSubSector* origin, VHAIPathSubSector* target);
    void Run() override;
    void GetPath(std::vector<U2DPoint<long>>& points, std::vector<long>& ids) override;
    void GetPath(std::vector<long>& ids) override;

    VHAIAStarPathGraphGoal mGoal;

private:
    void AddNode(VHAIAStarGraphNode* parent, VHAIPathSubSector* next);
    void Expand();
    void Restart();
};
