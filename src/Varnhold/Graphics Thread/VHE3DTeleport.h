// A teleport on a unit: two line effects start along a vertical line through the unit, then for
// the graphic effect's duration the graphic object's model moves down or up through the unit,
// drawn invisibly in pass 4 (opacity 0, no alpha test, depth test and write), so that it only
// fills the depth buffer and hides what it passes in front of.
#pragma once

#include "VHEffect.h"

class VHGraphicObject;

class VHE3DTeleport : public VHEffect3D
{
public:
    static constexpr long kEffectType = 63;

    // At the unit: the model's start and the line effects (graphic effect's linked effects 1 and
    // 2) by mFlag1 (sinking from the unit's height, else rising from below it).
    VHE3DTeleport(VHUnit* unit, VHGraphicEffect* graphicEffect, long effectType);
    // The bare teleport of a saved game.
    explicit VHE3DTeleport(long effectType);
    // Gives back the graphic object's media.
    ~VHE3DTeleport() override;

    ESResult DrawPass4() override;
    ESResult Queue(VHEffectQueue* queues) override;
    ESResult PrepareQueue() override { return keseOK; }
    ESResult RepairPointers() override;
    // Takes the graphic object and loads its media (the load's result is not the set-up's).
    ESResult SetUp() override;
    ESResult Load(unsigned long major, unsigned long minor, FSFile& file) override;
    ESResult Save(unsigned long major, unsigned long minor, FSFile& file) override;
    // The time moves on by the tick; past the duration the teleport is done, else the model
    // moves by mParam2 units a second (down with mFlag1; a time warp's by mParam1).
    ESResult Step() override;

    GE3DPoint mDrawnPosition;
    VHGraphicObject* mGraphicObject = nullptr;
    float mElapsed = 0.0f;

protected:
    // How a kind of teleport moves: the graphic effect's parameters (0 for mParam1) of the
    // lines' and the model's speeds, and how far under the unit's place a sinking model starts.
    struct Motion
    {
        int mLineSpeed = 0;
        int mModelSpeed = 1;
        float mSinkingDrop = 0.0f;
    };
    VHE3DTeleport(VHUnit* unit, VHGraphicEffect* graphicEffect, long effectType,
                  const Motion& motion);
    VHE3DTeleport(long effectType, const Motion& motion);

private:
    Motion mMotion;
};

void VHRegisterTeleportClasses();
