#include "VHParticleRun.h"

#include <cstring>

void VHTestAndFlyParticleBlock(const VHParticleFlightPage& page, const uint32_t first,
                               VHParticleBlock& block, const VHEffectQueueBatch& batch,
                               const VHParticleFlightParameters& parameters, const float duration)
{
    constexpr size_t n = kVHParticleBlock;
    const float* const x = page.mX + first;
    const float* const y = page.mY + first;
    const float* const z = page.mZ + first;
    const float* const last = page.mLastUpdateTime + first;
    const float* const ages = page.mAge + first;
    const float* const vxs = page.mVX + first;
    const float* const vys = page.mVY + first;
    const float* const vzs = page.mVZ + first;
    batch.mCuller.VisibleLanes<n>(x, y, z, page.mRadius + first, block.mVisible);
    // The particle's own flight (VHFlyParticleFreely) lane by lane: the elapsed time since its
    // last update, its age, the seconds and the age fraction are the divisions it makes.
    const float now = batch.mNow;
    const float drag = parameters.mDrag;
    const float gravity = parameters.mGravity;
    const float rise = parameters.mRise;
    const float windFactor = parameters.mWindFactor;
    const GEVector w = parameters.mWind;
    for (size_t i = 0; i < n; ++i) {
        const float elapsed = now - last[i];
        const float magnitude = elapsed < 0.0f ? -elapsed : elapsed;
        block.mFlies[i] = -static_cast<int32_t>(!(magnitude <= 0.0001f));
        const float age = ages[i] + elapsed;
        block.mAge[i] = age;
        block.mFinished[i] = -static_cast<int32_t>(age > duration);
        const float s = elapsed / 1000.0f;
        float vx = vxs[i];
        float vy = vys[i];
        float vz = vzs[i];
        vx -= s * vx * drag;
        vy -= s * vy * drag;
        vz += s * (-drag * vz - gravity);
        block.mVX[i] = vx;
        block.mVY[i] = vy;
        block.mVZ[i] = vz;
        block.mToX[i] = x[i] + s * vx + w.x * windFactor * s;
        block.mToY[i] = y[i] + s * vy + w.y * windFactor * s;
        block.mToZ[i] = z[i] + s * vz + w.z * windFactor * s + s * rise;
        block.mFraction[i] = age / duration;
    }
}

namespace {

// dst = mask ? value : dst over a window, bit for bit, by integer masks (a form the compiler
// turns into vector instructions, where a conditional store would stay a branch per lane).
void Blend(float* const dst, const float* const value, const int32_t* const mask)
{
    for (size_t i = 0; i < kVHParticleBlock; ++i) {
        uint32_t old;
        uint32_t now;
        std::memcpy(&old, dst + i, sizeof old);
        std::memcpy(&now, value + i, sizeof now);
        const uint32_t m = static_cast<uint32_t>(mask[i]);
        const uint32_t bits = (now & m) | (old & ~m);
        std::memcpy(dst + i, &bits, sizeof bits);
    }
}

} // namespace

void VHKeepParticleBlock(VHParticleFlightPage& page, const uint32_t first,
                         const VHParticleBlock& block, const float now)
{
    alignas(32) float times[kVHParticleBlock];
    for (float& time : times)
        time = now;
    Blend(page.mLastUpdateTime + first, times, block.mKeepAge);
    Blend(page.mAge + first, block.mAge, block.mKeepAge);
    Blend(page.mVX + first, block.mVX, block.mKeepFlight);
    Blend(page.mVY + first, block.mVY, block.mKeepFlight);
    Blend(page.mVZ + first, block.mVZ, block.mKeepFlight);
    Blend(page.mAgeFraction + first, block.mFraction, block.mKeepFlight);
    Blend(page.mLiveX + first, block.mToX, block.mKeepFlight);
    Blend(page.mLiveY + first, block.mToY, block.mKeepFlight);
    Blend(page.mLiveZ + first, block.mToZ, block.mKeepFlight);
}
