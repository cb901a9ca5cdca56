// A scenario trigger: if its condition expression holds (for long enough), it hands a group of
// its effects to the scenario manager as timed effects. Its name and id, its flags, its
// condition expression and its effect list, whose entries refer to the manager's conditions and
// effects by index.
#pragma once

#include <cstdint>
#include <vector>

#include "ESResult.h"
#include "UWideString.h"
#include "VHSMIndex.h"

class FSFile;

// The latest a scenario's clock reaches, in milliseconds (what the saved delay starts and due
// times hold), and the longest delay of a trigger or of one of its effects, in seconds.
constexpr float kVHSMMostClock = 4294967295.0f;
constexpr uint64_t kVHSMMostDelaySeconds = 4294967;

// One entry of the condition expression: a condition index, whether it is inverted, and how it
// joins the next entry (0 end, 1 AND, 2 OR).
struct VHSMTConditionWrapper
{
    // The manager's condition mCondition (false when it names none), inverted with mNot; the
    // walk's continue flag follows the operator: 0 clears it, AND sets it to the value, OR to its
    // inverse, any other leaves it.
    bool Evaluate(bool& proceed) const;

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
    // The entry removed and the later ones moved up; a new last entry ends the chain (operator 0).
    // The only entry stays.
    void DeleteCondition(unsigned long index);
    void DeleteEffect(unsigned long index);
    // The entry, null out of range.
    VHSMTConditionWrapper* GetCondition(unsigned long index);
    VHSMTEffectWrapper* GetEffect(unsigned long index);

    // Every field but the delay's start, the two chains rebuilt entry by entry.
    void Copy(const VHSMTrigger& other);

    void RenumberConditions(uint64_t from, uint64_t to);
    void RemapConditions(const VHSMIndexMap& map);
    void RenumberEffects(uint64_t from, uint64_t to);
    void RemapEffects(const VHSMIndexMap& map);

    // One evaluation at the scenario clock (ms): while on (and, in a cinematic, only when
    // included), the expression is walked left to right with AND binding tighter than OR and
    // stops once settled; a true result holding for mDelay seconds fires the trigger, which
    // schedules one group of its effects (groups split at OR, one drawn from the simulation's
    // generator when there are several). True when it fired.
    bool Evaluate(float clock);

    // The saved record; a load stops at the first failing read, and a chain of more entries than
    // its operators join is damage (keseBadData).
    ESResult Load(unsigned long major, unsigned long minor, FSFile& file);
    ESResult Save(unsigned long major, unsigned long minor, FSFile& file) const;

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
