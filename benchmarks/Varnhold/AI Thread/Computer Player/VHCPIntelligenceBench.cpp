// A player file rebuilt over 4,000 scattered units of one player (many small armies, citizens
// and buildings between them) against a plain loop over the same units reading each one's owner,
// class and tile, in the same run. The rebuild should stay within 4 times the plain loop.
// Between two updates nothing moves, so the armies keep their tile sets; the update after a move
// shows a rebuild of the army's tile set too.
#include <benchmark/benchmark.h>

#include <string>

#include "VHAIPathTestWorld.h"
#include "VHCPEconomyTestSupport.h"
#include "VHCPIntelligence.h"
#include "VHComplexUnit.h"
#include "VHPlayer.h"
#include "VHUnitClass.h"
#include "VHWorld.h"

using VHAIPathTest::PathWorld;
using VHAIPathTest::Rows;
using namespace VHCPEconomyTest;

namespace {

constexpr long kSide = 150;
constexpr long kStep = 2;
constexpr long kCells = kSide / kStep;
constexpr long kUnits = 4000;
constexpr long kFighter = 620;
constexpr long kCitizen = 621;
constexpr long kHouse = 622;

struct Scene
{
    Scene() : mWorld(Rows(kSide, std::string(kSide, '.')))
    {
        VHUnitClass* const fighter = mClasses.Unit(kFighter, 5, true, false);
        fighter->mFamily = 2;
        fighter->mAIKind = 20;
        fighter->mAttack = 5;
        fighter->mMaxVelocity = 1.0f;
        fighter->mInfluence = 3;
        fighter->mPathFlags = kVHPathLand;
        mClasses.Citizen(kCitizen)->mAIKind = 1;
        mClasses.Building(kHouse, 1)->mFamily = 3;
        // Units scattered over a lattice of every other tile of every other row (7 is prime to
        // the number of its points, so no two share one), a fighter on most.
        for (long k = 0; k < kUnits; ++k) {
            const long cell = k * 7 % (kCells * kCells);
            const long type = k % 5 == 0 ? kCitizen : k % 11 == 0 ? kHouse : kFighter;
            mWorld.Place(type, 1, cell % kCells * kStep, cell / kCells * kStep);
        }
    }

    ExtraClasses mClasses;
    PathWorld mWorld;
};

void BM_PlainOwnerClassAndTile(benchmark::State& state)
{
    Scene scene;
    const VHPlayer* const player = gWorld->GetPlayer(1);
    for (auto _ : state) {
        int64_t sum = 0;
        for (RTSUnit* unit = player->GetFirstUnit(); unit != nullptr; unit = unit->mNextInPlayer) {
            const VHUnit* const own = dynamic_cast<const VHUnit*>(unit);
            if (own != nullptr && own->mUnitClass != nullptr && own->mPlayer == player)
                sum += own->mUnitClass->mUnitType + own->mTileX + own->mTileY;
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_PlainOwnerClassAndTile)->Unit(benchmark::kMicrosecond);

void BM_IntelligenceFileUpdate(benchmark::State& state)
{
    Scene scene;
    const VHPlayer* const player = gWorld->GetPlayer(1);
    VHCPIntelligencePlayerFile file;
    for (auto _ : state) {
        file.Update(player);
        benchmark::DoNotOptimize(file.mArmies.data());
    }
    state.counters["armies"] = static_cast<double>(file.mArmies.size());
    state.counters["types"] = static_cast<double>(file.mUnitTypeCounts.size());
}
BENCHMARK(BM_IntelligenceFileUpdate)->Unit(benchmark::kMicrosecond);

// The same when a fighter has stepped to the next tile and back since each update: the army it
// belongs to stands on other tiles and builds its tile set anew (the file reads only the tile).
void BM_IntelligenceFileUpdateAfterAMove(benchmark::State& state)
{
    Scene scene;
    const VHPlayer* const player = gWorld->GetPlayer(1);
    VHComplexUnit* moved = nullptr;
    for (RTSUnit* unit = player->GetFirstUnit(); unit != nullptr && moved == nullptr;
         unit = unit->mNextInPlayer) {
        VHComplexUnit* const own = dynamic_cast<VHComplexUnit*>(unit);
        if (own != nullptr && own->mUnitClass != nullptr && own->mUnitClass->mUnitType == kFighter)
            moved = own;
    }
    VHCPIntelligencePlayerFile file;
    long step = 1;
    for (auto _ : state) {
        moved->mTileX += step;
        step = -step;
        file.Update(player);
        benchmark::DoNotOptimize(file.mArmies.data());
    }
    state.counters["armies"] = static_cast<double>(file.mArmies.size());
}
BENCHMARK(BM_IntelligenceFileUpdateAfterAMove)->Unit(benchmark::kMicrosecond);

} // namespace
