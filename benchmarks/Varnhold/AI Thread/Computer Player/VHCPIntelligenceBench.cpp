// A player file rebuilt over 4,000 scattered units of one player (many small armies, citizens
// and buildings between them) against a plain loop over the same units reading each one's owner,
// class and tile, in the same run. The rebuild should stay within 4 times the plain loop.
// The fighters stand in 225 squads of 12, each squad farther than an army's near distance from
// the next, so the file holds 225 armies. Between two updates nothing moves, so the armies keep
// their tile sets; the update after a move shows a rebuild of one army's tile set, the update
// after every fighter has stepped a rebuild of them all.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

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

constexpr long kSide = 256;
// A squad's block of 4 by 3 tiles, one fighter on each, at every 17th tile: 13 tiles between two
// blocks, one more than an army's near distance.
constexpr long kSquadSpacing = 17;
constexpr long kSquadColumns = 4;
constexpr long kSquadRows = 3;
constexpr long kSquadsPerSide = 15;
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
        long placed = 0;
        for (long squad = 0; squad < kSquadsPerSide * kSquadsPerSide; ++squad) {
            const long left = squad % kSquadsPerSide * kSquadSpacing;
            const long top = squad / kSquadsPerSide * kSquadSpacing;
            for (long k = 0; k < kSquadColumns * kSquadRows; ++k, ++placed)
                mWorld.Place(kFighter, 1, left + k % kSquadColumns, top + k / kSquadColumns);
        }
        // Citizens and houses on the tiles between the squads (every other tile of the middle
        // rows and columns of each gap, 7 prime to their number so no two share one).
        constexpr long kGapTiles = 4;
        const long between = kSquadsPerSide * kSquadsPerSide * kGapTiles * kGapTiles;
        for (long k = 0; placed < kUnits; ++k, ++placed) {
            const long cell = k * 7 % between;
            const long gap = cell / (kGapTiles * kGapTiles);
            const long inGap = cell % (kGapTiles * kGapTiles);
            const long column = gap % kSquadsPerSide * kSquadSpacing + 6 + inGap % kGapTiles * 2;
            const long row = gap / kSquadsPerSide * kSquadSpacing + 6 + inGap / kGapTiles * 2;
            mWorld.Place(k % 4 == 0 ? kHouse : kCitizen, 1, column, row);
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

// The same when every fighter has stepped to the next tile and back since each update: every army
// builds its tile set anew (the steps themselves are a write a fighter, within the timing).
void BM_IntelligenceFileUpdateAfterEveryFighterMoved(benchmark::State& state)
{
    Scene scene;
    const VHPlayer* const player = gWorld->GetPlayer(1);
    std::vector<VHComplexUnit*> fighters;
    for (RTSUnit* unit = player->GetFirstUnit(); unit != nullptr; unit = unit->mNextInPlayer) {
        VHComplexUnit* const own = dynamic_cast<VHComplexUnit*>(unit);
        if (own != nullptr && own->mUnitClass != nullptr && own->mUnitClass->mUnitType == kFighter)
            fighters.push_back(own);
    }
    VHCPIntelligencePlayerFile file;
    long step = 1;
    for (auto _ : state) {
        for (VHComplexUnit* const fighter : fighters)
            fighter->mTileX += step;
        step = -step;
        file.Update(player);
        benchmark::DoNotOptimize(file.mArmies.data());
    }
    state.counters["armies"] = static_cast<double>(file.mArmies.size());
}
BENCHMARK(BM_IntelligenceFileUpdateAfterEveryFighterMoved)->Unit(benchmark::kMicrosecond);

} // namespace
