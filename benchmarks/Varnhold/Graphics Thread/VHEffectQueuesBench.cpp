// The effects' queueing of a frame: 10,000 effects spread over the 32 x 32 cells of a 160 x 160
// map's effect table, of which the visible rows cover a quarter; each effect in view queues
// itself under one texture.
#include <benchmark/benchmark.h>

#include <vector>

#include "VHEffect.h"
#include "VHEffectQueues.h"
#include "VHMap.h"
#include "VHPlayer.h"
#include "VHRenderObject.h"
#include "VHWorld.h"

namespace {

constexpr long kMapSide = 160;
constexpr unsigned long kEffects = 10000;

// An effect whose steps only report success, so the timing shows the walk over the effects and the
// queueing, not work done by the effects.
class QueuedSprite : public VHEffect2D
{
public:
    QueuedSprite() : VHEffect2D(nullptr, nullptr, 2, false) {}
    ESResult PrepareQueue() override { return keseOK; }
    ESResult SetUp() override { return keseOK; }
    ESResult Step() override { return keseOK; }
    ESResult Queue(VHEffectQueue* queues) override
    {
        // Every effect in view shares the null texture key of queue 4, so the size of that one
        // list is the number queued.
        queues[4][nullptr].push_back(this);
        return keseOK;
    }
};

void BM_QueueEffects(benchmark::State& state)
{
    VHWorld world;
    VHPlayer* players[2] = {new VHPlayer(), new VHPlayer()};
    for (long i = 0; i < 2; ++i) {
        players[i]->mPlayerNumber = i;
        world.SetPlayer(i, players[i]);
    }
    world.mNumPlayers = 2;
    world.mLocalPlayer = 1;
    world.SetCurrentPlayer(players[1]);
    VHMap* const map = new VHMap(kMapSide, kMapSide, 2, 0);
    world.SetMap(map);
    VHWorld* const saved = gWorld;
    gWorld = &world;
    const float side = static_cast<float>(map->mGridSize);
    std::vector<QueuedSprite*> effects;
    // The fixed seed gives the same positions in every run.
    uint32_t seed = 12345;
    for (unsigned long i = 0; i < kEffects; ++i) {
        seed = seed * 1664525u + 1013904223u;
        // The top 24 bits fit a float exactly and give a fraction from 0 to just under 1, so the
        // point stays below side: the first seed becomes 87628868, the fraction 0.0204, and x 3.26
        // on a side of 160.
        const float x = static_cast<float>(seed >> 8) / 16777216.0f * side;
        seed = seed * 1664525u + 1013904223u;
        const float y = static_cast<float>(seed >> 8) / 16777216.0f * side;
        QueuedSprite* const effect = new QueuedSprite();
        effect->MoveToPoint(GE3DPoint(x, y, 0.0f));
        effects.push_back(effect);
    }
    // The visible rows cover the first half of the rows and of the columns.
    map->mTerrainMesh.mVisibleRows.clear();
    const long half = static_cast<long>(map->mGridSize) / 2;
    // The pair's last column is inclusive, hence half - 1: a side of 160 gives rows 0 to 79, each
    // with columns 0 to 79.
    for (long y = 0; y < half; ++y)
        map->mTerrainMesh.mVisibleRows.emplace_back(y, std::make_pair(0L, half - 1));
    // An untimed first pass, so that the list's first growth stays out of the measurement.
    VHRenderObject::QueueEffects();
    size_t queued = 0;
    for (auto _ : state) {
        VHRenderObject::QueueEffects();
        queued = gEffectQueues[4][nullptr].size();
        benchmark::DoNotOptimize(queued);
    }
    state.counters["queued"] = static_cast<double>(queued);
    state.counters["cells"] =
        static_cast<double>(map->mEffectsTable->mRows * map->mEffectsTable->mColumns);
    // The last pass left pointers to the effects in the queues, so this comes before the effects
    // are released.
    VHReleaseEffectQueues();
    for (QueuedSprite* const effect : effects) {
        effect->ReleaseResources();
        effect->Release();
    }
    // Restored last, as the global must not keep pointing at the local world after the return.
    gWorld = saved;
}
BENCHMARK(BM_QueueEffects)->Unit(benchmark::kMicrosecond);

} // namespace
