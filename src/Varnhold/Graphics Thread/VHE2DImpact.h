// Impact, blood and muzzle flash sprites: one animated sprite where a shot hits (a random impact
// tag point of the hit unit's model, or a given point), its blood variant drawn dark red and
// alpha-blended only while "Show Blood" is on, and the flash at the firing unit's current weapon
// mount turned with the turret that carries it. The animation plays once, loops, or loops while
// jumping between impact points until the unit dies or its time is up; each step plays its sound.
// SetUp, Load, Save, PickTagPoint and Step go through their overridable slots.
#pragma once

#include <cstdint>

#include "GEGeometry.h"
#include "VHEffect.h"

class SESMInstanceNode;
class VHComplexUnit;
class VHGraphicObject;

class VHE2DImpact : public VHEffect2D
{
public:
    static constexpr long kEffectType = 6;
    // The tag point kind of impact points ("impact").
    static constexpr long kImpactTagPointKind = 6;

    VHE2DImpact(VHUnit* unit, VHGraphicEffect* graphicEffect, long type);
    VHE2DImpact(const GE3DPoint& point, VHGraphicEffect* graphicEffect, long type);
    explicit VHE2DImpact(long type);
    ~VHE2DImpact() override;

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
    virtual void PickTagPoint();

    void StopSound();
    void ReleaseSound();
    void SetSound(SESMInstanceNode* sound);

    // The bodies behind the slots.
    static ESResult SetUpBody(VHE2DImpact* impact);
    static ESResult LoadBody(VHE2DImpact* impact, unsigned long major, unsigned long minor,
                             FSFile& file);
    static ESResult SaveBody(VHE2DImpact* impact, unsigned long major, unsigned long minor,
                             FSFile& file);
    static void PickTagPointBody(VHE2DImpact* impact);
    static ESResult StepBody(VHE2DImpact* impact);

    GE3DPoint mImpactPoint;
    GE3DPoint mDrawnPosition;
    float mProgress = 0.0f;
    float mFrameTimer = 0.0f;
    uint64_t mFrame = 0;
    uint64_t mDrawnFrame = 0;
    VHGraphicObject* mGraphicObject = nullptr;
    SESMInstanceNode* mSound = nullptr;

protected:
    // The graphic object fetched again with its media, the animation at its first frame and the
    // place registered at the impact point.
    void StartAnimation();
    // The plane at the drawn place, facing the camera (or turned at random), scaled and drawn.
    ESResult DrawPlane(const GE3DPoint& at, bool randomRoll);
};

class VHE2DImpactBlood : public VHE2DImpact
{
public:
    static constexpr long kEffectType = 7;

    VHE2DImpactBlood(VHUnit* unit, VHGraphicEffect* graphicEffect);
    VHE2DImpactBlood();

    // Nothing unless "Show Blood" is on.
    ESResult DrawPass6() override;
};

class VHE2DMuzzleFlash : public VHE2DImpact
{
public:
    static constexpr long kEffectType = 9;

    VHE2DMuzzleFlash(VHUnit* unit, VHGraphicEffect* graphicEffect);
    VHE2DMuzzleFlash();

    ESResult SetUp() override;
};

// The firing point of a unit: its weapon mount of the current animation (the mount index the
// unit's current one, turned with the turret that carries it), under the unit's scaled
// transformation. A unit whose mount list is empty or whose index lies outside it fires from its
// own place. False when there is no mount to fire from.
bool VHWeaponMountPoint(VHComplexUnit& unit, uint64_t mountIndex, GE3DPoint& point);

void VHRegisterImpactClasses();
