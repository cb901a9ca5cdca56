#include "VHUGPatrol.h"

#include "GEGeometry.h"
#include "VHSimulationHost.h"
#include "VHComplexUnit.h"

VHUGPatrol::VHUGPatrol(VHPPatrolGroup* route, VHUnit* target, bool playerInitiated)
    : VHUnitGoal(kVHGoalPatrol, playerInitiated), mRoute(route), mTarget(target)
{
    VHSimulation().AddPatrolGroupReference(mRoute);
    if (mTarget != nullptr)
        mTarget->Reference();
}

VHUGPatrol::VHUGPatrol(bool playerInitiated)
    : VHUnitGoal(kVHGoalPatrol, playerInitiated), mRoute(VHSimulation().CreatePatrolGroup(false)),
      mTarget(nullptr)
{}

VHUGPatrol::~VHUGPatrol()
{
    if (mTarget != nullptr)
        mTarget->Release();
    VHSimulation().ReleasePatrolGroup(mRoute);
}

VHUnitGoal* VHUGPatrol::Clone()
{
    return new VHUGPatrol(mRoute, mTarget, mPlayerInitiated);
}

void VHUGPatrol::GetGoalLocation(GE3DPoint& point)
{
    if (mTarget != nullptr)
        mTarget->GetPosition(point);
    else
        point = GE3DPoint(0.0f, 0.0f, 0.0f);
}

bool VHUGPatrol::Suits(VHUnit* unit)
{
    return unit != nullptr && unit->GetComplexUnit() != nullptr;
}

void VHUGPatrol::ReplaceUnit(VHComplexUnit* oldUnit, VHComplexUnit* newUnit, VHComplexUnit*)
{
    if (oldUnit == nullptr || mTarget != oldUnit)
        return;
    if (newUnit != nullptr)
        newUnit->Reference();
    mTarget->Release();
    mTarget = newUnit;
}

VHUGPatrol* VHAsPatrolGoal(VHUnitGoal* goal)
{
    return goal != nullptr && goal->GetKind() == kVHGoalPatrol ? static_cast<VHUGPatrol*>(goal)
                                                               : nullptr;
}
