/*
 * Runs a storm model on a unit: each simulation step scales, moves and animates it, and the draw
 * works from values copied beforehand. SetUp or Load takes the graphic object through
 * TakeAnimation, which has to come before its frames, tag points and orbital parts are used. Step
 * then changes the live state, Queue copies frame, scale, position and orbital angles, and
 * DrawPass6 draws from those copies. The unit's hit points choose the course: while some are left
 * the storm runs, afterwards it only shrinks until Step reports it finished.
 */
#include "VHE3DHurricane.h"

#include <algorithm>
#include <cmath>

#include "GERasterizer.h"
#include "VHAnimationSound.h"
#include "VHComplexUnit.h"
#include "VHEffectManager.h"
#include "VHEffectRecord.h"
#include "VHEffectSupport.h"
#include "VHGraphicEffect.h"
#include "VHGraphicObject.h"
#include "VHRenderObjects.h"
#include "VHTagPoint.h"
#include "VHUnit.h"

namespace {

VHEffect* MakeHurricane(VHUnit* const unit, VHGraphicEffect* const effect, bool, long, long,
                        long& result)
{
    if (VHRefusesSimpleUnit(unit, result))
        return nullptr;
    return new VHE3DHurricane(unit, effect);
}

VHEffect* MakeSavedHurricane()
{
    return new VHE3DHurricane();
}

// Null both for a missing unit and for one without a complex unit; Step treats either like a unit
// with no hit points left.
VHComplexUnit* ComplexOf(VHUnit* const unit)
{
    return unit != nullptr ? unit->GetComplexUnit() : nullptr;
}

} // namespace

void VHRegisterHurricaneClasses()
{
    gUnitEffectClasses.RegisterOwn(VHE3DHurricane::kEffectType, &MakeHurricane);
    gSavedEffectClasses.RegisterOwn(VHE3DHurricane::kEffectType, &MakeSavedHurricane);
}

VHE3DHurricane::VHE3DHurricane(VHUnit* const unit, VHGraphicEffect* const graphicEffect)
    : VHEffect3D(unit, graphicEffect, kEffectType, false)
{}

VHE3DHurricane::VHE3DHurricane() : VHEffect3D(kEffectType) {}

VHE3DHurricane::~VHE3DHurricane()
{
    StopSound();
    VHDropGraphicObject(mGraphicObject);
}

void VHE3DHurricane::StopSound()
{
    VHStopHeldSound(mSound);
}

void VHE3DHurricane::ReleaseSound()
{
    VHReleaseHeldSound(mSound);
}

void VHE3DHurricane::SetSound(SESMInstanceNode* const sound)
{
    VHSetHeldSound(mSound, sound);
}

// The object held before is given back first, so repeated calls hold one at a time. The orbital
// copies come from the new object and so follow its taking.
long VHE3DHurricane::TakeAnimation()
{
    VHDropGraphicObject(mGraphicObject);
    long loaded = keseOK;
    mGraphicObject = VHTakeGraphicObject(*this, &loaded);
    CopyOrbitals(mGraphicObject);
    return loaded;
}

ESResult VHE3DHurricane::SetUp()
{
    const long loaded = TakeAnimation();
    const int64_t first = mGraphicObject != nullptr ? mGraphicObject->mFirstFrame[kAnimation] : 0;
    // The frame counter is unsigned, so a negative first frame is held at 0 before the cast.
    mFrame = static_cast<uint64_t>(std::max<int64_t>(first, 0));
    mFrameTimer = 0.0f;
    // A timer at 0 runs out in the first step, so the first linked effect is thrown off without a
    // wait.
    mSpawnTimer = 0.0f;
    mDrawnFrame = 0;
    mScale = kSmallest;
    FollowUnit();
    // The radius is that of the full-sized storm from the start; growing and shrinking change only
    // mScale.
    mRadius = mGraphicEffect != nullptr ? mGraphicEffect->mHeight : 0.0f;
    return static_cast<ESResult>(loaded);
}

// Without a complex unit the last transformation stays in force and is applied again.
void VHE3DHurricane::FollowUnit()
{
    VHComplexUnit* const complex = ComplexOf(mUnit);
    if (complex != nullptr)
        mTransformation = complex->mPhysicalModel.mTransformation;
    MoveToTransformation(mTransformation);
}

void VHE3DHurricane::GetSpawnPoint(GE3DPoint& point)
{
    VHComplexUnit* const complex = ComplexOf(mUnit);
    const VHTagPointList* const tags =
        mGraphicObject != nullptr ? mGraphicObject->GetTagPoints(0, kSpawnTagPointKind) : nullptr;
    if (complex == nullptr || tags == nullptr || tags->IsEmpty())
        return;
    GETransformation t = complex->mPhysicalModel.mTransformation;
    VHTagPointList::Scale(t, mGraphicEffect->mHeight);
    const unsigned long n = tags->GetCount();
    // Rounding can reach n itself, so the index is capped: with 4 points a random 0.95 gives 3.8,
    // rounded to 4 and held at 3. The empty list was turned away above, so n - 1 cannot wrap.
    const unsigned long i = static_cast<unsigned long>(std::nearbyint(GetRandom() * n));
    tags->Get(std::min(i, n - 1))->GetPoint(static_cast<unsigned long>(mFrame), t, point);
}

void VHE3DHurricane::ThrowOff(const float ms)
{
    mSpawnTimer -= ms;
    VHGraphicEffect* const linked = mGraphicEffect->mLinkedEffects[0];
    if (mSpawnTimer > 0.0f || linked == nullptr)
        return;
    GE3DPoint at(0.0f, 0.0f, 0.0f);
    GetSpawnPoint(at);
    if (VHEffectManager* const manager = VHGetEffectManager())
        manager->CreatePlacedEffect(at, linked, nullptr);
    // The wait is mIntParam2 ms shifted by a random share of mIntParam3: with 1000 and 400, a
    // random 0.25 gives 1000 + 0.25 * 400 = 1100 ms. It replaces the timer, so time overrun by the
    // last tick is not carried over.
    mSpawnTimer = static_cast<float>(mGraphicEffect->mIntParam2) +
                  (0.5f - GetRandom()) * static_cast<float>(mGraphicEffect->mIntParam3);
}

void VHE3DHurricane::AdvanceFrame(const float ms)
{
    mFrameTimer += ms;
    if (mGraphicObject == nullptr)
        return;
    const VHGraphicObject& object = *mGraphicObject;
    const float frameTime = static_cast<float>(object.mFrameTime[kAnimation]);
    // A frame time of 0 would divide by zero: such an animation holds its frame.
    if (frameTime <= 0.0f || mFrameTimer < frameTime)
        return;
    // Rounds to the nearest whole frame rather than down: 160 ms at 100 ms a frame advances 2
    // frames and leaves the timer at -40, so the next change comes correspondingly later.
    const float n = std::nearbyint(mFrameTimer / frameTime);
    const int64_t count = object.mLastFrame[kAnimation] - object.mFirstFrame[kAnimation] + 1;
    const uint64_t advanced = mFrame + static_cast<uint64_t>(n);
    mFrame = count > 0 ? advanced % static_cast<uint64_t>(count) : advanced;
    mFrameTimer -= n * frameTime;
}

ESResult VHE3DHurricane::Step()
{
    const float ms = VHEffectTickMs();
    VHComplexUnit* const complex = ComplexOf(mUnit);
    if (complex == nullptr || complex->GetHitPoints() <= 0) {
        if (mScale <= kSmallest)
            return kVHEffectFinished;
        // Shrinking from full size takes 0.9 * 2000 = 1800 ms. The step that reaches kSmallest
        // still answers keseOK; the following one finishes. Meanwhile the storm neither follows
        // the unit nor throws anything off.
        mScale = std::max(kSmallest, mScale - ms / kGrowthMs);
        return keseOK;
    }
    const VHGraphicEffect& effect = *mGraphicEffect;
    // A duration of 0 has no growing part: the storm stands at full size at once.
    mProgress = effect.mDuration > 0 ? mProgress + ms / static_cast<float>(effect.mDuration)
                                     : std::max(mProgress, 1.0f);
    // With a duration of 10000 ms the growing part lasts 3000 ms, and the scale gets from 0.1 to 1
    // within its first 1800. Past that part the scale is simply set to 1.
    mScale = mProgress < kGrowingPart ? std::min(1.0f, mScale + ms / kGrowthMs) : 1.0f;
    FollowUnit();
    ThrowOff(ms);
    // Both values must be taken before AdvanceFrame, which changes the frame and the timer.
    // `first` marks an animation that has not run yet, so its opening frame counts for the sound
    // although no frame has changed.
    const uint64_t before = mFrame;
    const bool first = mFrameTimer == 0.0f && mGraphicObject != nullptr &&
                       static_cast<int64_t>(mFrame) == mGraphicObject->mFirstFrame[kAnimation];
    AdvanceFrame(ms);
    UpdateOrbitals();
    const GE3DPoint at = complex->mPhysicalModel.mTransformation.GetPosition();
    VHHoldAnimationSound(mSound, PlayAnimationSound(at, mGraphicObject, 0, mSound,
                                                    static_cast<unsigned long>(mFrame),
                                                    mFrame != before || first));
    return keseOK;
}

// Copies what Step goes on changing, so the draw sees one consistent moment. If the base refuses,
// nothing is copied or queued.
ESResult VHE3DHurricane::Queue(VHEffectQueue* const queues)
{
    const ESResult base = VHEffect3D::Queue(queues);
    if (base != keseOK)
        return base;
    mDrawnFrame = mFrame;
    mDrawnScale = mScale;
    mDrawnPosition = mTransformation.GetPosition();
    CopyOrbitalAngles();
    // The queue index is the pass number less 2, and within a pass the effects are grouped by
    // texture.
    queues[6 - 2][VHEffectTexture(mGraphicObject)].push_back(this);
    return keseOK;
}

ESResult VHE3DHurricane::DrawPass6()
{
    GERasterizer* const rasterizer = gRasterizer;
    if (rasterizer == nullptr)
        return keseOK;
    // Clockwise-wound faces are culled while the storm draws; the mode before is put back.
    const unsigned long culling = static_cast<unsigned long>(rasterizer->mCullingMode);
    rasterizer->SetCulling(1);
    const float height = mGraphicEffect != nullptr ? mGraphicEffect->mHeight : 1.0f;
    const ESResult drawn =
        Draw(mGraphicObject, mDrawnPosition, 0.0f, 0.0f, mDrawnFrame, height * mDrawnScale, 0.0f);
    rasterizer->SetCulling(culling);
    return drawn;
}

// Load reads these fields back in the same order, so a change here needs the same change there.
// The frame is stored in 32 bits.
ESResult VHE3DHurricane::Save(const unsigned long major, const unsigned long minor, FSFile& file)
{
    return VHSaveEffectRecord(VHEffect3D::Save(major, minor, file), file, [&](VHRecordWriter& out) {
        out.Float(mFrameTimer);
        out.U32(static_cast<uint32_t>(mFrame));
        out.Float(mSpawnTimer);
        out.Float(mProgress);
        out.Float(mScale);
    });
}

ESResult VHE3DHurricane::Load(const unsigned long major, const unsigned long minor, FSFile& file)
{
    return VHLoadEffectRecord(VHEffect3D::Load(major, minor, file), file, [&](VHRecordReader& in) {
        // The media's result does not stop the load; no sound is restored, the next step that
        // changes the frame starts one.
        TakeAnimation();
        mFrameTimer = in.Float();
        mFrame = in.U32();
        mSpawnTimer = in.Float();
        mProgress = in.Float();
        mScale = in.Float();
    });
}
