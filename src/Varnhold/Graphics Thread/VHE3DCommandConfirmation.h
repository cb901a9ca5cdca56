// Command confirmations: the coloured ring that answers a player's order, at the ordered place or
// on the unit that receives it. Its colour follows its kind and, for an order given to a unit,
// what the order does; it pulses up and down once over its life and disappears. Shown only to the
// commanding player and never saved.
#pragma once

#include <cstdint>

#include "GEGeometry.h"
#include "VHE2DDrawnSprite.h"

class VHE3DCommandConfirmation : public VHE2DDrawnSprite
{
public:
    static constexpr long kEffectType = 65;

    VHE3DCommandConfirmation(VHUnit* unit, VHGraphicEffect* graphicEffect, unsigned long goalQueue,
                             long type);
    VHE3DCommandConfirmation(VHUnit* unit, const GE3DPoint& point, VHGraphicEffect* graphicEffect,
                             unsigned long goalQueue, long type);

    ESResult DrawPass4() override;
    ESResult DrawPass6() override { return keseOK; }
    // Only the player test; queued for pass 4.
    ESResult Queue(VHEffectQueue* queues) override;
    // Sizes and colour by kind (and by the unit's order for kind 0).
    ESResult SetUp() override;
    // Not saved.
    ESResult Load(unsigned long, unsigned long, FSFile&) override { return keseOK; }
    ESResult Save(unsigned long, unsigned long, FSFile&) override { return keseOK; }
    ESResult RepairPointers() override { return keseOK; }
    ESResult Step() override;
    // The pulse at the drawn age: a sine arch over the life, 0 at both ends.
    float DrawnPulse() const;
    float DrawnSize() const;

    GEColor mColor{1.0f, 1.0f, 1.0f};
    int64_t mConfirmationKind = 2;
    int64_t mDrawnKind = 0;
    float mAge = 0.0f;
    float mDrawnAge = 0.0f;
    float mRingStartSize = 0.0f;
    float mRingEndSize = 0.0f;
    float mFrameTimer = 0.0f;
    uint64_t mFrame = 0;
    uint64_t mDrawnFrame = 0;
    uint64_t mGoalQueue = 0;

protected:
    void CopyDrawnFields() override;

private:
    // The colour of an order given to the unit, from the last goal of its queue.
    void ColourByOrder();
    void SizeByUnit(float factor);
};

void VHRegisterCommandConfirmationClasses();
