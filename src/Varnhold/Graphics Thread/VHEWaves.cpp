/*
 * Simulates and draws a looping flare and three waves that grow or shrink, attached to a unit or,
 * for the shockwave and blast wave, optionally placed at a point. Step moves an animation frame or
 * a progress from 0 to 1 onwards and reports the effect finished when its time or its unit is
 * gone. CopyDrawnFields, or Queue for the blast wave, then copies the values that the drawing
 * turns into size, brightness and frame. SetUp and Load both take the graphic object, but only
 * Load restores the saved progress. The helpers at the top give all four classes the same rules
 * for timing, fading and tag points.
 */
#include "VHEWaves.h"

#include <cmath>

#include "GEModel.h"
#include "GERasterizer.h"
#include "GETexture.h"
#include "VHAnimationSound.h"
#include "VHComplexUnit.h"
#include "VHEffectBatches.h"
#include "VHEffectManager.h"
#include "VHEffectRecord.h"
#include "VHEffectSupport.h"
#include "VHGraphicEffect.h"
#include "VHGraphicObject.h"
#include "VHLighting.h"
#include "VHRecordStream.h"
#include "VHRenderObjects.h"
#include "VHTagPoint.h"
#include "VHUnit.h"
#include "VHWorld.h"

namespace {

// The flat rings sit this far above their unit.
constexpr float kPulseWaveLift = 0.2f;
// The blast wave never draws smaller than this share of its size.
constexpr float kSmallestBlastShare = 0.1f;

VHComplexUnit* ComplexOf(const VHEffect& effect)
{
    return effect.mUnit != nullptr ? effect.mUnit->GetComplexUnit() : nullptr;
}

// An animation number outside the slot table falls back to slot 0, so the result is always a valid
// index.
unsigned long AnimationSlot(const VHComplexUnit& unit)
{
    return unit.mAnimation >= 0 && unit.mAnimation < static_cast<int64_t>(kVHGraphicSlotCount)
               ? static_cast<unsigned long>(unit.mAnimation)
               : 0;
}

// The unit's tag points of a kind for its current animation (null without any).
const VHTagPointList* UnitTagPoints(const VHComplexUnit& unit, const long kind)
{
    const VHGraphicObject* const object = unit.GetGraphicObject();
    const VHTagPointList* const tags =
        object != nullptr ? object->GetTagPoints(AnimationSlot(unit), kind) : nullptr;
    // An empty list is reported as null, which lets callers take entry 0 or count - 1 without a
    // further test.
    return tags != nullptr && !tags->IsEmpty() ? tags : nullptr;
}

GETransformation UnitTransformation(const VHEffect& effect)
{
    if (const VHComplexUnit* const complex = ComplexOf(effect))
        return complex->mPhysicalModel.mTransformation;
    // A unit without a complex part, or no unit, gives a default transformation that carries only
    // the position.
    GETransformation t;
    t.SetPosition(effect.GetUnitLocation());
    return t;
}

// The wave's life after one more tick of `tickMs` over a duration; a duration of 0 ends at once.
float Advance(const float progress, const float tickMs, const int64_t duration)
{
    // The value 2 lies above the limit of 1 that the Step methods test, and returning here also
    // avoids a division by zero.
    if (duration <= 0)
        return 2.0f;
    // A tick of 50 ms over a duration of 2000 ms adds 0.025.
    return progress + tickMs / static_cast<float>(duration);
}

// ((1 - t)^2)^2, the easing of the shockwave and blast wave.
float Ease(const float t)
{
    // The value is 1 at the start, 0.0625 half-way and 0 at the end, so most of the change happens
    // early in the wave's life.
    const float e = (1.0f - t) * (1.0f - t);
    return e * e;
}

// The fog weight of a fading wave: full up to `from`, then down to 0 at the end of its life.
float Fade(const float progress, const float from)
{
    // With `from` at 0.5, a progress of 0.75 gives 0.25 / 0.5 = 0.5. `from` must stay below 1, and
    // progress must not pass 1 or the weight turns negative.
    return progress < from ? 1.0f : (1.0f - progress) / (1.0f - from);
}

// The unit makers refuse a unit without a complex part.
VHEffect* MakePlasmaPulse(VHUnit* unit, VHGraphicEffect* effect, bool, long, long, long& result)
{
    return VHRefusesSimpleUnit(unit, result) ? nullptr : new VHE2DPlasmaPulse(unit, effect);
}
VHEffect* MakeSavedPlasmaPulse()
{
    return new VHE2DPlasmaPulse();
}
VHEffect* MakePulseWave(VHUnit* unit, VHGraphicEffect* effect, bool, long, long, long& result)
{
    return VHRefusesSimpleUnit(unit, result) ? nullptr : new VHE2DPulseWave(unit, effect);
}
VHEffect* MakeSavedPulseWave()
{
    return new VHE2DPulseWave();
}
VHEffect* MakeShockwave(VHUnit* unit, VHGraphicEffect* effect, bool, long, long, long& result)
{
    return VHRefusesSimpleUnit(unit, result) ? nullptr : new VHE2DShockwave(unit, effect);
}
VHEffect* MakePlacedShockwave(GE3DPoint& point, VHGraphicEffect* effect)
{
    return new VHE2DShockwave(point, effect);
}
VHEffect* MakeSavedShockwave()
{
    return new VHE2DShockwave();
}
VHEffect* MakeBlastWave(VHUnit* unit, VHGraphicEffect* effect, bool, long, long, long& result)
{
    return VHRefusesSimpleUnit(unit, result)
               ? nullptr
               : new VHE3DBlastWave(unit, effect, VHE3DBlastWave::kEffectType);
}
VHEffect* MakePlacedBlastWave(GE3DPoint& point, VHGraphicEffect* effect)
{
    return new VHE3DBlastWave(point, effect, VHE3DBlastWave::kEffectType);
}
VHEffect* MakeSavedBlastWave()
{
    return new VHE3DBlastWave(VHE3DBlastWave::kEffectType);
}

} // namespace

// The plasma pulse and the pulse wave have no placed maker because their Step finishes at once
// without a unit.
void VHRegisterWaveClasses()
{
    gUnitEffectClasses.RegisterOwn(VHE2DPlasmaPulse::kEffectType, &MakePlasmaPulse);
    gSavedEffectClasses.RegisterOwn(VHE2DPlasmaPulse::kEffectType, &MakeSavedPlasmaPulse);
    gUnitEffectClasses.RegisterOwn(VHE2DPulseWave::kEffectType, &MakePulseWave);
    gSavedEffectClasses.RegisterOwn(VHE2DPulseWave::kEffectType, &MakeSavedPulseWave);
    gUnitEffectClasses.RegisterOwn(VHE2DShockwave::kEffectType, &MakeShockwave);
    gPlacedEffectClasses.RegisterOwn(VHE2DShockwave::kEffectType, &MakePlacedShockwave);
    gSavedEffectClasses.RegisterOwn(VHE2DShockwave::kEffectType, &MakeSavedShockwave);
    gUnitEffectClasses.RegisterOwn(VHE3DBlastWave::kEffectType, &MakeBlastWave);
    gPlacedEffectClasses.RegisterOwn(VHE3DBlastWave::kEffectType, &MakePlacedBlastWave);
    gSavedEffectClasses.RegisterOwn(VHE3DBlastWave::kEffectType, &MakeSavedBlastWave);
}

// VHE2DPlasmaPulse.

VHE2DPlasmaPulse::VHE2DPlasmaPulse(VHUnit* const unit, VHGraphicEffect* const graphicEffect)
    : VHE2DDrawnSprite(unit, graphicEffect, kEffectType, nullptr)
{}

VHE2DPlasmaPulse::VHE2DPlasmaPulse() : VHE2DDrawnSprite(kEffectType, nullptr) {}

VHE2DPlasmaPulse::~VHE2DPlasmaPulse()
{
    // The held sound ends with the flare, since no later step is left to look after it.
    StopSound();
}

void VHE2DPlasmaPulse::StopSound()
{
    VHStopHeldSound(mSound);
}

void VHE2DPlasmaPulse::ReleaseSound()
{
    VHReleaseHeldSound(mSound);
}

void VHE2DPlasmaPulse::SetSound(SESMInstanceNode* const sound)
{
    VHSetHeldSound(mSound, sound);
}

ESResult VHE2DPlasmaPulse::SetUp()
{
    // This comes first because the starting frame below is read from the graphic object.
    TakeGraphicObject();
    mFrame = mGraphicObject != nullptr ? static_cast<uint64_t>(mGraphicObject->mFirstFrame[0]) : 0;
    mFrameTimer = 0.0f;
    mDrawnFrame = 0;
    mPosition = UnitTransformation(*this).GetPosition();
    MoveToPoint(mPosition);
    mRadius = mGraphicEffect != nullptr ? mGraphicEffect->mHeight : 0.0f;
    return keseOK;
}

ESResult VHE2DPlasmaPulse::Step()
{
    if (mUnit == nullptr || mUnit->GetHitPoints() == 0)
        return kVHEffectFinished;
    mPosition = UnitTransformation(*this).GetPosition();
    MoveToPoint(mPosition);
    // Without a graphic object the flare still follows its unit, but there are no frames to
    // advance and no sound to play.
    if (mGraphicObject == nullptr)
        return keseOK;
    const VHGraphicObject& object = *mGraphicObject;
    const int64_t first = object.mFirstFrame[0];
    // The first step is recognised by the state SetUp leaves behind, a timer of 0 on the first
    // frame. It counts as a change, so the sound call learns of the opening frame even if the
    // frame does not move on this tick.
    const bool firstStep = mFrameTimer == 0.0f && static_cast<int64_t>(mFrame) == first;
    int64_t frame =
        VHAdvanceFrame(object, mFrameTimer, static_cast<int64_t>(mFrame), VHEffectTickMs());
    // The flare loops inside its animation; an animation without frames counts on.
    const int64_t count = object.mLastFrame[0] - first + 1;
    // For frames 10 to 14 the count is 5, so a frame of 16 becomes 10 + 6 % 5 = 11. The remainder
    // also copes with a long tick that skips more than one whole loop.
    if (count > 0 && frame > object.mLastFrame[0])
        frame = first + (frame - first) % count;
    // Compared after wrapping, so an animation of a single frame reports a change only through
    // firstStep.
    const bool changed = frame != static_cast<int64_t>(mFrame) || firstStep;
    mFrame = static_cast<uint64_t>(frame);
    VHHoldAnimationSound(mSound, PlayAnimationSound(mPosition, mGraphicObject, 0, mSound,
                                                    static_cast<unsigned long>(frame), changed));
    return keseOK;
}

void VHE2DPlasmaPulse::CopyDrawnFields()
{
    // Drawing uses this copy, so a step that moves mFrame on does not change the picture being
    // drawn.
    mDrawnFrame = mFrame;
}

ESResult VHE2DPlasmaPulse::DrawPass6()
{
    // The flare takes the camera's whole transformation, while the flat waves pass CameraYaw()
    // instead.
    const GETransformation facing =
        gWorld != nullptr ? gWorld->mCameraTransformation : GETransformation();
    return DrawPlane(facing, mDrawnPosition,
                     mGraphicEffect != nullptr ? mGraphicEffect->mHeight : 0.0f, 1.0f, mDrawnFrame);
}

ESResult VHE2DPlasmaPulse::Save(const unsigned long major, const unsigned long minor, FSFile& file)
{
    // The base record is written before the fields in the lambda, because it is an argument of the
    // call. The order and widths inside the lambda form the saved format and must match Load.
    return VHSaveEffectRecord(VHEffect2D::Save(major, minor, file), file, [&](VHRecordWriter& out) {
        out.Float(mFrameTimer);
        out.U32(mFrame);
    });
}

ESResult VHE2DPlasmaPulse::Load(const unsigned long major, const unsigned long minor, FSFile& file)
{
    return VHLoadEffectRecord(VHEffect2D::Load(major, minor, file), file, [&](VHRecordReader& in) {
        // The graphic object is taken as in SetUp but the frame is not reset, so the animation
        // goes on from the saved timer and frame.
        TakeGraphicObject();
        mFrameTimer = in.Float();
        mFrame = in.U32();
    });
}

// VHE2DPulseWave.

VHE2DPulseWave::VHE2DPulseWave(VHUnit* const unit, VHGraphicEffect* const graphicEffect)
    : VHE2DDrawnSprite(unit, graphicEffect, kEffectType, gU4E8DF4)
{}

VHE2DPulseWave::VHE2DPulseWave() : VHE2DDrawnSprite(kEffectType, gU4E8DF4) {}

ESResult VHE2DPulseWave::SetUp()
{
    mRadius = mGraphicEffect->mHeight;
    TakeGraphicObject();
    // The wave starts at the upper limit that Step also uses.
    mSizeFraction = mGraphicEffect->mParams[2];
    return keseOK;
}

ESResult VHE2DPulseWave::Step()
{
    if (mUnit == nullptr || mUnit->GetHitPoints() <= 0)
        return kVHEffectFinished;
    // The duration limits the wave's whole life; the shrinking and growing below go on inside it
    // and do not extend it.
    mProgress = Advance(mProgress, VHEffectTickMs(), mGraphicEffect->mDuration);
    if (mProgress > 1.0f)
        return kVHEffectFinished;
    mPosition = UnitTransformation(*this).GetPosition();
    MoveToPoint(mPosition);
    const float change = mGraphicEffect->mParams[0];
    const float smallest = mGraphicEffect->mParams[1];
    const float largest = mGraphicEffect->mParams[2];
    const int64_t hitPoints = mUnit->GetHitPoints();
    // A running shrink has priority, so a further loss of health during it does not restart it.
    // With a change of 0.25 and limits of 0.5 and 1, a hit sets the fraction to 1, the next steps
    // give 0.75 and 0.5, and it then grows back through 0.75 to 1.
    if (mShrinking) {
        mSizeFraction = std::fmax(mSizeFraction - change, smallest);
        // The exact comparison works because fmax returns `smallest` itself once the fraction
        // would fall below it.
        mShrinking = mSizeFraction != smallest;
    } else if (mLastHitPoints > hitPoints) {
        mSizeFraction = largest;
        mShrinking = true;
    } else {
        mSizeFraction = std::fmin(mSizeFraction + change, largest);
    }
    // Updated on every step, also while shrinking, so each loss of health is compared with the
    // step before and is seen only once.
    mLastHitPoints = hitPoints;
    return keseOK;
}

void VHE2DPulseWave::CopyDrawnFields()
{
    mDrawnProgress = mProgress;
    mDrawnSizeFraction = mSizeFraction;
}

float VHE2DPulseWave::DrawnScale() const
{
    const VHGraphicEffect& e = *mGraphicEffect;
    // A fraction of 0 gives mStartSize and 1 gives mHeight; with sizes 2 and 10, a fraction of 0.5
    // gives 6.
    return (e.mHeight - e.mStartSize) * mDrawnSizeFraction + e.mStartSize;
}

float VHE2DPulseWave::DrawnBrightness() const
{
    // The wave keeps full brightness for nine tenths of its life; at a progress of 0.95 about half
    // is left.
    return Fade(mDrawnProgress, 0.9f);
}

ESResult VHE2DPulseWave::DrawPass6()
{
    if (mGraphicEffect == nullptr)
        return keseOK;
    // The lift goes into a copy, so it does not add up from one drawn frame to the next.
    GE3DPoint at = mDrawnPosition;
    at.z += kPulseWaveLift;
    return DrawPlane(CameraYaw(), at, DrawnScale(), DrawnBrightness(), 0);
}

ESResult VHE2DPulseWave::Save(const unsigned long major, const unsigned long minor, FSFile& file)
{
    return VHSaveEffectRecord(VHEffect2D::Save(major, minor, file), file, [&](VHRecordWriter& out) {
        out.Float(mProgress);
        out.Float(mSizeFraction);
        // The hit points are part of the state: without them the first step after a load would
        // compare health with an unrelated value and could start a shrink without a hit.
        out.U32(static_cast<uint32_t>(mLastHitPoints));
        out.Bool(mShrinking);
    });
}

ESResult VHE2DPulseWave::Load(const unsigned long major, const unsigned long minor, FSFile& file)
{
    return VHLoadEffectRecord(VHEffect2D::Load(major, minor, file), file, [&](VHRecordReader& in) {
        TakeGraphicObject();
        mProgress = in.Float();
        mSizeFraction = in.Float();
        mLastHitPoints = in.I32();
        mShrinking = in.Bool();
    });
}

// VHE2DShockwave.

VHE2DShockwave::VHE2DShockwave(VHUnit* const unit, VHGraphicEffect* const graphicEffect)
    : VHE2DDrawnSprite(unit, graphicEffect, kEffectType, gU4E8DF4)
{}

VHE2DShockwave::VHE2DShockwave(const GE3DPoint& point, VHGraphicEffect* const graphicEffect)
    : VHE2DDrawnSprite(nullptr, graphicEffect, kEffectType, gU4E8DF4)
{
    // The place is fixed here because SetUp moves the shockwave only when it has a complex unit.
    mPosition = point;
    MoveToPoint(point);
}

VHE2DShockwave::VHE2DShockwave() : VHE2DDrawnSprite(kEffectType, gU4E8DF4) {}

ESResult VHE2DShockwave::SetUp()
{
    if (const VHComplexUnit* const unit = ComplexOf(*this)) {
        GETransformation t = unit->mPhysicalModel.mTransformation;
        GE3DPoint point;
        if (const VHTagPointList* const tags = UnitTagPoints(*unit, kStartTagPointKind)) {
            // One tag point is picked at random: with 4 points, a random value of 0.6 gives
            // floor(2.4) = 2. The clamp below covers a random value of 1, which would give index
            // 4, one past the end.
            const unsigned long count = tags->GetCount();
            unsigned long index =
                static_cast<unsigned long>(std::floor(GetRandom() * static_cast<float>(count)));
            if (index >= count)
                index = count - 1;
            // The unit's scale goes into this local copy before the tag point is taken through it,
            // so the point fits the scaled model while the unit's own transformation stays as it
            // was.
            VHTagPointList::Scale(t, unit->mPhysicalModel.mScale);
            tags->Get(index)->GetPoint(unit->mPhysicalModel.mFrame, t, point);
        }
        mPosition = point;
        MoveToPoint(point);
    }
    mRadius = mGraphicEffect->mHeight;
    TakeGraphicObject();
    return keseOK;
}

ESResult VHE2DShockwave::Step()
{
    // Neither the unit's position nor its health is read here: the shockwave stays where it began
    // and outlives its unit until the duration is over.
    mProgress = Advance(mProgress, VHEffectTickMs(), mGraphicEffect->mDuration);
    return mProgress > 1.0f ? kVHEffectFinished : keseOK;
}

void VHE2DShockwave::CopyDrawnFields()
{
    mDrawnProgress = mProgress;
}

float VHE2DShockwave::DrawnScale() const
{
    const VHGraphicEffect& e = *mGraphicEffect;
    const float eased = Ease(mDrawnProgress);
    // The flag reverses the direction. With a start size of 1 and a height of 9, half-way through
    // its life the wave measures 8 * 0.9375 + 1 = 8.5 when growing and 8 * 0.0625 + 1 = 1.5 when
    // shrinking.
    const float s = e.mFlag1 ? eased : 1.0f - eased;
    return (e.mHeight - e.mStartSize) * s + e.mStartSize;
}

float VHE2DShockwave::DrawnBrightness() const
{
    // Fading begins at half of the life, when the easing has already brought the wave close to its
    // final size.
    return Fade(mDrawnProgress, 0.5f);
}

ESResult VHE2DShockwave::DrawPass6()
{
    if (mGraphicEffect == nullptr)
        return keseOK;
    return DrawPlane(CameraYaw(), mDrawnPosition, DrawnScale(), DrawnBrightness(), 0);
}

ESResult VHE2DShockwave::Save(const unsigned long major, const unsigned long minor, FSFile& file)
{
    return VHSaveEffectRecord(VHEffect2D::Save(major, minor, file), file,
                              [&](VHRecordWriter& out) { out.Float(mProgress); });
}

ESResult VHE2DShockwave::Load(const unsigned long major, const unsigned long minor, FSFile& file)
{
    return VHLoadEffectRecord(VHEffect2D::Load(major, minor, file), file, [&](VHRecordReader& in) {
        TakeGraphicObject();
        mProgress = in.Float();
    });
}

// VHE3DBlastWave.

VHE3DBlastWave::VHE3DBlastWave(VHUnit* const unit, VHGraphicEffect* const graphicEffect,
                               const long type)
    : VHEffect3D(unit, graphicEffect, type, false)
{
    mRadius = graphicEffect != nullptr ? graphicEffect->mHeight : 0.0f;
}

VHE3DBlastWave::VHE3DBlastWave(const GE3DPoint& point, VHGraphicEffect* const graphicEffect,
                               const long type)
    : VHEffect3D(nullptr, graphicEffect, type, false)
{
    mRadius = graphicEffect != nullptr ? graphicEffect->mHeight : 0.0f;
    GETransformation t;
    t.SetPosition(point);
    // A placed blast wave has no unit, so SetUp and Step never call FollowUnit and this
    // transformation stays in force.
    mTransformation = t;
    MoveToTransformation(t);
}

VHE3DBlastWave::VHE3DBlastWave(const long type) : VHEffect3D(type) {}

VHE3DBlastWave::~VHE3DBlastWave()
{
    // Gives back the graphic object taken in SetUp or Load.
    VHDropGraphicObject(mGraphicObject);
}

// Starts from the unit's transformation and replaces only the position when the unit has a tag
// point of the wanted kind; otherwise the wave sits at the unit's own position. Unlike the
// shockwave's random choice, the first tag point is used on every step, so the wave does not jump
// about.
void VHE3DBlastWave::FollowUnit()
{
    GETransformation t = UnitTransformation(*this);
    if (const VHComplexUnit* const unit = ComplexOf(*this)) {
        if (const VHTagPointList* const tags = UnitTagPoints(*unit, kFollowTagPointKind)) {
            VHTagPointList::Scale(t, unit->mPhysicalModel.mScale);
            GE3DPoint point;
            tags->Get(0)->GetPoint(unit->mPhysicalModel.mFrame, t, point);
            t.SetPosition(point);
        }
    }
    mTransformation = t;
    MoveToTransformation(t);
}

ESResult VHE3DBlastWave::SetUp()
{
    // The object already held is dropped first, so a repeated SetUp does not keep two; Load does
    // the same.
    VHDropGraphicObject(mGraphicObject);
    mGraphicObject = VHTakeGraphicObject(*this);
    if (mUnit != nullptr)
        FollowUnit();
    return keseOK;
}

ESResult VHE3DBlastWave::Step()
{
    if (mUnit != nullptr)
        FollowUnit();
    // An untimed wave goes on following its unit with its progress standing still, and Step never
    // reports it finished.
    if (!mIsTimed)
        return keseOK;
    mProgress = Advance(mProgress, VHEffectTickMs(), mGraphicEffect->mDuration);
    return mProgress > 1.0f ? kVHEffectFinished : keseOK;
}

ESResult VHE3DBlastWave::Queue(VHEffectQueue* const queues)
{
    const ESResult base = VHEffect3D::Queue(queues);
    // A result other than keseOK from the base is handed on, and the wave then enters no queue and
    // keeps its old drawn progress.
    if (base != keseOK)
        return base;
    mDrawnProgress = mProgress;
    // The queue is keyed by texture, so waves that share one are collected in the same list.
    queues[4][VHEffectTexture(mGraphicObject)].push_back(this);
    return keseOK;
}

float VHE3DBlastWave::DrawnScale() const
{
    const float f = Ease(mDrawnProgress);
    const float height = mGraphicEffect->mHeight;
    if (mGraphicEffect->mFlag1)
        return std::fmax(f * height, kSmallestBlastShare);
    // The lower limit holds only at the start: with a height of 10 the wave begins at 1 and has
    // grown to 9.375 half-way through its life.
    return height * std::fmax(1.0f - f, kSmallestBlastShare);
}

float VHE3DBlastWave::DrawnBrightness() const
{
    return Fade(mDrawnProgress, 0.5f);
}

ESResult VHE3DBlastWave::DrawPass6()
{
    GERasterizer* const rasterizer = gRasterizer;
    GEModel* const model = mGraphicObject != nullptr ? mGraphicObject->mMainModel : nullptr;
    if (rasterizer == nullptr || model == nullptr || mGraphicEffect == nullptr)
        return keseOK;
    const unsigned long screen = gScreenIndex;
    const GE3DPoint at = mTransformation.GetPosition();
    // The brightness goes in as the fog weight. The returned fog value is put back after the draw,
    // whether or not the draw succeeded, so that later drawing does not inherit this wave's fade.
    const unsigned long fog =
        VHBeginDrawnSpriteDraw(*rasterizer, mGraphicObject, at, DrawnBrightness());
    if (model->GetMaterialCount() > 0)
        model->GetMaterial(0)->SetTexture(VHEffectTexture(mGraphicObject), screen);
    // The model belongs to the graphic object and not to this wave, so the placement and scale are
    // set anew for each draw. PrepareTransforms has to follow them and come before Draw.
    model->mPlacementTransformation = mTransformation;
    model->mScale = DrawnScale();
    model->PrepareTransforms();
    const ESResult result = rasterizer->Draw(model, screen, 1.0f, gOrthographicView);
    rasterizer->SetFog(fog, screen);
    return result;
}

ESResult VHE3DBlastWave::Save(const unsigned long major, const unsigned long minor, FSFile& file)
{
    return VHSaveEffectRecord(VHEffect3D::Save(major, minor, file), file, [&](VHRecordWriter& out) {
        out.Float(mProgress);
        // Saved so that an untimed wave does not start to run out after a load.
        out.Bool(mIsTimed);
    });
}

ESResult VHE3DBlastWave::Load(const unsigned long major, const unsigned long minor, FSFile& file)
{
    return VHLoadEffectRecord(VHEffect3D::Load(major, minor, file), file, [&](VHRecordReader& in) {
        VHDropGraphicObject(mGraphicObject);
        mGraphicObject = VHTakeGraphicObject(*this);
        mProgress = in.Float();
        mIsTimed = in.Bool();
    });
}
