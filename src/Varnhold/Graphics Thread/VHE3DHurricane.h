// A hurricane on the storm unit that carries it: the graphic object's model grows from a tenth of
// its size when the storm starts, follows the unit, plays the frames of animation 13 with the
// animation's sound, turns its orbital parts and now and then throws off the graphic effect's
// first linked effect from one of its tag points. When the unit has no hit points left the model
// shrinks back to a tenth and the effect ends. Stepped with the simulation, drawn in pass 6.
#pragma once

#include <cstdint>

#include "GEGeometry.h"
#include "VHE3DModelOverlays.h"
#include "VHEffect.h"

class SESMInstanceNode;
class VHGraphicObject;

class VHE3DHurricane : public VHEffect3D, public VHE3DOverlayModel
{
public:
    static constexpr long kEffectType = 36;
    // The animation whose frames the hurricane plays.
    static constexpr unsigned long kAnimation = 13;
    // The kind of tag point the thrown-off effects start from.
    static constexpr long kSpawnTagPointKind = 6;
    // The smallest size factor, at the start and at the end.
    static constexpr float kSmallest = 0.1f;
    // The size factor changes by 1 over this many ms of game time.
    static constexpr float kGrowthMs = 2000.0f;
    // The part of the duration over which the model grows.
    static constexpr float kGrowingPart = 0.3f;

    VHE3DHurricane(VHUnit* unit, VHGraphicEffect* graphicEffect);
    // The bare hurricane of a saved game.
    VHE3DHurricane();
    // Stops its sound, gives back the graphic object's media and deletes its orbital copies.
    ~VHE3DHurricane() override;

    ESResult DrawPass6() override;
    ESResult Queue(VHEffectQueue* queues) override;
    ESResult PrepareQueue() override { return keseOK; }
    // The graphic object with its media (the load's result), animation 13's first frame, a tenth
    // of the size, the orbital copies and the unit's place.
    ESResult SetUp() override;
    ESResult Load(unsigned long major, unsigned long minor, FSFile& file) override;
    ESResult Save(unsigned long major, unsigned long minor, FSFile& file) override;
    // Grows, follows the unit, throws off effects, plays frames, orbitals and sound while the
    // unit lives; then shrinks to a tenth and finishes.
    ESResult Step() override;

    // A random tag point of the spawn kind on the graphic object's animation-0 model, placed by
    // the unit's model scaled by the effect's height, at the current frame; the point stays as it
    // is without such tag points.
    void GetSpawnPoint(GE3DPoint& point);
    void StopSound();
    void ReleaseSound();
    void SetSound(SESMInstanceNode* sound);

    GE3DPoint mDrawnPosition;
    float mFrameTimer = 0.0f;
    float mSpawnTimer = 0.0f;
    float mScale = kSmallest;
    float mDrawnScale = 0.0f;
    float mProgress = 0.0f;
    uint64_t mFrame = 0;
    uint64_t mDrawnFrame = 0;
    VHGraphicObject* mGraphicObject = nullptr;
    SESMInstanceNode* mSound = nullptr;

private:
    // The graphic object with its media and fresh orbital copies; the media's result.
    long TakeAnimation();
    // The effect takes the transformation of the unit's model.
    void FollowUnit();
    // Animation 13's frames after one more tick of `ms`.
    void AdvanceFrame(float ms);
    // The linked effect thrown off when the spawn timer has run out.
    void ThrowOff(float ms);
};

void VHRegisterHurricaneClasses();
