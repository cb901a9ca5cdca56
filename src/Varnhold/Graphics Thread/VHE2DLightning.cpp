/*
 * Creates, animates, draws and saves two kinds of sprite effect. Factory functions are registered
 * once per way of creation, so either class can be built from units, from a point or for a saved
 * record. SetUp takes the graphic object and resets the animation, Step advances the frame and
 * ends the effect, and Queue copies the state to be drawn before adding the effect to the list of
 * its texture. DrawPass6 of both classes ends in one shared routine that draws a plane turned to
 * the camera.
 */
#include "VHE2DLightning.h"

#include <cmath>

#include "GEModel.h"
#include "GERasterizer.h"
#include "GETexture.h"
#include "SESoundManager.h"
#include "VHAnimationSound.h"
#include "VHComplexUnit.h"
#include "VHE2DImpact.h"
#include "VHEffectManager.h"
#include "VHEffectRecord.h"
#include "VHEffectSupport.h"
#include "VHGraphicEffect.h"
#include "VHGraphicObject.h"
#include "VHLighting.h"
#include "VHRecordPoint.h"
#include "VHRecordStream.h"
#include "VHRenderObjects.h"
#include "VHTagPoint.h"
#include "VHUnit.h"
#include "VHUnitClassUpgrade.h"
#include "VHWorld.h"

namespace {

VHEffect* MakeLightning(VHUnit* unit, VHGraphicEffect* effect, bool, long, long, long&)
{
    return new VHE2DLightning(unit, effect);
}
VHEffect* MakePlacedLightning(GE3DPoint& point, VHGraphicEffect* effect)
{
    return new VHE2DLightning(point, effect);
}
VHEffect* MakeSavedLightning()
{
    return new VHE2DLightning();
}
VHEffect* MakeProjectileBetween(VHUnit* from, VHUnit* to, VHGraphicEffect* effect, long& result)
{
    // Both ends need a complex unit, since the start and the target are worked out from its model.
    // A refusal is told through result as well as by the null return; on success result is left as
    // it was.
    if (from == nullptr || to == nullptr || from->GetComplexUnit() == nullptr ||
        to->GetComplexUnit() == nullptr) {
        result = kVHEffectNotQueued;
        return nullptr;
    }
    return new VHE2DLinearProjectile(from, to, effect);
}
VHEffect* MakeProjectileAt(VHUnit* from, GE3DPoint& point, VHGraphicEffect* effect, long,
                           long& result)
{
    // The target is a plain point here, so the shooter alone is checked.
    if (from == nullptr || from->GetComplexUnit() == nullptr) {
        result = kVHEffectNotQueued;
        return nullptr;
    }
    return new VHE2DLinearProjectile(from, point, effect);
}
VHEffect* MakeSavedProjectile()
{
    return new VHE2DLinearProjectile();
}

// The additive plane of the current screen at a place, facing the camera, scaled; the fog
// weight applied by hand.
ESResult DrawFacingPlane(GEModel* const plane, const VHGraphicEffect& effect,
                         const VHGraphicObject* object, const GE3DPoint& at, const bool setFrame,
                         const uint64_t frame)
{
    GERasterizer* const rasterizer = gRasterizer;
    const unsigned long screen = gScreenIndex;
    // The fog value returned here is needed three times: for the fog factor, for the test below
    // and to set the fog back at the end.
    const unsigned long fog = VHBeginEffectDraw(*rasterizer, object, true);
    SetWhiteLighting();
    GETexture* const texture = VHEffectTexture(object);
    if (texture != nullptr && setFrame)
        texture->SetFrame(static_cast<unsigned long>(frame));
    if (plane->GetMaterialCount() > 0)
        plane->GetMaterial(0)->SetTexture(texture, screen);
    const float f = GetEffectFogFactor(at, fog);
    // The fog factor goes into the ambient colour below, so fog mode 1 is switched off for the
    // draw; left on, it would be applied on top of that.
    if (fog == 1)
        rasterizer->SetFog(0, screen);
    rasterizer->SetAmbientColor(GEColor{f, f, f}, screen);
    // Copying the camera's transformation gives the plane the camera's orientation. The copy
    // brings the camera's position too, so SetPosition has to come after it.
    plane->mPlacementTransformation =
        gWorld != nullptr ? gWorld->mCameraTransformation : GETransformation();
    plane->mPlacementTransformation.SetPosition(at);
    plane->mScale = effect.mHeight;
    plane->PrepareTransforms();
    const ESResult result = rasterizer->Draw(plane, screen, 1.0f, gOrthographicView);
    // The draw result is held in a local so that the fog is set back whether or not the draw
    // succeeded.
    rasterizer->SetFog(fog, screen);
    return result;
}

} // namespace

// Lightning can begin on a unit or at a placed point, a projectile between two units or from a
// unit to a point. Both also need an entry in the saved table, whose factories use the default
// constructors and leave the fields to Load.
void VHRegisterLightningClasses()
{
    gUnitEffectClasses.RegisterOwn(VHE2DLightning::kEffectType, &MakeLightning);
    gPlacedEffectClasses.RegisterOwn(VHE2DLightning::kEffectType, &MakePlacedLightning);
    gSavedEffectClasses.RegisterOwn(VHE2DLightning::kEffectType, &MakeSavedLightning);
    gBetweenUnitsEffectClasses.RegisterOwn(VHE2DLinearProjectile::kEffectType,
                                           &MakeProjectileBetween);
    gPointEffectClasses.RegisterOwn(VHE2DLinearProjectile::kEffectType, &MakeProjectileAt);
    gSavedEffectClasses.RegisterOwn(VHE2DLinearProjectile::kEffectType, &MakeSavedProjectile);
}

// Without a complex unit there is no model transformation to use, so the unit's own position is
// returned and scaled has no effect.
GE3DPoint VHUnitReferencePoint(VHUnit& unit, const bool scaled)
{
    GE3DPoint point;
    VHComplexUnit* const complex = unit.GetComplexUnit();
    if (complex == nullptr) {
        unit.GetPosition(point);
        return point;
    }
    // The transformation is a copy, so scaling it leaves the unit's model untouched.
    GETransformation t = complex->mPhysicalModel.mTransformation;
    if (scaled)
        VHTagPointList::Scale(t, complex->mPhysicalModel.mScale);
    const VHGraphicObject* const object = complex->GetGraphicObject();
    t.Apply(object != nullptr ? object->mAttackPoint : GE3DPoint(), point);
    return point;
}

// VHE2DLightning.

VHE2DLightning::VHE2DLightning(VHUnit* const unit, VHGraphicEffect* const graphicEffect)
    : VHEffect2D(unit, graphicEffect, kEffectType, false, nullptr)
{}

// The base gets no unit, and that is how SetUp knows to start from mPosition instead of a unit's
// attack point.
VHE2DLightning::VHE2DLightning(const GE3DPoint& point, VHGraphicEffect* const graphicEffect)
    : VHEffect2D(nullptr, graphicEffect, kEffectType, false, nullptr)
{
    mPosition = point;
    MoveToPoint(point);
}

VHE2DLightning::VHE2DLightning() : VHEffect2D(kEffectType, nullptr) {}

VHE2DLightning::~VHE2DLightning()
{
    StopSound();
    VHDropGraphicObject(mGraphicObject);
}

void VHE2DLightning::StopSound()
{
    VHStopHeldSound(mSound);
}

void VHE2DLightning::ReleaseSound()
{
    VHReleaseHeldSound(mSound);
}

void VHE2DLightning::SetSound(SESMInstanceNode* const sound)
{
    VHSetHeldSound(mSound, sound);
}

// Turns the starting place into the centre of the sprite. For a bolt at a point mPosition is both
// read and written, so each call adds another half height.
ESResult VHE2DLightning::SetUp()
{
    VHDropGraphicObject(mGraphicObject);
    mGraphicObject = VHTakeGraphicObject(*this);
    mFrame = mGraphicObject != nullptr ? static_cast<uint64_t>(mGraphicObject->mFirstFrame[0]) : 0;
    mFrameTimer = 0.0f;
    mDrawnFrame = 0;
    GE3DPoint at = mPosition;
    if (mUnit != nullptr) {
        VHComplexUnit* const complex = mUnit->GetComplexUnit();
        if (complex != nullptr) {
            GETransformation t = complex->mPhysicalModel.mTransformation;
            // The scale comes from the unit's upgrade, or is 1 without one, unlike
            // VHUnitReferencePoint, which uses the scale of the physical model.
            const VHUnitClassUpgrade* const upgrade = mUnit->GetUpgrade();
            VHTagPointList::Scale(t, upgrade != nullptr ? upgrade->mScale : 1.0f);
            const VHGraphicObject* const object = complex->GetGraphicObject();
            t.Apply(object != nullptr ? object->mAttackPoint : GE3DPoint(), at);
        } else {
            at = GE3DPoint();
        }
    }
    // The plane is drawn around its position, so it is lifted by half its height: a height of 4
    // raises the centre by 2.
    at.z += mGraphicEffect->mHeight * 0.5f;
    mPosition = at;
    MoveToPoint(at);
    mRadius = mGraphicEffect->mHeight;
    return keseOK;
}

ESResult VHE2DLightning::Step()
{
    if (mGraphicObject == nullptr)
        return kVHEffectFinished;
    // On the first step the frame may not have moved yet, but it still has to count as changed so
    // that a sound tied to the first frame can start.
    const bool firstStep =
        mFrameTimer == 0.0f && static_cast<int64_t>(mFrame) == mGraphicObject->mFirstFrame[0];
    // The timer is advanced in a local and stored further down, so a step that ends the effect
    // leaves both timer and frame as they were.
    float timer = mFrameTimer;
    const int64_t frame =
        VHAdvanceFrame(*mGraphicObject, timer, static_cast<int64_t>(mFrame), VHEffectTickMs());
    // The frame is not wrapped, so the animation runs once: with a last frame of 5, reaching frame
    // 6 ends the bolt.
    if (frame > mGraphicObject->mLastFrame[0])
        return kVHEffectFinished;
    const bool changed = frame != static_cast<int64_t>(mFrame) || firstStep;
    mFrameTimer = timer;
    mFrame = static_cast<uint64_t>(frame);
    VHHoldAnimationSound(mSound, PlayAnimationSound(mPosition, mGraphicObject, 0, mSound,
                                                    static_cast<unsigned long>(frame), changed));
    return keseOK;
}

// When the base refuses, its result is passed on and nothing is added. Otherwise the frame is
// copied, so that the flicker test in DrawPass6 sees the frame that was queued even if Step has
// moved on.
ESResult VHE2DLightning::Queue(VHEffectQueue* const queues)
{
    const ESResult base = VHEffect2D::Queue(queues);
    if (base != keseOK)
        return base;
    mDrawnFrame = mFrame;
    queues[4][VHEffectTexture(mGraphicObject)].push_back(this);
    return keseOK;
}

ESResult VHE2DLightning::DrawPass6()
{
    GERasterizer* const rasterizer = gRasterizer;
    if (rasterizer == nullptr || mModel == nullptr || mGraphicEffect == nullptr)
        return keseOK;
    rasterizer->SetAlphaTestingRefValue(VHEffectAlphaReference(mGraphicObject), gScreenIndex);
    // The bolt flickers: it shows on frames 0 and 2 only.
    if (mDrawnFrame != 0 && mDrawnFrame != 2)
        return keseOK;
    // Passing false leaves the texture's current frame alone, so the 0 after it is unused.
    return DrawFacingPlane(mModel, *mGraphicEffect, mGraphicObject, mPosition, false, 0);
}

// The timer and then the frame follow the base record; Load has to read them in the same order.
ESResult VHE2DLightning::Save(const unsigned long major, const unsigned long minor, FSFile& file)
{
    return VHSaveEffectRecord(VHEffect2D::Save(major, minor, file), file, [&](VHRecordWriter& out) {
        out.Float(mFrameTimer);
        out.U32(mFrame);
    });
}

ESResult VHE2DLightning::Load(const unsigned long major, const unsigned long minor, FSFile& file)
{
    const ESResult base = VHEffect2D::Load(major, minor, file);
    if (base != keseOK)
        return base;
    VHDropGraphicObject(mGraphicObject);
    long loaded = 0;
    mGraphicObject = VHTakeGraphicObject(*this, &loaded);
    // A graphic object that fails to load ends the load before the reader is made, so timer and
    // frame keep their earlier values.
    if (loaded != 0)
        return static_cast<ESResult>(loaded);
    VHRecordReader in(file);
    mFrameTimer = in.Float();
    mFrame = in.U32();
    return in.Result();
}

// VHE2DLinearProjectile.

VHE2DLinearProjectile::VHE2DLinearProjectile(VHUnit* const shooter, VHUnit* const target,
                                             VHGraphicEffect* const graphicEffect)
    : VHEffect2D(nullptr, graphicEffect, kEffectType, false, nullptr)
{
    // StartAt has to run before Launch, because mStart is the origin of the flight and also stands
    // in for a null target, which gives a travel of length 0. The base was given no unit, so the
    // flight does not follow the shooter or the target afterwards.
    const bool mounted = StartAt(shooter);
    Launch(target != nullptr ? VHUnitReferencePoint(*target, mounted) : mStart);
}

VHE2DLinearProjectile::VHE2DLinearProjectile(VHUnit* const shooter, const GE3DPoint& target,
                                             VHGraphicEffect* const graphicEffect)
    : VHEffect2D(nullptr, graphicEffect, kEffectType, false, nullptr)
{
    // The result is ignored: it matters for choosing a unit's scaled or unscaled reference point,
    // and the target here is already a point.
    StartAt(shooter);
    Launch(target);
}

VHE2DLinearProjectile::VHE2DLinearProjectile() : VHEffect2D(kEffectType, nullptr) {}

VHE2DLinearProjectile::~VHE2DLinearProjectile()
{
    VHDropGraphicObject(mGraphicObject);
}

// Fills mStart by falling back in steps: the weapon mount, then the shooter's unscaled reference
// point. Without a complex unit mStart keeps its default value.
bool VHE2DLinearProjectile::StartAt(VHUnit* const shooter)
{
    VHComplexUnit* const complex = shooter != nullptr ? shooter->GetComplexUnit() : nullptr;
    if (complex == nullptr)
        return false;
    // The shot index picks the mount, so the start can differ from one shot to the next.
    if (VHWeaponMountPoint(*complex, static_cast<uint64_t>(complex->mShotIndex), mStart))
        return true;
    mStart = VHUnitReferencePoint(*shooter, false);
    return false;
}

// mTravel is the whole way and not a unit direction, so progress runs from 0 to 1. From (1, 2, 0)
// to (4, 6, 0) it is (3, 4, 0), and half way the sprite stands at (2.5, 4, 0).
void VHE2DLinearProjectile::Launch(const GE3DPoint& end)
{
    mTravel = GEVector(end.x - mStart.x, end.y - mStart.y, end.z - mStart.z);
    mPosition = mStart;
    MoveToPoint(mStart);
}

// The speed is the share of the flight covered per millisecond, so mTravel has to be set by Launch
// first. A duration value of 1000 over a length of 5 gives 0.01 / 5 = 0.002, a flight of 500 ms; a
// larger value flies faster.
ESResult VHE2DLinearProjectile::SetUp()
{
    VHDropGraphicObject(mGraphicObject);
    long loaded = 0;
    mGraphicObject = VHTakeGraphicObject(*this, &loaded);
    mFrameTimer = 0.0f;
    mFrame = mGraphicObject != nullptr ? static_cast<uint64_t>(mGraphicObject->mFirstFrame[0]) : 0;
    mDrawnFrame = 0;
    mRadius = mGraphicEffect->mHeight;
    // A flight of length 0 gets an infinite speed and ends at its first step.
    mSpeed = static_cast<float>(mGraphicEffect->mDuration) * 0.00001f /
             static_cast<float>(mTravel.GetMagnitude());
    return static_cast<ESResult>(loaded);
}

ESResult VHE2DLinearProjectile::Step()
{
    const float tick = VHEffectTickMs();
    mProgress += tick * mSpeed;
    // Progress of exactly 1 still places the sprite on the target. Past that the step ends before
    // moving it, so it does not overshoot.
    if (mProgress > 1.0f)
        return kVHEffectFinished;
    if (mGraphicObject != nullptr) {
        int64_t frame =
            VHAdvanceFrame(*mGraphicObject, mFrameTimer, static_cast<int64_t>(mFrame), tick);
        // With frames 0 to 3 the count is 4 and frame 4 wraps to 0. The check on the count keeps
        // the remainder from dividing by zero.
        const int64_t count = mGraphicObject->mLastFrame[0] - mGraphicObject->mFirstFrame[0] + 1;
        if (count > 0)
            frame %= count;
        mFrame = static_cast<uint64_t>(frame);
    }
    // The place is worked out anew from the start and the progress, so rounding in the position
    // does not add up over the steps.
    mPosition = GE3DPoint(mStart.x + mProgress * mTravel.x, mStart.y + mProgress * mTravel.y,
                          mStart.z + mProgress * mTravel.z);
    MoveToPoint(mPosition);
    return keseOK;
}

// A projectile moves at each step, so its position is copied along with the frame and DrawPass6
// uses the copies. A bolt stays where SetUp put it and copies its frame alone.
ESResult VHE2DLinearProjectile::Queue(VHEffectQueue* const queues)
{
    const ESResult base = VHEffect2D::Queue(queues);
    if (base != keseOK)
        return base;
    mDrawnFrame = mFrame;
    mDrawnPosition = mPosition;
    queues[4][VHEffectTexture(mGraphicObject)].push_back(this);
    return keseOK;
}

ESResult VHE2DLinearProjectile::DrawPass6()
{
    GERasterizer* const rasterizer = gRasterizer;
    if (rasterizer == nullptr || mModel == nullptr || mGraphicEffect == nullptr)
        return keseOK;
    return DrawFacingPlane(mModel, *mGraphicEffect, mGraphicObject, mDrawnPosition, true,
                           mDrawnFrame);
}

ESResult VHE2DLinearProjectile::Save(const unsigned long major, const unsigned long minor,
                                     FSFile& file)
{
    const ESResult base = VHEffect2D::Save(major, minor, file);
    if (base != keseOK)
        return base;
    // The line is saved as the start and the travel vector, not as two end points; Load takes them
    // back in that form.
    const GE3DLine line(mStart, mTravel);
    VHRecordWriter out(file);
    out.Float(mProgress);
    out.Float(mSpeed);
    WriteLine(out, line);
    out.Float(mFrameTimer);
    out.U32(mFrame);
    // The saved form holds the line a second time.
    WriteLine(out, line);
    return out.Result();
}

ESResult VHE2DLinearProjectile::Load(const unsigned long major, const unsigned long minor,
                                     FSFile& file)
{
    return VHLoadEffectRecord(VHEffect2D::Load(major, minor, file), file, [&](VHRecordReader& in) {
        VHDropGraphicObject(mGraphicObject);
        mGraphicObject = VHTakeGraphicObject(*this);
        mProgress = in.Float();
        mSpeed = in.Float();
        // The first copy is read and thrown away, because the reader has to move past it to reach
        // the timer and the frame.
        ReadLine(in);
        mFrameTimer = in.Float();
        mFrame = in.U32();
        // The second copy of the line is the one kept.
        const GE3DLine line = ReadLine(in);
        mStart = line.mStart;
        mTravel = line.mDirection;
    });
}
