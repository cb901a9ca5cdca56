// The ring search of VHFindPlacement for a unit beside a 3 x 3 building in the middle of a crowded
// map (a 128 x 128 grid whose tiles within nine tiles of the building hold wall pieces), beside the
// search that sorts every tile of the map by distance and tests them in that order.
#include <benchmark/benchmark.h>

#include <memory>

#include <vector>

#include "USort.h"
#include "VHMap.h"
#include "VHPlacementSearch.h"
#include "VHUnitClass.h"
#include "VHUnitTestSupport.h"

namespace {

constexpr long kCentre = 64;
constexpr long kCrowd = 9;

struct CrowdedWorld
{
    CrowdedWorld()
    {
        for (long x = kCentre - kCrowd; x <= kCentre + kCrowd + 2; ++x)
            for (long y = kCentre - kCrowd; y <= kCentre + kCrowd + 2; ++y)
                mScene.Wall(x, y);
    }

    VHUnitTest::WallScene mScene;
};

// The world owns the fixture's globals, so each benchmark makes its own and deletes it before it
// returns: the other benchmarks of the program may run between any two of these.
std::unique_ptr<CrowdedWorld> MakeCrowdedWorld()
{
    return std::make_unique<CrowdedWorld>();
}

VHUnitClass* Placed()
{
    return VHUnitTest::FixtureClasses::Get(VHDbDataRoot::kFixtureSpearman);
}

void BM_FindPlacementRings(benchmark::State& state)
{
    const std::unique_ptr<CrowdedWorld> world = MakeCrowdedWorld();
    const GE3DPoint face(static_cast<float>(kCentre) + 1.5f, static_cast<float>(kCentre) + 1.5f,
                         0.0f);
    for (auto _ : state) {
        GETransformation placement;
        const bool found = VHFindPlacement(face, nullptr, Placed(), kCentre, kCentre, 3, 20, true,
                                           false, true, false, placement, nullptr);
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_FindPlacementRings);

void BM_FindPlacementEveryTileByDistance(benchmark::State& state)
{
    const std::unique_ptr<CrowdedWorld> world = MakeCrowdedWorld();
    VHMap* const map = world->mScene.Map();
    const long side = 2 * map->mMapWidth;
    for (auto _ : state) {
        VHTileList tiles;
        for (long x = 0; x < side; ++x)
            for (long y = 0; y < side; ++y)
                if (map->GetTileAtLocation(x, y) != nullptr)
                    tiles.push_back(U2DPoint<long>(x, y));
        USort(tiles.begin(), tiles.end(), VHUUTileNearerToPoint(kCentre + 1, kCentre + 1));
        bool found = false;
        for (const U2DPoint<long>& tile : tiles) {
            GE3DPoint place;
            if (VHFindPlaceOnTile(nullptr, Placed(), tile.mX, tile.mY, 1, tile.mX, tile.mY, 1,
                                  &place)) {
                found = true;
                break;
            }
        }
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_FindPlacementEveryTileByDistance);

} // namespace
