#include "VHParticleRun.h"

#include <cstring>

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

void VHPrefetchParticleWindow(const VHParticleFlights& states, const uint32_t window)
{
    const VHParticleFlightPage& page = states.PageOf(window);
    const uint32_t at = VHParticleFlights::LaneOf(window);
    // The window's 32 floats of an array are two cache lines.
    for (const float* const values :
         {page.mX, page.mY, page.mZ, page.mRadius, page.mVX, page.mVY, page.mVZ,
          page.mLastUpdateTime, page.mAge, page.mAgeFraction, page.mLiveX, page.mLiveY,
          page.mLiveZ}) {
        __builtin_prefetch(values + at);
        __builtin_prefetch(values + at + 16);
    }
}

void VHTestParticleBlock(const VHParticleFlightPage& page, const uint32_t first,
                         VHParticleBlock& block, const VHEffectQueueBatch& batch,
                         const float duration)
{
    constexpr size_t n = kVHParticleBlock;
    batch.mCuller.VisibleLanes<n>(page.mX + first, page.mY + first, page.mZ + first,
                                  page.mRadius + first, block.mShown);
    // Over the map (TileAt's bounds), and the cell under the centre: lanes off the map convert
    // 0 in place of their coordinates, which may lie beyond any integer.
    const float side = batch.GetMapSide();
    const float* const xs = page.mX + first;
    const float* const ys = page.mY + first;
    for (size_t i = 0; i < n; ++i) {
        const float x = xs[i];
        const float y = ys[i];
        const int32_t over =
            -(static_cast<int32_t>(x >= 0.0f) & static_cast<int32_t>(y >= 0.0f) &
              static_cast<int32_t>(x < side) & static_cast<int32_t>(y < side));
        const int32_t shown = block.mShown[i] & block.mMember[i] & over;
        block.mShown[i] = shown;
        block.mTileX[i] = static_cast<int32_t>(Blend(0.0f, x, over));
        block.mTileY[i] = static_cast<int32_t>(Blend(0.0f, y, over));
    }
    // The particle's own tests: time has passed since its last update, and its new age.
    const float now = batch.mNow;
    const float* const last = page.mLastUpdateTime + first;
    const float* const ages = page.mAge + first;
    for (size_t i = 0; i < n; ++i) {
        const float elapsed = now - last[i];
        const float magnitude = elapsed < 0.0f ? -elapsed : elapsed;
        block.mFlies[i] = -static_cast<int32_t>(!(magnitude <= 0.0001f));
        const float age = ages[i] + elapsed;
        block.mAge[i] = age;
        block.mFinished[i] = -static_cast<int32_t>(age > duration);
    }
}

void VHSeeParticleTiles(VHParticleBlock& block, VHEffectQueueBatch& batch)
{
    const bool free = batch.mFreeCamera;
    for (size_t i = 0; i < kVHParticleBlock; ++i) {
        if (block.mShown[i] == 0)
            continue;
        VHTile* const tile = batch.TileOfCell(block.mTileX[i], block.mTileY[i]);
        if (tile == nullptr || (!free && !batch.IsSeen(tile)))
            block.mShown[i] = 0;
    }
}

VHParticleWrites VHMarkParticleBlock(VHParticleBlock& block, const bool flies)
{
    // A shown particle that flies this frame keeps its new age; unless it aged out, when it is
    // not queued, it keeps its flight too.
    const int32_t flying = -static_cast<int32_t>(flies);
    int32_t any = 0;
    int32_t every = -1;
    for (size_t i = 0; i < kVHParticleBlock; ++i) {
        const int32_t shown = block.mShown[i];
        const int32_t keepAge = shown & block.mFlies[i] & flying;
        const int32_t finished = keepAge & block.mFinished[i];
        const int32_t keepFlight = keepAge & ~finished;
        block.mKeepAge[i] = keepAge;
        block.mKeepFlight[i] = keepFlight;
        block.mQueued[i] = shown & ~finished;
        any |= keepAge;
        every &= keepFlight;
    }
    if (every != 0)
        return VHParticleWrites::kEvery;
    return any != 0 ? VHParticleWrites::kSome : VHParticleWrites::kNone;
}

namespace {

// The free flight of the window's lanes; `kEvery` when every lane keeps its new age and flight,
// which then are stored without the masks.
template <bool kEvery>
void FlyLanes(VHParticleFlightPage& page, const uint32_t first, const VHParticleBlock& block,
              const float now, const VHParticleFlightParameters& parameters, const float duration)
{
    constexpr size_t n = kVHParticleBlock;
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
    for (size_t i = 0; i < n; ++i) {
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
        const float age = block.mAge[i];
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
            const int32_t keepAge = block.mKeepAge[i];
            const int32_t keepFlight = block.mKeepFlight[i];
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
    if (writes == VHParticleWrites::kEvery)
        FlyLanes<true>(page, first, block, now, parameters, duration);
    else if (writes == VHParticleWrites::kSome)
        FlyLanes<false>(page, first, block, now, parameters, duration);
}
