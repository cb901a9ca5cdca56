// The crack of an earthquake: a textured ribbon laid on the terrain from a start point towards an
// end point. It opens from the start at a constant speed until it reaches the end (or its tip
// runs over a space tile), stays open, and closes again from the tip back to the start. The
// ribbon is a model of five vertices across per whole world unit of length, built once and
// reshaped to the current length every frame. Drawn in pass 2.
#pragma once

#include <cstdint>

#include "VHEffect.h"

class VHGraphicObject;

class VHE3DEarthquake : public VHEffect3D
{
public:
    static constexpr long kEffectType = 26;
    // How long the crack stays open once it has reached its end, in ms.
    static constexpr float kHoldTime = 15000.0f;
    // The longest crack: twice the side of the largest map. A saved length beyond it (or one
    // that is not a finite number) is damaged data, since the length sizes the model.
    static constexpr float kMaxLength = 2048.0f;

    VHE3DEarthquake(GE3DPoint& start, GE3DPoint& end, VHGraphicEffect* graphicEffect);
    VHE3DEarthquake();
    // Gives back the graphic object's media and the model.
    ~VHE3DEarthquake() override;

    ESResult DrawPass2() override;
    // Reshapes the ribbon to the current length and queues it in pass 2; a row over a space tile
    // is noted for the next step, which stops the opening.
    ESResult Queue(VHEffectQueue* queues) override;
    ESResult PrepareQueue() override { return keseOK; }
    // The graphic object's media (its failure is the result), then the model.
    ESResult SetUp() override;
    ESResult Load(unsigned long major, unsigned long minor, FSFile& file) override;
    ESResult RepairPointers() override;
    ESResult Save(unsigned long major, unsigned long minor, FSFile& file) override;
    // Opening, holding, closing; kVHEffectFinished once closed. A crack of length 0 has nothing
    // to open and ends in its first step.
    ESResult Step() override;

    // The ribbon model "earthquake model" of mSegmentCount segments (none for length 0).
    void BuildModel();
    // A point of the ribbon at `across` units beside the crack and `along` units from its start,
    // on the ground.
    GE3DPoint RibbonPoint(float across, float along) const;
    // The segment count of a length: rounded up to a whole number.
    static uint64_t SegmentsOf(float length);

    GEModel* mModel = nullptr;
    VHGraphicObject* mGraphicObject = nullptr;
    float mLength = 0.0f;
    float mSpeed = 0.0f;
    float mFullLength = 0.0f;
    uint64_t mSegmentCount = 0;
    float mHoldTime = 0.0f;
    uint8_t mGrowing = 1;
    uint8_t mClosing = 0;
    // Set by Queue when a row of the ribbon lies over a space tile.
    bool mOverSpace = false;

private:
    // The unit vector from the start towards the end (zero for a crack without length).
    void SetDirection(float dx, float dy);
    // The speed: the full length over the duration (the whole length at once without one).
    void ComputeSpeed();

    float mDirectionX = 0.0f;
    float mDirectionY = 0.0f;
};

void VHRegisterEarthquakeClasses();
