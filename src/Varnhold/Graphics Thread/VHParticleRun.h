// Queuing a run of particles of one family in blocks. The particles of a block share their
// graphic effect (an emitter's burst, a cell's spray), so its flight parameters and duration are
// read once, and their flight states lie in one window of neighbouring slots of the family's
// arrays (VHParticleFlights; particles made together have neighbouring slots): the sphere and
// age tests and the free flight run over the window's arrays in place, in loops the compiler
// turns into vector instructions, and only the particles that pass are written back, by masks,
// and queued, a run of consecutive ones under one texture at a time. The sphere test and the tile
// lookups are made once for the block from the box of its spheres wherever the box decides them
// exactly (VHEffectSphereCuller::BoxSight), else lane by lane. A particle of a pool chunk is
// found from its address and its object is not read (VHParticleFlights); of another particle
// (one allocated beyond the pool) only the first cache line is read. Every float operation is the one a particle's own Queue does,
// in the same order, so the flights are the same bits; the queues hold the same particles in
// the same order.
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

// The slots of one window; windows start at multiples of their width and so lie within one page.
// A block's loops run over the groups of a window that hold its particles: a whole number of
// vector widths, so that they need no remainder.
constexpr size_t kVHParticleBlock = 128;
constexpr size_t kVHParticleGroup = 16;

// What the tests of a window give, lane by lane, and the lanes to write back.
struct VHParticleBlock
{
    // The age at the batch's game time.
    alignas(32) float mAge[kVHParticleBlock];
    // Per lane, all ones or zero: the slot of a particle of the block (one the player may see).
    alignas(32) int32_t mMember[kVHParticleBlock];
    // Per lane, all ones or zero: a particle of the block in the view and over the map, then
    // over a tile the camera may show.
    alignas(32) int32_t mShown[kVHParticleBlock];
    // Per lane, all ones or zero: queued; the new age and update time are written back, and the
    // new velocity, age fraction and place (the particle moved).
    alignas(32) int32_t mQueued[kVHParticleBlock];
    alignas(32) int32_t mKeepAge[kVHParticleBlock];
    alignas(32) int32_t mKeepFlight[kVHParticleBlock];
    // The box of the member lanes' spheres, and whether it lies over the map.
    VHSphereBox mBox;
    bool mBoxOnMap;
    // The lanes [mBegin, mEnd) the loops run over: the groups that hold the block's particles.
    // The values of lanes outside them are left from earlier blocks and never read.
    size_t mBegin;
    size_t mEnd;
};

// The sphere and map tests of the window of slots from `first` of `page`, for the lanes of
// block.mMember: block.mShown.
void VHTestParticleBlock(const VHParticleFlightPage& page, uint32_t first, VHParticleBlock& block,
                         const VHEffectQueueBatch& batch);
// The tiles of the shown lanes, each cell of the block's box looked up once when the box is
// small: a lane over a missing tile, or over one the local player has not seen while the camera
// is not free, is not shown.
void VHSeeParticleTiles(const VHParticleFlightPage& page, uint32_t first, VHParticleBlock& block,
                        VHEffectQueueBatch& batch);
// Which lanes of a window a block writes back.
enum class VHParticleWrites
{
    kNone,
    kSome,
    kEvery, // every lane keeps its new age and flight
};

// The age tests at the game time `now` (time has passed since the last update; the new age
// beyond `duration`, the graphic effect's as a float) and from them and the shown lanes, the
// lanes queued and written back; `flies` is false when nothing flies this frame.
// `everyQueued` tells whether every particle of the block is queued.
VHParticleWrites VHMarkParticleBlock(const VHParticleFlightPage& page, uint32_t first,
                                     VHParticleBlock& block, float now, float duration, bool flies,
                                     bool& everyQueued);
// The free flight of the window's lanes to the game time `now`, written back into the kept
// lanes: the update time and age, and the velocity, age fraction and place reached.
void VHFlyParticleBlock(VHParticleFlightPage& page, uint32_t first, const VHParticleBlock& block,
                        VHParticleWrites writes, float now,
                        const VHParticleFlightParameters& parameters, float duration);

// Whether every member lane of the block holds the update time and age of lane `lane`, bit for
// bit (particles made together and queued together): their elapsed times, seconds, ages and age
// fractions are then one value each.
bool VHParticleTimesShared(const VHParticleFlightPage& page, uint32_t first,
                           const VHParticleBlock& block, uint32_t lane);
// VHMarkParticleBlock and VHFlyParticleBlock at once for a block whose member lanes share their
// times with lane `lane` (VHParticleTimesShared): the tests and divisions are made once for the
// block, and a block that keeps every lane's flight stores it without masks.
VHParticleWrites VHFlyParticleBlockTogether(VHParticleFlightPage& page, uint32_t first,
                                            VHParticleBlock& block, uint32_t lane, float now,
                                            float duration, bool flies,
                                            const VHParticleFlightParameters& parameters,
                                            bool& everyQueued);

// Sets a block's lane masks to zero by vector stores (a loop or memset of this size becomes a
// string instruction, slow to start, on some compilers).
inline void VHClearParticleLanes(int32_t* const lanes)
{
    typedef int32_t Lanes4 __attribute__((vector_size(16), may_alias));
    for (size_t lane = 0; lane < kVHParticleBlock; lane += 4)
        *reinterpret_cast<Lanes4*>(lanes + lane) = Lanes4{0, 0, 0, 0};
}

// The groups of lanes that hold the block's members: block.mBegin and mEnd.
inline void VHFindParticleGroups(VHParticleBlock& block)
{
    constexpr size_t kGroups = kVHParticleBlock / kVHParticleGroup;
    size_t begin = kVHParticleBlock;
    size_t end = 0;
    for (size_t group = 0; group < kGroups; ++group) {
        int32_t any = 0;
        for (size_t lane = 0; lane < kVHParticleGroup; ++lane)
            any |= block.mMember[group * kVHParticleGroup + lane];
        if (any != 0) {
            begin = begin < group * kVHParticleGroup ? begin : group * kVHParticleGroup;
            end = (group + 1) * kVHParticleGroup;
        }
    }
    block.mBegin = begin;
    block.mEnd = end;
}

// Whether every member lane of the block draws `object`.
inline bool VHSameGraphicObject(const VHParticleFlightPage& page, const uint32_t first,
                                const VHParticleBlock& block, const VHGraphicObject* const object)
{
    // The addresses' differing bits, masked by the lanes' (sign-extended) membership: whole-word
    // operations the compiler turns into vector instructions.
    VHGraphicObject* const* const objects = page.mGraphicObject + first;
    const uintptr_t wanted = reinterpret_cast<uintptr_t>(object);
    uintptr_t differs = 0;
    for (size_t lane = block.mBegin; lane < block.mEnd; ++lane)
        differs |= (reinterpret_cast<uintptr_t>(objects[lane]) ^ wanted) &
                   static_cast<uintptr_t>(static_cast<intptr_t>(block.mMember[lane]));
    return differs == 0;
}

// The block at the head of run[0..limit) when it is a burst of one pool chunk: particles that are
// the objects of neighbouring slots of the window from lane `lane` (the first particle's) on, in
// the list's order one lane up or down (a chunk's objects hold consecutive slots), all of the
// graphic effect `effect`, as the arrays' copies tell without reading the objects. Marks their
// lanes in block.mMember (a player-only particle by its player), fills `lanes`, adds the seen
// ones to `shown` and returns how many it took: 0, marking nothing, when the first two are not
// such neighbours.
size_t VHMarkParticleBurst(VHEffect* const* run, size_t limit, const VHParticleFlightPage& page,
                           uint32_t at, uint32_t lane, const VHGraphicEffect* effect,
                           int64_t localPlayer, VHParticleBlock& block, uint32_t* lanes,
                           size_t& shown);

// Fetches into the cache the arrays of the window of slots from `window` that a block reads.
void VHPrefetchParticleWindow(const VHParticleFlights& states, uint32_t window);

// The texture a particle queues under.
inline GETexture* VHParticleTexture(const VHGraphicObject* const object)
{
    return object != nullptr ? object->mMainTexture : nullptr;
}

// Queues the run of the family `Particle` at the head of effects[0..count) (the effects whose
// run queue is the first one's) and returns its length; adds the queued to `queued`. Of a block
// only the first particle's object is read (its family, graphic effect and slot), of the others
// those not found from their addresses, in their first cache line; the flight state and the
// copies are in the family's arrays `states`. `queueOne` queues one particle as its
// Queue does; `flies` is false when the particles do not move this frame at all (the sprite
// particles once the game ended).
template <class Particle, class QueueOne>
size_t VHQueueParticleRun(VHEffect* const* const effects, const size_t count,
                          VHEffectQueueBatch& batch, const bool reference, size_t& queued,
                          const bool flies, const VHParticleFlights& states,
                          VHParticleFlightCache& flights, QueueOne&& queueOne)
{
    constexpr uint32_t kWindowMask = ~static_cast<uint32_t>(kVHParticleBlock - 1);
    VHParticleBlock block;
    VHEffect* kept[kVHParticleBlock];
    uint32_t lanes[kVHParticleBlock];
    const VHEffectRunQueue family = effects[0]->mRunQueue;
    const int64_t localPlayer = batch.mLocalPlayerIndex;
    const float now = batch.mNow;
    // The last window whose arrays were fetched ahead.
    uint32_t fetched = VHParticleFlights::kNoSlot;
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
        // The block: the following particles of the family and the same graphic effect whose
        // slots lie in the first one's window (at most one per slot), less those the player may
        // not see. Only the lanes are marked here; the rare blocks that do not queue whole
        // gather the queued ones after the tests.
        const uint32_t firstSlot = first->mFlightSlot;
        const uint32_t window = firstSlot & kWindowMask;
        const size_t limit = count - i < kVHParticleBlock ? count - i : kVHParticleBlock;
        VHEffect* const* const run = effects + i;
        // The first particle of the next block, read at its start.
        if (limit < count - i)
            __builtin_prefetch(run[limit]);
        VHParticleFlightPage& page = states.PageOf(window);
        const uint32_t at = VHParticleFlights::LaneOf(window);
        VHClearParticleLanes(block.mMember);
        size_t shown = 0;
        size_t n = VHMarkParticleBurst(run, limit, page, at, firstSlot - window, effect,
                                       localPlayer, block, lanes, shown);
        if (n == 0) {
            // Not a burst of one chunk: the particles' objects tell.
            for (; n < limit; ++n) {
                VHEffect* const p = run[n];
                const uint32_t slot = p->mFlightSlot;
                // Fields of every effect: read together, tested by one branch.
                const bool same = (p->mRunQueue == family) & (p->mGraphicEffect == effect) &
                                  ((slot & kWindowMask) == window);
                if (!same)
                    break;
                const bool seen = !p->IsPlayerOnly() || p->mPlayer == localPlayer;
                lanes[n] = slot - window;
                block.mMember[slot - window] = -static_cast<int32_t>(seen);
                shown += seen ? 1 : 0;
            }
        }
        i += n;
        // The next block's window, when the next particle is of this family, and the one after
        // it as the windows go on in the list's order (bursts come in the order of their
        // slots): their arrays are fetched while this block and the next are worked.
        if (i < count && effects[i]->mRunQueue == family) {
            const uint32_t next = effects[i]->mFlightSlot & kWindowMask;
            if (next != fetched)
                VHPrefetchParticleWindow(states, next);
            const uint32_t beyond = next + (next - window);
            fetched = next;
            if (beyond != next && states.IsMade(beyond)) {
                VHPrefetchParticleWindow(states, beyond);
                fetched = beyond;
            }
        }
        if (shown == 0)
            continue;
        VHFindParticleGroups(block);
        const float duration = flights.Duration(*effect);
        // A lane of the block: the first particle's, unless the player may not see it.
        uint32_t sample = firstSlot - window;
        while (block.mMember[sample] == 0)
            sample = (sample + 1) % kVHParticleBlock;
        VHTestParticleBlock(page, at, block, batch);
        VHSeeParticleTiles(page, at, block, batch);
        // The flight is written back before the queued lanes are gathered: gathering reads only
        // which lanes are queued and their graphic objects.
        bool everyQueued = false;
        if (VHParticleTimesShared(page, at, block, sample)) {
            VHFlyParticleBlockTogether(page, at, block, sample, now, duration, flies,
                                       flights.For(*effect), everyQueued);
        } else {
            const VHParticleWrites writes =
                VHMarkParticleBlock(page, at, block, now, duration, flies, everyQueued);
            if (writes != VHParticleWrites::kNone)
                VHFlyParticleBlock(page, at, block, writes, now, flights.For(*effect), duration);
        }
        // The queued particles in the list's order; consecutive ones under one texture go into
        // its queue at once.
        VHEffect* const* source = kept;
        size_t keptCount = 0;
        size_t from = 0;
        const VHGraphicObject* object = nullptr;
        GETexture* texture = nullptr;
        const VHGraphicObject* const sampleObject = page.mGraphicObject[at + sample];
        if (everyQueued && shown == n && VHSameGraphicObject(page, at, block, sampleObject)) {
            // Every particle queued, all under one graphic object: the block in one piece,
            // straight from the list.
            source = run;
            keptCount = n;
            texture = VHParticleTexture(sampleObject);
        } else {
            for (size_t k = 0; k < n; ++k) {
                // A particle the player may not see has no member lane, whose queued mask may
                // be left from an earlier block (it may lie outside the block's groups).
                const uint32_t lane = lanes[k];
                if ((block.mMember[lane] & block.mQueued[lane]) == 0)
                    continue;
                const VHGraphicObject* const its = page.mGraphicObject[at + lane];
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
                kept[keptCount++] = run[k];
            }
        }
        if (keptCount != 0) {
            std::deque<VHEffect*>& target = batch.Target(4, texture);
            target.insert(target.end(), source + from, source + keptCount);
        }
        if (reference)
            for (size_t q = 0; q < keptCount; ++q)
                source[q]->Reference();
        queued += keptCount;
    }
    return i;
}
