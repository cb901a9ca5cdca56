// The out-of-sync checksum of a 160 x 160 map with 5,000 units with every part (flags 0x7F)
// against the turn marker's flags 1 in the same run; and the drain of a 200-input turn against
// calling the inputs' executors directly, with the time the server-message queue lock is held.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "NEEngineMessages.h"
#include "TSCriticalSection.h"
#include "VHComplexUnit.h"
#include "VHMessage.h"
#include "VHBenchGameWorld.h"
#include "VHPhysics.h"

namespace {

constexpr long kSide = 160;
constexpr long kUnits = 5000;
constexpr long kInputs = 200;

// A simulation without a thread whose tick services do nothing.
class BenchPhysics : public VHPhysics
{
public:
    BenchPhysics() : VHPhysics(nullptr, nullptr, false) {}
    void IdleWait() override {}
};

// The world of the checksum: units of two players spread over the map.
std::unique_ptr<VHBenchGameWorld> MakeWorld()
{
    return VHBenchGameWorld::Make({kSide, kUnits, 5, false});
}

void BM_OutOfSynchChecksum(benchmark::State& state)
{
    const std::unique_ptr<VHBenchGameWorld> world = MakeWorld();
    BenchPhysics physics;
    const unsigned long flags = static_cast<unsigned long>(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(physics.GetOutOfSynchChecksum(false, flags));
    }
    state.SetItemsProcessed(state.iterations() * kUnits);
}
BENCHMARK(BM_OutOfSynchChecksum)->Arg(1)->Arg(0x7F)->Unit(benchmark::kMicrosecond);

// An order of the turn whose execution only counts.
class CountingOrder : public VHMessage
{
public:
    CountingOrder() : VHMessage(76) {}
    const char* GetMessageLabel() const override { return "Counting Order"; }
    void Execute() override { ++sExecuted; }
    static inline long sExecuted = 0;

protected:
    void CodeFields(NEWireCoder&) override {}
};

std::vector<CountingOrder*> MakeInputs(VHBenchGameWorld& world)
{
    world.mWorld.mPlayers[1]->mNetworkSlot = 10;
    std::vector<CountingOrder*> inputs;
    for (long i = 0; i < kInputs; ++i) {
        CountingOrder* const order = new CountingOrder();
        order->mSenderSlot = 10;
        order->mRouting = 255;
        inputs.push_back(order);
    }
    return inputs;
}

void BM_DrainInputOfATurn(benchmark::State& state)
{
    const std::unique_ptr<VHBenchGameWorld> world = MakeWorld();
    BenchPhysics physics;
    std::vector<CountingOrder*> inputs = MakeInputs(*world);
    double held = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        NEMPhysicsTick* const marker = new NEMPhysicsTick();
        marker->mSimulationTicks = 0; // no ticks: the turn is only drained
        marker->mInputCount = kInputs;
        {
            TSCriticalSectionLock lock(*physics.mServerMessageQueueLock);
            physics.QueueServerMessage(marker);
            for (CountingOrder* const input : inputs) {
                input->Reference();
                physics.QueueServerMessage(input);
            }
        }
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        physics.DrainInput(); // holds the queue lock throughout
        held += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                    .count();
    }
    state.counters["lock_hold_us"] =
        benchmark::Counter(held / static_cast<double>(state.iterations()));
    state.SetItemsProcessed(state.iterations() * kInputs);
    for (CountingOrder* const input : inputs)
        input->Dereference();
}
BENCHMARK(BM_DrainInputOfATurn)->Unit(benchmark::kMicrosecond);

void BM_ExecutorsCalledDirectly(benchmark::State& state)
{
    const std::unique_ptr<VHBenchGameWorld> world = MakeWorld();
    std::vector<CountingOrder*> inputs = MakeInputs(*world);
    for (auto _ : state) {
        for (CountingOrder* const input : inputs)
            input->ExecuteMessage();
    }
    state.SetItemsProcessed(state.iterations() * kInputs);
    for (CountingOrder* const input : inputs)
        input->Dereference();
}
BENCHMARK(BM_ExecutorsCalledDirectly)->Unit(benchmark::kMicrosecond);

} // namespace
