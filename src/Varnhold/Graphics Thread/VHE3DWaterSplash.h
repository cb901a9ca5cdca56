// A water splash at a point: the graphic object's model grows from the start size to the height
// of its graphic effect, fast at first and slowly at the end, while it flattens to nothing and
// fades over the last tenth, for the graphic effect's duration. Rain leaves one now and then where
// a drop lands on water. Drawn in pass 6.
#pragma once

#include "VHEffect.h"

class VHGraphicObject;

class VHE3DWaterSplash : public VHEffect3D
{
public:
    static constexpr long kEffectType = 27;
    // The smallest model scale drawn: a scale of 0 would make the model's transformation
    // singular.
    static constexpr float kSmallestScale = 0.00001f;

    VHE3DWaterSplash(const GE3DPoint& point, VHGraphicEffect* graphicEffect);
    VHE3DWaterSplash();
    // Gives back the graphic object's media.
    ~VHE3DWaterSplash() override;

    ESResult DrawPass6() override;
    ESResult Queue(VHEffectQueue* queues) override;
    ESResult PrepareQueue() override { return keseOK; }
    // Takes the graphic object and loads its media: the load's result.
    ESResult SetUp() override;
    ESResult Load(unsigned long major, unsigned long minor, FSFile& file) override;
    ESResult Save(unsigned long major, unsigned long minor, FSFile& file) override;
    // The progress moves on by the tick over the duration; past 1 the splash is done.
    ESResult Step() override;

    // The model's scale and opacity at a progress.
    float ScaleAt(float progress) const;
    static float OpacityAt(float progress);

    float mProgress = 0.0f;
    float mDrawnProgress = 0.0f;
    VHGraphicObject* mGraphicObject = nullptr;
};

void VHRegisterWaterSplashClasses();
