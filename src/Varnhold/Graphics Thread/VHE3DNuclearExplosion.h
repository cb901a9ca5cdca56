// A nuclear explosion: a mushroom cloud at a unit's place. The graphic object's stem and cap
// models billow outwards and fade while their textures scroll in opposite directions, and a
// camera-facing flash fades on top of the scene. The unit only gives the place; the cloud does not
// follow it. Drawn in pass 6.
#pragma once

#include "VHEffect.h"

class VHGraphicObject;

class VHE3DNuclearExplosion : public VHEffect3D
{
public:
    static constexpr long kEffectType = 40;
    // The graphic object's animations: the flash's texture, the cap's model and both models'
    // texture, the stem's model.
    static constexpr unsigned long kFlashAnimation = 0;
    static constexpr unsigned long kCapAnimation = 9;
    static constexpr unsigned long kStemAnimation = 11;

    VHE3DNuclearExplosion(VHUnit* unit, VHGraphicEffect* graphicEffect);
    // The bare explosion of a saved game.
    VHE3DNuclearExplosion();
    // Gives back the graphic object's media.
    ~VHE3DNuclearExplosion() override;

    ESResult DrawPass6() override;
    ESResult Queue(VHEffectQueue* queues) override;
    ESResult PrepareQueue() override { return keseOK; }
    // The place on the ground at the unit (never below height 0) and the graphic object with its
    // media: the load's result.
    ESResult SetUp() override;
    ESResult Load(unsigned long major, unsigned long minor, FSFile& file) override;
    ESResult Save(unsigned long major, unsigned long minor, FSFile& file) override;
    // The flash over mDuration, the life over mParam1 ms, the tick's scroll over mParam2 ms a
    // unit; done once the life has passed.
    ESResult Step() override;

    VHGraphicObject* mGraphicObject = nullptr;
    float mFlashProgress = 0.0f;
    float mDrawnFlashProgress = 0.0f;
    float mProgress = 0.0f;
    float mDrawnProgress = 0.0f;
    float mScrollStep = 0.0f;
    float mDrawnScrollStep = 0.0f;
};

void VHRegisterNuclearExplosionClasses();
