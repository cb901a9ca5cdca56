// Snow: snowflakes that fall slowly from the start height over random points of the weather's
// tiles, turning as they fall and drifting in small random steps. Once its life time is over the
// effect makes no more flakes and ends when the last one has landed.
#pragma once

#include <cstdint>
#include <vector>

#include "VHE3DWeather.h"

struct VH3DSnowDraw
{
    float mX;
    float mY;
    float mZ;
    float mAngle;
};

struct VHE3DSnowFlake
{
    // Drift x and y from the effect random generator, in [-1, 1].
    VHE3DSnowFlake(const GE3DPoint& point, float ground, float angle);
    // Now and then a new drift; then the flake moves by 0.005 of it.
    void Update();

    float mDriftX;
    float mDriftY;
    float mDriftZ = 0.0f;
    float mX;
    float mY;
    float mZ;
    float mGround;
    float mAngle;
};

class VHE3DSnow : public VHE3DWeather
{
public:
    static constexpr long kEffectType = 61;
    // The reduced rate at the start: 20 % of the full rate for 0.5 s.
    static constexpr double kStartTime = 500.0;
    static constexpr double kStartFraction = 0.2;
    // The turn of a flake in one step (2.5 degrees).
    static constexpr float kTurnPerStep = 0.04363323f;

    VHE3DSnow(const std::vector<U2DPoint<long>>& tiles, VHGraphicEffect* graphicEffect);
    VHE3DSnow();

    ESResult DrawPass6() override;
    void CopyDrawnParticles() override;
    ESResult Load(unsigned long major, unsigned long minor, FSFile& file) override;
    ESResult RepairPointers() override;
    ESResult Save(unsigned long major, unsigned long minor, FSFile& file) override;
    // Production and fall, then the time; finished once the life time is over and no flake is
    // left.
    ESResult Step() override;
    void ReadParameters() override;

    // One flake at a random point of a random tile: keseOK, keseNotFound without tiles.
    virtual ESResult AddFlake();
    ESResult UpdateFlakes();

    std::vector<VH3DSnowDraw> mDrawFlakes;
    std::vector<VHE3DSnowFlake> mFlakes;
    uint64_t mFlakesMade = 0;
    uint64_t mFlakesToRestore = 0;
};
