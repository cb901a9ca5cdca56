/*
 * Reads the map and the continent manager to answer two questions about where a unit is and where
 * it could go. Both functions use the unit's tile and share the continent lookup, one on the land
 * layer and the other on the movement layer. They change neither unit nor map, but the random
 * point takes numbers from the simulation's generator, so each call moves that generator on.
 */
#include "VHContinentHelpers.h"

#include "GEConstants.h"
#include "RTSTile.h"
#include "UMFastMath.h"
#include "VHAIContinentManager.h"
#include "VHComplexUnit.h"
#include "VHMap.h"
#include "VHSimulationHost.h"
#include "VHUUHeadings.h"
#include "VHUnitGoal.h"
#include "VHWorld.h"

namespace {

constexpr long kLandLayer = 4;
constexpr long kMovementLayer = 2;
constexpr long kSearchRings = 6;
constexpr long kPointTries = 13;

const VHMap* CurrentMap()
{
    return gWorld != nullptr ? gWorld->GetMap() : nullptr;
}

bool CountsForLand(const VHMap& map, long x, long y)
{
    const long n = static_cast<long>(map.mGridSize);
    if (x < 0 || y < 0 || x >= n || y >= n)
        return false;
    // The range test above must come first, so that the map is asked only for tiles inside the
    // grid.
    const RTSTile* const tile = map.GetTile(x, y);
    return tile != nullptr && tile->mTerrainType != kRTSTerrainSpace &&
           !map.IsEdgeTile(U2DPoint<long>(x, y));
}

long ContinentAt(long x, long y, long layer)
{
    return gContinentManager != nullptr
               ? static_cast<long>(gContinentManager->GetContinent(U2DPoint<long>(x, y), layer))
               : 0;
}

} // namespace

long VHGetLandContinentOf(VHComplexUnit* unit)
{
    // This test precedes the one for a null unit, so a null unit also gives 1 on a map without
    // space.
    const VHMap* const map = CurrentMap();
    if (map == nullptr || map->mTerrainMesh.mSpaceTileCount == 0)
        return 1;
    if (unit == nullptr)
        return 0;
    const long x = static_cast<long>(unit->mTileX);
    const long y = static_cast<long>(unit->mTileY);
    if (CountsForLand(*map, x, y))
        return ContinentAt(x, y, kLandLayer);
    // Looks along eight rays, not over full rings: from (10, 10), step 2 tests (8, 8), (8, 10) and
    // (12, 12), but not (9, 8). At equal steps the lower x wins, then the lower y.
    for (long i = 1; i <= kSearchRings; ++i) {
        for (long dx = -1; dx <= 1; ++dx) {
            for (long dy = -1; dy <= 1; ++dy) {
                if ((dx != 0 || dy != 0) && CountsForLand(*map, x + i * dx, y + i * dy))
                    return ContinentAt(x + i * dx, y + i * dy, kLandLayer);
            }
        }
    }
    return 0;
}

bool VHGetRandomPointAhead(VHComplexUnit* unit, GE2DPoint* point)
{
    if (point == nullptr)
        return false;
    if (unit == nullptr || unit->mCurrentGoal == nullptr) {
        *point = GE2DPoint(0.0f, 0.0f);
        return false;
    }
    GE3DPoint position;
    unit->GetPosition(position);
    GE3DPoint location;
    unit->mCurrentGoal->GetGoalLocation(location);
    // The heading is drawn once for all tries; only the distance changes, so the candidates lie on
    // one line.
    const float heading = VHJitterHeading(VHGetHeadingBetween(&location, &position), -20.0f, 20.0f);
    const long continent = ContinentAt(static_cast<long>(unit->mTileX),
                                       static_cast<long>(unit->mTileY), kMovementLayer);
    const VHMap* const map = CurrentMap();
    const uint64_t width = map != nullptr ? static_cast<uint64_t>(map->mGridSize) : 0;
    for (long attempt = 0; attempt < kPointTries; ++attempt) {
        const float distance = VHSimulation().GetRandom(4.0f, 12.0f);
        const float x = position.x + distance * UMCos(heading);
        // The cosine of a quarter turn less the heading is its sine.
        const float y = position.y + distance * UMCos(kGEHalfPi - heading);
        const long tileX = static_cast<long>(x);
        const long tileY = static_cast<long>(y);
        // As unsigned numbers, negative tiles become huge and fail the same test as tiles past the
        // grid. Without a map the width is 0 and no try succeeds.
        if (static_cast<uint64_t>(tileX) < width && static_cast<uint64_t>(tileY) < width &&
            ContinentAt(tileX, tileY, kMovementLayer) == continent) {
            *point = GE2DPoint(x, y);
            return true;
        }
    }
    *point = GE2DPoint(position.x, position.y);
    return false;
}
