// The time warp: the target is disabled and halted, flickers, leaves the world at the departure
// delay and comes back to its home tile (or dies when no place is found there) at the life time
// less that delay; at the stop it is freed and left idle.
#pragma once

#include "VHCalamityClass.h"

class VHGraphicEffect;

// The tint colours between which a warped unit flickers.
constexpr float kVHTimeWarpTint[3] = {0.484375f, 0.0f, 0.734375f};

class VHCCTimeWarp : public VHUnitCalamityClass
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

    void Depart(VHCalamity* calamity);
    void Return(VHCalamity* calamity);

    long mCasterEffectID = 0;
    long mLeaveEffectID = 0;
    long mReturnEffectID = 0;
    long mWarpEffectID = 0;
    VHGraphicEffect* mCasterEffect = nullptr;
    VHGraphicEffect* mLeaveEffect = nullptr;
    VHGraphicEffect* mReturnEffect = nullptr;
    VHGraphicEffect* mWarpEffect = nullptr;
    float mCasterEffectDelay = 0.0f;
    float mDepartureDelay = 3000.0f;
    long mSoundID = -1;
    long mSecondSoundID = -1;
    int64_t mSearchRange = 0;
};
