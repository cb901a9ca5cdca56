// A virus on a unit: the graphic object's model sits at the unit's "blast_wave" tag point (the
// unit's own place without one), animated frame by frame with its orbital parts turning and its
// texture scrolling, plays the animation's sounds and fades out over the last tenth of its life.
// It ends after the graphic effect's duration or when the unit has no hit points left. Drawn in
// pass 5.
#pragma once

#include <cstdint>

#include "GEGeometry.h"
#include "VHE3DModelOverlays.h"
#include "VHEffect.h"

class SESMInstanceNode;
class VHGraphicObject;

class VHE3DVirus : public VHEffect3D, public VHE3DOverlayModel
{
public:
    static constexpr long kEffectType = 66;
    // The kind of tag point the virus sits at ("blast_wave").
    static constexpr long kTagPointKind = 18;

    VHE3DVirus(VHUnit* unit, VHGraphicEffect* graphicEffect);
    // The bare virus of a saved game.
    VHE3DVirus();
    // Stops its sound, gives back the graphic object's media and deletes its orbital copies.
    ~VHE3DVirus() override;

    ESResult DrawPass5() override;
    ESResult Queue(VHEffectQueue* queues) override;
    ESResult PrepareQueue() override { return keseOK; }
    // The graphic object with its media (the load's result), the first frame, the orbital copies
    // and the unit's place.
    ESResult SetUp() override;
    ESResult Load(unsigned long major, unsigned long minor, FSFile& file) override;
    ESResult Save(unsigned long major, unsigned long minor, FSFile& file) override;
    // Ends with the unit's hit points or the duration; scrolls, follows the unit, advances the
    // frames and orbitals and plays the animation's sound.
    ESResult Step() override;

    // The transformation of the unit's model, moved to its first "blast_wave" tag point.
    void FollowUnit();
    void StopSound();
    void ReleaseSound();
    void SetSound(SESMInstanceNode* sound);

    GE3DPoint mDrawnPosition;
    float mFrameTimer = 0.0f;
    float mProgress = 0.0f;
    float mDrawnProgress = 0.0f;
    float mScroll = 0.0f;
    float mDrawnScroll = 0.0f;
    uint64_t mFrame = 0;
    uint64_t mDrawnFrame = 0;
    VHGraphicObject* mGraphicObject = nullptr;
    SESMInstanceNode* mSound = nullptr;

private:
    // The graphic object with its media and fresh orbital copies; the media's result.
    long TakeAnimation();
};

void VHRegisterVirusClasses();
