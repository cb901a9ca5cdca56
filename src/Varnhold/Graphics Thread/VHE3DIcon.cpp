/*
 * Shows a pulsing, animated icon that either hovers at a unit or stands at a fixed point, and a
 * goal marker built on the same behaviour. A null point in the constructor chooses following the
 * unit, and UpdatePosition works by that choice from then on. SetUp prepares a new icon; a saved
 * one gets its record from Load and its graphics only in RepairPointers. Step advances size,
 * scroll, frames and orbital parts, Queue copies the results into the drawn fields, and DrawPass6
 * uses those copies to set up the model just before drawing it.
 */
#include "VHE3DIcon.h"

#include <cmath>

#include "GEModel.h"
#include "GERasterizer.h"
#include "GETexture.h"
#include "VHComplexUnit.h"
#include "VHEffectManager.h"
#include "VHEffectRecord.h"
#include "VHEffectSupport.h"
#include "VHGraphicEffect.h"
#include "VHGraphicObject.h"
#include "VHLighting.h"
#include "VHOrbital.h"
#include "VHRecordPoint.h"
#include "VHRecordStream.h"
#include "VHRenderObjects.h"
#include "VHUnit.h"
#include "VHUnitClass.h"
#include "VHWorld.h"

namespace {

// The rasterizer's scene effect that the icons switch off while they draw.
constexpr unsigned long kIconSceneEffect = 261;

VHEffect* MakeIcon(VHUnit* unit, VHGraphicEffect* effect, bool, long, long, long&)
{
    // The null point makes the icon follow its unit; MakePlacedIcon passes a point and no unit
    // instead.
    return new VHE3DIcon(unit, effect, nullptr, VHE3DIcon::kEffectType);
}
VHEffect* MakePlacedIcon(GE3DPoint& point, VHGraphicEffect* effect)
{
    return new VHE3DIcon(nullptr, effect, &point, VHE3DIcon::kEffectType);
}
VHEffect* MakeSavedIcon()
{
    return new VHE3DIcon(VHE3DIcon::kEffectType);
}
VHEffect* MakePlacedGoal(GE3DPoint& point, VHGraphicEffect* effect)
{
    return new VHE3DGoal(nullptr, effect, &point);
}
VHEffect* MakeSavedGoal()
{
    return new VHE3DGoal();
}

} // namespace

// The goal has no entry among the unit effects: new ones are made only at a point.
void VHRegisterIconClasses()
{
    gUnitEffectClasses.RegisterOwn(VHE3DIcon::kEffectType, &MakeIcon);
    gPlacedEffectClasses.RegisterOwn(VHE3DIcon::kEffectType, &MakePlacedIcon);
    gSavedEffectClasses.RegisterOwn(VHE3DIcon::kEffectType, &MakeSavedIcon);
    gPlacedEffectClasses.RegisterOwn(VHE3DGoal::kEffectType, &MakePlacedGoal);
    gSavedEffectClasses.RegisterOwn(VHE3DGoal::kEffectType, &MakeSavedGoal);
}

// VHE3DIcon.

VHE3DIcon::VHE3DIcon(VHUnit* const unit, VHGraphicEffect* const graphicEffect,
                     const GE3DPoint* const point, const long type)
    : VHEffect3D(unit, graphicEffect, type, false),
      mPlacedLocation(point != nullptr ? *point : GE3DPoint()), mFollowsUnit(point == nullptr)
{}

// The type is a parameter so that VHE3DGoal can pass its own.
VHE3DIcon::VHE3DIcon(const long type) : VHEffect3D(type) {}

VHE3DIcon::~VHE3DIcon()
{
    Clear();
    VHDropGraphicObject(mGraphicObject);
}

// Deletes the orbital copies, which this icon owns, and resets the pulse and the animation. The
// graphic object and the angle list stay, so mOrbitals and mOrbitalAngles can differ in length
// until TakeAnimation; the loops over both therefore check both sizes.
void VHE3DIcon::Clear()
{
    mScale = 0.0f;
    mAge = 0.0f;
    mGrowing = false;
    for (VHOrbital* const orbital : mOrbitals)
        delete orbital;
    mOrbitals.clear();
    mFrameTimer = 0.0f;
    mFrame = 0;
    mDrawnFrameFraction = 0.0f;
    mFrameTime = 0;
    mOrbitalCount = 0;
    mFrameCount = 0;
}

void VHE3DIcon::TakeAnimation()
{
    VHGraphicObject* const previous = mGraphicObject;
    // The new object is taken before the previous one is given back, so an object that serves as
    // both is held throughout.
    mGraphicObject = VHTakeGraphicObject(*this);
    VHGraphicObject* dropped = previous;
    VHDropGraphicObject(dropped);
    for (VHOrbital* const orbital : mOrbitals)
        delete orbital;
    mOrbitals.clear();
    mOrbitalAngles.clear();
    // Reset before the null test, so an icon without a graphic object has no frames and no orbital
    // parts left over from the previous one.
    mFrame = 0;
    mFrameCount = 0;
    mFrameTime = 0;
    mFrameTimer = 0.0f;
    if (mGraphicObject == nullptr)
        return;
    const VHGraphicObject& object = *mGraphicObject;
    const int64_t first = object.mFirstFrame[kIconAnimation];
    // Both ends count: frames 5 to 14 are 10 frames. Negative values are held at 0 before the
    // casts to unsigned, and Step and Queue treat a count or frame time of 0 as a case of its own.
    const int64_t count = object.mLastFrame[kIconAnimation] - first + 1;
    mFrame = static_cast<uint64_t>(first > 0 ? first : 0);
    mFrameCount = static_cast<uint64_t>(count > 0 ? count : 0);
    mFrameTime = static_cast<uint64_t>(
        object.mFrameTime[kIconAnimation] > 0 ? object.mFrameTime[kIconAnimation] : 0);
    // One angle for each orbital part, so that Queue only has to overwrite them. The parts are
    // copied so that this icon turns them by its own angles.
    mOrbitalAngles.assign(object.mOrbitals.size(), 0.0f);
    for (const VHOrbital* const orbital : object.mOrbitals)
        mOrbitals.push_back(new VHOrbital(*orbital));
    mOrbitalCount = static_cast<int64_t>(mOrbitals.size());
}

// Needs a graphic effect. Clear sets the scale to 0 and mGrowing to false, so the full height has
// to be set after it; the pulse then begins by shrinking.
ESResult VHE3DIcon::SetUp()
{
    Clear();
    TakeAnimation();
    mRadius = mGraphicEffect->mHeight;
    UpdatePosition();
    mScale = mGraphicEffect->mHeight;
    return keseOK;
}

void VHE3DIcon::UpdatePosition()
{
    GE3DPoint at = mPlacedLocation;
    if (mFollowsUnit) {
        at = GE3DPoint();
        if (mUnit != nullptr) {
            mUnit->GetPosition(at);
            VHComplexUnit* const complex = mUnit->GetComplexUnit();
            // Only a unit with hit points left lifts the icon by its effect height; without them
            // the icon sinks to the unit's own position. The effect's offset is added in either
            // case: unit at z 10, effect height 25 and offset 5 give 40.
            if (complex != nullptr && complex->GetHitPoints() >= 1)
                at.z += complex->GetEffectHeight(false);
        }
    }
    const VHGraphicEffect& e = *mGraphicEffect;
    at.x += e.mParams[0];
    at.y += e.mParams[1];
    at.z += e.mParams[2];
    // A fresh transformation takes only the position, so the icon does not turn with its unit.
    GETransformation t;
    t.SetPosition(at);
    mTransformation = t;
    MoveToTransformation(t);
}

// Has no effect on an icon that follows its unit. For a placed one the new point shows from the
// next UpdatePosition, which Step calls.
void VHE3DIcon::SetLocation(const GE3DPoint& point)
{
    if (!mFollowsUnit)
        mPlacedLocation = point;
}

ESResult VHE3DIcon::Step()
{
    const VHGraphicEffect& e = *mGraphicEffect;
    const float tick = VHEffectTickMs();
    mAge += tick;
    // The size moves by a fixed amount per step, whatever the tick's length, and turns round at
    // either limit. With height 100, start size 80 and a step of 5 it goes 100, 95, 90, 85, 80,
    // then 85 again. Clamping at the limits keeps an overshoot from adding up.
    const float step = e.mParams[6];
    if (mGrowing) {
        if (mScale < e.mHeight)
            mScale += step;
        if (mScale >= e.mHeight) {
            mScale = e.mHeight;
            mGrowing = false;
        }
    } else {
        if (mScale > e.mStartSize)
            mScale -= step;
        if (mScale <= e.mStartSize) {
            mScale = e.mStartSize;
            mGrowing = true;
        }
    }
    if (e.mIntParam3 >= 1) {
        // mParams[10] is the scroll per second: 0.25 over a 40 ms tick adds 0.01. One correction
        // of 1 in either direction brings the value back into 0 to 1 as long as a tick moves it by
        // no more than 1.
        mScroll += e.mParams[10] * tick / 1000.0f;
        if (mScroll > 1.0f)
            mScroll -= 1.0f;
        if (mScroll < 0.0f)
            mScroll += 1.0f;
    }
    mFrameTimer += tick;
    // A frame time of 0 would divide by zero: such an animation holds its frame.
    if (mFrameTime > 0 && mFrameTimer >= static_cast<float>(mFrameTime)) {
        // At 100 ms a frame, 240 ms advance 2 frames and leave 40 ms, which Queue turns into a
        // blend of 0.4. With 10 frames, frame 9 goes on to 11 % 10 = 1.
        const float n = std::nearbyint(mFrameTimer / static_cast<float>(mFrameTime));
        const uint64_t advanced = mFrame + static_cast<uint64_t>(n);
        mFrame = mFrameCount > 0 ? advanced % mFrameCount : advanced;
        mFrameTimer -= n * static_cast<float>(mFrameTime);
    }
    for (VHOrbital* const orbital : mOrbitals)
        orbital->Update();
    mRadius = mScale;
    UpdatePosition();
    // A duration of 0 never ends. The age is saved, so a loaded icon lives out only what was left.
    return e.mDuration != 0 && mAge >= static_cast<float>(e.mDuration) ? kVHEffectFinished : keseOK;
}

ESResult VHE3DIcon::Queue(VHEffectQueue* const queues)
{
    const VHGraphicEffect& e = *mGraphicEffect;
    // Without mFlag2 the full VHEffect3D test applies. With it, only icons marked mPlayerOnly are
    // tested, by the plainer VHEffect one, and the others go on untested.
    if (!e.mFlag2) {
        const ESResult base = VHEffect3D::Queue(queues);
        if (base != keseOK)
            return base;
    } else if (mPlayerOnly) {
        const ESResult base = VHEffect::Queue(queues);
        if (base != keseOK)
            return base;
    }
    const VHComplexUnit* const complex = mUnit != nullptr ? mUnit->GetComplexUnit() : nullptr;
    const VHUnitClass* const unitClass = mUnit != nullptr ? mUnit->GetUnitClass() : nullptr;
    // On a unit class with this role the icon stays away while the unit is incomplete, except on a
    // foundation.
    if (complex != nullptr && unitClass != nullptr && unitClass->HasRole(kHidesIconUntilBuilt) &&
        !complex->mIsComplete && !complex->IsFoundation())
        return kVHEffectNotQueued;
    mDrawnTransformation = mTransformation;
    for (size_t i = 0; i < mOrbitals.size() && i < mOrbitalAngles.size(); ++i)
        mOrbitalAngles[i] = mOrbitals[i]->mAngle;
    mDrawnFrame = mFrame;
    mDrawnScroll = mScroll;
    mDrawnScale = mScale;
    mDrawnOpacity = e.mParams[7];
    // Fades from mParams[8] to mParams[7] over the first mParams[9] ms: from 0.2 to 1.0 over 1000
    // ms, an age of 250 gives 0.25 * 0.8 + 0.2 = 0.4. A fade time of 0 skips the division and
    // shows the final opacity at once.
    if (e.mParams[9] > 0.0f && mAge < e.mParams[9])
        mDrawnOpacity = mAge / e.mParams[9] * (e.mParams[7] - e.mParams[8]) + e.mParams[8];
    mDrawnFrameFraction =
        mFrameCount != 0 && mFrameTime != 0 ? mFrameTimer / static_cast<float>(mFrameTime) : 0.0f;
    queues[4][VHEffectTexture(mGraphicObject)].push_back(this);
    return keseOK;
}

ESResult VHE3DIcon::DrawPass6()
{
    GERasterizer* const rasterizer = gRasterizer;
    const VHGraphicEffect* const e = mGraphicEffect;
    // An animation number outside the slots falls back to slot 0, which keeps the model lookup
    // within its array.
    const unsigned long animation =
        e != nullptr && e->mIntParam1 >= 0 &&
                e->mIntParam1 < static_cast<int64_t>(kVHGraphicSlotCount)
            ? static_cast<unsigned long>(e->mIntParam1)
            : 0;
    GEModel* const model = mGraphicObject != nullptr ? mGraphicObject->mModels[animation] : nullptr;
    if (rasterizer == nullptr || model == nullptr || e == nullptr)
        return keseOK;
    const unsigned long screen = gScreenIndex;
    // The value returned here is handed back to SetFog at the end, so no return may be added in
    // between.
    const unsigned long fog = VHBeginEffectDraw(*rasterizer, mGraphicObject, !e->mFlag1);
    GETransformation placement = mDrawnTransformation;
    if (e->mFlag1) {
        SetPrelitLighting();
        rasterizer->SetZBuffer(3, screen);
    } else {
        SetWhiteLighting();
        const float f = GetEffectFogFactor(placement.GetPosition(), fog);
        rasterizer->SetAmbientColor(GEColor{f, f, f}, screen);
        // MakeIdentity wipes the position, so it is read first and put back last. Only the
        // camera's yaw is taken, which turns the icon with the view but keeps it upright.
        const GE3DPoint at = placement.GetPosition();
        placement.MakeIdentity();
        if (gWorld != nullptr)
            placement.SetOrientationYPR(static_cast<float>(gWorld->mCameraTransformation.GetYaw()),
                                        0.0f, 0.0f);
        placement.SetPosition(at);
    }
    GETexture* const texture = mGraphicObject->mTextures[0];
    if (model->GetMaterialCount() > 0)
        model->GetMaterial(0)->SetTexture(texture, screen);
    model->mCurrentFrame = static_cast<unsigned long>(mDrawnFrame);
    // The next frame wraps as well: after frame 9 of 10 the model blends towards frame 0.
    model->mNextFrame = static_cast<unsigned long>(mFrameCount > 0 ? (mDrawnFrame + 1) % mFrameCount
                                                                   : mDrawnFrame + 1);
    model->mFramePosition = mDrawnFrameFraction;
    model->mPlacementTransformation = placement;
    model->mScale = mDrawnScale;
    model->mOpacity = mDrawnOpacity;
    model->PrepareTransforms();
    for (size_t i = 0; i < mOrbitals.size() && i < mOrbitalAngles.size(); ++i) {
        GEModel* const part = mOrbitals[i]->mModel;
        if (part == nullptr)
            continue;
        if (part->GetMaterialCount() > 0)
            part->GetMaterial(0)->SetTexture(texture, screen);
        // The local transformation is written anew for each draw, so turns do not add up on the
        // part from one draw to the next.
        part->mLocalTransformation.MakeIdentity();
        part->mLocalTransformation.SetOrientationYPR(mOrbitalAngles[i], 0.0f, 0.0f);
    }
    rasterizer->SetEffect(kIconSceneEffect, 0, screen);
    // The result is kept until the scene effect and the fog are put back, so a failed draw
    // restores them too.
    const ESResult result = rasterizer->Draw(model, screen, 1.0f, gOrthographicView);
    rasterizer->SetEffect(kIconSceneEffect, 1, screen);
    rasterizer->SetFog(fog, screen);
    return result;
}

// The point is written only for a placed icon, and the flag before it tells Load whether to expect
// one. Scale, scroll and frame are not stored; a loaded icon starts its pulse and animation
// afresh.
ESResult VHE3DIcon::Save(const unsigned long major, const unsigned long minor, FSFile& file)
{
    return VHSaveEffectRecord(VHEffect3D::Save(major, minor, file), file, [&](VHRecordWriter& out) {
        out.Float(mAge);
        out.Bool(mFollowsUnit);
        if (!mFollowsUnit)
            WritePoint(out, mPlacedLocation);
    });
}

ESResult VHE3DIcon::Load(const unsigned long major, const unsigned long minor, FSFile& file)
{
    return VHLoadEffectRecord(VHEffect3D::Load(major, minor, file), file, [&](VHRecordReader& in) {
        mAge = in.Float();
        mFollowsUnit = in.Bool();
        if (!mFollowsUnit)
            mPlacedLocation = ReadPoint(in);
    });
}

// The base goes first because the graphics are taken and the size is set from the graphic effect,
// whose pointer it repairs. If it fails, the icon is left without graphics.
ESResult VHE3DIcon::RepairPointers()
{
    const ESResult result = VHEffect3D::RepairPointers();
    if (result != keseOK)
        return result;
    TakeAnimation();
    if (mGraphicEffect != nullptr)
        mScale = mGraphicEffect->mHeight;
    return keseOK;
}

// VHE3DGoal.

VHE3DGoal::VHE3DGoal(VHUnit* const unit, VHGraphicEffect* const graphicEffect,
                     const GE3DPoint* const point)
    : VHE3DIcon(unit, graphicEffect, point, kEffectType)
{}

VHE3DGoal::VHE3DGoal() : VHE3DIcon(kEffectType) {}

// The icon's record comes first and the countdown follows as a record of its own; Load nests the
// same way, so the order must stay alike in both.
ESResult VHE3DGoal::Save(const unsigned long major, const unsigned long minor, FSFile& file)
{
    return VHSaveEffectRecord(VHE3DIcon::Save(major, minor, file), file, [&](VHRecordWriter& out) {
        out.U32(static_cast<uint32_t>(mCountdown));
    });
}

ESResult VHE3DGoal::Load(const unsigned long major, const unsigned long minor, FSFile& file)
{
    return VHLoadEffectRecord(VHE3DIcon::Load(major, minor, file), file,
                              [&](VHRecordReader& in) { mCountdown = in.U32(); });
}
