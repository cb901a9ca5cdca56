// The path service through which units, groups, computer players and storms obtain paths. A
// unit's path is a coarse route over path sub-sectors (route waypoint goals), a short bounded path
// handed over at once and a tile search that runs a little on every tick until it ends; automatic
// route requests are answered with counted VHAutoPathRequest objects; bounded searches run to the
// end inside the caller. Besides it keeps a history of unit requests that finds stuck units and
// schedules continent rebuilds after walls change. Everything runs on the simulation thread; the
// queues keep their turn order and every time is game time from the simulation clock.
// gPathManager names the program's path service (null until the game installs one).
#pragma once

#include <cstdint>
#include <cstdio>
#include <deque>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "ESResult.h"
#include "GEGeometry.h"
#include "U2DPoint.h"
#include "UMemoryPool.h"
#include "UReferenceCounter.h"
#include "VHAIAStarGraphMachine.h"
#include "VHAIAStarMachine.h"

class VHAIAStarBoundedPathGoal;
class VHAIAStarBoundedStorage;
class VHAIAStarPathfindingGoal;
class VHAIBoundedPathGoalModifierBase;
class FSFile;
class VHAIGraphPathGoalModifierBase;
class VHComplexUnit;
class VHMap;
struct VHCPASGFlags;
struct VHComplexUnitWaypoint;

// The tile machine of unit searches and the bounded machine (VHAIAStarPathfindingGoal.h,
// VHAIAStarBoundedPathGoal.h).
typedef VHAIAStarMachine<VHAIAStarStorage, VHAIAStarPathfindingGoal, VHMap> VHAIAStarUnitMachine;
typedef VHAIAStarMachine<VHAIAStarBoundedStorage, VHAIAStarBoundedPathGoal, VHMap>
    VHAIAStarBoundedMachine;

// The number of sub-sector kinds whose permission bytes a route request carries.
constexpr unsigned long kVHAutoPathFlagCount = 17;
// The revs a queue may spend in one tick, and the largest per-pass limit a waiting search reaches.
constexpr int64_t kVHPathTickBudget = 32;
constexpr int64_t kVHPathPassLimit = 15;
// Idle machines kept for reuse.
constexpr uint64_t kVHMaxFreePathMachines = 35;
constexpr uint64_t kVHMaxFreeGraphMachines = 25;
// Machine kinds: land, water, the bounded machine.
constexpr int64_t kVHPathKindLand = 1;
constexpr int64_t kVHPathKindWater = 2;
constexpr int64_t kVHPathKindBounded = 4;
// A tile coordinate of a unit that is not placed.
constexpr long kVHUnplacedTile = -10000;

// An automatic route request: the creator holds the first reference, a queued route search a
// second; mRoute and mDone are filled when the route search ends.
class VHAutoPathRequest : public UReferenceCounter
{
public:
    VHAutoPathRequest(int64_t id, uint64_t player, const U2DPoint<long>& start,
                      const U2DPoint<long>& goal, const uint8_t* flags);

    // The centre tiles of the route's sub-sectors, from the start's sub-sector to the goal's.
    std::vector<U2DPoint<long>> mRoute;
    uint8_t mFlags[kVHAutoPathFlagCount] = {};
    U2DPoint<long> mStartTile;
    U2DPoint<long> mGoalTile;
    uint64_t mPlayer;
    int64_t mID;
    bool mDone;
};

// One waiting search. The unit and the request are counted references.
class VHPathManagerNode
{
public:
    VHPathManagerNode() = default;
    virtual ~VHPathManagerNode() { Clear(); }
    VHPathManagerNode(const VHPathManagerNode&) = delete;
    VHPathManagerNode& operator=(const VHPathManagerNode&) = delete;

    void SetUnit(VHComplexUnit* unit);
    void ReleaseUnit();
    void SetRequest(VHAutoPathRequest* request);
    void ReleaseRequest();
    // Drops both references and zeroes the node.
    void Clear();

    U2DPoint<long> mGoalTile;
    // The tile search of a unit path; the bounded machine for a short path.
    VHAIAStarMachineBase* mPathMachine = nullptr;
    VHAIAStarGraphMachine* mGraphMachine = nullptr;
    VHAutoPathRequest* mRequest = nullptr;
    VHComplexUnit* mUnit = nullptr;
    // 1 when queued, one more on every pass of Update.
    uint64_t mPasses = 0;
};

// A recent unit path request, newest at the front of the history.
struct VHPathHistoryEntry
{
    U2DPoint<long> mGoalTile;
    int64_t mUnitID = 0;
    uint64_t mTime = 0;
};

// A unit path to request again after a saved game is loaded.
struct VHPathManagerPending
{
    int64_t mUnitID = 0;
    U2DPoint<long> mGoalTile;
};

// A waiting tile search as a saved game keeps it: the queue node, the machine's counters, the
// goal's parameters and the tiles it treats as blocked, and the storage of the paused search.
struct VHPathSavedSearch
{
    int64_t mUnitID = 0;
    U2DPoint<long> mNodeGoalTile;
    uint64_t mPasses = 0;
    U2DPoint<long> mTarget;
    int64_t mKind = 0;
    uint64_t mRevs = 0;
    uint64_t mRuns = 0;
    int64_t mPassRevs = 0;
    uint8_t mCornerRule = 0;
    U2DPoint<long> mStartTile;
    U2DPoint<long> mGoalTile;
    int64_t mRevLimit = -1;
    int64_t mMaxRevs = -1;
    uint8_t mNoPath = 0;
    uint8_t mAcceptNearest = 0;
    uint8_t mNearestTaken = 0;
    std::vector<U2DPoint<long>> mBlockedTiles;
    std::vector<U2DPoint<long>> mUnitTiles;
    // The goal window (max y, min x, max x, min y), then the start window.
    int64_t mWindows[8] = {};
    U2DPoint<long> mRequestedGoal;
    float mPointOffsetX = 0.5f;
    float mPointOffsetY = 0.5f;
    uint16_t mContinent = 0;
    uint8_t mWideBlockers = 0;
    uint8_t mHumanOrTransport = 0;
    VHAIAStarStorageSnapshot mStorage;
};

// What a saved game keeps of the path service besides the units' own records: the waiting tile
// searches in queue order, the request history, the stuck-unit counts, the timers and the ids.
struct VHPathManagerSavedState
{
    std::vector<VHPathHistoryEntry> mHistory;
    std::vector<std::pair<int64_t, std::vector<std::pair<U2DPoint<long>, uint64_t>>>> mRegions;
    std::vector<VHPathSavedSearch> mSearches;
    uint64_t mNextHistoryPrune = 0;
    uint64_t mNextRegionPrune = 0;
    int64_t mNextRequestID = 0;
    uint64_t mRegionUpdateTime = 0;
    bool mRegionUpdatesPending = false;
};

// The goal tiles of one unit's repeated requests and how often each was counted.
struct VHPathTileLess
{
    bool operator()(const U2DPoint<long>& a, const U2DPoint<long>& b) const
    {
        return a.mY < b.mY || (a.mY == b.mY && a.mX < b.mX);
    }
};
using VHPathRegionCounts = std::map<U2DPoint<long>, uint64_t, VHPathTileLess>;

class VHPathManager
{
public:
    VHPathManager();
    virtual ~VHPathManager();
    VHPathManager(const VHPathManager&) = delete;
    VHPathManager& operator=(const VHPathManager&) = delete;

    // Unit paths. The operations that units call are virtual, so that tests can stand in a path
    // service of their own; RequestUnitPath goes through its overridable slot.
    virtual void RequestUnitPath(VHComplexUnit* unit, const U2DPoint<long>& start,
                                 const U2DPoint<long>& goal, bool runNow, long maxRevs,
                                 bool planRoute, VHAIGraphPathGoalModifierBase* modifier,
                                 bool spare);
    // True when the route search was queued, false when it ended inside the call.
    bool RequestGroupPath(VHComplexUnit* unit, const U2DPoint<long>& start,
                          const U2DPoint<long>& goal, uint64_t player, long kind, long maxRevs,
                          VHAIGraphPathGoalModifierBase* modifier, bool runNow);
    // The unit's waiting tile search, or null.
    VHPathManagerNode* FindPath(VHComplexUnit* unit);
    virtual bool IsPathDone(VHComplexUnit* unit);
    virtual bool HasAutoPath(VHComplexUnit* unit);
    // Whether a route search over the sub-sectors is under way (the map analysis then leaves its
    // sub-sectors as they are).
    bool HasRouteSearches() const { return !mAutoPaths.empty(); }
    // Sets goal to (0, 0); true when no tile search of the unit waits, else false and its goal.
    bool GetPathGoal(VHComplexUnit* unit, U2DPoint<long>& goal);
    // Withdraws the unit's queued tile search (and, when asked, its route search) unfinished.
    virtual void CancelPaths(VHComplexUnit* unit, bool alsoRoute);
    // Runs the unit's tile search to its end and hands it over now.
    virtual void CompletePath(VHComplexUnit* unit);
    // Through its overridable slot: the paths that a loaded saved game left pending. A saved
    // game that kept the path service's state (mSavedState) puts its waiting searches back as
    // they were instead, and the units' pending requests are dropped.
    void RequestPendingPaths(VHMap* map);

    // Saved games. Writing reads the waiting tile searches (route searches are not kept: none
    // waits between ticks, see CompleteAutoPaths); reading fills a state that RequestPendingPaths
    // puts back once the game's units stand, and refuses malformed data with keseBadData.
    ESResult SaveState(FSFile& file);
    void CaptureState(VHPathManagerSavedState& state);
    static ESResult WriteState(FSFile& file, const VHPathManagerSavedState& state);
    static ESResult LoadState(FSFile& file, VHPathManagerSavedState& state);
    // Runs every waiting route search to its end, front first, and hands each over: the
    // simulation calls it after a turn's orders and at the end of every tick, so that no route
    // search waits where a game may be saved.
    void CompleteAutoPaths();

    // Automatic routes; the caller owns the returned reference.
    VHAutoPathRequest* RequestPath(uint64_t player, const U2DPoint<long>& start,
                                   const U2DPoint<long>& goal, const VHCPASGFlags& flags, long kind,
                                   long maxRevs, VHAIGraphPathGoalModifierBase* modifier,
                                   bool runNow);
    virtual void CompleteAutoPath(VHAutoPathRequest* request);
    void CancelAutoPathRequest(UReferenceCounter* request);
    void CancelAutoPath(VHComplexUnit* unit);
    void CancelAutoPaths(VHComplexUnit* unit);

    // Synchronous bounded searches (each through its overridable slot).
    virtual bool FindPath(VHComplexUnit* unit, VHMap* map, const U2DPoint<long>& start,
                          const U2DPoint<long>& goal, const U2DRectangle<long>& rectangle,
                          std::vector<U2DPoint<long>>& path, long kind, long maxRevs,
                          VHAIBoundedPathGoalModifierBase* modifier,
                          std::vector<U2DPoint<long>>* explored);
    bool FindBoundedPath(VHComplexUnit* unit, VHMap* map, long kind, const U2DPoint<long>& start,
                         const U2DPoint<long>& goal, std::vector<GE3DPoint>& points, long range,
                         bool flag, bool* reached);
    // The short path handed over at once; true when it settled the unit's path. goal becomes the
    // tile the short path reached.
    bool TryShortPath(VHComplexUnit* unit, VHMap* map, long kind, const U2DPoint<long>& start,
                      U2DPoint<long>& goal);
    // The short path's rev cap for a Manhattan distance and the number of waiting tile searches.
    static long ShortPathRevs(long distance, long waiting);
    bool RunBoundedPath(VHAIAStarBoundedMachine* machine, VHComplexUnit* unit,
                        const U2DPoint<long>& start, const U2DPoint<long>& goal, long maxRevs);
    // Continues a fresh path in walking order with the waypoints beyond the last one it touches.
    void MergeWaypoints(std::vector<GE3DPoint>& points,
                        std::deque<VHComplexUnitWaypoint>& waypoints, bool spare);

    // Point lists (search order: element 0 is the path's end).
    bool TrimPath(VHComplexUnit* unit, std::vector<GE3DPoint>& points);
    void AppendWaypoints(VHComplexUnit* unit, std::vector<GE3DPoint>& points);
    static bool JoinPaths(const std::vector<GE3DPoint>& a, const std::vector<GE3DPoint>& b,
                          std::vector<GE3DPoint>* out, uint64_t k);

    // Life cycle and house-keeping.
    void Update();
    void SetRegionUpdates(bool pending, bool immediate);
    void UpdateRegions();
    void Reset();
    void Clear();
    void FreePaths();
    void FreeMachines();
    void FreeRegions();
    void DumpOutOfSynch(std::FILE* file);

    // The parts of a unit path (used by the request operations and by Update).
    VHPathManagerNode* NewNode();
    void ReleaseNode(VHPathManagerNode* node);
    VHAIAStarMachineBase* NewPathMachine(long kind, VHMap* map);
    void ReleasePathMachine(VHAIAStarMachineBase* machine);
    VHAIAStarGraphMachine* NewGraphMachine(long kind);
    void ReleaseGraphMachine(VHAIAStarGraphMachine* machine);
    VHAIAStarBoundedMachine* PrepareBoundedMachine(VHMap* map);
    void AddHistory(VHComplexUnit* unit, const U2DPoint<long>& goal);
    void FinishPath(VHPathManagerNode* node);
    void FinishFoundPath(VHPathManagerNode* node);
    void FinishFailedPath(VHPathManagerNode* node);
    void FinishGraphPath(VHPathManagerNode* node);
    void StartGraphPath(VHComplexUnit* unit, const U2DPoint<long>& start,
                        const U2DPoint<long>& goal, bool* busy, uint64_t player,
                        VHAutoPathRequest* request, long kind, long maxRevs,
                        VHAIGraphPathGoalModifierBase* modifier, bool runNow);
    void RequestUnitPaths(VHComplexUnit* unit, VHAutoPathRequest* request,
                          VHAIAStarGraphMachine* machine);
    void SetGraphRevs(VHAIAStarGraphMachine* machine, const U2DPoint<long>& start,
                      const U2DPoint<long>& goal);
    void SetPathRevs(VHAIAStarMachineBase* machine, VHComplexUnit* unit,
                     const U2DPoint<long>& start, const U2DPoint<long>& goal);
    void PruneHistory(uint64_t now);
    void PruneRegions();

    // The default bodies of the overridable operations.
    static void RequestUnitPathBody(VHPathManager* manager, VHComplexUnit* unit,
                                    const U2DPoint<long>& start, const U2DPoint<long>& goal,
                                    bool runNow, long maxRevs, bool planRoute,
                                    VHAIGraphPathGoalModifierBase* modifier, bool spare);
    static void RequestPendingPathsBody(VHPathManager* manager, VHMap* map);
    static bool FindPathBody(VHPathManager* manager, VHComplexUnit* unit, VHMap* map,
                             const U2DPoint<long>& start, const U2DPoint<long>& goal,
                             const U2DRectangle<long>& rectangle, std::vector<U2DPoint<long>>& path,
                             long kind, long maxRevs, VHAIBoundedPathGoalModifierBase* modifier,
                             std::vector<U2DPoint<long>>* explored);
    static bool FindBoundedPathBody(VHPathManager* manager, VHComplexUnit* unit, VHMap* map,
                                    long kind, const U2DPoint<long>& start,
                                    const U2DPoint<long>& goal, std::vector<GE3DPoint>& points,
                                    long range, bool flag, bool* reached);
    static bool TryShortPathBody(VHPathManager* manager, VHComplexUnit* unit, VHMap* map, long kind,
                                 const U2DPoint<long>& start, U2DPoint<long>& goal);
    static void FinishFailedPathBody(VHPathManager* manager, VHPathManagerNode* node);
    static VHAIAStarMachineBase* NewPathMachineBody(VHPathManager* manager, long kind, VHMap* map);

    UMemoryPool<VHPathManagerNode> mNodePool;
    std::map<int64_t, std::unique_ptr<VHPathRegionCounts>> mRegions;
    std::deque<VHPathHistoryEntry> mHistory;
    std::deque<VHPathManagerNode*> mPaths;
    std::deque<VHPathManagerNode*> mAutoPaths;
    std::deque<VHAIAStarUnitMachine*> mFreePathMachines;
    std::deque<VHAIAStarGraphMachine*> mFreeGraphMachines;
    std::vector<VHPathManagerPending> mPendingPaths;
    // The state a loaded saved game kept, until RequestPendingPaths puts it back.
    std::unique_ptr<VHPathManagerSavedState> mSavedState;
    VHAIAStarBoundedMachine* mBoundedMachine = nullptr;
    uint64_t mNextHistoryPrune = 0;
    uint64_t mNextRegionPrune = 0;
    int64_t mNextRequestID = 0;
    uint64_t mRegionUpdateTime = 0;
    bool mRegionUpdatesPending = false;

private:
    // Takes the first waiting route search of the request (or, without one, of the unit) out of
    // its queue, so that a hand-over that calls into the unit cannot change the queue under it;
    // null when none waits. Finishing runs it to the end and hands it over; dropping releases it.
    VHPathManagerNode* TakeAutoPath(const UReferenceCounter* request, const VHComplexUnit* unit);
    void FinishAutoPath(VHPathManagerNode* node);
    // The saved state back into the manager; searches of units that are gone are passed over.
    void RestoreSavedState(VHMap* map);
    void DropAutoPath(VHPathManagerNode* node);
    // Runs the front searches of a queue within the tick's budget.
    void UpdateQueue(std::deque<VHPathManagerNode*>& queue, bool graph);
    // Lifts the per-pass limit and runs a machine to the end.
    static void RunToEnd(VHAIAStarMachineBase* machine);
    static void RunToEnd(VHAIAStarGraphMachine* machine);
};

inline VHPathManager* gPathManager = nullptr;

// The tile of a float point, and a tile moved onto the map (its closest tile when it has none).
U2DPoint<long> VHPathTileOf(const GE3DPoint& point);
U2DPoint<long> VHMoveOntoMap(const VHMap* map, const U2DPoint<long>& tile);
