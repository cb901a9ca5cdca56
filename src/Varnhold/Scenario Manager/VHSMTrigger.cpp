/*
 * Decides when a trigger fires and queues its effects with the scenario manager, and also edits,
 * copies and saves the two chains behind that decision. A chain starts with one entry and grows
 * when an operator is set on its last entry; Copy and Load rely on this and replay entries in
 * order, each operator making room for the next entry. Entries hold indices into the manager's
 * lists, so the renumber and remap methods have to follow changes of those lists. Evaluate runs in
 * three stages: the condition walk, the delay, then the scheduling of one effect group.
 */
#include "VHSMTrigger.h"

#include <cstddef>

#include "VHSMCondition.h"
#include "VHSMRecordFile.h"
#include "VHScenarioManager.h"
#include "VHSimulationHost.h"
#include "VHWorld.h"

namespace {

constexpr int64_t kAnd = 1;
constexpr int64_t kOr = 2;

// The bytes of one saved condition or effect entry.
constexpr unsigned long kEntryBytes = 9;
// Three 32-bit fields; the 9 bytes of a condition entry are one flag byte and two such fields.
constexpr unsigned long kEffectEntryBytes = 12;
// A stored index of this value names nothing.
constexpr uint64_t kNoIndex = 0xFFFFFFFFu;

bool InCinematic()
{
    return gWorld != nullptr && gWorld->mInCinematic;
}

// Float to integer by truncation, within the integer's range; the clock is never negative, and a
// damaged one counts as 0.
uint64_t Truncated(double value)
{
    // Written as a negated comparison so that NaN, which fails every ordering test, also gives 0.
    if (!(value > 0.0))
        return 0;
    // The literal rounds to 2^64 as a double, so the strict comparison admits only values that the
    // cast can represent.
    return value < 18446744073709551615.0 ? static_cast<uint64_t>(value) : UINT64_MAX;
}

} // namespace

bool VHSMTConditionWrapper::Evaluate(bool& proceed) const
{
    const VHScenarioManager* const manager = VHGetScenarioManager();
    bool value = false;
    if (manager != nullptr && mCondition < manager->mConditions.size() &&
        manager->mConditions[mCondition] != nullptr)
        value = manager->mConditions[mCondition]->Evaluate();
    // The inversion also applies when no condition was found: an index past the manager's list
    // with mNot set reads true.
    if (mNot)
        value = !value;
    if (mOperator == 0)
        proceed = false;
    else if (mOperator == kAnd)
        proceed = value;
    else if (mOperator == kOr)
        proceed = !value;
    return value;
}

// One default entry each, because the setters act only on entries that exist.
VHSMTrigger::VHSMTrigger() : mConditions(1), mEffects(1) {}

void VHSMTrigger::SetCondition(unsigned long index, bool negate, unsigned long condition)
{
    if (index >= mConditions.size())
        return;
    mConditions[index].mNot = negate;
    mConditions[index].mCondition = condition;
}

void VHSMTrigger::SetConditionOperator(unsigned long index, long op)
{
    if (index >= mConditions.size())
        return;
    // Only an operator on the last entry lengthens the chain; changing an inner one from 1 to 2
    // keeps its length. The append can move the entries in memory, so pointers from GetCondition
    // do not outlive it.
    if (op != 0 && index + 1 == mConditions.size())
        mConditions.push_back(VHSMTConditionWrapper());
    mConditions[index].mOperator = op;
}

void VHSMTrigger::SetEffect(unsigned long index, long delay, unsigned long effect)
{
    if (index >= mEffects.size())
        return;
    mEffects[index].mDelay = static_cast<uint64_t>(delay);
    mEffects[index].mEffect = effect;
}

void VHSMTrigger::SetEffectOperator(unsigned long index, long op)
{
    if (index >= mEffects.size())
        return;
    if (op != 0 && index + 1 == mEffects.size())
        mEffects.push_back(VHSMTEffectWrapper());
    mEffects[index].mOperator = op;
}

void VHSMTrigger::DeleteCondition(unsigned long index)
{
    if (index >= mConditions.size() || mConditions.size() == 1)
        return;
    mConditions.erase(mConditions.begin() + static_cast<long>(index));
    // With A AND B, deleting B leaves A last and still carrying AND; the reset ends the chain
    // there.
    mConditions.back().mOperator = 0;
}

void VHSMTrigger::DeleteEffect(unsigned long index)
{
    if (index >= mEffects.size() || mEffects.size() == 1)
        return;
    mEffects.erase(mEffects.begin() + static_cast<long>(index));
    mEffects.back().mOperator = 0;
}

VHSMTConditionWrapper* VHSMTrigger::GetCondition(unsigned long index)
{
    // Points into the vector, so it holds only until the chain grows or shrinks.
    return index < mConditions.size() ? &mConditions[index] : nullptr;
}

VHSMTEffectWrapper* VHSMTrigger::GetEffect(unsigned long index)
{
    return index < mEffects.size() ? &mEffects[index] : nullptr;
}

void VHSMTrigger::Copy(const VHSMTrigger& other)
{
    // `other` must be a different trigger, since the chains below are reset before those of
    // `other` are read.
    mName = other.mName;
    mDescription = other.mDescription;
    mConditions.assign(1, VHSMTConditionWrapper());
    for (size_t i = 0; i < other.mConditions.size(); ++i) {
        SetCondition(static_cast<unsigned long>(i), other.mConditions[i].mNot,
                     static_cast<unsigned long>(other.mConditions[i].mCondition));
        // Has to follow SetCondition, for it creates the next entry. Copying {3 AND, 5 end}: entry
        // 0 gets 3, its operator appends entry 1, the next round puts 5 there, and operator 0
        // appends nothing.
        SetConditionOperator(static_cast<unsigned long>(i),
                             static_cast<long>(other.mConditions[i].mOperator));
    }
    mEffects.assign(1, VHSMTEffectWrapper());
    for (size_t i = 0; i < other.mEffects.size(); ++i) {
        SetEffect(static_cast<unsigned long>(i), static_cast<long>(other.mEffects[i].mDelay),
                  static_cast<unsigned long>(other.mEffects[i].mEffect));
        SetEffectOperator(static_cast<unsigned long>(i),
                          static_cast<long>(other.mEffects[i].mOperator));
    }
    mIsOn = other.mIsOn;
    mHasFired = other.mHasFired;
    mIsLooping = other.mIsLooping;
    mDelay = other.mDelay;
    mID = other.mID;
    mIncludeInCinematic = other.mIncludeInCinematic;
}

void VHSMTrigger::RenumberConditions(uint64_t from, uint64_t to)
{
    for (VHSMTConditionWrapper& entry : mConditions)
        VHSMRenumber(entry.mCondition, from, to);
}

void VHSMTrigger::RemapConditions(const VHSMIndexMap& map)
{
    for (VHSMTConditionWrapper& entry : mConditions)
        entry.mCondition = VHRemapID(entry.mCondition, map);
}

void VHSMTrigger::RenumberEffects(uint64_t from, uint64_t to)
{
    for (VHSMTEffectWrapper& entry : mEffects)
        VHSMRenumber(entry.mEffect, from, to);
}

void VHSMTrigger::RemapEffects(const VHSMIndexMap& map)
{
    for (VHSMTEffectWrapper& entry : mEffects)
        entry.mEffect = VHRemapID(entry.mEffect, map);
}

bool VHSMTrigger::Evaluate(float clock)
{
    // Leaves mDelayStart alone, so clock time that passes while the trigger is held back here
    // still counts toward a delay already running.
    if (!mIsOn || (InCinematic() && !mIncludeInCinematic))
        return false;
    if (mConditions.empty()) {
        mDelayStart = 0;
        return false;
    }
    // Left to right until settled: a failed AND skips to the entry after the next OR.
    bool result = false;
    bool proceed = true;
    size_t i = 0;
    while (i < mConditions.size() && proceed) {
        result = mConditions[i].Evaluate(proceed);
        // For A AND B OR C with A false, the search stops at B, whose operator is OR, and the walk
        // goes on at C without evaluating B. With A OR B and A true, proceed is also false, but
        // the operator is not AND, so the loop ends with the result true.
        if (!proceed && mConditions[i].mOperator == kAnd) {
            size_t next = i + 1;
            while (next < mConditions.size() && mConditions[next].mOperator != kOr)
                ++next;
            // No OR follows, so the false result of the failed AND stands for the whole
            // expression.
            if (next >= mConditions.size())
                break;
            proceed = true;
            i = next + 1;
            continue;
        }
        ++i;
    }
    if (!result) {
        // A false expression cancels the wait; the next true one starts it from the beginning.
        mDelayStart = 0;
        return false;
    }
    if (mDelay != 0) {
        // 0 stands for no wait running, so the first true evaluation only notes the clock.
        if (mDelayStart == 0) {
            mDelayStart = Truncated(clock);
            return false;
        }
        // The clock is in milliseconds and mDelay in seconds: a start at 12000 and a clock of
        // 14500 make 2.5, too early for a delay of 3. The float factor widens to slightly more
        // than 0.001, so 3000 ms do satisfy a delay of 3.
        const double waited =
            (static_cast<double>(clock) - static_cast<double>(mDelayStart)) * double{0.001f};
        if (waited < static_cast<double>(mDelay))
            return false;
    }
    mHasFired = true;
    // Cleared so that a looping trigger waits its full delay again before it next fires.
    mDelayStart = 0;
    if (!mIsLooping)
        mIsOn = false;

    // The effect groups split at every OR; one group is chosen, drawn only when there are two.
    long groups = 0;
    // Counts the ORs, one fewer than the groups, which makes it the highest group index. Operators
    // AND, OR, 0 give 1: entries 0 and 1 form group 0 and entry 2 forms group 1.
    for (const VHSMTEffectWrapper& entry : mEffects)
        if (entry.mOperator == kOr)
            ++groups;
    const long chosen = groups >= 1 ? VHSimulation().GetRandom(0L, groups) : 0;
    VHScenarioManager* const manager = VHGetScenarioManager();
    long group = 0;
    for (const VHSMTEffectWrapper& entry : mEffects) {
        // The due time is an absolute clock value: a delay of 5 at clock 12000.5 gives 17000.
        if (group == chosen && manager != nullptr)
            manager->AddTimedEffect(
                entry.mEffect,
                Truncated(static_cast<double>(entry.mDelay) * 1000.0 + static_cast<double>(clock)),
                mIncludeInCinematic);
        // Tested after the scheduling, because an entry with OR still belongs to the group it
        // closes.
        if (entry.mOperator == kOr && ++group > chosen)
            break;
    }
    return true;
}

ESResult VHSMTrigger::Load(unsigned long, unsigned long, FSFile& file)
{
    // Expects a newly constructed trigger: the chains are not reset here, and the check for
    // surplus entries depends on their starting with one entry.
    VHSMRecordReader r(file);
    r.Text(mName);
    r.Text(mDescription);
    // The order of both lists is the file's order, not that of the declarations; Save has to name
    // the same fields in the same order.
    for (bool* const flag : {&mIsOn, &mIsLooping, &mHasFired, &mIncludeInCinematic})
        r.Flag(*flag);
    for (uint64_t* const field : {&mDelay, &mDelayStart, &mID})
        r.U32(*field);
    // The limit keeps a delay within 32 bits of milliseconds: 4294967 s are 4294967000 ms.
    if (r.GetResult() == keseOK && mDelay > kVHSMMostDelaySeconds)
        return keseBadData;
    uint64_t count = 0;
    r.Count(count, kEntryBytes);
    for (uint64_t i = 0; i < count && r.GetResult() == keseOK; ++i) {
        VHSMTConditionWrapper entry;
        r.Flag(entry.mNot);
        r.U32(entry.mOperator);
        r.U32(entry.mCondition);
        if (r.GetResult() != keseOK)
            break;
        // Each operator grows the chain by one; an entry past the chain's end is damage.
        if (i >= mConditions.size())
            return keseBadData;
        // An entry saved without an index gets 0, the index a new entry has.
        SetCondition(
            static_cast<unsigned long>(i), entry.mNot,
            static_cast<unsigned long>(entry.mCondition == kNoIndex ? 0 : entry.mCondition));
        SetConditionOperator(static_cast<unsigned long>(i), static_cast<long>(entry.mOperator));
    }
    // If this read fails, count still holds the number of conditions; the result test in the loop
    // keeps it from being used.
    r.Count(count, kEffectEntryBytes);
    for (uint64_t i = 0; i < count && r.GetResult() == keseOK; ++i) {
        VHSMTEffectWrapper entry;
        r.U32(entry.mDelay);
        r.U32(entry.mOperator);
        r.U32(entry.mEffect);
        if (r.GetResult() != keseOK)
            break;
        if (i >= mEffects.size() || entry.mDelay > kVHSMMostDelaySeconds)
            return keseBadData;
        SetEffect(static_cast<unsigned long>(i), static_cast<long>(entry.mDelay),
                  static_cast<unsigned long>(entry.mEffect == kNoIndex ? 0 : entry.mEffect));
        SetEffectOperator(static_cast<unsigned long>(i), static_cast<long>(entry.mOperator));
    }
    return r.GetResult();
}

ESResult VHSMTrigger::Save(unsigned long, unsigned long, FSFile& file) const
{
    VHSMRecordWriter w(file);
    w.Text(mName);
    w.Text(mDescription);
    for (const bool flag : {mIsOn, mIsLooping, mHasFired, mIncludeInCinematic})
        w.Flag(flag);
    // The start of a running delay is saved too, so the wait can go on after a load.
    for (const uint64_t field : {mDelay, mDelayStart, mID})
        w.U32(field);
    w.U32(static_cast<uint64_t>(mConditions.size()));
    for (const VHSMTConditionWrapper& entry : mConditions) {
        w.Flag(entry.mNot);
        w.U32(static_cast<uint64_t>(entry.mOperator));
        w.U32(entry.mCondition);
    }
    w.U32(static_cast<uint64_t>(mEffects.size()));
    for (const VHSMTEffectWrapper& entry : mEffects) {
        w.U32(entry.mDelay);
        w.U32(static_cast<uint64_t>(entry.mOperator));
        w.U32(entry.mEffect);
    }
    return w.GetResult();
}
