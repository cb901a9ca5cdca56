/*
 * Runs smoke sprites of two families that age in Step and are drawn from copies taken for drawing.
 * Plumes and velocity particles are one sprite each, tracked by progress from 0 to 1, carried by
 * the wind and rising ever more slowly. Breath and muzzle smoke are tracked by age in milliseconds
 * and show up to three puffs strung out along a direction fixed at construction. That second
 * family shares its movement and drawing code, while each class supplies its own speed, slow-down,
 * lifetime and puff sizes. Load and Save of each class must keep the same field order.
 */
#include "VHE2DSmoke.h"

#include <algorithm>
#include <cmath>

#include "GE3DLine.h"
#include "VHComplexUnit.h"
#include "VHE2DImpact.h"
#include "VHE2DLightning.h"
#include "VHEffectBatches.h"
#include "VHEffectManager.h"
#include "VHEffectRecord.h"
#include "VHEffectSupport.h"
#include "VHGraphicEffect.h"
#include "VHGraphicObject.h"
#include "VHRecordPoint.h"
#include "VHRecordStream.h"
#include "VHTagPoint.h"
#include "VHUnit.h"
#include "VHUnitClass.h"
#include "VHWorld.h"

namespace {

constexpr float kTwoPi = 6.2831853f;
// In radians these two are 60 and 120 degrees: thirds of a half turn, not of a full one.
constexpr float kThirdTurn = 1.0471976f;
constexpr float kTwoThirdsTurn = 2.0943952f;
const GEColor kWhite{1.0f, 1.0f, 1.0f};

GEVector Wind()
{
    if (gWorld == nullptr)
        return GEVector();
    const GE3DPoint& w = gWorld->mWindVector;
    return GEVector(w.x, w.y, w.z);
}

void MoveBy(GE3DPoint& point, const GEVector& by)
{
    point.x += by.x;
    point.y += by.y;
    point.z += by.z;
}

GEVector Scaled(const GEVector& v, const float f)
{
    return GEVector(v.x * f, v.y * f, v.z * f);
}

// A unit vector, 0 when the vector is too short to have a direction.
GEVector Direction(GEVector v)
{
    // Normalizing divides by the length, which is unsafe near 0. With a zero direction, later
    // moves along it do nothing and the puffs of DrawPuffs lie on one spot.
    if (v.GetMagnitude() <= 0.0001)
        return GEVector();
    v.Normalize();
    return v;
}

float AlphaReference(const VHGraphicObject* object)
{
    return VHEffectAlphaReference(object);
}

VHEffect* MakePlume(GE3DPoint& point, VHGraphicEffect* effect)
{
    return new VHE2DSmokePlume(point, effect, VHE2DSmokePlume::kEffectType);
}
VHEffect* MakeSavedPlume()
{
    return new VHE2DSmokePlume(VHE2DSmokePlume::kEffectType);
}
VHEffect* MakeVelocityParticle(GE3DLine& line, VHGraphicEffect* effect)
{
    return new VHE2DVelocityParticle(line, effect);
}
VHEffect* MakeSavedVelocityParticle()
{
    return new VHE2DVelocityParticle();
}
VHEffect* MakeMuzzleBlast(VHUnit* shooter, VHUnit* target, VHGraphicEffect* effect, long& result)
{
    // The target is checked only when the shooter was accepted, so result tells of the first
    // refusal.
    if (VHRefusesSimpleUnit(shooter, result) || VHRefusesSimpleUnit(target, result))
        return nullptr;
    return new VHE2DSmokeMuzzleBlast(shooter, target, effect);
}
VHEffect* MakeMuzzleBlastAt(VHUnit* shooter, GE3DPoint& point, VHGraphicEffect* effect, long,
                            long& result)
{
    if (VHRefusesSimpleUnit(shooter, result))
        return nullptr;
    return new VHE2DSmokeMuzzleBlast(shooter, point, effect);
}
VHEffect* MakeSavedMuzzleBlast()
{
    return new VHE2DSmokeMuzzleBlast();
}

// The second unit is ignored. The refusal has to come before construction, because the constructor
// uses the unit's complex unit without a null test.
VHEffect* MakeBreath(VHUnit* unit, VHUnit*, VHGraphicEffect* effect, long& result)
{
    return VHRefusesSimpleUnit(unit, result) ? nullptr : new VHE2DWinterBreath(unit, effect);
}
VHEffect* MakeSavedBreath()
{
    return new VHE2DWinterBreath();
}

} // namespace

void VHRegisterSmokeClasses()
{
    gPlacedEffectClasses.RegisterOwn(VHE2DSmokePlume::kEffectType, &MakePlume);
    gSavedEffectClasses.RegisterOwn(VHE2DSmokePlume::kEffectType, &MakeSavedPlume);
    gLineEffectClasses.RegisterOwn(VHE2DVelocityParticle::kEffectType, &MakeVelocityParticle);
    gSavedEffectClasses.RegisterOwn(VHE2DVelocityParticle::kEffectType, &MakeSavedVelocityParticle);
    gBetweenUnitsEffectClasses.RegisterOwn(VHE2DSmokeMuzzleBlast::kEffectType, &MakeMuzzleBlast);
    gPointEffectClasses.RegisterOwn(VHE2DSmokeMuzzleBlast::kEffectType, &MakeMuzzleBlastAt);
    gSavedEffectClasses.RegisterOwn(VHE2DSmokeMuzzleBlast::kEffectType, &MakeSavedMuzzleBlast);
    gBetweenUnitsEffectClasses.RegisterOwn(VHE2DWinterBreath::kEffectType, &MakeBreath);
    gSavedEffectClasses.RegisterOwn(VHE2DWinterBreath::kEffectType, &MakeSavedBreath);
}

// VHE2DSmokePlume.

VHE2DSmokePlume::VHE2DSmokePlume(const GE3DPoint& point, VHGraphicEffect* const graphicEffect,
                                 const long type)
    : VHE2DDrawnSprite(nullptr, graphicEffect, type, nullptr), mPuffPosition(point)
{
    mRotation = GetRandom() * kTwoPi;
    const float r = GetRandom();
    // A null effect is allowed for here and gives brightness 0, but SetUp and Step need the
    // effect.
    const float centre = graphicEffect != nullptr ? graphicEffect->mParams[0] : 0.0f;
    const float spread = graphicEffect != nullptr ? graphicEffect->mParams[1] : 0.0f;
    // With a centre of 0.8, a spread of 0.3 and a draw of 0.9 this is 0.5 + 0.54 = 1.04, clamped
    // to 1.
    mBrightness = std::clamp(centre - spread + 2.0f * spread * r, 0.0f, 1.0f);
}

VHE2DSmokePlume::VHE2DSmokePlume(const long type) : VHE2DDrawnSprite(type, nullptr) {}

ESResult VHE2DSmokePlume::SetUp()
{
    TakeGraphicObject();
    // mPuffPosition is the point that drifts and is drawn. The Step of a plain plume never moves
    // mPosition, which stays where it is put here; a velocity particle updates both.
    mPosition = mPuffPosition;
    MoveToPoint(mPosition);
    mRadius = mGraphicEffect->mHeight;
    return keseOK;
}

// Height gained in one step, shrinking to 0 as progress t nears 1: with an mParams[2] of 0.001, 50
// ms at t = 0.2 give 0.8 * 0.001 * 50 = 0.04.
float VHE2DSmokePlume::Rise(const float t, const float ms) const
{
    return (1.0f - t) * mGraphicEffect->mParams[2] * ms;
}

ESResult VHE2DSmokePlume::Step()
{
    const float ms = VHEffectTickMs();
    mProgress += ms / static_cast<float>(mGraphicEffect->mDuration);
    // Written as a negated test so that a NaN progress, such as 0 ms over a duration of 0, also
    // ends the effect.
    if (!(mProgress <= 1.0f))
        return kVHEffectFinished;
    // With mFlag1 set the plume still ages, grows and fades, but stays in place.
    if (mGraphicEffect->mFlag1)
        return keseOK;
    const float t = mProgress;
    // The wind takes hold with age: at t = 0.5 a tick of 40 ms moves the puff by 0.5 * 40 * 0.25 =
    // 5 times the wind vector.
    MoveBy(mPuffPosition, Scaled(Wind(), t * ms * 0.25f));
    mPuffPosition.z += Rise(t, ms);
    return keseOK;
}

// Size, opacity and place are drawn from these copies, so a later Step does not disturb a queued
// sprite. Rotation and brightness do not change in Step and need no copy.
void VHE2DSmokePlume::CopyDrawnFields()
{
    mDrawnProgress = mProgress;
    mDrawnPosition = mPuffPosition;
}

float VHE2DSmokePlume::DrawnSize() const
{
    const VHGraphicEffect& e = *mGraphicEffect;
    return (e.mHeight - e.mStartSize) * mDrawnProgress + e.mStartSize;
}

float VHE2DSmokePlume::DrawnOpacity() const
{
    // With an mAlpha of 0.6 and a quarter of the life gone, the opacity is 0.75 * 0.6 = 0.45.
    return (1.0f - mDrawnProgress) * mGraphicEffect->mAlpha;
}

ESResult VHE2DSmokePlume::DrawPass6()
{
    if (mGraphicEffect == nullptr)
        return keseOK;
    AddBlendedSprite(mDrawnPosition, kWhite, mRotation, DrawnSize(), DrawnOpacity(), mBrightness,
                     AlphaReference(mGraphicObject));
    return keseOK;
}

ESResult VHE2DSmokePlume::Save(const unsigned long major, const unsigned long minor, FSFile& file)
{
    return VHSaveEffectRecord(VHEffect2D::Save(major, minor, file), file, [&](VHRecordWriter& out) {
        // The drifting point is saved by itself because mPosition does not follow it in a plain
        // plume.
        WritePoint(out, mPuffPosition);
        out.Float(mProgress);
        out.Float(mRotation);
        out.Float(mBrightness);
    });
}

ESResult VHE2DSmokePlume::Load(const unsigned long major, const unsigned long minor, FSFile& file)
{
    return VHLoadEffectRecord(VHEffect2D::Load(major, minor, file), file, [&](VHRecordReader& in) {
        TakeGraphicObject();
        mPuffPosition = ReadPoint(in);
        mProgress = in.Float();
        mRotation = in.Float();
        mBrightness = in.Float();
    });
}

// VHE2DVelocityParticle.

VHE2DVelocityParticle::VHE2DVelocityParticle(const GE3DLine& line,
                                             VHGraphicEffect* const graphicEffect)
    : VHE2DSmokePlume(line.mStart, graphicEffect, kEffectType), mVelocity(line.mDirection)
{}

VHE2DVelocityParticle::VHE2DVelocityParticle() : VHE2DSmokePlume(kEffectType) {}

ESResult VHE2DVelocityParticle::Step()
{
    const float ms = VHEffectTickMs();
    const VHGraphicEffect& e = *mGraphicEffect;
    mProgress += ms / static_cast<float>(e.mDuration);
    if (!(mProgress <= 1.0f))
        return kVHEffectFinished;
    // Duration times t is the age in ms. With a duration of 1000, t = 0.25 and a slow-down time of
    // 500, k is 1 - 250 / 500 = 0.5; from 500 ms on it is 0 and only wind and rise move the
    // particle.
    const float t = mProgress;
    // Its own velocity dies away over the slow-down time; without one it has none.
    const float k = e.mIntParam1 > 0 ? std::max(1.0f - static_cast<float>(e.mDuration) * t /
                                                           static_cast<float>(e.mIntParam1),
                                                0.0f)
                                     : 0.0f;
    // Unlike the plume's, this wind drift does not depend on the age.
    MoveBy(mPuffPosition, Scaled(Wind(), ms * 0.125f));
    MoveBy(mPuffPosition, Scaled(mVelocity, k));
    mPuffPosition.z += Rise(t, ms);
    mPosition = mPuffPosition;
    MoveToPoint(mPosition);
    return keseOK;
}

ESResult VHE2DVelocityParticle::Save(const unsigned long major, const unsigned long minor,
                                     FSFile& file)
{
    // The plume's whole record comes first and the velocity after it; Load relies on that order.
    return VHSaveEffectRecord(VHE2DSmokePlume::Save(major, minor, file), file,
                              [&](VHRecordWriter& out) { WriteVector(out, mVelocity); });
}

ESResult VHE2DVelocityParticle::Load(const unsigned long major, const unsigned long minor,
                                     FSFile& file)
{
    return VHLoadEffectRecord(VHE2DSmokePlume::Load(major, minor, file), file,
                              [&](VHRecordReader& in) { mVelocity = ReadVector(in); });
}

// VHE2DBlownSmoke.

VHE2DBlownSmoke::VHE2DBlownSmoke(VHGraphicEffect* const graphicEffect, const long type)
    : VHE2DDrawnSprite(nullptr, graphicEffect, type, nullptr)
{}

VHE2DBlownSmoke::VHE2DBlownSmoke(const long type) : VHE2DDrawnSprite(type, nullptr) {}

ESResult VHE2DBlownSmoke::SetUp()
{
    // Place, direction and radius are already set by the constructors of the derived classes, so
    // only the graphic object is left to take.
    TakeGraphicObject();
    return keseOK;
}

void VHE2DBlownSmoke::CopyDrawnFields()
{
    mDrawnAge = mAge;
}

// The puffs appear one after another, mTime1 apart: with a delay of 100 there is one up to age
// 100, two from 100 and three from 200. A delay of 0 shows all three at once.
unsigned long VHE2DBlownSmoke::DrawnPuffs() const
{
    const float delay = static_cast<float>(mGraphicEffect->mTime1);
    if (mDrawnAge - 2.0f * delay >= 0.0f)
        return 3;
    return mDrawnAge - delay >= 0.0f ? 2 : 1;
}

void VHE2DBlownSmoke::DrawPuffs(const float lifetime, const float opacity,
                                const float (&shrink)[3]) const
{
    const VHGraphicEffect& e = *mGraphicEffect;
    // A lifetime of 0 counts as fully aged, which avoids the division and makes the opacity 0.
    const float f = lifetime > 0.0f ? mDrawnAge / lifetime : 1.0f;
    const float size = (e.mHeight - e.mStartSize) * f + e.mStartSize;
    const float reference = AlphaReference(mGraphicObject);
    const float rotations[3] = {mRotation, mRotation + kThirdTurn, mRotation + kTwoThirdsTurn};
    const unsigned long puffs = DrawnPuffs();
    for (unsigned long i = 0; i < puffs; ++i) {
        GE3DPoint puff = mDrawnPosition;
        // Here mAlpha is the distance between puffs, not an opacity as in the plume. Each puff
        // trails the one before it against the direction: an mAlpha of 0.2 puts them 0, 0.2 and
        // 0.4 behind the head.
        MoveBy(puff, Scaled(mDirection, -e.mAlpha * static_cast<float>(i)));
        AddBlendedSprite(puff, kWhite, rotations[i], size * shrink[i], opacity * (1.0f - f), 1.0f,
                         reference);
    }
}

// Makes one step's move: wind is a factor on the wind vector, blown a distance along mDirection
// and rise a height. MoveToPoint comes last so that it gets the finished position.
void VHE2DBlownSmoke::Blow(const float wind, const float blown, const float rise)
{
    MoveBy(mPosition, Scaled(Wind(), wind));
    MoveBy(mPosition, Scaled(mDirection, blown));
    mPosition.z += rise;
    MoveToPoint(mPosition);
}

// VHE2DWinterBreath.

GE3DPoint VHE2DWinterBreath::GetMouthPoint(const VHUnit* const unit, unsigned long,
                                           const GETransformation& transformation)
{
    // A missing unit or class gives -1, which matches no case below and keeps the default offsets.
    const int64_t type =
        unit != nullptr && unit->GetUnitClass() != nullptr ? unit->GetUnitClass()->mUnitType : -1;
    float forward = 0.4f;
    float up = 0.405f;
    if (type == 11) {
        forward = 0.465f;
        up = 0.385f;
    } else if (type == 12) {
        forward = 0.872f;
        up = 0.465f;
    } else if (type == 137 || type == 139) {
        forward = 0.272f;
        up = 0.235f;
    }
    GE3DPoint mouth;
    // The offsets are in the model's own space, y forward and z up, and the caller's
    // transformation takes them to the world.
    transformation.Apply(GE3DPoint(0.0f, forward, up), mouth);
    return mouth;
}

VHE2DWinterBreath::VHE2DWinterBreath(VHUnit* const unit, VHGraphicEffect* const graphicEffect)
    : VHE2DBlownSmoke(graphicEffect, kEffectType)
{
    const VHGraphicEffect& e = *graphicEffect;
    const VHComplexUnit& complex = *unit->GetComplexUnit();
    GETransformation t = complex.mPhysicalModel.mTransformation;
    // A negative duration is raised to 0 first; cast directly to an unsigned type it would become
    // a huge lifetime.
    mLifetime = static_cast<uint64_t>(std::max<int64_t>(e.mDuration, 0));
    mSpeed = e.mParams[0];
    mSlowdownTime = e.mParams[1];
    mOpacity = e.mParams[2];
    // t is a copy, so scaling it leaves the unit's own transformation as it was.
    VHTagPointList::Scale(t, complex.mPhysicalModel.mScale);
    const VHGraphicObject* const object = complex.GetGraphicObject();
    // An animation outside the slot range falls back to slot 0, so GetTagPoints gets a valid
    // index.
    const unsigned long slot =
        complex.mAnimation > 0 && complex.mAnimation < static_cast<int64_t>(kVHGraphicSlotCount)
            ? static_cast<unsigned long>(complex.mAnimation)
            : 0;
    const VHTagPointList* const mouths =
        object != nullptr ? object->GetTagPoints(slot, kMouthTagPointKind) : nullptr;
    GE3DPoint mouth;
    if (mouths != nullptr && !mouths->IsEmpty()) {
        mouths->Get(0)->GetPoint(complex.mPhysicalModel.mFrame, t, mouth);
    } else {
        // Without a mouth the breath ends at its first step.
        mLifetime = 0;
        mOpacity = 0.0f;
        mSpeed = 0.0f;
        mSlowdownTime = 0.0f;
        mouth = GetMouthPoint(unit, 0, t);
    }
    // Breath of a moving unit lives shorter but is blown a little harder: a lifetime of 2000
    // becomes 1100. The zeros set for a missing mouth stay 0 here.
    if (complex.GetCurrentSpeed() != 0.0f) {
        mLifetime = static_cast<uint64_t>(std::nearbyint(static_cast<double>(mLifetime) * 0.55));
        mSpeed *= 1.05f;
        mSlowdownTime *= 1.15f;
    }
    GEVector direction;
    // Forward and down in equal parts in the model's space. The transformed vector does not have
    // length 1, hence the call to Direction.
    t.Apply(GEVector(0.0f, 1.0f, -1.0f), direction);
    mDirection = Direction(direction);
    mPosition = mouth;
    MoveToPoint(mPosition);
    mRadius = e.mHeight;
    mAge = 0.0f;
    mRotation = GetRandom() * kTwoPi;
}

VHE2DWinterBreath::VHE2DWinterBreath() : VHE2DBlownSmoke(kEffectType) {}

ESResult VHE2DWinterBreath::Step()
{
    const float ms = VHEffectTickMs();
    mAge += ms;
    if (!(mAge <= static_cast<float>(mLifetime)))
        return kVHEffectFinished;
    // The push fades with the square of the remaining share: at age 250 of a slow-down time of
    // 1000, k is 0.75, and 40 ms at speed 2 move the breath 0.5625 * 40 * 2 / 1000 = 0.045.
    const float k = mSlowdownTime > 0.0f ? std::max(1.0f - mAge / mSlowdownTime, 0.0f) : 0.0f;
    const float m = k * k * ms * mSpeed / 1000.0f;
    Blow(ms * 0.04f, m, 0.0007f * ms * 0.04f);
    return keseOK;
}

ESResult VHE2DWinterBreath::DrawPass6()
{
    if (mGraphicEffect == nullptr)
        return keseOK;
    static const float kShrink[3] = {1.0f, 0.95f, 0.85f};
    DrawPuffs(static_cast<float>(mLifetime), mOpacity, kShrink);
    return keseOK;
}

ESResult VHE2DWinterBreath::Save(const unsigned long major, const unsigned long minor, FSFile& file)
{
    return VHSaveEffectRecord(VHEffect2D::Save(major, minor, file), file, [&](VHRecordWriter& out) {
        WriteVector(out, mDirection);
        out.Float(mAge);
        out.Float(mRotation);
        WritePoint(out, mDrawnPosition);
        out.Float(mDrawnAge);
        // Lifetime, opacity, speed and slow-down time are saved because the constructor may have
        // changed them for a moving unit or a missing mouth, so the effect alone could not restore
        // them.
        out.U32(static_cast<uint32_t>(mLifetime));
        out.Float(mOpacity);
        out.Float(mSpeed);
        out.Float(mSlowdownTime);
        // The rotation is written a second time: the saved form holds it twice.
        out.Float(mRotation);
    });
}

ESResult VHE2DWinterBreath::Load(const unsigned long major, const unsigned long minor, FSFile& file)
{
    return VHLoadEffectRecord(VHEffect2D::Load(major, minor, file), file, [&](VHRecordReader& in) {
        TakeGraphicObject();
        mDirection = ReadVector(in);
        mAge = in.Float();
        mRotation = in.Float();
        mDrawnPosition = ReadPoint(in);
        mDrawnAge = in.Float();
        mLifetime = in.U32();
        mOpacity = in.Float();
        mSpeed = in.Float();
        mSlowdownTime = in.Float();
        // Reads the second copy of the rotation, which replaces the first; skipping it would leave
        // the reader short of the record's end.
        mRotation = in.Float();
    });
}

// VHE2DSmokeMuzzleBlast.

VHE2DSmokeMuzzleBlast::VHE2DSmokeMuzzleBlast(VHUnit* const shooter, VHUnit* const target,
                                             VHGraphicEffect* const graphicEffect)
    : VHE2DBlownSmoke(graphicEffect, kEffectType)
{
    GE3DPoint aim = target != nullptr ? VHUnitReferencePoint(*target, true) : GE3DPoint();
    const VHUnitClass* const shooterClass = shooter != nullptr ? shooter->GetUnitClass() : nullptr;
    // The raised aim tilts the smoke upwards: a target 20 away at the same height gives 20 forward
    // and 15 up, which is 0.8 and 0.6 once normalized. The constructor that takes a point uses it
    // as given.
    if (shooterClass != nullptr && shooterClass->mShootsHigh)
        aim.z += 15.0f;
    Aim(shooter, aim);
}

VHE2DSmokeMuzzleBlast::VHE2DSmokeMuzzleBlast(VHUnit* const shooter, const GE3DPoint& target,
                                             VHGraphicEffect* const graphicEffect)
    : VHE2DBlownSmoke(graphicEffect, kEffectType)
{
    Aim(shooter, target);
}

VHE2DSmokeMuzzleBlast::VHE2DSmokeMuzzleBlast() : VHE2DBlownSmoke(kEffectType) {}

void VHE2DSmokeMuzzleBlast::Aim(VHUnit* const shooter, const GE3DPoint& target)
{
    // The firing point: the current weapon mount turned with its turret (the unit's own place
    // without one).
    GE3DPoint from;
    VHComplexUnit* const complex = shooter != nullptr ? shooter->GetComplexUnit() : nullptr;
    if (complex != nullptr)
        VHWeaponMountPoint(*complex, static_cast<uint64_t>(complex->mShotIndex), from);
    else if (shooter != nullptr)
        shooter->GetPosition(from);
    // If the target lies at the firing point the direction is 0, and the smoke only drifts and
    // rises.
    mDirection = Direction(GEVector(target.x - from.x, target.y - from.y, target.z - from.z));
    mPosition = from;
    MoveToPoint(mPosition);
    mRadius = mGraphicEffect != nullptr ? mGraphicEffect->mHeight : 0.0f;
    mAge = 0.0f;
    mRotation = GetRandom() * kTwoPi;
}

ESResult VHE2DSmokeMuzzleBlast::Step()
{
    const VHGraphicEffect& e = *mGraphicEffect;
    const float ms = VHEffectTickMs();
    mAge += ms;
    if (!(mAge <= static_cast<float>(e.mDuration)))
        return kVHEffectFinished;
    // A slow-down time of 0 would divide by zero: such a blast is not blown at all.
    const float slowdown = e.mParams[1];
    const float k = slowdown > 0.0f ? std::max(1.0f - mAge / slowdown, 0.0f) : 0.0f;
    // The same squared slow-down as the breath's, but read from the effect at each step: with k =
    // 0.75, 50 ms and an mParams[0] of 8 the move is 0.5625 * 0.05 * 8 = 0.225.
    const float m = k * k * (ms / 1000.0f) * e.mParams[0];
    Blow(ms / 10.0f, m, 0.00035f * ms / 10.0f);
    return keseOK;
}

ESResult VHE2DSmokeMuzzleBlast::DrawPass6()
{
    if (mGraphicEffect == nullptr)
        return keseOK;
    static const float kShrink[3] = {1.0f, 0.7f, 0.55f};
    DrawPuffs(static_cast<float>(mGraphicEffect->mDuration), mGraphicEffect->mParams[2], kShrink);
    return keseOK;
}

ESResult VHE2DSmokeMuzzleBlast::Save(const unsigned long major, const unsigned long minor,
                                     FSFile& file)
{
    return VHSaveEffectRecord(VHEffect2D::Save(major, minor, file), file, [&](VHRecordWriter& out) {
        // Lifetime, speed and opacity come from the effect whenever they are needed, so the record
        // holds only what belongs to this one blast.
        WriteVector(out, mDirection);
        out.Float(mAge);
        out.Float(mRotation);
    });
}

ESResult VHE2DSmokeMuzzleBlast::Load(const unsigned long major, const unsigned long minor,
                                     FSFile& file)
{
    return VHLoadEffectRecord(VHEffect2D::Load(major, minor, file), file, [&](VHRecordReader& in) {
        TakeGraphicObject();
        mDirection = ReadVector(in);
        mAge = in.Float();
        mRotation = in.Float();
    });
}
