// The wall manager's planning of a stretch over a route of 150 tiles along a corridor of nine
// open tiles between cliffs (every cross line gives a run that takes a gate), on the widest size
// row, against one bounded tile search over the same route, in the same run.
#include <benchmark/benchmark.h>

#include <string>

#include "VHAIAnalysisTestMap.h"
#include "VHAIPathGoalModifier.h"
#include "VHAIPathTestWorld.h"
#include "VHCPCivilizationManager.h"
#include "VHCPEconomyTestSupport.h"
#include "VHCPWallManager.h"
#include "VHComplexUnit.h"
#include "VHComputerPlayer.h"
#include "VHPathManager.h"
#include "VHUnitClass.h"

using VHAIAnalysisTest::Analysis;
using VHAIPathTest::PathWorld;
using VHAIPathTest::Rows;
using namespace VHCPEconomyTest;

namespace {

// Leaves room for the whole route: the enemy stands in row 154 of 160, so its row still lies on
// the map.
constexpr long kSide = 160;
constexpr long kCorridor = 76;
constexpr long kTownRow = 4;
constexpr long kEnemyRow = kTownRow + 150;
constexpr long kTownClass = 35;
constexpr long kEnemyClass = 300;
constexpr long kWallClass = 467;

// Fills the map with '#', then opens columns 76 to 84 in every row. Column kCorridor + 4 = 80 is
// the middle, with four open tiles on either side.
Rows Corridor()
{
    Rows rows(kSide, std::string(kSide, '#'));
    for (std::string& row : rows)
        row.replace(kCorridor, 9, 9, '.');
    return rows;
}

struct Scene
{
    Scene() : mTree(4), mWorld(Corridor()), mAnalysis(mWorld)
    {
        // A slot of the class table that is already filled is kept, so the scene adds a class only
        // where there is none.
        for (const long type : {kTownClass, kEnemyClass}) {
            if (gUnitClassTable[type] == nullptr)
                mClasses.Building(type, 1);
        }
        mClasses.Unit(kWallClass, 2, true, false)->mIsWallPiece = true;
        mTree.Add(2, gUnitClassTable[kWallClass]);
        mPlayer = AddComputerPlayer(mWorld);
        mTree.GiveTo(mPlayer, 2);
        mWall = mPlayer->GetCivilizationManager()->GetWallManager();
        mTown = mWorld.PlaceFor(mPlayer, kTownClass, kCorridor + 4, kTownRow);
        mEnemy = mWorld.Place(kEnemyClass, 1, kCorridor + 4, kEnemyRow);
        mWall->FillSizes();
        // The route's waypoints every seven tiles, as the centres of its sub-sectors.
        auto* const request = new VHAutoPathRequest(1, 1, Tile(kEnemyRow), Tile(kTownRow), nullptr);
        // Steps from row 154 down to row 7, which gives 22 points. The town's own row is pushed
        // after the loop, since steps of seven miss row 4, and the last hop is three tiles.
        for (long row = kEnemyRow; row > kTownRow; row -= 7)
            request->mRoute.push_back(Tile(row));
        request->mRoute.push_back(Tile(kTownRow));
        // Marks the hand-made request as finished, so the route in it stands as the answer and no
        // path search has to run first.
        request->mDone = true;
        mWall->mPathRequest = request;
        // The manager's pointer to the town counts as a reference, so one is taken before the
        // pointer is stored; the same goes for the enemy below.
        mTown->Reference();
        mWall->mTownUnit = mTown;
        mEnemy->Reference();
        mWall->mTarget = mEnemy;
        // The last attempt number, one below kAttempts, selects the widest row of sizes.
        mWall->mAttempt = VHCPWallManager::kAttempts - 1;
    }
    // Runs before any member is destroyed, so the manager, the units and the world still exist
    // while the request is dropped.
    ~Scene() { mWall->ClearRequest(); }
    U2DPoint<long> Tile(long row) const { return mWorld.Tile(kCorridor + 4, row); }

    ExtraClasses mClasses;
    Tree mTree;
    PathWorld mWorld;
    Analysis mAnalysis;
    VHAIPathTest::InstalledPathManager mPaths;
    VHComputerPlayer* mPlayer = nullptr;
    VHCPWallManager* mWall = nullptr;
    VHComplexUnit* mTown = nullptr;
    VHComplexUnit* mEnemy = nullptr;
};

void BM_FindPathAlongTheRoute(benchmark::State& state)
{
    Scene scene;
    const U2DPoint<long> from = scene.Tile(kEnemyRow);
    const U2DPoint<long> to = scene.Tile(kTownRow);
    // The order is top, left, right, bottom. The enemy's row is the larger one and so the top, and
    // four tiles to each side cover exactly the open corridor.
    const U2DRectangle<long> bounds(from.mY, from.mX - 4, from.mX + 4, to.mY);
    auto* const pather = new VHAIGPGModifierComputerPlayerWallPather();
    std::vector<U2DPoint<long>> tiles;
    for (auto _ : state) {
        // Clearing keeps the vector's capacity, so later iterations seldom pay for its growth.
        tiles.clear();
        scene.mPaths.FindPath(scene.mTown, &scene.mWorld.Map(), from, to, bounds, tiles, 1, 100000,
                              pather, nullptr);
        benchmark::DoNotOptimize(tiles.data());
    }
    pather->Dereference();
    state.counters["tiles"] = static_cast<double>(tiles.size());
}
BENCHMARK(BM_FindPathAlongTheRoute)->Unit(benchmark::kMicrosecond);

void BM_PlanWallAlongTheRoute(benchmark::State& state)
{
    Scene scene;
    bool planned = false;
    for (auto _ : state) {
        // Empties what the previous plan left here, so that each iteration plans from the same
        // start.
        scene.mWall->mRunsNearGates.clear();
        planned = scene.mWall->PlanWall();
        benchmark::DoNotOptimize(planned);
    }
    // Shows whether the last plan succeeded; a plan that gave up early would otherwise just look
    // fast.
    state.counters["planned"] = planned ? 1.0 : 0.0;
    state.counters["route"] = static_cast<double>(scene.mWall->mWallPath.size());
}
BENCHMARK(BM_PlanWallAlongTheRoute)->Unit(benchmark::kMicrosecond);

} // namespace
