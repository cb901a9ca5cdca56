// The common base of the sprite effects that draw in the last pass from their graphic object:
// the object held with its media, the queue pass that copies the drawn fields, and the additive
// draw of the plane model under white light.
#pragma once

#include <cstdint>

#include "GEGeometry.h"
#include "VHEffect.h"

class VHGraphicObject;

// A sprite effect drawn in the last pass from its graphic object: the object with its media, the
// queue pass that copies the drawn fields, and the additive draw of its plane model.
class VHE2DDrawnSprite : public VHEffect2D
{
public:
    ~VHE2DDrawnSprite() override;

    ESResult DrawPass2() override { return keseOK; }
    ESResult DrawPass4() override { return keseOK; }
    ESResult DrawPass5() override { return keseOK; }
    ESResult PrepareQueue() override { return keseOK; }
    // The base's refusal unchanged; else the drawn fields are copied and the effect queues for
    // the last pass under its graphic object's texture.
    ESResult Queue(VHEffectQueue* queues) override;

    VHGraphicObject* mGraphicObject = nullptr;
    GE3DPoint mDrawnPosition;

protected:
    VHE2DDrawnSprite(VHUnit* unit, VHGraphicEffect* graphicEffect, long type, GEModel* plane);
    VHE2DDrawnSprite(long type, GEModel* plane);
    // The graphic object fetched again with one more user of its media.
    void TakeGraphicObject();
    // Copies what the draw reads (after mDrawnPosition = mPosition).
    virtual void CopyDrawnFields() = 0;
    // The plane drawn additively under white light at `at`, turned by `placement`'s rotation and
    // scaled uniformly, with the fog factor at `at` times `brightness` as its ambient colour.
    ESResult DrawPlane(const GETransformation& placement, const GE3DPoint& at, float scale,
                       float brightness, uint64_t frame);
    // The camera's yaw alone, for the flat rings.
    static GETransformation CameraYaw();
};

class GERasterizer;
// The additive set-up of the drawn sprites and the blast wave: the effect draw's states, white
// light and the fog weight at the point times `brightness` as the ambient colour (fog itself off
// while drawing). The screen's fog mode before, to set back.
unsigned long VHBeginDrawnSpriteDraw(GERasterizer& rasterizer, const VHGraphicObject* object,
                                     const GE3DPoint& at, float brightness);
