// The rules of plague and leprosy.
#include "VHContagionFunctor.h"

#include <algorithm>

#include "VHCalamity.h"
#include "VHUnit.h"
#include "VHUnitClass.h"

VHPlagueFunctor::VHPlagueFunctor(float radius, float chance, int64_t damage, int64_t interval,
                                 uint64_t unitSet, int64_t hitKind)
    : mRadius(radius), mChance(chance), mDamagePerUpdate(damage), mUpdateInterval(interval),
      mUnitSet(unitSet), mHitKind(hitKind)
{}

void VHPlagueFunctor::Update(float elapsedMs, VHCalamity* calamity)
{
    // CountUpdates works on the calamity's own timer, so it runs here once per tick and not in
    // Apply, which runs per unit.
    mUpdates = CountUpdates(mUpdateInterval, elapsedMs, calamity);
}

void VHPlagueFunctor::Infect(VHUnit* unit, VHCalamity*)
{
    if (unit->mUnitClass != nullptr)
        ShowOn(unit, unit->mUnitClass->mPlagueEffect);
    HoldDeletion(unit);
}

void VHPlagueFunctor::Cure(VHUnit* unit, VHCalamity*)
{
    // Lifts the hold that Infect and Apply put on the unit.
    ReleaseDeletion(unit);
}

void VHPlagueFunctor::Apply(VHUnit* unit, float, VHCalamity* calamity)
{
    // Intervals that ended in the same tick are merged into one hit: 2 intervals of 5 damage hit
    // once for 10.
    if (mUpdates > 0)
        Hit(unit, mUpdates * mDamagePerUpdate, calamity, mHitKind);
    // A sick unit cannot be deleted for as long as it stays sick.
    HoldDeletion(unit);
}

VHLeprosyFunctor::VHLeprosyFunctor(int64_t damage, int64_t interval, uint64_t unitSet,
                                   int64_t hitKind)
    : mDamagePerUpdate(damage), mUpdateInterval(interval), mUnitSet(unitSet), mHitKind(hitKind)
{}

void VHLeprosyFunctor::Update(float elapsedMs, VHCalamity* calamity)
{
    mUpdates = CountUpdates(mUpdateInterval, elapsedMs, calamity);
}

void VHLeprosyFunctor::Infect(VHUnit* unit, VHCalamity*)
{
    // Only the effect is shown and no state is set on the unit, so the inherited empty Cure has
    // nothing to undo.
    if (unit->mUnitClass != nullptr)
        ShowOn(unit, unit->mUnitClass->mLeprosyEffect);
}

void VHLeprosyFunctor::Apply(VHUnit* unit, float, VHCalamity* calamity)
{
    if (mUpdates <= 0)
        return;
    // Leprosy leaves the unit its last hit point.
    const int64_t amount = std::min(mUpdates * mDamagePerUpdate, unit->mHitPoints - 1);
    // With 5 hit points and 10 damage due, the amount is 4, which leaves 1 before any modifiers.
    // With 2 hit points the amount is 1 and no hit is made.
    if (amount >= 2)
        Hit(unit, amount, calamity, mHitKind);
}
