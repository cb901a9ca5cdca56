// Lightning and linear projectile sprites. A lightning bolt plays its animation once with its
// sound above a unit or at a point and shows only on frames 0 and 2, so that it flickers. A linear
// projectile flies straight from the shooter's weapon mount to the target (a unit's reference
// point or a point) at a constant speed, looping its animation, and ends on arrival.
#pragma once

#include <cstdint>

#include "GEGeometry.h"
#include "VHEffect.h"

class SESMInstanceNode;
class VHGraphicObject;

class VHE2DLightning : public VHEffect2D
{
public:
    static constexpr long kEffectType = 8;

    VHE2DLightning(VHUnit* unit, VHGraphicEffect* graphicEffect);
    VHE2DLightning(const GE3DPoint& point, VHGraphicEffect* graphicEffect);
    VHE2DLightning();
    ~VHE2DLightning() override;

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

    void StopSound();
    void ReleaseSound();
    void SetSound(SESMInstanceNode* sound);

    float mFrameTimer = 0.0f;
    uint64_t mFrame = 0;
    uint64_t mDrawnFrame = 0;
    VHGraphicObject* mGraphicObject = nullptr;
    SESMInstanceNode* mSound = nullptr;
};

class VHE2DLinearProjectile : public VHEffect2D
{
public:
    static constexpr long kEffectType = 48;

    VHE2DLinearProjectile(VHUnit* shooter, VHUnit* target, VHGraphicEffect* graphicEffect);
    VHE2DLinearProjectile(VHUnit* shooter, const GE3DPoint& target, VHGraphicEffect* graphicEffect);
    VHE2DLinearProjectile();
    ~VHE2DLinearProjectile() override;

    ESResult DrawPass2() override { return keseOK; }
    ESResult DrawPass4() override { return keseOK; }
    ESResult DrawPass5() override { return keseOK; }
    ESResult DrawPass6() override;
    ESResult Queue(VHEffectQueue* queues) override;
    ESResult PrepareQueue() override { return keseOK; }
    ESResult RepairPointers() override { return VHEffect::RepairPointers(); }
    ESResult SetUp() override;
    ESResult Load(unsigned long major, unsigned long minor, FSFile& file) override;
    ESResult Save(unsigned long major, unsigned long minor, FSFile& file) override;
    ESResult Step() override;

    GE3DPoint mStart;
    GEVector mTravel;
    GE3DPoint mDrawnPosition;
    VHGraphicObject* mGraphicObject = nullptr;
    float mProgress = 0.0f;
    float mSpeed = 0.0f;
    float mFrameTimer = 0.0f;
    uint64_t mFrame = 0;
    uint64_t mDrawnFrame = 0;

private:
    // The start at the shooter's weapon mount; true when the shooter has weapon mounts (the
    // target is then taken under its scaled transformation too).
    bool StartAt(VHUnit* shooter);
    void Launch(const GE3DPoint& end);
};

// The reference point of a unit's graphic object (the point effects aim at or start from) under
// the unit's transformation, scaled by its model scale or not; the unit's place without one.
GE3DPoint VHUnitReferencePoint(VHUnit& unit, bool scaled);

void VHRegisterLightningClasses();
