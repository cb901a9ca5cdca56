// The game's text lookup with the mods' hook and 1,000 mod texts against the same lookups with no
// hook; the ratio is read from one run.
#include "VHModManager.h"

#include "VHModStrings.h"

#include <benchmark/benchmark.h>

#include <string>

#include "UResourceFile.h"
#include "UResourceStrings.h"
#include "UWideString.h"

namespace {

constexpr int kModTexts = 1000;

void AddModTexts()
{
    static const bool added = [] {
        gModManager.mRoot.clear();
        for (int i = 0; i < kModTexts; ++i)
            VHModSetTextOfKind("bench_text_" + std::to_string(i), "Text " + std::to_string(i),
                               i % 2 == 0);
        return true;
    }();
    (void)added;
}

// Every built-in id in turn, then one of the mods' ids for every eighth lookup.
void Lookups(benchmark::State& state, const bool hook)
{
    AddModTexts();
    UResourceFile resource;
    if (hook)
        VHModInstallTextHook();
    else
        VHModRemoveTextHook();
    UWideString text;
    unsigned long next = 0;
    for (auto _ : state) {
        const long id = (next % 8 == 7) ? static_cast<long>(32818 + next % kModTexts)
                                        : gResourceStrings[next % gResourceStringCount].mID;
        ++next;
        const ESResult result = resource.GetString(id, text);
        benchmark::DoNotOptimize(result);
    }
    VHModRemoveTextHook();
}

void BM_GetStringWithModTexts(benchmark::State& state)
{
    Lookups(state, true);
}
BENCHMARK(BM_GetStringWithModTexts);

void BM_GetStringWithoutHook(benchmark::State& state)
{
    Lookups(state, false);
}
BENCHMARK(BM_GetStringWithoutHook);

} // namespace
