// The particle emitter: an invisible source that sprays bursts of line effects of its first
// linked graphic effect (model or sprite particles) at intervals, each starting near the emitter
// with a velocity along a randomly spread direction. It either sits on a tag point of its unit's
// model or flies freely under the particles' motion rules, plays its graphic object's animation
// sound at its place, and ends with its unit or after the graphic effect's mDuration.
#pragma once

#include <cstdint>

#include "GEGeometry.h"
#include "VHEffect.h"

class GE3DLine;
class SESMInstanceNode;

class VHE3DParticleEmitter : public VHEffect3D
{
public:
    static constexpr long kEffectType = 58;
    // The tag point kind that stands for the unit's own position.
    static constexpr long kUnitPositionKind = 21;

    VHE3DParticleEmitter(GE3DPoint& point, VHGraphicEffect* graphicEffect, long type);
    VHE3DParticleEmitter(GE3DLine& line, VHGraphicEffect* graphicEffect, long type);
    VHE3DParticleEmitter(VHUnit* unit, VHGraphicEffect* graphicEffect, long type,
                         unsigned long tagPoint);
    // The bare emitter of a saved game.
    explicit VHE3DParticleEmitter(long type);
    ~VHE3DParticleEmitter() override;

    ESResult DrawPass2() override { return keseOK; }
    ESResult DrawPass4() override { return keseOK; }
    ESResult DrawPass5() override { return keseOK; }
    ESResult DrawPass6() override { return keseOK; }
    // Never drawn.
    ESResult Queue(VHEffectQueue*) override { return kVHEffectNotQueued; }
    ESResult PrepareQueue() override { return keseOK; }
    ESResult SetUp() override;
    ESResult Load(unsigned long major, unsigned long minor, FSFile& file) override;
    ESResult Save(unsigned long major, unsigned long minor, FSFile& file) override;
    ESResult Step() override;
    // Free flight over `seconds` from the registered place: kVHEffectFinished when a colliding
    // emitter left the map, else keseOK.
    virtual ESResult Move(float seconds, GE3DPoint& point);

    void StopSound();
    void ReleaseSound();
    void SetSound(SESMInstanceNode* sound);

    GEVector mVelocity;
    uint64_t mTagPoint = 0;
    SESMInstanceNode* mSound = nullptr;
    float mAge = 0.0f;
    float mBurstTimer = 0.0f;
    bool mFirstStep = true;

private:
    // The emission point and place on the unit, with the result of the turret look-up.
    ESResult PlaceOnUnit(GE3DPoint& point, GETransformation& place);
    ESResult EndTest(ESResult result) const;
    ESResult Burst(const GE3DPoint& point, const GETransformation& place);
};

void VHRegisterParticleEmitterClasses();
