#include "VHParticleRun.h"

void VHTestAndFlyParticleBlock(VHParticleBlock& block, const VHEffectQueueBatch& batch,
                               const VHParticleFlightParameters& parameters, const float duration)
{
    constexpr size_t n = kVHParticleBlock;
    batch.mCuller.VisibleLanes<n>(block.mX, block.mY, block.mZ, block.mRadius, block.mVisible);
    // The particle's own flight (VHFlyParticleFreely) lane by lane: the elapsed time since its
    // last update, its age, the seconds and the age fraction are the divisions it makes.
    const float now = batch.mNow;
    const float drag = parameters.mDrag;
    const float gravity = parameters.mGravity;
    const float rise = parameters.mRise;
    const float windFactor = parameters.mWindFactor;
    const GEVector w = parameters.mWind;
    for (size_t i = 0; i < n; ++i) {
        const float elapsed = now - block.mLast[i];
        const float magnitude = elapsed < 0.0f ? -elapsed : elapsed;
        block.mFlies[i] = -static_cast<int32_t>(!(magnitude <= 0.0001f));
        const float age = block.mAge[i] + elapsed;
        block.mAge[i] = age;
        block.mFinished[i] = -static_cast<int32_t>(age > duration);
        const float s = elapsed / 1000.0f;
        float vx = block.mVX[i];
        float vy = block.mVY[i];
        float vz = block.mVZ[i];
        vx -= s * vx * drag;
        vy -= s * vy * drag;
        vz += s * (-drag * vz - gravity);
        block.mVX[i] = vx;
        block.mVY[i] = vy;
        block.mVZ[i] = vz;
        block.mToX[i] = block.mX[i] + s * vx + w.x * windFactor * s;
        block.mToY[i] = block.mY[i] + s * vy + w.y * windFactor * s;
        block.mToZ[i] = block.mZ[i] + s * vz + w.z * windFactor * s + s * rise;
        block.mFraction[i] = age / duration;
    }
}
