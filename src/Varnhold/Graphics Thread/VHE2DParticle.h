// Sprite particles and fire trails: one camera-facing sprite each that moves freely after it is
// made, growing and fading over its life. A sprite particle has its own velocity, drag, gravity,
// rise and wind drift and may bounce off the terrain; it comes from a pool of chunks and, like
// the model particle, integrates its motion on the graphics thread when it is queued. A fire trail
// is a glow that starts at its unit, then rises slowly and drifts with the wind.
#pragma once

#include <cstdint>

#include "GEGeometry.h"
#include "UMemoryPool.h"
#include "VHEffect.h"
#include "VHParticleFlights.h"

class GE3DLine;
class VHEffectQueueBatch;
class VHGraphicObject;
class VHParticleFlightCache;

// Aligned to a cache line, so that the fields the queue walk reads of the object share one.
class alignas(64) VHE2DParticle : public VHEffect2D
{
public:
    static constexpr long kEffectType = 46;

    // The bare particle of a pool chunk (type 46, no reference until it is handed out).
    VHE2DParticle();
    ~VHE2DParticle() override;

    // Particles from the pool: at a unit, at a point, along a line (its vector the velocity), and
    // bare for loading. Each has one reference.
    static VHE2DParticle* Create(VHUnit* unit, VHGraphicEffect* graphicEffect);
    static VHE2DParticle* Create(const GE3DPoint& point, VHGraphicEffect* graphicEffect);
    static VHE2DParticle* Create(const GE3DLine& line, VHGraphicEffect* graphicEffect);
    static VHE2DParticle* Create();
    // Chunks of `perChunk` particles, at most `chunks` of them, the first made at once; refused
    // while particles of the pool are in use.
    static void SetPoolSize(unsigned long perChunk, unsigned long chunks);
    // Frees the chunks when no particle of them is in use.
    static void ReleasePool();
    static UMemoryPool<VHE2DParticle>& GetPool() { return sPool; }

    // The motion since the last update at the current game time: kVHEffectFinished when the life
    // is over or a colliding particle left the map, else keseOK.
    ESResult Update();
    // Queues the run of sprite particles at the head of effects[0..count) in one pass, as Queue
    // would one by one (see VHEffectRunQueue).
    static size_t QueueRun(VHEffect* const* effects, size_t count, VHEffectQueueBatch& batch,
                           bool reference, size_t& queued);

    ESResult DrawPass2() override { return keseOK; }
    ESResult DrawPass4() override { return keseOK; }
    ESResult DrawPass5() override { return keseOK; }
    ESResult DrawPass6() override;
    ESResult Queue(VHEffectQueue* queues) override;
    ESResult ReleaseResources() override;
    ESResult PrepareQueue() override { return keseOK; }
    ESResult SetUp() override;
    void LastDereference() override;
    ESResult Load(unsigned long major, unsigned long minor, FSFile& file) override;
    ESResult Save(unsigned long major, unsigned long minor, FSFile& file) override;
    ESResult Step() override;

    // The flight state of the particle in the family's arrays (its velocity, age, last update,
    // age fraction, the place flown to, whether it moved, its graphic object).
    VHParticleFlightSlot Flight() const { return VHParticleFlightSlot(sFlights, mFlightSlot); }
    static const VHParticleFlights& GetFlights() { return sFlights; }

    float mRotation = 0.0f;
    float mBrightness = 0.0f;
    float mLifetime = 0.0f;

private:
    // Update at the game time `now` (nothing once the game has ended) with the flight
    // parameters of the cache.
    ESResult Advance(float now, bool gameEnded, VHParticleFlightCache& flights);
    // Queue through a batch of this frame.
    ESResult QueueIn(VHEffectQueueBatch& batch, VHParticleFlightCache& flights);
    static VHE2DParticle* Take(VHUnit* unit, VHGraphicEffect* graphicEffect);
    void Start(const GE3DPoint& point);
    void ClearOwnFields();
    // The arrays' copy of the place the flight starts from and of the radius, after either
    // changed.
    void PlaceChanged();
    // The arrays' copies of the fields the queue walk reads, after any of them changed.
    void WalkFieldsChanged();
    void PlayerOnlyChanged() override { WalkFieldsChanged(); }

    static VHParticleFlights sFlights;
    static UMemoryPool<VHE2DParticle> sPool;
};

class VHE2DFireTrail : public VHEffect2D
{
public:
    static constexpr long kEffectType = 14;

    VHE2DFireTrail(VHUnit* unit, VHGraphicEffect* graphicEffect);
    // The bare trail of a saved game.
    VHE2DFireTrail();
    ~VHE2DFireTrail() override;

    ESResult DrawPass2() override { return keseOK; }
    ESResult DrawPass4() override { return keseOK; }
    ESResult DrawPass5() override { return keseOK; }
    ESResult DrawPass6() override;
    ESResult Queue(VHEffectQueue* queues) override;
    ESResult PrepareQueue() override { return keseOK; }
    ESResult SetUp() override;
    ESResult Load(unsigned long major, unsigned long minor, FSFile& file) override;
    ESResult Save(unsigned long major, unsigned long minor, FSFile& file) override;
    ESResult Step() override;

    GE3DPoint mDrawnPosition;
    VHGraphicObject* mGraphicObject = nullptr;
    float mProgress = 0.0f;
    float mDrawnProgress = 0.0f;
    float mRotation = 0.0f;
};

void VHRegisterSpriteParticleClasses();
