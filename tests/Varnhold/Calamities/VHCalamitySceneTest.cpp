#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "VHCalamityTestSupport.h"
#include "VHComplexUnit.h"
#include "VHContagionManager.h"

using namespace VHCalamityTest;
using VHDbDataRoot::kFixtureCitizen;
using VHDbDataRoot::kFixtureHouse;

namespace {

// One run of the cast scene: a kind after another cast among units of two players at war (the
// storm and the volcano units of their own); per tick the calamities' and the contagion's
// checksums with the generator's state and their dumps.
struct SceneRun
{
    std::vector<int64_t> mChecksums;
    std::string mDump;
};

SceneRun RunCastScene()
{
    SceneRun run;
    CalamityScene scene(32, 777);
    VHUnitTest::UnitWorld& world = scene.mWorld;
    VHUnitTest::SetStance(world.mPlayers[1], world.mPlayers[2], 2);
    VHUnitTest::SetStance(world.mPlayers[2], world.mPlayers[1], 2);
    VHComplexUnit* const priest = world.Make(kFixtureCitizen, 1, 24.5f, 24.5f);
    std::vector<VHComplexUnit*> targets;
    for (long i = 0; i < 4; ++i) {
        targets.push_back(world.Make(kFixtureCitizen, 2, 30.5f + i, 32.5f));
        targets.push_back(world.Make(kFixtureHouse, 2, 34.5f + 2 * i, 36.5f));
    }
    const uint64_t caster = priest->mUnitID;
    const uint64_t none = 0xFFFFFFFFu;
    VHCalamityManager& manager = scene.Manager();
    for (long tick = 0; tick < 60; ++tick) {
        switch (tick) {
        case 0: manager.CreateLocationCalamity(kQuake, none, 35, 36, 0); break;
        case 3: manager.CreateUnitCalamity(kMorale, caster, targets[0]->mUnitID, 1); break;
        case 6: manager.CreateLocationCalamity(kTeleport, caster, 40, 40, 1); break;
        case 9: manager.CreateUnitCalamity(kTimeWarp, caster, targets[2]->mUnitID, 1); break;
        case 12: manager.CreateLocationCalamity(kAreaEffect, caster, 31, 32, 1); break;
        case 15: manager.CreateLocationCalamity(kHurricane, caster, 32, 32, 1); break;
        case 18: manager.CreateLocationCalamity(kVolcano, none, 44, 44, 0); break;
        case 21: manager.CreateLocationCalamity(kExtraDamage, caster, 33, 32, 1); break;
        case 24: manager.CreateLocationCalamity(kQuake, caster, 36, 36, 1); break;
        case 27: manager.CreateUnitCalamity(kPlague, caster, targets[4]->mUnitID, 1); break;
        case 30: manager.CreateUnitCalamity(kFire, caster, targets[5]->mUnitID, 1); break;
        case 33: manager.CreateLocationCalamity(kLeprosy, caster, 31, 32, 1); break;
        default: break;
        }
        scene.Tick(100.0f);
        int64_t sum = manager.GetOutOfSynchChecksum() + scene.mSimulation.mDraws;
        sum += static_cast<int64_t>(scene.mSimulation.mRandom.mState);
        VHContagionManager* const contagion = gWorld->GetContagionManager();
        if (contagion != nullptr)
            sum += contagion->GetOutOfSynchChecksum();
        for (VHComplexUnit* const unit : targets)
            sum += unit->GetHitPoints();
        run.mChecksums.push_back(sum);
        char* text = nullptr;
        size_t size = 0;
        std::FILE* const stream = open_memstream(&text, &size);
        manager.DumpOutOfSynch(stream);
        if (contagion != nullptr)
            contagion->DumpOutOfSynch(stream);
        std::fclose(stream);
        run.mDump.append(text, size);
        std::free(text);
    }
    manager.DestroyCalamities();
    return run;
}

uint64_t Digest(const std::vector<int64_t>& values)
{
    uint64_t hash = 1469598103934665603ULL;
    for (const int64_t value : values) {
        for (int byte = 0; byte < 8; ++byte) {
            hash ^= static_cast<uint64_t>(value) >> (8 * byte) & 0xFFu;
            hash *= 1099511628211ULL;
        }
    }
    return hash;
}

} // namespace

TEST(VHCalamitySceneTest, TwoRunsOfTheCastSceneAgreeTickByTickAndMatchTheDigest)
{
    const SceneRun first = RunCastScene();
    const SceneRun second = RunCastScene();
    ASSERT_EQ(first.mChecksums.size(), 60u);
    EXPECT_EQ(first.mChecksums, second.mChecksums);
    EXPECT_EQ(first.mDump, second.mDump);
    // The contagious kinds ran: their helpers are in the dump.
    EXPECT_NE(first.mDump.find("Contangion Helper id is"), std::string::npos);
    // The digest of the per-tick checksums (with the area kinds' contagion rules dealing their
    // damage, the storm and the volcano as units of their own classes, named by the ids they
    // joined their players with, and the contagious kinds' helpers); a change of any calamity's
    // arithmetic, draws or order shows here.
    EXPECT_EQ(Digest(first.mChecksums), 0x13badbe875546d9cULL)
        << std::hex << Digest(first.mChecksums);
}
