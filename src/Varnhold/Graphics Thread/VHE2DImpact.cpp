/*
 * Creates, animates, saves and draws sprites that play one graphic object's animation at a point
 * on or near a unit. The factories at the top are registered by effect type; a new effect is then
 * set up, which fixes its point and first frame, and each step advances the frame or ends the
 * effect. Queueing copies the frame and point, and the drawing pass of the plain impact reads
 * those copies. Blood changes only the drawing and the muzzle flash only the set-up, so both share
 * the stepping, sound and record code of the base class.
 */
#include "VHE2DImpact.h"

#include <cmath>

#include "GEModel.h"
#include "GERasterizer.h"
#include "GETexture.h"
#include "SESoundManager.h"
#include "VHAnimationSound.h"
#include "VHComplexUnit.h"
#include "VHEffectManager.h"
#include "VHEffectSupport.h"
#include "VHGraphicEffect.h"
#include "VHGraphicObject.h"
#include "VHLighting.h"
#include "VHModOverridables.h"
#include "VHPreferences.h"
#include "VHRecordPoint.h"
#include "VHRecordStream.h"
#include "VHRenderObjects.h"
#include "VHTagPoint.h"
#include "VHUnit.h"
#include "VHUnitClassUpgrade.h"
#include "VHWorld.h"

namespace {

constexpr float kPi = 3.14159265f;

// The bodies are static members that take the effect as their first argument, so these types have
// to match the body signatures exactly; Get<> is told the type by hand at each call.
typedef ESResult (*SetUpFunction)(VHE2DImpact*);
typedef ESResult (*LoadFunction)(VHE2DImpact*, unsigned long, unsigned long, FSFile&);
typedef ESResult (*SaveFunction)(VHE2DImpact*, unsigned long, unsigned long, FSFile&);
typedef void (*PickFunction)(VHE2DImpact*);
typedef ESResult (*StepFunction)(VHE2DImpact*);

// Each forwarding method asks its slot for the function on every call, so whatever the slot holds
// at that moment is what runs.
VHModOverridable* const sSetUpSlot =
    gVHModOverridables.Add("VHE2DImpact::SetUp", kVHOverridableSimulation, &VHE2DImpact::SetUpBody);
VHModOverridable* const sLoadSlot =
    gVHModOverridables.Add("VHE2DImpact::Load", kVHOverridableSimulation, &VHE2DImpact::LoadBody);
VHModOverridable* const sSaveSlot =
    gVHModOverridables.Add("VHE2DImpact::Save", kVHOverridableSimulation, &VHE2DImpact::SaveBody);
VHModOverridable* const sPickSlot = gVHModOverridables.Add(
    "VHE2DImpact::PickTagPoint", kVHOverridableSimulation, &VHE2DImpact::PickTagPointBody);
VHModOverridable* const sStepSlot =
    gVHModOverridables.Add("VHE2DImpact::Step", kVHOverridableSimulation, &VHE2DImpact::StepBody);

VHGraphicObject* UnitGraphicObject(const VHComplexUnit& unit)
{
    return unit.GetGraphicObject();
}

// The animation number is signed and may lie outside the slot table. Such values, -1 for example,
// fall back to slot 0, so the result can index mWeaponMounts directly.
unsigned long AnimationSlot(const VHComplexUnit& unit)
{
    return unit.mAnimation >= 0 && unit.mAnimation < static_cast<int64_t>(kVHGraphicSlotCount)
               ? static_cast<unsigned long>(unit.mAnimation)
               : 0;
}

VHEffect* MakeImpact(VHUnit* unit, VHGraphicEffect* effect, bool, long, long, long&)
{
    return new VHE2DImpact(unit, effect, VHE2DImpact::kEffectType);
}
VHEffect* MakePlacedImpact(GE3DPoint& point, VHGraphicEffect* effect)
{
    return new VHE2DImpact(point, effect, VHE2DImpact::kEffectType);
}
VHEffect* MakeSavedImpact()
{
    return new VHE2DImpact(VHE2DImpact::kEffectType);
}
VHEffect* MakeBlood(VHUnit* unit, VHGraphicEffect* effect, bool, long, long, long&)
{
    return new VHE2DImpactBlood(unit, effect);
}
VHEffect* MakeSavedBlood()
{
    return new VHE2DImpactBlood();
}
// A muzzle flash needs a complex unit, since only that has weapon mounts. Without one the caller
// gets null and the reason in result; the other factories leave result untouched.
VHEffect* MakeMuzzleFlash(VHUnit* unit, VHGraphicEffect* effect, bool, long, long, long& result)
{
    if (unit == nullptr || unit->GetComplexUnit() == nullptr) {
        result = kVHEffectNotQueued;
        return nullptr;
    }
    return new VHE2DMuzzleFlash(unit, effect);
}
VHEffect* MakeSavedMuzzleFlash()
{
    return new VHE2DMuzzleFlash();
}

} // namespace

// Only the plain impact can be placed at a bare point; blood and muzzle flash are created from a
// unit or from a saved record. A new type needs an entry in the saved classes as well as in the
// unit classes.
void VHRegisterImpactClasses()
{
    gUnitEffectClasses.RegisterOwn(VHE2DImpact::kEffectType, &MakeImpact);
    gPlacedEffectClasses.RegisterOwn(VHE2DImpact::kEffectType, &MakePlacedImpact);
    gSavedEffectClasses.RegisterOwn(VHE2DImpact::kEffectType, &MakeSavedImpact);
    gUnitEffectClasses.RegisterOwn(VHE2DImpactBlood::kEffectType, &MakeBlood);
    gSavedEffectClasses.RegisterOwn(VHE2DImpactBlood::kEffectType, &MakeSavedBlood);
    gUnitEffectClasses.RegisterOwn(VHE2DMuzzleFlash::kEffectType, &MakeMuzzleFlash);
    gSavedEffectClasses.RegisterOwn(VHE2DMuzzleFlash::kEffectType, &MakeSavedMuzzleFlash);
}

bool VHWeaponMountPoint(VHComplexUnit& unit, const uint64_t mountIndex, GE3DPoint& point)
{
    // A copy, because it is scaled below and the unit's own transformation must stay as it is.
    GETransformation t = unit.mPhysicalModel.mTransformation;
    // Written before any check, so the caller has a usable point even when the function returns
    // false.
    point = t.GetPosition();
    VHGraphicObject* const object = UnitGraphicObject(unit);
    const VHTagPointList* const mounts =
        object != nullptr ? object->mWeaponMounts[AnimationSlot(unit)] : nullptr;
    // An empty mount list or an index outside it would be read past its end: the unit's own
    // place serves instead.
    if (mounts == nullptr || mountIndex >= mounts->GetCount())
        return false;
    VHTagPointList::Scale(t, unit.mPhysicalModel.mScale);
    const VHTagPoint& mount = *mounts->Get(static_cast<unsigned long>(mountIndex));
    const unsigned long frame = unit.mPhysicalModel.mFrame;
    // Without turret parts the mount moves with the body alone, and the unit's transformation is
    // enough.
    if (object->mTurretParts.empty()) {
        mount.GetPoint(frame, t, point);
        return true;
    }
    GETransformation turret;
    unsigned long index = 0;
    // The index means something only once the part has been found, and the angle array may be
    // absent or shorter than the part list. If any test fails, the turret transformation stays as
    // constructed and the mount is still used.
    if (object->FindTurretPart(mount.GetModel(), index) == keseOK &&
        unit.mTurretAngles != nullptr && index < unit.mNumTurretAngles)
        turret.SetOrientationYPR(unit.mTurretAngles[index], 0.0f, 0.0f);
    mount.GetPoint(frame, t, turret, point);
    return true;
}

// VHE2DImpact.

VHE2DImpact::VHE2DImpact(VHUnit* const unit, VHGraphicEffect* const graphicEffect, const long type)
    : VHEffect2D(unit, graphicEffect, type, false, nullptr)
{}

// There is no unit here, so set-up picks no tag point and the point given stays the place of the
// effect.
VHE2DImpact::VHE2DImpact(const GE3DPoint& point, VHGraphicEffect* const graphicEffect,
                         const long type)
    : VHEffect2D(nullptr, graphicEffect, type, false, nullptr), mImpactPoint(point)
{}

VHE2DImpact::VHE2DImpact(const long type) : VHEffect2D(type, nullptr) {}

// The sound is stopped and the graphic object given back here, so an effect may be deleted at any
// stage of its animation.
VHE2DImpact::~VHE2DImpact()
{
    StopSound();
    VHDropGraphicObject(mGraphicObject);
}

void VHE2DImpact::StopSound()
{
    VHStopHeldSound(mSound);
}

void VHE2DImpact::ReleaseSound()
{
    VHReleaseHeldSound(mSound);
}

void VHE2DImpact::SetSound(SESMInstanceNode* const sound)
{
    VHSetHeldSound(mSound, sound);
}

ESResult VHE2DImpact::SetUp()
{
    return sSetUpSlot->Get<SetUpFunction>()(this);
}

ESResult VHE2DImpact::Load(const unsigned long major, const unsigned long minor, FSFile& file)
{
    return sLoadSlot->Get<LoadFunction>()(this, major, minor, file);
}

ESResult VHE2DImpact::Save(const unsigned long major, const unsigned long minor, FSFile& file)
{
    return sSaveSlot->Get<SaveFunction>()(this, major, minor, file);
}

// Set-up and stepping both pick through this method rather than calling the body, so a subclass
// override or a replaced slot applies to both.
void VHE2DImpact::PickTagPoint()
{
    sPickSlot->Get<PickFunction>()(this);
}

ESResult VHE2DImpact::Step()
{
    return sStepSlot->Get<StepFunction>()(this);
}

// Every early return leaves mImpactPoint as it was, so a unit without impact tag points keeps the
// previous point.
void VHE2DImpact::PickTagPointBody(VHE2DImpact* const impact)
{
    VHComplexUnit* const unit =
        impact->mUnit != nullptr ? impact->mUnit->GetComplexUnit() : nullptr;
    if (unit == nullptr)
        return;
    GETransformation t = unit->mPhysicalModel.mTransformation;
    VHGraphicObject* const object = UnitGraphicObject(*unit);
    const VHTagPointList* const tags =
        object != nullptr ? object->GetTagPoints(AnimationSlot(*unit), kImpactTagPointKind)
                          : nullptr;
    if (tags == nullptr || tags->IsEmpty())
        return;
    const float r = GetRandom();
    VHTagPointList::Scale(t, unit->mPhysicalModel.mScale);
    const unsigned long count = tags->GetCount();
    // The product is rounded to the nearest index. With 4 points, 0.4 gives 1.6 and picks index 2,
    // while 0.9 gives 3.6 and rounds to 4, one past the end, which the next check brings back to
    // 3.
    unsigned long index = static_cast<unsigned long>(std::nearbyint(r * static_cast<float>(count)));
    if (index >= count)
        index = count - 1;
    tags->Get(index)->GetPoint(unit->mPhysicalModel.mFrame, t, impact->mImpactPoint);
}

// Shared by both set-ups and run after the impact point is known, since it copies that point to
// the effect's position. The old graphic object is dropped before the pointer is overwritten, so
// set-up may be repeated.
void VHE2DImpact::StartAnimation()
{
    VHDropGraphicObject(mGraphicObject);
    mGraphicObject = VHTakeGraphicObject(*this);
    // A zero timer together with the first frame is how StepBody recognises the first step.
    mFrameTimer = 0.0f;
    mFrame = mGraphicObject != nullptr ? static_cast<uint64_t>(mGraphicObject->mFirstFrame[0]) : 0;
    mDrawnFrame = 0;
    mPosition = mImpactPoint;
    MoveToPoint(mImpactPoint);
    mRadius = mGraphicEffect != nullptr ? mGraphicEffect->mHeight : 0.0f;
}

ESResult VHE2DImpact::SetUpBody(VHE2DImpact* const impact)
{
    if (impact->mUnit != nullptr)
        impact->PickTagPoint();
    impact->StartAnimation();
    return keseOK;
}

// mFlag1 makes the animation loop; without it the effect ends after the last frame. mFlag2 adds
// the end by unit death or elapsed time, and a new impact point on each loop. The graphic effect
// is dereferenced unchecked, so it must be set before stepping.
ESResult VHE2DImpact::StepBody(VHE2DImpact* const impact)
{
    const VHGraphicEffect& effect = *impact->mGraphicEffect;
    const float tick = VHEffectTickMs();
    if (effect.mFlag2) {
        // A placed impact has no unit to die, so only its duration can end it here.
        if (impact->mUnit != nullptr && impact->mUnit->GetHitPoints() < 1)
            return kVHEffectFinished;
        // The two factors of 1000 cancel, leaving tick divided by duration: a 50 ms tick with a
        // duration of 2000 adds 0.025, so the effect lasts about 40 steps. A duration of 0 gives
        // infinity and ends it at the first positive tick.
        impact->mProgress += tick / 1000.0f * 1000.0f / static_cast<float>(effect.mDuration);
        if (impact->mProgress > 1.0f)
            return kVHEffectFinished;
    }
    const VHGraphicObject* const object = impact->mGraphicObject;
    const int64_t firstFrame = object != nullptr ? object->mFirstFrame[0] : 0;
    // Taken before the frame advances. It makes the first step count as a change, so the sound of
    // the first frame is not missed when the tick is too short to leave that frame.
    const bool firstStep =
        impact->mFrameTimer == 0.0f && static_cast<int64_t>(impact->mFrame) == firstFrame;
    // Timer and frame are advanced in local copies and stored only after the end checks, so an
    // effect that finishes here keeps its last valid frame.
    float timer = impact->mFrameTimer;
    int64_t frame = static_cast<int64_t>(impact->mFrame);
    if (object != nullptr) {
        frame = VHAdvanceFrame(*object, timer, frame, tick);
        if (frame > object->mLastFrame[0]) {
            if (!effect.mFlag1)
                return kVHEffectFinished;
            if (effect.mFlag2)
                impact->PickTagPoint();
            // Looping restarts at the first frame however far the advance overshot: with frames 10
            // to 19, both 20 and 21 become 10.
            frame = firstFrame;
        }
    }
    const bool changed = frame != static_cast<int64_t>(impact->mFrame) || firstStep;
    impact->mFrame = static_cast<uint64_t>(frame);
    impact->mFrameTimer = timer;
    if (impact->mGraphicObject != nullptr)
        VHHoldAnimationSound(impact->mSound,
                             PlayAnimationSound(impact->mPosition, impact->mGraphicObject, 0,
                                                impact->mSound, static_cast<unsigned long>(frame),
                                                changed));
    return keseOK;
}

ESResult VHE2DImpact::Queue(VHEffectQueue* const queues)
{
    const ESResult base = VHEffect2D::Queue(queues);
    if (base != keseOK)
        return base;
    // These copies hold what was queued, so a step that comes before the drawing does not alter
    // it.
    mDrawnFrame = mFrame;
    mDrawnPosition = mImpactPoint;
    // The queue is keyed by texture, which puts effects with the same texture next to each other.
    queues[4][VHEffectTexture(mGraphicObject)].push_back(this);
    return keseOK;
}

// Callers must have checked the rasterizer, mModel and mGraphicEffect, as none is tested here.
// Texture, placement and scale are all set anew on the model for each draw.
ESResult VHE2DImpact::DrawPlane(const GE3DPoint& at, const bool randomRoll)
{
    GERasterizer* const rasterizer = gRasterizer;
    GEModel* const plane = mModel;
    const unsigned long screen = gScreenIndex;
    GETexture* const texture = VHEffectTexture(mGraphicObject);
    if (texture != nullptr)
        texture->SetFrame(static_cast<unsigned long>(mDrawnFrame));
    if (plane->GetMaterialCount() > 0)
        plane->GetMaterial(0)->SetTexture(texture, screen);
    // The roll is drawn again on every call, between 0 and half a turn, so such a sprite changes
    // its angle with each draw. Otherwise the camera's whole transformation is copied to face the
    // sprite to the viewer.
    if (randomRoll) {
        plane->mPlacementTransformation.MakeIdentity();
        plane->mPlacementTransformation.SetOrientationYPR(0.0f, 0.0f,
                                                          GetEffectRandomFloat(0.0f, kPi));
    } else {
        plane->mPlacementTransformation =
            gWorld != nullptr ? gWorld->mCameraTransformation : GETransformation();
    }
    // The position comes after the orientation because both branches above replace the entire
    // transformation; the transforms are prepared last, once place and scale are final.
    plane->mPlacementTransformation.SetPosition(at);
    plane->mScale = mGraphicEffect->mHeight;
    plane->PrepareTransforms();
    return rasterizer->Draw(plane, screen, 1.0f, gOrthographicView);
}

ESResult VHE2DImpact::DrawPass6()
{
    GERasterizer* const rasterizer = gRasterizer;
    if (rasterizer == nullptr || mModel == nullptr || mGraphicEffect == nullptr)
        return keseOK;
    const unsigned long screen = gScreenIndex;
    const unsigned long fog = VHBeginEffectDraw(*rasterizer, mGraphicObject, true);
    SetWhiteLighting();
    // The distance fading goes into the ambient colour as a grey level. Where the fog value is 1,
    // the rasterizer's own fog is switched to 0 so the sprite is not fogged twice.
    const float f = GetEffectFogFactor(mDrawnPosition, fog);
    if (fog == 1)
        rasterizer->SetFog(0, screen);
    rasterizer->SetAmbientColor(GEColor{f, f, f}, screen);
    const ESResult result = DrawPlane(mDrawnPosition, mGraphicEffect->mIntParam1 != 0);
    // Put back before returning, whether or not the draw succeeded, so later drawing finds the fog
    // it had.
    rasterizer->SetFog(fog, screen);
    return result;
}

// Field order and widths must match LoadBody exactly. The drawn copies are not written, as
// queueing sets them again.
ESResult VHE2DImpact::SaveBody(VHE2DImpact* const impact, const unsigned long major,
                               const unsigned long minor, FSFile& file)
{
    // The qualified call skips virtual dispatch; a plain Save call would come back through the
    // slot to this body without end.
    const ESResult base = impact->VHEffect2D::Save(major, minor, file);
    if (base != keseOK)
        return base;
    VHRecordWriter out(file);
    WritePoint(out, impact->mImpactPoint);
    out.Float(impact->mFrameTimer);
    out.U32(impact->mFrame);
    out.Float(impact->mProgress);
    return out.Result();
}

ESResult VHE2DImpact::LoadBody(VHE2DImpact* const impact, const unsigned long major,
                               const unsigned long minor, FSFile& file)
{
    const ESResult base = impact->VHEffect2D::Load(major, minor, file);
    if (base != keseOK)
        return base;
    // The record does not hold the graphic object, so it is taken afresh from the effect as the
    // base load left it. Set-up is not needed for this, and calling it would reset the frame and
    // timer read below.
    VHDropGraphicObject(impact->mGraphicObject);
    impact->mGraphicObject = VHTakeGraphicObject(*impact);
    VHRecordReader in(file);
    impact->mImpactPoint = ReadPoint(in);
    impact->mFrameTimer = in.Float();
    impact->mFrame = in.U32();
    impact->mProgress = in.Float();
    return in.Result();
}

// VHE2DImpactBlood.

VHE2DImpactBlood::VHE2DImpactBlood(VHUnit* const unit, VHGraphicEffect* const graphicEffect)
    : VHE2DImpact(unit, graphicEffect, kEffectType)
{}

VHE2DImpactBlood::VHE2DImpactBlood() : VHE2DImpact(kEffectType) {}

ESResult VHE2DImpactBlood::DrawPass6()
{
    GERasterizer* const rasterizer = gRasterizer;
    // A missing setting counts as blood switched off.
    if (gDrawBlood == nullptr || !*gDrawBlood || rasterizer == nullptr || mModel == nullptr ||
        mGraphicEffect == nullptr)
        return keseOK;
    VHBeginEffectDraw(*rasterizer, mGraphicObject, false);
    SetUnitLighting();
    const bool tinted = mModel->GetMaterialCount() > 0;
    if (tinted)
        mModel->SetMaterialColor(0, 0.8f, 0.0f, 0.0f);
    const ESResult result = DrawPlane(mImpactPoint, false);
    // The tint is set on the model's material, so it is returned to white after the draw, even a
    // failed one; otherwise whatever uses this model next would be red.
    if (tinted)
        mModel->SetMaterialColor(0, 1.0f, 1.0f, 1.0f);
    return result;
}

// VHE2DMuzzleFlash.

VHE2DMuzzleFlash::VHE2DMuzzleFlash(VHUnit* const unit, VHGraphicEffect* const graphicEffect)
    : VHE2DImpact(unit, graphicEffect, kEffectType)
{}

VHE2DMuzzleFlash::VHE2DMuzzleFlash() : VHE2DImpact(kEffectType) {}

// Replaces the base set-up entirely, so neither the SetUp slot nor the random tag point takes
// part.
ESResult VHE2DMuzzleFlash::SetUp()
{
    // The result can be ignored because the point already holds the unit's own place when there is
    // no mount. A negative shot index becomes a huge unsigned one and takes the same way out.
    if (VHComplexUnit* const unit = mUnit != nullptr ? mUnit->GetComplexUnit() : nullptr)
        VHWeaponMountPoint(*unit, static_cast<uint64_t>(unit->mShotIndex), mImpactPoint);
    StartAnimation();
    return keseOK;
}
