// Posted messages per second: one thread posting and draining its own queue, and a poster feeding
// a receiving thread.
#include <benchmark/benchmark.h>

#include <atomic>

#include "TSScheduler.h"
#include "TSThread.h"

namespace {

// Measures TSThread's message queue in two ways. The first posts a batch and drains it on the
// calling thread; the second posts from the benchmark loop while ConsumerMain counts on a thread
// of its own, until a final 1025 makes it return.
void BM_PostThenReceive(benchmark::State& state)
{
    TSThread queue(nullptr, nullptr, false);
    const long batch = state.range(0);
    unsigned long id = 0;
    uintptr_t first = 0;
    uintptr_t second = 0;
    for (auto _ : state) {
        for (long i = 0; i < batch; ++i)
            queue.Post(1025, static_cast<uintptr_t>(i), 0, true);
        while (queue.Receive(id, first, second) == keseOK)
            benchmark::DoNotOptimize(first);
    }
    state.SetItemsProcessed(state.iterations() * batch);
}
BENCHMARK(BM_PostThenReceive)->Arg(1)->Arg(64)->Arg(1024);

struct Consumer
{
    TSThread* self = nullptr;
    std::atomic<long> received{0};
    std::atomic<bool> quit{false};
};

unsigned long ConsumerMain(void* argument)
{
    Consumer* const consumer = static_cast<Consumer*>(argument);
    TSThread* self = nullptr;
    // The new thread may run before the scheduler can name it, so it spins until its own TSThread
    // is found.
    while ((self = TSScheduler::GetCurrentThread()) == nullptr) {
    }
    unsigned long id = 0;
    uintptr_t first = 0;
    uintptr_t second = 0;
    for (;;) {
        while (self->Receive(id, first, second) == keseOK) {
            // Here 1025 means stop, and other messages are counted.
            if (id == 1025)
                return 0;
            consumer->received.fetch_add(1, std::memory_order_relaxed);
        }
    }
}

void BM_PostToAnotherThread(benchmark::State& state)
{
    Consumer consumer;
    TSThread* thread = nullptr;
    TSScheduler::CreateThread(thread, ConsumerMain, &consumer, 0, false);
    long posted = 0;
    for (auto _ : state) {
        thread->Post(1026, static_cast<uintptr_t>(posted), 0, true);
        ++posted;
    }
    thread->Post(1025, 0, 0, true);
    // The consumer lives on this stack frame and its count is read next, so the thread must have
    // ended first.
    thread->WaitForExit(0xFFFFFFFF);
    state.SetItemsProcessed(consumer.received.load());
    TSScheduler::DestroyThread(thread);
}
// The receiving is done on another thread, so the rate is taken from wall time and not this
// thread's processor time.
BENCHMARK(BM_PostToAnotherThread)->UseRealTime();

} // namespace
