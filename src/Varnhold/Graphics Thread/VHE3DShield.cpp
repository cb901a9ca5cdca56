/*
 * Runs a unit's shield from three sets of state: progress through its duration, an opacity that
 * reacts to lost hit points, and a texture offset that swings between two bounds. Step advances
 * them, Queue copies them into the mDrawn fields, and DrawPass5 works from those copies, so Queue
 * must run before a draw. The graphic effect supplies the tuning: mParams[0] to [2] steer the
 * slide, [3] to [5] the opacity, and mHeight the size. SetUp or Load must have taken the graphic
 * object before the shield is queued.
 */
#include "VHE3DShield.h"

#include <algorithm>
#include <vector>

#include "GEModel.h"
#include "GEModelArrays.h"
#include "GERasterizer.h"
#include "VHEffectManager.h"
#include "VHEffectRecord.h"
#include "VHEffectSupport.h"
#include "VHGraphicEffect.h"
#include "VHGraphicObject.h"
#include "VHLighting.h"
#include "VHRenderObjects.h"
#include "VHUnit.h"

namespace {

VHEffect* MakeShield(VHUnit* const unit, VHGraphicEffect* const effect, bool, long, long,
                     long& result)
{
    if (VHRefusesSimpleUnit(unit, result))
        return nullptr;
    return new VHE3DShield(unit, effect);
}

VHEffect* MakeSavedShield()
{
    return new VHE3DShield();
}

} // namespace

void VHRegisterShieldClasses()
{
    gUnitEffectClasses.RegisterOwn(VHE3DShield::kEffectType, &MakeShield);
    gSavedEffectClasses.RegisterOwn(VHE3DShield::kEffectType, &MakeSavedShield);
}

VHE3DShield::VHE3DShield(VHUnit* const unit, VHGraphicEffect* const graphicEffect)
    : VHEffect3D(unit, graphicEffect, kEffectType, false)
{}

VHE3DShield::VHE3DShield() : VHEffect3D(kEffectType) {}

VHE3DShield::~VHE3DShield()
{
    VHDropGraphicObject(mGraphicObject);
}

void VHE3DShield::FollowUnit()
{
    VHFollowUnitTagPoint(*this, kTagPointKind);
}

ESResult VHE3DShield::SetUp()
{
    // Dropping the old object first keeps a repeated SetUp from holding its media twice.
    VHDropGraphicObject(mGraphicObject);
    long loaded = keseOK;
    mGraphicObject = VHTakeGraphicObject(*this, &loaded);
    const float resting = mGraphicEffect != nullptr ? mGraphicEffect->mParams[4] : 0.0f;
    mProgress = 0.0f;
    // Taking the current hit points here keeps the first step from mistaking earlier damage for a
    // fresh hit.
    mLastHitPoints = mUnit != nullptr ? mUnit->GetHitPoints() : 0;
    mOpacity = resting;
    mDrawnOpacity = resting;
    mScrollFalling = 0;
    mScroll = 0.0f;
    mDrawnScroll = 0.0f;
    FollowUnit();
    mRadius = mGraphicEffect != nullptr ? mGraphicEffect->mHeight : 0.0f;
    return static_cast<ESResult>(loaded);
}

ESResult VHE3DShield::Step()
{
    if (mUnit == nullptr || mUnit->GetHitPoints() < 1)
        return kVHEffectFinished;
    const float ms = VHEffectTickMs();
    const VHGraphicEffect& effect = *mGraphicEffect;
    // A duration of 0 ends the shield in its first step.
    mProgress = effect.mDuration > 0 ? mProgress + ms / static_cast<float>(effect.mDuration) : 2.0f;
    // The direction turns only after a bound has been passed, so the offset overshoots by up to
    // one tick's slide. With bounds 0 and 0.5 and 0.2 per tick, it climbs 0.2, 0.4, 0.6, then
    // turns and goes back to 0.4.
    if (mScrollFalling != 0 && mScroll < effect.mParams[1])
        mScrollFalling = 0;
    else if (mScrollFalling == 0 && mScroll > effect.mParams[2])
        mScrollFalling = 1;
    mScroll += mScrollFalling != 0 ? -ms * effect.mParams[0] : ms * effect.mParams[0];
    if (mProgress > 1.0f)
        return kVHEffectFinished;
    FollowUnit();
    const int64_t hitPoints = mUnit->GetHitPoints();
    // A hit sets the flare opacity outright, while the way back is per tick, not per millisecond.
    // With flare 0.9, rest 0.3 and a fade of 0.1, about six ticks without a hit bring it back, and
    // max stops it at the resting value.
    if (hitPoints < mLastHitPoints)
        mOpacity = effect.mParams[5];
    else
        mOpacity = std::max(effect.mParams[4], mOpacity - effect.mParams[3]);
    // Healing raises this mark too, so the next loss is measured from the healed value.
    mLastHitPoints = hitPoints;
    return keseOK;
}

ESResult VHE3DShield::Queue(VHEffectQueue* const queues)
{
    const ESResult base = VHEffect3D::Queue(queues);
    if (base != keseOK)
        return base;
    mDrawnProgress = mProgress;
    mDrawnOpacity = mOpacity;
    mDrawnScroll = mScroll;
    mDrawnPosition = mTransformation.GetPosition();
    // The queue array starts at pass 2, so pass 5 uses entry 3. Within it, effects are grouped by
    // texture.
    queues[5 - 2][VHEffectTexture(mGraphicObject)].push_back(this);
    return keseOK;
}

// From a progress of 0.9 on, the opacity comes from the progress alone and mDrawnOpacity is not
// used: 0.95 gives 0.05 * 10 = 0.5.
ESResult VHE3DShield::DrawPass5()
{
    GERasterizer* const rasterizer = gRasterizer;
    GEModel* const model = mGraphicObject != nullptr ? mGraphicObject->mMainModel : nullptr;
    if (rasterizer == nullptr || model == nullptr || mGraphicEffect == nullptr)
        return keseOK;
    const unsigned long screen = gScreenIndex;
    rasterizer->SetAlphaTestingRefValue(VHEffectAlphaReference(mGraphicObject), screen);
    rasterizer->SetZBuffer(3, screen);
    rasterizer->SetBlending(4, 5, screen);
    rasterizer->SetShadingColorSource(0, screen);
    SetUnitLighting();
    model->mPlacementTransformation = GETransformation();
    model->mPlacementTransformation.SetPosition(mDrawnPosition);
    model->mScale = mGraphicEffect->mHeight;
    // The slid texture for this draw; the kept coordinates are put back after it.
    GEModelVertexList* const vertices =
        model->mVertexArrays.empty() ? nullptr : model->mVertexArrays.front().get();
    // The vertices belong to the graphic object's model, so without putting them back the offsets
    // would add up from draw to draw.
    std::vector<float> kept;
    if (vertices != nullptr)
        for (GEModelVertex& vertex : vertices->mVertices) {
            kept.push_back(vertex.mTextureCoordinate.v);
            vertex.mTextureCoordinate.v += mDrawnScroll;
        }
    model->PrepareTransforms();
    if (model->GetMaterialCount() > 0)
        model->GetMaterial(0)->SetTexture(mGraphicObject->mTextures[0], screen);
    // Fading out over the last tenth of its life.
    model->SetOpacity(mDrawnProgress >= 0.9f ? (1.0f - mDrawnProgress) * 10.0f : mDrawnOpacity);
    const ESResult drawn = rasterizer->Draw(model, screen, 1.0f, gOrthographicView);
    // The draw's result is returned only after opacity and coordinates are restored, so a failed
    // draw leaves the model as it was in both.
    model->SetOpacity(1.0f);
    if (vertices != nullptr)
        for (size_t i = 0; i < kept.size() && i < vertices->mVertices.size(); ++i)
            vertices->mVertices[i].mTextureCoordinate.v = kept[i];
    return drawn;
}

ESResult VHE3DShield::Save(const unsigned long major, const unsigned long minor, FSFile& file)
{
    // The mDrawn copies are left out because Queue fills them again.
    return VHSaveEffectRecord(VHEffect3D::Save(major, minor, file), file, [&](VHRecordWriter& out) {
        out.Float(mProgress);
        out.Float(mOpacity);
        out.I32(mLastHitPoints);
        out.Float(mScroll);
        out.Bool(mScrollFalling != 0);
    });
}

ESResult VHE3DShield::Load(const unsigned long major, const unsigned long minor, FSFile& file)
{
    return VHLoadEffectRecord(VHEffect3D::Load(major, minor, file), file, [&](VHRecordReader& in) {
        // The media's result does not stop the load.
        VHDropGraphicObject(mGraphicObject);
        mGraphicObject = VHTakeGraphicObject(*this);
        mProgress = in.Float();
        mOpacity = in.Float();
        mLastHitPoints = in.I32();
        mScroll = in.Float();
        // Older records do not hold the direction: it stays as it is.
        if (VHRecordAtLeast(major, minor, kDirectionSavedFrom))
            mScrollFalling = in.Bool() ? 1 : 0;
    });
}
