// Plague, cast at one unit: the unit falls sick at once, and the sickness spreads every second to
// the units of every player around sick units through the class's contagion helper, until the life
// time ends and everyone still sick recovers. Its two sounds are only loaded with its media.
#pragma once

#include "VHCalamityClass.h"

class VHGraphicEffect;
class VHPlagueFunctor;
class VHSoundObject;

// The calamity flag of plague.
constexpr uint64_t kVHCalamityFlagPlague = 1;
// The effect kinds of a cast drawn between the caster and the target, as units and as points.
constexpr int64_t kVHPlagueEffectBetweenUnits = 64;
constexpr int64_t kVHPlagueEffectBetweenPoints = 35;

class VHCCPlague : public VHUnitCalamityClass
{
public:
    VHCCPlague();
    ~VHCCPlague() override;

    bool Start(VHCalamity* calamity) override;
    void Stop(VHCalamity* calamity) override;
    VHContagionFunctor* GetContagionFunctor() override;
    void Initialize(const VHCalamityData* record) override;
    void Reset(VHCalamity* calamity) override;
    void LoadMedia(VHPlayer* player, bool full) override;
    void UnloadMedia(VHPlayer* player) override;
    long Update(VHCalamity* calamity, float elapsedMs) override;
    bool IsValidTarget(VHComplexUnit* caster, VHUnit* target) override;

    VHGraphicEffect* GetEffect() const { return mEffect; }

private:
    VHGraphicEffect* mEffect = nullptr;
    VHSoundObject* mSound = nullptr;
    VHSoundObject* mSecondarySound = nullptr;
    int64_t mDamagePerUpdate = 0;
    VHPlagueFunctor* mFunctor = nullptr;
};
