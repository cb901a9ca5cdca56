#include "VHUnitGoal.h"

#include "GEGeometry.h"
#include "VHSimulationHost.h"

int64_t VHUnitGoal::sGoalCounter = 0;

// The condition that every goal answers true: the unit need not face its target.
constexpr unsigned long kVHConditionFacingNotRequired = 9014;

VHUnitGoal::VHUnitGoal(unsigned char kind, bool playerInitiated)
    : mIsActive(true), mKind(kind), mResumeAction(kVHActionIdle), mStartTime(0),
      mCreationTime(static_cast<int64_t>(VHSimulation().GetGameTime())),
      mGoalNumber(++sGoalCounter), mPathAttempts(0), mPlayerInitiated(playerInitiated),
      mPathPlanned(false)
{}

VHUnitGoal::~VHUnitGoal() = default;

void VHUnitGoal::AddCreatedUnit(VHComplexUnit*) {}

// Active groups adjust the point for the unit's place in the group once they exist.
void VHUnitGoal::GetDestination(VHComplexUnit*, GE3DPoint& point)
{
    GetGoalLocation(point);
}

bool VHUnitGoal::IsActive(unsigned long*)
{
    return mIsActive;
}

void VHUnitGoal::DumpOutOfSynch(void*) {}

unsigned long VHUnitGoal::GetOutOfSynchChecksum()
{
    return 0;
}

void VHUnitGoal::GetDebugLine(UWideString&) {}
void VHUnitGoal::GetDebugText(UWideString&) {}

bool VHUnitGoal::IsLoadGoal()
{
    return false;
}

long VHUnitGoal::GetMaxPathAttempts()
{
    return 3;
}

long VHUnitGoal::GetStartAction()
{
    return 0;
}

int64_t VHUnitGoal::GetStartTime()
{
    return mStartTime;
}

int64_t VHUnitGoal::GetCreationTime()
{
    return mCreationTime;
}

void VHUnitGoal::SetOwner(VHComplexUnit*) {}
void VHUnitGoal::Step(VHComplexUnit*) {}

ESResult VHUnitGoal::Load(unsigned long, unsigned long, FSFile&)
{
    return keseOK;
}

void VHUnitGoal::PathTaken(VHComplexUnit*) {}
void VHUnitGoal::Abandon(VHComplexUnit*) {}

ESResult VHUnitGoal::RepairPointers(unsigned long, unsigned long)
{
    return keseOK;
}

// Starting the goal's action belongs to the goal dispatch of the unit; until it exists a goal
// starts nothing.
void VHUnitGoal::Start(VHComplexUnit*) {}

ESResult VHUnitGoal::Save(unsigned long, unsigned long, FSFile&)
{
    return keseOK;
}

void VHUnitGoal::SetPathAttempts(long attempts)
{
    mPathAttempts = attempts;
}

void VHUnitGoal::SetStartTime(long time)
{
    mStartTime = time;
}

bool VHUnitGoal::EvaluateCondition(VHComplexUnit*, unsigned long condition)
{
    return condition == kVHConditionFacingNotRequired;
}

void VHUnitGoal::RemovedFromQueue(VHComplexUnit*) {}
void VHUnitGoal::Work(VHComplexUnit*) {}

bool VHUnitGoal::IsAutoWaypoint() const
{
    return false;
}

long VHUnitGoal::GetCalamity() const
{
    return 0;
}
