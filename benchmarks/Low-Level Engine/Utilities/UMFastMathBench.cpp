// The engine's table trigonometry against the platform's mathematics library (speed only: the
// simulation must use the tables, whose results are the same on every machine).
#include <cmath>
#include <vector>

#include <benchmark/benchmark.h>

#include "UMFastMath.h"
#include "URandom.h"

namespace {

// Each call works on its own copy of kURandomStandard, so equal bounds give the same 4,096 values.
// A table benchmark and its library counterpart therefore time identical arguments, and their
// rates can be compared directly.
std::vector<float> Arguments(float low, float high)
{
    URandom random = kURandomStandard;
    std::vector<float> values(4096);
    for (float& value : values) {
        // Maps a draw onto the range linearly: with bounds -10 and 10, a draw of 0.25 becomes -10
        // + 0.25 * 20 = -5.
        value = low + static_cast<float>(random.Generate()) * (high - low);
    }
    return values;
}

void BM_UMCos(benchmark::State& state)
{
    const std::vector<float> values = Arguments(-10.0f, 10.0f);
    for (auto _ : state) {
        for (float value : values) {
            // Without a use of the result, the compiler could drop the call and leave an empty
            // loop to be timed.
            benchmark::DoNotOptimize(UMCos(value));
        }
    }
    // One iteration is a pass over the whole vector, so the count is multiplied by its size to
    // give a rate per call.
    state.SetItemsProcessed(state.iterations() * values.size());
}

void BM_LibmCos(benchmark::State& state)
{
    const std::vector<float> values = Arguments(-10.0f, 10.0f);
    for (auto _ : state) {
        for (float value : values) {
            benchmark::DoNotOptimize(std::cos(value));
        }
    }
    state.SetItemsProcessed(state.iterations() * values.size());
}

void BM_UMArcCos(benchmark::State& state)
{
    const std::vector<float> values = Arguments(-1.0f, 1.0f);
    for (auto _ : state) {
        for (float value : values) {
            benchmark::DoNotOptimize(UMArcCos(value));
        }
    }
    state.SetItemsProcessed(state.iterations() * values.size());
}

void BM_LibmArcCos(benchmark::State& state)
{
    const std::vector<float> values = Arguments(-1.0f, 1.0f);
    for (auto _ : state) {
        for (float value : values) {
            // The cast picks the double overload of std::acos, whereas the cosine benchmark above
            // passes a float and gets the float overload.
            benchmark::DoNotOptimize(std::acos(static_cast<double>(value)));
        }
    }
    state.SetItemsProcessed(state.iterations() * values.size());
}

void BM_UMArcTan2(benchmark::State& state)
{
    const std::vector<float> ys = Arguments(-100.0f, 100.0f);
    const std::vector<float> xs = Arguments(-50.0f, 70.0f);
    for (auto _ : state) {
        for (std::size_t i = 0; i < ys.size(); ++i) {
            // Both vectors start from the same generator state, so ys[i] and xs[i] come from the
            // same draw t: y = -100 + 200t and x = -50 + 120t, which puts every point on one line.
            // Reading xs from its end (ys[0] with xs[4095]) breaks that link and spreads the
            // points over the quadrants.
            benchmark::DoNotOptimize(UMArcTan2(ys[i], xs[ys.size() - 1 - i]));
        }
    }
    state.SetItemsProcessed(state.iterations() * ys.size());
}

void BM_LibmArcTan2(benchmark::State& state)
{
    const std::vector<float> ys = Arguments(-100.0f, 100.0f);
    const std::vector<float> xs = Arguments(-50.0f, 70.0f);
    for (auto _ : state) {
        for (std::size_t i = 0; i < ys.size(); ++i) {
            benchmark::DoNotOptimize(
                std::atan2(static_cast<double>(ys[i]), static_cast<double>(xs[ys.size() - 1 - i])));
        }
    }
    state.SetItemsProcessed(state.iterations() * ys.size());
}

} // namespace

BENCHMARK(BM_UMCos);
BENCHMARK(BM_LibmCos);
BENCHMARK(BM_UMArcCos);
BENCHMARK(BM_LibmArcCos);
BENCHMARK(BM_UMArcTan2);
BENCHMARK(BM_LibmArcTan2);
