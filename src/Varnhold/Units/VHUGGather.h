// The gather goal (kind 6): keeps a citizen in the resource cycle. It walks to a resource, waits
// for room there when others crowd it, gathers until its load is full, carries the load to a
// storage building and comes back. The citizen's unit AI script drives the cycle; the goal answers
// the script's conditions, carries out its share of each action (Step), does the gathering itself
// (Work) and chooses the places: the free spot beside the resource, the next tree, fish, farm or
// animal, and the storage (VHUGGatherSpots.cpp).
#pragma once

#include <cstdint>

#include "GEGeometry.h"
#include "U2DPoint.h"
#include "VHUnitGoal.h"

// The actions of the gathering cycle.
constexpr long kVHActionGatherResource = 4004;
constexpr long kVHActionAddResourceToStorage = 4005;
constexpr long kVHActionFindNewResource = 4006;
constexpr long kVHActionFindNewStorage = 4007;
constexpr long kVHActionFindStorage = 4021;
constexpr long kVHActionMoveToWaitingArea = 4023;
constexpr long kVHActionNotifyWaitingCitizen = 4024;
constexpr long kVHActionWaitForOpenPosition = 4026;
constexpr long kVHActionFindFarm = 4029;
constexpr long kVHActionMoveToResource = 8008;
constexpr long kVHActionMoveToStorage = 8009;
constexpr long kVHActionHunt = 2016;

// The resource kind of trees, and the class families of resources that are hunted.
constexpr int64_t kVHResourceKindWood = 3;
constexpr int64_t kVHFamilyHunted = 17;
constexpr int64_t kVHFamilyHuntedLarge = 18;

class VHAIForest;
class VHGatherTileFarther;

class VHUGGather : public VHUnitGoal
{
public:
    // Takes a reference on the resource and on the storage; both points start on the tile of the
    // resource (of the storage without a resource).
    VHUGGather(VHUnit* resource, VHUnit* storage, bool playerInitiated);
    ~VHUGGather() override;

    // Base slots.
    void GetDestination(VHComplexUnit* unit, GE3DPoint& point) override;
    bool IsActive(unsigned long* action) override;
    VHUnitGoal* Clone() override;
    void DumpOutOfSynch(std::FILE* file) override;
    int64_t GetOutOfSynchChecksum() override;
    void GetDebugLine(UWideString& text) override;
    void GetDebugText(UWideString& text) override;
    void GetGoalLocation(GE3DPoint& point) override;
    long GetStartAction() override;
    void Step(VHComplexUnit* unit) override;
    ESResult Load(unsigned long major, unsigned long minor, FSFile& file) override;
    void PathTaken(VHComplexUnit* unit) override;
    ESResult RepairPointers(unsigned long major, unsigned long minor) override;
    void Start(VHComplexUnit* unit) override;
    // Writes cleaned flags for a resource that is gone, without changing the goal: a save must
    // not change the state that every machine checksums.
    ESResult Save(unsigned long major, unsigned long minor, FSFile& file) override;
    // Overridable (simulation).
    bool EvaluateCondition(VHComplexUnit* unit, unsigned long condition) override;
    void ReplaceUnit(VHComplexUnit* oldUnit, VHComplexUnit* newUnit, VHComplexUnit* extra) override;
    bool Suits(VHUnit* unit) override;
    void Work(VHComplexUnit* unit) override;

    // The slot after the base's.
    virtual void GetActualDestination(GE3DPoint& point) const;

    // Lets go of a resource or storage gone from the world, as loading a saved game does: without
    // the resource the gathering and waiting flags go too. A goal queued behind another keeps
    // such a target until it starts; till then its checksum, start action and location read the
    // target as none.
    void DropGoneTargets();
    // Release the old reference, take the new one.
    void SetResource(VHUnit* resource);
    void SetStorage(VHUnit* storage);
    VHUnit* GetResource() const { return mResource; }
    VHUnit* GetStorage() const { return mStorage; }

    // The gathering itself; overridable (simulation).
    void BeginGathering(VHComplexUnit* unit);
    static void BeginGatheringBody(VHUGGather* goal, VHComplexUnit* unit);
    void FinishGathering(VHComplexUnit* unit);
    static bool EvaluateConditionBody(VHUGGather* goal, VHComplexUnit* unit,
                                      unsigned long condition);

    // Gather spots and resource search (VHUGGatherSpots.cpp).
    bool FindGatherSpot(VHComplexUnit* unit);
    bool IsAtResourceSpot(VHComplexUnit* unit);
    // The goal itself is not used.
    bool HasGatherRoom(VHComplexUnit* unit, VHUnit* resource);
    void ArriveAtResource(VHComplexUnit* unit);
    void GatherNextTree(VHComplexUnit* unit);
    void SearchNavalResource(VHComplexUnit* unit);
    void BuildFarms(VHComplexUnit* unit);
    void SendToNextFarm(VHComplexUnit* unit);
    VHComplexUnit* FindUnfinishedFarm(VHComplexUnit* unit);
    void FindNewResource(VHComplexUnit* unit);
    // Overridable (simulation).
    void FindStorage(VHComplexUnit* unit);
    static void FindStorageBody(VHUGGather* goal, VHComplexUnit* unit);
    bool IsAtResource(VHComplexUnit* unit);
    bool IsAtStorage(VHComplexUnit* unit);
    bool IsResourceInReach(const GE3DPoint& point, VHComplexUnit* unit);
    bool IsStorageInReach(const GE3DPoint& point, VHComplexUnit* unit);
    // The forest of a tree (null without one) and its number of trees.
    static VHAIForest* GetForest(VHUnit* tree, long* treeCount);

    GE3DPoint mWaitingArea;
    GE3DPoint mActualDestination;
    VHUnit* mResource; // counted
    VHUnit* mStorage;  // counted
    bool mGathering;
    bool mWaiting;
    // The ids read by Load until RepairPointers turns them into units; not saved otherwise.
    uint32_t mLoadedResourceID = 0xFFFFFFFFu;
    uint32_t mLoadedStorageID = 0xFFFFFFFFu;

    static const char* const sData;
};

// The map's point of a tile: its centre at the terrain's height (height 0 where the map has no
// terrain there).
GE3DPoint VHGetTileLocation(long x, long y);

// The gather goal a unit's current goal is, else null.
VHUGGather* VHAsGatherGoal(VHUnitGoal* goal);

// The comparator of the spot sort: farther from the reference point first (squared distances in
// double precision, compared as floats).
class VHGatherTileFarther
{
public:
    VHGatherTileFarther(float x, float y) : mX(x), mY(y) {}
    bool operator()(const U2DPoint<long>& a, const U2DPoint<long>& b) const;

private:
    float mX;
    float mY;
};
