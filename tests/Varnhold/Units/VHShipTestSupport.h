// The fixture of the ship tests: the unit fixture's ships and sea creatures on a 64 x 64 map with
// a sea of deep water inside a rim of shallows, the movement models built before the classes take
// theirs, and a tick of 0.1 game seconds.
#pragma once

#include <vector>

#include "RTSTile.h"
#include "VHMap.h"
#include "VHMapTestTerrain.h"
#include "VHPMTestSupport.h"
#include "VHTile.h"

namespace VHShipTest {

using namespace VHUnitTest;

// The sea of the scene: tiles [kSeaFirst, kSeaLast] in x and y, the outer ring shallow.
constexpr long kSeaFirst = 44;
constexpr long kSeaLast = 84;
constexpr float kSeaDepth = -3.0f;
constexpr float kShallowDepth = -0.5f;

// Turns the square of tiles [x0, x1] x [y0, y1] into water: deep inside, shallow on its outer ring
// of tiles. The vertices of the deep tiles lie at `depth`, those on the shallow ring at
// `shallowDepth`.
inline void FloodSea(VHMap& map, long x0, long y0, long x1, long y1, float depth,
                     float shallowDepth)
{
    for (long x = x0; x <= x1; ++x) {
        for (long y = y0; y <= y1; ++y) {
            VHTile* const tile = map.GetTileAtLocation(x, y);
            if (tile == nullptr)
                continue;
            const bool rim = x == x0 || x == x1 || y == y0 || y == y1;
            tile->mTerrainType = rim ? kRTSTerrainShallowWater : kRTSTerrainDeepWater;
        }
    }
    for (long x = x0; x <= x1 + 1; ++x) {
        for (long y = y0; y <= y1 + 1; ++y) {
            const bool inner = x > x0 + 1 && x < x1 && y > y0 + 1 && y < y1;
            VHMapTest::SetHeight(map, x, y, inner ? depth : shallowDepth);
        }
    }
}

// Sets every vertex of the square [x0, x1] x [y0, y1] to the height.
inline void SetSeabed(VHMap& map, long x0, long y0, long x1, long y1, float z)
{
    for (long x = x0; x <= x1; ++x)
        for (long y = y0; y <= y1; ++y)
            VHMapTest::SetHeight(map, x, y, z);
}

// Ships of the fixture on the sea of a 64 x 64 map (or a larger square with the sea at the same
// place); the path rows' walkers are there too.
class SeaScene
{
public:
    explicit SeaScene(long side = 64)
        : mClasses(true, false, false, false, false, false, false, true), mWorld(side)
    {
        mSimulation.mTickLength = 100;
        FloodSea(*Map(), kSeaFirst, kSeaFirst, kSeaLast, kSeaLast, kSeaDepth, kShallowDepth);
    }

    VHMap* Map() { return mWorld.mWorld.GetMap(); }
    // A unit of the type for the player at the point; its model steps it on Tick.
    VHComplexUnit* Ship(long type, float x, float y, long player = 1, float z = 0.0f)
    {
        VHComplexUnit* const unit = mWorld.Make(type, player, x, y);
        if (z != 0.0f)
            unit->SetLocation(GE3DPoint(x, y, z), true);
        mUnits.push_back(unit);
        return unit;
    }
    // Sends the unit along its own path of waypoints, phase 0.
    static void Sail(VHComplexUnit* unit, const std::vector<GE3DPoint>& points)
    {
        unit->DropPath();
        for (const GE3DPoint& point : points)
            unit->AddWaypoint(point, true);
        unit->mPhysicsAction = kVHMovePhasePath;
    }
    // One tick of every unit by its model, in the order they were made.
    void Tick()
    {
        VHPMTest::StepUnits(mUnits);
        ++mSimulation.mTime;
    }
    unsigned long Checksum() const { return VHPMTest::MotionChecksum(mUnits); }

    VHPMTest::ModelTable mModels;
    VHPMTest::TickTiming mTiming;
    DrivenSimulation mSimulation;
    FixtureClasses mClasses;
    UnitWorld mWorld;
    std::vector<VHComplexUnit*> mUnits;
};

} // namespace VHShipTest
