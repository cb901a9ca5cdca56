// The out-of-synch checksum over 10,000 units with two location goals each, against summing the
// same fields from a plain array of records in the same run; and the contact rebuilding of 1,000
// collidable units that move one tile each through a crowd.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "VHComplexUnit.h"
#include "VHTile.h"
#include "VHUGLocation.h"
#include "VHUnitTestSupport.h"

namespace {

using namespace VHUnitTest;

constexpr unsigned long kChecksumFlags = 1 | 2 | 32;
constexpr long kUnits = 10000;

// A world of its own size with one player whose units the benchmark makes.
class BenchWorld
{
public:
    // The map is built in the initializer list, so mTerrain, declared before mMap, already exists
    // when MakeMap runs.
    explicit BenchWorld(long side) : mMap(VHMapTest::MakeMap(side, side, 2))
    {
        for (long i = 0; i < 2; ++i) {
            mPlayers[i] = new FakePlayer(i);
            mWorld.SetPlayer(i, mPlayers[i]);
        }
        mWorld.mNumPlayers = 2;
        // release() empties mMap, so its destructor deletes nothing; from here the map is reached
        // through mWorld.
        mWorld.SetMap(mMap.release());
        // gWorld is one global pointer, so two BenchWorlds must not be alive at once: the
        // destructor of either one sets it to null.
        gWorld = &mWorld;
    }
    ~BenchWorld()
    {
        // The units are torn down while gWorld still points at mWorld. Release comes last because
        // it gives up the reference the other calls use.
        for (VHComplexUnit* const unit : mUnits) {
            unit->ClearContacts();
            unit->ClearAllGoalQueues();
            unit->Invalidate();
            unit->Release();
        }
        gWorld = nullptr;
    }
    VHComplexUnit* Make(float x, float y)
    {
        GETransformation placement;
        placement.SetPosition(GE3DPoint(x, y, 0.0f));
        VHComplexUnit* const unit = VHComplexUnit::Create(
            FixtureClasses::Get(VHDbDataRoot::kFixtureSwordsman), placement, mPlayers[1], 1);
        unit->mHitPoints = 100;
        mUnits.push_back(unit);
        return unit;
    }

    VHMapTest::TerrainDatabase mTerrain;
    std::unique_ptr<VHMap> mMap;
    VHWorld mWorld;
    FakePlayer* mPlayers[2] = {};
    std::vector<VHComplexUnit*> mUnits;
};

// The float's bit pattern as an integer, not its rounded value: 0.5f gives 0x3F000000, which is
// 1056964608. Copying the bytes avoids reading a float through an int32_t pointer, which the
// language leaves undefined.
int32_t Bits(float value)
{
    int32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

struct PlainGoal
{
    float x, y, z, yaw;
    uint8_t flags[5];
};

struct PlainUnit
{
    int64_t hitPoints, tileX, tileY, timesUpdated;
    float x, y, z, altitude;
    int64_t action;
    bool grouped;
    PlainGoal goals[2];
};

void BM_UnitChecksum(benchmark::State& state)
{
    DrivenSimulation simulation;
    FixtureClasses classes;
    // Declared after the simulation and the classes, so it is destroyed first and its units are
    // torn down while both still exist.
    BenchWorld world(128);
    for (long i = 0; i < kUnits; ++i) {
        // x runs from 20.5 to 99.5 and y is fixed, so the 10,000 units stand 125 deep on 80
        // positions.
        VHComplexUnit* const unit = world.Make(20.5f + static_cast<float>(i % 80), 70.5f);
        for (int g = 0; g < 2; ++g)
            unit->QueueGoal(new VHUGLocation(static_cast<float>(i), static_cast<float>(g), 0.0f,
                                             true, g == 0, true, 0.5f, false, 0),
                            0);
    }
    for (auto _ : state) {
        const unsigned long sum =
            VHComplexUnit::SumChecksums(world.mUnits.data(), world.mUnits.size(), kChecksumFlags);
        benchmark::DoNotOptimize(sum);
    }
    // Both checksum benchmarks count one item per unit, so their items per second compare
    // directly.
    state.SetItemsProcessed(state.iterations() * kUnits);
}
BENCHMARK(BM_UnitChecksum)->Unit(benchmark::kMicrosecond);

void BM_PlainRecordChecksum(benchmark::State& state)
{
    std::vector<PlainUnit> units(kUnits);
    for (long i = 0; i < kUnits; ++i) {
        PlainUnit& u = units[static_cast<size_t>(i)];
        u = PlainUnit{100,  i % 80, 70,    0, 20.5f + static_cast<float>(i % 80), 70.5f, 0.0f,
                      0.0f, 8000,   false, {}};
        for (int g = 0; g < 2; ++g)
            u.goals[g] = PlainGoal{static_cast<float>(i),
                                   static_cast<float>(g),
                                   0.0f,
                                   0.5f,
                                   {static_cast<uint8_t>(g == 0), 1, 0, 0, 0}};
    }
    for (auto _ : state) {
        // Unsigned, so a sum that overflows wraps around instead of being undefined.
        uint64_t sum = 0;
        for (const PlainUnit& u : units) {
            sum += static_cast<uint64_t>(u.hitPoints + u.tileX + u.tileY + u.timesUpdated);
            // The first term is widened so that the whole chain adds in 64 bits: the patterns of
            // 20.5f and 70.5f alone add up to 2217803776, beyond the int32_t limit of 2147483647.
            sum += static_cast<uint64_t>(static_cast<int64_t>(Bits(u.x)) + Bits(u.y) + Bits(u.z) +
                                         Bits(u.altitude) + u.action + (u.grouped ? 1 : 0));
            for (const PlainGoal& g : u.goals) {
                sum += static_cast<uint64_t>(static_cast<int64_t>(Bits(g.x)) + Bits(g.y) +
                                             Bits(g.z) + Bits(g.yaw));
                for (const uint8_t flag : g.flags)
                    sum += flag;
            }
        }
        // Without this use of the sum the compiler could drop the whole loop.
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kUnits);
}
BENCHMARK(BM_PlainRecordChecksum)->Unit(benchmark::kMicrosecond);

// 1,000 units in a 40 x 25 block, each linked on its tile; every pass moves each unit one tile
// along x and back, so that its contacts are cleared and found again twice.
void BM_ContactRebuildInACrowd(benchmark::State& state)
{
    DrivenSimulation simulation;
    FixtureClasses classes;
    BenchWorld world(128);
    VHMap* const map = world.mWorld.GetMap();
    // Puts a unit on, or takes it off, the list of the tile that mTileX and mTileY name at the
    // moment of the call. AddUnit's result has to be stored back as the tile's list; a position
    // without a tile is skipped.
    auto link = [map](VHComplexUnit* unit, bool on) {
        RTSTile* const tile =
            map->GetTile(static_cast<long>(unit->mTileX), static_cast<long>(unit->mTileY));
        if (tile == nullptr)
            return;
        if (on)
            tile->mUnitList = tile->AddUnit(unit, tile->mUnitList);
        else
            tile->RemoveUnit(unit);
    };
    for (long i = 0; i < 1000; ++i) {
        // One unit per tile: unit 999 lands at x 60.5 + 39 and y 60.5 + 24.
        VHComplexUnit* const unit =
            world.Make(60.5f + static_cast<float>(i % 40), 60.5f + static_cast<float>(i / 40));
        link(unit, true);
    }
    // Runs only once the whole block is linked, so that no unit looks for contacts in a
    // half-filled crowd.
    for (VHComplexUnit* const unit : world.mUnits)
        unit->FindContacts();
    for (auto _ : state) {
        for (const float step : {1.0f, -1.0f}) {
            // Units move one after another, so on the forward step unit 0 enters the tile where
            // unit 1 still stands.
            for (VHComplexUnit* const unit : world.mUnits) {
                GE3DPoint position;
                unit->GetPosition(position);
                // Must come before the move, since the tile is looked up from the unit's current
                // coordinates.
                link(unit, false);
                unit->SetLocationXY(position.x + step, position.y, false);
                link(unit, true);
            }
        }
    }
    // Leaves no tile list holding a unit that the world's destructor is about to release.
    for (VHComplexUnit* const unit : world.mUnits)
        link(unit, false);
    // 1,000 units times the two steps of a pass.
    state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_ContactRebuildInACrowd)->Unit(benchmark::kMillisecond);

} // namespace
