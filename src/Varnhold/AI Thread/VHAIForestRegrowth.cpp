// Forests growing trees back. The spots are drawn from the simulation's seeded generator, y before
// x, so that every machine of a lock-step game grows the same trees on the same tiles.
#include <algorithm>

#include "VHAIContinent.h"
#include "VHSimulationHost.h"
#include "VHUnit.h"
#include "VHUnitClass.h"
#include "VHUnitClassTable.h"

namespace {

// The row of the unit class table that holds the regrowing tree.
constexpr unsigned long kVHRegrowingTreeClass = 327;
// Draws per tree before the tree falls back to the given tile.
constexpr long kVHRegrowthAttempts = 11;

VHUnitClass* RegrowingTreeClass()
{
    if (gUnitClassTable == nullptr || kVHRegrowingTreeClass >= gUnitClassTableSize)
        return nullptr;
    return gUnitClassTable[kVHRegrowingTreeClass];
}

} // namespace

bool VHAIForest::RegrowTrees(const U2DPoint<long>& tile, long radius, long count)
{
    if (!Contains(tile))
        return false;
    if (count <= 0)
        return true;
    VHUnitClass* const treeClass = RegrowingTreeClass();
    VHSimulationHost& simulation = VHSimulation();
    for (long tree = 0; tree < count; ++tree) {
        U2DPoint<long> spot = tile;
        for (long attempt = 0; attempt < kVHRegrowthAttempts; ++attempt) {
            const long y = simulation.GetRandom(std::max(0L, tile.mY - radius), tile.mY + radius);
            const long x = simulation.GetRandom(std::max(0L, tile.mX - radius), tile.mX + radius);
            if (Contains(U2DPoint<long>(x, y))) {
                spot = U2DPoint<long>(x, y);
                break;
            }
        }
        if (treeClass == nullptr)
            continue;
        VHUnit* const grown = treeClass->CreateUnit(spot.mX, spot.mY, 0, false, nullptr);
        if (grown != nullptr)
            grown->mUnitFlags = static_cast<uint8_t>(grown->mUnitFlags | kVHUnitRegrown);
    }
    return true;
}
