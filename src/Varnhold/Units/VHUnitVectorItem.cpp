/*
 * Holds a unit's goals in order and sees them through joining, leaving, copying and saving. A goal
 * that joins through Add, Insert or a copy is told its owner, and one that leaves is told
 * RemovedFromQueue before it is deleted. The timer belongs to the queue as a whole: AddTime
 * lengthens it, Update drops the goals once it has run out, and releasing the goals also resets
 * it.
 */
#include "VHUnitVectorItem.h"

#include "VHComplexUnit.h"
#include "VHPlayer.h"
#include "VHRecordCount.h"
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
    // On self-assignment ReleaseGoals would delete the very goals about to be cloned.
    if (this == &other)
        return *this;
    // Set before CopyGoalsFrom, which passes mOwner to each clone.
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
    // All slots exist before cloning starts, so three goals can be cloned as third, second, first
    // and still land at indexes 2, 1 and 0.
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
    // Two passes: each goal hears of its removal while the whole queue still exists, and deleting
    // starts only after the last of those calls.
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
    // With three goals, index 1 goes between the first and the second, and index 7 appends.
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
    // The pointer leaves the vector before the delete, so the goal's destructor runs with the
    // queue already shortened.
    mGoals.erase(mGoals.begin());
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
    // Only the first call sets the start; later ones stretch the length. 500 ms added at time 1000
    // and 300 more at 1200 give an end of 1800.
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
    // Goes negative when the end has passed and the queue has not been cleared yet.
    return mTimerStart + mTimerLength - static_cast<int64_t>(VHSimulation().GetGameTime());
}

void VHUnitVectorItem::Update()
{
    // The end itself counts as up: with an end of 1800 nothing happens at 1799 and the goals go at
    // 1800. mTimerRunning is not consulted, so a reset timer, whose end is 0, counts as up too.
    if (static_cast<int64_t>(VHSimulation().GetGameTime()) < mTimerStart + mTimerLength)
        return;
    ReleaseGoals();
}

const char* const VHUnitVectorItem::sData = "VHGoalQueueContainer-Data";

ESResult VHUnitVectorItem::Save(unsigned long major, unsigned long minor, FSFile& file) const
{
    ESResult result = file.Write(static_cast<unsigned int>(mGoals.size()));
    if (result != keseOK)
        return result;
    for (VHUnitGoal* const goal : mGoals) {
        const unsigned char kind = goal->mKind;
        if ((result = file.Write(kind)) != keseOK ||
            (result = goal->Save(major, minor, file)) != keseOK)
            return result;
    }
    // Only the low 32 bits are written and Load widens them as unsigned, so values from 0 to
    // 4294967295 come back unchanged.
    const unsigned int start = static_cast<unsigned int>(static_cast<uint64_t>(mTimerStart));
    const unsigned int length = static_cast<unsigned int>(static_cast<uint64_t>(mTimerLength));
    if ((result = file.Write(start)) != keseOK || (result = file.Write(length)) != keseOK ||
        (result = file.Write(mTimerRunning)) != keseOK)
        return result;
    return keseOK;
}

namespace {

// The smallest record a goal entry can have: its kind byte and the resume action.
constexpr unsigned long kVHSmallestGoalEntry = 5;

} // namespace

ESResult VHUnitVectorItem::Load(unsigned long major, unsigned long minor, FSFile& file)
{
    ReleaseGoals();
    unsigned int count = 0;
    ESResult result = file.Read(count);
    if (result != keseOK)
        return result;
    // A damaged count must not make the loader read (and allocate) far beyond the record.
    if (!VHCountFitsFile(file, count, kVHSmallestGoalEntry))
        return keseBadData;
    for (unsigned int i = 0; i < count; ++i) {
        unsigned char kind = 0;
        if ((result = file.Read(kind)) != keseOK)
            return result;
        VHUnitGoal* const goal = VHUnitGoal::CreateGoal(kind);
        if (goal == nullptr)
            return keseBadData;
        if ((result = goal->Load(major, minor, file)) != keseOK) {
            // The goal is not in the queue yet, so no later release would free it.
            delete goal;
            return result;
        }
        mGoals.push_back(goal);
    }
    unsigned int start = 0;
    unsigned int length = 0;
    bool running = false;
    if ((result = file.Read(start)) != keseOK || (result = file.Read(length)) != keseOK ||
        (result = file.Read(running)) != keseOK)
        return result;
    // The fields change only after all three reads succeed; a failed read leaves the timer as
    // ReleaseGoals reset it.
    mTimerStart = static_cast<int64_t>(start);
    mTimerLength = static_cast<int64_t>(length);
    mTimerRunning = running;
    return keseOK;
}
