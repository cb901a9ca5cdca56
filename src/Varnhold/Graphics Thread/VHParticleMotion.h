// The free flight shared by the particles and the flying particle emitter: drag, gravity, a
// constant rise and wind drift over one time step, with an optional bounce on the terrain. The
// parameters are those of the graphic effect (mParam4 rise, mParam8 gravity, mParam9 wind factor,
// mParam10 restitution, mParam11 drag per second).
#pragma once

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

// Advances the velocity by `seconds` and computes the point reached from `from` (the velocity,
// the wind of the world and the rise). With collision, a point at or below the ground while the
// velocity points into it is put on the ground and the velocity reflected with the restitution.
// The velocity is always updated; the point is written even when it lies off the map.
VHParticleFlight VHFlyParticle(const VHGraphicEffect& effect, float seconds, GEVector& velocity,
                               const GE3DPoint& from, VHParticleGround ground, GE3DPoint& to);

// The world's wind vector ((0, 0, 0) without a world).
GEVector VHParticleWind();
