// The base of every attack subgroup: the units of one movement domain inside an attack group,
// held as subgroup units. It asks the personnel office for units and gathers them, holds its task
// and aggression, commands its units only through goals that count against the commander's budget,
// scans for targets into pooled records, finds its position, moves in formation and decides when
// to split. The kinds (land, helicopter, sea, submarine, air and the transports) derive from it.
// Requests that change the group itself are posted as orders. Simulation thread only; random
// draws come from the simulation's generator.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <vector>

#include "ESResult.h"
#include "U2DPoint.h"
#include "UMemoryPool.h"
#include "UReferenceCounter.h"
#include "VHCPAGTask.h"
#include "VHCPASGFlags.h"
#include "VHCPASGWeights.h"
#include "VHCPASTargetUnit.h"
#include "VHCPILocation.h"

class FSFile;
class VHAIGraphPathGoalModifierBase;
class VHAutoPathRequest;
class VHCPAttackFormation;
class VHCPAttackGroup;
class VHCPAttackSubGroupUnit;
class VHCPIntelligencePlayerFile;
class VHCPPersonnelRequest;
class VHComplexUnit;
class VHComputerPlayer;
class VHMap;
class VHPlayer;
class VHUnitGoal;

// The route as a list of path sub-sector centres.
struct VHCPASGPathPoint
{
    int64_t mX = 0;
    int64_t mY = 0;
    int64_t mKind = 0;
};

// Totals over a subgroup's own units.
class VHCPASGStats
{
public:
    virtual ~VHCPASGStats() = default;
    void Clear();
    // Clears, sets the member count and adds each member's unit, from the last to the first.
    void Compute(const std::vector<VHCPAttackSubGroupUnit*>& members);

    float mTotalAttack = 0.0f;
    float mTotalRange = 0.0f;
    float mTotalSpeed = 0.0f;
    int64_t mTotalInfluence = 0;
    int64_t mFighting = 0;
    int64_t mTotalHitPoints = 0;
    int64_t mCitizens = 0;
    int64_t mFamily6 = 0;
    int64_t mType216 = 0;
    int64_t mTotalMaxHitPoints = 0;
    int64_t mMembers = 0;
    int64_t mCasters = 0;
    // The AI kind that the members' classes are countered by most often (0 for none); the
    // unit-scored calamity analysers favour enemies of that kind.
    int64_t mAIKind = 0;
};

// The subgroup states that the base acts on when they are entered.
constexpr int64_t kVHCPASGChoose = 0;
constexpr int64_t kVHCPASGWaitForUnits = 1000;
constexpr int64_t kVHCPASGGather = 1001;
constexpr int64_t kVHCPASGGiveUp = 1002;
constexpr int64_t kVHCPASGSplit = 1006;
constexpr int64_t kVHCPASGMoveToTask = 1022;
constexpr int64_t kVHCPASGMoveToDestination = 2001;
constexpr int64_t kVHCPASGFighting = 2002;
constexpr int64_t kVHCPASGAboard = 2006;
constexpr int64_t kVHCPASGFight = 3000;
constexpr int64_t kVHCPASGFallBack = 3004;
constexpr int64_t kVHCPASGTerritory = 10000;
// The unit state of a unit that belongs to no subgroup any longer.
constexpr int64_t kVHCPASGUnitRemoved = 300000;

class VHCPAttackSubGroup : public UReferenceCounter
{
public:
    VHCPAttackSubGroup(VHCPAttackGroup* group, int64_t kind);
    VHCPAttackSubGroup(const VHCPAttackSubGroup&) = delete;
    VHCPAttackSubGroup& operator=(const VHCPAttackSubGroup&) = delete;
    ~VHCPAttackSubGroup() override;

    // ---- The slots, in order.
    virtual void AddUnit(VHComplexUnit* unit);
    virtual void RequestUnits(const std::vector<int64_t>& classes,
                              const std::vector<uint64_t>& units, uint16_t continent, int64_t town);
    virtual bool HasGathered();
    virtual bool IsRequestFilled() const;
    virtual void SetTask(const VHCPAGTask& task);
    virtual void MoveToNearestTown();
    virtual void AttackWith(VHCPAttackSubGroupUnit* member, VHComplexUnit* unit,
                            const U2DPoint<long>& point);
    virtual void DropTargetOf(VHCPAttackSubGroupUnit* member);
    virtual void SetOutOfFight(bool flag);
    virtual U2DPoint<long> ComputeCenterPoint(bool snap) const;
    virtual bool RandomizeTaskLocation();
    virtual void Shutdown();
    virtual void CancelPath();
    virtual void ClearTargets();
    virtual float GetGateWeight();
    virtual bool FindPosition(U2DPoint<long>& point, bool flag, bool force);
    virtual double GetDangerRatio(unsigned long now) const;
    virtual void GetLocation(VHCPILocation& location);
    virtual void UpdateAreaEffect();
    virtual void BuildMoveMask();
    virtual void GetPathCosts(const U2DPoint<long>& from, const U2DPoint<long>& to,
                              VHCPASGWeights& weights);
    virtual float GetWallWeight();
    virtual bool SplitInto(VHCPAttackSubGroup* other, const std::vector<VHComplexUnit*>& units);
    virtual long CountFightingUnits() const;
    virtual long GetNumTargets() const;
    virtual void Disband();
    virtual float DistanceTo(VHCPAttackSubGroup* other);
    virtual int64_t DistanceSquaredTo(VHCPAttackSubGroup* other);
    virtual long
    GroupUnitsByContinent(std::map<uint16_t, std::vector<VHCPAttackSubGroupUnit*>*>& groups,
                          bool skipCarried);
    virtual long
    GroupUnitsByWaterArea(std::map<uint16_t, std::vector<VHCPAttackSubGroupUnit*>*>& groups,
                          bool skipCarried);
    virtual long
    GroupUnitsByWaterArea(std::map<uint16_t, std::vector<VHCPAttackSubGroupUnit*>*>& groups,
                          long waterKind, bool skipCarried);
    virtual void RequestSplit(bool reset);
    virtual bool MoveToTask(bool force);
    virtual VHAutoPathRequest* NewPathRequest(const U2DPoint<long>& from, const U2DPoint<long>& to,
                                              long value, VHAIGraphPathGoalModifierBase* planner);
    virtual const VHCPILocation& GetRallyPoint(bool flag) const;
    virtual bool HasUnit(const VHComplexUnit* unit) const;
    virtual void ScanTargets(bool anyEnemy);
    virtual void PickSplitUnits(std::vector<VHComplexUnit*>& units);
    virtual bool IsUnseenByTaskPlayer() const;
    virtual bool Virtual9C();
    virtual U2DPoint<long>
    GetUnitsCenter(const std::vector<VHCPAttackSubGroupUnit*>& members) const;
    virtual int64_t GetCargoSize() const;
    virtual float GetGuardChokepointPercentage() const;
    virtual float GetGuardHighGroundPercentage() const;
    virtual float GetGuardContinentPercentage() const;
    virtual float GetGuardTownPercentage() const;
    virtual uint16_t GetMainContinent() const;
    virtual bool VirtualBC();
    virtual bool AreAllUnitsSettled() const;
    virtual bool HasNoTargets() const;
    virtual bool CanReach(const VHCPILocation& location);
    virtual bool IsAt(const VHCPILocation& location);
    virtual bool IsImportantUnit(const VHComplexUnit* unit) const;
    virtual U2DPoint<long> GetPosition();
    virtual float GetDistanceLeftRatio();
    virtual bool ShouldRefreshTask() const;
    virtual void PickByUpgrade(std::vector<VHCPAttackSubGroupUnit*>& picked, bool fromTop,
                               float fraction) const;
    virtual bool GiveGoal(VHComplexUnit* unit, VHUnitGoal* goal, bool queue, long action);
    virtual void SetUnitsState(int64_t state);
    virtual void SetState(int64_t state, unsigned long now);
    virtual bool IsTaskActive(const VHCPAGTask& task) const;
    virtual VHCPAttackSubGroupUnit* FindUnitTargetedBy(const VHComplexUnit* unit) const;
    virtual ESResult Load(unsigned long major, unsigned long minor, FSFile& file);
    virtual void SetDestination(const VHCPILocation& location);
    virtual bool SendUnitTo(VHCPAttackSubGroupUnit* member, const VHCPILocation& location,
                            bool queue);
    virtual void RefreshTaskLocation();
    virtual void ReleaseUnits();
    virtual void RemoveUnits(const std::vector<VHComplexUnit*>& units);
    virtual long Restore(unsigned long major, unsigned long minor);
    virtual ESResult Save(unsigned long major, unsigned long minor, FSFile& file) const;
    virtual void Virtual118();
    virtual void ReturnToRallyPoint();
    virtual bool Virtual120();
    virtual bool IsAwayFromTowns();
    virtual bool ReplaceUnit(VHComplexUnit* oldUnit, VHComplexUnit* newUnit);
    virtual bool TestCondition(int64_t code, unsigned long now);
    virtual bool RemoveUnit(VHComplexUnit* unit);
    virtual bool CheckTask(unsigned long now);
    virtual void Virtual138();
    virtual void ReturnToTask(unsigned long now);
    virtual void RequestPathToTask();
    virtual bool RegroupHere();
    virtual float RollAggression();
    virtual void RankUnits();
    virtual void PlaceFormation(const VHCPILocation& location);
    virtual bool TakeRequestedUnits();
    virtual void CollectTargets(const U2DRectangle<long>& rectangle, bool anyEnemy) = 0;
    virtual void HoldAtTask(unsigned long now);
    virtual void RequestRemoval();
    virtual void CountTargetNeighbors();
    virtual void Update(unsigned long now);
    virtual bool DecideSplit();
    virtual void MoveToDestination();
    virtual bool AssignTargets();
    virtual void RequestPath(const U2DPoint<long>& from, const U2DPoint<long>& to) = 0;
    virtual void ApplyPathResult();
    virtual void RefreshUnits();
    virtual void PrunePath();
    virtual bool RemoveUnitByID(uint64_t id);
    virtual void Virtual18C();
    virtual void FollowTaskUnit(unsigned long now);
    virtual void SetPath(const std::vector<VHCPASGPathPoint>& points);
    virtual void AssignPrejudices();
    virtual void UpdateCommonMoveFlags();
    virtual bool Virtual1A0();
    virtual bool HasReachedTerritory();
    virtual bool HasReachedLocation();
    virtual bool Virtual1AC();
    virtual bool HasTaskUnitMoved();
    virtual bool Virtual1B4();
    virtual bool CheckTaskArrival(unsigned long now);
    virtual void UpdateUnits(unsigned long now);
    virtual void DropLostTargets(unsigned long now);
    virtual bool IsTerritoryTaskValid();
    virtual bool Virtual1C8();
    virtual bool IsLocationTaskValid();
    virtual bool Virtual1D0();
    virtual bool IsUnitTaskValid() const;
    virtual void Virtual1D8(unsigned long now);
    // The running state that the record leaves out, as values in a fixed order (the cached
    // position and its time, the gather deadline, the marks and the move mask; a kind appends its
    // own), kept in the computer player's trailing block; Set takes them back and answers how
    // many it used, 0 when too few were given.
    virtual void GetRunningValues(std::vector<int64_t>& values) const;
    virtual size_t SetRunningValues(const std::vector<int64_t>& values);

    // ---- Not slots.
    // The member that wraps the unit, or null.
    VHCPAttackSubGroupUnit* FindUnit(const VHComplexUnit* unit) const;
    // Appends this subgroup when the unit is a member; the list's size.
    size_t ListIfHasUnit(const VHComplexUnit* unit, std::vector<VHCPAttackSubGroup*>& list);
    // The units of the members that still act and have hit points.
    void CollectUnits(std::vector<VHComplexUnit*>& units) const;
    VHCPIntelligencePlayerFile* GetTargetPlayerFile() const;
    // Clears the primary counts and counts every primary record's unit.
    void CountTargets();
    // Posts an order to the group (it holds its own references).
    void PostOrder(int32_t kind, int64_t state, int32_t detail);
    // The unit of a member, or its container when it sits in one.
    static VHComplexUnit* PlacedUnitOf(VHComplexUnit* unit);

    // ---- The shared pool of target records.
    static VHCPASTargetUnit* NewTarget(VHComplexUnit* unit);
    static void ReleaseTarget(VHCPASTargetUnit* record);
    // Refused (false) while a record is out.
    static bool SetAttackTargetPoolSize(unsigned long perChunk, unsigned long mostChunks);
    static void ReleaseTargetPool();
    static UMemoryPool<VHCPASTargetUnit> sTargetPool;

    // ---- The saved form: the 18 items of the subgroup's record.
    static constexpr size_t kMemberBytes = sizeof(int32_t);
    static constexpr size_t kPathPointBytes = 3 * sizeof(int32_t);

    std::vector<VHCPASTargetUnit*> mTargets;
    std::vector<VHCPASTargetUnit*> mSecondaryTargets;
    std::vector<VHCPAttackSubGroupUnit*> mUnits; // counted, ranked by value
    std::deque<VHCPASGPathPoint> mPath;
    // Highest y, lowest x, highest x, lowest y of the units' tiles.
    int64_t mBoundsTop = 0;
    int64_t mBoundsLeft = 0;
    int64_t mBoundsRight = 0;
    int64_t mBoundsBottom = 0;
    VHCPASGStats mStats;
    VHCPILocation mDestination;
    VHCPILocation mGatherPoint;
    VHCPAGTask mTask;
    VHCPASGUnitCounts mTargetCounts;
    VHCPASGFlags mMoveMask;
    U2DPoint<long> mLastPosition;
    VHPlayer* mPlayer = nullptr;
    VHCPAttackFormation* mFormation = nullptr; // owned
    VHCPPersonnelRequest* mRequest = nullptr;  // counted
    VHCPAttackGroup* mAttackGroup = nullptr;
    VHComputerPlayer* mComputerPlayer = nullptr;
    VHAutoPathRequest* mPathRequest = nullptr; // counted
    int64_t mScanMargin = 13;
    float mAggression = 0.5f;
    uint64_t mID = 0;
    unsigned long mNextScanTime = 0;
    unsigned long mNextUpdateTime = 0;
    unsigned long mTimer3 = 0;
    unsigned long mTimer4 = 0;
    unsigned long mFollowCheckTime = 0;
    unsigned long mTimer6 = 0;
    unsigned long mTaskCheckTime = 0;
    unsigned long mNextPositionTime = 0;
    unsigned long mGatherDeadline = 0;
    int64_t mSplitCount = 0;
    int64_t mSplitReason = 0;
    int64_t mState = 0;
    int64_t mKind = 0;
    // The land task value, saved with the record: 0 none, 1 a defending plan or a guard task
    // the defence gave, 2 an attacking plan or a land target, 3 aid to a town (a package's).
    int64_t mMode = 0;
    uint8_t mFlags[3] = {};
    uint8_t mOutOfFight = 0;
    uint8_t mHasAreaEffect = 0;
    uint8_t mCanAttackFamily44 = 1;
    // For the kinds; no operation of the base reads them.
    std::map<int64_t, int64_t> mKindValues1;
    std::map<int64_t, int64_t> mKindValues2;
    std::vector<int64_t> mKindList;
    // Between Load and Restore: the saved request id (-1 none).
    int32_t mSavedRequest = -1;
};

// The shared target pool's size: records per chunk and most chunks.
constexpr unsigned long kVHCPTargetsPerChunk = 512;
constexpr unsigned long kVHCPMostTargetChunks = 25;
