// The volcano: an eruption effect at the start; at the effect's start delay a volcano building of
// the caster's player rises and the units on its site are pushed aside; when the effect ends the
// calamity ends and the volcano is removed. The volcano building asks the class for random
// impact points around it.
#pragma once

#include "VHCalamityClass.h"

class VHGraphicEffect;
class VHUnitClass;

// How often a random impact point is drawn again before the centre's tile is taken.
constexpr long kVHVolcanoRedraws = 32;

class VHCCVolcano : public VHLocationCalamityClass
{
public:
    void Initialize(const VHCalamityData* data) override;
    void Reset(VHCalamity* calamity) override;
    bool Start(VHCalamity* calamity) override;
    long Update(VHCalamity* calamity, float elapsedMs) override;
    void Stop(VHCalamity* calamity) override;
    void PlaySound(VHCalamity* calamity) override;
    void Place(VHUnit* caster, uint64_t x, uint64_t y) override;
    bool IsValidLocation(VHComplexUnit* caster, uint64_t x, uint64_t y) override;
    void LoadMedia(VHPlayer* player, bool full) override;
    void UnloadMedia(VHPlayer* player) override;

    // A random impact point between the nearest and farthest distance around the centre, on a
    // tile of the map (after kVHVolcanoRedraws misses, the centre's tile); z the tile's height.
    void GetRandomLocation(const GE3DPoint& centre, GE3DPoint& out);
    // The highest terrain vertex around a point (columns -3..3, rows -2..4 of its tile).
    float GetMaximumHeight(const GE3DPoint& point);
    // Moves the units on the site of a footprint at a tile to its edge (the volcano rises): along
    // their paths when these leave the site, else to the nearest free ring tile they may stand on,
    // at the height their class's movement flags give there. Units that may not be pushed aside
    // (buildings and airplanes among them) stay.
    static void ClearSite(VHUnitClass* unitClass, long x, long y);

    long mEruptionEffectID = 0;
    long mVolcanoEffectAID = 0;
    long mVolcanoEffectBID = 0;
    long mSoundID = -1;
    VHGraphicEffect* mEruptionEffect = nullptr;
    int64_t mUnitClassIndex = -1;
    float mNearest = 0.0f;
    float mFarthest = 0.0f;
    int64_t mIntParam2 = 0;
    int64_t mIntParam3 = 0;
    int64_t mIntParam6 = 0;

private:
    void CreateVolcano(VHCalamity* calamity);
    long Footprint() const;
};
