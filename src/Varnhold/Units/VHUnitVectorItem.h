// One goal queue of a complex unit: an owned, ordered sequence of goals, the unit whose queue it is
// and a countdown timer that can make the whole queue expire. The queue owns its goals: a goal that
// leaves it other than by being handed out is told RemovedFromQueue and deleted. Copies are deep.
#pragma once

#include <cstdint>
#include <vector>

#include "ESResult.h"
#include "VHGoalSequence.h"

class FSFile;
class VHComplexUnit;
class VHUnitGoal;

class VHUnitVectorItem
{
public:
    explicit VHUnitVectorItem(VHComplexUnit* owner = nullptr);
    VHUnitVectorItem(const VHUnitVectorItem& other);
    VHUnitVectorItem& operator=(const VHUnitVectorItem& other);
    virtual ~VHUnitVectorItem();

    unsigned long GetCount() const { return static_cast<unsigned long>(mGoals.size()); }
    bool IsEmpty() const { return mGoals.empty(); }
    // The index must be below the count; the queue must not be empty for GetFront.
    VHUnitGoal* GetGoalAt(unsigned long index) const { return mGoals[index]; }
    VHUnitGoal* GetFront() const { return mGoals.front(); }
    const VHGoalSequence& GetGoals() const { return mGoals; }

    // Both tell the goal SetOwner; an index at or past the end appends.
    void Add(VHUnitGoal* goal);
    void Insert(unsigned long index, VHUnitGoal* goal);
    // The goal at that end is told RemovedFromQueue and deleted. The queue must not be empty.
    void PopFront();
    void PopBack();
    // Every goal told RemovedFromQueue, then deleted; the timer reset.
    void Clear();
    bool IsShiftMode() const;

    void ResetTimer();
    void AddTime(long ms);
    int64_t GetTimeLeft() const;
    // Clears the queue once the timer's time is up.
    void Update();

    // The queue record: goal count, each goal's kind byte and record, the timer. Load releases the
    // goals first and stops at the first failure (9 for an unknown kind or a count the bytes left
    // cannot hold); goals read before it stay queued.
    ESResult Save(unsigned long major, unsigned long minor, FSFile& file) const;
    ESResult Load(unsigned long major, unsigned long minor, FSFile& file);

    VHComplexUnit* GetOwner() const { return mOwner; }
    void SetOwner(VHComplexUnit* owner) { mOwner = owner; }

    VHGoalSequence mGoals;
    VHComplexUnit* mOwner;
    int64_t mTimerStart;
    int64_t mTimerLength;
    bool mTimerRunning;

    static const char* const sData;

private:
    void ReleaseGoals();
    void CopyGoalsFrom(const VHUnitVectorItem& other);
};
