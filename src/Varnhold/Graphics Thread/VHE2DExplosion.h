// Explosion, fire and exhaust sprites: sprite effects on a unit with one animated sprite per tag
// point of their kind on the unit's model (or one at the unit's place when the model has none).
// An explosion plays its animation once with its sound; a fire loops its flames while the unit's
// health is at or below the graphic effect's threshold, showing more flames the more it is hurt;
// an exhaust trail grows its puffs and spins them one turn per second.
#pragma once

#include <cstdint>

#include "GEGeometry.h"
#include "VHEffect.h"

class SESMInstanceNode;
class VHGraphicObject;

// The parts of a sprite effect on its unit: one per tag point of the graphic effect's kind on the
// unit's graphic object, or one at the unit's place (tag point 10000); the place is lifted to
// `lift` above the terrain when it lies below it. Out: the effect's place and culling radius.
void VHCreateEffectParts(VHEffect2D& effect, GE3DPoint& position, float& radius, float lift);

// One part's frame advance by the tick: how the frame moved, and whether the part finished.
struct VHFrameAdvance
{
    int64_t mFrame = 0;
    bool mChanged = false;
    bool mFirstStep = false;
    bool mPassedEnd = false;
};
// Advances a part's animation 0 by `tick` ms; a looping part wraps by the frame count, any other
// part is done past the last frame and then keeps its frame and timer.
VHFrameAdvance VHAdvancePartFrame(VHEffect2DPart& part, float tick, bool loops);

class VHE2DExplosion : public VHEffect2D
{
public:
    static constexpr long kEffectType = 4;

    VHE2DExplosion(VHUnit* unit, VHGraphicEffect* graphicEffect);
    VHE2DExplosion();
    ~VHE2DExplosion() override;

    ESResult DrawPass2() override { return keseOK; }
    ESResult DrawPass4() override { return keseOK; }
    ESResult DrawPass5() override { return keseOK; }
    ESResult DrawPass6() override;
    ESResult Queue(VHEffectQueue* queues) override;
    ESResult PrepareQueue() override { return keseOK; }
    ESResult SetUp() override;
    ESResult Step() override;

    void StopSound();
    void ReleaseSound();
    void SetSound(SESMInstanceNode* sound);
    void UpdatePart(unsigned long index);

    SESMInstanceNode* mSound = nullptr;

protected:
    VHE2DExplosion(VHUnit* unit, VHGraphicEffect* graphicEffect, long type);
    explicit VHE2DExplosion(long type);
    // Plays part 0's frame sound after its advance.
    void Sound(const VHFrameAdvance& advance);
    // Draws the parts 0 to `last` facing the camera, or standing upright turned to its yaw.
    ESResult DrawParts(long last, bool upright);
};

class VHE2DFire : public VHE2DExplosion
{
public:
    static constexpr long kEffectType = 5;
    // Queue's answer while the unit's health is above the threshold.
    static constexpr ESResult kNotBurning = 9;

    VHE2DFire(VHUnit* unit, VHGraphicEffect* graphicEffect);
    VHE2DFire();

    ESResult DrawPass6() override;
    ESResult Queue(VHEffectQueue* queues) override;
    ESResult SetUp() override;
    ESResult Load(unsigned long major, unsigned long minor, FSFile& file) override;
    ESResult Save(unsigned long major, unsigned long minor, FSFile& file) override;
    ESResult Step() override;
    void UpdatePart(unsigned long index);

    int64_t mLastShownPart = 0;

private:
    // The unit's health as a fraction of its maximum, and its hit points.
    double Health(int64_t& hitPoints) const;
};

class VHE2DExhaustTrail : public VHEffect2D
{
public:
    static constexpr long kEffectType = 3;

    VHE2DExhaustTrail(VHUnit* unit, VHGraphicEffect* graphicEffect);
    VHE2DExhaustTrail();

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
    void UpdatePart(unsigned long index);

    float mRotation = 0.0f;
    float mDrawnRotation = 0.0f;
    uint8_t mRotatesForward = 1;
};

void VHRegisterExplosionClasses();
