// The saved properties' per-tick paths against plain baselines: get/set pairs on 4 unit
// properties of 5,000 units against the same on a std::map, the property checksum at that size
// against a byte-serial FNV-1a over the same values, and the class registry's lookup of ids 0 to
// 255 against an array read. Writing and reading the mods block's section 1 are reported.
#include "VHModManager.h"
#include "VHModProperties.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <map>
#include <vector>

#include "VHClassRegistry.h"

namespace {

constexpr long kUnits = 5000;
constexpr long kProperties = 4;
constexpr long kPairs = 1000000;

// Property numbers handed out by VHModDeclareProperty, shared by the benchmarks here; each stays
// -1 until Declare has run, so a benchmark that uses them must call Declare first.
long sNumbers[kProperties] = {-1, -1, -1, -1};

// The work sits in the initialiser of a function-local static, so it runs once per process and
// later calls return at once. Values changed by one benchmark are therefore not reset for the
// next.
void Declare()
{
    static const bool declared = [] {
        gModManager.mRoot.clear();
        VHMod mod;
        mod.mID = "bench";
        mod.mFolder = "bench";
        std::string refusal;
        for (long k = 0; k < kProperties; ++k)
            sNumbers[k] =
                VHModDeclareProperty(mod, 2, "p" + std::to_string(k), 1, 0, false, refusal);
        // Unit 0 starts with 1, 2, 3, 4 and unit 4999 with 5000 to 5003, so no starting value is
        // zero. The plain baselines fill themselves by the same formula.
        for (long unit = 0; unit < kUnits; ++unit)
            for (long k = 0; k < kProperties; ++k)
                VHModSetProperty(sNumbers[k], unit, static_cast<double>(unit + k + 1), refusal);
        return true;
    }();
    (void)declared;
}

void BM_PropertyGetSet(benchmark::State& state)
{
    Declare();
    std::string refusal;
    for (auto _ : state) {
        for (long i = 0; i < kPairs; ++i) {
            const long number = sNumbers[i % kProperties];
            // The step of 7 shares no factor with 5000, so 5000 pairs visit every unit once, out
            // of order. As 5000 is a multiple of 4, each unit always meets the same property: i =
            // 1 and i = 5001 both give property 1 of unit 7. A run of kPairs thus raises 5000 of
            // the 20000 values by 200 each.
            const long unit = (i * 7) % kUnits;
            const double value = VHModGetProperty(number, unit);
            VHModSetProperty(number, unit, value + 1.0, refusal);
        }
    }
}
BENCHMARK(BM_PropertyGetSet)->Unit(benchmark::kMillisecond);

void BM_PlainMapGetSet(benchmark::State& state)
{
    std::map<long, double> values[kProperties];
    for (long unit = 0; unit < kUnits; ++unit)
        for (long k = 0; k < kProperties; ++k)
            values[k][unit] = static_cast<double>(unit + k + 1);
    for (auto _ : state) {
        for (long i = 0; i < kPairs; ++i) {
            std::map<long, double>& map = values[i % kProperties];
            const long unit = (i * 7) % kUnits;
            const auto found = map.find(unit);
            const double value = found != map.end() ? found->second : 0.0;
            // A second lookup on purpose, matching the separate get and set calls of the property
            // path. The key already exists, so nothing is inserted.
            map[unit] = value + 1.0;
        }
        benchmark::DoNotOptimize(values);
    }
}
BENCHMARK(BM_PlainMapGetSet)->Unit(benchmark::kMillisecond);

void BM_PropertyChecksum(benchmark::State& state)
{
    Declare();
    for (auto _ : state)
        benchmark::DoNotOptimize(VHModGetPropertyChecksum());
}
BENCHMARK(BM_PropertyChecksum)->Unit(benchmark::kMicrosecond);

// FNV-1a over the same owner ids and value bytes, one byte at a time.
void BM_PlainFnvChecksum(benchmark::State& state)
{
    std::vector<uint8_t> bytes;
    for (long k = 0; k < kProperties; ++k) {
        for (long unit = 0; unit < kUnits; ++unit) {
            const double value = static_cast<double>(unit + k + 1);
            // Four owner bytes and eight value bytes packed without padding, 240,000 bytes in all.
            uint8_t raw[12];
            const uint32_t owner = static_cast<uint32_t>(unit);
            std::memcpy(raw, &owner, 4);
            std::memcpy(raw + 4, &value, 8);
            bytes.insert(bytes.end(), raw, raw + 12);
        }
    }
    for (auto _ : state) {
        uint32_t h = 2166136261u;
        for (const uint8_t b : bytes)
            h = (h ^ b) * 16777619u;
        benchmark::DoNotOptimize(h);
    }
}
BENCHMARK(BM_PlainFnvChecksum)->Unit(benchmark::kMicrosecond);

typedef int (*Factory)();
int Make()
{
    return 1;
}

void BM_RegistryFind(benchmark::State& state)
{
    static VHClassRegistry<Factory> registry;
    // Registers 0, 3, up to 255, so 86 of the 256 lookups find an entry and 170 miss.
    for (unsigned long id = 0; id < 256; id += 3)
        registry.RegisterOwn(id, &Make);
    for (auto _ : state) {
        for (unsigned long id = 0; id < 256; ++id)
            benchmark::DoNotOptimize(registry.Find(id));
    }
}
BENCHMARK(BM_RegistryFind);

void BM_ArrayRead(benchmark::State& state)
{
    // Static storage starts as null pointers, giving the array the same pattern of hits and
    // misses.
    static Factory slots[256] = {};
    for (unsigned long id = 0; id < 256; id += 3)
        slots[id] = &Make;
    for (auto _ : state) {
        for (unsigned long id = 0; id < 256; ++id)
            benchmark::DoNotOptimize(slots[id]);
    }
}
BENCHMARK(BM_ArrayRead);

void BM_SectionWriteRead(benchmark::State& state)
{
    Declare();
    for (auto _ : state) {
        std::vector<uint8_t> section;
        VHModWriteProperties(section);
        // Reading starts after the section's first four bytes; the copy made for it is part of the
        // measured time.
        VHModReadProperties(std::vector<uint8_t>(section.begin() + 4, section.end()));
        VHModKeepSavedProperties(false);
        benchmark::DoNotOptimize(section);
    }
}
BENCHMARK(BM_SectionWriteRead)->Unit(benchmark::kMillisecond);

} // namespace
