// Model overlays: effects that draw a whole model in pass 5 instead of a sprite. The additive pass
// draws its unit's own model a second time, added on with the effect's texture, following the
// unit's animation; the disease draws its graphic object's model at a sick unit with its frames,
// turning orbital parts and looping sound; the vortex draws its model at a point for a time,
// turning. Disease and vortex fade out over the last tenth of their lives.
#pragma once

#include <cstdint>
#include <vector>

#include "GEGeometry.h"
#include "VHEffect.h"

class SESMInstanceNode;
class VHGraphicObject;
class VHOrbital;

class VHE3DAdditivePass : public VHEffect3D
{
public:
    static constexpr long kEffectType = 39;

    VHE3DAdditivePass(VHUnit* unit, VHGraphicEffect* graphicEffect);
    VHE3DAdditivePass();
    ~VHE3DAdditivePass() override;

    ESResult DrawPass5() override;
    ESResult Queue(VHEffectQueue* queues) override;
    ESResult PrepareQueue() override { return keseOK; }
    ESResult SetUp() override;
    ESResult Load(unsigned long major, unsigned long minor, FSFile& file) override;
    ESResult RepairPointers() override;
    // Ends with the unit; otherwise follows its place and scale.
    ESResult Step() override;

    GETransformation mDrawnTransformation;
    uint64_t mDrawnFrame = 0;
    uint64_t mDrawnAnimation = 0;
    float mDrawnScale = 0.0f;
    float mScale = 0.0f;
    VHGraphicObject* mGraphicObject = nullptr;
    VHGraphicObject* mUnitGraphicObject = nullptr;

private:
    // The unit's scale, place and reach; the unit's graphic object with its media.
    void FollowUnit();
    void TakeUnitGraphicObject();
};

// The common part of the disease and the vortex: the graphic object's model drawn at a place with
// its own copies of the orbital parts, fading out from progress 0.9.
class VHE3DOverlayModel
{
public:
    ~VHE3DOverlayModel();

    // Fresh copies of the graphic object's orbital parts, angles 0.
    void CopyOrbitals(const VHGraphicObject* object);
    void UpdateOrbitals();
    // Each orbital's angle as the draw reads it.
    void CopyOrbitalAngles();
    // The model at the place, lifted, turned by the yaw, at the frame and scale, its orbital
    // parts turned by their drawn angles, faded by the progress.
    ESResult Draw(VHGraphicObject* object, const GE3DPoint& at, float lift, float yaw,
                  uint64_t frame, float scale, float progress) const;
    // The opacity at a progress: 1, then falling linearly from 0.9 to 0 at 1.
    static float Opacity(float progress);

    std::vector<VHOrbital*> mOrbitals;
    std::vector<float> mOrbitalAngles;
    int64_t mOrbitalCount = 0;
};

class VHE3DDisease : public VHEffect3D, public VHE3DOverlayModel
{
public:
    static constexpr long kEffectType = 35;
    // The animation whose frames the disease plays.
    static constexpr unsigned long kDiseaseAnimation = 13;

    VHE3DDisease(VHUnit* unit, VHGraphicEffect* graphicEffect);
    VHE3DDisease();
    ~VHE3DDisease() override;

    ESResult DrawPass5() override;
    ESResult Queue(VHEffectQueue* queues) override;
    ESResult PrepareQueue() override { return keseOK; }
    ESResult SetUp() override;
    ESResult Load(unsigned long major, unsigned long minor, FSFile& file) override;
    ESResult Save(unsigned long major, unsigned long minor, FSFile& file) override;
    // Ends with the unit or after its duration; plays animation 13 and its sound.
    ESResult Step() override;

    void StopSound();
    void ReleaseSound();
    void SetSound(SESMInstanceNode* sound);

    GE3DPoint mDrawnPosition;
    float mFrameTimer = 0.0f;
    uint64_t mFrame = 0;
    uint64_t mDrawnFrame = 0;
    float mProgress = 0.0f;
    float mDrawnProgress = 0.0f;
    VHGraphicObject* mGraphicObject = nullptr;
    SESMInstanceNode* mSound = nullptr;
    bool mStepped = false;

private:
    void TakeAnimation();
};

class VHE2DVortex : public VHEffect2D, public VHE3DOverlayModel
{
public:
    static constexpr long kEffectType = 49;
    // The vortex stands this high above its point.
    static constexpr float kLift = 0.2f;

    VHE2DVortex(const GE3DPoint& point, VHGraphicEffect* graphicEffect);
    VHE2DVortex();
    ~VHE2DVortex() override;

    ESResult DrawPass5() override;
    ESResult DrawPass6() override { return keseOK; }
    ESResult Queue(VHEffectQueue* queues) override;
    ESResult PrepareQueue() override { return keseOK; }
    ESResult SetUp() override;
    ESResult Load(unsigned long major, unsigned long minor, FSFile& file) override;
    ESResult Save(unsigned long major, unsigned long minor, FSFile& file) override;
    // Ends after its duration; the phase advances and wraps at 1.
    ESResult Step() override;

    GE3DPoint mDrawnPosition;
    float mPhase = 0.0f;
    float mDrawnPhase = 0.0f;
    float mProgress = 0.0f;
    float mDrawnProgress = 0.0f;
    uint64_t mFrame = 0;
    uint64_t mDrawnFrame = 0;
    VHGraphicObject* mGraphicObject = nullptr;
};

void VHRegisterModelOverlayClasses();
