// A comparison of two texts of 64 characters that differ in the last one, against the same
// comparison of two std::u32string.
#include <benchmark/benchmark.h>

#include "GUIStringData.h"

#include <string>

namespace QORAPI {
namespace {

const std::string kText(63, 'q');

void BM_GUIStringDataCompare64(benchmark::State& state)
{
    const SmartPtr<GUIStringData> a(new GUIStringData(kText + "a"));
    const SmartPtr<GUIStringData> b(new GUIStringData(kText + "b"));
    for (auto _ : state)
        benchmark::DoNotOptimize(a->Compare(b.get()));
}
BENCHMARK(BM_GUIStringDataCompare64);

void BM_U32StringCompare64(benchmark::State& state)
{
    const std::u32string a = std::u32string(63, U'q') + U"a";
    const std::u32string b = std::u32string(63, U'q') + U"b";
    for (auto _ : state) {
        benchmark::DoNotOptimize(a.compare(b));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_U32StringCompare64);

} // namespace
} // namespace QORAPI
