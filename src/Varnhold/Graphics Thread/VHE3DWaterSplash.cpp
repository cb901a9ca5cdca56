/*
 * Grows, flattens and fades one model from a single progress value that starts at 0 and ends just
 * past 1. Step moves that value on, Queue keeps a copy of it for drawing, and DrawPass6 works out
 * size, height and opacity from the copy. The model comes from the graphic object that SetUp
 * takes; without it the draw returns keseOK and draws nothing. Save adds the progress alone to the
 * base's data.
 */
#include "VHE3DWaterSplash.h"

#include "GEModel.h"
#include "GERasterizer.h"
#include "GETexture.h"
#include "VHEffectManager.h"
#include "VHEffectSupport.h"
#include "VHGraphicEffect.h"
#include "VHGraphicObject.h"
#include "VHLighting.h"
#include "VHRecordStream.h"
#include "VHRenderObjects.h"

namespace {

VHEffect* MakeSplash(GE3DPoint& point, VHGraphicEffect* effect)
{
    return new VHE3DWaterSplash(point, effect);
}
VHEffect* MakeSavedSplash()
{
    return new VHE3DWaterSplash();
}

// The eased progress: fast at first, slow at the end.
float Eased(const float progress)
{
    // Progress 0.5 gives 1 - 0.5 * 0.5 = 0.75, so three quarters of the change is done at half
    // time.
    return 1.0f - (1.0f - progress) * (1.0f - progress);
}

} // namespace

void VHRegisterWaterSplashClasses()
{
    gPlacedEffectClasses.RegisterOwn(VHE3DWaterSplash::kEffectType, &MakeSplash);
    gSavedEffectClasses.RegisterOwn(VHE3DWaterSplash::kEffectType, &MakeSavedSplash);
}

VHE3DWaterSplash::VHE3DWaterSplash(const GE3DPoint& point, VHGraphicEffect* const graphicEffect)
    : VHEffect3D(nullptr, graphicEffect, kEffectType, false)
{
    GETransformation t;
    t.SetPosition(point);
    mTransformation = t;
    MoveToTransformation(t);
}

VHE3DWaterSplash::VHE3DWaterSplash() : VHEffect3D(kEffectType) {}

VHE3DWaterSplash::~VHE3DWaterSplash()
{
    VHDropGraphicObject(mGraphicObject);
}

ESResult VHE3DWaterSplash::SetUp()
{
    return VHRetakeGraphicObject(*this, mGraphicObject);
}

ESResult VHE3DWaterSplash::Step()
{
    // Without a graphic effect the duration counts as 0. With 1000 ms, a tick of 50 ms adds 0.05
    // to the progress.
    const float duration =
        mGraphicEffect != nullptr ? static_cast<float>(mGraphicEffect->mDuration) : 0.0f;
    // A splash without a duration is done in its first step.
    mProgress = duration > 0.0f ? mProgress + VHEffectTickMs() / duration : 2.0f;
    return mProgress > 1.0f ? kVHEffectFinished : keseOK;
}

float VHE3DWaterSplash::ScaleAt(const float progress) const
{
    const float start = mGraphicEffect != nullptr ? mGraphicEffect->mStartSize : 0.0f;
    const float end = mGraphicEffect != nullptr ? mGraphicEffect->mHeight : 0.0f;
    // From start size 1 to height 3 at progress 0.5: 2 * 0.75 + 1 = 2.5.
    const float scale = (end - start) * Eased(progress) + start;
    return scale == 0.0f ? kSmallestScale : scale;
}

float VHE3DWaterSplash::OpacityAt(const float progress)
{
    // The fade follows the eased progress, so it begins at about 0.68 of the duration, where q
    // reaches 0.9; q = 0.95 gives opacity 0.5.
    const float q = Eased(progress);
    return q < 0.9f ? 1.0f : (1.0f - q) * 10.0f;
}

ESResult VHE3DWaterSplash::Queue(VHEffectQueue* const queues)
{
    const ESResult base = VHEffect3D::Queue(queues);
    if (base != keseOK)
        return base;
    // Drawing uses this copy, so a step taken between queuing and drawing does not change the
    // picture.
    mDrawnProgress = mProgress;
    queues[6 - 2][VHEffectTexture(mGraphicObject)].push_back(this);
    return keseOK;
}

ESResult VHE3DWaterSplash::DrawPass6()
{
    GERasterizer* const rasterizer = gRasterizer;
    GEModel* const model = mGraphicObject != nullptr ? mGraphicObject->mMainModel : nullptr;
    if (rasterizer == nullptr || model == nullptr)
        return keseOK;
    const unsigned long screen = gScreenIndex;
    const float p = mDrawnProgress;
    rasterizer->SetAlphaTestingRefValue(VHEffectAlphaReference(mGraphicObject), screen);
    rasterizer->SetZBuffer(2, screen);
    rasterizer->SetBlending(4, 5, screen);
    rasterizer->SetShadingColorSource(0, screen);
    SetUnitLighting();
    if (model->GetMaterialCount() > 0)
        model->GetMaterial(0)->SetTexture(VHEffectTexture(mGraphicObject), screen);
    // The flattening goes into a copy; scaling mTransformation itself would add up from draw to
    // draw. At p = 0.5 the height is 0.75 of the full one.
    GETransformation t = mTransformation;
    t.Scale(1.0f, 1.0f, 1.0f - p * p);
    model->mPlacementTransformation = t;
    model->mScale = ScaleAt(p);
    model->mOpacity = OpacityAt(p);
    model->PrepareTransforms();
    const ESResult result = rasterizer->Draw(model, screen, 1.0f, gOrthographicView);
    // The model belongs to the graphic object, so the fade must not stay on it after this draw.
    model->mOpacity = 1.0f;
    return result;
}

ESResult VHE3DWaterSplash::Save(const unsigned long major, const unsigned long minor, FSFile& file)
{
    const ESResult base = VHEffect3D::Save(major, minor, file);
    if (base != keseOK)
        return base;
    VHRecordWriter out(file);
    out.Float(mProgress);
    return out.Result();
}

ESResult VHE3DWaterSplash::Load(const unsigned long major, const unsigned long minor, FSFile& file)
{
    const ESResult base = VHEffect3D::Load(major, minor, file);
    if (base != keseOK)
        return base;
    // The media's result does not stop the load: the splash then draws nothing.
    SetUp();
    VHRecordReader in(file);
    mProgress = in.Float();
    return in.Result();
}
