// The earthquake: a source effect travels from the caster to the epicentre; when it arrives,
// cracks open in random directions, the quake zone grows to its full radius and every land
// building in it is damaged at a fixed interval. It shakes the local camera, and ends when the
// cracks' effect has run its course (the class life time is not used).
#pragma once

#include "VHCalamityClass.h"

class VHGraphicEffect;

class VHCCEarthquake : public VHLocationCalamityClass
{
public:
    void Initialize(const VHCalamityData* data) override;
    void Reset(VHCalamity* calamity) override;
    bool Start(VHCalamity* calamity) override;
    void PlaySound(VHCalamity* calamity) override;
    // Overridable (simulation): called through its slot of gVHModOverridables.
    long Update(VHCalamity* calamity, float elapsedMs) override;
    static long UpdateBody(VHCCEarthquake* quake, VHCalamity* calamity, float elapsedMs);
    void Stop(VHCalamity* calamity) override;
    bool IsValidLocation(VHComplexUnit* caster, uint64_t x, uint64_t y) override;
    void LoadMedia(VHPlayer* player, bool full) override;
    void UnloadMedia(VHPlayer* player) override;

    // The rectangle of the full zone around the target.
    void SetAffectedArea(VHCalamity* calamity);
    // The crack effect from a point to (x, y, 0); false when it cannot be made.
    bool CreateCrack(const GE3DPoint& from, float x, float y);

    long mSourceEffectID = 0;
    long mCrackEffectID = 0;
    long mSoundID = -1;
    VHGraphicEffect* mSourceEffect = nullptr;
    VHGraphicEffect* mCrackEffect = nullptr;
    int64_t mDamagePerHit = 0;
    int64_t mDamageInterval = 0;
    int64_t mShakeMagnitude = 0;
    int64_t mCrackCount = 0;
    float mCrackDuration = 0.0f;
    float mRadius = 0.0f;
    float mShakePeriod = 0.0f;
    float mWeakStrength = 0.0f;
    float mStrongStrength = 0.0f;
    float mWeakMinimum = 0.0f;
    float mStrongMinimum = 0.0f;
    float mGrowthRate = 0.0f;
    float mSourceSpeed = 0.0f;
    float mAttenuation = 0.0f;

private:
    long UpdateQuake(VHCalamity* calamity, float elapsedMs);
    void OpenCracks(VHCalamity* calamity);
    void DamageBuildings(VHCalamity* calamity, float elapsedMs, double radius);
    void UpdateEpicenterFactor(VHCalamity* calamity);
    void ShakeCamera(VHCalamity* calamity, float d);
};
