/*
 * Emits bursts of linked effects from a moving or unit-bound place. Each Step ages the emitter,
 * finds its place by flying it or by following the unit, and tests whether it has ended. If it
 * goes on, Step registers the place, keeps the sound going there and fires a burst when the timer
 * has run out. The transformation stored by one Step is the starting point of the next, and its
 * orientation can steer the bursts. All times are in milliseconds except the seconds handed to the
 * flight.
 */
#include "VHE3DParticleEmitter.h"

#include <cmath>

#include "GEModel.h"
#include "SESoundManager.h"
#include "VHAnimationSound.h"
#include "VHComplexUnit.h"
#include "VHEffectManager.h"
#include "VHEffectRecord.h"
#include "VHEffectSupport.h"
#include "VHGraphicEffect.h"
#include "VHGraphicObject.h"
#include "VHMap.h"
#include "VHParticleMotion.h"
#include "VHRecordStream.h"
#include "VHTagPoint.h"
#include "VHUnit.h"
#include "VHUnitAction.h"
#include "VHUnitClass.h"
#include "VHWorld.h"

namespace {

// The caller's value becomes the tag point index, which matters only when the emitter sits on a
// complex unit.
VHEffect* MakeUnit(VHUnit* const unit, VHGraphicEffect* const effect, bool, const long value, long,
                   long&)
{
    return new VHE3DParticleEmitter(unit, effect, VHE3DParticleEmitter::kEffectType,
                                    static_cast<unsigned long>(value));
}

VHEffect* MakePlaced(GE3DPoint& point, VHGraphicEffect* const effect)
{
    return new VHE3DParticleEmitter(point, effect, VHE3DParticleEmitter::kEffectType);
}

VHEffect* MakeLine(GE3DLine& line, VHGraphicEffect* const effect)
{
    return new VHE3DParticleEmitter(line, effect, VHE3DParticleEmitter::kEffectType);
}

VHEffect* MakeSaved()
{
    return new VHE3DParticleEmitter(VHE3DParticleEmitter::kEffectType);
}

// The place of a simple unit: the middle of its tiles on the ground (height 0 off the map).
GE3DPoint SimpleUnitPlace(const VHUnit& unit)
{
    const VHUnitClass* const unitClass = unit.GetUnitClass();
    // The unit's tile is the corner of its square, so half the size leads to the middle: tile 10
    // with size 3 gives 11.5.
    const float half =
        unitClass != nullptr ? static_cast<float>(unitClass->mTileSize) / 2.0f : 0.0f;
    GE3DPoint point(static_cast<float>(unit.mTileX) + half, static_cast<float>(unit.mTileY) + half,
                    0.0f);
    VHMap* const map = gWorld != nullptr ? gWorld->GetMap() : nullptr;
    // The tile is tested before the height is read, so a place off the map keeps height 0.
    if (map != nullptr &&
        map->mTerrainMesh.GetTile(static_cast<long>(unit.mTileX), static_cast<long>(unit.mTileY)))
        point.z = map->mTerrainMesh.GetMeshZ(point.x, point.y);
    return point;
}

// A unit without a current action counts as not removed.
bool IsRemoved(const VHComplexUnit& unit)
{
    return unit.mAction != nullptr && unit.mAction->mID == kVHActionRemoved;
}

} // namespace

void VHRegisterParticleEmitterClasses()
{
    const unsigned long type = VHE3DParticleEmitter::kEffectType;
    gUnitEffectClasses.RegisterOwn(type, &MakeUnit);
    gPlacedEffectClasses.RegisterOwn(type, &MakePlaced);
    gLineEffectClasses.RegisterOwn(type, &MakeLine);
    gSavedEffectClasses.RegisterOwn(type, &MakeSaved);
}

VHE3DParticleEmitter::VHE3DParticleEmitter(GE3DPoint& point, VHGraphicEffect* const graphicEffect,
                                           const long type)
    : VHEffect3D(nullptr, graphicEffect, type, false)
{
    mTransformation.SetPosition(point);
    MoveToTransformation(mTransformation);
}

// The line's vector becomes the emitter's own starting velocity, which Move then changes. The
// particles do not inherit it: Burst works out their speed by itself.
VHE3DParticleEmitter::VHE3DParticleEmitter(GE3DLine& line, VHGraphicEffect* const graphicEffect,
                                           const long type)
    : VHEffect3D(nullptr, graphicEffect, type, false), mVelocity(line.mDirection)
{
    mTransformation.SetPosition(line.mStart);
    MoveToTransformation(mTransformation);
}

VHE3DParticleEmitter::VHE3DParticleEmitter(VHUnit* const unit, VHGraphicEffect* const graphicEffect,
                                           const long type, const unsigned long tagPoint)
    : VHEffect3D(unit, graphicEffect, type, false), mTagPoint(tagPoint)
{
    VHComplexUnit* const complex = unit != nullptr ? unit->GetComplexUnit() : nullptr;
    // A simple unit has no physical model, so its place comes from its tiles and the orientation
    // is left alone.
    if (complex == nullptr) {
        if (unit != nullptr)
            mTransformation.SetPosition(SimpleUnitPlace(*unit));
    } else if (graphicEffect == nullptr || !graphicEffect->mFlag1) {
        // An emitter that flies free of its unit takes the orientation too, because Step passes it
        // on to Burst for as long as the unit is there.
        mTransformation = complex->mPhysicalModel.mTransformation;
    } else {
        // Sitting on the unit: the first step finds the tag point; until then the unit's place.
        mTransformation.SetPosition(complex->mPhysicalModel.mTransformation.GetPosition());
    }
    MoveToTransformation(mTransformation);
}

VHE3DParticleEmitter::VHE3DParticleEmitter(const long type) : VHEffect3D(type) {}

VHE3DParticleEmitter::~VHE3DParticleEmitter()
{
    StopSound();
}

void VHE3DParticleEmitter::StopSound()
{
    VHStopHeldSound(mSound);
}

void VHE3DParticleEmitter::ReleaseSound()
{
    VHReleaseHeldSound(mSound);
}

void VHE3DParticleEmitter::SetSound(SESMInstanceNode* const sound)
{
    VHSetHeldSound(mSound, sound);
}

// With the timer at 0, the first Step fires a burst at once.
ESResult VHE3DParticleEmitter::SetUp()
{
    mAge = 0.0f;
    mBurstTimer = 0.0f;
    return keseOK;
}

// Flies the emitter with the same motion code as the particles, starting from the stored
// transformation. mVelocity is updated in place and carries over to the next tick. Leaving the map
// ends the emitter, whereas a colliding particle lives on.
ESResult VHE3DParticleEmitter::Move(const float seconds, GE3DPoint& point)
{
    const VHParticleGround ground =
        mGraphicEffect->mFlag2 ? VHParticleGround::Solid : VHParticleGround::None;
    return VHFlyParticle(*mGraphicEffect, seconds, mVelocity, mTransformation.GetPosition(), ground,
                         point) == VHParticleFlight::OffMap
               ? kVHEffectFinished
               : keseOK;
}

// Needs a complex unit, which Step checks before the call. The unit's own position is filled in
// first, so each early return leaves a usable place: for the unit position kind, without a graphic
// object or a running animation, or without a matching tag point.
ESResult VHE3DParticleEmitter::PlaceOnUnit(GE3DPoint& point, GETransformation& place)
{
    VHComplexUnit& unit = *mUnit->GetComplexUnit();
    place = unit.mPhysicalModel.mTransformation;
    point = place.GetPosition();
    const long kind = static_cast<long>(mGraphicEffect->mTagPointKind);
    VHGraphicObject* const object = unit.GetGraphicObject();
    if (kind == kUnitPositionKind || object == nullptr || unit.mAnimation < 0)
        return keseOK;
    const VHTagPointList* const list =
        object->GetTagPoints(static_cast<unsigned long>(unit.mAnimation), kind);
    // A tag point index past the list's end emits from the unit's own position.
    if (list == nullptr || mTagPoint >= list->GetCount())
        return keseOK;
    // The scale is applied only once a tag point is certain; the fallbacks above keep the unit's
    // plain transformation.
    VHTagPointList::Scale(place, unit.mPhysicalModel.mScale);
    const VHTagPoint& tag = *list->Get(static_cast<unsigned long>(mTagPoint));
    const unsigned long frame = unit.mPhysicalModel.mFrame;
    // Without turret parts the unit's transformation alone places the tag point. Otherwise the
    // part that carries the tag's model adds its own yaw.
    if (object->mTurretParts.empty()) {
        tag.GetPoint(frame, place, point);
        return keseOK;
    }
    GETransformation turret;
    unsigned long index = 0;
    const ESResult found = object->FindTurretPart(tag.GetModel(), index);
    if (found == keseOK && unit.mTurretAngles != nullptr && index < unit.mNumTurretAngles)
        turret.SetOrientationYPR(unit.mTurretAngles[index], 0.0f, 0.0f);
    tag.GetPoint(frame, place, turret, point);
    // When no part matches, the point is still worked out, with the turret unturned. Step passes
    // the result through EndTest and stops only for kVHEffectFinished.
    return found;
}

// Decides whether the emitter ends; otherwise it hands back the result it was given, so an end
// reported by Move stays an end. Without a unit only the duration counts. With mFlag2 the duration
// is ignored: a complex unit's emitter lasts until the unit is removed, a simple unit's until its
// hit points fall below 1. In the remaining cases the duration ends it, or the unit's death if
// mEndsWithUnitOrDuration is set.
ESResult VHE3DParticleEmitter::EndTest(const ESResult result) const
{
    const VHGraphicEffect& effect = *mGraphicEffect;
    // The test is strict, so an age equal to the duration does not end the emitter yet.
    const bool overTime = static_cast<float>(effect.mDuration) < mAge;
    if (mUnit == nullptr)
        return overTime ? kVHEffectFinished : result;
    if (VHComplexUnit* const complex = mUnit->GetComplexUnit()) {
        if (effect.mFlag2)
            return IsRemoved(*complex) ? kVHEffectFinished : result;
    } else if (effect.mFlag2) {
        return mUnit->GetHitPoints() < 1 ? kVHEffectFinished : result;
    }
    if (effect.mEndsWithUnitOrDuration && mUnit->GetHitPoints() < 1)
        return kVHEffectFinished;
    return overTime ? kVHEffectFinished : result;
}

// Makes mIntParam3 particles around the point and restarts the timer. A count of 0 makes none, yet
// the timer still restarts.
ESResult VHE3DParticleEmitter::Burst(const GE3DPoint& p, const GETransformation& place)
{
    const VHGraphicEffect& effect = *mGraphicEffect;
    VHGraphicEffect* const particles = effect.mLinkedEffects[0];
    VHEffectManager* const manager = VHGetEffectManager();
    ESResult result = keseOK;
    const float spread = effect.mEmitPositionSpread;
    for (int64_t i = 0; i < effect.mIntParam3; ++i) {
        GE3DPoint start;
        // Subtracting from 0.5 spreads the start to both sides of the point: with a spread of 2, a
        // random number of 0.25 shifts it by 0.5 and 0.75 by -0.5. Pitch, yaw, speed and the timer
        // vary in the same way.
        start.x = p.x + (0.5f - GetRandom()) * spread;
        start.y = p.y + (0.5f - GetRandom()) * spread;
        start.z = p.z;
        // A flat emitter keeps all starts at the point's height, so they scatter over a level
        // square.
        if (!effect.mIsEmitFlat)
            start.z += (0.5f - GetRandom()) * spread;
        const float pitch = effect.mParams[0] + (0.5f - GetRandom()) * effect.mParams[1];
        const float yaw = effect.mParams[2] + (0.5f - GetRandom()) * effect.mParams[3];
        const float speed = effect.mParams[4] + (0.5f - GetRandom()) * effect.mParams[5];
        GETransformation turned = place;
        turned.Revolve(yaw, pitch, 0.0f);
        // The third column of the turned matrix is its local z axis, so the particle flies along
        // that axis with the given speed. With no pitch or yaw it leaves along the z axis of
        // `place`.
        GE3DLine line(start, GEVector(speed * turned.m[0][2], speed * turned.m[1][2],
                                      speed * turned.m[2][2]));
        if (manager != nullptr)
            result = manager->CreateLineEffect(line, particles, nullptr);
    }
    // The next interval varies around mIntParam1: 200 with a variation of 100 and a random number
    // of 0.25 gives 200 + 25 = 225 ms. The timer is set anew, not added to, and Step calls Burst
    // at most once, so an interval shorter than a tick still gives one burst a tick.
    mBurstTimer = static_cast<float>(effect.mIntParam1) +
                  (0.5f - GetRandom()) * static_cast<float>(effect.mIntParam2);
    return result;
}

ESResult VHE3DParticleEmitter::Step()
{
    const float tick = VHEffectTickMs();
    const float seconds = tick / 1000.0f;
    mAge += tick;
    GE3DPoint point;
    GETransformation place;
    ESResult result = keseOK;
    VHComplexUnit* const complex = mUnit != nullptr ? mUnit->GetComplexUnit() : nullptr;
    const bool onUnit = mGraphicEffect->mFlag1;
    if (complex != nullptr && onUnit) {
        result = PlaceOnUnit(point, place);
    } else if (complex != nullptr) {
        result = Move(seconds, point);
        place = mTransformation;
    } else if (mUnit != nullptr && onUnit) {
        // On a simple unit the emitter stays where it was placed; the unit's position is not read
        // again.
        point = mTransformation.GetPosition();
    } else {
        result = Move(seconds, point);
    }
    // The test comes before the place is registered, so an emitter that ends neither moves, sounds
    // nor bursts in this tick.
    result = EndTest(result);
    if (result == kVHEffectFinished) {
        mFirstStep = false;
        return kVHEffectFinished;
    }
    // `place` may still hold the unit's position, so the point found above replaces it and only
    // the orientation is kept.
    place.SetPosition(point);
    mTransformation = place;
    MoveToTransformation(place);
    // Media of another kind makes the cast null, and then no sound is started or updated.
    if (VHGraphicObject* const object =
            dynamic_cast<VHGraphicObject*>(mGraphicEffect->GetMedia(&GetEffectRandomLong)))
        VHHoldAnimationSound(mSound, PlayAnimationSound(point, object, 0, mSound, 0, mFirstStep));
    mBurstTimer -= tick;
    // Written as a negation so that exactly 0, as SetUp leaves it, fires too.
    if (!(mBurstTimer > 0.0f))
        result = Burst(point, place);
    mFirstStep = false;
    return result;
}

// Load reads these values in the same order. The timer is among them, so a loaded emitter finishes
// its current interval instead of bursting at once.
ESResult VHE3DParticleEmitter::Save(const unsigned long major, const unsigned long minor,
                                    FSFile& file)
{
    return VHSaveEffectRecord(VHEffect3D::Save(major, minor, file), file, [&](VHRecordWriter& out) {
        out.Float(mVelocity.x);
        out.Float(mVelocity.y);
        out.Float(mVelocity.z);
        out.Float(mAge);
        out.Float(mBurstTimer);
        out.U32(mTagPoint);
    });
}

ESResult VHE3DParticleEmitter::Load(const unsigned long major, const unsigned long minor,
                                    FSFile& file)
{
    return VHLoadEffectRecord(VHEffect3D::Load(major, minor, file), file, [&](VHRecordReader& in) {
        mVelocity.x = in.Float();
        mVelocity.y = in.Float();
        mVelocity.z = in.Float();
        mAge = in.Float();
        mBurstTimer = in.Float();
        mTagPoint = in.U32();
        // The held sound is not part of the record. It is let go, and the next Step counts as a
        // first one for the sound call, as with a new emitter.
        ReleaseSound();
        mFirstStep = true;
    });
}
