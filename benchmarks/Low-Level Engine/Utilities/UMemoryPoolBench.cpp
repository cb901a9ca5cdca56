// Objects from a memory pool against the heap.
#include <cstdint>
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
    // The pool lives outside the timed loop, so its set-up is not measured and later iterations
    // take objects from a pool that has already been used.
    UMemoryPool<Particle> pool;
    pool.SetSize(kBatch, 4, 1);
    std::vector<Particle*> objects(kBatch);
    for (auto _ : state) {
        // The whole batch is taken before any of it is given back, so 1,000 objects are live at
        // once and the pool cannot serve the batch by handing out one slot again and again.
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
            // The pointer has to escape here, because a compiler may remove a malloc and free pair
            // whose memory is never used.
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

// Churn as the unit and path pools see it: every slot of the chunks live, one object at a random
// place given back and one taken, in pairs. Argument: the number of chunks of 500 objects.
constexpr int kChurnPerChunk = 500;

// Gives 65,536 slot numbers below live. The seed is fixed, so the pool and the heap see the same
// sequence for the same number of objects.
std::vector<std::uint32_t> ChurnOrder(std::size_t live)
{
    // The length must stay a power of two, because the callers wrap their step with a mask of size
    // - 1.
    std::vector<std::uint32_t> order(1 << 16);
    std::uint32_t state = 99;
    for (std::uint32_t& index : order) {
        state = state * 1664525u + 1013904223u;
        // Scales the 32-bit state to 0..live - 1 by keeping the high half of a 64-bit product: a
        // state of 2147483648 (half the range) with 500 live objects gives 250. The widening must
        // come before the multiplication, or the high half would be lost.
        index = static_cast<std::uint32_t>((static_cast<std::uint64_t>(state) * live) >> 32);
    }
    return order;
}

void BM_UMemoryPoolChurn(benchmark::State& state)
{
    // The argument sizes the pool and the live set together: 10 chunks mean 5,000 live objects,
    // all taken before the timing starts.
    const unsigned long chunks = static_cast<unsigned long>(state.range(0));
    UMemoryPool<Particle> pool;
    pool.SetSize(kChurnPerChunk, chunks, chunks);
    std::vector<Particle*> live(chunks * kChurnPerChunk);
    for (Particle*& object : live) {
        object = pool.New();
    }
    // The order is worked out ahead of the loop, so the cost of the generator is not part of the
    // measured time.
    const std::vector<std::uint32_t> order = ChurnOrder(live.size());
    std::size_t step = 0;
    for (auto _ : state) {
        // The mask wraps the step after 65,536 entries. Binding a reference to the slot lets the
        // new object replace the deleted one in place, so every slot holds a live object again
        // when the iteration ends, and a slot number that occurs twice in the order does no harm.
        Particle*& object = live[order[step++ & (order.size() - 1)]];
        pool.Delete(object);
        object = pool.New();
        benchmark::DoNotOptimize(object);
    }
    for (Particle* object : live) {
        pool.Delete(object);
    }
    // One item is a pair: one object given back and one taken.
    state.SetItemsProcessed(state.iterations());
}

void BM_MallocFreeChurn(benchmark::State& state)
{
    std::vector<Particle*> live(static_cast<std::size_t>(state.range(0)) * kChurnPerChunk);
    for (Particle*& object : live) {
        object = static_cast<Particle*>(std::malloc(sizeof(Particle)));
    }
    const std::vector<std::uint32_t> order = ChurnOrder(live.size());
    std::size_t step = 0;
    for (auto _ : state) {
        const std::size_t index = order[step++ & (order.size() - 1)];
        std::free(live[index]);
        Particle* const fresh = static_cast<Particle*>(std::malloc(sizeof(Particle)));
        benchmark::DoNotOptimize(fresh);
        // The fresh pointer must overwrite the freed one, or a later visit to this slot and the
        // final loop would free the same block twice.
        live[index] = fresh;
    }
    for (Particle* object : live) {
        std::free(object);
    }
    state.SetItemsProcessed(state.iterations());
}

} // namespace

BENCHMARK(BM_UMemoryPoolNewDelete);
BENCHMARK(BM_MallocFree);
BENCHMARK(BM_UMemoryPoolChurn)->Arg(1)->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK(BM_MallocFreeChurn)->Arg(1)->Arg(10)->Arg(100)->Arg(1000);
