// A group's share of planning a move on a 220 x 220 map, for 40 and for 200 spearmen spread over
// the western edge: MakeClusters with the active group's distance rule, then one finished route
// across the map per cluster laid out in a formation of one slot per unit (MoveAlong), which
// turns into each member's auto-waypoint goals. Planning 200 units should cost at most about 25
// times planning 40 (the layout is linear per route point, clustering quadratic at worst).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "VHAIPathTestWorld.h"
#include "VHComplexUnit.h"
#include "VHFormation.h"
#include "VHGroup.h"
#include "VHGroupCluster.h"
#include "VHGroupPathRequest.h"
#include "VHPathManager.h"
#include "VHUGLocation.h"

using namespace VHAIPathTest;

namespace {

constexpr long kSide = 220;
constexpr long kRoutePoints = 12;

// Slots in rows of ten behind the anchor, one per unit.
class RowFormation : public VHFormation
{
public:
    RowFormation() : VHFormation(kVHFormationShortLine) {}
    void Place(const std::vector<VHComplexUnit*>& units,
               std::vector<VHFormationSlot>& slots) override
    {
        slots.clear();
        for (size_t i = 0; i < units.size(); ++i) {
            VHFormationSlot slot;
            slot.mPosition = GE3DPoint(mCenter.x - static_cast<float>(i / 10),
                                       mCenter.y + static_cast<float>(i % 10) - 4.5f, 0.0f);
            slot.mUnit = units[i];
            slots.push_back(slot);
        }
    }
};

struct Scene
{
    explicit Scene(long count) : world(Land(kSide, kSide))
    {
        for (long i = 0; i < count; ++i)
            units.push_back(world.Place(VHDbDataRoot::kFixtureSpearman, 1, 2 + (i % 8) * 3,
                                        20 + (i / 8) * 7 % 180));
        group = new VHGroup(world.mPlayers[1]);
        formation = new RowFormation();
        group->SetFormation(formation);
        formation->Dereference();
        for (VHComplexUnit* const unit : units)
            group->Add(unit);
    }
    ~Scene()
    {
        for (VHComplexUnit* const unit : units)
            unit->ClearAllGoalQueues();
        group->Dereference();
    }
    // Every unit holds a fresh move order across the map.
    void Order()
    {
        for (VHComplexUnit* const unit : units) {
            unit->ClearAllGoalQueues();
            unit->mGoalQueues[0].Add(new VHUGLocation(static_cast<float>(world.Tile(210, 110).mX),
                                                      static_cast<float>(world.Tile(210, 110).mY),
                                                      0.0f, true, false, false, 0.0f, false, 0));
            unit->RefreshGoals();
            unit->RefreshActiveGoal();
        }
    }
    void Plan()
    {
        std::vector<VHGroupCluster*> clusters;
        VHGroup::MakeClusters(units, clusters, 10, true);
        for (VHGroupCluster* const cluster : clusters) {
            std::vector<int64_t> ids;
            for (size_t i = cluster->mUnits.size(); i-- > 0;)
                ids.push_back(static_cast<int64_t>(cluster->mUnits[i]->mUnitID));
            VHAutoPathRequest* const route =
                new VHAutoPathRequest(1, 1, world.Tile(2, 100), world.Tile(210, 110), nullptr);
            for (long k = 0; k <= kRoutePoints + 1; ++k)
                route->mRoute.push_back(world.Tile(2 + k * 16, 100 + k % 3));
            route->mDone = true;
            VHGroupPathRequest request(route, ids, 0);
            route->Dereference();
            group->MoveAlong(&request);
            delete cluster;
        }
    }

    PathWorld world;
    std::vector<VHComplexUnit*> units;
    VHGroup* group = nullptr;
    RowFormation* formation = nullptr;
};

void BM_GroupMovePlan(benchmark::State& state)
{
    Scene scene(static_cast<long>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        scene.Order();
        state.ResumeTiming();
        scene.Plan();
    }
    state.counters["units"] = static_cast<double>(state.range(0));
}

} // namespace

BENCHMARK(BM_GroupMovePlan)->Arg(40)->Arg(200)->Unit(benchmark::kMicrosecond);
