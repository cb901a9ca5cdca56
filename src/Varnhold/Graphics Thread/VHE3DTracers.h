// Fire between a shooter and its target: a tracer shot (the graphic object's model flying from
// the shooter's muzzle to the target's attack point, fading over the second half of its flight
// and leaving its linked effect where it arrives), the shell that flies exactly like a tracer, and
// the tracer beam, the model stretched between muzzle and target (a unit it follows or a fixed
// point), re-aimed every step, its texture scrolling along it and its width pulsing. The tracer's
// and the beam's constructors, the beam's Aim, Load, Save and Step go through overridable slots.
#pragma once

#include "GEGeometry.h"
#include "VHEffect.h"

class VHGraphicObject;

class VHE3DTracers : public VHEffect3D
{
public:
    static constexpr long kEffectType = 33;

    VHE3DTracers(VHUnit* shooter, VHUnit* target, VHGraphicEffect* graphicEffect, long type);
    explicit VHE3DTracers(long type);
    ~VHE3DTracers() override;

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

    // The constructor's body behind its slot.
    static void ConstructBody(VHE3DTracers* tracer, VHUnit* shooter, VHUnit* target);

    GE3DLine mPath{GE3DPoint(), GEVector(1.0f, 0.0f, 0.0f)};
    GE3DPoint mDrawnPosition;
    VHGraphicObject* mGraphicObject = nullptr;
    GEColor mColor{1.0f, 1.0f, 1.0f};
    float mProgress = 0.0f;
    float mDrawnProgress = 0.0f;
    float mSpeed = 0.0f;
};

class VHE3DShells : public VHE3DTracers
{
public:
    static constexpr long kEffectType = 38;

    VHE3DShells(VHUnit* shooter, VHUnit* target, VHGraphicEffect* graphicEffect)
        : VHE3DTracers(shooter, target, graphicEffect, kEffectType)
    {}
    VHE3DShells() : VHE3DTracers(kEffectType) {}
};

class VHE3DTracerBeam : public VHEffect3D
{
public:
    static constexpr long kEffectType = 64;

    VHE3DTracerBeam(VHUnit* shooter, VHUnit* target, VHGraphicEffect* graphicEffect, long type);
    VHE3DTracerBeam(VHUnit* shooter, GE3DPoint& target, VHGraphicEffect* graphicEffect, long type);
    explicit VHE3DTracerBeam(long type);
    ~VHE3DTracerBeam() override;

    ESResult DrawPass2() override { return keseOK; }
    ESResult DrawPass4() override { return keseOK; }
    ESResult DrawPass5() override { return keseOK; }
    ESResult DrawPass6() override;
    ESResult ReplaceUnit(VHUnit* oldUnit, VHUnit* newUnit) override;
    ESResult Queue(VHEffectQueue* queues) override;
    ESResult PrepareQueue() override { return keseOK; }
    ESResult SetUp() override;
    ESResult Load(unsigned long major, unsigned long minor, FSFile& file) override;
    ESResult RepairPointers() override;
    ESResult Save(unsigned long major, unsigned long minor, FSFile& file) override;
    ESResult Step() override;
    // Re-aims the beam from the shooter's muzzle to the target.
    void Aim();

    // The bodies behind the slots.
    static void ConstructBody(VHE3DTracerBeam* beam, VHUnit* target, const GE3DPoint* point);
    static void AimBody(VHE3DTracerBeam* beam);
    static ESResult LoadBody(VHE3DTracerBeam* beam, unsigned long major, unsigned long minor,
                             FSFile& file);
    static ESResult SaveBody(VHE3DTracerBeam* beam, unsigned long major, unsigned long minor,
                             FSFile& file);
    static ESResult StepBody(VHE3DTracerBeam* beam);

    VHUnit* mTarget = nullptr;
    VHGraphicObject* mGraphicObject = nullptr;
    GE3DPoint mTargetPoint;
    float mScroll = 0.0f;
    float mDrawnScroll = 0.0f;
    float mProgress = 0.0f;
    float mDrawnProgress = 0.0f;
    float mLength = 0.0f;
    float mDrawnLength = 0.0f;
    float mWidth = 0.0f;
    float mDrawnWidth = 0.0f;
    bool mTimed = false;
    // The placement the draw uses: Aim rewrites mTransformation every step, so the frame keeps
    // the one it queued with.
    GETransformation mDrawnTransformation;
    // Between Load and RepairPointers: the saved id of the target (-1 for none).
    int32_t mSavedTargetID = -1;
};

void VHRegisterTracerClasses();
