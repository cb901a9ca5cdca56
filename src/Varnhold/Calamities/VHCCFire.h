// Fire, cast at one unit: the unit catches fire at once, and burning units set alight the units of
// their own and allied players around them through the class's contagion helper until the life
// time ends, when every unit still burning goes out.
#pragma once

#include "VHCalamityClass.h"

class VHFireFunctor;
class VHGraphicEffect;
class VHSoundObject;

// The calamity flag of fire.
constexpr uint64_t kVHCalamityFlagFire = 4;

class VHCCFire : public VHUnitCalamityClass
{
public:
    VHCCFire();
    ~VHCCFire() override;

    bool Start(VHCalamity* calamity) override;
    void Stop(VHCalamity* calamity) override;
    VHContagionFunctor* GetContagionFunctor() override;
    void Initialize(const VHCalamityData* record) override;
    void Reset(VHCalamity* calamity) override;
    void LoadMedia(VHPlayer* player, bool full) override;
    void UnloadMedia(VHPlayer* player) override;
    long Update(VHCalamity* calamity, float elapsedMs) override;
    bool IsValidTarget(VHComplexUnit* caster, VHUnit* target) override;

    VHGraphicEffect* GetStartEffect() const { return mStartEffect; }
    VHGraphicEffect* GetBurnEffect() const { return mBurnEffect; }
    VHSoundObject* GetSound() const { return mSound; }

private:
    VHGraphicEffect* mStartEffect = nullptr;
    VHGraphicEffect* mBurnEffect = nullptr;
    VHSoundObject* mSound = nullptr;
    int64_t mInitialPercent = 0;
    int64_t mDamagePerUpdate = 0;
    float mRadius = 0.0f;
    float mChance = 0.0f;
    VHFireFunctor* mFunctor = nullptr;
};
