#include "VHParticleRun.h"

#include <cstring>
#include <limits>

#include "VHTile.h"

namespace {

// mask ? value : old, bit for bit, by an integer mask (a form the compiler turns into vector
// instructions, where a conditional store would stay a branch per lane).
inline float Blend(const float old, const float value, const int32_t mask)
{
    uint32_t o;
    uint32_t v;
    std::memcpy(&o, &old, sizeof o);
    std::memcpy(&v, &value, sizeof v);
    const uint32_t m = static_cast<uint32_t>(mask);
    const uint32_t bits = (v & m) | (o & ~m);
    float result;
    std::memcpy(&result, &bits, sizeof result);
    return result;
}

} // namespace

size_t VHMarkParticleBurst(VHEffect* const* const run, const size_t limit,
                           const VHParticleFlightPage& page, const uint32_t at,
                           const uint32_t lane, const VHGraphicEffect* const effect,
                           const int64_t localPlayer, VHParticleBlock& block,
                           uint32_t* const lanes, size_t& shown)
{
    VHEffect* const* const objects = page.mObject + at;
    const VHGraphicEffect* const* const effects = page.mEffect + at;
    const uint8_t* const playerOnly = page.mPlayerOnly + at;
    if (limit < 2)
        return 0;
    // The direction: the second particle holds the lane below the first one's or above it. The
    // lanes the burst may cover are [low, low + most), walked from the first particle's.
    bool down;
    size_t room;
    if (lane > 0 && objects[lane - 1] == run[1]) {
        down = true;
        room = lane + 1;
    } else if (lane + 1 < kVHParticleBlock && objects[lane + 1] == run[1]) {
        down = false;
        room = kVHParticleBlock - lane;
    } else {
        return 0;
    }
    const size_t most = room < limit ? room : limit;
    const size_t low = down ? lane + 1 - most : lane;
    // The particle of each lane of the range, in the lanes' order.
    auto particleOf = [&](const size_t l) { return run[down ? lane - l : l - lane]; };
    // Whether every lane holds its particle, with the block's graphic effect: two lanes at a
    // time in whole-word vector operations, without a branch per lane.
    typedef uint64_t Words2 __attribute__((vector_size(16)));
    const uint64_t wanted = reinterpret_cast<uintptr_t>(effect);
    const Words2 wanted2 = {wanted, wanted};
    Words2 differs2 = {0, 0};
    auto word = [](const void* const pointer) {
        return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(pointer));
    };
    size_t k = 0;
    for (; k + 2 <= most; k += 2) {
        // The lanes of the k-th and (k + 1)-th particles, the lower one first.
        const size_t l = down ? lane - k - 1 : lane + k;
        Words2 held;
        Words2 effectsHeld;
        std::memcpy(&held, objects + l, sizeof held);
        std::memcpy(&effectsHeld, effects + l, sizeof effectsHeld);
        const Words2 particles = down ? Words2{word(run[k + 1]), word(run[k])}
                                      : Words2{word(run[k]), word(run[k + 1])};
        differs2 |= (held ^ particles) | (effectsHeld ^ wanted2);
    }
    uint64_t differs = differs2[0] | differs2[1];
    for (; k < most; ++k) {
        const size_t l = down ? lane - k : lane + k;
        differs |= (word(objects[l]) ^ word(run[k])) | (word(effects[l]) ^ wanted);
    }
    uint8_t owned = 0;
    for (size_t l = low; l < low + most; ++l)
        owned |= playerOnly[l];
    size_t taken = most;
    if (differs != 0) {
        // The burst ends within the range: its length, lane by lane from the first particle's.
        taken = 0;
        owned = 0;
        for (size_t l = lane; taken < most; ++taken, l = down ? l - 1 : l + 1) {
            if (objects[l] != run[taken] || effects[l] != effect)
                break;
            owned |= playerOnly[l];
        }
        if (taken < 2)
            return 0;
    }
    const size_t from = down ? lane + 1 - taken : lane;
    for (size_t j = 0; j < taken; ++j)
        lanes[j] = static_cast<uint32_t>(down ? lane - j : lane + j);
    if (owned == 0) {
        for (size_t l = from; l < from + taken; ++l)
            block.mMember[l] = -1;
        shown += taken;
        return taken;
    }
    for (size_t l = from; l < from + taken; ++l) {
        const bool seen = playerOnly[l] == 0 || particleOf(l)->mPlayer == localPlayer;
        block.mMember[l] = -static_cast<int32_t>(seen);
        shown += seen ? 1 : 0;
    }
    return taken;
}

void VHPrefetchParticleWindow(const VHParticleFlights& states, const uint32_t window)
{
    const VHParticleFlightPage& page = states.PageOf(window);
    const uint32_t at = VHParticleFlights::LaneOf(window);
    // Sixteen floats of an array to a cache line.
    for (const float* const values : {page.mX, page.mY, page.mZ, page.mRadius, page.mVX, page.mVY,
                                      page.mVZ, page.mLastUpdateTime, page.mAge, page.mAgeFraction,
                                      page.mLiveX, page.mLiveY, page.mLiveZ}) {
        for (uint32_t lane = 0; lane < kVHParticleBlock; lane += 16)
            __builtin_prefetch(values + at + lane);
    }
    // The window's graphic objects, objects and graphic effects, four cache lines each, and the
    // player-only flags.
    for (uint32_t lane = 0; lane < kVHParticleBlock; lane += 8) {
        __builtin_prefetch(page.mGraphicObject + at + lane);
        __builtin_prefetch(page.mObject + at + lane);
        __builtin_prefetch(page.mEffect + at + lane);
    }
    __builtin_prefetch(page.mPlayerOnly + at);
}

namespace {

// Four lanes at once, in the compilers' vector types: the minimum and maximum by comparison are
// order-dependent for the compiler (NaN, signed zeros), so it would not turn a box's loops into
// vector instructions by itself.
typedef float Float4 __attribute__((vector_size(16)));
typedef int32_t Int4 __attribute__((vector_size(16)));

// The box of the member lanes' spheres (of all lanes when `kEvery`), with a NaN low x when one of
// them has a NaN value (a minimum by comparison would pass it over).
template <bool kEvery>
VHSphereBox BoxOfMembers(const VHParticleFlightPage& page, const uint32_t first,
                         const int32_t* const member, const size_t begin, const size_t end)
{
    const float* const values[4] = {page.mX + first, page.mY + first, page.mZ + first,
                                    page.mRadius + first};
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    const Float4 infinity = {kInfinity, kInfinity, kInfinity, kInfinity};
    VHSphereBox box;
    Int4 nan = {0, 0, 0, 0};
    // The four values' minima and maxima side by side: eight independent chains of comparisons.
    Float4 low[4];
    Float4 high[4];
    for (size_t c = 0; c < 4; ++c) {
        low[c] = infinity;
        high[c] = -infinity;
    }
    for (size_t i = begin; i < end; i += 4) {
        Int4 m;
        if constexpr (!kEvery)
            std::memcpy(&m, member + i, sizeof m);
        for (size_t c = 0; c < 4; ++c) {
            Float4 v;
            std::memcpy(&v, values[c] + i, sizeof v);
            Float4 forLow = v;
            Float4 forHigh = v;
            if constexpr (kEvery) {
                nan |= v != v;
            } else {
                nan |= m & (v != v);
                forLow = m != 0 ? v : infinity;
                forHigh = m != 0 ? v : -infinity;
            }
            low[c] = forLow < low[c] ? forLow : low[c];
            high[c] = forHigh > high[c] ? forHigh : high[c];
        }
    }
    float lows[4];
    float highs[4];
    for (size_t c = 0; c < 4; ++c) {
        float l = low[c][0];
        float h = high[c][0];
        for (int j = 1; j < 4; ++j) {
            l = low[c][j] < l ? low[c][j] : l;
            h = high[c][j] > h ? high[c][j] : h;
        }
        lows[c] = l;
        highs[c] = h;
    }
    if ((nan[0] | nan[1] | nan[2] | nan[3]) != 0)
        lows[0] = std::numeric_limits<float>::quiet_NaN();
    // Stored whole: the box test reads it at once, and a read spanning several smaller stores
    // would wait for them to reach the cache.
    const Float4 boxLow = {lows[0], lows[1], lows[2], lows[3]};
    const Float4 boxHigh = {highs[0], highs[1], highs[2], highs[3]};
    std::memcpy(box.mLow, &boxLow, sizeof boxLow);
    std::memcpy(box.mHigh, &boxHigh, sizeof boxHigh);
    return box;
}

} // namespace

void VHTestParticleBlock(const VHParticleFlightPage& page, const uint32_t first,
                         VHParticleBlock& block, const VHEffectQueueBatch& batch)
{
    const size_t begin = block.mBegin;
    const size_t end = block.mEnd;
    // The sphere test once for the window when its box answers it, else lane by lane.
    int32_t every = -1;
    for (size_t i = begin; i < end; ++i)
        every &= block.mMember[i];
    block.mBox = every != 0 ? BoxOfMembers<true>(page, first, block.mMember, begin, end)
                            : BoxOfMembers<false>(page, first, block.mMember, begin, end);
    const VHSphereBox& box = block.mBox;
    switch (batch.mCuller.BoxSight(box)) {
    case VHBoxSight::kNone:
        for (size_t i = begin; i < end; ++i)
            block.mShown[i] = 0;
        break;
    case VHBoxSight::kEvery:
        for (size_t i = begin; i < end; ++i)
            block.mShown[i] = block.mMember[i];
        break;
    case VHBoxSight::kSome:
        for (size_t group = begin; group < end; group += kVHParticleGroup)
            batch.mCuller.VisibleLanes<kVHParticleGroup>(
                page.mX + first + group, page.mY + first + group, page.mZ + first + group,
                page.mRadius + first + group, block.mShown + group);
        for (size_t i = begin; i < end; ++i)
            block.mShown[i] &= block.mMember[i];
        break;
    }
    // Over the map (TileAt's bounds): the whole box, or lane by lane (a NaN box is not).
    const float side = batch.GetMapSide();
    block.mBoxOnMap =
        box.mLow[0] >= 0.0f && box.mLow[1] >= 0.0f && box.mHigh[0] < side && box.mHigh[1] < side;
    if (!block.mBoxOnMap) {
        const float* const xs = page.mX + first;
        const float* const ys = page.mY + first;
        for (size_t i = begin; i < end; ++i) {
            const float x = xs[i];
            const float y = ys[i];
            const int32_t over =
                -(static_cast<int32_t>(x >= 0.0f) & static_cast<int32_t>(y >= 0.0f) &
                  static_cast<int32_t>(x < side) & static_cast<int32_t>(y < side));
            block.mShown[i] &= over;
        }
    }
}

void VHSeeParticleTiles(const VHParticleFlightPage& page, const uint32_t first,
                        VHParticleBlock& block, VHEffectQueueBatch& batch)
{
    const size_t begin = block.mBegin;
    const size_t end = block.mEnd;
    const bool free = batch.mFreeCamera;
    const float* const xs = page.mX + first;
    const float* const ys = page.mY + first;
    int32_t any = 0;
    for (size_t i = begin; i < end; ++i)
        any |= block.mShown[i];
    if (any == 0)
        return;
    auto shows = [&](RTSTile* const tile) {
        return tile != nullptr && (free || batch.IsSeen(static_cast<VHTile*>(tile)));
    };
    // A box over the map of at most 32 cells: each cell is looked up once. Truncation keeps
    // order, so every shown lane's cell lies within the box's.
    if (block.mBoxOnMap) {
        const VHSphereBox& box = block.mBox;
        const long x0 = static_cast<long>(box.mLow[0]);
        const long y0 = static_cast<long>(box.mLow[1]);
        const long columns = static_cast<long>(box.mHigh[0]) - x0 + 1;
        const long rows = static_cast<long>(box.mHigh[1]) - y0 + 1;
        if (columns * rows <= 32) {
            uint32_t seen = 0;
            for (long row = 0; row < rows; ++row)
                for (long column = 0; column < columns; ++column)
                    if (shows(batch.TileOfCell(x0 + column, y0 + row)))
                        seen |= uint32_t{1} << (row * columns + column);
            const long cells = columns * rows;
            const uint32_t every = cells == 32 ? ~uint32_t{0} : (uint32_t{1} << cells) - 1;
            if (seen == every)
                return;
            for (size_t i = begin; i < end; ++i) {
                if (block.mShown[i] == 0)
                    continue;
                const long tx = static_cast<long>(xs[i]);
                const long ty = static_cast<long>(ys[i]);
                const long cell = (ty - y0) * columns + (tx - x0);
                const bool inBox = tx >= x0 && ty >= y0 && tx - x0 < columns && cell < cells;
                if (inBox ? (seen >> cell & 1u) == 0 : !shows(batch.TileOfCell(tx, ty)))
                    block.mShown[i] = 0;
            }
            return;
        }
    }
    for (size_t i = begin; i < end; ++i) {
        if (block.mShown[i] == 0)
            continue;
        if (!shows(batch.TileOfCell(static_cast<long>(xs[i]), static_cast<long>(ys[i]))))
            block.mShown[i] = 0;
    }
}

VHParticleWrites VHMarkParticleBlock(const VHParticleFlightPage& page, const uint32_t first,
                                     VHParticleBlock& block, const float now, const float duration,
                                     const bool flies, bool& everyQueued)
{
    const float* const last = page.mLastUpdateTime + first;
    const float* const ages = page.mAge + first;
    const int32_t flying = -static_cast<int32_t>(flies);
    int32_t any = 0;
    int32_t every = -1;
    int32_t allQueued = -1;
    // Group by group, in loops of a fixed count (vector instructions).
    for (size_t group = block.mBegin; group < block.mEnd; group += kVHParticleGroup)
        for (size_t i = group; i < group + kVHParticleGroup; ++i) {
            // The particle's own tests: time has passed since its last update, and its new age.
            const float elapsed = now - last[i];
            const float magnitude = elapsed < 0.0f ? -elapsed : elapsed;
            const int32_t moves = -static_cast<int32_t>(!(magnitude <= 0.0001f));
            const float age = ages[i] + elapsed;
            block.mAge[i] = age;
            const int32_t agedOut = -static_cast<int32_t>(age > duration);
            // A shown particle that flies this frame keeps its new age; unless it aged out, when it
            // is not queued, it keeps its flight too.
            const int32_t shown = block.mShown[i];
            const int32_t keepAge = shown & moves & flying;
            const int32_t finished = keepAge & agedOut;
            const int32_t keepFlight = keepAge & ~finished;
            block.mKeepAge[i] = keepAge;
            block.mKeepFlight[i] = keepFlight;
            block.mQueued[i] = shown & ~finished;
            any |= keepAge;
            every &= keepFlight;
            allQueued &= ~(block.mMember[i] ^ block.mQueued[i]);
        }
    everyQueued = allQueued != 0;
    if (every != 0)
        return VHParticleWrites::kEvery;
    return any != 0 ? VHParticleWrites::kSome : VHParticleWrites::kNone;
}

namespace {

// The free flight of the lanes of one group of the window from `window`; `kEvery` when every
// lane keeps its new age and flight, which then are stored without the masks.
template <bool kEvery>
void FlyGroup(VHParticleFlightPage& page, const uint32_t window, const size_t group,
              const VHParticleBlock& block, const float now,
              const VHParticleFlightParameters& parameters, const float duration)
{
    const size_t first = window + group;
    const float* const blockAges = block.mAge + group;
    const int32_t* const keepAges = block.mKeepAge + group;
    const int32_t* const keepFlights = block.mKeepFlight + group;
    const float drag = parameters.mDrag;
    const float gravity = parameters.mGravity;
    const float rise = parameters.mRise;
    const float windFactor = parameters.mWindFactor;
    const GEVector w = parameters.mWind;
    const float* const x = page.mX + first;
    const float* const y = page.mY + first;
    const float* const z = page.mZ + first;
    float* const last = page.mLastUpdateTime + first;
    float* const ages = page.mAge + first;
    float* const vxs = page.mVX + first;
    float* const vys = page.mVY + first;
    float* const vzs = page.mVZ + first;
    float* const fractions = page.mAgeFraction + first;
    float* const lx = page.mLiveX + first;
    float* const ly = page.mLiveY + first;
    float* const lz = page.mLiveZ + first;
    uint8_t* const moved = page.mMoved + first;
    // The particle's own flight (VHFlyParticleFreely) lane by lane, from the state before this
    // frame: the elapsed time, the seconds and the age fraction are the divisions it makes.
    for (size_t i = 0; i < kVHParticleGroup; ++i) {
        const float elapsed = now - last[i];
        const float s = elapsed / 1000.0f;
        float vx = vxs[i];
        float vy = vys[i];
        float vz = vzs[i];
        vx -= s * vx * drag;
        vy -= s * vy * drag;
        vz += s * (-drag * vz - gravity);
        const float toX = x[i] + s * vx + w.x * windFactor * s;
        const float toY = y[i] + s * vy + w.y * windFactor * s;
        const float toZ = z[i] + s * vz + w.z * windFactor * s + s * rise;
        const float age = blockAges[i];
        const float fraction = age / duration;
        if constexpr (kEvery) {
            last[i] = now;
            ages[i] = age;
            vxs[i] = vx;
            vys[i] = vy;
            vzs[i] = vz;
            fractions[i] = fraction;
            lx[i] = toX;
            ly[i] = toY;
            lz[i] = toZ;
            moved[i] = 1;
        } else {
            const int32_t keepAge = keepAges[i];
            const int32_t keepFlight = keepFlights[i];
            last[i] = Blend(last[i], now, keepAge);
            ages[i] = Blend(ages[i], age, keepAge);
            vxs[i] = Blend(vxs[i], vx, keepFlight);
            vys[i] = Blend(vys[i], vy, keepFlight);
            vzs[i] = Blend(vzs[i], vz, keepFlight);
            fractions[i] = Blend(fractions[i], fraction, keepFlight);
            lx[i] = Blend(lx[i], toX, keepFlight);
            ly[i] = Blend(ly[i], toY, keepFlight);
            lz[i] = Blend(lz[i], toZ, keepFlight);
            moved[i] = static_cast<uint8_t>(moved[i] | (keepFlight & 1));
        }
    }
}

} // namespace

void VHFlyParticleBlock(VHParticleFlightPage& page, const uint32_t first,
                        const VHParticleBlock& block, const VHParticleWrites writes,
                        const float now, const VHParticleFlightParameters& parameters,
                        const float duration)
{
    for (size_t group = block.mBegin; group < block.mEnd; group += kVHParticleGroup) {
        if (writes == VHParticleWrites::kEvery)
            FlyGroup<true>(page, first, group, block, now, parameters, duration);
        else if (writes == VHParticleWrites::kSome)
            FlyGroup<false>(page, first, group, block, now, parameters, duration);
    }
}

bool VHParticleTimesShared(const VHParticleFlightPage& page, const uint32_t first,
                           const VHParticleBlock& block, const uint32_t lane)
{
    int32_t lastBits;
    int32_t ageBits;
    std::memcpy(&lastBits, page.mLastUpdateTime + first + lane, sizeof lastBits);
    std::memcpy(&ageBits, page.mAge + first + lane, sizeof ageBits);
    const Int4 last = {lastBits, lastBits, lastBits, lastBits};
    const Int4 age = {ageBits, ageBits, ageBits, ageBits};
    Int4 differs = {0, 0, 0, 0};
    for (size_t i = block.mBegin; i < block.mEnd; i += 4) {
        Int4 member;
        Int4 lasts;
        Int4 ages;
        std::memcpy(&member, block.mMember + i, sizeof member);
        std::memcpy(&lasts, page.mLastUpdateTime + first + i, sizeof lasts);
        std::memcpy(&ages, page.mAge + first + i, sizeof ages);
        differs |= member & ((lasts ^ last) | (ages ^ age));
    }
    return (differs[0] | differs[1] | differs[2] | differs[3]) == 0;
}

namespace {

// The free flight of the slots [begin, end) of a page that all keep it, with the seconds, age
// and age fraction they share (FlyGroup's operations, in its order).
void FlyTogether(VHParticleFlightPage& page, const size_t begin, const size_t end,
                 const float now, const float s, const float age, const float fraction,
                 const VHParticleFlightParameters& parameters)
{
    const float drag = parameters.mDrag;
    const float gravity = parameters.mGravity;
    const float rise = parameters.mRise;
    const float windFactor = parameters.mWindFactor;
    const GEVector w = parameters.mWind;
    for (size_t i = begin; i < end; ++i) {
        float vx = page.mVX[i];
        float vy = page.mVY[i];
        float vz = page.mVZ[i];
        vx -= s * vx * drag;
        vy -= s * vy * drag;
        vz += s * (-drag * vz - gravity);
        page.mLiveX[i] = page.mX[i] + s * vx + w.x * windFactor * s;
        page.mLiveY[i] = page.mY[i] + s * vy + w.y * windFactor * s;
        page.mLiveZ[i] = page.mZ[i] + s * vz + w.z * windFactor * s + s * rise;
        page.mVX[i] = vx;
        page.mVY[i] = vy;
        page.mVZ[i] = vz;
        page.mLastUpdateTime[i] = now;
        page.mAge[i] = age;
        page.mAgeFraction[i] = fraction;
        page.mMoved[i] = 1;
    }
}

} // namespace

VHParticleWrites VHFlyParticleBlockTogether(VHParticleFlightPage& page, const uint32_t first,
                                            VHParticleBlock& block, const uint32_t lane,
                                            const float now, const float duration,
                                            const bool flies,
                                            const VHParticleFlightParameters& parameters,
                                            bool& everyQueued)
{
    const size_t begin = block.mBegin;
    const size_t end = block.mEnd;
    // VHMarkParticleBlock's tests, made once: every member lane gives the same answers.
    const float elapsed = now - page.mLastUpdateTime[first + lane];
    const float magnitude = elapsed < 0.0f ? -elapsed : elapsed;
    const float age = page.mAge[first + lane] + elapsed;
    const int32_t keepAge = -(static_cast<int32_t>(!(magnitude <= 0.0001f)) &
                              static_cast<int32_t>(flies));
    const int32_t finished = keepAge & -static_cast<int32_t>(age > duration);
    const int32_t keepFlight = keepAge & ~finished;
    int32_t anyShown = 0;
    int32_t everyShown = -1;
    int32_t allQueued = -1;
    for (size_t i = begin; i < end; ++i) {
        const int32_t shown = block.mShown[i];
        const int32_t queued = shown & ~finished;
        block.mQueued[i] = queued;
        anyShown |= shown;
        everyShown &= shown;
        allQueued &= ~(block.mMember[i] ^ queued);
    }
    everyQueued = allQueued != 0;
    if ((anyShown & keepAge) == 0)
        return VHParticleWrites::kNone;
    if ((everyShown & keepFlight) == 0) {
        // Some lanes keep their state: the flight lane by lane, by masks.
        for (size_t i = begin; i < end; ++i) {
            const int32_t shown = block.mShown[i];
            block.mAge[i] = age;
            block.mKeepAge[i] = shown & keepAge;
            block.mKeepFlight[i] = shown & keepFlight;
        }
        VHFlyParticleBlock(page, first, block, VHParticleWrites::kSome, now, parameters,
                           duration);
        return VHParticleWrites::kSome;
    }
    // Every lane keeps its new age and flight: one division of each kind for the block.
    FlyTogether(page, first + begin, first + end, now, elapsed / 1000.0f, age, age / duration,
                parameters);
    return VHParticleWrites::kEvery;
}
