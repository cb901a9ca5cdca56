// Objects from a memory pool against the heap.
#include <cstdlib>
#include <vector>

#include <benchmark/benchmark.h>

#include "UMemoryPool.h"

namespace {

struct Particle
{
    float mPosition[3];
    float mVelocity[3];
    int mAge;
};

constexpr int kBatch = 1000;

void BM_UMemoryPoolNewDelete(benchmark::State& state)
{
    UMemoryPool<Particle> pool;
    pool.SetSize(kBatch, 4, 1);
    std::vector<Particle*> objects(kBatch);
    for (auto _ : state) {
        for (Particle*& object : objects) {
            object = pool.New();
        }
        for (Particle* object : objects) {
            pool.Delete(object);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}

void BM_MallocFree(benchmark::State& state)
{
    std::vector<Particle*> objects(kBatch);
    for (auto _ : state) {
        for (std::size_t i = 0; i < objects.size(); ++i) {
            Particle* const object = static_cast<Particle*>(std::malloc(sizeof(Particle)));
            benchmark::DoNotOptimize(object);
            objects[i] = object;
        }
        for (std::size_t i = 0; i < objects.size(); ++i) {
            std::free(objects[i]);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}

} // namespace

BENCHMARK(BM_UMemoryPoolNewDelete);
BENCHMARK(BM_MallocFree);
