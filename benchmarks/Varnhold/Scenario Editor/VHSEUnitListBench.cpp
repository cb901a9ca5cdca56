// The unit page's class list over 2,000 classes: built as the page builds it (each name looked up
// once, one sort on the whole key), in name order and in epoch order (each entry's text prefixed
// with its epoch), against a plain std::sort of the same cached names, and against inserting one
// class at a time with a comparison that looks both names up, in the same run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "UWideString.h"
#include "VHSEServices.h"
#include "VHSEUnitList.h"
#include "VHUnitClass.h"
#include "VHUnitClassTable.h"

namespace {

constexpr long kClasses = 2000;
constexpr long kFirstType = 1000;
constexpr long kEpochs = 5;

// Class i shows name text i + 1 (a class whose name text is 0 would show its own name instead).
long NameText(const long i)
{
    return i + 1;
}

// Names that do not come in class order: a fixed scramble of the class number.
class NamedServices : public VHSEServices
{
public:
    UWideString GetText(long id) override
    {
        const unsigned long n = static_cast<unsigned long>(id) * 2654435761u % 100003u;
        return UWideString(("Unit " + std::to_string(n)).c_str());
    }
};

struct Classes
{
    Classes()
    {
        VHSESetServices(&mServices);
        for (long i = 0; i < kClasses; ++i) {
            auto* const c = new VHUnitClass();
            c->mUnitType = kFirstType + i;
            c->mNameStringID = NameText(i);
            c->mEpoch = i * 3 % kEpochs;
            c->mPathFlags = kVHPathLand;
            c->mIsScenarioSelectable = true;
            c->mIsPlayerPlaceable = true;
            VHUnitClass::RegisterUnitClass(c);
            c->Dereference();
        }
    }
    ~Classes()
    {
        for (long i = 0; i < kClasses; ++i)
            VHUnitClass::ReleaseUnitClass(static_cast<unsigned long>(kFirstType + i));
        VHSESetServices(nullptr);
    }
    NamedServices mServices;
};

void BM_BuildUnitList(benchmark::State& state, const long sortMode)
{
    const Classes classes;
    for (auto _ : state) {
        const std::vector<VHSEUnitListEntry> list =
            VHSEBuildUnitList(kVHSELayerPlayers, kVHSEKindLand, sortMode);
        benchmark::DoNotOptimize(list.data());
        if (list.size() != static_cast<size_t>(kClasses))
            state.SkipWithError("the list does not hold every class");
    }
}
BENCHMARK_CAPTURE(BM_BuildUnitList, ByName, kVHSESortName)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BuildUnitList, ByEpoch, kVHSESortEpoch)->Unit(benchmark::kMicrosecond);

void BM_SortCachedNames(benchmark::State& state)
{
    const Classes classes;
    std::vector<std::pair<UWideString, long>> names;
    for (long i = 0; i < kClasses; ++i)
        names.emplace_back(VHSEGame().GetText(NameText(i)), kFirstType + i);
    for (auto _ : state) {
        std::vector<std::pair<UWideString, long>> sorted = names;
        std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
            return a.first < b.first || (!(b.first < a.first) && a.second < b.second);
        });
        benchmark::DoNotOptimize(sorted.data());
    }
}
BENCHMARK(BM_SortCachedNames)->Unit(benchmark::kMicrosecond);

void BM_InsertLookingUpNames(benchmark::State& state)
{
    const Classes classes;
    const auto less = [](long a, long b) {
        return VHSEGame().GetText(NameText(a - kFirstType)) <
               VHSEGame().GetText(NameText(b - kFirstType));
    };
    for (auto _ : state) {
        std::vector<long> list;
        for (long type = kFirstType; type < kFirstType + kClasses; ++type) {
            auto at = list.begin();
            while (at != list.end() && !less(type, *at))
                ++at;
            list.insert(at, type);
        }
        benchmark::DoNotOptimize(list.data());
    }
}
BENCHMARK(BM_InsertLookingUpNames)->Unit(benchmark::kMillisecond);

} // namespace
