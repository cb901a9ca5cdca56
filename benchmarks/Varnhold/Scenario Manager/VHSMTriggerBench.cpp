// The scenario's trigger pass against a plain loop, in the same run, on the scenario tests'
// world with 2,000 more spearmen, 1,000 for each of players 1 and 2: 100 dynamic objects (in turn
// player 1's houses and player 2's giants, as a scenario's objects pick their few units out of
// many) and 200 looping triggers, each on the object condition of one object (two triggers an
// object). A pass is one Update of the manager at a tick of 500 ms, which evaluates every trigger
// and fires the effects they schedule. The plain loop visits every unit of players 1 and 2 once
// per object and counts those that live. The goal is a pass within 3 times the loop.
// Beside it, without a goal: the chunk round trip of a 1,000-trigger scenario against writing and
// reading its bytes raw.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "FSMemoryFile.h"
#include "VHComplexUnit.h"
#include "VHDbDataRoot.h"
#include "VHPlayer.h"
#include "VHSMCondition.h"
#include "VHSMObject.h"
#include "VHSMTestWorld.h"
#include "VHSMTrigger.h"
#include "VHWorld.h"

namespace {

constexpr long kUnits = 2000;
constexpr long kObjects = 100;
constexpr long kTriggers = 200;
constexpr long kChunkTriggers = 1000;

// The benchmark's world with its units, objects and triggers.
class Scene
{
public:
    Scene()
    {
        mWorld.mPath.mSimulation.mTickLength = 500;
        for (long k = 0; k < kUnits; ++k)
            mWorld.Place(VHDbDataRoot::kFixtureSpearman, 1 + k % 2, VHSMTest::kLandLeft + k % 12,
                         VHSMTest::kLandTop + (k / 12) % 8);
        VHScenarioManager& manager = mWorld.Manager();
        for (long k = 0; k < kObjects; ++k) {
            VHSMObject* const object = manager.NewObject();
            object->mIsFixed = false;
            object->mIsDynamic = true;
            object->mOwner = k % 2 == 0 ? 7 : 8;
            object->mUnitType =
                k % 2 == 0 ? VHDbDataRoot::kFixtureHouse : VHDbDataRoot::kFixtureGiant;
            object->mMaxCount = 10;
        }
        const unsigned long first = manager.GetFirstObjectCondition();
        for (long k = 0; k < kTriggers; ++k) {
            VHSMTrigger* const trigger = manager.NewTrigger();
            trigger->mIsLooping = true;
            trigger->SetCondition(0, false, static_cast<unsigned long>(first + k % kObjects));
            trigger->SetEffect(0, 0, 0);
        }
    }

    VHSMTest::ScenarioWorld mWorld;
};

void BM_TriggerPass(benchmark::State& state)
{
    Scene scene;
    VHScenarioManager& manager = scene.mWorld.Manager();
    for (auto _ : state) {
        manager.Update();
        benchmark::DoNotOptimize(manager.mTimedEffects.size());
    }
    long conditions = 0;
    for (const VHSMTrigger* const trigger : manager.mTriggers)
        conditions += static_cast<long>(trigger->mConditions.size());
    state.counters["conditions"] = static_cast<double>(conditions);
    state.counters["units"] = static_cast<double>(manager.mObjects[1]->mUnits.size());
}
BENCHMARK(BM_TriggerPass)->Unit(benchmark::kMicrosecond);

void BM_PlainUnitLoopPerObject(benchmark::State& state)
{
    Scene scene;
    const VHPlayer* const owners[2] = {scene.mWorld.Player(1), scene.mWorld.Player(2)};
    for (auto _ : state) {
        long living = 0;
        for (long object = 0; object < kObjects; ++object)
            for (const VHPlayer* const owner : owners)
                for (const RTSUnit* unit = owner->GetFirstUnit(); unit != nullptr;
                     unit = unit->mNextInPlayer)
                    living += static_cast<const VHUnit*>(unit)->mHitPoints > 0 ? 1 : 0;
        benchmark::DoNotOptimize(living);
    }
}
BENCHMARK(BM_PlainUnitLoopPerObject)->Unit(benchmark::kMicrosecond);

// A saved 1,000-trigger scenario's bytes.
std::vector<unsigned char> ChunkBytes(VHScenarioManager& manager)
{
    FSMemoryFile file(64, true, 1);
    manager.Save(0, 231, file);
    unsigned long length = 0;
    file.GetLength(length);
    std::vector<unsigned char> bytes(length);
    unsigned long count = 0;
    file.SetPosition(0, 0, false);
    file.Read(bytes.data(), length, count);
    return bytes;
}

void FillChunkScenario(VHScenarioManager& manager)
{
    for (long k = 0; k < kChunkTriggers; ++k) {
        VHSMTrigger* const trigger = manager.NewTrigger();
        trigger->SetCondition(0, false, 0);
        trigger->SetEffect(0, 1, 0);
    }
}

// A file to read the bytes from (it owns its copy of them).
std::unique_ptr<FSMemoryFile> FileOf(const std::vector<unsigned char>& bytes)
{
    unsigned char* const buffer = new unsigned char[bytes.size()];
    std::memcpy(buffer, bytes.data(), bytes.size());
    return std::make_unique<FSMemoryFile>(buffer, static_cast<unsigned long>(bytes.size()), 1,
                                          false);
}

void BM_ChunkRoundTrip(benchmark::State& state)
{
    VHSMTest::ScenarioWorld world;
    FillChunkScenario(world.Manager());
    const std::vector<unsigned char> bytes = ChunkBytes(world.Manager());
    for (auto _ : state) {
        FSMemoryFile out(64, true, 1);
        world.Manager().Save(0, 231, out);
        VHScenarioManager loaded;
        benchmark::DoNotOptimize(loaded.Load(0, 231, *FileOf(bytes)));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size() * 2));
}
BENCHMARK(BM_ChunkRoundTrip)->Unit(benchmark::kMicrosecond);

void BM_ChunkBytesRaw(benchmark::State& state)
{
    VHSMTest::ScenarioWorld world;
    FillChunkScenario(world.Manager());
    const std::vector<unsigned char> bytes = ChunkBytes(world.Manager());
    for (auto _ : state) {
        FSMemoryFile out(64, true, 1);
        unsigned long count = 0;
        out.Write(bytes.data(), static_cast<unsigned long>(bytes.size()), count);
        unsigned char* const buffer = new unsigned char[bytes.size()];
        std::memcpy(buffer, bytes.data(), bytes.size());
        FSMemoryFile in(buffer, static_cast<unsigned long>(bytes.size()), 1, false);
        std::vector<unsigned char> read(bytes.size());
        benchmark::DoNotOptimize(
            in.Read(read.data(), static_cast<unsigned long>(read.size()), count));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size() * 2));
}
BENCHMARK(BM_ChunkBytesRaw)->Unit(benchmark::kMicrosecond);

} // namespace
