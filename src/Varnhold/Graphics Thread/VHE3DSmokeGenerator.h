// Smoke generators: effects that draw nothing and make other effects. A smoke generator emits a
// puff (the linked effect, made at a point) at regular intervals at its unit or place until it
// ends; damage smoke lets a hurt unit smoke from its attachment points, the more often the more it
// is hurt, until it heals above the threshold; destruction smoke throws a ring of particles (the
// linked effect, made along lines) outwards once where a unit was destroyed. The puffs are
// independent effects that outlive their generator.
#pragma once

#include "GEGeometry.h"
#include "VHEffect.h"

class VHE3DSmokeGenerator : public VHEffect3D
{
public:
    static constexpr long kEffectType = 43;

    VHE3DSmokeGenerator(VHUnit* unit, VHGraphicEffect* graphicEffect, long type);
    VHE3DSmokeGenerator(const GE3DPoint& point, VHGraphicEffect* graphicEffect, long type);
    explicit VHE3DSmokeGenerator(long type);

    ESResult DrawPass2() override { return keseOK; }
    ESResult DrawPass3() override { return keseOK; }
    ESResult DrawPass4() override { return keseOK; }
    ESResult DrawPass5() override { return keseOK; }
    ESResult DrawPass6() override { return keseOK; }
    // Never drawn.
    ESResult Queue(VHEffectQueue*) override { return kVHEffectNotQueued; }
    ESResult PrepareQueue() override { return keseOK; }
    ESResult SetUp() override { return keseOK; }
    ESResult Load(unsigned long major, unsigned long minor, FSFile& file) override;
    ESResult Save(unsigned long major, unsigned long minor, FSFile& file) override;
    // At most one puff a step; a generator on a unit ends with the unit's removal, one at a place
    // after its duration, emitting its last puff in that step.
    ESResult Step() override;
    // Makes the linked effect at the point (its result is not needed).
    virtual void EmitPuff(GE3DPoint& point);

    float mAge = 0.0f;
    float mEmitTimer = 0.0f;

protected:
    // The point moved by (0.5 - r) x jitter on each axis, x first.
    GE3DPoint Jittered(const GE3DPoint& point) const;
};

class VHE3DDamageSmoke : public VHE3DSmokeGenerator
{
public:
    static constexpr long kEffectType = 44;
    // The tag-point kind it smokes from.
    static constexpr long kSmokeTagPointKind = 0;

    VHE3DDamageSmoke(VHUnit* unit, VHGraphicEffect* graphicEffect);
    VHE3DDamageSmoke();

    ESResult Step() override;
};

class VHE3DDestructionSmoke : public VHE3DSmokeGenerator
{
public:
    static constexpr long kEffectType = 30;

    // At the unit's place, keeping no unit; the ring's radius is half the class's scale.
    VHE3DDestructionSmoke(VHUnit* unit, VHGraphicEffect* graphicEffect);
    VHE3DDestructionSmoke();

    // Throws the ring once.
    ESResult SetUp() override;
    ESResult Load(unsigned long major, unsigned long minor, FSFile& file) override;
    ESResult Save(unsigned long major, unsigned long minor, FSFile& file) override;
    void EmitPuff(GE3DPoint&) override {}
    // The number of particles of the ring.
    long ParticleCount() const;

    float mDebrisRadius = 0.0f;
};

void VHRegisterSmokeGeneratorClasses();
