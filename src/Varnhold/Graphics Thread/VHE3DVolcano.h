// A volcano rising out of the ground at a point and sinking back: a model of its own over a 6 x 6
// tile patch of the map, each tile cut into 3 x 3 quads (19 x 19 vertices), that starts at the
// terrain's heights and colours and rises, shaking near its middle, to a cone read from the image
// "textures\Volcano.tga" (its alpha gives the height above the patch's highest point, its colour
// the cone's colour near the middle). The patch fades out towards its border so that it merges
// with the terrain. It rises over the graphic effect's mTime1 ms, stands for mDuration ms and
// sinks over mTime1 ms again; the model is reshaped while queued and drawn in pass 4 with the
// terrain.
#pragma once

#include <cstdint>
#include <vector>

#include "GERectangle.h"
#include "VHEffect.h"

class GEModel;
class VHGraphicObject;

class VHE3DVolcano : public VHEffect3D
{
public:
    static constexpr long kEffectType = 32;
    // Vertices along a side of the model: 6 tiles of 3 quads, and one.
    static constexpr unsigned long kSide = 19;
    static constexpr unsigned long kVertices = kSide * kSide;
    static constexpr unsigned long kPolygons = 2 * (kSide - 1) * (kSide - 1);

    VHE3DVolcano(const GE3DPoint& point, VHGraphicEffect* graphicEffect);
    VHE3DVolcano();
    // Gives back the graphic object's media and the model.
    ~VHE3DVolcano() override;

    ESResult DrawPass4() override;
    // The view test; then, unless the model stands settled, the model is reshaped to the
    // progress (shaking when a step has asked for it) and queued in pass 4.
    ESResult Queue(VHEffectQueue* queues) override;
    ESResult PrepareQueue() override { return keseOK; }
    // The graphic object's media (its failure is the result), then the model.
    ESResult SetUp() override;
    ESResult Load(unsigned long major, unsigned long minor, FSFile& file) override;
    ESResult RepairPointers() override;
    ESResult Save(unsigned long major, unsigned long minor, FSFile& file) override;
    // Rising, standing, sinking; kVHEffectFinished once sunk.
    ESResult Step() override;

    // The model "volcano model" over the patch from the terrain and the image. Without the image
    // (or a surface to read it into) the failure is logged and no model is made: the volcano then
    // draws nothing, and its calamity goes on.
    void BuildModel();
    // The horizontal distance of a point from the middle of the patch.
    float DistanceFromCenter(const GE3DPoint& point) const;

    std::vector<GE3DPoint> mBasePoints;
    std::vector<float> mPeakHeights;
    GERectangle mArea;
    GE3DPoint mConeCenter;
    VHGraphicObject* mGraphicObject = nullptr;
    GEModel* mModel = nullptr;
    float mProgress = 0.0f;
    int64_t mRemaining = 0;
    int64_t mShakeTimer = 0;
    bool mErupted = false;
    bool mSettled = false;
    // Set by the step that finds the rising time since the last shake above mTime2; the next
    // queuing shakes the model once and clears it. So the step alone keeps the saved timing.
    bool mShakePending = false;

private:
    // The image's colours and peak heights per vertex; false when the image could not be read.
    bool ReadImage(std::vector<GEColor>& colors);
};

void VHRegisterVolcanoClasses();
