// The operation machinery against plain baselines of the same work in the same run:
// - 100,000 trivial operations (each finishes in its own start) queued and then started and
//   completed by Pump(20, 0), against 100,000 calls pushed onto and run from a mutex-guarded queue
//   of function objects;
// - 100,000 timer registrations and removals on the timer thread (not running), against inserting
//   and erasing the same keys in a std::multimap.
// The operations themselves are made before the timed part.
#include <benchmark/benchmark.h>

#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <vector>

#include "AsyncOpContainer.h"
#include "TimerThread.h"

using namespace QORAPI;

namespace {

constexpr int kOps = 100000;

class TrivialOp : public AsyncOp
{
protected:
    void RunHook() override { Finish(QS_Success); }
};

class CountingCompletion : public AsyncOpCompletion
{
public:
    void Complete(SmartPtr<AsyncOp>) override { ++mCount; }
    int64_t mCount = 0;
};

std::vector<SmartPtr<AsyncOp>> MakeOps(AsyncOpContainer* container,
                                       const SmartPtr<AsyncOpCompletion>& completion)
{
    std::vector<SmartPtr<AsyncOp>> ops;
    ops.reserve(kOps);
    for (int i = 0; i < kOps; ++i) {
        SmartPtr<AsyncOp> op(new TrivialOp);
        op->SetOpContainer(container);
        op->SetCompletion(completion);
        ops.push_back(op);
    }
    return ops;
}

void BM_PumpTrivialOps(benchmark::State& state)
{
    AsyncOpContainer container;
    SmartPtr<CountingCompletion> completion(new CountingCompletion);
    std::vector<SmartPtr<AsyncOp>> ops =
        MakeOps(&container, SmartPtr<AsyncOpCompletion>(completion.get()));
    for (auto _ : state) {
        for (const SmartPtr<AsyncOp>& op : ops)
            op->RunAsync();
        while (container.GetQueueLength() != 0)
            container.Pump(20, 0);
    }
    if (completion->mCount != static_cast<int64_t>(state.iterations()) * kOps)
        state.SkipWithError("not every op completed");
    state.SetItemsProcessed(state.iterations() * kOps);
}
BENCHMARK(BM_PumpTrivialOps)->Unit(benchmark::kMillisecond);

void BM_MutexQueueOfCallsBaseline(benchmark::State& state)
{
    std::mutex lock;
    std::deque<std::function<void()>> queue;
    int64_t count = 0;
    for (auto _ : state) {
        for (int i = 0; i < kOps; ++i) {
            const std::lock_guard<std::mutex> guard(lock);
            queue.emplace_back([&count] { ++count; });
        }
        for (;;) {
            std::function<void()> call;
            {
                const std::lock_guard<std::mutex> guard(lock);
                if (queue.empty())
                    break;
                call = std::move(queue.front());
                queue.pop_front();
            }
            call();
        }
    }
    benchmark::DoNotOptimize(count);
    state.SetItemsProcessed(state.iterations() * kOps);
}
BENCHMARK(BM_MutexQueueOfCallsBaseline)->Unit(benchmark::kMillisecond);

// Time-outs spread over a minute, as the library's operations have them.
uint64_t TimeoutOf(int i)
{
    return 1000 + static_cast<uint64_t>(i * 7919) % 60000;
}

void BM_TimerAddAndRemove(benchmark::State& state)
{
    TimerThread timer;
    std::vector<SmartPtr<AsyncOp>> ops = MakeOps(nullptr, nullptr);
    for (auto _ : state) {
        for (int i = 0; i < kOps; ++i)
            timer.AddTimerOp(ops[i].get(), TimeoutOf(i));
        for (int i = 0; i < kOps; ++i)
            timer.RemoveTimerOp(ops[i].get());
    }
    state.SetItemsProcessed(state.iterations() * kOps);
}
BENCHMARK(BM_TimerAddAndRemove)->Unit(benchmark::kMillisecond);

void BM_MultimapAddAndRemoveBaseline(benchmark::State& state)
{
    std::multimap<uint64_t, SmartPtr<AsyncOp>> map;
    std::vector<SmartPtr<AsyncOp>> ops = MakeOps(nullptr, nullptr);
    std::vector<std::multimap<uint64_t, SmartPtr<AsyncOp>>::iterator> entries(kOps);
    const uint64_t now = 5000;
    for (auto _ : state) {
        for (int i = 0; i < kOps; ++i)
            entries[i] = map.emplace(now + TimeoutOf(i), ops[i]);
        for (int i = 0; i < kOps; ++i)
            map.erase(entries[i]);
    }
    state.SetItemsProcessed(state.iterations() * kOps);
}
BENCHMARK(BM_MultimapAddAndRemoveBaseline)->Unit(benchmark::kMillisecond);

} // namespace
