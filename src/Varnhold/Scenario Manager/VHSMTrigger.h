// A scenario trigger as far as the scenario manager keeps it: its name and id, its flags, and its
// condition expression and effect list, whose entries refer to the manager's conditions and
// effects by index. How a trigger evaluates its expression and schedules its effects is the run
// loop's.
#pragma once

#include <cstdint>
#include <vector>

#include "UWideString.h"
#include "VHSMIndex.h"

// One entry of the condition expression: a condition index, whether it is inverted, and how it
// joins the next entry (0 end, 1 AND, 2 OR).
struct VHSMTConditionWrapper
{
    uint64_t mCondition = 0;
    int64_t mOperator = 0;
    bool mNot = false;
};

// One entry of the effect list: how it joins the next entry, its delay in seconds and an effect
// index.
struct VHSMTEffectWrapper
{
    int64_t mOperator = 0;
    uint64_t mDelay = 0;
    uint64_t mEffect = 0;
};

class VHSMTrigger
{
public:
    VHSMTrigger();

    // The entry's inversion and condition (an existing entry).
    void SetCondition(unsigned long index, bool negate, unsigned long condition);
    // A non-zero operator on the last entry first appends an entry {condition 0}.
    void SetConditionOperator(unsigned long index, long op);
    void SetEffect(unsigned long index, long delay, unsigned long effect);
    void SetEffectOperator(unsigned long index, long op);

    // Every field but the delay's start, the two chains rebuilt entry by entry.
    void Copy(const VHSMTrigger& other);

    void RenumberConditions(uint64_t from, uint64_t to);
    void RemapConditions(const VHSMIndexMap& map);
    void RenumberEffects(uint64_t from, uint64_t to);
    void RemapEffects(const VHSMIndexMap& map);

    UWideString mName;
    UWideString mDescription;
    bool mIsOn = true;
    bool mHasFired = false;
    bool mIsLooping = false;
    bool mIncludeInCinematic = false;
    uint64_t mDelay = 0;
    uint64_t mDelayStart = 0;
    uint64_t mID = 0;
    // Never empty; every entry but the last has operator 1 or 2.
    std::vector<VHSMTConditionWrapper> mConditions;
    std::vector<VHSMTEffectWrapper> mEffects;
};
