/*
 * Looks up the tile under a point, measures distances and ends a wreck's fall. VHPMSplashDown and
 * VHPMStrikeGround change the unit first and then place an effect only if the terrain and the
 * unit's class allow one.
 */
#include "VHPMStep.h"

#include <cmath>

#include "VHMap.h"
#include "VHPresentationHost.h"
#include "VHTile.h"
#include "VHWorld.h"

namespace {

// The crash animation, played once.
constexpr long kCrashAnimation = 5;

} // namespace

VHTile* VHPMTileAt(float x, float y)
{
    VHMap* const map = gWorld != nullptr ? gWorld->GetMap() : nullptr;
    if (map == nullptr)
        return nullptr;
    // Floor rather than a plain cast, so that x = -0.4 gives tile -1 and not tile 0.
    return map->GetTileAtLocation(static_cast<long>(std::floor(x)),
                                  static_cast<long>(std::floor(y)));
}

double VHPMDistance(const GE3DPoint& a, const GE3DPoint& b)
{
    const double dx = static_cast<double>(b.x) - a.x;
    const double dy = static_cast<double>(b.y) - a.y;
    const double dz = static_cast<double>(b.z) - a.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

void VHPMSplashDown(VHComplexUnit* unit, const GE3DPoint& at)
{
    unit->SetAnimation(kCrashAnimation, -1, false);
    const VHTile* const below = VHPMTileAt(at.x, at.y);
    if (below != nullptr && below->mElevation < 0.0f && unit->mUnitClass != nullptr)
        VHPresentation().CreatePlacedEffect(GE3DPoint(at.x, at.y, 0.0f),
                                            unit->mUnitClass->mSplashEffect);
}

void VHPMStrikeGround(VHComplexUnit* unit, float startZ, float endZ, float tileHeight)
{
    if (!(endZ < tileHeight))
        return;
    // A start exactly at the tile's height counts as above it: falling from 2.0 to 1.5 over height
    // 2.0 strikes, while the next tick, starting at 1.5, only stops the wreck.
    const bool struck = !(startZ < tileHeight);
    unit->mVelocity = 0.0f;
    if (struck && tileHeight >= 0.0f && unit->mUnitClass != nullptr)
        VHPresentation().CreateUnitEffect(unit, unit->mUnitClass->mDeathEffect);
}
