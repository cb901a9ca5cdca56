// Queuing a run of particles of one family in blocks. The particles of a block share their
// graphic effect (an emitter's burst, a cell's spray), so its flight parameters and duration are
// read once; the block's centres, radii, velocities and times are copied into arrays, the sphere
// and age tests and the free flight run over whole arrays in loops the compiler turns into
// vector instructions, and only the particles that pass are written back and queued, a run of
// consecutive ones under one texture at a time. Every float operation is the one a particle's
// own Queue does, in the same order, so the flights are the same bits; the queues hold the same
// particles in the same order.
//
// A particle whose graphic effect collides with the ground queues on its own (its flight reads
// the terrain).
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>

#include "GEGeometry.h"
#include "VHEffectQueueBatch.h"
#include "VHGraphicEffect.h"
#include "VHGraphicObject.h"
#include "VHParticleMotion.h"

// The lanes of one block: a whole number of vector widths, so that the loops over a block need
// no remainder.
constexpr size_t kVHParticleBlock = 64;

// The arrays of one block: what the tests and the flight read, and what they give.
struct VHParticleBlock
{
    alignas(32) float mX[kVHParticleBlock];
    alignas(32) float mY[kVHParticleBlock];
    alignas(32) float mZ[kVHParticleBlock];
    alignas(32) float mRadius[kVHParticleBlock];
    alignas(32) float mVX[kVHParticleBlock];
    alignas(32) float mVY[kVHParticleBlock];
    alignas(32) float mVZ[kVHParticleBlock];
    alignas(32) float mLast[kVHParticleBlock];
    alignas(32) float mAge[kVHParticleBlock];
    alignas(32) float mToX[kVHParticleBlock];
    alignas(32) float mToY[kVHParticleBlock];
    alignas(32) float mToZ[kVHParticleBlock];
    alignas(32) float mFraction[kVHParticleBlock];
    // Per lane, all ones or zero: in the view, flying this frame (time has passed), and aged
    // out.
    alignas(32) int32_t mVisible[kVHParticleBlock];
    alignas(32) int32_t mFlies[kVHParticleBlock];
    alignas(32) int32_t mFinished[kVHParticleBlock];
};

// The sphere and age tests and the free flight of every lane of a block at the batch's game
// time, `duration` the graphic effect's as a float.
void VHTestAndFlyParticleBlock(VHParticleBlock& block, const VHEffectQueueBatch& batch,
                               const VHParticleFlightParameters& parameters, float duration);

// How many particles ahead of the one being read the next are fetched into the cache: the
// particles lie apart in memory and the reading waits on each one's lines otherwise.
constexpr size_t kPrefetchAhead = 8;

inline void VHPrefetchParticle(const void* const object, const size_t size)
{
    const char* const bytes = static_cast<const char*>(object);
    for (size_t offset = 0; offset < size; offset += 64)
        __builtin_prefetch(bytes + offset);
}

// The texture a particle queues under.
inline GETexture* VHParticleTexture(const VHGraphicObject* const object)
{
    return object != nullptr ? object->mMainTexture : nullptr;
}

// Queues the run of the family `Particle` at the head of effects[0..count) (the effects whose
// run queue is the first one's) and returns its length; adds the queued to `queued`. `centre`
// gives a particle's centre (its sphere and flight start); `queueOne` queues one particle as its
// Queue does; `flies` is false when the particles do not move this frame at all (the sprite
// particles once the game ended).
template <class Particle, class Centre, class QueueOne>
size_t VHQueueParticleRun(VHEffect* const* const effects, const size_t count,
                          VHEffectQueueBatch& batch, const bool reference, size_t& queued,
                          const bool flies, VHParticleFlightCache& flights, Centre&& centre,
                          QueueOne&& queueOne)
{
    VHParticleBlock block;
    VHEffect* kept[kVHParticleBlock];
    const VHEffectRunQueue family = effects[0]->mRunQueue;
    const int64_t localPlayer = batch.mLocalPlayerIndex;
    const float now = batch.mNow;
    size_t i = 0;
    while (i < count && effects[i]->mRunQueue == family) {
        Particle* const first = static_cast<Particle*>(effects[i]);
        const VHGraphicEffect* const effect = first->mGraphicEffect;
        if (effect == nullptr || effect->mFlag2) {
            if (queueOne(*first) == keseOK) {
                if (reference)
                    first->Reference();
                ++queued;
            }
            ++i;
            continue;
        }
        // The block: the following particles of the family and the same graphic effect.
        size_t n = 0;
        while (n < kVHParticleBlock && i + n < count) {
            if (i + n + kPrefetchAhead < count)
                VHPrefetchParticle(effects[i + n + kPrefetchAhead], sizeof(Particle));
            const Particle& p = *static_cast<Particle*>(effects[i + n]);
            if (p.mRunQueue != family || p.mGraphicEffect != effect)
                break;
            const GE3DPoint c = centre(p);
            block.mX[n] = c.x;
            block.mY[n] = c.y;
            block.mZ[n] = c.z;
            block.mRadius[n] = p.mRadius;
            block.mVX[n] = p.mVelocity.x;
            block.mVY[n] = p.mVelocity.y;
            block.mVZ[n] = p.mVelocity.z;
            block.mLast[n] = p.mLastUpdateTime;
            block.mAge[n] = p.mAge;
            ++n;
        }
        // The lanes past the block's end hold a copy of its last particle (never queued).
        for (size_t lane = n; lane < kVHParticleBlock; ++lane) {
            block.mX[lane] = block.mX[n - 1];
            block.mY[lane] = block.mY[n - 1];
            block.mZ[lane] = block.mZ[n - 1];
            block.mRadius[lane] = block.mRadius[n - 1];
            block.mVX[lane] = block.mVX[n - 1];
            block.mVY[lane] = block.mVY[n - 1];
            block.mVZ[lane] = block.mVZ[n - 1];
            block.mLast[lane] = block.mLast[n - 1];
            block.mAge[lane] = block.mAge[n - 1];
        }
        VHTestAndFlyParticleBlock(block, batch, flights.For(*effect), flights.Duration(*effect));
        // The tests in the order of a particle's own Queue (all without side effects, the
        // cheapest first); consecutive queued particles under one texture go into its queue at
        // once.
        size_t keptCount = 0;
        size_t from = 0;
        const VHGraphicObject* object = nullptr;
        GETexture* texture = nullptr;
        for (size_t lane = 0; lane < n; ++lane) {
            if (block.mVisible[lane] == 0)
                continue;
            Particle& p = *static_cast<Particle*>(effects[i + lane]);
            if (p.mPlayerOnly && p.mPlayer != localPlayer)
                continue;
            VHTile* const tile = batch.TileAt(GE3DPoint(block.mX[lane], block.mY[lane], 0.0f));
            if (tile == nullptr || (!batch.mFreeCamera && !batch.IsSeen(tile)))
                continue;
            if (flies && block.mFlies[lane] != 0) {
                p.mLastUpdateTime = now;
                p.mAge = block.mAge[lane];
                if (block.mFinished[lane] != 0)
                    continue;
                p.mVelocity = GEVector(block.mVX[lane], block.mVY[lane], block.mVZ[lane]);
                p.mAgeFraction = block.mFraction[lane];
                p.mLivePosition = GE3DPoint(block.mToX[lane], block.mToY[lane], block.mToZ[lane]);
                p.mMoved = 1;
            }
            if (keptCount == 0 || p.mGraphicObject != object) {
                GETexture* const its = VHParticleTexture(p.mGraphicObject);
                object = p.mGraphicObject;
                if (keptCount != 0 && its != texture) {
                    std::deque<VHEffect*>& target = batch.Target(4, texture);
                    target.insert(target.end(), kept + from, kept + keptCount);
                    from = keptCount;
                }
                texture = its;
            }
            kept[keptCount++] = &p;
        }
        if (keptCount != 0) {
            std::deque<VHEffect*>& target = batch.Target(4, texture);
            target.insert(target.end(), kept + from, kept + keptCount);
        }
        if (reference)
            for (size_t q = 0; q < keptCount; ++q)
                kept[q]->Reference();
        queued += keptCount;
        i += n;
    }
    return i;
}
