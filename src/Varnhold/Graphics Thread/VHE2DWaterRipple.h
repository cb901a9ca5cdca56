// Water ripples: an expanding ring lying on the water at a point, drawn through the ground sprite
// batch in pass 5, lasting its duration only while the tile under it lies below height 0.
#pragma once

#include "GEGeometry.h"
#include "VHE2DDrawnSprite.h"

class VHE2DWaterRipple : public VHE2DDrawnSprite
{
public:
    static constexpr long kEffectType = 34;

    // At the point, or at the transformation's place, on the water's level (z 0).
    VHE2DWaterRipple(const GE3DPoint& point, VHGraphicEffect* graphicEffect);
    VHE2DWaterRipple(const GETransformation& transformation, VHGraphicEffect* graphicEffect);
    VHE2DWaterRipple();

    ESResult DrawPass5() override;
    ESResult DrawPass6() override { return keseOK; }
    // Queued for pass 5.
    ESResult Queue(VHEffectQueue* queues) override;
    ESResult SetUp() override;
    ESResult Load(unsigned long major, unsigned long minor, FSFile& file) override;
    ESResult Save(unsigned long major, unsigned long minor, FSFile& file) override;
    // Ends after its duration, or as soon as its tile is no water.
    ESResult Step() override;
    float DrawnSize() const;
    float DrawnOpacity() const;

    GETransformation mRippleTransformation;
    float mProgress = 0.0f;
    float mDrawnProgress = 0.0f;

protected:
    void CopyDrawnFields() override;
};

void VHRegisterWaterRippleClasses();
