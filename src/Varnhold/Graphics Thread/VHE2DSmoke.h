// Drifting smoke sprites: soft camera-facing puffs that drift with the world's wind while they
// grow and fade, drawn through the blended sprite batch in the last pass. The smoke plume is one
// rising puff at a point (the puff smoke generators emit), the velocity particle a puff thrown
// with a velocity that dies away, the muzzle smoke up to three puffs at a shooter's firing point
// blown towards its target, and the winter breath up to three puffs at a unit's mouth blown
// forward and down. None follows or ends with a unit after it is made.
#pragma once

#include <cstdint>

#include "GEGeometry.h"
#include "VHE2DDrawnSprite.h"

class GE3DLine;

class VHE2DSmokePlume : public VHE2DDrawnSprite
{
public:
    static constexpr long kEffectType = 11;

    VHE2DSmokePlume(const GE3DPoint& point, VHGraphicEffect* graphicEffect, long type);
    explicit VHE2DSmokePlume(long type);

    ESResult DrawPass6() override;
    ESResult SetUp() override;
    ESResult Load(unsigned long major, unsigned long minor, FSFile& file) override;
    ESResult Save(unsigned long major, unsigned long minor, FSFile& file) override;
    ESResult Step() override;
    // The sprite's size and opacity at the drawn progress.
    float DrawnSize() const;
    float DrawnOpacity() const;

    float mProgress = 0.0f;
    GE3DPoint mPuffPosition;
    float mDrawnProgress = 0.0f;
    float mRotation = 0.0f;
    float mBrightness = 0.0f;

protected:
    void CopyDrawnFields() override;
    // The rise of the puff in one tick of `ms` at progress t.
    float Rise(float t, float ms) const;
};

class VHE2DVelocityParticle : public VHE2DSmokePlume
{
public:
    static constexpr long kEffectType = 12;

    VHE2DVelocityParticle(const GE3DLine& line, VHGraphicEffect* graphicEffect);
    // The bare particle of a saved game (no velocity until loaded).
    VHE2DVelocityParticle();

    ESResult Load(unsigned long major, unsigned long minor, FSFile& file) override;
    ESResult Save(unsigned long major, unsigned long minor, FSFile& file) override;
    ESResult Step() override;

    GEVector mVelocity;
};

// Smoke blown from one point along a direction: a first puff and up to two more, each the
// graphic effect's delay after the one before, spaced back along the direction.
class VHE2DBlownSmoke : public VHE2DDrawnSprite
{
public:
    ESResult SetUp() override;
    // How many puffs show at the drawn age (1 to 3).
    unsigned long DrawnPuffs() const;

    GEVector mDirection;
    float mAge = 0.0f;
    float mDrawnAge = 0.0f;
    float mRotation = 0.0f;

protected:
    VHE2DBlownSmoke(VHGraphicEffect* graphicEffect, long type);
    explicit VHE2DBlownSmoke(long type);
    void CopyDrawnFields() override;
    // The puffs at the drawn age of a life of `lifetime` ms, fading from `opacity`, the further
    // ones shrunk by their factors.
    void DrawPuffs(float lifetime, float opacity, const float (&shrink)[3]) const;
    // One tick's move: the wind times `wind`, `blown` along the direction and a rise.
    void Blow(float wind, float blown, float rise);
};

class VHE2DWinterBreath : public VHE2DBlownSmoke
{
public:
    static constexpr long kEffectType = 22;
    // The tag-point kind of a unit's mouth.
    static constexpr long kMouthTagPointKind = 22;

    VHE2DWinterBreath(VHUnit* unit, VHGraphicEffect* graphicEffect);
    VHE2DWinterBreath();

    ESResult DrawPass6() override;
    ESResult Load(unsigned long major, unsigned long minor, FSFile& file) override;
    ESResult Save(unsigned long major, unsigned long minor, FSFile& file) override;
    ESResult Step() override;
    // The mouth of a unit without a mouth tag point: a point of its class's table under the
    // (scaled) transformation.
    static GE3DPoint GetMouthPoint(const VHUnit* unit, unsigned long unused,
                                   const GETransformation& transformation);

    uint64_t mLifetime = 0;
    float mOpacity = 0.0f;
    float mSpeed = 0.0f;
    float mSlowdownTime = 0.0f;
};

class VHE2DSmokeMuzzleBlast : public VHE2DBlownSmoke
{
public:
    static constexpr long kEffectType = 20;

    // From the shooter's firing point towards the target unit's attack point, or towards a point.
    VHE2DSmokeMuzzleBlast(VHUnit* shooter, VHUnit* target, VHGraphicEffect* graphicEffect);
    VHE2DSmokeMuzzleBlast(VHUnit* shooter, const GE3DPoint& target, VHGraphicEffect* graphicEffect);
    VHE2DSmokeMuzzleBlast();

    ESResult DrawPass6() override;
    ESResult Load(unsigned long major, unsigned long minor, FSFile& file) override;
    ESResult Save(unsigned long major, unsigned long minor, FSFile& file) override;
    // Ends after its duration; blown along its direction, slowing, and drifting with the wind.
    ESResult Step() override;

private:
    void Aim(VHUnit* shooter, const GE3DPoint& target);
};

void VHRegisterSmokeClasses();
