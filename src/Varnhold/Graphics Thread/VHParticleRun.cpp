#include "VHParticleRun.h"

#include <cstring>

void VHTestParticleBlock(const VHParticleFlightPage& page, const uint32_t first,
                         VHParticleBlock& block, const VHEffectQueueBatch& batch,
                         const float duration)
{
    constexpr size_t n = kVHParticleBlock;
    batch.mCuller.VisibleLanes<n>(page.mX + first, page.mY + first, page.mZ + first,
                                  page.mRadius + first, block.mVisible);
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

void VHFlyParticleBlock(VHParticleFlightPage& page, const uint32_t first,
                        const VHParticleBlock& block, const float now,
                        const VHParticleFlightParameters& parameters, const float duration)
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
    }
}
