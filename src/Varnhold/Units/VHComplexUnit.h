// The unit that acts: soldiers, citizens, ships, aircraft, buildings, projectiles and animals. It
// adds to the simple unit its goal queues, current action, path, cargo and garrison, production
// queue, turrets, wheels and orbitals, area effects, timers and the physical model that the
// simulation moves. Objects come from one pool and are recycled, so the reset to the defaults
// (ResetVHComplexUnit) matters as much as construction. "Counted" members hold a reference on the
// unit they point at; the reset clears them without releasing.
#pragma once

#include <cstdint>
#include <cstdio>
#include <deque>
#include <memory>
#include <vector>

#include "GEGeometry.h"
#include "GEPhysicalModel.h"
#include "UList.h"
#include "UMemoryPool.h"
#include "VHPresentationHost.h"
#include "VHUnit.h"
#include "VHUnitAreaEffectList.h"
#include "VHUnitRenderState.h"
#include "VHUnitVectorItem.h"

class FSFileSpec;
class SESMInstanceNode;
class VHActiveGroup;
class VHAreaEffect;
class VHGraphicEffect;
class VHGraphicObject;
class VHOrbital;
class VHPPatrolGroup;
class VHUnitAction;
class VHUnitBehavior;
class VHUnitGoal;
class VHWheel;
struct VHPUnitSwap;

// A queued unit or technology: its tech-tree id and the owner's just-in-time manufacturing flag
// as it stood when the entry was queued (the flag the tech tree's costs read).
struct VHProductionEntry
{
    int64_t mID = 0;
    uint8_t mFlag = 0;
};

// A point of the unit's path with the path length from the path's start up to it and up to the
// previous point (0 for the first one); the remaining length is one subtraction.
struct VHComplexUnitWaypoint
{
    GE3DPoint mPoint;
    float mPathDistance = 0.0f;
    float mLegStartDistance = 0.0f;
};

// A target the unit ignores until the expiry time: both units' tiles when it was ignored.
// What a complex unit's record holds between Load and RepairPointers / FinishLoad: the saved ids
// of its references (0xFFFFFFFF for none) and the saved shares of its owner's class maxima.
struct VHComplexUnitLoadedRecord
{
    std::vector<uint32_t> mBuildTargets;
    std::vector<uint32_t> mCargo;
    std::vector<uint32_t> mHeldUnits;
    uint32_t mPatrolGroup = 0xFFFFFFFFu;
    uint32_t mLinkedPart = 0xFFFFFFFFu;
    uint32_t mNextPart = 0xFFFFFFFFu;
    uint32_t mHomeBase = 0xFFFFFFFFu;
    uint32_t mTransport = 0xFFFFFFFFu;
    uint32_t mGatheredResource = 0xFFFFFFFFu;
    uint32_t mLastAttacker = 0xFFFFFFFFu;
    uint32_t mLauncher = 0xFFFFFFFFu;
    uint32_t mMine = 0xFFFFFFFFu;
    uint32_t mHolder = 0xFFFFFFFFu;
    uint32_t mLastResource = 0xFFFFFFFFu;
    float mLastHitPoints = 0.0f;
    float mFlightTime = 0.0f;
    float mGarrisonCount = 0.0f;
    float mPower = 0.0f;
    // The saved behaviour index and turret count, for the repair.
    uint32_t mBehaviorIndex = 8;
    uint64_t mTurretCount = 0;
    // Set once the ids are resolved: the record then holds the fractions for FinishLoad and the
    // saved part links (the part-chain test of the units repaired later reads them).
    bool mRepaired = false;
};

struct VHComplexUnitAttacker
{
    int64_t mOwnTileX = 0;
    int64_t mOwnTileY = 0;
    int64_t mTargetTileX = 0;
    int64_t mTargetTileY = 0;
    int64_t mTargetID = 0;
    int64_t mExpiryTime = 0;
};

// How long an unreachable target stays ignored (game ms).
constexpr int64_t kVHIgnoreTargetTime = 30000;

class VHFleeFromLocationScreenBase;

// Herd membership, kept by the herd.
struct VHHerdLink;

// mActiveListMarks: queued for activation, queued for deactivation, erased from the active list
// by the update under way.
constexpr uint8_t kVHActiveQueuedIn = 1;
constexpr uint8_t kVHActiveQueuedOut = 2;
constexpr uint8_t kVHActiveErased = 4;

// Air traffic slots and actions the life cycle starts.
constexpr int64_t kVHActionDying = 6000;
constexpr int64_t kVHActionRemoved = 6003;
constexpr int64_t kVHActionRetaliate = 2018;
constexpr int64_t kVHNoProductionItem = 100000;
constexpr int64_t kVHNoPersonnelSlot = 300000;
constexpr float kVHNoInitialYaw = -10000.0f;
// The calamity whose casters keep their action when they leave the map.
constexpr int64_t kVHCalamityKeepsAction = 1916;

// Units start on a cache line, so that the members summed together share as few lines as possible.
class alignas(64) VHComplexUnit : public VHUnit
{
public:
    VHComplexUnit();
    ~VHComplexUnit() override;

    // The pool: the empty unit a loader fills, and a unit made of a class at a placement.
    static VHComplexUnit* Create();
    static VHComplexUnit* Create(VHUnitClass* unitClass, const GETransformation& placement,
                                 VHPlayer* player, unsigned long queues);
    // n objects per chunk, at most m chunks (the list node pool gets 2n per chunk); refused while
    // any object of a pool is out.
    static bool SetPoolSize(unsigned long objectsPerChunk, unsigned long maximumChunks);
    // Destroys the pool's objects; false when some had not come back.
    static bool ReleasePool();

    // Returns every member to its default (overridable, simulation).
    void ResetVHComplexUnit(unsigned long queues, bool randomPhase);
    static void ResetVHComplexUnitBody(VHComplexUnit* unit, unsigned long queues, bool randomPhase);
    void Init(VHUnitClass* unitClass, const GETransformation& placement, VHPlayer* player,
              unsigned long queues);

    // RTSUnit and VHUnit slots.
    void Invalidate() override;
    void CopyFrom(RTSUnit* other) override;
    void SightOnHere() override;
    void Describe(UWideString& text) const override;
    void DescribeLong(UWideString& text) const override;
    void Clear() override;
    void SightOffHere() override;
    void FreeNode() override;
    void LastDereference() override;
    void SightOn(unsigned long x, unsigned long y) override;
    bool UpdateHidden() override;
    bool IsPassableBy(VHComplexUnit* mover) override;
    bool IsFoundation() const override;
    void GetPosition(GE3DPoint& point) const override;
    void Kill(bool effects, bool b2, bool b3) override;
    void LoadMedia(bool foundation) override;
    void SightOff(unsigned long x, unsigned long y) override;
    void ResearchCompleted(unsigned long id) override;
    void SightMoved(unsigned long oldX, unsigned long oldY, unsigned long x,
                    unsigned long y) override;
    void PlaceOnGround(const GE3DPoint& position) override;
    unsigned long GetChecksum(unsigned long flags) final;
    // The sum of the units' GetChecksum(flags), in order; the walk loads the lines each unit's
    // checksum reads a few units ahead, so a long list does not wait on memory unit by unit. No
    // entry may be null.
    static unsigned long SumChecksums(VHComplexUnit* const* units, size_t count,
                                      unsigned long flags);
    // Overridable (presentation): the unit's block of the out-of-synch dump.
    void OutOfSynchDump(std::FILE* file, unsigned long flags) override;
    static void OutOfSynchDumpBody(VHComplexUnit* unit, std::FILE* file, unsigned long flags);

    // The four slots of the complex unit.
    virtual bool IsNextToTile(long x, long y);
    // True when the unit was given a goal that takes it off the building site at (x, y).
    virtual bool StepAside(VHPlayer* placer, VHUnitClass* buildingClass, long x, long y,
                           bool force);
    virtual void SetFoundation(bool foundation);
    virtual void ReplaceUnit(VHComplexUnit* oldUnit, VHComplexUnit* newUnit);

    // Removal: death during the tick, leaving the map alive; overridable (simulation).
    void TakeOffMap();
    static void KillBody(VHComplexUnit* unit, bool effects, bool b2, bool b3);
    static void TakeOffMapBody(VHComplexUnit* unit);
    static void CopyFromBody(VHComplexUnit* unit, VHComplexUnit* other);
    bool CanDelete() const;

    // Goal queues.
    unsigned long GetNumGoalQueues() const
    {
        return static_cast<unsigned long>(mGoalQueues.size());
    }
    const VHGoalSequence& GetQueueGoals(unsigned long i) const { return mGoalQueues[i].GetGoals(); }
    // The front goal of queue i; null for an empty queue or an index past the queues.
    VHUnitGoal* GetQueuedGoal(unsigned long i) const;
    void ClearGoalQueue(unsigned long i);
    void ClearAllGoalQueues();
    // mCurrentGoal from queue 0; mActiveGoal: the first goal of queue 0 that is no auto waypoint.
    void RefreshGoals();
    void RefreshActiveGoal();

    // Giving orders: the goal passes to the queue. SetGoal puts it at the front (an index past the
    // queues leaves it with the caller); with keepCurrent the front goal stays behind it, else the
    // leading auto waypoints and the front goal are dropped. QueueGoal appends (valid index only).
    void SetGoal(VHUnitGoal* goal, bool keepCurrent, long queue);
    void QueueGoal(VHUnitGoal* goal, long queue);
    // Drops the front goal of a queue and starts the next one that suits the unit.
    void ClearGoals(long queue);
    // Drops the auto waypoints the unit no longer needs; with force the next one is started too.
    void DropFinishedGoals(bool force);
    // Drops front goals that do not suit the unit (after a class change); starts nothing.
    void DropUnsuitedGoals(unsigned long queue);
    // The per-tick decision step: evaluates the current script action.
    void AIStep();
    // The last attacker while it still attacks this unit, else null (and forgotten).
    VHComplexUnit* GetConditionTarget();

    // The current action's id, -1 without one.
    int64_t GetActionID() const;
    // Makes the class's action of that id current; a dying unit that is no land building keeps its
    // dying action. Overridable (simulation); callers run the class's ActionChanged after it.
    void StartAction(long id);
    static void StartActionBody(VHComplexUnit* unit, long id);

    // The waypoint queue. Queries on an empty queue answer 7 (keseNoMore) and leave the outputs.
    // AddWaypoint refuses a rim tile of the map's diamond unless allowRim.
    void AddWaypoint(const GE3DPoint& point, bool allowRim);
    ESResult NextWaypoint();
    void DropPath();
    ESResult GetNextWaypointPoint(GE3DPoint& out) const;
    ESResult GetSecondWaypoint(GE3DPoint& out) const;
    ESResult GetPathStart(GE3DPoint& out, float& remaining) const;
    ESResult GetPathLength(float& remaining) const;
    bool FindWaypointAtTile(long x, long y, const VHComplexUnitWaypoint*& out) const;
    // Replaces the last waypoint by the current goal's exact location when both share a tile.
    void SnapLastWaypoint();
    // A found path (goal first: the last point is the first step), adjusted by the class.
    void TakePath(std::vector<GE3DPoint>& points, bool flag);
    // Hands the unit the path searches that are ready for it.
    void RefreshPath();
    // Turns a group route (in route order) into auto-waypoint location goals.
    void SetGroupPathGoals(std::vector<GE3DPoint>& points);
    // Points the unit's link at an active group, taking a reference on it and releasing the group
    // linked before (null: the link is only released). The last release frees a group.
    void SetActiveGroup(VHActiveGroup* group);
    bool ShouldMoveToNextAutoWaypoint();
    // When the current goal is an automatic waypoint on one of the tiles (a building just finished
    // there, so the waypoint cannot be reached), it is dropped with the tile path and the unit
    // prepares to move to its next goal (idles without one). Whether it was dropped.
    bool DropAutoWaypointOn(const std::vector<U2DPoint<long>>& tiles);
    // Whether the current goal is an automatic waypoint, at the front of the first goal queue, on
    // one of the tiles (what DropAutoWaypointOn drops).
    bool HeadsForAutoWaypointOn(const std::vector<U2DPoint<long>>& tiles);
    // This unit's waypoint marker on a tile (or among the queued placements), or null.
    VHUnit* FindWaypointMarker(long x, long y);
    void RemoveWaypointMarker(long x, long y);

    // Placement and orientation: overridable (simulation). A tile change moves the unit on the
    // map and rebuilds its contacts.
    void SetLocation(const GE3DPoint& point, bool updateMap);
    // Its own body, which the member reaches through its overridable slot.
    void SetLocationBase(const GE3DPoint& point, bool updateMap);
    void SetLocationXY(float x, float y, bool updateMap);
    // Its own body, which the member reaches through its overridable slot.
    void SetLocationXYBase(float x, float y, bool updateMap);
    void SetTransformation(const GETransformation& transformation, bool updateMap);
    static void SetTransformationBody(VHComplexUnit* unit, const GETransformation& transformation,
                                      bool updateMap);
    void FaceToward(GE3DPoint point);
    void FaceTowardSquare(long x, long y, long size);
    void FaceTarget(VHUnit* target);
    // The unit's heading: UMArcTan2(-m01, m11) of its transformation.
    float GetHeading() const;
    bool FindFleePoint(GE3DPoint* from, GE3DPoint* out, long tries, float jitterLow,
                       float jitterHigh, float minDistance, float maxDistance,
                       VHFleeFromLocationScreenBase* screen);
    // Overridable (simulation).
    void FleeAfterCalamity(long calamity);
    static void FleeAfterCalamityBody(VHComplexUnit* unit, long calamity);
    // Stops everything the unit does and idles it (circles for airplanes).
    void Halt();

    // Movement values: the active group's for a member, else the owner's class values.
    float GetMaxVelocity() const;
    float GetAcceleration() const;
    float GetAngularAcceleration() const;
    float GetMaxAngularVelocity() const;
    float GetInverseMaxVelocity() const;
    float GetInverseAcceleration() const;
    float GetInverseAngularAcceleration() const;
    double DistanceSquaredToTileXY(long x, long y) const;
    double DistanceSquaredToUnit(VHUnit* other) const;
    double DistanceSquared3D(const GE3DPoint& point) const;
    void UpdateWaterState(bool onWaterTile);
    void ClearCollisionState();

    // Contacts (collidable units touching each other's tiles; mutual, each entry counted).
    void AddContact(VHComplexUnit* unit);
    // Ignored targets: 30 s of game time after the last IgnoreTarget.
    void IgnoreTarget(VHComplexUnit* target);
    bool IsTargetIgnored(VHComplexUnit* target, bool checkPositions);
    bool CanAttackClass(VHUnitClass* unitClass);
    // Melee contact, range, or a ballistic arc from one of the launch points.
    bool IsInReach(VHUnit* target);
    bool IsOnTileBorderingTarget(VHUnit* target);
    void SetInitialContactLocation(const GE3DPoint& point);
    // Overridable (simulation).
    bool CanReachUnit(VHUnit* target);
    bool CanReachTile(long x, long y);
    static bool CanReachUnitBody(VHComplexUnit* unit, VHUnit* target);
    static bool CanReachTileBody(VHComplexUnit* unit, long x, long y);
    bool IsProtected() const;
    bool IsRepairable() const;
    // Per-tick timers of the class updates.
    void UpdateReloadTimer();
    void UpdateTargetSearchTimer();
    void UpdateHealSearchTimer();

    // Counted references.
    void SetLastAttacker(VHComplexUnit* attacker);
    void SetLauncher(VHUnit* launcher);
    void SetGatheredResource(VHUnit* resource);
    void SetBlockingUnit(RTSUnit* unit);
    void SetLastResource(RTSUnit* unit);
    void SetHomeBase(VHComplexUnit* base);
    void SetSound(SESMInstanceNode* sound);
    void ReleaseSound();
    void SetAnimationFrame(unsigned long frame);
    void SetAnimation(long animation, bool restart);

    // Later behaviour whose callers are in place already: contacts, cargo, garrison and held units,
    // production and unit effects. Each keeps its step with the least body (empty lists have
    // nothing to release).
    void ClearContacts();
    void FindContacts();
    void RemoveContactUnit(VHComplexUnit* unit);
    void KillCargo();
    void ReleaseCargo(VHComplexUnit* cargo);
    void ReplaceCargo(VHComplexUnit* oldCargo, VHComplexUnit* newCargo);
    void ReleaseHeldUnits();
    void CancelQueuedProduction();
    void PlayEffect(int64_t productionItem);
    // The damage as the unit's morale changes it (ApplyMorale below).
    long ApplyMorale(long damage) const
    {
        long result = damage;
        ApplyMorale(damage, result);
        return result;
    }
    void ReleaseConversionEffect();
    void ReleaseHealEffect();

    GEModel* GetModel() override;

    // The pool's statistics and the leak reports.
    static UMemoryPool<VHComplexUnit>& GetPool() { return sMemoryPool; }
    static void ReportLeakingUnits();
    static void DumpLeakedUnits(FSFileSpec& file);

    // Production, research and building state (VHComplexUnitProduction.cpp). Queue entries name
    // nodes of the owner's tech tree; the owner pays on queueing and is refunded when an entry is
    // dropped. The class counts mTimeLeft down and finishes the item (kVHNoProductionItem: none).
    void QueueResearch(long id, bool atFront);
    // Overridable (simulation): starts the front item of the queue.
    void StartProduction();
    static void StartProductionBody(VHComplexUnit* unit);
    // Starts the front item when nothing is in production.
    void ContinueProduction();
    // Removes the front entry; the queue must not be empty.
    void PopProductionQueue();
    bool IsResearchQueued(long id) const;
    // Drops the first entry that is the same research as id (every one when `all` is not 0), with
    // refunds; with `all` a land building also cancels a matching current item.
    void RemoveResearch(long id, long all);
    // Overridable (simulation): renames the current item and queued entries (100000 drops them),
    // without payment or refund.
    void ReplaceResearch(long oldID, long newID);
    static void ReplaceResearchBody(VHComplexUnit* unit, long oldID, long newID);
    // When the unit dies: the current item's bookkeeping ends without refund, every queued entry
    // is refunded.
    void UpdateJITManufacturing();
    // Cancels the current item with a refund.
    void ToggleJITManufacturing();
    // For the unit and each unit up its mNextPart chain.
    void SetBuilt(long built, long updateSight, long loadButtons);
    void PartFinished();
    // Links the next part of a multi-part unit (null unlinks), counted both ways.
    void LinkPart(VHComplexUnit* part);
    void SetGrowth(float growth);
    void SetScaledModel(GEModel* model);
    // Build targets of a citizen (front first, each counted).
    void OrderRepair(VHUnit* target);
    void AddBuildTarget(VHUnit* target);
    // The first entry whose unit is still valid, removed (its reference released); null when the
    // list ran empty.
    VHUnit* PopBuildTarget();
    void ClearBuildTargets();
    VHUnit* GetCitizenBuildTarget(unsigned long index) const;
    void SetMine(VHUnit* mine);
    // The current goal is a gather goal.
    bool IsGathering() const;

    // What the out-of-synch checksum reads comes first, right after the tile and hit points of
    // the bases, so that summing a unit touches three cache lines.
    std::vector<VHUnitVectorItem> mGoalQueues;
    VHUnitAction* mAction;
    VHActiveGroup* mActiveGroup;
    int64_t mTimesUpdated;
    float mCruiseAltitude;
    GEPhysicalModel mPhysicalModel;

    // What every tick of a moving unit reads and writes follows, kept together so that the unit
    // update touches a few cache lines of each unit rather than most of its object (the update
    // asks for these lines a few units ahead): the goal and herd links, the sound, the move
    // phase, the waypoints, the contacts, the speeds and rates, the timers of the class update
    // and the flags it and the contact search test.
    VHUnitGoal* mCurrentGoal;
    VHHerdLink* mHerdLink;
    SESMInstanceNode* mSound; // counted
    int64_t mPhysicsAction;
    std::deque<VHComplexUnitWaypoint> mWaypoints;
    UList<VHComplexUnit*> mContacts;
    GEOrientation mAngularVelocity;
    float mStepValue;
    float mVelocity;
    float mCollisionRadius;
    float mCollisionResolutionCount;
    int64_t mLastHitPoints;
    int64_t mReloadTimer;
    int64_t mTargetSearchTimer;
    int64_t mIsCollidable;
    uint64_t mNumTurretAngles;
    // Movement state of the simulation's movement models beside the older members they use (the
    // move phase mPhysicsAction, the speed mVelocity, the rates mAngularVelocity, the animation
    // speed mStepValue, the blocked times mCollisionResolutionCount and its previous value, the
    // block state mCollisionState): the push the unit's contacts gave it this tick (map units per
    // second) and the extra roll of aircraft that decays toward 0. The side a steady turn circles
    // to is mPhysicsOrder (0 toward negative yaw, 1 toward positive yaw, 5 straight at the
    // waypoints).
    GE2DPoint mPush;
    float mBank;
    uint16_t mCollisionState;
    bool mIsCloakable;
    bool mDisabled;
    bool mIsCitizen;
    bool mFoundation;
    // Set by the movement models when the unit reached its next waypoint; the unit AI's
    // ArrivedAtMoveWaypoint reads it and the Advance action clears it. The last member of the
    // lines a moving unit's tick reads.
    bool mArrivedAtWaypoint = false;

    std::vector<VHProductionEntry> mProductionQueue;
    std::deque<VHUnit*> mBuildTargets; // counted
    std::vector<VHComplexUnit*> mCargo;
    std::deque<VHComplexUnitAttacker> mIgnoredTargets;
    std::vector<VHComplexUnit*> mHeldUnits; // counted, ascending growth
    std::vector<int64_t> mClassState;
    GE2DPoint mTeleportOrigin;
    VHUnitAreaEffectList mAreaEffectsGenerated;
    VHUnitAreaEffectList mAreaEffectsAffecting;
    GE3DPoint mProjectileStart;
    GE3DPoint mInitialContactLocation;
    GE3DPoint mLastMapPosition;
    GEOrientation mAngularAcceleration;
    std::vector<GE3DPoint> mPlannedPath;
    int64_t mCollisionTileX;
    int64_t mCollisionTileY;
    GEColor mColor;
    VHOrbital** mOrbitals;
    VHWheel** mWheels;
    VHUnitClass* mProjectileClass;
    VHPPatrolGroup* mPatrolGroup; // counted
    VHComplexUnit* mLinkedPart;   // counted
    VHComplexUnit* mNextPart;     // counted
    VHComplexUnit* mHomeBase;     // counted
    VHComplexUnit* mTransport;    // counted
    VHComplexUnit* mLastAttacker; // counted
    VHUnit* mLauncher;            // counted
    VHComplexUnit* mHolder;       // counted
    VHUnitGoal* mActiveGoal;
    RTSUnit* mLastResource;    // counted
    VHUnit* mGatheredResource; // counted
    VHUnit* mMine;             // counted
    float* mTurretAngles;
    VHUnitBehavior* mBehavior;
    RTSUnit* mBlockingUnit; // counted
    float mInitialYaw;
    float mCamouflageTimer;
    float mBobPhase;
    float mDockAngle;
    float mGateTimer;
    float mHealSearchTimer;
    uint64_t mMoveFlags;
    float mAnimationValue;
    float mGrowth;
    float mPrevCollisionResolutionCount;
    float mLineOfSightBonus;
    uint64_t mCalamityFlags;
    int64_t mAIStepValue;
    int64_t mProductionItem;
    int64_t mAnimation;
    int64_t mPhysicsOrder;
    int64_t mFacingQuarter;
    int64_t mKeptValue;
    int64_t mBuilderCount;
    int64_t mCrewHitPoints;
    int64_t mTimeLeft;
    int64_t mTrailTimer;
    int64_t mGarrisonCount;
    int64_t mGarrisonPopulation;
    int64_t mFlightTime;
    int64_t mRegenerationTimer;
    int64_t mReleaseSelection;
    int64_t mFormationSlot;
    int64_t mFreeCargoSpace;
    int64_t mRottingAwayTime;
    int64_t mAreaEffectCount;
    int64_t mRippleTimer;
    int64_t mWorkTimer;
    VHEffectHandle mConversionEffect;
    VHEffectHandle mHealEffect;
    int64_t mMoraleBonus;
    int64_t mMoralePenalty;
    int64_t mPowerTimer;
    int64_t mPower;
    int64_t mPathRequestCount;
    int64_t mFormationQuarter;
    int64_t mWaterState;
    int64_t mAmmunition;
    int64_t mShotIndex;
    uint64_t mNumOrbitals;
    uint64_t mNumWheels;
    int64_t mAnimationCounter;
    int64_t mConversionCost;
    int64_t mNextFrame;
    int64_t mGrazeTimer;
    int64_t mGrowthTimer;
    int64_t mAttackGoalCount;
    int64_t mWonderState;
    uint64_t mPathBlockValue;
    uint64_t mTwoValues[2];
    int64_t mPersonnelSlot;
    uint64_t mTwoTimers[2];
    uint16_t mSpecialState;
    bool mDeletable;
    bool mIsCommandable;
    bool mClearanceGranted;
    bool mAnimationFlag;
    bool mPaidFor;
    bool mIsCloaked;
    bool mIsLocked;
    bool mSpareFlag;
    bool mStateFlag;
    bool mMotionFlag;
    bool mIsComplete;
    bool mAIDetached;
    bool mAttackFlag;
    bool mB34F;
    bool mCopiedFlag;
    bool mCanBeHidden;
    uint8_t mByte;
    bool mFacingFlag;
    uint16_t mKillCount; // units this unit has killed
    int64_t mProtectionKind;
    uint16_t mTwoValues16[2];
    uint32_t mLastDamageValue;
    // The tiles the unit's path searches treat as blocked (its avoid list); emptied by the reset
    // and when a path is handed over.
    std::vector<U2DPoint<long>> mAvoidTiles;

    // The game time (ms) until which the naval movement model counts the unit as pushed: the
    // path-blocker word.
    uint64_t GetPushTime() const { return mPathBlockValue; }
    // The distance in tiles between the unit and its neighbours in its group's formation (0
    // outside a formation): the formation quarter that the layout writes.
    int64_t GetFormationSpread() const { return mFormationQuarter; }
    float GetCurrentSpeed() const { return mVelocity; }

    // The world's marks of its request queues and active list (kVHActive...): bookkeeping of the
    // world, set and cleared by it alone; neither saved nor reset with the unit.
    uint8_t mActiveListMarks;

    // The yaw, pitch and roll that a projectile's launch gives it (the movement models fly from
    // them; the saved record keeps them), and the highlighted flag that lights a unit in its tint colour (mColor): a bomb's
    // target blinks while the bomb falls.
    GEOrientation mYawPitchRoll;
    bool mHighlighted = false;

    // Sight (VHComplexUnitSight.cpp). SightOn, SightOff, SightMoved and UpdateHidden are the
    // slots above. The line of sight: the owner's for the class plus the unit's bonus.
    double GetLineOfSight() const;
    // Adds the offset from the unit's tile to its sight centre: 0.5, or half the footprint side.
    void AddCenterOffset(float& x, float& y) const;
    // A unit that can no longer cloak is no longer cloaked.
    void SetCloakable(bool cloakable);

    // Presentation state and effects (VHComplexUnitEffects.cpp).
    // The unit's graphic object: the owner's one for the class (a foundation's as well).
    VHGraphicObject* GetGraphicObject() const;
    // Starts an animation at a frame (-1: its first frame); a quiet start plays no frame sound.
    // Animations 2 and 13 are never restarted while they play.
    void SetAnimation(long animation, long frame, bool quiet);
    // A new look: the frame keeps its place within the animation; turret angles, orbitals and
    // wheels carry over to the new object's parts.
    void SwapGraphic(VHGraphicObject* oldGraphic, VHGraphicObject* newGraphic);
    // The height at which effects show on the unit (the current frame's box, or frame 0's).
    float GetEffectHeight(bool currentFrame);
    void ResizeTurretAngles(unsigned long count);
    // The area effects the unit emits: made from the owner's templates for the class, laid on the
    // units around it, moved with it.
    void MakeAreaEffects();
    void ApplyAreaEffects();
    void UpdateAreaEffects(unsigned long elapsedMs);
    // The area effects acting on the unit.
    void RemoveAffectingAreaEffects();
    bool HasEffect(long kind) const;
    bool GetEffect(long kind, VHGraphicEffect*& effect) const;
    // Damage under morale: a bonus lowers it by 0.8 of it, a penalty raises it by 0.6 of it.
    void ApplyMorale(long damage, long& result) const;
    bool HasCalamityFlag(unsigned long flag) const;
    // The calamities of the source that the unit does not carry yet and its class can catch.
    bool GetCatchableContagions(VHComplexUnit* source, unsigned long& flags) const;
    // Overridable (simulation): an air base that is disabled leaves its air traffic control.
    void SetDisabled(bool disabled, long reason);
    static void SetDisabledBody(VHComplexUnit* unit, bool disabled, long reason);

    static const char* const sData;
    static const char* const sCloakableOpacity;
    static const char* const sIsCloaked;
    static const char* const sDrawAreaEffects;
    static const char* const sAreaEffectsTick;

    // Whether this storage takes a resource type: a storage of resource type 1 takes every type;
    // the unit that delivers is not consulted.
    bool CanTake(VHComplexUnit* unit, unsigned long resourceType) const;

    // Conversion by priests: the game time (ms) at which the running conversion of this priest
    // started (0 while none runs), and whether the unit can never be converted.
    int64_t mConversionStartTime;
    bool mConversionImmune;

    // Cargo, garrison and holding (VHComplexUnitCargo.cpp). Cargo entries are counted, in loading
    // order. LoadCargo: 7 when the unit has no hit points or, unless forced, the free room is below
    // its class's transport size; else it takes the room, joins the list with this unit as its
    // carrier, leaves the map and the class is told; 0. ReleaseCargo takes a carried unit out of
    // the list without placing it; ReplaceCargo puts a new unit in an old one's place.
    // UnloadCargoAt (overridable, simulation) puts cargo entry `index` at the transformation: the
    // unit when something else still holds it, else null. UnloadCargoAtTile puts down every unit
    // that finds a place near the tile (what is left gets one event of the owner);
    // UnloadCargoNow one unit near the carrier (1 done or released when dead, 0 not possible);
    // UnloadCargoByID the first entry of that id at the transformation.
    ESResult LoadCargo(VHComplexUnit* cargo, bool force, bool loading);
    VHComplexUnit* UnloadCargoAt(unsigned long index, const GETransformation& placement);
    static VHComplexUnit* UnloadCargoAtBody(VHComplexUnit* carrier, unsigned long index,
                                            const GETransformation& placement);
    static void KillCargoBody(VHComplexUnit* carrier);
    bool HasCargo(const VHComplexUnit* unit) const;
    VHComplexUnit* FindPassenger(unsigned long id) const;
    VHComplexUnit* UnloadCargoByID(unsigned long id, const GETransformation& placement);
    long UnloadCargoNow(VHComplexUnit* cargo);
    void UnloadCargoAtTile(long x, long y, bool flag);
    // A garrisoned unit is killed; the building counts its transport size and population. Both
    // are false (and change nothing) when the room left is below the size or count; AddGarrison's
    // count may be negative (the count stays at least 0) and its population replaces the old one.
    bool GarrisonUnit(VHComplexUnit* unit);
    bool AddGarrison(int64_t count, int64_t population);
    void ClearGarrison();
    // Holding: the held unit is listed (counted, sorted by growth) and links back to its holder.
    // ReleaseHeld drops one listing of the unit and leaves its link; SetHolder refuses null.
    void HoldUnit(VHComplexUnit* unit);
    void SetHolder(VHComplexUnit* holder);
    bool ReleaseHeld(VHComplexUnit* unit);
    // Unit swaps of a step (VHComplexUnitReplacement.cpp): each goal is offered every swap, the
    // cargo and linked part (ReplaceUnit) only of a unit that carries or is carried, and swapped
    // build targets become their replacements while targets no longer valid are dropped.
    void ReplaceUnits(const std::vector<VHPUnitSwap>& swaps);
    // The wheels turn for one step (VHWheel::Update on each).
    void UpdateWheels();
    // The orbiting parts turn for one tick (VHOrbital::Update on each).
    void UpdateOrbitals();
    // Whether the unit may board a transport now (aircraft clear it while airborne).
    bool mLoadable = true;

    // Gates and walls: the part index (0 to 4) of a gate part, its orientation (1 to 4, also the
    // highlight orientation of a wall piece, 0 for none); a wall piece where a gate fits is lit
    // by mHighlighted. The openness of a gate is mGateTimer, its lock mIsLocked, its tint mColor.
    int64_t mPartIndex = 0;
    int64_t mGateOrientation = 0;

    // Saved games (VHComplexUnitPersistence.cpp): the record after VHUnit's. Load keeps the
    // references as saved ids and the shares of class maxima as fractions in mLoadedRecord;
    // RepairPointers resolves the ids once every unit exists, FinishLoad the fractions.
    ESResult Save(unsigned long major, unsigned long minor, FSFile& file) const override;
    // Its own body, which the member reaches through its overridable slot.
    ESResult SaveBase(unsigned long major, unsigned long minor, FSFile& file) const;
    ESResult Load(unsigned long major, unsigned long minor, FSFile& file) override;
    // Its own body, which the member reaches through its overridable slot.
    ESResult LoadBase(unsigned long major, unsigned long minor, FSFile& file);
    ESResult RepairPointers(unsigned long major, unsigned long minor) override;
    // Its own body, which the member reaches through its overridable slot.
    ESResult RepairPointersBase(unsigned long major, unsigned long minor);
    void FinishLoad(long major, long minor) override;
    std::unique_ptr<VHComplexUnitLoadedRecord> mLoadedRecord;

    // What the render-list fill reads of the unit, in one block (VHUnitRenderState.h); written
    // when the physics thread lets go of the world's write lock, read by the graphics thread.
    VHUnitRenderState mRenderState;

private:
    // The repair of the current item and the queue against the owner's tech tree.
    void RepairProduction();
    void FreeModelParts();
    // The owner's class maximum velocity, whatever group the unit moves in.
    float GetMaxVelocityOfClass() const;
    void ClearCountedMembers();
    static UMemoryPool<VHComplexUnit> sMemoryPool;
};

// The unit class's making of the unit that a dying unit leaves behind (its class's death unit);
// unit creation installs it, and while it is null a death leaves nothing behind.
extern void (*gVHCreateDeathUnit)(VHUnitClass* unitClass, VHComplexUnit* unit);

// The order of held units: by growth, ascending.
struct VHComplexUnitGrowthLess
{
    bool operator()(const VHComplexUnit* a, const VHComplexUnit* b) const;
};

// The categories whose deaths count as buildings lost.
bool VHIsBuildingLossCategory(int64_t category);

// The main part of a multi-part unit: its linked parts followed to the end.
VHComplexUnit* VHGetMainPart(VHComplexUnit* unit);
