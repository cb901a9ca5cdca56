// A model particle: one small model (a debris chunk, a spark, a drop) that flies on its own with
// drag, gravity, a constant rise, wind drift and optional bounces on the terrain, turned to a
// random orientation, growing and fading over its life of the graphic effect's mDuration. The
// graphics thread integrates its motion when it queues it and the simulation registers the new
// place at the next tick. Particles come from a pool of chunks, not from the general heap.
#pragma once

#include <cstdint>

#include "GEGeometry.h"
#include "UMemoryPool.h"
#include "VHEffect.h"
#include "VHEffectSupport.h"
#include "VHParticleFlights.h"

class GE3DLine;
class VHEffectQueueBatch;
class VHGraphicObject;
class VHParticleFlightCache;

// Aligned to a cache line, so that the fields the queue walk reads of the object share one.
class alignas(64) VHE3DParticle : public VHEffect3D
{
public:
    static constexpr long kEffectType = 57;

    // The bare particle of a pool chunk (type 57, no reference until it is handed out).
    VHE3DParticle();
    ~VHE3DParticle() override;

    // Particles from the pool: at a point, along a line (its vector the velocity), and bare for
    // loading. Each has one reference.
    static VHE3DParticle* Create(GE3DPoint& point, VHGraphicEffect* graphicEffect);
    static VHE3DParticle* Create(GE3DLine& line, VHGraphicEffect* graphicEffect);
    static VHE3DParticle* Create();
    // Chunks of `perChunk` particles, at most `chunks` of them, the first made at once; nothing
    // changes while particles of the pool are in use.
    static void SetPoolSize(unsigned long perChunk, unsigned long chunks);
    // Frees the chunks when no particle of them is in use.
    static void ReleasePool();
    static UMemoryPool<VHE3DParticle>& GetPool() { return sPool; }

    // The motion since the last update at the current game time: kVHEffectFinished when the
    // life is over, else keseOK.
    ESResult Update();
    // Queues the run of model particles at the head of effects[0..count) in one pass, as Queue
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

    float mYaw = 0.0f;
    float mPitch = 0.0f;
    float mRoll = 0.0f;
    float mBrightness = 0.0f;
    float mLifetime = 0.0f;

private:
    // Update at the game time `now` with the flight parameters of the cache.
    ESResult Advance(float now, VHParticleFlightCache& flights);
    // Queue through a batch of this frame.
    ESResult QueueIn(VHEffectQueueBatch& batch, VHParticleFlightCache& flights);
    static VHE3DParticle* Take();
    void Start(const GE3DPoint& point, VHGraphicEffect* graphicEffect);
    void ClearOwnFields();
    void DropGraphicObject();
    // The arrays' copy of the place the flight starts from and of the radius, after either
    // changed.
    void PlaceChanged();
    // The arrays' copies of the fields the queue walk reads, after any of them changed.
    void WalkFieldsChanged();
    void PlayerOnlyChanged() override { WalkFieldsChanged(); }

    // The arrays come first: the pool's chunks give their slots back when they are destroyed.
    static VHParticleFlights sFlights;
    static UMemoryPool<VHE3DParticle> sPool;
};

void VHRegisterParticleClasses();
