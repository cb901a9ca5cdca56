/*
 * Queues a sprite effect for the last pass and draws its plane model under white light, with fog
 * folded into the ambient colour. Queue copies the position and the subclass's drawn fields, and
 * the drawing works from those copies, not from the values still being stepped.
 * VHBeginDrawnSpriteDraw sets up the states and hands back the fog mode, which its caller has to
 * set again once the drawing is done.
 */
#include "VHE2DDrawnSprite.h"

#include "GEModel.h"
#include "GERasterizer.h"
#include "GETexture.h"
#include "VHEffectSupport.h"
#include "VHLighting.h"
#include "VHRenderObjects.h"
#include "VHWorld.h"

unsigned long VHBeginDrawnSpriteDraw(GERasterizer& rasterizer, const VHGraphicObject* object,
                                     const GE3DPoint& at, const float brightness)
{
    const unsigned long screen = gScreenIndex;
    const unsigned long fog = VHBeginEffectDraw(rasterizer, object, true);
    SetWhiteLighting();
    // The weight is worked out with the saved fog mode and stands in for the fog itself: a factor
    // of 0.5 at brightness 0.8 gives an ambient colour of 0.4 in all three channels.
    const float f = GetEffectFogFactor(at, fog) * brightness;
    if (fog == 1)
        rasterizer.SetFog(0, screen);
    rasterizer.SetAmbientColor(GEColor{f, f, f}, screen);
    return fog;
}

VHE2DDrawnSprite::VHE2DDrawnSprite(VHUnit* const unit, VHGraphicEffect* const graphicEffect,
                                   const long type, GEModel* const plane)
    : VHEffect2D(unit, graphicEffect, type, false, plane)
{}

VHE2DDrawnSprite::VHE2DDrawnSprite(const long type, GEModel* const plane) : VHEffect2D(type, plane)
{}

VHE2DDrawnSprite::~VHE2DDrawnSprite()
{
    VHDropGraphicObject(mGraphicObject);
}

void VHE2DDrawnSprite::TakeGraphicObject()
{
    // Dropping the object held so far comes first, so a repeated call still leaves the effect with
    // one object.
    VHDropGraphicObject(mGraphicObject);
    mGraphicObject = VHTakeGraphicObject(*this);
}

ESResult VHE2DDrawnSprite::Queue(VHEffectQueue* const queues)
{
    const ESResult base = VHEffect2D::Queue(queues);
    if (base != keseOK)
        return base;
    mDrawnPosition = mPosition;
    CopyDrawnFields();
    queues[4][VHEffectTexture(mGraphicObject)].push_back(this);
    return keseOK;
}

GETransformation VHE2DDrawnSprite::CameraYaw()
{
    GETransformation t;
    if (gWorld != nullptr)
        t.SetOrientationYPR(static_cast<float>(gWorld->mCameraTransformation.GetYaw()), 0.0f, 0.0f);
    return t;
}

ESResult VHE2DDrawnSprite::DrawPlane(const GETransformation& placement, const GE3DPoint& at,
                                     const float scale, const float brightness,
                                     const uint64_t frame)
{
    GERasterizer* const rasterizer = gRasterizer;
    GEModel* const plane = mModel;
    if (rasterizer == nullptr || plane == nullptr || mGraphicEffect == nullptr)
        return keseOK;
    const unsigned long screen = gScreenIndex;
    const unsigned long fog = VHBeginDrawnSpriteDraw(*rasterizer, mGraphicObject, at, brightness);
    GETexture* const texture = VHEffectTexture(mGraphicObject);
    if (texture != nullptr)
        texture->SetFrame(static_cast<unsigned long>(frame));
    if (plane->GetMaterialCount() > 0)
        plane->GetMaterial(0)->SetTexture(texture, screen);
    plane->mPlacementTransformation = placement;
    // The assignment above copies the placement's position too, so `at` has to be set after it.
    plane->mPlacementTransformation.SetPosition(at);
    plane->mScale = scale;
    plane->PrepareTransforms();
    const ESResult result = rasterizer->Draw(plane, screen, 1.0f, gOrthographicView);
    // The draw's result is kept until here so that the fog mode comes back even when the draw
    // fails.
    rasterizer->SetFog(fog, screen);
    return result;
}
