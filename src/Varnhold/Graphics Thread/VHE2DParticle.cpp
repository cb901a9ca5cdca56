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

UMemoryPool<VHE2DParticle> VHE2DParticle::sPool;

namespace {

constexpr float kTwoPi = 6.2831855f;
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
    mReferenceCount = 0;
    mRunQueue = &QueueRun;
}

VHE2DParticle::~VHE2DParticle()
{
    VHDropGraphicObject(mGraphicObject);
}

void VHE2DParticle::ClearOwnFields()
{
    mVelocity = GEVector();
    mLivePosition = GE3DPoint();
    mGraphicObject = nullptr;
    mAgeFraction = mAge = 0.0f;
    mRotation = 0.0f;
    mBrightness = 0.0f;
    mLastUpdateTime = 0.0f;
    mLifetime = 0.0f;
    mMoved = 0;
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

void VHE2DParticle::Start(const GE3DPoint& point)
{
    mPosition = point;
    mLivePosition = point;
    MoveToPoint(point);
    mLastUpdateTime = VHEffectGameTime();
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
    particle->mVelocity = line.mDirection;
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
    mAge = 0.0f;
    const VHGraphicEffect& effect = *mGraphicEffect;
    mRotation = effect.mIntParam1 == 0 ? GetRandom() * kTwoPi : 0.0f;
    mRadius = effect.mHeight;
    const float centre = effect.mParams[1];
    const float spread = effect.mParams[2];
    mBrightness = Clamp01((centre - spread) + 2.0f * spread * GetRandom());
    VHDropGraphicObject(mGraphicObject);
    long loaded = 0;
    mGraphicObject = VHTakeGraphicObject(*this, &loaded);
    return static_cast<ESResult>(loaded);
}

ESResult VHE2DParticle::Update()
{
    VHParticleFlightCache flights(VHParticleWind());
    return Advance(VHEffectGameTime(), VHEffectGameEnded(), flights);
}

inline ESResult VHE2DParticle::Advance(const float now, const bool gameEnded,
                                       VHParticleFlightCache& flights)
{
    const float elapsed = now - mLastUpdateTime;
    if ((elapsed < 0.0f ? -elapsed : elapsed) <= 0.0001f || gameEnded)
        return keseOK;
    mLastUpdateTime = now;
    mAge += elapsed;
    const float duration = flights.Duration(*mGraphicEffect);
    if (mAge > duration)
        return kVHEffectFinished;
    const float seconds = flights.Seconds(elapsed);
    GE3DPoint to;
    const VHParticleFlightParameters& parameters = flights.For(*mGraphicEffect);
    if (!mGraphicEffect->mFlag2)
        VHFlyParticleFreely(parameters, seconds, mVelocity, mPosition, to);
    else if (VHFlyParticle(parameters, seconds, mVelocity, mPosition,
                           VHParticleGround::FallThroughSpace, to) == VHParticleFlight::OffMap)
        return kVHEffectFinished;
    mAgeFraction = flights.Fraction(mAge, duration);
    mLivePosition = to;
    mMoved = 1;
    return keseOK;
}

inline ESResult VHE2DParticle::QueueIn(VHEffectQueueBatch& batch, VHParticleFlightCache& flights)
{
    // The sprite effect's tests: the player, the tile under the point (seen, unless the camera
    // is free) and the sphere in the view.
    if (mPlayerOnly && mPlayer != batch.mLocalPlayerIndex)
        return kVHEffectNotQueued;
    VHTile* const tile = batch.TileAt(mPosition);
    if (tile == nullptr)
        return kVHEffectNotQueued;
    if (!batch.mFreeCamera && !batch.IsSeen(tile))
        return kVHEffectNotQueued;
    if (!batch.mCuller.Visible(mPosition, mRadius))
        return kVHEffectNotQueued;
    const ESResult updated = Advance(batch.mNow, batch.mGameEnded, flights);
    if (updated != keseOK)
        return updated;
    GETexture* const texture = mGraphicObject != nullptr ? mGraphicObject->mMainTexture : nullptr;
    batch.Target(4, texture).push_back(this);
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
    VHParticleFlightCache flights(VHParticleWind());
    return VHQueueParticleRun<VHE2DParticle>(
        effects, count, batch, reference, queued, !batch.mGameEnded, flights,
        [](const VHE2DParticle& particle) { return particle.mPosition; },
        [&](VHE2DParticle& particle) { return particle.QueueIn(batch, flights); });
}

ESResult VHE2DParticle::DrawPass6()
{
    if (mGraphicEffect == nullptr)
        return keseOK;
    const VHGraphicEffect& effect = *mGraphicEffect;
    const float a = mAgeFraction;
    const float size = (effect.mHeight - effect.mStartSize) * a + effect.mStartSize;
    const float f = (1.0f - a) * effect.mParams[0];
    const GEColor color{effect.mParams[4], effect.mParams[5], effect.mParams[6]};
    const float alphaRef = VHEffectAlphaReference(mGraphicObject);
    if (effect.mFlag1)
        AddGlowSprite(mLivePosition, color, mRotation, size, f, mBrightness, alphaRef);
    else
        AddBlendedSprite(mLivePosition, color, mRotation, size, f, mBrightness, alphaRef);
    return keseOK;
}

ESResult VHE2DParticle::Step()
{
    if (VHEffectGameTime() - mLastUpdateTime + mAge > mLifetime)
        return kVHEffectFinished;
    if (mMoved == 1) {
        mMoved = 0;
        mPosition = mLivePosition;
        MoveToPoint(mPosition);
    }
    return keseOK;
}

ESResult VHE2DParticle::Save(const unsigned long major, const unsigned long minor, FSFile& file)
{
    if (mLivePosition != mPosition) {
        mPosition = mLivePosition;
        MoveToPoint(mPosition);
    }
    return VHSaveEffectRecord(VHEffect2D::Save(major, minor, file), file, [&](VHRecordWriter& out) {
        out.Float(mVelocity.x);
        out.Float(mVelocity.y);
        out.Float(mVelocity.z);
        out.Float(mAge);
        out.Float(mRotation);
        out.Float(mBrightness);
        out.Float(mLastUpdateTime);
    });
}

ESResult VHE2DParticle::Load(const unsigned long major, const unsigned long minor, FSFile& file)
{
    const ESResult base = VHEffect2D::Load(major, minor, file);
    if (base != keseOK)
        return base;
    VHDropGraphicObject(mGraphicObject);
    mGraphicObject = VHTakeGraphicObject(*this);
    VHRecordReader in(file);
    mVelocity.x = in.Float();
    mVelocity.y = in.Float();
    mVelocity.z = in.Float();
    mAge = in.Float();
    mRotation = in.Float();
    mBrightness = in.Float();
    if (!in.Ok())
        return in.Result();
    mLastUpdateTime = VHRecordAtLeast(major, minor, kUpdateTimeSavedFromMinor) ? in.Float() : 0.0f;
    mLivePosition = mPosition;
    mLifetime = static_cast<float>(mGraphicEffect->mDuration);
    mMoved = 0;
    return in.Result();
}

ESResult VHE2DParticle::ReleaseResources()
{
    VHDropGraphicObject(mGraphicObject);
    return VHEffect2D::ReleaseResources();
}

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
    mPosition.z += wind.z + kTrailRisePerMs * tick;
    MoveToPoint(mPosition);
    mRadius = ((effect.mHeight - effect.mStartSize) * mProgress + effect.mStartSize) * 0.5f;
    return keseOK;
}

ESResult VHE2DFireTrail::Queue(VHEffectQueue* const queues)
{
    const ESResult base = VHEffect2D::Queue(queues);
    if (base != keseOK)
        return base;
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
