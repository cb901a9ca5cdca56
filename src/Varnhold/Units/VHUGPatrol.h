// The patrol goal (kind 9): the unit walks back and forth along the points of a patrol route. The
// route (a reference-counted patrol group of the simulation, reached through its seam) lists
// marker units in order and may be closed into a loop. The unit's script asks for the next point
// with 8020 "GetNextPatrolPoint"; the goal picks it and sends the unit there with 8000.
#pragma once

#include "VHUnitGoal.h"

class VHPPatrolGroup;

constexpr long kVHActionPatrol = 8013;
constexpr long kVHActionGetNextPatrolPoint = 8020;

class VHUGPatrol : public VHUnitGoal
{
public:
    // Joins a route at a point (null: the route's nearest point when the walk starts); both are
    // referenced.
    VHUGPatrol(VHPPatrolGroup* route, VHComplexUnit* target, bool playerInitiated);
    // A new route of the goal's own, empty.
    explicit VHUGPatrol(bool playerInitiated);
    ~VHUGPatrol() override;

    // A goal on the same route one point behind, so that its first step leads to this goal's
    // point.
    VHUnitGoal* Clone() override;
    void DumpOutOfSynch(std::FILE* file) override;
    int64_t GetOutOfSynchChecksum() override;
    void GetDebugLine(UWideString& text) override;
    void GetDebugText(UWideString& text) override;
    // The current point's position; (0, 0, 0) without one.
    void GetGoalLocation(GE3DPoint& point) override;
    long GetStartAction() override;
    // On 8020: the next point along the route (turning at the ends of an open route).
    void Step(VHComplexUnit* unit) override;
    ESResult Load(unsigned long major, unsigned long minor, FSFile& file) override;
    // The saved point and route are found again; a goal left without either fails with 3.
    ESResult RepairPointers(unsigned long major, unsigned long minor) override;
    // The route's point nearest to the unit becomes the current point and the unit moves off.
    void Start(VHComplexUnit* unit) override;
    ESResult Save(unsigned long major, unsigned long minor, FSFile& file) override;
    bool Suits(VHUnit* unit) override;
    void ReplaceUnit(VHComplexUnit*, VHComplexUnit*, VHComplexUnit*) override {}
    VHUnit* GetTargetUnit() const override;

    VHPPatrolGroup* GetPatrolGroup() const { return mRoute; }
    VHComplexUnit* GetCurrentPatrolPoint() const { return mTarget; }
    // The old route is released (the last reference deletes it), the new one referenced.
    void SetPatrolGroup(VHPPatrolGroup* route);

    VHPPatrolGroup* mRoute; // counted
    VHComplexUnit* mTarget; // counted: the point the unit heads for
    bool mGoingForward;
    // The saved ids, until RepairPointers looks them up.
    uint32_t mLoadedRouteID = 0xFFFFFFFFu;
    uint32_t mLoadedPointID = 0xFFFFFFFFu;

    static const char* const sData;

private:
    // The point becomes the current one and the unit moves off toward it.
    void HeadFor(VHComplexUnit* unit, VHComplexUnit* point);
};

// The goal as a patrol goal (kind 9), else null.
VHUGPatrol* VHAsPatrolGoal(VHUnitGoal* goal);
