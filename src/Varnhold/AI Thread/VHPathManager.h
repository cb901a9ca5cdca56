// The path service through which units, groups, computer players and storms obtain paths: unit
// tile searches run a little on every tick, automatic route requests over path sub-sectors, and
// bounded searches that run to the end inside the caller. The operations are declared here with
// their final form; until the path service is built every answer is "nothing waits": no search is
// queued, a route request ends at once without a route and a synchronous search finds nothing.
// gPathManager is null until the path service exists.
#pragma once

#include <cstdint>
#include <cstdio>
#include <deque>
#include <vector>

#include "GEGeometry.h"
#include "U2DPoint.h"
#include "UReferenceCounter.h"

class VHAIBoundedPathGoalModifierBase;
class VHAIGraphPathGoalModifierBase;
class VHComplexUnit;
class VHMap;
class VHPathManagerNode;
struct VHCPASGFlags;
struct VHComplexUnitWaypoint;

// The number of sub-sector kinds whose permission bytes a route request carries.
constexpr unsigned long kVHAutoPathFlagCount = 17;

// An automatic route request: the creator holds the first reference, a queued route search a
// second; mRoute and mDone are filled when the route search ends.
class VHAutoPathRequest : public UReferenceCounter
{
public:
    VHAutoPathRequest(int64_t id, uint64_t player, const U2DPoint<long>& start,
                      const U2DPoint<long>& goal, const uint8_t* flags);

    std::vector<U2DPoint<long>> mRoute;
    uint8_t mFlags[kVHAutoPathFlagCount] = {};
    U2DPoint<long> mStartTile;
    U2DPoint<long> mGoalTile;
    uint64_t mPlayer;
    int64_t mID;
    bool mDone;
};

// A unit path to request again after a saved game is loaded.
struct VHPathManagerPending
{
    int64_t mUnitID = 0;
    U2DPoint<long> mGoalTile;
};

class VHPathManager
{
public:
    VHPathManager() = default;
    virtual ~VHPathManager() = default;

    // Unit paths. The operations that units call are virtual, so that tests can stand in a path
    // service of their own.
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
    // Sets goal to (0, 0); true when no tile search of the unit waits, else false and its goal.
    bool GetPathGoal(VHComplexUnit* unit, U2DPoint<long>& goal);
    // Withdraws the unit's queued tile search (and, when asked, its route search).
    virtual void CancelPaths(VHComplexUnit* unit, bool alsoRoute);
    // Hands a finished tile search over to its unit (TakePath, then the goal's PathTaken).
    virtual void CompletePath(VHComplexUnit* unit);
    void RequestPendingPaths(VHMap* map);

    // Automatic routes; the caller owns the returned reference.
    VHAutoPathRequest* RequestPath(uint64_t player, const U2DPoint<long>& start,
                                   const U2DPoint<long>& goal, const VHCPASGFlags& flags, long kind,
                                   long maxRevs, VHAIGraphPathGoalModifierBase* modifier,
                                   bool runNow);
    virtual void CompleteAutoPath(VHAutoPathRequest* request);
    void CancelAutoPathRequest(UReferenceCounter* request);
    void CancelAutoPath(VHComplexUnit* unit);
    void CancelAutoPaths(VHComplexUnit* unit);

    // Synchronous bounded searches.
    virtual bool FindPath(VHComplexUnit* unit, VHMap* map, const U2DPoint<long>& start,
                          const U2DPoint<long>& goal, const U2DRectangle<long>& rectangle,
                          std::vector<U2DPoint<long>>& path, long kind, long maxRevs,
                          VHAIBoundedPathGoalModifierBase* modifier,
                          std::vector<U2DPoint<long>>* explored);
    bool FindBoundedPath(VHComplexUnit* unit, VHMap* map, long kind, const U2DPoint<long>& start,
                         const U2DPoint<long>& goal, std::vector<GE3DPoint>& points, long range,
                         bool flag, bool* reached);
    bool TryShortPath(VHComplexUnit* unit, VHMap* map, long kind, const U2DPoint<long>& start,
                      U2DPoint<long>& goal);
    void MergeWaypoints(std::vector<GE3DPoint>& points,
                        std::deque<VHComplexUnitWaypoint>& waypoints, bool spare);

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

    std::vector<VHPathManagerPending> mPendingPaths;
    int64_t mNextRequestID = 0;
    bool mRegionUpdatesPending = false;
};

inline VHPathManager* gPathManager = nullptr;
