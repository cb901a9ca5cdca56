#include "VHSMTrigger.h"

#include <cstddef>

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

void VHSMTrigger::Copy(const VHSMTrigger& other)
{
    mName = other.mName;
    mDescription = other.mDescription;
    mConditions.assign(1, VHSMTConditionWrapper());
    for (size_t i = 0; i < other.mConditions.size(); ++i) {
        SetCondition(static_cast<unsigned long>(i), other.mConditions[i].mNot,
                     static_cast<unsigned long>(other.mConditions[i].mCondition));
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
