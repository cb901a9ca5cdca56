/*
 * Runs one-sprite effects that drift, grow and fade: particles reused from a pool, and fire trails
 * made one by one. A particle's state is split between the object and a slot in shared flight
 * arrays, so changes to its place, radius, effect or player flag must be copied there. Queueing
 * works out a particle's motion for the current game time and leaves the result in the slot;
 * drawing reads it, and the next Step takes it over into the object. A trail instead moves in
 * Step, and queueing takes the snapshot that is drawn.
 */
#include "VHE2DParticle.h"

#include <cmath>

#include "VHComplexUnit.h"
#include "VHEffectBatches.h"
#include "VHEffectManager.h"
#include "VHEffectQueueBatch.h"
#include "VHEffectRecord.h"
#include "VHEffectSupport.h"
#include "VHGraphicEffect.h"
#include "VHGraphicObject.h"
#include "VHMap.h"
#include "VHParticleMotion.h"
#include "VHParticleRun.h"
#include "VHRecordPoint.h"
#include "VHRecordStream.h"
#include "VHUnit.h"
#include "VHUnitClass.h"
#include "VHWorld.h"

// Defined before the pool, so destroyed after it: the chunks' particles give their slots back.
VHParticleFlights VHE2DParticle::sFlights;
UMemoryPool<VHE2DParticle> VHE2DParticle::sPool;

namespace {

constexpr float kTwoPi = 6.2831855f;
// Records below this minor version hold no last update time, so Load must not try to read that
// float from them.
constexpr unsigned long kUpdateTimeSavedFromMinor = 218;
// A fire trail rises 0.2 units per second.
constexpr float kTrailRisePerMs = 0.0002f;

float Clamp01(const float value)
{
    return value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
}

// Where a particle made at a unit starts: a complex unit's place, else the middle of the tiles
// the unit covers on the ground (height 0 off the map).
GE3DPoint UnitStart(VHUnit* const unit)
{
    GE3DPoint point;
    if (unit == nullptr)
        return point;
    if (VHComplexUnit* const complex = unit->GetComplexUnit()) {
        complex->GetPosition(point);
        return point;
    }
    const VHUnitClass* const unitClass = unit->GetUnitClass();
    const float half =
        unitClass != nullptr ? static_cast<float>(unitClass->mTileSize) / 2.0f : 0.0f;
    // The unit's tile is the corner of the area it covers: a class of 3 tiles at tile 10 starts at
    // 10 + 1.5 = 11.5. Without a class the corner itself is used.
    point.x = static_cast<float>(unit->mTileX) + half;
    point.y = static_cast<float>(unit->mTileY) + half;
    VHMap* const map = gWorld != nullptr ? gWorld->GetMap() : nullptr;
    if (map != nullptr && map->mTerrainMesh.GetTile(static_cast<long>(unit->mTileX),
                                                    static_cast<long>(unit->mTileY)) != nullptr)
        point.z = map->mTerrainMesh.GetMeshZ(point.x, point.y);
    return point;
}

VHEffect* MakeUnit(VHUnit* const unit, VHGraphicEffect* const effect, bool, long, long, long&)
{
    return VHE2DParticle::Create(unit, effect);
}

VHEffect* MakePlaced(GE3DPoint& point, VHGraphicEffect* const effect)
{
    return VHE2DParticle::Create(point, effect);
}

VHEffect* MakeLine(GE3DLine& line, VHGraphicEffect* const effect)
{
    return VHE2DParticle::Create(line, effect);
}

VHEffect* MakeSaved()
{
    return VHE2DParticle::Create();
}

VHEffect* MakeTrail(VHUnit* const unit, VHGraphicEffect* const effect, bool, long, long, long&)
{
    return new VHE2DFireTrail(unit, effect);
}

VHEffect* MakeSavedTrail()
{
    return new VHE2DFireTrail();
}

} // namespace

// Each table serves one way of making an effect. The trail is registered only for a unit and for a
// saved game, so the point and line tables get no maker for it here.
void VHRegisterSpriteParticleClasses()
{
    const unsigned long particle = VHE2DParticle::kEffectType;
    gUnitEffectClasses.RegisterOwn(particle, &MakeUnit);
    gPlacedEffectClasses.RegisterOwn(particle, &MakePlaced);
    gLineEffectClasses.RegisterOwn(particle, &MakeLine);
    gSavedEffectClasses.RegisterOwn(particle, &MakeSaved);
    const unsigned long trail = VHE2DFireTrail::kEffectType;
    gUnitEffectClasses.RegisterOwn(trail, &MakeTrail);
    gSavedEffectClasses.RegisterOwn(trail, &MakeSavedTrail);
}

// VHE2DParticle.

VHE2DParticle::VHE2DParticle() : VHEffect2D(kEffectType, nullptr)
{
    // A particle waiting in the pool has no reference; Take and the bare Create raise the count to
    // 1 when they hand it out.
    mReferenceCount = 0;
    mRunQueue = &QueueRun;
    // The slot must be taken before WalkFieldsChanged, which writes into it.
    mFlightSlot = sFlights.Take();
    WalkFieldsChanged();
}

VHE2DParticle::~VHE2DParticle()
{
    // The graphic object is held in the slot, so it has to be dropped before the slot is given
    // back.
    VHDropGraphicObject(Flight().GraphicObject());
    sFlights.GiveBack(mFlightSlot);
}

// Clears what an earlier life left in a reused particle. mPosition and mRadius are not reset here
// but copied to the arrays as they stand, so Reinit of the base has to run first.
void VHE2DParticle::ClearOwnFields()
{
    Flight().Clear();
    mRotation = 0.0f;
    mBrightness = 0.0f;
    mLifetime = 0.0f;
    PlaceChanged();
    WalkFieldsChanged();
}

void VHE2DParticle::WalkFieldsChanged()
{
    Flight().SetWalkFields(this, mGraphicEffect, mPlayerOnly);
}

// The stored centre is both the point QueueIn tests for visibility and the point from which
// Advance flies on; a change of mPosition without this call would reach neither.
void VHE2DParticle::PlaceChanged()
{
    const VHParticleFlightSlot flight = Flight();
    flight.SetCentre(mPosition);
    flight.Radius() = mRadius;
}

VHE2DParticle* VHE2DParticle::Take(VHUnit* const unit, VHGraphicEffect* const graphicEffect)
{
    VHE2DParticle* const particle = sPool.New();
    if (particle->mReferenceCount == 0)
        particle->mReferenceCount = 1;
    particle->VHEffect2D::Reinit(unit, graphicEffect, gEffect2DModel, false);
    particle->ClearOwnFields();
    return particle;
}

// Object, centre and live position begin at one point, so the particle can be culled and drawn
// before it has moved. With the last update set to the current game time, the first Advance counts
// only the time since the start.
void VHE2DParticle::Start(const GE3DPoint& point)
{
    mPosition = point;
    PlaceChanged();
    Flight().SetLivePosition(point);
    MoveToPoint(point);
    Flight().LastUpdateTime() = VHEffectGameTime();
    mLifetime = mGraphicEffect != nullptr ? static_cast<float>(mGraphicEffect->mDuration) : 0.0f;
}

VHE2DParticle* VHE2DParticle::Create(VHUnit* const unit, VHGraphicEffect* const graphicEffect)
{
    VHE2DParticle* const particle = Take(unit, graphicEffect);
    particle->Start(UnitStart(unit));
    return particle;
}

VHE2DParticle* VHE2DParticle::Create(const GE3DPoint& point, VHGraphicEffect* const graphicEffect)
{
    VHE2DParticle* const particle = Take(nullptr, graphicEffect);
    particle->Start(point);
    return particle;
}

VHE2DParticle* VHE2DParticle::Create(const GE3DLine& line, VHGraphicEffect* const graphicEffect)
{
    VHE2DParticle* const particle = Take(nullptr, graphicEffect);
    // Set after Take, which clears the flight slot; Start leaves the velocity alone.
    particle->Flight().SetVelocity(line.mDirection);
    particle->Start(line.mStart);
    return particle;
}

VHE2DParticle* VHE2DParticle::Create()
{
    VHE2DParticle* const particle = sPool.New();
    if (particle->mReferenceCount == 0)
        particle->mReferenceCount = 1;
    particle->VHEffect2D::Reinit(gEffect2DModel, false);
    particle->ClearOwnFields();
    return particle;
}

void VHE2DParticle::SetPoolSize(const unsigned long perChunk, const unsigned long chunks)
{
    sPool.SetSize(perChunk, chunks, 1);
}

void VHE2DParticle::ReleasePool()
{
    sPool.Release();
}

ESResult VHE2DParticle::SetUp()
{
    const VHParticleFlightSlot flight = Flight();
    flight.Age() = 0.0f;
    const VHGraphicEffect& effect = *mGraphicEffect;
    // Only an mIntParam1 of 0 gives a random angle; with other values the sprite stays at angle 0.
    mRotation = effect.mIntParam1 == 0 ? GetRandom() * kTwoPi : 0.0f;
    mRadius = effect.mHeight;
    const float centre = effect.mParams[1];
    const float spread = effect.mParams[2];
    // With a centre of 0.5, a spread of 0.2 and a draw of 0.25 this is 0.3 + 0.1 = 0.4. The clamp
    // matters when centre and spread reach beyond 0 or 1.
    mBrightness = Clamp01((centre - spread) + 2.0f * spread * GetRandom());
    PlaceChanged();
    // An object already held is dropped first, or the assignment below would lose it without
    // release.
    VHDropGraphicObject(flight.GraphicObject());
    long loaded = 0;
    flight.GraphicObject() = VHTakeGraphicObject(*this, &loaded);
    return static_cast<ESResult>(loaded);
}

ESResult VHE2DParticle::Update()
{
    VHParticleFlightCache flights(VHParticleWind());
    return Advance(VHEffectGameTime(), VHEffectGameEnded(), flights);
}

// Flies the particle over the time since its last update and leaves velocity, live position and
// age fraction in the slot for Step and DrawPass6. The move starts at the centre PlaceChanged
// stored, not at the live position.
inline ESResult VHE2DParticle::Advance(const float now, const bool gameEnded,
                                       VHParticleFlightCache& flights)
{
    const VHParticleFlightSlot flight = Flight();
    const float elapsed = now - flight.LastUpdateTime();
    // A second call at the same game time must not move the particle again. LastUpdateTime is left
    // alone here, so a tiny interval is not lost but counts with the next one.
    if ((elapsed < 0.0f ? -elapsed : elapsed) <= 0.0001f || gameEnded)
        return keseOK;
    flight.LastUpdateTime() = now;
    flight.Age() += elapsed;
    const float duration = flights.Duration(*mGraphicEffect);
    if (flight.Age() > duration)
        return kVHEffectFinished;
    const float seconds = flights.Seconds(elapsed);
    GE3DPoint to;
    const GE3DPoint from = flight.Centre();
    const VHParticleFlightParameters& parameters = flights.For(*mGraphicEffect);
    GEVector velocity = flight.Velocity();
    VHParticleFlight flown = VHParticleFlight::Moved;
    // mFlag2 selects the flight that heeds the terrain. Only that branch can report OffMap; a free
    // particle keeps the initial Moved and ends by age alone.
    if (!mGraphicEffect->mFlag2)
        VHFlyParticleFreely(parameters, seconds, velocity, from, to);
    else
        flown = VHFlyParticle(parameters, seconds, velocity, from,
                              VHParticleGround::FallThroughSpace, to);
    flight.SetVelocity(velocity);
    if (flown == VHParticleFlight::OffMap)
        return kVHEffectFinished;
    flight.AgeFraction() = flights.Fraction(flight.Age(), duration);
    flight.SetLivePosition(to);
    // Tells Step that there is a new live position to take over.
    flight.Moved() = 1;
    return keseOK;
}

inline ESResult VHE2DParticle::QueueIn(VHEffectQueueBatch& batch, VHParticleFlightCache& flights)
{
    // The sprite effect's tests: the player, the tile under the point (seen, unless the camera
    // is free) and the sphere in the view.
    if (mPlayerOnly && mPlayer != batch.mLocalPlayerIndex)
        return kVHEffectNotQueued;
    const VHParticleFlightSlot flight = Flight();
    const GE3DPoint centre = flight.Centre();
    VHTile* const tile = batch.TileAt(centre);
    if (tile == nullptr)
        return kVHEffectNotQueued;
    if (!batch.mFreeCamera && !batch.IsSeen(tile))
        return kVHEffectNotQueued;
    if (!batch.mCuller.Visible(centre, flight.Radius()))
        return kVHEffectNotQueued;
    // Only a visible particle is advanced. For a hidden one the time builds up and is flown in one
    // move when it is next seen. A particle that ends here is not pushed, and the caller gets the
    // finished result.
    const ESResult updated = Advance(batch.mNow, batch.mGameEnded, flights);
    if (updated != keseOK)
        return updated;
    batch.Target(4, VHParticleTexture(flight.GraphicObject())).push_back(this);
    return keseOK;
}

ESResult VHE2DParticle::Queue(VHEffectQueue* const queues)
{
    VHEffectQueueBatch batch(queues);
    VHParticleFlightCache flights(VHParticleWind());
    return QueueIn(batch, flights);
}

size_t VHE2DParticle::QueueRun(VHEffect* const* const effects, const size_t count,
                               VHEffectQueueBatch& batch, const bool reference, size_t& queued)
{
    // One cache serves the whole run, so the wind is fetched once for all its particles.
    VHParticleFlightCache flights(VHParticleWind());
    return VHQueueParticleRun<VHE2DParticle>(
        effects, count, batch, reference, queued, !batch.mGameEnded, sFlights, flights,
        [&](VHE2DParticle& particle) { return particle.QueueIn(batch, flights); });
}

ESResult VHE2DParticle::DrawPass6()
{
    if (mGraphicEffect == nullptr)
        return keseOK;
    const VHGraphicEffect& effect = *mGraphicEffect;
    const VHParticleFlightSlot flight = Flight();
    // Size and opacity are linear in the age fraction that Advance stored: growing from 1 to 3, at
    // 0.25 the size is 1.5, and an mParams[0] of 0.8 gives an opacity of 0.75 * 0.8 = 0.6.
    const float a = flight.AgeFraction();
    const float size = (effect.mHeight - effect.mStartSize) * a + effect.mStartSize;
    const float f = (1.0f - a) * effect.mParams[0];
    const GEColor color{effect.mParams[4], effect.mParams[5], effect.mParams[6]};
    const float alphaRef = VHEffectAlphaReference(flight.GraphicObject());
    const GE3DPoint live = flight.LivePosition();
    if (effect.mFlag1)
        AddGlowSprite(live, color, mRotation, size, f, mBrightness, alphaRef);
    else
        AddBlendedSprite(live, color, mRotation, size, f, mBrightness, alphaRef);
    return keseOK;
}

ESResult VHE2DParticle::Step()
{
    const VHParticleFlightSlot flight = Flight();
    // Age stands still while the particle is not queued, so the time since the last update is
    // added. An age of 300 last updated at 1000 is 1100 at time 1800, which ends a lifetime of
    // 1000 even out of view.
    if (VHEffectGameTime() - flight.LastUpdateTime() + flight.Age() > mLifetime)
        return kVHEffectFinished;
    if (flight.Moved() == 1) {
        flight.Moved() = 0;
        mPosition = flight.LivePosition();
        PlaceChanged();
        MoveToPoint(mPosition);
    }
    return keseOK;
}

ESResult VHE2DParticle::Save(const unsigned long major, const unsigned long minor, FSFile& file)
{
    const VHParticleFlightSlot flight = Flight();
    // The flown position has no field of its own below. mPosition has to catch up before the base
    // saves, because Load starts the live position from mPosition.
    if (flight.LivePosition() != mPosition) {
        mPosition = flight.LivePosition();
        PlaceChanged();
        MoveToPoint(mPosition);
    }
    return VHSaveEffectRecord(VHEffect2D::Save(major, minor, file), file, [&](VHRecordWriter& out) {
        // Load reads these fields in the same order; a field added here needs a version test
        // there, as the last update time has.
        out.Float(flight.Velocity().x);
        out.Float(flight.Velocity().y);
        out.Float(flight.Velocity().z);
        out.Float(flight.Age());
        out.Float(mRotation);
        out.Float(mBrightness);
        out.Float(flight.LastUpdateTime());
    });
}

ESResult VHE2DParticle::Load(const unsigned long major, const unsigned long minor, FSFile& file)
{
    const ESResult base = VHEffect2D::Load(major, minor, file);
    // Done even when the base load failed: it may have changed fields first, and the arrays must
    // still match the object.
    PlaceChanged();
    WalkFieldsChanged();
    if (base != keseOK)
        return base;
    const VHParticleFlightSlot flight = Flight();
    VHDropGraphicObject(flight.GraphicObject());
    flight.GraphicObject() = VHTakeGraphicObject(*this);
    VHRecordReader in(file);
    flight.ReadVelocityAndAge(in);
    mRotation = in.Float();
    mBrightness = in.Float();
    if (!in.Ok())
        return in.Result();
    flight.LastUpdateTime() =
        VHRecordAtLeast(major, minor, kUpdateTimeSavedFromMinor) ? in.Float() : 0.0f;
    flight.SetLivePosition(mPosition);
    mLifetime = static_cast<float>(mGraphicEffect->mDuration);
    flight.Moved() = 0;
    return in.Result();
}

ESResult VHE2DParticle::ReleaseResources()
{
    VHDropGraphicObject(Flight().GraphicObject());
    const ESResult released = VHEffect2D::ReleaseResources();
    WalkFieldsChanged();
    return released;
}

// Gives the particle back to the pool instead of deleting it. The count must be 0 so that the next
// Take gives its new holder one reference.
void VHE2DParticle::LastDereference()
{
    ReleaseResources();
    mReferenceCount = 0;
    sPool.Delete(this);
}

// VHE2DFireTrail.

VHE2DFireTrail::VHE2DFireTrail(VHUnit* const unit, VHGraphicEffect* const graphicEffect)
    : VHEffect2D(unit, graphicEffect, kEffectType, false, nullptr)
{
    mRotation = GetRandom() * kTwoPi;
}

VHE2DFireTrail::VHE2DFireTrail() : VHEffect2D(kEffectType, nullptr)
{
    mRotation = GetRandom() * kTwoPi;
}

VHE2DFireTrail::~VHE2DFireTrail()
{
    VHDropGraphicObject(mGraphicObject);
}

ESResult VHE2DFireTrail::SetUp()
{
    // Only a complex unit sets the place and radius here; otherwise both stay as they were.
    if (mUnit != nullptr) {
        if (VHComplexUnit* const complex = mUnit->GetComplexUnit()) {
            complex->GetPosition(mPosition);
            MoveToPoint(mPosition);
            mRadius = mGraphicEffect->mStartSize;
        }
    }
    VHDropGraphicObject(mGraphicObject);
    long loaded = 0;
    mGraphicObject = VHTakeGraphicObject(*this, &loaded);
    return static_cast<ESResult>(loaded);
}

ESResult VHE2DFireTrail::Step()
{
    const float tick = VHEffectTickMs();
    const VHGraphicEffect& effect = *mGraphicEffect;
    mProgress += tick / static_cast<float>(effect.mDuration);
    if (mProgress > 1.0f)
        return kVHEffectFinished;
    const GEVector wind = VHParticleWind();
    mPosition.x += wind.x;
    mPosition.y += wind.y;
    // The rise depends on the tick: 50 ms add 0.0002 * 50 = 0.01 units on top of the wind.
    mPosition.z += wind.z + kTrailRisePerMs * tick;
    MoveToPoint(mPosition);
    // Half the current size, so it follows the growth, while a particle's radius stays at mHeight.
    // Growing from 1 to 3, at progress 0.5 the size is 2 and the radius 1.
    mRadius = ((effect.mHeight - effect.mStartSize) * mProgress + effect.mStartSize) * 0.5f;
    return keseOK;
}

ESResult VHE2DFireTrail::Queue(VHEffectQueue* const queues)
{
    const ESResult base = VHEffect2D::Queue(queues);
    if (base != keseOK)
        return base;
    // DrawPass6 reads these copies, so a Step between queueing and drawing does not change the
    // picture.
    mDrawnProgress = mProgress;
    mDrawnPosition = mPosition;
    queues[4][VHEffectTexture(mGraphicObject)].push_back(this);
    return keseOK;
}

ESResult VHE2DFireTrail::DrawPass6()
{
    if (mGraphicEffect == nullptr)
        return keseOK;
    const VHGraphicEffect& effect = *mGraphicEffect;
    const float t = mDrawnProgress;
    AddGlowSprite(mDrawnPosition, GEColor{1.0f, 1.0f, 1.0f}, mRotation,
                  (effect.mHeight - effect.mStartSize) * t + effect.mStartSize, 1.0f - t, 1.0f,
                  VHEffectAlphaReference(mGraphicObject));
    return keseOK;
}

ESResult VHE2DFireTrail::Save(const unsigned long major, const unsigned long minor, FSFile& file)
{
    return VHSaveEffectRecord(VHEffect2D::Save(major, minor, file), file, [&](VHRecordWriter& out) {
        out.Float(mProgress);
        out.Float(mRotation);
    });
}

ESResult VHE2DFireTrail::Load(const unsigned long major, const unsigned long minor, FSFile& file)
{
    return VHLoadEffectRecord(VHEffect2D::Load(major, minor, file), file, [&](VHRecordReader& in) {
        VHDropGraphicObject(mGraphicObject);
        mGraphicObject = VHTakeGraphicObject(*this);
        mProgress = in.Float();
        mRotation = in.Float();
    });
}
