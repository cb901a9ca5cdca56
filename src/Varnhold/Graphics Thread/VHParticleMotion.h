// The free flight shared by the particles and the flying particle emitter: drag, gravity, a
// constant rise and wind drift over one time step, with an optional bounce on the terrain. The
// parameters are those of the graphic effect (mParam4 rise, mParam8 gravity, mParam9 wind factor,
// mParam10 restitution, mParam11 drag per second).
#pragma once

#include <cstdint>
#include <cstring>

#include "GEGeometry.h"

class VHGraphicEffect;

enum class VHParticleFlight
{
    Moved,  // the new point is written
    OffMap, // with collision: the point lies over a tile that is not on the map
};

// What the terrain does to a colliding flight.
enum class VHParticleGround
{
    None,             // no collision at all
    Solid,            // every tile bounces
    FallThroughSpace, // space tiles let the particle fall through
};

// A graphic effect's flight parameters and the world's wind, read once for many flights.
struct VHParticleFlightParameters
{
    VHParticleFlightParameters() = default;
    VHParticleFlightParameters(const VHGraphicEffect& effect, const GEVector& wind);

    float mRise = 0.0f;
    float mGravity = 0.0f;
    float mWindFactor = 0.0f;
    float mRestitution = 0.0f;
    float mDrag = 0.0f;
    GEVector mWind;
};

// What a run of particles shares while it flies: the flight parameters and duration of the last
// graphic effect asked for, and the last quotients computed (particles made together share their
// elapsed time and age). A kept quotient is used only for bit-equal operands, so the results are
// those of the divisions.
class VHParticleFlightCache
{
public:
    explicit VHParticleFlightCache(const GEVector& wind) : mWind(wind) {}

    const VHParticleFlightParameters& For(const VHGraphicEffect& effect)
    {
        if (&effect != mEffect)
            Read(effect);
        return mParameters;
    }
    // The graphic effect's duration as a float.
    float Duration(const VHGraphicEffect& effect)
    {
        if (&effect != mEffect)
            Read(effect);
        return mDuration;
    }
    // elapsed / 1000.
    float Seconds(const float elapsed)
    {
        if (!mHaveSeconds || Bits(elapsed) != mElapsedBits) {
            mHaveSeconds = true;
            mElapsedBits = Bits(elapsed);
            mSeconds = elapsed / 1000.0f;
        }
        return mSeconds;
    }
    // age / duration.
    float Fraction(const float age, const float duration)
    {
        if (!mHaveFraction || Bits(age) != mAgeBits || Bits(duration) != mFractionDurationBits) {
            mHaveFraction = true;
            mAgeBits = Bits(age);
            mFractionDurationBits = Bits(duration);
            mFraction = age / duration;
        }
        return mFraction;
    }

private:
    static uint32_t Bits(const float value)
    {
        uint32_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        return bits;
    }
    void Read(const VHGraphicEffect& effect);

    GEVector mWind;
    const VHGraphicEffect* mEffect = nullptr;
    VHParticleFlightParameters mParameters;
    float mDuration = 0.0f;
    bool mHaveSeconds = false;
    bool mHaveFraction = false;
    uint32_t mElapsedBits = 0;
    float mSeconds = 0.0f;
    uint32_t mAgeBits = 0;
    uint32_t mFractionDurationBits = 0;
    float mFraction = 0.0f;
};

// The free flight of one time step: the velocity advanced by `s` seconds and the point reached.
inline void VHFlyParticleFreely(const VHParticleFlightParameters& p, const float s, GEVector& v,
                                const GE3DPoint& from, GE3DPoint& to)
{
    const float drag = p.mDrag;
    v.x -= s * v.x * drag;
    v.y -= s * v.y * drag;
    v.z += s * (-drag * v.z - p.mGravity);
    const GEVector& w = p.mWind;
    const float windFactor = p.mWindFactor;
    to.x = from.x + s * v.x + w.x * windFactor * s;
    to.y = from.y + s * v.y + w.y * windFactor * s;
    to.z = from.z + s * v.z + w.z * windFactor * s + s * p.mRise;
}

// Advances the velocity by `seconds` and computes the point reached from `from` (the velocity,
// the wind of the world and the rise). With collision, a point at or below the ground while the
// velocity points into it is put on the ground and the velocity reflected with the restitution.
// The velocity is always updated; the point is written even when it lies off the map.
VHParticleFlight VHFlyParticle(const VHGraphicEffect& effect, float seconds, GEVector& velocity,
                               const GE3DPoint& from, VHParticleGround ground, GE3DPoint& to);
// The same with the parameters read before.
VHParticleFlight VHFlyParticle(const VHParticleFlightParameters& parameters, float seconds,
                               GEVector& velocity, const GE3DPoint& from, VHParticleGround ground,
                               GE3DPoint& to);

// The world's wind vector ((0, 0, 0) without a world).
GEVector VHParticleWind();
