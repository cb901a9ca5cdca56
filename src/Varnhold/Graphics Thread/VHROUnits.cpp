/*
 * Draws the units and map objects in the frame's render lists, with selection marks, ghosts, bars
 * and labels around them. FrameStarting fills the shared VHRenderLists, RenderScene draws from
 * them in a fixed order, and FrameDone labels the units in the pool. The list loops choose
 * lighting and blending, then the per-model methods write one record's pose, frame and textures
 * into a model owned by its graphic object and draw it. Those models and the rasterizer's screen
 * state are shared, so a draw sets what it depends on, and temporary fog and depth range changes
 * are put back.
 */
#include "VHROUnits.h"

#include <bit>

#include "GEModel.h"
#include "GERasterizer.h"
#include "GETexture.h"
#include "VHCameraControl.h"
#include "VHEffectQueues.h"
#include "VHGraphicObject.h"
#include "VHLighting.h"
#include "VHModOverridables.h"
#include "VHPreferences.h"
#include "VHUnitClass.h"

namespace {

// Scene effects of the shadow casters and of the ghosts' stage.
constexpr unsigned long kShadowCasterEffect = 265;
constexpr unsigned long kSceneStageEffect = 263;
constexpr long kTintedMaterialUnitType = 260;
// A model at or below this opacity is drawn without writing depth.
constexpr float kDepthWriteOpacity = 0.6f;
// Replaces an object's own alpha reference once the model's opacity has dropped below it; see
// AlphaRefFor.
constexpr float kFadingAlphaRef = 0.03f;
constexpr float kDimmedAmbient = 0.59f;
// Length of the fog ramp laid around a tinted unit, in camera-space depth units.
constexpr float kTintRange = 500.0f;

// The signature DrawUnitModelBody shares with whatever fills the slot. DrawUnitModel calls through
// this type, so a change to the parameters has to be made in both places.
typedef void (*UnitModelFunction)(VHRenderUnit*);
VHModOverridable* const sDrawUnitModelSlot = gVHModOverridables.Add(
    "VHROUnits::DrawUnitModel", kVHOverridablePresentation, &VHROUnits::DrawUnitModelBody);

// Gives null both for a null pointer and for media of another kind, so callers need one test for
// the two cases.
const VHGraphicObject* GraphicOf(const VHMedia* const media)
{
    return dynamic_cast<const VHGraphicObject*>(media);
}

// The fog state a tinted unit or an invalid ghost changes and puts back.
struct FogState
{
    uint64_t mFog;
    uint64_t mType;
    GEColor mColor;
    float mStart;
    float mEnd;
};

// Copies the values instead of keeping a pointer to the state, so they still hold the old fog
// after the tint's own fog calls.
FogState SaveFog(const GERScreenState& state)
{
    return FogState{state.mFog, state.mFogType, state.mFogColor, state.mFogStart, state.mFogEnd};
}

void RestoreFog(GERasterizer& rasterizer, const unsigned long s, const FogState& fog)
{
    rasterizer.SetFog(static_cast<unsigned long>(fog.mFog), s);
    rasterizer.SetFogType(static_cast<unsigned long>(fog.mType), s);
    rasterizer.SetFogColor(fog.mColor, s);
    rasterizer.SetFogRange(fog.mStart, fog.mEnd, s);
}

// The model and texture of a record's variant, null when the object has none.
GEModel* VariantModel(const VHGraphicObject& graphic, const int64_t variant)
{
    return variant >= 0 && variant < static_cast<int64_t>(kVHGraphicSlotCount)
               ? graphic.mModels[variant]
               : nullptr;
}

// Uses the same index as VariantModel, but the result may be null while the model is not;
// SetModelTextures accepts that.
GETexture* VariantTexture(const VHGraphicObject& graphic, const int64_t variant)
{
    return variant >= 0 && variant < static_cast<int64_t>(kVHGraphicSlotCount)
               ? graphic.mTextures[variant]
               : nullptr;
}

// A fading model's alpha would otherwise fall below its own reference and be rejected whole. With
// a reference of 0.5, opacity 0.3 gives 0.03, while opacity 0.5 or more keeps 0.5.
float AlphaRefFor(const VHGraphicObject& graphic, const float opacity)
{
    return graphic.mAlphaReference > opacity ? kFadingAlphaRef : graphic.mAlphaReference;
}

// The sub-texture a further material draws with: the texture's frame of the material's texture
// number, or its first when it has fewer or shares one surface for all.
GETexture* SubTexture(GETexture* const texture, const unsigned long number)
{
    if (texture->mFrames == nullptr)
        return texture;
    // A material number past the end falls back to the first frame: number 5 in a texture of 4
    // frames gives frame 0. The texture itself must not be null here, which SetModelTextures
    // checks beforehand.
    if (texture->mSingleSurface != 0 || number >= texture->mFrameCount)
        return texture->mFrames[0];
    return texture->mFrames[number];
}

void SetModelTextures(GEModel& model, GETexture* const texture, const unsigned long s)
{
    model.SetTexture(texture, s);
    if (texture == nullptr)
        return;
    // Starts at 1, leaving material 0 to the model-wide call above. When the texture is null this
    // loop is not reached, and the further materials keep the textures they had.
    for (unsigned long i = 1; i < model.GetMaterialCount(); ++i) {
        GEMaterial* const material = model.GetMaterial(i);
        material->SetTexture(SubTexture(texture, material->mTextureIndex), s);
    }
}

float DetailFactor(const VHGraphicObject& graphic)
{
    // A missing setting counts as 2, which gives the full 1.0 whatever the object's own factor is.
    const long detail = gModelDetail != nullptr ? *gModelDetail : 2;
    if (detail == 0)
        return graphic.mDetailFactor;
    if (detail == 1)
        return graphic.mDetailFactor * 0.5f;
    return 1.0f;
}

// Sets each part's angle outright, so nothing adds up between frames. Angles and parts are paired
// by index and the shorter list ends the loop; parts without an angle keep their last orientation,
// and null parts are skipped.
void Turn(const std::vector<float>& angles, const std::vector<GEModel*>& parts, const bool pitch)
{
    for (size_t k = 0; k < angles.size() && k < parts.size(); ++k)
        if (GEModel* const part = parts[k]) {
            // The part's offset is read first and written back after the turn, so the part rotates
            // in place whatever setting the orientation does to the translation.
            const GE3DPoint at = part->mLocalTransformation.GetPosition();
            if (pitch)
                part->mLocalTransformation.SetOrientationYPR(0.0f, angles[k], 0.0f);
            else
                part->mLocalTransformation.SetOrientationYPR(angles[k], 0.0f, 0.0f);
            part->mLocalTransformation.SetPosition(at);
        }
}

// The camera-space depth of a model's centre under a transformation.
float CentreDepth(const GEModel& model, const GETransformation& transformation)
{
    // The centre goes from model to world to camera space, where y is the axis taken as depth. The
    // record's model scale is not applied to the centre.
    GE3DPoint world;
    transformation.Apply(model.mCenter, world);
    GE3DPoint camera;
    gU4E8F08.mWorldToCamera.Apply(world, camera);
    return camera.y;
}

// The per-model states are set only when they change: a thousand units of a few kinds mostly
// share them.
void SetBlendingOnce(GERasterizer& rasterizer, const unsigned long s, const unsigned long source,
                     const unsigned long destination)
{
    const GERScreenState* const state = rasterizer.GetScreenState(s);
    if (state == nullptr || state->mBlendSource != source ||
        state->mBlendDestination != destination)
        rasterizer.SetBlending(source, destination, s);
}

void SetZBufferOnce(GERasterizer& rasterizer, const unsigned long s, const unsigned long mode)
{
    const GERScreenState* const state = rasterizer.GetScreenState(s);
    if (state == nullptr || state->mZBuffer != mode)
        rasterizer.SetZBuffer(mode, s);
}

void SetAlphaRefOnce(GERasterizer& rasterizer, const unsigned long s, const float value)
{
    const GERScreenState* const state = rasterizer.GetScreenState(s);
    if (state == nullptr || state->mAlphaRefValue != value)
        rasterizer.SetAlphaTestingRefValue(value, s);
}

// Blending for a model's opacity; false when the see-through blend changed the ambient light,
// which the next model's lighting then sets again.
bool SetBlendingFor(GERasterizer& rasterizer, const unsigned long s, const bool modulates,
                    const float opacity, const bool full)
{
    if (modulates || full) {
        SetBlendingOnce(rasterizer, s, 4, 5);
        return true;
    }
    // Without texture alpha modulation the opacity is carried by the light: opacity 0.5 gives an
    // ambient intensity of 0.295. This overwrites what the unit lighting set, hence the false
    // result.
    rasterizer.SetAmbientIntensity(opacity * kDimmedAmbient, s);
    SetBlendingOnce(rasterizer, s, 1, 1);
    return false;
}

// Dims or restores the unit lighting when it is not already so (-1: unknown).
void SetDimmed(int& lighting, const bool dimmed)
{
    // The unknown value -1 matches neither 0 nor 1, so the first model of a list, and the one
    // after a see-through blend, always has its lighting set.
    if (lighting == (dimmed ? 1 : 0))
        return;
    if (dimmed)
        DimUnitLighting();
    else
        RestoreUnitLighting();
    lighting = dimmed ? 1 : 0;
}

void SetDepthRange(GERasterizer& rasterizer, const unsigned long s, const float low,
                   const float high)
{
    // The range is written into the shared camera and stays there for later draws, so a caller
    // that narrows it must set 0 to 1 again.
    gU4E8F08.mMinimumDepth = low;
    gU4E8F08.mMaximumDepth = high;
    rasterizer.SetViewport(gU4E8F08, s);
}

} // namespace

void VHROUnits::FrameStarting()
{
    FillRenderLists();
}

void VHROUnits::RenderScene()
{
    GERasterizer* const rasterizer = VHFrameRasterizer();
    if (rasterizer == nullptr)
        return;
    const unsigned long s = VHFrameScreen();
    const GERScreenState* const state = rasterizer->GetScreenState(s);
    // The model draws change the alpha reference as they go; this value is put back at the end of
    // the method.
    const float savedAlphaRef = state != nullptr ? state->mAlphaRefValue : 0.0f;
    VHRenderLists& lists = VHRenderLists::sInstance;
    const size_t ghosts = lists.mGhostRecords.size();
    SetSceneFog();

    if (!gInCinematic) {
        // The selection marks are drawn before the models and without depth writes, so the models
        // that follow can cover them. Depth range, depth mode and compare mode are put back before
        // any model is drawn.
        SetDepthRange(*rasterizer, s, 0.0f, 0.0f);
        rasterizer->SetZBuffer(2, s);
        rasterizer->SetZCompare(1, s);
        rasterizer->SetShadingColorSource(1, s);
        DrawObjectSelection();
        DrawSelection();
        DrawRings();
        SetDepthRange(*rasterizer, s, 0.0f, 1.0f);
        rasterizer->SetZBuffer(3, s);
        rasterizer->SetZCompare(2, s);
    }
    rasterizer->SetShadingColorSource(0, s);
    SetSceneFog();

    // Opaque models come first so that the translucent ones blend over finished colours and are
    // hidden by the depth already written.
    DrawObjectModels(lists.mOpaqueObjects);
    DrawUnitModels(lists.mOpaqueUnits);
    DrawUnitModels(lists.mTranslucentUnits);
    DrawObjectModels(lists.mTranslucentObjects);

    if (lists.mShadowCasterUnits.Size() != 0 || lists.mShadowCasterObjects.Size() != 0) {
        rasterizer->SetEffect(kShadowCasterEffect, 1, s);
        DrawObjectModels(lists.mShadowCasterObjects);
        DrawUnitModels(lists.mShadowCasterUnits);
        rasterizer->SetEffect(kShadowCasterEffect, 0, s);
    }

    rasterizer->SetEffect(kSceneStageEffect, 1, s);
    rasterizer->SetBlending(4, 5, s);
    // The count was taken at the start, so records added while the scene is drawn wait, and the
    // second test covers a list that has shrunk. Each record is copied because DrawPlacement gets
    // it by reference and could otherwise alter the list or be left with a stale one.
    for (size_t i = 0; i < ghosts && i < lists.mGhostRecords.size(); ++i) {
        VHRenderUnitRecord copy = lists.mGhostRecords[i];
        DrawPlacement(copy);
    }

    if (!gInCinematic) {
        rasterizer->SetShadingColorSource(1, s);
        DrawSelectionRings();
        // The bars use the same depth settings as the first marks, but come after the models and
        // so lie over them.
        SetDepthRange(*rasterizer, s, 0.0f, 0.0f);
        rasterizer->SetZBuffer(2, s);
        rasterizer->SetZCompare(1, s);
        DrawBars();
        SetDepthRange(*rasterizer, s, 0.0f, 1.0f);
        rasterizer->SetZBuffer(3, s);
        rasterizer->SetZCompare(2, s);
    }
    // DrawUnitModels turned culling on; it goes off before the effect pass.
    rasterizer->SetCulling(0);
    VHRunEffectPass(5);
    rasterizer->SetAlphaTestingRefValue(savedAlphaRef, s);
}

void VHROUnits::FrameDone()
{
    VHRenderLists& lists = VHRenderLists::sInstance;
    if (!gInCinematic) {
        const uint64_t used = lists.mUsedUnits;
        uint64_t drawn = 0;
        for (std::vector<VHRenderUnit>& block : lists.mUnitPool) {
            // The units in use fill the pool's blocks from the front. With blocks of 100 and 230
            // units in use, the calls take 100, 100 and 30, and a fourth block is not touched.
            if (drawn >= used)
                break;
            const uint64_t count = std::min<uint64_t>(block.size(), used - drawn);
            DrawLabels(block.data(), static_cast<unsigned long>(count));
            drawn += count;
        }
    }
    // Runs in cinematics too, where only the labels are left out.
    VHRunEffectPass(3);
}

void VHROUnits::DrawUnitModels(VHRenderList<VHRenderUnit>& list)
{
    GERasterizer* const rasterizer = VHFrameRasterizer();
    if (rasterizer == nullptr)
        return;
    const unsigned long s = VHFrameScreen();
    const bool modulates = rasterizer->GetCanModulateTextureAlpha(s);
    SetUnitLighting();
    rasterizer->SetCulling(1);
    const GERScreenState* const state = rasterizer->GetScreenState(s);
    int lighting = -1;
    for (const auto& entry : list.Get()) {
        VHRenderUnit* const r = entry.second;
        FogState fog{};
        const bool tinted = r->mTinted && state != nullptr;
        if (tinted) {
            fog = SaveFog(*state);
            rasterizer->SetFog(1, s);
            rasterizer->SetFogColor(r->mTintColor, s);
            float d = 0.0f;
            if (const VHGraphicObject* const graphic = GraphicOf(r->mGraphicObject))
                if (const GEModel* const model = VariantModel(*graphic, r->mModelVariant))
                    d = CentreDepth(*model, r->mTransformation);
            // Places the ramp so that linear fog at the model's centre equals the tint amount. At
            // depth 2000 with amount 0.3 it runs from 1850 to 2350, and the centre lies 150 / 500
            // = 0.3 along it.
            const float start = d - kTintRange * r->mTintAmount;
            rasterizer->SetFogRange(start, start + kTintRange, s);
        }
        // Lighting has to come before blending, because SetBlendingFor may replace the ambient
        // light for this one model. The reset to -1 then makes the next model set its lighting
        // again.
        SetDimmed(lighting, r->mDimmed);
        if (!SetBlendingFor(*rasterizer, s, modulates, r->mOpacity, r->mOpacity == 1.0f))
            lighting = -1;
        DrawUnitModel(r);
        if (tinted)
            RestoreFog(*rasterizer, s, fog);
    }
    // The last model may have left the see-through blend set, so the usual blend is restored for
    // whatever draws next.
    rasterizer->SetBlending(4, 5, s);
}

void VHROUnits::DrawUnitModel(VHRenderUnit* const unit)
{
    sDrawUnitModelSlot->Get<UnitModelFunction>()(unit);
}

void VHROUnits::DrawUnitModelBody(VHRenderUnit* const r)
{
    GERasterizer* const rasterizer = VHFrameRasterizer();
    if (rasterizer == nullptr || r == nullptr)
        return;
    VHGraphicObject* const graphic = const_cast<VHGraphicObject*>(GraphicOf(r->mGraphicObject));
    // Written as a negated comparison so that a scale that is not a number is turned away along
    // with zero and negative ones.
    if (graphic == nullptr || graphic->mLoaded == 0 || !(r->mModelScale > 0.0f))
        return;
    GEModel* const model = VariantModel(*graphic, r->mModelVariant);
    if (model == nullptr)
        return;
    GETexture* const texture = VariantTexture(*graphic, r->mModelVariant);
    const unsigned long s = VHFrameScreen();
    SetAlphaRefOnce(*rasterizer, s, AlphaRefFor(*graphic, r->mOpacity));
    SetZBufferOnce(*rasterizer, s, r->mOpacity <= kDepthWriteOpacity ? 2 : 3);

    // The model belongs to the graphic object, and units of the same kind and variant share it.
    // Colour, opacity, pose and frame are therefore written again for each unit before its draw.
    graphic->SetGroupColor(r->mTeamColor, static_cast<unsigned long>(r->mModelVariant));
    model->SetOpacity(r->mOpacity);
    SetModelTextures(*model, texture, s);

    Turn(r->mTurretYaws, r->mTurretModels, false);
    Turn(r->mOrbitalYaws, r->mOrbitalModels, false);
    Turn(r->mWheelPitches, r->mWheelModels, true);

    GEModel* const gatePart =
        r->mGateSidePart && model->GetSubModelCount() > 0 ? model->GetSubModel(0) : nullptr;
    if (gatePart != nullptr) {
        // The side part slides out by the opening offset along its base translation.
        const float offset = std::bit_cast<float>(r->mGateValue);
        // The base is read from the stored transformation, not the local one written below, so the
        // slide does not build up over frames. An offset of 0.5 with a base of (4, 0, 0) gives a
        // local position of (-2, 0, 0).
        const GE3DPoint base = gatePart->GetTransformation(0).GetPosition();
        gatePart->mLocalTransformation.SetPosition(
            GE3DPoint(-(offset * base.x), -(offset * base.y), -(offset * base.z)));
    }

    model->SetGraphicsCurrentFrame(static_cast<unsigned long>(r->mCurrentFrame));
    model->SetGraphicsNextFrame(static_cast<unsigned long>(r->mNextFrame));
    model->mScale = r->mModelScale;
    model->mPlacementTransformation = r->mTransformation;
    model->SetFractionalFramePosition(
        gInterpolateFrames != nullptr && *gInterpolateFrames ? r->mFramePosition : 0.0f);
    // Has to follow the writes to parts, frames, scale and placement, since it prepares the
    // transforms the draw uses.
    model->PrepareTransforms();
    if (r->mUnitType == kTintedMaterialUnitType && model->GetMaterialCount() > 0)
        model->GetMaterial(0)->mColor = r->mTintColor;
    const float detail = DetailFactor(*graphic);
    rasterizer->Draw(model, s, detail, gOrthographicView);

    VHGraphicObject* const attached =
        const_cast<VHGraphicObject*>(GraphicOf(r->mAttachedGraphicObject));
    // The attached model is optional; without one the unit is already complete. It is drawn with
    // the unit's scale, team colour and detail factor, but always from its main model and texture.
    if (attached == nullptr || attached->mLoaded == 0 || attached->mMainModel == nullptr)
        return;
    GEModel* const stage = attached->mMainModel;
    if (stage->GetMaterialCount() > 0)
        stage->GetMaterial(0)->SetTexture(attached->mMainTexture, s);
    attached->SetGroupColor(r->mTeamColor, 0);
    GETransformation placement;
    if (gatePart != nullptr)
        placement = gatePart->mLocalTransformation;
    // Only the gate part's orientation is kept: its slide is overwritten by the unit's position,
    // so the attached model stays put while the gate moves. Without a gate part the placement is a
    // default one at that position.
    placement.SetPosition(r->mTransformation.GetPosition());
    stage->mPlacementTransformation = placement;
    stage->mScale = r->mModelScale;
    stage->PrepareTransforms();
    rasterizer->Draw(stage, s, detail, gOrthographicView);
}

void VHROUnits::DrawObjectModels(VHRenderList<VHRenderShadow>& list)
{
    GERasterizer* const rasterizer = VHFrameRasterizer();
    if (rasterizer == nullptr)
        return;
    const unsigned long s = VHFrameScreen();
    const bool modulates = rasterizer->GetCanModulateTextureAlpha(s);
    SetMapObjectLighting();
    GETransformation orientation;
    // The angle taken off is a quarter of pi, 45 degrees. The objects of the list all share this
    // one yaw, which follows the camera as it turns.
    orientation.SetOrientationYPR(gRenderEnvironment.mCameraYaw - 0.78539816f, 0.0f, 0.0f);
    int lighting = -1;
    for (const auto& entry : list.Get()) {
        VHRenderShadow* const b = entry.second;
        SetDimmed(lighting, b->mDimmed);
        if (!SetBlendingFor(*rasterizer, s, modulates, b->mOpacity, b->mOpacity >= 1.0f))
            lighting = -1;
        DrawObjectModel(orientation, b);
    }
    rasterizer->SetBlending(4, 5, s);
}

// The orientation is the caller's and is reused for the whole list: this method overwrites its
// position and leaves its rotation alone.
void VHROUnits::DrawObjectModel(GETransformation& orientation, VHRenderShadow* const b)
{
    GERasterizer* const rasterizer = VHFrameRasterizer();
    if (rasterizer == nullptr || b == nullptr || !(b->mModelScale > 0.0f))
        return;
    const VHGraphicObject* const graphic = GraphicOf(b->mGraphicObject);
    if (graphic == nullptr)
        return;
    GEModel* const model = VariantModel(*graphic, b->mModelVariant);
    if (model == nullptr)
        return;
    const unsigned long s = VHFrameScreen();
    SetAlphaRefOnce(*rasterizer, s, AlphaRefFor(*graphic, b->mOpacity));
    SetZBufferOnce(*rasterizer, s, b->mOpacity > kDepthWriteOpacity ? 3 : 2);
    model->SetOpacity(b->mOpacity);
    model->SetTexture(VariantTexture(*graphic, b->mModelVariant), s);
    model->SetGraphicsCurrentFrame(static_cast<unsigned long>(b->mCurrentFrame));
    model->SetGraphicsNextFrame(static_cast<unsigned long>(b->mNextFrame));
    model->SetFractionalFramePosition(b->mFramePosition);
    model->mScale = b->mModelScale;
    orientation.SetPosition(b->mPosition);
    model->mPlacementTransformation = orientation;
    model->PrepareTransforms();
    // Uses the object's own detail factor directly, so the model detail setting that DetailFactor
    // reads for units has no effect here.
    rasterizer->Draw(model, s, graphic->mDetailFactor, gOrthographicView);
}
