// The area effect: a source effect lands on an area after its duration, and from then on the
// enemy units found there at the landing take damage every interval for the rest of the life
// time. The extra-damage kind marks them instead, so that they take 60% more damage from
// everything until it ends. Both keep their units in a contagion helper that does not spread.
#pragma once

#include "VHCalamityClass.h"

class VHGraphicEffect;

class VHCCAreaEffect : public VHLocationCalamityClass
{
public:
    ~VHCCAreaEffect() override;
    void Initialize(const VHCalamityData* data) override;
    void Reset(VHCalamity* calamity) override;
    bool Start(VHCalamity* calamity) override;
    long Update(VHCalamity* calamity, float elapsedMs) override;
    void Stop(VHCalamity* calamity) override;
    VHContagionFunctor* GetContagionFunctor() override { return mRules; }
    bool IsValidLocation(VHComplexUnit* caster, uint64_t x, uint64_t y) override;
    void LoadMedia(VHPlayer* player, bool full) override;
    void UnloadMedia(VHPlayer* player) override;
    virtual bool AffectsOwnUnits() { return false; }

    // The landing: the units in the radius join the helper (walked from the last found).
    void ApplyEffect(VHCalamity* calamity);

    long mSourceEffectID = 0;
    long mInfectEffectID = 0;
    long mHitEffectID = 0;
    VHGraphicEffect* mSourceEffect = nullptr;
    VHGraphicEffect* mInfectEffect = nullptr;
    VHGraphicEffect* mHitEffect = nullptr;
    long mSoundID = -1;
    VHContagionFunctor* mRules = nullptr;
    int64_t mDamage = 0;
    float mDelay = 600.0f;
    int64_t mRadius = 0;

protected:
    long HitKind() const
    {
        return mIsBlockedByImmunity != 0 ? kVHCalamityHitBlockable : kVHCalamityHitUnblockable;
    }
    void StopArea(VHCalamity* calamity);
};

class VHCCAEExtraDamage : public VHCCAreaEffect
{
public:
    VHCCAEExtraDamage() { mCalamityFlag = 64; }
    void Initialize(const VHCalamityData* data) override;
    void Reset(VHCalamity* calamity) override;
    bool Start(VHCalamity* calamity) override;
    long Update(VHCalamity* calamity, float elapsedMs) override;
    void Stop(VHCalamity* calamity) override;

    float mSecondDelay = 0.0f;
};
