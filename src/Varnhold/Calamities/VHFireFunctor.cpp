/*
 * Supplies the damage and deletion holds of burning units. Update works out how many burns are due
 * in this tick and keeps the number in the functor, and Apply then charges it to each unit, so
 * Update has to run before the Apply calls of the same tick. Infect and Cure only dispatch to
 * their registered slots, whose default bodies are here.
 */
#include "VHFireFunctor.h"

#include "VHCalamity.h"
#include "VHComplexUnit.h"
#include "VHGraphicEffect.h"
#include "VHModOverridables.h"
#include "VHUnit.h"
#include "VHUnitMath.h"

namespace {

typedef void (*FireFunction)(VHFireFunctor*, VHUnit*, VHCalamity*);

VHModOverridable* const sInfect = gVHModOverridables.Add(
    "VHFireFunctor::Infect", kVHOverridableSimulation, &VHFireFunctor::InfectBody);
VHModOverridable* const sCure = gVHModOverridables.Add(
    "VHFireFunctor::Cure", kVHOverridableSimulation, &VHFireFunctor::CureBody);

} // namespace

VHFireFunctor::VHFireFunctor(VHGraphicEffect* burnEffect, int64_t initialPercent, float radius,
                             float chance, int64_t damagePerUpdate, int64_t spreadTime,
                             uint64_t unitSet, int64_t hitKind)
    : mRadius(radius), mChance(chance), mBurnEffect(burnEffect), mInitialPercent(initialPercent),
      mDamagePerUpdate(damagePerUpdate), mSpreadTime(spreadTime), mUnitSet(unitSet),
      mHitKind(hitKind)
{
    if (mBurnEffect != nullptr)
        mBurnEffect->Reference();
}

VHFireFunctor::~VHFireFunctor()
{
    if (mBurnEffect != nullptr)
        mBurnEffect->Dereference();
}

void VHFireFunctor::Update(float elapsedMs, VHCalamity* calamity)
{
    // Fire burns once per spread interval.
    mUpdates = CountUpdates(mSpreadTime, elapsedMs, calamity);
}

void VHFireFunctor::Infect(VHUnit* unit, VHCalamity* calamity)
{
    sInfect->Get<FireFunction>()(this, unit, calamity);
}

void VHFireFunctor::Cure(VHUnit* unit, VHCalamity* calamity)
{
    sCure->Get<FireFunction>()(this, unit, calamity);
}

int64_t VHFireFunctor::GetInitialDamage(const VHUnit* unit) const
{
    // The narrowing to float matters for halves. For 15 percent of 50 hit points the double
    // product is just under 7.5, because 0.01f is slightly below 0.01; as a float it becomes 7.5
    // and rounds to 8 instead of 7.
    const double share = static_cast<double>(mInitialPercent) * static_cast<double>(0.01f) *
                         static_cast<double>(unit->GetMaxHitPoints());
    return VHRoundToInt32(static_cast<double>(static_cast<float>(share)));
}

void VHFireFunctor::InfectBody(VHFireFunctor* functor, VHUnit* unit, VHCalamity* calamity)
{
    int64_t amount = functor->GetInitialDamage(unit);
    VHComplexUnit* const complex = unit->mComplexUnit;
    if (complex != nullptr) {
        HoldDeletion(unit);
        ShowOn(unit, functor->mBurnEffect);
        // A linked part's hits go to its parent, which burns on its own.
        if (complex->mLinkedPart != nullptr)
            amount = 0;
    }
    Hit(unit, amount, calamity, functor->mHitKind);
}

void VHFireFunctor::CureBody(VHFireFunctor*, VHUnit* unit, VHCalamity*)
{
    ReleaseDeletion(unit);
}

void VHFireFunctor::Apply(VHUnit* unit, float, VHCalamity* calamity)
{
    // Units that joined through a swap or a load never went through Infect, so the hold is taken
    // here too, ahead of both early returns.
    HoldDeletion(unit);
    if (mUpdates == 0)
        return;
    if (unit->mComplexUnit != nullptr && unit->mComplexUnit->mLinkedPart != nullptr)
        return;
    // All burns due are dealt as one hit: 3 updates at 5 damage make a single hit of 15.
    Hit(unit, mUpdates * mDamagePerUpdate, calamity, mHitKind);
}
