// The patrol goal (kind 9): walk a patrol route from point to point. The route is shared and
// reference counted; the goal holds one reference and the marker it walks to. Only what the
// orders give is built so far: the goal holds its route and target, and the walking comes with
// the cargo and transport goals.
#pragma once

#include "VHUnitGoal.h"

class VHPPatrolGroup;

constexpr long kVHActionPatrol = 8013;

class VHUGPatrol : public VHUnitGoal
{
public:
    // Joins a route at a point (null: the route's nearest point when the walk starts).
    VHUGPatrol(VHPPatrolGroup* route, VHUnit* target, bool playerInitiated);
    // A new route of the goal's own, empty.
    explicit VHUGPatrol(bool playerInitiated);
    ~VHUGPatrol() override;

    VHUnitGoal* Clone() override;
    void GetGoalLocation(GE3DPoint& point) override;
    bool Suits(VHUnit* unit) override;
    // A swapped patrol target is followed to its new unit.
    void ReplaceUnit(VHComplexUnit* oldUnit, VHComplexUnit* newUnit, VHComplexUnit* extra) override;
    VHUnit* GetTargetUnit() const override { return mTarget; }

    VHPPatrolGroup* GetPatrolGroup() const { return mRoute; }

    VHPPatrolGroup* mRoute; // counted
    VHUnit* mTarget;        // counted
};

// The goal as a patrol goal (kind 9), else null.
VHUGPatrol* VHAsPatrolGoal(VHUnitGoal* goal);
