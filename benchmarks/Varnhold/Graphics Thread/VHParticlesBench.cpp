// The graphics thread's queuing of 5,120 model and 5,120 sprite particles, their integration
// included, as the region cells' lists hand them over (one list of each family, as emitters make
// them in bursts; the renderer's reference left out), against a plain loop that integrates the same positions and velocities from arrays
// (the goal: within 3x); and the particle pool's create and release pairs against operator new
// and delete of the same particle.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "VHDTRecords.h"
#include "VHE2DParticle.h"
#include "VHE3DParticle.h"
#include "VHEffectQueueBatch.h"
#include "VHEffectQueues.h"
#include "VHGraphicEffect.h"
#include "VHMap.h"
#include "VHRenderObjects.h"
#include "VHSimulationHost.h"
#include "VHWorld.h"

namespace {

constexpr int kParticlesOfEachKind = 5120;
constexpr unsigned long kTick = 100;

class BenchClock : public VHSimulationHost
{
public:
    unsigned long GetGameTime() override { return mTime; }
    unsigned long GetTickLength() override { return kTick; }
    unsigned long mTime = 0;
};

// A slow particle with drag, gravity, wind and rise, living far longer than any run.
VHDTRecords::VHGraphicEffectRecord ParticleRecord(const long type)
{
    VHDTRecords::VHGraphicEffectRecord record;
    std::memset(&record, 0, sizeof record);
    record.mID = 1;
    record.mKind = static_cast<int32_t>(type);
    record.mMediaIndex = -1;
    record.mLinkedEffectIndex1 = record.mLinkedEffectIndex2 = record.mLinkedEffectIndex3 = -1;
    record.mDuration = 2000000000;
    record.mHeight = 1.0f;
    record.mParam1 = 1.0f;
    record.mParam4 = 0.0001f;
    record.mParam8 = 0.0001f;
    record.mParam9 = 1.0f;
    record.mParam11 = 0.001f;
    return record;
}

// The world the particles fly in, seen whole.
struct Scene
{
    Scene()
    {
        VHSetSimulationHost(&mClock);
        mWorld.SetMap(new VHMap(16, 16, 1, 0));
        gWorld = &mWorld;
        gFreeCamera = true;
        gOrthographicView = true;
        gViewport = GEViewport();
        gViewport.mOrthographicXScale = 0.0f;
        gViewport.mOrthographicZScale = 0.0f;
        gViewport.mOrthographicZOffset = 0.5f;
    }
    ~Scene()
    {
        gWorld = nullptr;
        gFreeCamera = false;
        gOrthographicView = false;
        VHSetSimulationHost(nullptr);
    }
    BenchClock mClock;
    VHWorld mWorld;
};

GE3DLine StartOf(const int i)
{
    const float x = 12.0f + static_cast<float>(i % 64) * 0.125f;
    const float y = 12.0f + static_cast<float>(i / 64 % 64) * 0.125f;
    return GE3DLine(GE3DPoint(x, y, 1.0f), GEVector(0.0001f, 0.0001f, 0.0f));
}

void BM_QueueParticles(benchmark::State& state)
{
    Scene scene;
    // The pools as the application sizes them: 20 chunks of 256 hold 5,120 of each kind.
    VHE3DParticle::SetPoolSize(256, 20);
    VHE2DParticle::SetPoolSize(256, 20);
    const VHDTRecords::VHGraphicEffectRecord modelRecord =
        ParticleRecord(VHE3DParticle::kEffectType);
    const VHDTRecords::VHGraphicEffectRecord spriteRecord =
        ParticleRecord(VHE2DParticle::kEffectType);
    VHGraphicEffect* const modelEffect = new VHGraphicEffect(&modelRecord);
    VHGraphicEffect* const spriteEffect = new VHGraphicEffect(&spriteRecord);
    std::vector<VHEffect*> models;
    std::vector<VHEffect*> sprites;
    for (int i = 0; i < kParticlesOfEachKind; ++i) {
        GE3DLine line = StartOf(i);
        VHE3DParticle* const model = VHE3DParticle::Create(line, modelEffect);
        model->SetUp();
        models.push_back(model);
        VHE2DParticle* const sprite = VHE2DParticle::Create(line, spriteEffect);
        sprite->SetUp();
        sprites.push_back(sprite);
    }
    VHEffectQueue queues[kVHEffectQueueCount];
    const int64_t localPlayer = static_cast<int64_t>(scene.mWorld.mLocalPlayer);
    size_t queued = 0;
    for (auto _ : state) {
        scene.mClock.mTime += kTick;
        for (VHEffectQueue& queue : queues)
            for (auto& entry : queue)
                entry.second.clear();
        queued += VHQueueEffectList(models, localPlayer, queues, false);
        queued += VHQueueEffectList(sprites, localPlayer, queues, false);
    }
    if (queued != static_cast<size_t>(state.iterations()) * 2 * kParticlesOfEachKind)
        state.SkipWithError("a particle was not queued");
    for (VHEffect* const particle : models)
        particle->Release();
    for (VHEffect* const particle : sprites)
        particle->Release();
    modelEffect->Dereference();
    spriteEffect->Dereference();
}
BENCHMARK(BM_QueueParticles);

// The baseline: the same integration over arrays of positions and velocities.
void BM_IntegrateArrays(benchmark::State& state)
{
    const int count = 2 * kParticlesOfEachKind;
    std::vector<GE3DPoint> positions(count);
    std::vector<GEVector> velocities(count);
    std::vector<GE3DPoint> live(count);
    for (int i = 0; i < count; ++i) {
        const GE3DLine line = StartOf(i / 2);
        positions[i] = line.mStart;
        velocities[i] = line.mDirection;
    }
    const float s = static_cast<float>(kTick) / 1000.0f;
    const float drag = 0.001f;
    const float gravity = 0.0001f;
    const float rise = 0.0001f;
    const GE3DPoint wind(0.001f, 0.0f, 0.0f);
    for (auto _ : state) {
        for (int i = 0; i < count; ++i) {
            GEVector& v = velocities[i];
            v.x -= s * v.x * drag;
            v.y -= s * v.y * drag;
            v.z += s * (-drag * v.z - gravity);
            const GE3DPoint& p = positions[i];
            live[i] = GE3DPoint(p.x + s * v.x + wind.x * s, p.y + s * v.y + wind.y * s,
                                p.z + s * v.z + wind.z * s + s * rise);
        }
        benchmark::DoNotOptimize(live.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_IntegrateArrays);

// One create and release pair through the model particles' pool.
void BM_PoolCreateRelease(benchmark::State& state)
{
    VHE3DParticle::SetPoolSize(256, 20);
    GE3DPoint at(16.0f, 16.0f, 0.0f);
    for (auto _ : state) {
        VHE3DParticle* const particle = VHE3DParticle::Create(at, nullptr);
        benchmark::DoNotOptimize(particle);
        particle->Release();
    }
}
BENCHMARK(BM_PoolCreateRelease)->Iterations(1000000);

// The baseline: the same particle made and destroyed by operator new and delete.
void BM_NewDeleteParticle(benchmark::State& state)
{
    for (auto _ : state) {
        VHE3DParticle* const particle = new VHE3DParticle();
        benchmark::DoNotOptimize(particle);
        delete particle;
    }
}
BENCHMARK(BM_NewDeleteParticle)->Iterations(1000000);

} // namespace
