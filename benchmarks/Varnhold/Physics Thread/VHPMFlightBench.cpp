// The flying and falling models against the land model on a 256 x 256 map: one tick of 1,000
// walkers (the land model), of 1,000 airplanes flying between two waypoints, of 2,000 shells on
// their arcs, and of all of them together. Items are units, so the time per unit of each model
// reads off the items per second of the runs. Units that change tiles are re-sorted in the world's
// x-sorted list, whose cost grows with the units they pass, so the shells stand 3 tiles apart.
#include <benchmark/benchmark.h>

#include <utility>
#include <vector>

#include "VHPMTestSupport.h"

namespace {

using namespace VHPMTest;
using namespace VHDbDataRoot;

constexpr long kSide = 256;
constexpr long kWalkers = 1000;
constexpr long kAirplanes = 1000;
constexpr long kShells = 2000;

class FlightLoad
{
public:
    FlightLoad() : mScene(kSide) {}

    // Walkers in groups of 25, each walking 4 tiles and back.
    void AddWalkers()
    {
        for (long i = 0; i < kWalkers; ++i) {
            const long group = i / 25;
            const float x =
                180.5f + static_cast<float>(group % 10) * 7.0f + static_cast<float>(i % 5);
            const float y =
                180.5f + static_cast<float>(group / 10) * 10.0f + static_cast<float>((i / 5) % 5);
            Add(mScene.Make(kFixtureSteeredWalker, x, y, 0.0f), x, y, x, y + 4.0f);
        }
    }
    // Airplanes at cruise height, each flying between two points 12 tiles apart.
    void AddAirplanes()
    {
        for (long i = 0; i < kAirplanes; ++i) {
            const float x = 200.5f + static_cast<float>(i % 40) * 2.0f;
            const float y = 200.5f + static_cast<float>(i / 40) * 3.0f;
            VHComplexUnit* const plane = mScene.Make(kFixtureSortiePlane, x, y, 6.0f);
            plane->mPhysicsOrder = 5;
            Add(plane, x, y, x + 6.0f, y + 10.0f);
        }
    }
    // Shells fired in every direction from points 3 tiles apart, fired again after two seconds.
    void AddShells()
    {
        for (long i = 0; i < kShells; ++i) {
            const float x = 180.5f + static_cast<float>(i % 50) * 3.0f;
            const float y = 200.5f + static_cast<float>(i / 50) * 3.0f;
            const float yaw = static_cast<float>(i % 13) * 0.48f - 3.0f;
            VHComplexUnit* const shell = mScene.Make(kFixtureShell, x, y, 1.0f, yaw);
            shell->GetUpgrade()->mLaunchSpeed = 7.0f;
            shell->mYawPitchRoll =
                GEOrientation(yaw, 0.2f + static_cast<float>(i % 7) * 0.1f, 0.0f);
            shell->mProjectileStart = GE3DPoint(x, y, 1.0f);
            shell->mFlightTime = (i % 20) * 100;
            shell->mPhysicsAction = kVHMovePhasePath;
            mShells.push_back(shell);
        }
    }
    void Tick()
    {
        StepUnits(mScene.mUnits);
        for (size_t i = 0; i < mMovers.size(); ++i) {
            VHComplexUnit* const unit = mMovers[i];
            if (unit->mPhysicsAction == kVHMovePhasePath)
                continue;
            // The path ran out: back the other way.
            std::swap(mFrom[i], mTo[i]);
            Go(unit, mTo[i]);
        }
        for (VHComplexUnit* const shell : mShells)
            shell->mFlightTime = shell->mFlightTime >= 2000 ? 0 : shell->mFlightTime + 100;
    }

    FlightScene mScene;

private:
    void Add(VHComplexUnit* unit, float x, float y, float toX, float toY)
    {
        mMovers.push_back(unit);
        mFrom.push_back(GE2DPoint(x, y));
        mTo.push_back(GE2DPoint(toX, toY));
        Go(unit, mTo.back());
    }
    static void Go(VHComplexUnit* unit, const GE2DPoint& to)
    {
        unit->DropPath();
        unit->AddWaypoint(GE3DPoint(to.x, to.y, 0.0f), true);
        unit->mPhysicsAction = kVHMovePhasePath;
    }

    std::vector<VHComplexUnit*> mMovers;
    std::vector<GE2DPoint> mFrom;
    std::vector<GE2DPoint> mTo;
    std::vector<VHComplexUnit*> mShells;
};

// Argument: 0 walkers, 1 airplanes, 2 shells, 3 all of them.
void BM_FlightModelsTick(benchmark::State& state)
{
    const long kind = static_cast<long>(state.range(0));
    FlightLoad load;
    if (kind == 0 || kind == 3)
        load.AddWalkers();
    if (kind == 1 || kind == 3)
        load.AddAirplanes();
    if (kind == 2 || kind == 3)
        load.AddShells();
    for (long warm = 0; warm < 5; ++warm)
        load.Tick();
    for (auto _ : state)
        load.Tick();
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(load.mScene.mUnits.size()));
}
BENCHMARK(BM_FlightModelsTick)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

} // namespace
