// The engine sort against the standard library's sort (whose order of equal elements differs, so
// the game never uses it where machines must agree).
#include <algorithm>
#include <vector>

#include <benchmark/benchmark.h>

#include "URandom.h"
#include "USort.h"

namespace {

// Starts from a copy of the standard generator on each call, so both sorts get the same values for
// the same count.
std::vector<int> RandomValues(long count)
{
    URandom random = kURandomStandard;
    std::vector<int> values(count);
    for (int& value : values) {
        // The remainder keeps the values below 100,000, so a large input can be expected to hold
        // equal elements.
        value = static_cast<int>(random.NextInSeries() % 100000);
    }
    return values;
}

void BM_USort(benchmark::State& state)
{
    const std::vector<int> input = RandomValues(state.range(0));
    for (auto _ : state) {
        // The sort works in place, so each iteration needs a fresh unsorted copy; otherwise every
        // pass after the first would time sorting data already in order. The copy is made with the
        // clock stopped.
        state.PauseTiming();
        std::vector<int> values = input;
        state.ResumeTiming();
        USort(values.begin(), values.end(), [](int a, int b) { return a < b; });
        benchmark::DoNotOptimize(values.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_StdSort(benchmark::State& state)
{
    const std::vector<int> input = RandomValues(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<int> values = input;
        state.ResumeTiming();
        std::sort(values.begin(), values.end(), [](int a, int b) { return a < b; });
        benchmark::DoNotOptimize(values.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(BM_USort)->Arg(16)->Arg(1000)->Arg(100000);
BENCHMARK(BM_StdSort)->Arg(16)->Arg(1000)->Arg(100000);
