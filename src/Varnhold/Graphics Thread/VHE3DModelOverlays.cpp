/*
 * Draws three kinds of model effect in pass 5: a second coat over a unit's own model, an animated
 * model at a unit's place, and a turning model at a fixed point. All three go the same way: SetUp
 * or Load takes the graphic object, Step advances the live state, Queue copies that state into the
 * mDrawn fields and files the effect, and DrawPass5 draws from the copies. The last two share
 * their orbital parts and their drawing through VHE3DOverlayModel, and each counts a progress up
 * from 0 that finishes the effect once it passes 1.
 */
#include "VHE3DModelOverlays.h"

#include <algorithm>
#include <cmath>

#include "GEModel.h"
#include "GERasterizer.h"
#include "GETexture.h"
#include "VHAnimationSound.h"
#include "VHComplexUnit.h"
#include "VHEffectManager.h"
#include "VHEffectRecord.h"
#include "VHEffectSupport.h"
#include "VHGraphicEffect.h"
#include "VHGraphicObject.h"
#include "VHLighting.h"
#include "VHOrbital.h"
#include "VHRenderObjects.h"
#include "VHUnit.h"
#include "VHUnitPicker.h"

namespace {

constexpr float kTwoPi = 6.2831855f;
// The rasterizer's scene effect that the additive pass switches off while it draws.
constexpr unsigned long kOverlaySceneEffect = 261;

// Returns null when the helper refuses the unit. The maker never writes the result itself but
// hands it to the helper by reference.
VHEffect* MakeAdditivePass(VHUnit* unit, VHGraphicEffect* effect, bool, long, long, long& result)
{
    if (VHRefusesSimpleUnit(unit, result))
        return nullptr;
    return new VHE3DAdditivePass(unit, effect);
}
// Makes an effect without unit or graphic object, to be completed by Load and then RepairPointers.
VHEffect* MakeSavedAdditivePass()
{
    return new VHE3DAdditivePass();
}
VHEffect* MakeDisease(VHUnit* unit, VHGraphicEffect* effect, bool, long, long, long& result)
{
    if (VHRefusesSimpleUnit(unit, result))
        return nullptr;
    return new VHE3DDisease(unit, effect);
}
VHEffect* MakeSavedDisease()
{
    return new VHE3DDisease();
}
VHEffect* MakeVortex(GE3DPoint& point, VHGraphicEffect* effect)
{
    return new VHE2DVortex(point, effect);
}
VHEffect* MakeSavedVortex()
{
    return new VHE2DVortex();
}

// Null in gives null out, so callers need only test the one result for both a lost unit and a unit
// that has no complex part.
VHComplexUnit* ComplexOf(VHUnit* unit)
{
    return unit != nullptr ? unit->GetComplexUnit() : nullptr;
}

// The life's progress after `ms` more of a duration (a duration of 0 ends at once).
float Progressed(const float progress, const float ms, const int64_t duration)
{
    // With a duration of 2000 a tick of 50 ms adds 0.025. The 2.0f lies beyond the "> 1.0f" test
    // of the Step methods, so a zero or negative duration finishes within the same step and never
    // reaches the division.
    return duration > 0 ? progress + ms / static_cast<float>(duration) : 2.0f;
}

} // namespace

// Each type is entered twice under one number, for making it new and for making it again from a
// save. The vortex goes into the placed table because it is made from a point and has no unit.
void VHRegisterModelOverlayClasses()
{
    gUnitEffectClasses.RegisterOwn(VHE3DAdditivePass::kEffectType, &MakeAdditivePass);
    gSavedEffectClasses.RegisterOwn(VHE3DAdditivePass::kEffectType, &MakeSavedAdditivePass);
    gUnitEffectClasses.RegisterOwn(VHE3DDisease::kEffectType, &MakeDisease);
    gSavedEffectClasses.RegisterOwn(VHE3DDisease::kEffectType, &MakeSavedDisease);
    gPlacedEffectClasses.RegisterOwn(VHE2DVortex::kEffectType, &MakeVortex);
    gSavedEffectClasses.RegisterOwn(VHE2DVortex::kEffectType, &MakeSavedVortex);
}

// VHE3DAdditivePass.

VHE3DAdditivePass::VHE3DAdditivePass(VHUnit* const unit, VHGraphicEffect* const graphicEffect)
    : VHEffect3D(unit, graphicEffect, kEffectType, false)
{}

VHE3DAdditivePass::VHE3DAdditivePass() : VHEffect3D(kEffectType) {}

// The two objects are held differently: the effect's own is dropped, while the unit's is only
// borrowed, so here just the LoadMedia of TakeUnitGraphicObject is paired off.
VHE3DAdditivePass::~VHE3DAdditivePass()
{
    VHDropGraphicObject(mGraphicObject);
    if (mUnitGraphicObject != nullptr)
        mUnitGraphicObject->UnloadMedia();
}

// Can be called again at any time: the media of the object held so far are unloaded before the
// pointer is replaced, which keeps loads and unloads in pairs. A unit that is gone or not complex
// leaves the pointer null.
void VHE3DAdditivePass::TakeUnitGraphicObject()
{
    if (mUnitGraphicObject != nullptr)
        mUnitGraphicObject->UnloadMedia();
    VHComplexUnit* const complex = ComplexOf(mUnit);
    mUnitGraphicObject = complex != nullptr ? complex->GetGraphicObject() : nullptr;
    if (mUnitGraphicObject != nullptr)
        mUnitGraphicObject->LoadMedia();
}

// Without a complex unit the last scale, place and radius stay as they are.
void VHE3DAdditivePass::FollowUnit()
{
    VHComplexUnit* const complex = ComplexOf(mUnit);
    if (complex == nullptr)
        return;
    mScale = complex->mPhysicalModel.mScale;
    mTransformation = complex->mPhysicalModel.mTransformation;
    MoveToTransformation(mTransformation);
    // The reach comes from the model in slot 0, or from the main model if that slot is empty. A
    // model radius of 1.5 at scale 2 gives 3; with neither model it is 0.
    const GEModel* const model = mUnitGraphicObject == nullptr ? nullptr
                                 : mUnitGraphicObject->mModels[0] != nullptr
                                     ? mUnitGraphicObject->mModels[0]
                                     : mUnitGraphicObject->mMainModel;
    mRadius = model != nullptr ? model->GetRadius(0) * mScale : 0.0f;
}

ESResult VHE3DAdditivePass::SetUp()
{
    VHDropGraphicObject(mGraphicObject);
    mGraphicObject = VHTakeGraphicObject(*this);
    // This must come before FollowUnit, which reads the radius from the unit's graphic object.
    TakeUnitGraphicObject();
    FollowUnit();
    return keseOK;
}

ESResult VHE3DAdditivePass::Step()
{
    // A unit with no hit points left counts as gone, even while its pointer is still set.
    VHComplexUnit* const complex = ComplexOf(mUnit);
    if (complex == nullptr || complex->GetHitPoints() <= 0)
        return kVHEffectFinished;
    FollowUnit();
    return keseOK;
}

// Takes the snapshot that DrawPass5 reads, so that a later Step does not change what is drawn.
// When the base declines, its result is passed on and the old snapshot stays.
ESResult VHE3DAdditivePass::Queue(VHEffectQueue* const queues)
{
    const ESResult base = VHEffect3D::Queue(queues);
    if (base != keseOK)
        return base;
    VHComplexUnit* const complex = ComplexOf(mUnit);
    mDrawnTransformation = mTransformation;
    mDrawnFrame = complex != nullptr ? complex->mPhysicalModel.mFrame : 0;
    // The animation is signed in the unit. A negative one cast to uint64_t would become huge and
    // fail the slot test in DrawPass5, so anything below 1 becomes slot 0.
    mDrawnAnimation = complex != nullptr && complex->mAnimation > 0
                          ? static_cast<uint64_t>(complex->mAnimation)
                          : 0;
    mDrawnScale = mScale;
    // The queue index is the pass number less two, so 3 is drawn by DrawPass5. Within it the
    // effects are grouped by texture.
    queues[3][VHEffectTexture(mGraphicObject)].push_back(this);
    return keseOK;
}

ESResult VHE3DAdditivePass::DrawPass5()
{
    GERasterizer* const rasterizer = gRasterizer;
    // The slot follows the unit's animation, with no fallback to the main model as in FollowUnit:
    // an empty slot or one out of range draws nothing and still returns keseOK.
    GEModel* const model = mUnitGraphicObject != nullptr && mDrawnAnimation < kVHGraphicSlotCount
                               ? mUnitGraphicObject->mModels[mDrawnAnimation]
                               : nullptr;
    if (rasterizer == nullptr || model == nullptr)
        return keseOK;
    const unsigned long screen = gScreenIndex;
    const GERScreenState* const state = rasterizer->GetScreenState(screen);
    // Kept so that the same fog state can be set again after the draw.
    const unsigned long fog = state != nullptr ? static_cast<unsigned long>(state->mFog) : 0;
    rasterizer->SetAlphaTestingRefValue(VHEffectAlphaReference(mGraphicObject), screen);
    rasterizer->SetZBuffer(2, screen);
    rasterizer->SetBlending(1, 1, screen);
    rasterizer->SetShadingColorSource(0, screen);
    SetWhiteLighting();
    // The pass is added to what is already on screen, so its ambient colour is scaled by the fog
    // factor: at f = 0.25 it adds a quarter of its light.
    float f = 1.0f;
    GetFogFactor(mDrawnTransformation.GetPosition(), fog, f);
    rasterizer->SetAmbientColor(GEColor{f, f, f}, screen);
    if (model->GetMaterialCount() > 0)
        model->GetMaterial(0)->SetTexture(
            mGraphicObject != nullptr ? mGraphicObject->mTextures[0] : nullptr, screen);
    // This is the unit's own model and not a copy, so frame, scale and placement are written
    // afresh for this draw, before the transforms are prepared.
    model->SetGraphicsCurrentFrame(static_cast<unsigned long>(mDrawnFrame));
    model->mScale = mDrawnScale;
    model->mPlacementTransformation = mDrawnTransformation;
    model->PrepareTransforms();
    rasterizer->SetEffect(kOverlaySceneEffect, 0, screen);
    // The result is held back until the scene effect is on again and the fog is set, so a failed
    // draw does not leave them changed.
    const ESResult result = rasterizer->Draw(model, screen, 1.0f, gOrthographicView);
    rasterizer->SetEffect(kOverlaySceneEffect, 1, screen);
    rasterizer->SetFog(fog, screen);
    return result;
}

// Reads no fields beyond those of the base. Only the effect's own graphic object is taken here;
// the unit's has to wait for RepairPointers.
ESResult VHE3DAdditivePass::Load(const unsigned long major, const unsigned long minor, FSFile& file)
{
    const ESResult base = VHEffect3D::Load(major, minor, file);
    if (base == keseOK) {
        VHDropGraphicObject(mGraphicObject);
        mGraphicObject = VHTakeGraphicObject(*this);
    }
    return base;
}

ESResult VHE3DAdditivePass::RepairPointers()
{
    const ESResult result = VHEffect3D::RepairPointers();
    if (result != keseOK)
        return result;
    // Needs mUnit, so it runs only after the base has repaired its pointers. Place and radius are
    // not refreshed here; the next Step does that through FollowUnit.
    TakeUnitGraphicObject();
    VHComplexUnit* const complex = ComplexOf(mUnit);
    mScale = complex != nullptr ? complex->mPhysicalModel.mScale : 0.0f;
    return keseOK;
}

// VHE3DOverlayModel.

VHE3DOverlayModel::~VHE3DOverlayModel()
{
    // The orbitals are copies made with new in CopyOrbitals and belong to this object.
    for (VHOrbital* const orbital : mOrbitals)
        delete orbital;
}

// The old copies are freed first, so repeated calls do not pile up. Angles and count are sized to
// the new list, since the angles are matched to the orbitals by index; a null object leaves both
// lists empty.
void VHE3DOverlayModel::CopyOrbitals(const VHGraphicObject* const object)
{
    for (VHOrbital* const orbital : mOrbitals)
        delete orbital;
    mOrbitals.clear();
    if (object != nullptr)
        for (const VHOrbital* const orbital : object->mOrbitals)
            mOrbitals.push_back(new VHOrbital(*orbital));
    mOrbitalAngles.assign(mOrbitals.size(), 0.0f);
    mOrbitalCount = static_cast<int64_t>(mOrbitals.size());
}

// Moves the live angles only. What is drawn changes when Queue next calls CopyOrbitalAngles.
void VHE3DOverlayModel::UpdateOrbitals()
{
    for (VHOrbital* const orbital : mOrbitals)
        orbital->Update();
}

void VHE3DOverlayModel::CopyOrbitalAngles()
{
    for (size_t i = 0; i < mOrbitals.size() && i < mOrbitalAngles.size(); ++i)
        mOrbitalAngles[i] = mOrbitals[i]->mAngle;
}

float VHE3DOverlayModel::Opacity(const float progress)
{
    // The factor 10 stretches the last tenth over the whole range: 0.95 gives 0.5 and 0.98 gives
    // 0.2. The max keeps a progress beyond 1 from giving a negative opacity.
    return progress >= 0.9f ? std::max((1.0f - progress) * 10.0f, 0.0f) : 1.0f;
}

ESResult VHE3DOverlayModel::Draw(VHGraphicObject* const object, const GE3DPoint& at,
                                 const float lift, const float yaw, const uint64_t frame,
                                 const float scale, const float progress) const
{
    GERasterizer* const rasterizer = gRasterizer;
    // Without a rasterizer or a main model there is nothing to draw, which is not treated as an
    // error.
    GEModel* const model = object != nullptr ? object->mMainModel : nullptr;
    if (rasterizer == nullptr || model == nullptr)
        return keseOK;
    const unsigned long screen = gScreenIndex;
    rasterizer->SetAlphaTestingRefValue(VHEffectAlphaReference(object), screen);
    rasterizer->SetZBuffer(3, screen);
    rasterizer->SetBlending(4, 5, screen);
    rasterizer->SetShadingColorSource(0, screen);
    SetUnitLighting();
    GETransformation placement;
    placement.SetOrientationYPR(yaw, 0.0f, 0.0f);
    // The lift raises only the drawn model; the position passed in is untouched.
    placement.SetPosition(GE3DPoint(at.x, at.y, at.z + lift));
    model->mPlacementTransformation = placement;
    model->SetGraphicsCurrentFrame(static_cast<unsigned long>(frame));
    model->mScale = scale;
    for (size_t i = 0; i < mOrbitals.size() && i < mOrbitalAngles.size(); ++i) {
        GEModel* const part = mOrbitals[i]->mModel;
        if (part == nullptr)
            continue;
        // Starting from identity makes the angle absolute, so it is not added to the turn left by
        // the previous draw. Parts without a model are skipped.
        part->mLocalTransformation.MakeIdentity();
        part->mLocalTransformation.SetOrientationYPR(mOrbitalAngles[i], 0.0f, 0.0f);
    }
    model->PrepareTransforms();
    model->SetTexture(object->mTextures[0], screen);
    const float opacity = Opacity(progress);
    // The model belongs to the graphic object and not to this effect, so the opacity is put back
    // to 1 right after the draw; otherwise the fade would stay in the model.
    if (opacity < 1.0f)
        model->SetOpacity(opacity);
    const ESResult result = rasterizer->Draw(model, screen, 1.0f, gOrthographicView);
    if (opacity < 1.0f)
        model->SetOpacity(1.0f);
    return result;
}

// VHE3DDisease.

VHE3DDisease::VHE3DDisease(VHUnit* const unit, VHGraphicEffect* const graphicEffect)
    : VHEffect3D(unit, graphicEffect, kEffectType, false)
{}

VHE3DDisease::VHE3DDisease() : VHEffect3D(kEffectType) {}

VHE3DDisease::~VHE3DDisease()
{
    StopSound();
    VHDropGraphicObject(mGraphicObject);
}

void VHE3DDisease::StopSound()
{
    VHStopHeldSound(mSound);
}

void VHE3DDisease::ReleaseSound()
{
    VHReleaseHeldSound(mSound);
}

void VHE3DDisease::SetSound(SESMInstanceNode* const sound)
{
    VHSetHeldSound(mSound, sound);
}

// Shared by SetUp and Load. The orbitals are copied again whenever the graphic object is replaced,
// so they always match it.
void VHE3DDisease::TakeAnimation()
{
    VHDropGraphicObject(mGraphicObject);
    mGraphicObject = VHTakeGraphicObject(*this);
    CopyOrbitals(mGraphicObject);
}

ESResult VHE3DDisease::SetUp()
{
    TakeAnimation();
    const int64_t first =
        mGraphicObject != nullptr ? mGraphicObject->mFirstFrame[kDiseaseAnimation] : 0;
    // The frame is unsigned, so a negative first frame is raised to 0 before the cast.
    mFrame = static_cast<uint64_t>(std::max<int64_t>(first, 0));
    mFrameTimer = 0.0f;
    mProgress = 0.0f;
    // Makes the next Step report a changed frame to the sound even if the frame stands still. The
    // flag is not saved, so the first step after loading does the same.
    mStepped = false;
    VHComplexUnit* const complex = ComplexOf(mUnit);
    if (complex != nullptr)
        mTransformation = complex->mPhysicalModel.mTransformation;
    MoveToTransformation(mTransformation);
    // The same height serves as the model's scale in DrawPass5.
    mRadius = mGraphicEffect != nullptr ? mGraphicEffect->mHeight : 0.0f;
    return keseOK;
}

ESResult VHE3DDisease::Step()
{
    VHComplexUnit* const complex = ComplexOf(mUnit);
    if (complex == nullptr || complex->GetHitPoints() <= 0)
        return kVHEffectFinished;
    const float ms = VHEffectTickMs();
    // The life is checked before anything moves, so the finishing step changes neither frame,
    // orbitals nor sound.
    mProgress = Progressed(mProgress, ms, mGraphicEffect->mDuration);
    if (mProgress > 1.0f)
        return kVHEffectFinished;
    mTransformation = complex->mPhysicalModel.mTransformation;
    MoveToTransformation(mTransformation);
    // Remembered to tell the sound below whether this step reached a new frame.
    const uint64_t before = mFrame;
    if (mGraphicObject != nullptr) {
        const VHGraphicObject& object = *mGraphicObject;
        const int64_t frameTime = object.mFrameTime[kDiseaseAnimation];
        const int64_t count =
            object.mLastFrame[kDiseaseAnimation] - object.mFirstFrame[kDiseaseAnimation] + 1;
        mFrameTimer += ms;
        // A frame time of 0 would divide by zero: such an animation holds its frame.
        if (frameTime > 0 && mFrameTimer >= static_cast<float>(frameTime)) {
            // Rounds to the nearest whole number of frames, and the timer keeps the difference,
            // which may be negative. With a frame time of 40 and a timer of 70, 1.75 becomes 2
            // frames and the timer -10, so the next frame waits 50 ms and the average speed holds.
            const float n = std::nearbyint(mFrameTimer / static_cast<float>(frameTime));
            const uint64_t advanced = mFrame + static_cast<uint64_t>(n);
            // The test of count avoids a remainder by zero when the animation's range is empty.
            mFrame = count > 0 ? advanced % static_cast<uint64_t>(count) : advanced;
            mFrameTimer -= n * static_cast<float>(frameTime);
        }
    }
    UpdateOrbitals();
    const bool changed = mFrame != before || !mStepped;
    mStepped = true;
    GE3DPoint at;
    complex->GetPosition(at);
    // The sound held so far goes in, and the one that comes back is handed over to be held in
    // mSound.
    VHHoldAnimationSound(mSound, PlayAnimationSound(at, mGraphicObject, 0, mSound,
                                                    static_cast<unsigned long>(mFrame), changed));
    return keseOK;
}

ESResult VHE3DDisease::Queue(VHEffectQueue* const queues)
{
    const ESResult base = VHEffect3D::Queue(queues);
    if (base != keseOK)
        return base;
    mDrawnFrame = mFrame;
    mDrawnProgress = mProgress;
    // Only the position is kept. The unit's orientation is not drawn, as DrawPass5 passes a yaw of
    // 0.
    mDrawnPosition = mTransformation.GetPosition();
    CopyOrbitalAngles();
    queues[3][VHEffectTexture(mGraphicObject)].push_back(this);
    return keseOK;
}

ESResult VHE3DDisease::DrawPass5()
{
    const float scale = mGraphicEffect != nullptr ? mGraphicEffect->mHeight : 1.0f;
    return Draw(mGraphicObject, mDrawnPosition, 0.0f, 0.0f, mDrawnFrame, scale, mDrawnProgress);
}

ESResult VHE3DDisease::Save(const unsigned long major, const unsigned long minor, FSFile& file)
{
    // The base part is written first, being an argument of the call. The order timer, frame,
    // progress is the format that Load reads back, so both must change together; the frame is
    // stored in 32 bits.
    return VHSaveEffectRecord(VHEffect3D::Save(major, minor, file), file, [&](VHRecordWriter& out) {
        out.Float(mFrameTimer);
        out.U32(static_cast<uint32_t>(mFrame));
        out.Float(mProgress);
    });
}

ESResult VHE3DDisease::Load(const unsigned long major, const unsigned long minor, FSFile& file)
{
    return VHLoadEffectRecord(VHEffect3D::Load(major, minor, file), file, [&](VHRecordReader& in) {
        // Taken before the fields are read; it touches none of them, so their order in the file is
        // unaffected.
        TakeAnimation();
        mFrameTimer = in.Float();
        mFrame = in.U32();
        mProgress = in.Float();
    });
}

// VHE2DVortex.

VHE2DVortex::VHE2DVortex(const GE3DPoint& point, VHGraphicEffect* const graphicEffect)
    : VHEffect2D(nullptr, graphicEffect, kEffectType, false, nullptr)
{
    mPosition = point;
    MoveToPoint(mPosition);
}

VHE2DVortex::VHE2DVortex() : VHEffect2D(kEffectType, nullptr) {}

VHE2DVortex::~VHE2DVortex()
{
    VHDropGraphicObject(mGraphicObject);
}

ESResult VHE2DVortex::SetUp()
{
    VHDropGraphicObject(mGraphicObject);
    mGraphicObject = VHTakeGraphicObject(*this);
    mProgress = 0.0f;
    // The live and the drawn phase start equal, so the two agree even before the first Queue.
    mPhase = 0.1f;
    mDrawnPhase = 0.1f;
    mRadius = mGraphicEffect != nullptr ? mGraphicEffect->mHeight : 0.0f;
    // A new vortex turns its orbital parts as a loaded one does.
    CopyOrbitals(mGraphicObject);
    return keseOK;
}

ESResult VHE2DVortex::Step()
{
    const float ms = VHEffectTickMs();
    mProgress = Progressed(mProgress, ms, mGraphicEffect->mDuration);
    // The parameter is cycles per millisecond: at 0.001 a tick of 20 ms adds 0.02, and a phase of
    // 0.99 goes to 1.01 and wraps to 0.01. The single subtraction is enough while a tick adds no
    // more than 1.
    mPhase += mGraphicEffect->mParams[0] * ms;
    if (mPhase > 1.0f)
        mPhase -= 1.0f;
    if (mProgress > 1.0f)
        return kVHEffectFinished;
    UpdateOrbitals();
    return keseOK;
}

ESResult VHE2DVortex::Queue(VHEffectQueue* const queues)
{
    const ESResult base = VHEffect2D::Queue(queues);
    if (base != keseOK)
        return base;
    mDrawnFrame = mFrame;
    mDrawnProgress = mProgress;
    mDrawnPhase = mPhase;
    mDrawnPosition = mPosition;
    // Together with the fields above this completes the snapshot for DrawPass5.
    CopyOrbitalAngles();
    queues[3][VHEffectTexture(mGraphicObject)].push_back(this);
    return keseOK;
}

ESResult VHE2DVortex::DrawPass5()
{
    // The vortex turns: one whole turn of its model per cycle of its phase.
    const float scale = mGraphicEffect != nullptr ? mGraphicEffect->mHeight : 1.0f;
    // A phase of 0.25 gives a yaw of about 1.57, a quarter turn. The wrap from 1 to 0 does not
    // show, since both are the same direction.
    return Draw(mGraphicObject, mDrawnPosition, kLift, mDrawnPhase * kTwoPi, mDrawnFrame, scale,
                mDrawnProgress);
}

ESResult VHE2DVortex::Save(const unsigned long major, const unsigned long minor, FSFile& file)
{
    // Progress comes before phase, and Load reads them in that order. Orbital angles are not
    // written; Load copies the orbitals anew from the graphic object.
    return VHSaveEffectRecord(VHEffect2D::Save(major, minor, file), file, [&](VHRecordWriter& out) {
        out.Float(mProgress);
        out.Float(mPhase);
    });
}

ESResult VHE2DVortex::Load(const unsigned long major, const unsigned long minor, FSFile& file)
{
    return VHLoadEffectRecord(VHEffect2D::Load(major, minor, file), file, [&](VHRecordReader& in) {
        VHDropGraphicObject(mGraphicObject);
        mGraphicObject = VHTakeGraphicObject(*this);
        CopyOrbitals(mGraphicObject);
        mProgress = in.Float();
        mPhase = in.Float();
    });
}
