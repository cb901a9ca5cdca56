// Fire's rules: a burning unit sets alight units of its own and allied players around it once per
// spread interval, takes a share of its maximum hit points when it catches fire and burns for a
// fixed damage once per spread interval. Infect and Cure are overridable (simulation): callers go
// through their slots of gVHModOverridables.
#pragma once

#include <cstdint>

#include "VHContagionFunctor.h"

class VHFireFunctor : public VHContagionFunctor
{
public:
    // The functor holds a reference on the burn effect and gives it back when destroyed.
    VHFireFunctor(VHGraphicEffect* burnEffect, int64_t initialPercent, float radius, float chance,
                  int64_t damagePerUpdate, int64_t spreadTime, uint64_t unitSet, int64_t hitKind);
    ~VHFireFunctor() override;

    uint64_t GetUnitSet() const override { return mUnitSet; }
    float GetRadius() const override { return mRadius; }
    float GetChance() const override { return mChance; }
    uint64_t GetSpreadTime() const override { return static_cast<uint64_t>(mSpreadTime); }
    void Update(float elapsedMs, VHCalamity* calamity) override;
    void Infect(VHUnit* unit, VHCalamity* calamity) override;
    void Cure(VHUnit* unit, VHCalamity* calamity) override;
    void Apply(VHUnit* unit, float elapsedMs, VHCalamity* calamity) override;

    // The default bodies of the overridable functions.
    static void InfectBody(VHFireFunctor* functor, VHUnit* unit, VHCalamity* calamity);
    static void CureBody(VHFireFunctor* functor, VHUnit* unit, VHCalamity* calamity);

    // The damage of catching fire: the initial percent of the unit's maximum hit points, rounded
    // to the nearest integer (halves to even).
    int64_t GetInitialDamage(const VHUnit* unit) const;
    VHGraphicEffect* GetBurnEffect() const { return mBurnEffect; }

private:
    float mRadius;
    float mChance;
    VHGraphicEffect* mBurnEffect;
    int64_t mInitialPercent;
    int64_t mDamagePerUpdate;
    int64_t mSpreadTime;
    uint64_t mUnitSet;
    int64_t mHitKind;
    int64_t mUpdates = 0;
};
