/*
 * Draws an explosion cloud in pass 6 from a stem model, a cap model and a flash plane. SetUp fixes
 * the place once, from the unit and the terrain under it. Step then runs two separate clocks, one
 * for the flash and one for the cloud, and only the cloud's ends the effect. Queue copies both
 * with the texture scroll, and DrawPass6 turns the copies into sizes, opacity and brightness.
 */
#include "VHE3DNuclearExplosion.h"

#include <algorithm>

#include "GEModel.h"
#include "GEModelArrays.h"
#include "GERasterizer.h"
#include "GEViewport.h"
#include "VHComplexUnit.h"
#include "VHEffectBatches.h"
#include "VHEffectManager.h"
#include "VHEffectRecord.h"
#include "VHEffectSupport.h"
#include "VHGraphicEffect.h"
#include "VHGraphicObject.h"
#include "VHLighting.h"
#include "VHMap.h"
#include "VHRenderObjects.h"
#include "VHUnit.h"
#include "VHUnitClass.h"
#include "VHUnitPicker.h"
#include "VHWorld.h"

namespace {

VHEffect* MakeExplosion(VHUnit* const unit, VHGraphicEffect* const effect, bool, long, long, long&)
{
    return new VHE3DNuclearExplosion(unit, effect);
}

VHEffect* MakeSavedExplosion()
{
    return new VHE3DNuclearExplosion();
}

// Adds `shift` to the v coordinate of every vertex of the model.
void ScrollV(GEModel* const model, const float shift)
{
    if (model == nullptr)
        return;
    // Shifts the vertices in place, skipping arrays that are not set, so nothing here undoes an
    // earlier shift.
    for (const auto& list : model->mVertexArrays)
        if (list != nullptr)
            for (GEModelVertex& vertex : list->mVertices)
                vertex.mTextureCoordinate.v += shift;
}

void SetFirstMaterialTexture(GEModel* const model, GETexture* const texture,
                             const unsigned long screen)
{
    if (model != nullptr && model->GetMaterialCount() > 0)
        model->GetMaterial(0)->SetTexture(texture, screen);
}

} // namespace

void VHRegisterNuclearExplosionClasses()
{
    gUnitEffectClasses.RegisterOwn(VHE3DNuclearExplosion::kEffectType, &MakeExplosion);
    gSavedEffectClasses.RegisterOwn(VHE3DNuclearExplosion::kEffectType, &MakeSavedExplosion);
}

VHE3DNuclearExplosion::VHE3DNuclearExplosion(VHUnit* const unit,
                                             VHGraphicEffect* const graphicEffect)
    : VHEffect3D(unit, graphicEffect, kEffectType, false)
{}

VHE3DNuclearExplosion::VHE3DNuclearExplosion() : VHEffect3D(kEffectType) {}

VHE3DNuclearExplosion::~VHE3DNuclearExplosion()
{
    VHDropGraphicObject(mGraphicObject);
}

ESResult VHE3DNuclearExplosion::SetUp()
{
    GE3DPoint p;
    // A complex unit knows its position. For others the middle of their tiles is used: tile 10
    // with a size of 3 gives 11.5. Without a unit the point keeps its initial value.
    if (mUnit != nullptr) {
        if (mUnit->GetComplexUnit() != nullptr) {
            mUnit->GetPosition(p);
        } else {
            const VHUnitClass* const unitClass = mUnit->GetUnitClass();
            const float half =
                unitClass != nullptr ? static_cast<float>(unitClass->mTileSize) * 0.5f : 0.0f;
            p.x = static_cast<float>(mUnit->mTileX) + half;
            p.y = static_cast<float>(mUnit->mTileY) + half;
        }
    }
    VHMap* const map = gWorld != nullptr ? gWorld->GetMap() : nullptr;
    // The signs are tested before the casts because a cast truncates towards zero: -0.5 would
    // otherwise pass as tile 0. The height is read only where a tile exists.
    const bool onMesh =
        map != nullptr && p.x >= 0.0f && p.y >= 0.0f &&
        map->mTerrainMesh.GetTile(static_cast<long>(p.x), static_cast<long>(p.y)) != nullptr;
    // A unit standing in water still has its cloud on the surface.
    p.z = std::max(onMesh ? map->mTerrainMesh.GetMeshZ(p.x, p.y) : 0.0f, 0.0f);
    GETransformation t;
    t.SetPosition(p);
    mTransformation = t;
    MoveToTransformation(mTransformation);
    mRadius = mGraphicEffect != nullptr ? mGraphicEffect->mHeight : 0.0f;
    VHDropGraphicObject(mGraphicObject);
    long loaded = keseOK;
    // The outcome of loading becomes the result of SetUp.
    mGraphicObject = VHTakeGraphicObject(*this, &loaded);
    return static_cast<ESResult>(loaded);
}

ESResult VHE3DNuclearExplosion::Step()
{
    const float t = VHEffectTickMs();
    const VHGraphicEffect& effect = *mGraphicEffect;
    // The flash lasts for the duration and is then held at 1, where its brightness in DrawPass6 is
    // 0; beyond 1 it would turn negative.
    mFlashProgress = std::min(mFlashProgress + t / static_cast<float>(effect.mDuration), 1.0f);
    // The first parameter is the cloud's life in milliseconds: at 8000 a tick of 40 adds 0.005.
    // The second is the time in which the texture scrolls by one whole v unit.
    mProgress += t / effect.mParams[0];
    mScrollStep = t / effect.mParams[1];
    return mProgress > 1.0f ? kVHEffectFinished : keseOK;
}

ESResult VHE3DNuclearExplosion::Queue(VHEffectQueue* const queues)
{
    const ESResult base = VHEffect3D::Queue(queues);
    if (base != keseOK)
        return base;
    mDrawnFlashProgress = mFlashProgress;
    mDrawnProgress = mProgress;
    mDrawnScrollStep = mScrollStep;
    // A tick's scroll is drawn once.
    mScrollStep = 0.0f;
    const unsigned long screen = gScreenIndex;
    GETexture* const texture = mGraphicObject != nullptr && screen < kVHGraphicSlotCount
                                   ? mGraphicObject->mTextures[screen]
                                   : nullptr;
    // Pass 6 less two gives the queue index.
    queues[6 - 2][texture].push_back(this);
    return keseOK;
}

ESResult VHE3DNuclearExplosion::DrawPass6()
{
    GERasterizer* const rasterizer = gRasterizer;
    if (rasterizer == nullptr || mGraphicObject == nullptr || mGraphicEffect == nullptr)
        return keseOK;
    const VHGraphicEffect& effect = *mGraphicEffect;
    const VHGraphicObject& object = *mGraphicObject;
    const unsigned long screen = gScreenIndex;
    const float p = mDrawnProgress;
    const float s0 = effect.mStartSize;
    // The growth starts fast and eases out, up to half the start size. With s0 = 4 and p = 0.5 it
    // is 0.75 * 4 * 0.5 = 1.5, and at p = 1 it is 2.
    const float f = (1.0f - (1.0f - p) * (1.0f - p)) * s0 * 0.5f;
    // The opacity of stem and cap: 1 at the start, 0.75 halfway, 0 at the end. It also slows the
    // scroll, which runs in opposite directions on the two models.
    const float h = 1.0f - p * p;
    const float l = h * mDrawnScrollStep;
    const GE3DPoint at = mTransformation.GetPosition();
    // The fog state returned here is needed for the flash and is set again at the end.
    const unsigned long fog = VHBeginEffectDraw(*rasterizer, mGraphicObject, false);
    rasterizer->SetZBuffer(3, screen);
    SetUnitLighting();
    GEModel* const stem = object.mModels[kStemAnimation];
    GEModel* const cap = object.mModels[kCapAnimation];
    SetFirstMaterialTexture(stem, object.mTextures[kCapAnimation], screen);
    SetFirstMaterialTexture(cap, object.mTextures[kCapAnimation], screen);
    // The scroll stays in the models, so it accumulates from frame to frame.
    ScrollV(stem, l);
    ScrollV(cap, -l);
    if (stem != nullptr) {
        // The stem thins as the cap widens, in x and y only, so its height stays. With s0 = 4 and
        // f = 1.5, k is 0.625 while the cap's scale is 5.5. A start size of 0 would divide by zero
        // and uses 1 instead.
        const float k = s0 != 0.0f ? (s0 - f) / s0 : 1.0f;
        GETransformation t;
        t.Scale(k, k, 1.0f);
        t.SetPosition(at);
        stem->mPlacementTransformation = t;
        stem->mScale = s0;
        stem->SetOpacity(h);
        stem->PrepareTransforms();
        rasterizer->Draw(stem, screen, 1.0f, gOrthographicView);
    }
    if (cap != nullptr) {
        GETransformation t;
        t.SetPosition(at);
        cap->mPlacementTransformation = t;
        cap->mScale = s0 + f;
        cap->SetOpacity(h);
        cap->PrepareTransforms();
        rasterizer->Draw(cap, screen, 1.0f, gOrthographicView);
    }
    // The flash on top of everything: a camera-facing plane added on, at the front of the depth
    // range.
    SetWhiteLighting();
    const float q = mDrawnFlashProgress;
    float fogFactor = 1.0f;
    GetFogFactor(at, fog, fogFactor);
    // Dims the added light with the square of the flash's progress and with the fog: q = 0.5
    // leaves 0.75 of the fog factor.
    const float e = (1.0f - q * q) * fogFactor;
    rasterizer->SetAmbientColor(GEColor{e, e, e}, screen);
    rasterizer->SetBlending(1, 1, screen);
    rasterizer->SetShadingColorSource(0, screen);
    gU4E8F08.mMinimumDepth = 0.0f;
    gU4E8F08.mMaximumDepth = 0.0f;
    rasterizer->SetViewport(gU4E8F08, screen);
    rasterizer->SetZBuffer(2, screen);
    rasterizer->SetZCompare(1, screen);
    ESResult drawn = keseOK;
    if (GEModel* const plane = gEffect2DModel) {
        // The plane is a global model, so colour, opacity and texture are set here and not taken
        // as another draw may have left them.
        if (plane->GetMaterialCount() > 0) {
            plane->SetMaterialColor(0, 1.0f, 1.0f, 1.0f);
            plane->GetMaterial(0)->mOpacity = 1.0f;
            plane->GetMaterial(0)->SetTexture(object.mTextures[kFlashAnimation], screen);
        }
        // The camera's transformation supplies the orientation that turns the plane to the viewer;
        // its position is then replaced by that of the explosion.
        plane->mPlacementTransformation =
            gWorld != nullptr ? gWorld->mCameraTransformation : GETransformation();
        plane->mPlacementTransformation.SetPosition(at);
        plane->mScale = effect.mHeight;
        plane->PrepareTransforms();
        drawn = rasterizer->Draw(plane, screen, 1.0f, gOrthographicView);
    }
    rasterizer->SetFog(fog, screen);
    // The viewport is global too. Its full depth range and the depth settings must be put back, or
    // whatever is drawn next would also land at the front.
    gU4E8F08.mMinimumDepth = 0.0f;
    gU4E8F08.mMaximumDepth = 1.0f;
    rasterizer->SetViewport(gU4E8F08, screen);
    rasterizer->SetZBuffer(3, screen);
    rasterizer->SetZCompare(2, screen);
    return drawn;
}

ESResult VHE3DNuclearExplosion::Save(const unsigned long major, const unsigned long minor,
                                     FSFile& file)
{
    // The scroll is not saved, as it is worked out anew in each step. Load must read the two
    // values in this order.
    return VHSaveEffectRecord(VHEffect3D::Save(major, minor, file), file, [&](VHRecordWriter& out) {
        out.Float(mFlashProgress);
        out.Float(mProgress);
    });
}

ESResult VHE3DNuclearExplosion::Load(const unsigned long major, const unsigned long minor,
                                     FSFile& file)
{
    return VHLoadEffectRecord(VHEffect3D::Load(major, minor, file), file, [&](VHRecordReader& in) {
        VHDropGraphicObject(mGraphicObject);
        mGraphicObject = VHTakeGraphicObject(*this);
        mFlashProgress = in.Float();
        mProgress = in.Float();
    });
}
