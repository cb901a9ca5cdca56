// The teleport: the caster is disabled under its depart effect, held off the map after the delay,
// and set down at the target tile (or back where it was, or it dies when neither has room) at
// the life time less the delay, with its hit points scaled.
#pragma once

#include "VHCalamityClass.h"

class VHGraphicEffect;

class VHCCTeleport : public VHLocationCalamityClass
{
public:
    void Initialize(const VHCalamityData* data) override;
    void Reset(VHCalamity* calamity) override;
    bool Start(VHCalamity* calamity) override;
    long Update(VHCalamity* calamity, float elapsedMs) override;
    void Stop(VHCalamity* calamity) override;
    bool IsValidLocation(VHComplexUnit* caster, uint64_t x, uint64_t y) override;
    void LoadMedia(VHPlayer* player, bool full) override;
    void UnloadMedia(VHPlayer* player) override;

    long mDepartEffectID = 0;
    long mArriveEffectID = 0;
    VHGraphicEffect* mDepartEffect = nullptr;
    VHGraphicEffect* mArriveEffect = nullptr;
    long mSoundID = -1;
    long mSecondSoundID = -1;
    float mHitPointFactor = 0.0f;
    int64_t mSearchRange = 0;
    float mDelay = 2000.0f;

private:
    void Teleport(VHCalamity* calamity, VHComplexUnit* caster);
};

// Reasons of the off-map records.
constexpr int32_t kVHOffMapTimeWarp = 3;
constexpr int32_t kVHOffMapTeleport = 4;
// Reasons of a calamity's disabling.
constexpr long kVHDisabledByTeleport = 16;
constexpr long kVHDisabledByTimeWarp = 15;

// The unit off the map with a reason in its owner's off-map records.
void VHTakeOffMapFor(VHComplexUnit* unit, int32_t reason);
// A place for the unit at a tile within the range (VHFindPlacement with the calamities' options).
bool VHFindCalamityPlacement(VHComplexUnit* unit, long x, long y, int64_t range,
                             GETransformation& placement);
