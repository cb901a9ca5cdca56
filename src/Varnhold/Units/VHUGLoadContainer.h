// The shared base of the two loading goals: a set of units goes into a container, a transport that
// carries them as cargo (VHUGLoadTransport, kind 7) or a building that garrisons them
// (VHUGLoadGarrison, kind 12). The container and every loadable unit hold a copy of the goal, each
// naming the same container and units; the container's copy keeps the list of units still
// expected. Each unit's script moves it with the loading actions and asks the conditions below.
#pragma once

#include <cstdint>
#include <vector>

#include "GEGeometry.h"
#include "U2DPoint.h"
#include "VHUnitGoal.h"

// The loading actions.
constexpr long kVHActionReacquireGoal = 5001;
constexpr long kVHActionLoadIntoContainer = 12000;
constexpr long kVHActionBumpExtraLoadableUnits = 12006;
constexpr long kVHActionGarrisonUpgrade = 12007;
constexpr long kVHActionWaitForGarrisonCost = 12008;
constexpr long kVHActionWaitForPassengers = 12010;
constexpr long kVHActionWaitForTransport = 12011;
constexpr long kVHActionCannotReachContainer = 12012;

// The loading conditions.
constexpr unsigned long kVHConditionGoalIsLoadContainer = 12000;
constexpr unsigned long kVHConditionContainerInRange = 12002;
constexpr unsigned long kVHConditionContainerIsFull = 12003;
constexpr unsigned long kVHConditionContainerIsDead = 12004;
constexpr unsigned long kVHConditionContainerIsIdle = 12005;
constexpr unsigned long kVHConditionNoMoreLoadableUnitsToPickUp = 12006;
constexpr unsigned long kVHConditionLoadableUnitLoaded = 12007;
constexpr unsigned long kVHConditionExtraLoadableUnitsBumped = 12008;
constexpr unsigned long kVHConditionGarrisonCostMet = 12009;
constexpr unsigned long kVHConditionGoalIsLoadGarrison = 12010;
constexpr unsigned long kVHConditionHaveReachedRendezvousPoint = 12011;
constexpr unsigned long kVHConditionHaveNotReachedRendezvousPoint = 12012;
constexpr unsigned long kVHConditionMoreLoadableUnitsToPickUp = 12013;
constexpr unsigned long kVHConditionContainerHasLostGoal = 12015;
constexpr unsigned long kVHConditionContainerHasNoMoreWaypoints = 12016;

class VHUGLoadContainer : public VHUnitGoal
{
public:
    // Takes a reference on the container and on each unit not listed yet, in order.
    VHUGLoadContainer(unsigned char kind, VHComplexUnit* container,
                      const std::vector<VHComplexUnit*>& units,
                      const U2DPoint<long>& containerRendezvous,
                      const U2DPoint<long>& unitRendezvous, float minLoadingDistanceSquared,
                      bool playerInitiated);
    // The caller's units are sorted by id and stripped of repeats in place, then listed.
    VHUGLoadContainer(unsigned char kind, VHComplexUnit* container,
                      std::vector<VHComplexUnit*>& units, bool playerInitiated);
    // The empty goal that loading fills.
    VHUGLoadContainer(unsigned char kind, bool playerInitiated);
    ~VHUGLoadContainer() override;

    // Base slots.
    void AddCreatedUnit(VHComplexUnit* unit) override;
    void GetDestination(VHComplexUnit* unit, GE3DPoint& point) override;
    void DumpOutOfSynch(std::FILE* file) override;
    int64_t GetOutOfSynchChecksum() override;
    void GetDebugText(UWideString& text) override;
    bool IsLoadGoal() override;
    void GetGoalLocation(GE3DPoint& point) override;
    long GetMaxPathAttempts() override;
    long GetStartAction() override;
    void Step(VHComplexUnit* unit) override;
    void Abandon(VHComplexUnit* unit) override;
    // 3 when the container is gone or is no complex unit.
    ESResult RepairPointers(unsigned long major, unsigned long minor) override;
    // Overridable (simulation).
    bool EvaluateCondition(VHComplexUnit* unit, unsigned long condition) override;
    void ReplaceUnit(VHComplexUnit* oldUnit, VHComplexUnit* newUnit, VHComplexUnit* extra) override;
    bool Suits(VHUnit* unit) override;

    // The container's own slots.
    virtual int64_t GetUsedCapacity() = 0;
    virtual int64_t GetCapacity() = 0;
    virtual bool CanContain(VHComplexUnit* unit) = 0;
    virtual int64_t GetRemainingLoad() = 0;
    virtual int64_t GetFreeCapacity() = 0;
    virtual void RemoveUnitAt(size_t position);
    virtual bool LoadUnit(VHComplexUnit* unit) = 0;
    virtual void ComputeLoadDistance() = 0;
    virtual void ComputeRendezvous() = 0;

    static bool EvaluateConditionBody(VHUGLoadContainer* goal, VHComplexUnit* unit,
                                      unsigned long condition);

    // The list: each unit at most once, counted.
    void AddUnit(VHComplexUnit* unit);
    void AddUnits(const std::vector<VHComplexUnit*>& units);
    void RemoveUnit(VHComplexUnit* unit);
    void ClearUnits();
    void ClearUnitsIfFull();
    bool HasUnit(const VHComplexUnit* unit) const;
    // A listed unit within the loading distance of the container with no wall on the tile line
    // between them.
    bool IsLoadable(VHComplexUnit* unit);
    VHComplexUnit* GetContainer() const { return mContainer; }
    const std::vector<VHComplexUnit*>& GetLoadableUnits() const { return mLoadableUnits; }

    std::vector<VHComplexUnit*> mLoadableUnits; // counted
    // The ids read by Load until RepairPointers turns them into units.
    std::vector<uint32_t> mLoadedUnitIDs;
    GE3DPoint mActualDestination;
    VHComplexUnit* mContainer; // counted
    U2DPoint<long> mContainerRendezvous;
    U2DPoint<long> mLoadableUnitRendezvous;
    float mMinLoadingDistanceSquared;
    uint32_t mLoadedContainerID = 0xFFFFFFFFu;

protected:
    // The container record after the common record; a goal without a container writes no id.
    ESResult SaveContainer(unsigned long major, unsigned long minor, FSFile& file);
    ESResult LoadContainer(unsigned long major, unsigned long minor, FSFile& file);
    void SetContainer(VHComplexUnit* container);
    // The unit starts idling and its class is told.
    static void SendIdle(VHComplexUnit* unit);
    // The container's active goal when it is a load goal, else null.
    VHUGLoadContainer* ContainerLoadGoal() const;
    // The squared ground distance of the unit to its rendezvous tile, tile coordinates as numbers.
    double RendezvousDistanceSquared(VHComplexUnit* unit) const;
    void AppendContainerText(UWideString& text);
    // Plays a sound-object entry with the container class's sound parameters.
    static void PlayContainerSound(VHComplexUnit* container, unsigned long entry);
};

// The load goal that a goal is, else null.
VHUGLoadContainer* VHAsLoadGoal(VHUnitGoal* goal);
