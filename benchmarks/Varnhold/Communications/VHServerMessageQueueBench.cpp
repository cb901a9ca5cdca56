// The turn hand-over of a 200-input turn: the whole hand-over (the inputs' references, then the
// marker and the inputs queued under the simulation's queue lock), against appending the same 200
// references to a plain vector. Only the hand-over itself is timed (manual time); giving the
// references back is not.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "NEEngineMessages.h"
#include "TSScheduler.h"
#include "VHServerMessageQueue.h"

namespace {

constexpr unsigned long kInputs = 200;

// A simulation queue that keeps what it is handed in a reserved vector.
class VectorQueue : public VHServerMessageQueue
{
public:
    VectorQueue() { mQueued.reserve(2 * kInputs); }
    void QueueServerMessage(NEMessage* message) override { mQueued.push_back(message); }
    void QueueServerMessages(NEMessage* const* messages, unsigned long count) override
    {
        mQueued.insert(mQueued.end(), messages, messages + count);
    }
    void RunOwedTicks() override {}
    void ClearServerMessages() override {}
    uint64_t GetPhysicsTickTotal() override { return 0; }
    void Drain()
    {
        for (NEMessage* const message : mQueued) {
            message->Dereference();
        }
        mQueued.clear();
    }

    std::vector<NEMessage*> mQueued;
};

std::vector<NEMessage*> MakeInputs()
{
    static bool started = false;
    if (!started) {
        started = true;
        TSInitialize();
    }
    std::vector<NEMessage*> inputs;
    for (unsigned long i = 0; i < kInputs; ++i) {
        NEMPlayerConnectionCheck* const input = new NEMPlayerConnectionCheck();
        input->mValue = static_cast<uint32_t>(i);
        inputs.push_back(input);
    }
    return inputs;
}

void Release(std::vector<NEMessage*>& inputs)
{
    for (NEMessage* const message : inputs) {
        message->Dereference();
    }
}

double Seconds(std::chrono::steady_clock::time_point from, std::chrono::steady_clock::time_point to)
{
    return std::chrono::duration<double>(to - from).count();
}

void BM_TurnHandOverUnderTheQueueLock(benchmark::State& state)
{
    std::vector<NEMessage*> inputs = MakeInputs();
    NEMPhysicsTick* const marker = new NEMPhysicsTick();
    VectorQueue queue;
    for (auto _ : state) {
        marker->Reference();
        const auto start = std::chrono::steady_clock::now();
        VHQueueTurn(&queue, marker, inputs.data(), kInputs);
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(Seconds(start, end));
        queue.Drain();
    }
    marker->Dereference();
    Release(inputs);
}
BENCHMARK(BM_TurnHandOverUnderTheQueueLock)->UseManualTime();

void BM_AppendTheSameReferencesToAPlainVector(benchmark::State& state)
{
    std::vector<NEMessage*> inputs = MakeInputs();
    std::vector<NEMessage*> plain;
    plain.reserve(2 * kInputs);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (NEMessage* const input : inputs) {
            input->Reference();
            plain.push_back(input);
        }
        benchmark::DoNotOptimize(plain.data());
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(Seconds(start, end));
        for (NEMessage* const message : plain) {
            message->Dereference();
        }
        plain.clear();
    }
    Release(inputs);
}
BENCHMARK(BM_AppendTheSameReferencesToAPlainVector)->UseManualTime();

} // namespace
