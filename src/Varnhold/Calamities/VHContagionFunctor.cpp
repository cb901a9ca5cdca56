/*
 * Gives the contagion rules their common steps: the test of who may be infected, the count of due
 * intervals, and the changes made to a unit. The functions hold no state themselves; elapsed time
 * lives in the calamity and the deletion flag in the complex unit.
 */
#include "VHContagionFunctor.h"

#include "VHCalamity.h"
#include "VHComplexUnit.h"
#include "VHPresentationHost.h"
#include "VHUnit.h"
#include "VHUnitClass.h"
#include "VHUnitSetManager.h"

bool VHContagionFunctor::CanInfectType(int64_t, int64_t type) const
{
    const uint64_t unitSet = GetUnitSet();
    // A set number beyond the table infects nothing and is not passed to the manager.
    if (unitSet >= gUnitSetManager.mSets.size())
        return false;
    return gUnitSetManager.Contains(static_cast<long>(type), static_cast<unsigned long>(unitSet));
}

bool VHContagionFunctor::CanInfect(const VHUnit* unit) const
{
    if (unit == nullptr || unit->mUnitClass == nullptr)
        return false;
    return CanInfectType(unit->mUnitClass->mCategory, unit->mUnitClass->mUnitType);
}

int64_t VHContagionFunctor::CountUpdates(int64_t interval, float elapsedMs, VHCalamity* calamity)
{
    // The interval is set before counting, and time left over stays with the calamity. With an
    // interval of 1000, two ticks of 600 give 0 and then 1, leaving 200. A second call in one tick
    // would add the time twice.
    calamity->mDiscreteUpdateTime = static_cast<float>(interval);
    calamity->mTimeElapsedSinceLastUpdate += elapsedMs;
    return calamity->GetDiscreteUpdates();
}

void VHContagionFunctor::Hit(VHUnit* unit, int64_t amount, VHCalamity* calamity, int64_t hitKind)
{
    unit->TakeHit(calamity->GetCasterUnit(), static_cast<long>(amount),
                  static_cast<unsigned long>(calamity->mPlayerNumber), static_cast<long>(hitKind));
}

void VHContagionFunctor::HoldDeletion(VHUnit* unit)
{
    if (unit->mComplexUnit != nullptr)
        unit->mComplexUnit->mDeletable = false;
}

void VHContagionFunctor::ReleaseDeletion(VHUnit* unit)
{
    // The flag returns to the class default, not to the value it had before the hold.
    if (unit->mComplexUnit != nullptr && unit->mUnitClass != nullptr)
        unit->mComplexUnit->mDeletable = unit->mUnitClass->mIsDeletable;
}

void VHContagionFunctor::ShowOn(VHUnit* unit, VHGraphicEffect* effect)
{
    if (effect != nullptr)
        VHPresentation().CreateUnitEffect(unit, effect);
}
