// Rain: raindrops that fall from the start height over random points of the weather's tiles, with
// a looping rain sound and occasional rumbles. A drop that lands on water now and then leaves the
// splash of graphic effect 13. The effect ends at once when its life time is over, unless a storm
// keeps it going.
#pragma once

#include <cstdint>
#include <vector>

#include "VHE3DWeather.h"

class SESMInstanceNode;

struct VH3DRainDrop
{
    float mX;
    float mY;
    float mZ;
    float mGround;
    float mAngle;
    uint8_t mOnWater;
};

struct VH3DRainDraw
{
    float mX;
    float mY;
    float mZ;
    float mAngle;
    uint8_t mOnWater;
};

class VHE3DRain : public VHE3DWeather
{
public:
    static constexpr long kEffectType = 42;
    // The graphic effect of the splash a drop leaves on water.
    static constexpr unsigned long kSplashEffect = 13;
    // The reduced rate at the start: 40 % of the full rate for 6.5 s.
    static constexpr double kStartTime = 6500.0;
    static constexpr double kStartFraction = 0.4;

    VHE3DRain(const std::vector<U2DPoint<long>>& tiles, VHGraphicEffect* graphicEffect);
    VHE3DRain();
    // Stops and releases both sounds and gives back the sound objects' media.
    ~VHE3DRain() override;

    ESResult DrawPass6() override;
    void CopyDrawnParticles() override;
    ESResult Load(unsigned long major, unsigned long minor, FSFile& file) override;
    // The drops of the saved game come back at random heights and the rain loop starts again.
    ESResult RepairPointers() override;
    ESResult Save(unsigned long major, unsigned long minor, FSFile& file) override;
    // Sounds, production and fall, then the time.
    ESResult Step() override;
    void ReadParameters() override;

    // One drop at a random point of a random tile: keseOK, keseNotFound without tiles.
    virtual ESResult AddDrop();
    // Production, then the fall; the result of the last add (keseOK when none ran).
    ESResult UpdateDrops();
    // The rain loop at the start and after a load, the rumbles by their timer, and both sounds'
    // levels at the effect's place.
    ESResult StartSounds();
    void SetSoundLevel(SESMInstanceNode* node, float level);
    void StopSound();
    void StopRumble();

    std::vector<VH3DRainDraw> mDrawDrops;
    std::vector<VH3DRainDrop> mDrops;
    SESMInstanceNode* mRainSound = nullptr;
    SESMInstanceNode* mRumbleSound = nullptr;
    uint64_t mDropsMade = 0;
    uint64_t mDropsToRestore = 0;
    int64_t mRainSoundID = 0;
    int64_t mRumbleSoundID1 = 0;
    int64_t mRumbleSoundID2 = 0;
    float mRumbleTimer = 0.0f;

private:
    bool mSoundMediaLoaded = false;
};

// Removes the drops that fell below their ground, keeping the order of the others; `landed` is
// called for each before it goes. Returns the number removed.
template <class Landed>
unsigned long VHRemoveLandedDrops(std::vector<VH3DRainDrop>& drops, Landed&& landed)
{
    size_t kept = 0;
    for (size_t i = 0; i < drops.size(); ++i) {
        const VH3DRainDrop& drop = drops[i];
        if (drop.mZ < drop.mGround) {
            landed(drop);
            continue;
        }
        if (kept != i)
            drops[kept] = drop;
        ++kept;
    }
    const unsigned long removed = static_cast<unsigned long>(drops.size() - kept);
    drops.resize(kept);
    return removed;
}
