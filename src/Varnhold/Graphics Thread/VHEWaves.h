// Pulse, shock and blast waves: one textured model scaled and faded over time, drawn additively
// in the last draw pass. The plasma pulse is an animated flare facing the camera on its unit while
// the unit lives, with its animation's sound; the pulse wave is a flat ring under its unit that
// dips each time the unit loses hit points and grows back; the shockwave a flat ring expanding (or
// shrinking) once from a random attachment point of its unit or from a point; the blast wave the
// graphic object's own model expanding once at its unit's attachment point or at a point. Every
// value a draw reads is copied into a drawn field by Queue.
#pragma once

#include <cstdint>

#include "GEGeometry.h"
#include "VHE2DDrawnSprite.h"

class SESMInstanceNode;
class VHGraphicObject;

class VHE2DPlasmaPulse : public VHE2DDrawnSprite
{
public:
    static constexpr long kEffectType = 10;

    VHE2DPlasmaPulse(VHUnit* unit, VHGraphicEffect* graphicEffect);
    VHE2DPlasmaPulse();
    ~VHE2DPlasmaPulse() override;

    ESResult DrawPass6() override;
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
    SESMInstanceNode* mSound = nullptr;

protected:
    void CopyDrawnFields() override;
};

class VHE2DPulseWave : public VHE2DDrawnSprite
{
public:
    static constexpr long kEffectType = 47;

    VHE2DPulseWave(VHUnit* unit, VHGraphicEffect* graphicEffect);
    VHE2DPulseWave();

    ESResult DrawPass6() override;
    ESResult SetUp() override;
    ESResult Load(unsigned long major, unsigned long minor, FSFile& file) override;
    ESResult Save(unsigned long major, unsigned long minor, FSFile& file) override;
    ESResult Step() override;
    // The ring's drawn scale and brightness factor (before fog).
    float DrawnScale() const;
    float DrawnBrightness() const;

    float mProgress = 0.0f;
    float mDrawnProgress = 0.0f;
    float mSizeFraction = 0.0f;
    float mDrawnSizeFraction = 0.0f;
    int64_t mLastHitPoints = 0;
    bool mShrinking = false;

protected:
    void CopyDrawnFields() override;
};

class VHE2DShockwave : public VHE2DDrawnSprite
{
public:
    static constexpr long kEffectType = 18;
    // The tag-point kind of the attachment points it starts from.
    static constexpr long kStartTagPointKind = 4;

    VHE2DShockwave(VHUnit* unit, VHGraphicEffect* graphicEffect);
    VHE2DShockwave(const GE3DPoint& point, VHGraphicEffect* graphicEffect);
    VHE2DShockwave();

    ESResult DrawPass6() override;
    ESResult SetUp() override;
    ESResult Load(unsigned long major, unsigned long minor, FSFile& file) override;
    ESResult Save(unsigned long major, unsigned long minor, FSFile& file) override;
    ESResult Step() override;
    float DrawnScale() const;
    float DrawnBrightness() const;

    float mProgress = 0.0f;
    float mDrawnProgress = 0.0f;

protected:
    void CopyDrawnFields() override;
};

class VHE3DBlastWave : public VHEffect3D
{
public:
    static constexpr long kEffectType = 24;
    // The tag-point kind of the point it follows on its unit.
    static constexpr long kFollowTagPointKind = 18;

    VHE3DBlastWave(VHUnit* unit, VHGraphicEffect* graphicEffect, long type);
    VHE3DBlastWave(const GE3DPoint& point, VHGraphicEffect* graphicEffect, long type);
    explicit VHE3DBlastWave(long type);
    ~VHE3DBlastWave() override;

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
    // The transformation of the unit, at its first attachment point of the follow kind (scaled
    // with the unit) when it has one.
    void FollowUnit();
    float DrawnScale() const;
    float DrawnBrightness() const;

    VHGraphicObject* mGraphicObject = nullptr;
    float mProgress = 0.0f;
    float mDrawnProgress = 0.0f;
    // While it is not set the wave neither advances nor ends.
    bool mIsTimed = true;
};

void VHRegisterWaveClasses();
