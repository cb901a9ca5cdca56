/*
 * Moves one particle through a time step and, when asked, bounces it off the terrain. The free
 * flight runs first and changes the velocity in place; the ground test then works on the point it
 * reached, not on the path between. The overload taking a graphic effect reads parameters and wind
 * anew on each call, while the cache rereads them only when the effect's address changes and keeps
 * the wind it was built with.
 */
#include "VHParticleMotion.h"

#include <cmath>

#include "GETerrainMesh.h"
#include "VHGraphicEffect.h"
#include "VHMap.h"
#include "VHWorld.h"

GEVector VHParticleWind()
{
    if (gWorld == nullptr)
        return GEVector();
    const GE3DPoint& wind = gWorld->mWindVector;
    return GEVector(wind.x, wind.y, wind.z);
}

VHParticleFlightParameters::VHParticleFlightParameters(const VHGraphicEffect& effect,
                                                       const GEVector& wind)
    : mRise(effect.mParams[3]), mGravity(effect.mParams[7]), mWindFactor(effect.mParams[8]),
      mRestitution(effect.mParams[9]), mDrag(effect.mParams[10]), mWind(wind)
{}

void VHParticleFlightCache::Read(const VHGraphicEffect& effect)
{
    mEffect = &effect;
    mParameters = VHParticleFlightParameters(effect, mWind);
    mDuration = static_cast<float>(effect.mDuration);
}

VHParticleFlight VHFlyParticle(const VHGraphicEffect& effect, const float s, GEVector& v,
                               const GE3DPoint& from, const VHParticleGround ground, GE3DPoint& to)
{
    return VHFlyParticle(VHParticleFlightParameters(effect, VHParticleWind()), s, v, from, ground,
                         to);
}

VHParticleFlight VHFlyParticle(const VHParticleFlightParameters& parameters, const float s,
                               GEVector& v, const GE3DPoint& from, const VHParticleGround ground,
                               GE3DPoint& to)
{
    VHFlyParticleFreely(parameters, s, v, from, to);
    const float restitution = parameters.mRestitution;
    if (ground == VHParticleGround::None)
        return VHParticleFlight::Moved;
    VHMap* const map = gWorld != nullptr ? gWorld->GetMap() : nullptr;
    if (map == nullptr)
        return VHParticleFlight::OffMap;
    const GETerrainMesh& mesh = map->mTerrainMesh;
    const float column = std::floor(to.x);
    const float row = std::floor(to.y);
    // Beyond the mesh's largest side no tile exists; the bound also keeps the casts defined.
    constexpr float kFarOff = 1.0e6f;
    // The negated test also catches NaN coordinates, which fail each comparison, before the casts.
    if (!(column >= 0.0f && row >= 0.0f && column < kFarOff && row < kFarOff) ||
        mesh.GetTile(static_cast<long>(column), static_cast<long>(row)) == nullptr)
        return VHParticleFlight::OffMap;
    const float g = mesh.GetMeshZ(to.x, to.y);
    if (to.z > g)
        return VHParticleFlight::Moved;
    // The point stays below the ground and the velocity is not reflected, so the fall goes on.
    if (ground == VHParticleGround::FallThroughSpace &&
        mesh.GetIsSpaceTile(static_cast<unsigned long>(column), static_cast<unsigned long>(row)))
        return VHParticleFlight::Moved;
    GEVector n;
    mesh.GetMeshNormal(to.x, to.y, n);
    const float d = v.x * n.x + v.y * n.y + v.z * n.z;
    if (d < 0.0f) {
        // Dividing by the squared length lets the normal have any nonzero length. With n = (0, 0,
        // 2), v.z = -3 and restitution 0.5, d = -6 and k = 2.25, so v.z becomes 1.5.
        const float k = d * (-1.0f - restitution) / (n.x * n.x + n.y * n.y + n.z * n.z);
        v.x += n.x * k;
        v.y += n.y * k;
        v.z += n.z * k;
        to.z = g;
    }
    return VHParticleFlight::Moved;
}
