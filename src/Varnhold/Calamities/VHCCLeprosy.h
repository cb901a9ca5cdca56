// Leprosy, cast at a tile: the cast is drawn onto every tile of its radius at once, and when the
// class's effect has run (its duration) every unit of the unit set around the target tile falls
// ill, whoever owns it. Leprosy never spreads; the sick take damage per update interval, never
// their last hit point, until the life time ends.
#pragma once

#include <vector>

#include "U2DPoint.h"
#include "VHCalamityClass.h"

class VHGraphicEffect;
class VHLeprosyFunctor;
class VHSoundObject;

// The calamity flag of leprosy.
constexpr uint64_t kVHCalamityFlagLeprosy = 2;

class VHCCLeprosy : public VHLocationCalamityClass
{
public:
    VHCCLeprosy();
    ~VHCCLeprosy() override;

    bool Start(VHCalamity* calamity) override;
    void Stop(VHCalamity* calamity) override;
    VHContagionFunctor* GetContagionFunctor() override;
    void Initialize(const VHCalamityData* record) override;
    void Reset(VHCalamity* calamity) override;
    void LoadMedia(VHPlayer* player, bool full) override;
    void UnloadMedia(VHPlayer* player) override;
    void PlaySound(VHCalamity* calamity) override;
    long Update(VHCalamity* calamity, float elapsedMs) override;
    bool IsValidLocation(VHComplexUnit* caster, uint64_t x, uint64_t y) override;

    // Where the cast comes from: the caster's position, or the target location without caster.
    void GetSourceLocation(VHCalamity* calamity, GE3DPoint& out) const;
    // The tiles of the map within the radius of the target's tile, in the order of
    // VHGetTilesInRadius.
    void GetAffectedTiles(VHCalamity* calamity, std::vector<U2DPoint<long>>& out) const;

    int64_t GetDelay() const { return mDelay; }
    int64_t GetRadius() const { return mRadius; }

private:
    // The cast drawn onto every affected tile (two draws of the simulation's generator each).
    void ShowCast(VHCalamity* calamity);
    // The sickness lands on the units around the target.
    void Land(VHCalamity* calamity);

    VHGraphicEffect* mEffect = nullptr;
    int64_t mDelay = 0;
    VHSoundObject* mSound = nullptr;
    int64_t mRadius = 0;
    int64_t mDamagePerUpdate = 0;
    VHLeprosyFunctor* mFunctor = nullptr;
    std::vector<U2DPoint<long>> mTiles;
};
