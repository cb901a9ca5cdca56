// The air traffic controls' update of 16 players with 8 airports each: every airport has 3 planes
// waiting to land and 3 queued for take-off behind a head plane still on its runway, the steady
// state of a busy air war. Reports the time per tick (all 16 controls updated once).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "VHAirTrafficControl.h"
#include "VHComplexUnit.h"
#include "VHUnitTestSupport.h"

namespace {

// Together these make 128 airports with 6 planes each, 768 planes in the scene.
constexpr long kPlayers = 16;
constexpr long kAirportsPerPlayer = 8;
constexpr long kLandersPerAirport = 3;
constexpr long kTakeoffsPerAirport = 3;

class AirTrafficScene
{
public:
    AirTrafficScene()
    {
        // The capacity is set on the shared class before any airport is made from it. The class
        // exists by now because mClasses is constructed before this body runs.
        VHUnitTest::FixtureClasses::Get(VHDbDataRoot::kFixtureAirport)->mTransportCapacity = 20;
        for (long p = 0; p < kPlayers; ++p) {
            // The 16 controls stand for 16 players, but each is made for the world's player 1, as
            // are the airports and planes.
            mControls.push_back(std::make_unique<VHAirTrafficControl>(mWorld.mPlayers[1], 1));
            VHAirTrafficControl& control = *mControls.back();
            for (long a = 0; a < kAirportsPerPlayer; ++a) {
                // Airports lie 7 apart in x and controls 3.5 apart in y. The last one is at (53.5,
                // 57), still inside the 64-wide world.
                const float x = 4.5f + 7.0f * static_cast<float>(a);
                const float y = 4.5f + 3.5f * static_cast<float>(p);
                VHComplexUnit* const airport =
                    mWorld.Make(VHDbDataRoot::kFixtureAirport, 1, x, y, true, 4);
                control.AddAirport(airport);
                for (long i = 0; i < kLandersPerAirport + kTakeoffsPerAirport; ++i) {
                    VHComplexUnit* const plane =
                        mWorld.Make(VHDbDataRoot::kFixtureAirplane, 1, x + 1.0f, y);
                    // Planes 0 to 2 are put at height 6 and queued with request 1 to land; planes
                    // 3 to 5 stay at height 0 and are queued with request 0 for take-off.
                    const bool landing = i < kLandersPerAirport;
                    plane->SetLocation(GE3DPoint(x + 1.0f, y, landing ? 6.0f : 0.0f), true);
                    control.AddCargoWeight(plane);
                    control.QueueRequest(airport, plane, landing ? 1 : 0);
                }
            }
        }
    }
    // The controls go first, while the airports and planes they were given still exist in the
    // world.
    ~AirTrafficScene() { mControls.clear(); }

    void Tick()
    {
        for (const std::unique_ptr<VHAirTrafficControl>& control : mControls)
            control->Update();
    }

    // The order of these members matters: the simulation, presentation and classes are constructed
    // before the world that makes units, and are destroyed after it.
    VHUnitTest::DrivenSimulation mSimulation;
    VHUnitTest::RecordingPresentation mPresentation;
    VHUnitTest::FixtureClasses mClasses{true, true, true, false, false, false, true};
    VHUnitTest::UnitWorld mWorld{64};
    std::vector<std::unique_ptr<VHAirTrafficControl>> mControls;
};

void BM_AirTrafficUpdate16Players8Airports(benchmark::State& state)
{
    // Built once, outside the timing. The ticks run on this one scene, so what an update changes
    // carries over to the next.
    AirTrafficScene scene;
    for (auto _ : state)
        scene.Tick();
    state.counters["airports"] = static_cast<double>(kPlayers * kAirportsPerPlayer);
}
BENCHMARK(BM_AirTrafficUpdate16Players8Airports)->Unit(benchmark::kMicrosecond);

} // namespace
