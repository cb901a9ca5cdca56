// The flying, falling and sailing models against the land model on a 256 x 256 map: one tick of
// 1,000 walkers (the land model), of 1,000 airplanes flying between two waypoints, of 2,000 shells
// on their arcs, of 1,000 warships sailing on a sea, and of all of them together. Items are units,
// so the time per unit of each model reads off the items per second of the runs; the run of all of
// them also reports each kind's time per unit in that run ("<kind>_us" counters). Every unit stays
// on the map. Units that change tiles are re-sorted in the world's x-sorted list, whose cost grows
// with the units of the same tile x they pass, so the shells stand 3 tiles apart.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "VHShipTestSupport.h"

namespace {

using namespace VHPMTest;
using namespace VHDbDataRoot;

constexpr long kSide = 256;
constexpr long kWalkers = 1000;
constexpr long kAirplanes = 1000;
constexpr long kShells = 2000;
constexpr long kShips = 1000;

class FlightLoad
{
public:
    FlightLoad() : mScene(kSide, true) {}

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
            const float x = 130.5f + static_cast<float>(i % 40) * 2.0f;
            const float y = 20.5f + static_cast<float>(i / 40) * 3.0f;
            VHComplexUnit* const plane = mScene.Make(kFixtureSortiePlane, x, y, 6.0f);
            plane->mPhysicsOrder = 5;
            Add(plane, x, y, x + 6.0f, y + 10.0f);
        }
    }
    // Shells fired in every direction from points 3 tiles apart, fired again after two seconds.
    void AddShells()
    {
        for (long i = 0; i < kShells; ++i) {
            const float x = 20.5f + static_cast<float>(i % 50) * 3.0f;
            const float y = 130.5f + static_cast<float>(i / 50) * 3.0f;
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
    // Warships of two players on a sea in the map's corner, each sailing 6 tiles and back.
    void AddShips()
    {
        VHShipTest::FloodSea(*mScene.mWorld.mWorld.GetMap(), 16, 16, 124, 124,
                             VHShipTest::kSeaDepth, VHShipTest::kShallowDepth);
        for (long i = 0; i < kShips; ++i) {
            const float x = 22.5f + static_cast<float>(i % 50) * 2.0f;
            const float y = 22.5f + static_cast<float>(i / 50) * 4.0f;
            mScene.mUnits.push_back(mScene.mWorld.Make(kFixtureWarship, 1 + i % 2, x, y));
            Add(mScene.mUnits.back(), x, y, x, y + 6.0f);
        }
    }
    // Starts a kind: the units made from here on, up to the next kind, are timed together.
    void StartKind(const char* name)
    {
        mKinds.push_back(Kind{name, mScene.mUnits.size(), {}, 0.0, 0.0});
    }
    // Steps the kinds one after the other, in the order the units were made, as one step of all.
    void Tick()
    {
        for (size_t k = 0; k < mKinds.size(); ++k) {
            Kind& kind = mKinds[k];
            const size_t end = k + 1 < mKinds.size() ? mKinds[k + 1].mFirst : mScene.mUnits.size();
            if (kind.mUnits.size() != end - kind.mFirst)
                kind.mUnits.assign(mScene.mUnits.begin() + static_cast<std::ptrdiff_t>(kind.mFirst),
                                   mScene.mUnits.begin() + static_cast<std::ptrdiff_t>(end));
            const auto start = std::chrono::steady_clock::now();
            StepUnits(kind.mUnits);
            kind.mSeconds +=
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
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

    // Each kind's time per unit and tick in microseconds over the timed ticks.
    void Report(benchmark::State& state) const
    {
        if (mKinds.size() < 2)
            return;
        for (const Kind& kind : mKinds)
            state.counters[std::string(kind.mName) + "_us"] =
                (kind.mSeconds - kind.mWarmSeconds) * 1e6 /
                (static_cast<double>(state.iterations()) * static_cast<double>(kind.mUnits.size()));
    }
    // Forgets the time of the ticks before the timed ones.
    void EndWarmUp()
    {
        for (Kind& kind : mKinds)
            kind.mWarmSeconds = kind.mSeconds;
    }

    FlightScene mScene;

private:
    struct Kind
    {
        const char* mName;
        size_t mFirst;
        std::vector<VHComplexUnit*> mUnits;
        double mSeconds;
        double mWarmSeconds = 0.0;
    };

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
    std::vector<Kind> mKinds;
};

// Argument: 0 walkers, 1 airplanes, 2 shells, 3 all of them, 4 warships.
void BM_FlightModelsTick(benchmark::State& state)
{
    const long kind = static_cast<long>(state.range(0));
    FlightLoad load;
    if (kind == 4 || kind == 3) {
        load.StartKind("ships");
        load.AddShips();
    }
    if (kind == 0 || kind == 3) {
        load.StartKind("walkers");
        load.AddWalkers();
    }
    if (kind == 1 || kind == 3) {
        load.StartKind("airplanes");
        load.AddAirplanes();
    }
    if (kind == 2 || kind == 3) {
        load.StartKind("shells");
        load.AddShells();
    }
    for (long warm = 0; warm < 5; ++warm)
        load.Tick();
    load.EndWarmUp();
    for (auto _ : state)
        load.Tick();
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(load.mScene.mUnits.size()));
    load.Report(state);
}
BENCHMARK(BM_FlightModelsTick)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->Arg(4)
    ->Unit(benchmark::kMicrosecond);

} // namespace
