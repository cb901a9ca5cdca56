// A collection of 1,000 string and binary entries (made by the data root generator) opened from
// memory and every entry looked up by name (any case), beside the same open with every entry
// looked up by id. Items are entries.
#include <benchmark/benchmark.h>

#include "ResourceCollection.h"
#include "VHGUIFixtures.h"

#include <string>
#include <vector>

namespace QORAPI {
namespace {

constexpr int kEntries = 1000;

std::string NameOf(const int i)
{
    return "resource_entry_" + std::to_string(i);
}

const std::vector<uint8_t>& File()
{
    static const std::vector<uint8_t> file = [] {
        std::vector<VHGUIFixtures::CollectionEntry> entries;
        for (int i = 1; i <= kEntries; ++i)
            entries.push_back({i, static_cast<uint16_t>(i % 2 == 0 ? 1 : 2), NameOf(i),
                               "text of entry " + std::to_string(i),
                               std::vector<uint8_t>(static_cast<size_t>(i % 7), 0x5A)});
        return VHGUIFixtures::CollectionBytes(entries, true);
    }();
    return file;
}

const std::vector<GUIString>& Names()
{
    static const std::vector<GUIString> names = [] {
        std::vector<GUIString> all;
        for (int i = 1; i <= kEntries; ++i)
            all.emplace_back(NameOf(i));
        return all;
    }();
    return names;
}

void BM_ResourceCollectionByName(benchmark::State& state)
{
    const std::vector<uint8_t>& file = File();
    for (auto _ : state) {
        ResourceCollection c;
        if (!c.Open(file.data(), file.size()))
            state.SkipWithError("the collection did not open");
        for (const GUIString& name : Names())
            benchmark::DoNotOptimize(c.GetResource(name));
    }
    state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_ResourceCollectionByName)->Unit(benchmark::kMicrosecond);

void BM_ResourceCollectionByIdBaseline(benchmark::State& state)
{
    const std::vector<uint8_t>& file = File();
    for (auto _ : state) {
        ResourceCollection c;
        if (!c.Open(file.data(), file.size()))
            state.SkipWithError("the collection did not open");
        for (int i = 1; i <= kEntries; ++i)
            benchmark::DoNotOptimize(c.GetResource(i));
    }
    state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_ResourceCollectionByIdBaseline)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace QORAPI
