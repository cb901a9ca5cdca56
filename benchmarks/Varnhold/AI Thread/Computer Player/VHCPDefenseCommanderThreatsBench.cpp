// The threat assessment of a defence update against a plain triple loop over the same squared
// distances, in the same run: a computer player with 10 towns whose outlines have 40 vertices
// each, and 30 enemy and 30 own armies in its intelligence. One iteration measures every town's
// threat once; the baseline finds, for every town and army, the nearest outline vertex. The
// assessment's cost is the ratio of the two times.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "VHCPCombatManager.h"
#include "VHCPDefenseCommander.h"
#include "VHComputerPlayer.h"
#include "VHTown.h"
#include "VHUnitTestSupport.h"

namespace {

constexpr long kTowns = 10;
constexpr long kArmies = 30;
constexpr long kVertices = 40;
constexpr int64_t kWar = 2;

// A convex outline of 40 vertices (points of a parabola) placed at the offset.
std::vector<U2DPoint<long>> Outline(long x, long y)
{
    std::vector<U2DPoint<long>> points;
    for (long i = 0; i < kVertices; ++i) {
        const long t = i - kVertices / 2;
        points.emplace_back(x + 3 * t, y + t * t);
    }
    return points;
}

class Scene
{
public:
    Scene() : mClasses(false, true, true, false, true), mWorld(512)
    {
        VHWorld& world = mWorld.mWorld;
        mPlayer = new VHComputerPlayer(UWideString("cp"), 2);
        world.SetPlayer(2, mPlayer);
        world.SetNumPlayers(3);
        mPlayer->mDiplomaticStance[1] = kWar;
        mPlayer->mDifficulty = 2;
        for (long k = 0; k < kTowns; ++k) {
            VHTown* const town = new VHTown(mPlayer, 100 + k);
            town->mHull.SetPoints(Outline(60 + 40 * (k % 5), 60 + 80 * (k / 5)), false);
            mPlayer->mTowns.push_back(town);
            mPlayer->mTownsByID[100 + k] = town;
        }
        mDefense = mPlayer->GetCombatManager()->GetDefenseCommander();
        for (const long index : {1L, 2L}) {
            VHCPIntelligencePlayerFile& file = mDefense->GetIntelligence().mFiles[index];
            file.mBuilt = true;
            file.mBuiltAt = mSimulation.mTime;
            file.mInfluence[0] = 10000;
            for (long a = 0; a < kArmies; ++a) {
                VHCPIArmy army;
                army.mCenter = U2DPoint<long>(40 + (a * 37 + index * 11) % 240,
                                              40 + (a * 53 + index * 7) % 240);
                army.mStrength = static_cast<uint64_t>(10 + a);
                file.mArmies.push_back(army);
            }
        }
    }
    ~Scene() { mPlayer->ClearTowns(); }
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    VHUnitTest::DrivenSimulation mSimulation;
    VHUnitTest::FixtureClasses mClasses;
    VHUnitTest::UnitWorld mWorld;
    VHComputerPlayer* mPlayer = nullptr;
    VHCPDefenseCommander* mDefense = nullptr;
};

void BM_TownThreatsOfADefenceUpdate(benchmark::State& state)
{
    Scene scene;
    for (auto _ : state) {
        float total = 0.0f;
        for (VHTown* const town : scene.mPlayer->mTowns) {
            int64_t enemy = 0;
            total += scene.mDefense->GetTownThreat(town, enemy);
        }
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_TownThreatsOfADefenceUpdate)->Unit(benchmark::kMicrosecond);

void BM_PlainTripleLoopOverTheSameDistances(benchmark::State& state)
{
    Scene scene;
    for (auto _ : state) {
        int64_t total = 0;
        for (VHTown* const town : scene.mPlayer->mTowns) {
            for (const long index : {1L, 2L}) {
                for (const VHCPIArmy& army :
                     scene.mDefense->GetIntelligence().mFiles[index].mArmies) {
                    long best = -1;
                    for (const U2DPoint<long>& v : town->mHull.mPoints) {
                        const long d = VHAIDistanceSquared(v, army.mCenter);
                        if (best < 0 || d < best)
                            best = d;
                    }
                    total += best;
                }
            }
        }
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_PlainTripleLoopOverTheSameDistances)->Unit(benchmark::kMicrosecond);

} // namespace
