// Flying model projectiles and pulse cannon balls. A linear projectile flies the graphic object's
// model from one point to another in about the graphic effect's mDuration (seven to nine eighths
// of it), turning its orbital parts and fading over the last fifth of the flight. A pulse cannon
// ball flies a glowing core and halo from a unit's weapon mount to a point, throbbing as it goes,
// and bursts at the target (the core growing, the halo shrinking) before it ends.
#pragma once

#include <cstdint>
#include <vector>

#include "GEGeometry.h"
#include "VHEffect.h"

class VHGraphicObject;
class VHOrbital;

class VHE3DLinearProjectile : public VHEffect3D
{
public:
    static constexpr long kEffectType = 37;

    VHE3DLinearProjectile(GE3DPoint& from, GE3DPoint& to, VHGraphicEffect* graphicEffect);
    VHE3DLinearProjectile();
    ~VHE3DLinearProjectile() override;

    ESResult DrawPass2() override { return keseOK; }
    ESResult DrawPass4() override { return keseOK; }
    ESResult DrawPass5() override;
    ESResult DrawPass6() override { return keseOK; }
    ESResult Queue(VHEffectQueue* queues) override;
    ESResult PrepareQueue() override { return keseOK; }
    ESResult SetUp() override;
    ESResult Load(unsigned long major, unsigned long minor, FSFile& file) override;
    ESResult Save(unsigned long major, unsigned long minor, FSFile& file) override;
    ESResult Step() override;

    std::vector<VHOrbital*> mOrbitals;
    std::vector<float> mOrbitalAngles;
    GE3DLine mPath;
    GE3DPoint mDrawnPosition;
    VHGraphicObject* mGraphicObject = nullptr;
    float mProgress = 0.0f;
    float mDrawnProgress = 0.0f;
    float mSpeed = 0.0f;
    int64_t mOrbitalCount = 0;

private:
    // The graphic object with its media, and copies of its orbitals at random angles.
    long TakeGraphicObject();
    void DeleteOrbitals();
};

class VHE3DPulseCannonBall : public VHEffect3D
{
public:
    static constexpr long kEffectType = 67;

    VHE3DPulseCannonBall(VHUnit* unit, const GE3DPoint& target, VHGraphicEffect* graphicEffect,
                         long type, long unused);
    explicit VHE3DPulseCannonBall(long type);
    ~VHE3DPulseCannonBall() override;

    ESResult DrawPass2() override { return keseOK; }
    ESResult DrawPass4() override { return keseOK; }
    ESResult DrawPass5() override { return keseOK; }
    ESResult DrawPass6() override;
    ESResult Queue(VHEffectQueue* queues) override;
    ESResult PrepareQueue() override { return keseOK; }
    ESResult SetUp() override;
    ESResult Load(unsigned long major, unsigned long minor, FSFile& file) override;
    ESResult Save(unsigned long major, unsigned long minor, FSFile& file) override;
    ESResult Step() override;

    GE3DLine mPath;
    GE3DPoint mDrawnPosition;
    VHGraphicObject* mGraphicObject = nullptr;
    float mCoreScale = 1.0f;
    float mDrawnCoreScale = 1.0f;
    float mHaloScale = 0.1f;
    float mDrawnHaloScale = 0.1f;
    float mProgress = 0.0f;
    float mDrawnProgress = 0.0f;
    float mSpeed = 0.0f;
};

// The orientation along a segment: yaw atan2(-d.x, d.y), pitch acos(-d.z) - pi/2 of the
// normalised direction (a direction of length 0.0001 or less counts as none), at `at`.
GETransformation VHSegmentTransformation(const GE3DPoint& from, const GE3DPoint& to,
                                         const GE3DPoint& at);
// The muzzle of a shooter: its weapon mount when it has one for its animation, else its graphic
// object's attack point under its unscaled transformation. True when a mount was used.
bool VHMuzzlePoint(VHUnit& shooter, GE3DPoint& muzzle);

void VHRegisterLinearProjectileClasses();
