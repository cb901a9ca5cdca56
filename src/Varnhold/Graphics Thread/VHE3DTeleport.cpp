/*
 * Moves a graphic object's model vertically from a start height fixed at construction and draws it
 * into the depth buffer alone. The constructor works out that height and starts the two line
 * effects; SetUp, or RepairPointers after a load, takes the graphic object that Queue and
 * DrawPass4 need. Step moves mTransformation by the elapsed tick and reports the end, and Queue
 * copies the position for the drawing. A derived kind differs only in the Motion it hands to the
 * protected constructors, and since Save does not write the Motion, a loaded effect has to be made
 * as the right class.
 */
#include "VHE3DTeleport.h"

#include "GE3DLine.h"
#include "GEModel.h"
#include "GERasterizer.h"
#include "VHEffectManager.h"
#include "VHEffectSupport.h"
#include "VHGraphicEffect.h"
#include "VHGraphicObject.h"
#include "VHLighting.h"
#include "VHRecordStream.h"
#include "VHRenderObjects.h"
#include "VHUnit.h"
#include "VHUnitPicker.h"

namespace {

VHEffect* MakeTeleport(VHUnit* const unit, VHGraphicEffect* const effect, bool, long, long, long&)
{
    return new VHE3DTeleport(unit, effect, VHE3DTeleport::kEffectType);
}

VHEffect* MakeSavedTeleport()
{
    return new VHE3DTeleport(VHE3DTeleport::kEffectType);
}

// The height of a model in the first frame of animation 0 of its graphic object (0 without one).
float ModelHeight(const VHGraphicObject* const object)
{
    const GEModel* const model = object != nullptr ? object->mMainModel : nullptr;
    if (model == nullptr)
        return 0.0f;
    // A negative first frame is raised to 0 before the cast, which would otherwise turn it into a
    // huge frame number.
    const int64_t first = object->mFirstFrame[0];
    return model->GetBoundingBox(static_cast<unsigned long>(first > 0 ? first : 0)).mZExtent;
}

} // namespace

void VHRegisterTeleportClasses()
{
    gUnitEffectClasses.RegisterOwn(VHE3DTeleport::kEffectType, &MakeTeleport);
    gSavedEffectClasses.RegisterOwn(VHE3DTeleport::kEffectType, &MakeSavedTeleport);
}

VHE3DTeleport::VHE3DTeleport(VHUnit* const unit, VHGraphicEffect* const graphicEffect,
                             const long effectType)
    : VHE3DTeleport(unit, graphicEffect, effectType, Motion())
{}

// The start heights depend on the direction. With the unit at height 5, a scaled model height of 2
// and no sinking drop, a rising model starts at 3 with the lines going up from 5, while a sinking
// model starts at 5 with the lines going down from 7. Without a graphic effect the constructor
// stops before placing anything.
VHE3DTeleport::VHE3DTeleport(VHUnit* const unit, VHGraphicEffect* const graphicEffect,
                             const long effectType, const Motion& motion)
    : VHEffect3D(unit, graphicEffect, effectType, false), mMotion(motion)
{
    GE3DPoint p;
    if (unit != nullptr)
        unit->GetPosition(p);
    if (graphicEffect == nullptr)
        return;
    const VHGraphicEffect& effect = *graphicEffect;
    // The graphic object is only asked for its size here; mGraphicObject stays null until SetUp.
    // If it is no VHGraphicObject or has no model, the height counts as 0.
    const float h =
        ModelHeight(dynamic_cast<const VHGraphicObject*>(GetGraphicObject())) * effect.mHeight;
    const bool sinks = effect.mFlag1;
    const float modelHeight = sinks ? p.z - motion.mSinkingDrop : p.z - h;
    const float lineHeight = sinks ? p.z + h : p.z;
    GETransformation t;
    t.SetPosition(GE3DPoint(p.x, p.y, modelHeight));
    mTransformation = t;
    MoveToTransformation(t);
    mRadius = effect.mHeight;
    GE3DLine line(
        GE3DPoint(p.x, p.y, lineHeight),
        GEVector(0.0f, 0.0f,
                 sinks ? -effect.mParams[motion.mLineSpeed] : effect.mParams[motion.mLineSpeed]));
    VHEffectManager* const manager = VHGetEffectManager();
    if (manager == nullptr)
        return;
    // Both links get the same line, and an empty link is skipped.
    for (const long link : {0, 1})
        if (VHGraphicEffect* const linked = effect.mLinkedEffects[link])
            manager->CreateLineEffect(line, linked, nullptr);
}

VHE3DTeleport::VHE3DTeleport(const long effectType) : VHE3DTeleport(effectType, Motion()) {}

VHE3DTeleport::VHE3DTeleport(const long effectType, const Motion& motion)
    : VHEffect3D(effectType), mMotion(motion)
{}

VHE3DTeleport::~VHE3DTeleport()
{
    VHDropGraphicObject(mGraphicObject);
}

// Drops the old object before taking a new one, so a second call does not keep two. It also sets
// the time back to 0, which is why a loaded teleport gets its object from RepairPointers instead.
ESResult VHE3DTeleport::SetUp()
{
    VHDropGraphicObject(mGraphicObject);
    mGraphicObject = VHTakeGraphicObject(*this);
    mElapsed = 0.0f;
    mRadius = mGraphicEffect != nullptr ? mGraphicEffect->mHeight : 0.0f;
    return keseOK;
}

// Needs a graphic effect. The end is tested before the move: with a duration of 1000 ms and ticks
// of 50 ms the model moves 20 times, and the step that passes 1000 only reports the end. At a
// speed of 2 units a second each move is 0.1.
ESResult VHE3DTeleport::Step()
{
    const float tick = VHEffectTickMs();
    const float seconds = tick / 1000.0f;
    mElapsed += seconds * 1000.0f;
    const VHGraphicEffect& effect = *mGraphicEffect;
    if (mElapsed > static_cast<float>(effect.mDuration))
        return kVHEffectFinished;
    GE3DPoint at = mTransformation.GetPosition();
    const float move = seconds * effect.mParams[mMotion.mModelSpeed];
    at.z += effect.mFlag1 ? -move : move;
    mTransformation.SetPosition(at);
    MoveToTransformation(mTransformation);
    return keseOK;
}

ESResult VHE3DTeleport::Queue(VHEffectQueue* const queues)
{
    const ESResult base = VHEffect3D::Queue(queues);
    if (base != keseOK)
        return base;
    mDrawnPosition = mTransformation.GetPosition();
    // The queue index is the pass number less 2, so this entry is drawn in pass 4.
    queues[4 - 2][VHEffectTexture(mGraphicObject)].push_back(this);
    return keseOK;
}

ESResult VHE3DTeleport::DrawPass4()
{
    GERasterizer* const rasterizer = gRasterizer;
    GEModel* const model = mGraphicObject != nullptr ? mGraphicObject->mMainModel : nullptr;
    if (rasterizer == nullptr || model == nullptr || mGraphicEffect == nullptr)
        return keseOK;
    const unsigned long screen = gScreenIndex;
    rasterizer->SetAlphaTestingRefValue(VHEffectAlphaReference(mGraphicObject), screen);
    GERScreenState* const state = rasterizer->GetScreenState(screen);
    const unsigned long fog = state != nullptr ? static_cast<unsigned long>(state->mFog) : 0;
    // The ambient colour and the fog are read before the lighting is changed, so that they can be
    // put back after the draw.
    const GEColor ambient = rasterizer->mAmbientColor;
    rasterizer->SetZBuffer(3, screen);
    rasterizer->SetBlending(4, 5, screen);
    rasterizer->SetShadingColorSource(0, screen);
    SetWhiteLighting();
    // Pixels that fail an alpha test write no depth, so the test has to be off for a model of
    // opacity 0.
    rasterizer->SetAlphaTesting(0, screen);
    // Only the depth is written: the model stays invisible.
    model->SetOpacity(0.0f);
    float f = 1.0f;
    GetFogFactor(mDrawnPosition, fog, f);
    model->mPlacementTransformation = mTransformation;
    model->mPlacementTransformation.SetPosition(mDrawnPosition);
    model->mScale = mGraphicEffect->mHeight;
    model->PrepareTransforms();
    const ESResult drawn = rasterizer->Draw(model, screen, 1.0f, gOrthographicView);
    rasterizer->SetAmbientColor(ambient, screen);
    rasterizer->SetFog(fog, screen);
    rasterizer->SetAlphaTesting(1, screen);
    return drawn;
}

ESResult VHE3DTeleport::Save(const unsigned long major, const unsigned long minor, FSFile& file)
{
    const ESResult base = VHEffect3D::Save(major, minor, file);
    if (base != keseOK)
        return base;
    VHRecordWriter out(file);
    out.Float(mElapsed);
    return out.Result();
}

ESResult VHE3DTeleport::Load(const unsigned long major, const unsigned long minor, FSFile& file)
{
    const ESResult base = VHEffect3D::Load(major, minor, file);
    if (base != keseOK)
        return base;
    VHRecordReader in(file);
    mElapsed = in.Float();
    return in.Result();
}

// Runs after Load and leaves the elapsed time as it was read. Unlike in SetUp, a failure to load
// the media is returned to the caller.
ESResult VHE3DTeleport::RepairPointers()
{
    const ESResult base = VHEffect::RepairPointers();
    if (base != keseOK)
        return base;
    VHDropGraphicObject(mGraphicObject);
    long loaded = keseOK;
    mGraphicObject = VHTakeGraphicObject(*this, &loaded);
    return static_cast<ESResult>(loaded);
}
