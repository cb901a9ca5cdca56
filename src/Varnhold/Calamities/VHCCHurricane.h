// The hurricane: after its start effect a storm unit of the caster's player appears at the target
// and damages the enemy units around it at a fixed interval until the life time ends; then the
// storm is killed.
#pragma once

#include "VHCalamityClass.h"

class VHGraphicEffect;

class VHCCHurricane : public VHLocationCalamityClass
{
public:
    void Initialize(const VHCalamityData* data) override;
    void Reset(VHCalamity* calamity) override;
    bool Start(VHCalamity* calamity) override;
    long Update(VHCalamity* calamity, float elapsedMs) override;
    void Stop(VHCalamity* calamity) override;
    void PlaySound(VHCalamity* calamity) override;
    bool IsValidLocation(VHComplexUnit* caster, uint64_t x, uint64_t y) override;
    void LoadMedia(VHPlayer* player, bool full) override;
    void UnloadMedia(VHPlayer* player) override;

    long mStartEffectID = 0;
    long mStormEffectID = 0;
    long mHitEffectID = 0;
    long mSoundID = -1;
    VHGraphicEffect* mStartEffect = nullptr;
    VHGraphicEffect* mStormEffect = nullptr;
    VHGraphicEffect* mHitEffect = nullptr;
    int64_t mDamagePerStep = 0;
    int64_t mDamageInterval = 0;
    int64_t mHalfSize = 0;
    int64_t mUnitClassIndex = -1;
    float mDamageRadius = 0.0f;
    bool mNeedsBlockedTile = false;

private:
    void CreateStorm(VHCalamity* calamity);
    void DamageUnits(VHCalamity* calamity, VHUnit* storm, float e);
};
