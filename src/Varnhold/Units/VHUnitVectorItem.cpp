#include "VHUnitVectorItem.h"

#include "VHComplexUnit.h"
#include "VHPlayer.h"
#include "VHSimulationHost.h"
#include "VHUnitGoal.h"

VHUnitVectorItem::VHUnitVectorItem(VHComplexUnit* owner)
    : mOwner(owner), mTimerStart(0), mTimerLength(0), mTimerRunning(false)
{}

VHUnitVectorItem::VHUnitVectorItem(const VHUnitVectorItem& other)
    : mOwner(other.mOwner), mTimerStart(0), mTimerLength(0), mTimerRunning(false)
{
    CopyGoalsFrom(other);
}

VHUnitVectorItem& VHUnitVectorItem::operator=(const VHUnitVectorItem& other)
{
    if (this == &other)
        return *this;
    mOwner = other.mOwner;
    ReleaseGoals();
    CopyGoalsFrom(other);
    return *this;
}

VHUnitVectorItem::~VHUnitVectorItem()
{
    ReleaseGoals();
}

// Clones last goal first, so the copies' goal numbers run in reverse queue order.
void VHUnitVectorItem::CopyGoalsFrom(const VHUnitVectorItem& other)
{
    mGoals.assign(other.mGoals.size(), nullptr);
    for (size_t i = other.mGoals.size(); i > 0; --i) {
        VHUnitGoal* const clone = other.mGoals[i - 1]->Clone();
        mGoals[i - 1] = clone;
        clone->SetOwner(mOwner);
    }
    mTimerStart = other.mTimerStart;
    mTimerLength = other.mTimerLength;
    mTimerRunning = other.mTimerRunning;
}

void VHUnitVectorItem::ReleaseGoals()
{
    for (VHUnitGoal* const goal : mGoals)
        goal->RemovedFromQueue(mOwner);
    for (VHUnitGoal* const goal : mGoals)
        delete goal;
    mGoals.clear();
    ResetTimer();
}

void VHUnitVectorItem::Add(VHUnitGoal* goal)
{
    mGoals.push_back(goal);
    goal->SetOwner(mOwner);
}

void VHUnitVectorItem::Insert(unsigned long index, VHUnitGoal* goal)
{
    if (index < mGoals.size())
        mGoals.insert(mGoals.begin() + static_cast<long>(index), goal);
    else
        mGoals.push_back(goal);
    goal->SetOwner(mOwner);
}

void VHUnitVectorItem::PopFront()
{
    VHUnitGoal* const goal = mGoals.front();
    goal->RemovedFromQueue(mOwner);
    mGoals.pop_front();
    delete goal;
}

void VHUnitVectorItem::PopBack()
{
    VHUnitGoal* const goal = mGoals.back();
    goal->RemovedFromQueue(mOwner);
    mGoals.pop_back();
    delete goal;
}

void VHUnitVectorItem::Clear()
{
    ReleaseGoals();
}

bool VHUnitVectorItem::IsShiftMode() const
{
    return mOwner != nullptr && mOwner->mPlayer != nullptr && mOwner->mPlayer->mShiftMode;
}

void VHUnitVectorItem::ResetTimer()
{
    mTimerStart = 0;
    mTimerLength = 0;
    mTimerRunning = false;
}

void VHUnitVectorItem::AddTime(long ms)
{
    if (!mTimerRunning) {
        mTimerRunning = true;
        mTimerStart = static_cast<int64_t>(VHSimulation().GetGameTime());
    }
    mTimerLength += ms;
}

int64_t VHUnitVectorItem::GetTimeLeft() const
{
    if (!mTimerRunning)
        return 0;
    return mTimerStart + mTimerLength - static_cast<int64_t>(VHSimulation().GetGameTime());
}

void VHUnitVectorItem::Update()
{
    if (static_cast<int64_t>(VHSimulation().GetGameTime()) < mTimerStart + mTimerLength)
        return;
    ReleaseGoals();
}
