// The abstract base of every order a complex unit holds in its goal queues: the kind byte, the
// common members and the virtual operations through which the unit, its unit class and the unit AI
// script ask a goal what to do. Each kind is a class of its own (VHUG...); the base versions of the
// operations are the answers of a goal that does nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "ESResult.h"

class FSFile;
class GE3DPoint;
class UWideString;
class VHComplexUnit;
class VHUnit;

// Goal kinds (the kind byte written ahead of each goal in a saved queue).
constexpr uint8_t kVHGoalLocation = 1;
constexpr uint8_t kVHGoalAttackUnit = 2;
constexpr uint8_t kVHGoalAttackGround = 3;
constexpr uint8_t kVHGoalBuildRepair = 4;
constexpr uint8_t kVHGoalGather = 6;
constexpr uint8_t kVHGoalLoadTransport = 7;
constexpr uint8_t kVHGoalUnloadTransport = 8;
constexpr uint8_t kVHGoalPatrol = 9;
constexpr uint8_t kVHGoalExplore = 10;
constexpr uint8_t kVHGoalCastCalamity = 11;
constexpr uint8_t kVHGoalLoadGarrison = 12;
constexpr uint8_t kVHGoalHealUnit = 15;

// The action a new goal resumes by default: idle.
constexpr int64_t kVHActionIdle = 5000;

class VHUnitGoal
{
public:
    // Takes the next goal number and the game time of creation.
    VHUnitGoal(unsigned char kind, bool playerInitiated);
    virtual ~VHUnitGoal();
    VHUnitGoal(const VHUnitGoal&) = delete;
    // Goals come from a pool of fixed blocks of two sizes, so that the goals made one after
    // another lie side by side (the checksum walks them every tick); a kind larger than the large
    // block comes from the heap.
    static void* operator new(std::size_t size);
    static void operator delete(void* goal, std::size_t size);
    // The pool's two block sizes: the common kinds fit the small one.
    static constexpr std::size_t kSmallBlockSize = 80;
    static constexpr std::size_t kLargeBlockSize = 160;
    VHUnitGoal& operator=(const VHUnitGoal&) = delete;

    // The virtual operations in slot order.
    virtual void AddCreatedUnit(VHComplexUnit* unit);
    virtual void GetDestination(VHComplexUnit* unit, GE3DPoint& point);
    virtual bool IsActive(unsigned long* action);
    // A new goal of the same kind with fresh common members.
    virtual VHUnitGoal* Clone() = 0;
    virtual void DumpOutOfSynch(std::FILE* file);
    // The base adds nothing; in the header so that the kinds' sums take it in place.
    virtual int64_t GetOutOfSynchChecksum() { return 0; }
    virtual void GetDebugLine(UWideString& text);
    virtual void GetDebugText(UWideString& text);
    virtual bool IsLoadGoal();
    virtual void GetGoalLocation(GE3DPoint& point) = 0;
    virtual long GetMaxPathAttempts();
    virtual long GetStartAction();
    virtual int64_t GetStartTime();
    virtual int64_t GetCreationTime();
    virtual void SetOwner(VHComplexUnit* unit);
    virtual void Step(VHComplexUnit* unit);
    virtual ESResult Load(unsigned long major, unsigned long minor, FSFile& file);
    virtual void PathTaken(VHComplexUnit* unit);
    virtual void Abandon(VHComplexUnit* unit);
    virtual ESResult RepairPointers(unsigned long major, unsigned long minor);
    virtual void Start(VHComplexUnit* unit);
    virtual ESResult Save(unsigned long major, unsigned long minor, FSFile& file);
    virtual void SetPathAttempts(long attempts);
    // The saved byte of the path state: whether a path was planned and the attempts so far.
    uint8_t PackPathByte() const;
    void UnpackPathByte(uint8_t byte);
    virtual void SetStartTime(long time);
    virtual bool EvaluateCondition(VHComplexUnit* unit, unsigned long condition);
    // Told whenever the goal leaves its queue, before the queue deletes it.
    virtual void RemovedFromQueue(VHComplexUnit* unit);
    virtual void ReplaceUnit(VHComplexUnit* oldUnit, VHComplexUnit* newUnit,
                             VHComplexUnit* extra) = 0;
    virtual bool Suits(VHUnit* unit) = 0;
    virtual void Work(VHComplexUnit* unit);

    // Whether this is a location goal laid ahead of a real order by group path planning. Only the
    // location goal (and the kinds derived from it) can be one.
    virtual bool IsAutoWaypoint() const;
    // The calamity a casting goal casts; 0 for every other kind.
    virtual long GetCalamity() const;
    // The unit an attack goal attacks; null for every other kind.
    virtual VHUnit* GetTargetUnit() const;

    // An empty goal of a kind, to be filled by Load; null for a kind that is not made. The goal
    // counter is left as it was: the goal takes the counter's value as its number.
    static VHUnitGoal* CreateGoal(unsigned char kind);

    uint8_t GetKind() const { return mKind; }
    bool IsPlayerInitiated() const { return mPlayerInitiated; }

    // The four byte members come first, together, so that the kinds' own members follow the
    // 64-bit ones without a gap: a location goal then fits the pool's small block.
    bool mIsActive;
    uint8_t mKind;
    bool mPlayerInitiated;
    bool mPathPlanned;
    int64_t mResumeAction;
    int64_t mStartTime;
    int64_t mCreationTime;
    int64_t mGoalNumber;
    int64_t mPathAttempts;

    // Goals made so far; saved with every player record.
    static int64_t sGoalCounter;
    static const char* const sData;
};
