// Morale: after its cast effect, the target takes 80% less damage (protective kind) or 60% more
// for the calamity's life time; the unit's count is raised once and lowered again at the stop.
#pragma once

#include "VHCalamityClass.h"

class VHGraphicEffect;

class VHCCMorale : public VHUnitCalamityClass
{
public:
    void Initialize(const VHCalamityData* data) override;
    void Reset(VHCalamity* calamity) override;
    bool Start(VHCalamity* calamity) override;
    long Update(VHCalamity* calamity, float elapsedMs) override;
    void Stop(VHCalamity* calamity) override;
    bool IsValidTarget(VHComplexUnit* caster, VHUnit* target) override;
    void LoadMedia(VHPlayer* player, bool full) override;
    void UnloadMedia(VHPlayer* player) override;

    long mCastEffectID = 0;
    VHGraphicEffect* mCastEffect = nullptr;
    float mDelay = 0.0f;
    long mSoundID = -1;
    long mSecondSoundID = -1;
    bool mProtective = false;
};
