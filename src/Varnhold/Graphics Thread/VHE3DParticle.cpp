/*
 * Creates, flies, queues, draws, saves and recycles pooled model particles, whose flight state
 * lives in shared arrays reached through a slot that each object holds. Queueing a particle that
 * passes the view tests advances it to the current game time and writes its live position there;
 * drawing reads that position. The tick's Step then makes the live position the registered centre,
 * from which the next flight starts. The arrays also hold copies of the centre, the radius and
 * some object fields, so code that changes the originals has to call PlaceChanged or
 * WalkFieldsChanged afterwards.
 */
#include "VHE3DParticle.h"

#include "GEModel.h"
#include "GERasterizer.h"
#include "VHEffectManager.h"
#include "VHEffectQueueBatch.h"
#include "VHEffectRecord.h"
#include "VHGraphicEffect.h"
#include "VHGraphicObject.h"
#include "VHLighting.h"
#include "VHParticleMotion.h"
#include "VHParticleRun.h"
#include "VHRecordStream.h"
#include "VHRenderObjects.h"

// Defined before the pool, so destroyed after it: the chunks' particles give their slots back.
VHParticleFlights VHE3DParticle::sFlights;
UMemoryPool<VHE3DParticle> VHE3DParticle::sPool;

namespace {

constexpr float kTwoPi = 6.2831855f;
// The scene effect that marks glowing draws; particles draw without it.
constexpr unsigned long kGlowSceneEffect = 261;
// Saved games from this version on keep the time of a particle's last update.
constexpr unsigned long kUpdateTimeSavedFromMinor = 218;

float Clamp01(const float value)
{
    return value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
}

VHEffect* MakePlaced(GE3DPoint& point, VHGraphicEffect* const effect)
{
    return VHE3DParticle::Create(point, effect);
}

VHEffect* MakeLine(GE3DLine& line, VHGraphicEffect* const effect)
{
    return VHE3DParticle::Create(line, effect);
}

VHEffect* MakeSaved()
{
    return VHE3DParticle::Create();
}

} // namespace

// One type number goes into three tables, one for each way to make a particle: at a point, along a
// line, or bare for a saved game.
void VHRegisterParticleClasses()
{
    const unsigned long type = VHE3DParticle::kEffectType;
    gPlacedEffectClasses.RegisterOwn(type, &MakePlaced);
    gLineEffectClasses.RegisterOwn(type, &MakeLine);
    gSavedEffectClasses.RegisterOwn(type, &MakeSaved);
}

// The slot is taken before WalkFieldsChanged, which already writes into it. The reference count
// starts at 0 so that Take can tell a particle that nobody holds.
VHE3DParticle::VHE3DParticle() : VHEffect3D(kEffectType)
{
    mReferenceCount = 0;
    mRunQueue = &QueueRun;
    mFlightSlot = sFlights.Take();
    WalkFieldsChanged();
}

VHE3DParticle::~VHE3DParticle()
{
    // The pointer to the graphic object lies in the flight slot, so the object is dropped while
    // the slot is still owned.
    DropGraphicObject();
    sFlights.GiveBack(mFlightSlot);
}

VHE3DParticle* VHE3DParticle::Take()
{
    VHE3DParticle* const particle = sPool.New();
    if (particle->mReferenceCount == 0)
        particle->mReferenceCount = 1;
    return particle;
}

// Clear works on the whole slot, so the copies of the place and of the walk fields are written
// again after it.
void VHE3DParticle::ClearOwnFields()
{
    Flight().Clear();
    mYaw = mPitch = mRoll = 0.0f;
    mBrightness = 0.0f;
    mLifetime = 0.0f;
    PlaceChanged();
    WalkFieldsChanged();
}

void VHE3DParticle::WalkFieldsChanged()
{
    Flight().SetWalkFields(this, mGraphicEffect, mPlayerOnly);
}

void VHE3DParticle::PlaceChanged()
{
    const VHParticleFlightSlot flight = Flight();
    flight.SetCentre(mTransformation.GetPosition());
    flight.Radius() = mRadius;
}

// The order matters: Reinit sets the effect that WalkFieldsChanged copies, and ClearOwnFields
// wipes the slot before the new values go in. PlaceChanged runs a second time because
// ClearOwnFields copied the place from before SetPosition.
void VHE3DParticle::Start(const GE3DPoint& point, VHGraphicEffect* const graphicEffect)
{
    VHEffect3D::Reinit(nullptr, graphicEffect);
    ClearOwnFields();
    mTransformation.SetPosition(point);
    MoveToTransformation(mTransformation);
    PlaceChanged();
    // A draw before the first flight finds the particle at its start, and the first elapsed time
    // counts from its creation, not from zero.
    Flight().SetLivePosition(point);
    Flight().LastUpdateTime() = VHEffectGameTime();
    // Without an effect the lifetime is 0, so Step ends the particle as soon as game time has
    // passed.
    mLifetime = graphicEffect != nullptr ? static_cast<float>(graphicEffect->mDuration) : 0.0f;
}

VHE3DParticle* VHE3DParticle::Create(GE3DPoint& point, VHGraphicEffect* const graphicEffect)
{
    VHE3DParticle* const particle = Take();
    particle->Start(point, graphicEffect);
    return particle;
}

VHE3DParticle* VHE3DParticle::Create(GE3DLine& line, VHGraphicEffect* const graphicEffect)
{
    VHE3DParticle* const particle = Take();
    particle->Start(line.mStart, graphicEffect);
    // The velocity is set after Start, which clears the flight state.
    particle->Flight().SetVelocity(line.mDirection);
    return particle;
}

VHE3DParticle* VHE3DParticle::Create()
{
    VHE3DParticle* const particle = Take();
    particle->VHEffect3D::Reinit();
    particle->ClearOwnFields();
    return particle;
}

void VHE3DParticle::SetPoolSize(const unsigned long perChunk, const unsigned long chunks)
{
    sPool.SetSize(perChunk, chunks, 1);
}

void VHE3DParticle::ReleasePool()
{
    sPool.Release();
}

void VHE3DParticle::DropGraphicObject()
{
    VHDropGraphicObject(Flight().GraphicObject());
}

ESResult VHE3DParticle::SetUp()
{
    Flight().Age() = 0.0f;
    const VHGraphicEffect& effect = *mGraphicEffect;
    // An effect with a nonzero mIntParam1 keeps its particles upright; the others get a random
    // turn about all three axes, kept for life.
    if (effect.mIntParam1 == 0) {
        mYaw = GetRandom() * kTwoPi;
        mPitch = GetRandom() * kTwoPi;
        mRoll = GetRandom() * kTwoPi;
    } else {
        mYaw = mPitch = mRoll = 0.0f;
    }
    // mHeight is also the scale that DrawPass6 reaches at the end of the life, so the culling
    // radius follows the final size and not the current one.
    mRadius = effect.mHeight;
    const float centre = effect.mParams[1];
    const float spread = effect.mParams[2];
    // The brightness is spread evenly around its centre and then clamped. With centre 0.5, spread
    // 0.2 and a random number of 0.75 it is 0.3 + 0.4 * 0.75 = 0.6.
    mBrightness = Clamp01((centre - spread) + 2.0f * spread * GetRandom());
    PlaceChanged();
    // A repeated SetUp gives back the object held so far before its pointer is overwritten.
    DropGraphicObject();
    long loaded = 0;
    Flight().GraphicObject() = VHTakeGraphicObject(*this, &loaded);
    return static_cast<ESResult>(loaded);
}

ESResult VHE3DParticle::Update()
{
    VHParticleFlightCache flights(VHParticleWind());
    return Advance(VHEffectGameTime(), flights);
}

// Brings age, velocity and live position up to `now`. The centre is only read here; Moved tells
// Step that there is a new place to register. A result other than keseOK keeps QueueIn from
// queueing the particle.
inline ESResult VHE3DParticle::Advance(const float now, VHParticleFlightCache& flights)
{
    const VHParticleFlightSlot flight = Flight();
    const float elapsed = now - flight.LastUpdateTime();
    // A second call at the same game time changes nothing, yet returns keseOK, so the particle is
    // still queued at its last live position.
    if ((elapsed < 0.0f ? -elapsed : elapsed) <= 0.0001f)
        return keseOK;
    flight.LastUpdateTime() = now;
    flight.Age() += elapsed;
    const float duration = flights.Duration(*mGraphicEffect);
    // The test is strict: a particle whose age equals the duration still flies once more, with an
    // age fraction at its end.
    if (flight.Age() > duration)
        return kVHEffectFinished;
    const float seconds = flights.Seconds(elapsed);
    const bool collides = mGraphicEffect->mFlag2;
    GE3DPoint to;
    const GE3DPoint from = flight.Centre();
    const VHParticleFlightParameters& parameters = flights.For(*mGraphicEffect);
    GEVector velocity = flight.Velocity();
    if (collides) {
        // A colliding particle that crosses the map's edge stays where it was until its life
        // ends (its velocity goes on changing).
        const VHParticleFlight flown =
            VHFlyParticle(parameters, seconds, velocity, from, VHParticleGround::Solid, to);
        flight.SetVelocity(velocity);
        // Returning here leaves the live position, the age fraction and Moved as they were, so
        // Step registers no new place either.
        if (flown == VHParticleFlight::OffMap)
            return keseOK;
    } else {
        VHFlyParticleFreely(parameters, seconds, velocity, from, to);
        flight.SetVelocity(velocity);
    }
    flight.AgeFraction() = flights.Fraction(flight.Age(), duration);
    flight.SetLivePosition(to);
    flight.Moved() = 1;
    return keseOK;
}

// The tests come before Advance, so a particle out of view costs no flight and its stored age
// stands still. Step allows for that by adding the time since the last update.
inline ESResult VHE3DParticle::QueueIn(VHEffectQueueBatch& batch, VHParticleFlightCache& flights)
{
    // The model effect's tests: the player, the tile under the centre (seen, unless the camera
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
    const ESResult updated = Advance(batch.mNow, flights);
    // A life that ends here is passed on as kVHEffectFinished, and the particle is not queued.
    if (updated != keseOK)
        return updated;
    batch.Target(4, VHParticleTexture(flight.GraphicObject())).push_back(this);
    return keseOK;
}

ESResult VHE3DParticle::Queue(VHEffectQueue* const queues)
{
    VHEffectQueueBatch batch(queues);
    VHParticleFlightCache flights(VHParticleWind());
    return QueueIn(batch, flights);
}

// The constructor stores this function in mRunQueue. One flight cache serves the whole run, where
// Queue builds a new one for each particle.
size_t VHE3DParticle::QueueRun(VHEffect* const* const effects, const size_t count,
                               VHEffectQueueBatch& batch, const bool reference, size_t& queued)
{
    VHParticleFlightCache flights(VHParticleWind());
    return VHQueueParticleRun<VHE3DParticle>(
        effects, count, batch, reference, queued, true, sFlights, flights,
        [&](VHE3DParticle& particle) { return particle.QueueIn(batch, flights); });
}

ESResult VHE3DParticle::DrawPass6()
{
    GERasterizer* const rasterizer = gRasterizer;
    const VHParticleFlightSlot flight = Flight();
    VHGraphicObject* const object = flight.GraphicObject();
    GEModel* const model = object != nullptr ? object->mMainModel : nullptr;
    if (rasterizer == nullptr || model == nullptr || mGraphicEffect == nullptr)
        return keseOK;
    const VHGraphicEffect& effect = *mGraphicEffect;
    const unsigned long screen = gScreenIndex;
    const float a = flight.AgeFraction();
    const GE3DPoint live = flight.LivePosition();
    // The returned fog state is kept for the end of the draw, where it is set again.
    const unsigned long fog = VHBeginEffectDraw(*rasterizer, object, effect.mFlag1);
    float grey = mBrightness;
    if (effect.mFlag1) {
        // Additive: the fog weight is applied by hand, with the rasterizer's fog off.
        const float f = GetEffectFogFactor(live, fog);
        if (fog == 1)
            rasterizer->SetFog(0, screen);
        SetWhiteLighting();
        model->SetOpacity(effect.mParams[0]);
        // Additive particles fade through their colour, at constant opacity: an age fraction of
        // 0.25, brightness 0.8 and fog factor 0.5 give a grey of 0.75 * 0.8 * 0.5 = 0.3. The other
        // kind keeps its grey and fades through its opacity.
        grey = (1.0f - a) * mBrightness * f;
    } else {
        SetUnitLighting();
        model->SetOpacity((1.0f - a) * effect.mParams[0]);
    }
    rasterizer->SetAmbientColor(GEColor{grey, grey, grey}, screen);
    if (model->GetMaterialCount() > 0) {
        model->SetMaterialColor(0, effect.mParams[4], effect.mParams[5], effect.mParams[6]);
        model->GetMaterial(0)->SetTexture(object->mMainTexture, screen);
    }
    model->mPlacementTransformation.MakeIdentity();
    model->mPlacementTransformation.SetOrientationYPR(mYaw, mPitch, mRoll);
    model->mPlacementTransformation.SetPosition(live);
    // The scale runs linearly from mStartSize to mHeight: from 0.2 to 1.0 it is 0.6 at half the
    // life.
    model->mScale = (effect.mHeight - effect.mStartSize) * a + effect.mStartSize;
    model->PrepareTransforms();
    rasterizer->SetEffect(kGlowSceneEffect, 0, screen);
    const ESResult drawn = rasterizer->Draw(model, screen, 1.0f, gOrthographicView);
    rasterizer->SetEffect(kGlowSceneEffect, 1, screen);
    // Opacity and material colour are set on the graphic object's model, not on the particle, so
    // they go back to neutral for whatever draws that model next.
    if (model->GetMaterialCount() > 0)
        model->SetMaterialColor(0, 1.0f, 1.0f, 1.0f);
    model->SetOpacity(1.0f);
    rasterizer->SetFog(fog, screen);
    return drawn;
}

ESResult VHE3DParticle::Step()
{
    const VHParticleFlightSlot flight = Flight();
    // The time since the last update counts as age, so particles that are never in view end as
    // well. With age 300, last update at 10000, game time 10900 and a lifetime of 1000, 900 + 300
    // = 1200 ends it.
    if (VHEffectGameTime() - flight.LastUpdateTime() + flight.Age() > mLifetime)
        return kVHEffectFinished;
    if (flight.Moved() == 1) {
        flight.Moved() = 0;
        mTransformation.MakeIdentity();
        mTransformation.SetPosition(flight.LivePosition());
        MoveToTransformation(mTransformation);
        // The centre copy follows the transformation only through this call; without it the next
        // flight would start from the old place.
        PlaceChanged();
    }
    return keseOK;
}

// The order of the values is the file format, and Load reads them in the same order. The live
// position and Moved are left out, as Load sets both itself.
ESResult VHE3DParticle::Save(const unsigned long major, const unsigned long minor, FSFile& file)
{
    const VHParticleFlightSlot flight = Flight();
    return VHSaveEffectRecord(VHEffect3D::Save(major, minor, file), file, [&](VHRecordWriter& out) {
        out.Float(flight.Velocity().x);
        out.Float(flight.Velocity().y);
        out.Float(flight.Velocity().z);
        out.Float(flight.Age());
        out.Float(mYaw);
        out.Float(mPitch);
        out.Float(mRoll);
        out.Float(mBrightness);
        out.Float(flight.LastUpdateTime());
    });
}

ESResult VHE3DParticle::Load(const unsigned long major, const unsigned long minor, FSFile& file)
{
    const ESResult base = VHEffect3D::Load(major, minor, file);
    // Both copies are refreshed before the result is tested, so the arrays match the object even
    // when the base load fails.
    PlaceChanged();
    WalkFieldsChanged();
    if (base != keseOK)
        return base;
    const VHParticleFlightSlot flight = Flight();
    DropGraphicObject();
    flight.GraphicObject() = VHTakeGraphicObject(*this);
    VHRecordReader in(file);
    flight.ReadVelocityAndAge(in);
    mYaw = in.Float();
    mPitch = in.Float();
    mRoll = in.Float();
    mBrightness = in.Float();
    if (!in.Ok())
        return in.Result();
    // Older records end with the brightness, so reading a further value from them would run into
    // the data that follows.
    flight.LastUpdateTime() =
        VHRecordAtLeast(major, minor, kUpdateTimeSavedFromMinor) ? in.Float() : 0.0f;
    flight.SetLivePosition(mTransformation.GetPosition());
    mLifetime = static_cast<float>(mGraphicEffect->mDuration);
    flight.Moved() = 0;
    return in.Result();
}

ESResult VHE3DParticle::ReleaseResources()
{
    DropGraphicObject();
    const ESResult released = VHEffect3D::ReleaseResources();
    // Runs after the base call, so the arrays take over the effect pointer as the base class
    // leaves it.
    WalkFieldsChanged();
    return released;
}

// The particle goes back to the pool instead of being deleted. Its resources go first, and the
// count of 0 lets Take give the next owner its one reference.
void VHE3DParticle::LastDereference()
{
    ReleaseResources();
    mReferenceCount = 0;
    sPool.Delete(this);
}
