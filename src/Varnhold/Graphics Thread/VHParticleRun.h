// Queuing a run of particles of one family in blocks. The particles of a block share their
// graphic effect (an emitter's burst, a cell's spray), so its flight parameters and duration are
// read once; the block's centres, radii, velocities and times are copied into arrays, the sphere
// and age tests and the free flight run over whole arrays in loops the compiler turns into
// vector instructions, and only the particles that pass are written back and queued, a run of
// consecutive ones under one texture at a time. The flight state lies in the family's arrays
// (VHParticleFlights); of a particle object only its first cache line is read. Every float operation is the one a particle's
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
#include "VHParticleFlights.h"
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

// How many particles ahead of the one being read the next is fetched into the cache: the
// particles lie apart in memory and the reading waits on each one's first line otherwise.
constexpr size_t kPrefetchAhead = 8;

// The texture a particle queues under.
inline GETexture* VHParticleTexture(const VHGraphicObject* const object)
{
    return object != nullptr ? object->mMainTexture : nullptr;
}

// Queues the run of the family `Particle` at the head of effects[0..count) (the effects whose
// run queue is the first one's) and returns its length; adds the queued to `queued`. A particle
// object is read only in its first cache line (its family, graphic effect, player and slot);
// its flight state comes from the family's arrays `states`. `queueOne` queues one particle as
// its Queue does; `flies` is false when the particles do not move this frame at all (the sprite
// particles once the game ended).
template <class Particle, class QueueOne>
size_t VHQueueParticleRun(VHEffect* const* const effects, const size_t count,
                          VHEffectQueueBatch& batch, const bool reference, size_t& queued,
                          const bool flies, const VHParticleFlights& states,
                          VHParticleFlightCache& flights, QueueOne&& queueOne)
{
    VHParticleBlock block;
    VHEffect* kept[kVHParticleBlock];
    uint32_t slots[kVHParticleBlock];
    const VHEffectRunQueue family = effects[0]->mRunQueue;
    const int64_t localPlayer = batch.mLocalPlayerIndex;
    const float now = batch.mNow;
    size_t i = 0;
    while (i < count && effects[i]->mRunQueue == family) {
        VHEffect* const first = effects[i];
        const VHGraphicEffect* const effect = first->mGraphicEffect;
        if (effect == nullptr || effect->mFlag2) {
            if (queueOne(*static_cast<Particle*>(first)) == keseOK) {
                if (reference)
                    first->Reference();
                ++queued;
            }
            ++i;
            continue;
        }
        // The block: the following particles of the family and the same graphic effect that
        // the player may see.
        size_t n = 0;
        size_t shown = 0;
        while (shown < kVHParticleBlock && i + n < count) {
            if (i + n + kPrefetchAhead < count)
                __builtin_prefetch(effects[i + n + kPrefetchAhead]);
            const VHEffect& p = *effects[i + n];
            if (p.mRunQueue != family || p.mGraphicEffect != effect)
                break;
            ++n;
            if (p.mPlayerOnly && p.mPlayer != localPlayer)
                continue;
            const uint32_t slot = p.mFlightSlot;
            const VHParticleFlightPage& page = states.PageOf(slot);
            const uint32_t lane = VHParticleFlights::LaneOf(slot);
            kept[shown] = effects[i + n - 1];
            slots[shown] = slot;
            const GE3DPoint& c = page.mCentre[lane];
            block.mX[shown] = c.x;
            block.mY[shown] = c.y;
            block.mZ[shown] = c.z;
            block.mRadius[shown] = page.mRadius[lane];
            const GEVector& v = page.mVelocity[lane];
            block.mVX[shown] = v.x;
            block.mVY[shown] = v.y;
            block.mVZ[shown] = v.z;
            block.mLast[shown] = page.mLastUpdateTime[lane];
            block.mAge[shown] = page.mAge[lane];
            ++shown;
        }
        i += n;
        if (shown == 0)
            continue;
        // The lanes past the block's end hold a copy of its last particle (never queued).
        for (size_t lane = shown; lane < kVHParticleBlock; ++lane) {
            block.mX[lane] = block.mX[shown - 1];
            block.mY[lane] = block.mY[shown - 1];
            block.mZ[lane] = block.mZ[shown - 1];
            block.mRadius[lane] = block.mRadius[shown - 1];
            block.mVX[lane] = block.mVX[shown - 1];
            block.mVY[lane] = block.mVY[shown - 1];
            block.mVZ[lane] = block.mVZ[shown - 1];
            block.mLast[lane] = block.mLast[shown - 1];
            block.mAge[lane] = block.mAge[shown - 1];
        }
        VHTestAndFlyParticleBlock(block, batch, flights.For(*effect), flights.Duration(*effect));
        // The tests in the order of a particle's own Queue (all without side effects, the
        // cheapest first); consecutive queued particles under one texture go into its queue at
        // once.
        size_t keptCount = 0;
        size_t from = 0;
        const VHGraphicObject* object = nullptr;
        GETexture* texture = nullptr;
        for (size_t lane = 0; lane < shown; ++lane) {
            if (block.mVisible[lane] == 0)
                continue;
            VHTile* const tile = batch.TileAt(GE3DPoint(block.mX[lane], block.mY[lane], 0.0f));
            if (tile == nullptr || (!batch.mFreeCamera && !batch.IsSeen(tile)))
                continue;
            const uint32_t slot = slots[lane];
            VHParticleFlightPage& page = states.PageOf(slot);
            const uint32_t at = VHParticleFlights::LaneOf(slot);
            if (flies && block.mFlies[lane] != 0) {
                page.mLastUpdateTime[at] = now;
                page.mAge[at] = block.mAge[lane];
                if (block.mFinished[lane] != 0)
                    continue;
                page.mVelocity[at] = GEVector(block.mVX[lane], block.mVY[lane], block.mVZ[lane]);
                page.mAgeFraction[at] = block.mFraction[lane];
                page.mLivePosition[at] =
                    GE3DPoint(block.mToX[lane], block.mToY[lane], block.mToZ[lane]);
                page.mMoved[at] = 1;
            }
            const VHGraphicObject* const its = page.mGraphicObject[at];
            if (keptCount == 0 || its != object) {
                GETexture* const itsTexture = VHParticleTexture(its);
                object = its;
                if (keptCount != 0 && itsTexture != texture) {
                    std::deque<VHEffect*>& target = batch.Target(4, texture);
                    target.insert(target.end(), kept + from, kept + keptCount);
                    from = keptCount;
                }
                texture = itsTexture;
            }
            kept[keptCount++] = kept[lane];
        }
        if (keptCount != 0) {
            std::deque<VHEffect*>& target = batch.Target(4, texture);
            target.insert(target.end(), kept + from, kept + keptCount);
        }
        if (reference)
            for (size_t q = 0; q < keptCount; ++q)
                kept[q]->Reference();
        queued += keptCount;
    }
    return i;
}
