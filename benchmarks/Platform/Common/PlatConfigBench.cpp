/*
 * Times reading and writing single settings through the PlatConfig functions, and parsing large
 * texts with PlatConfigStore directly. The fixture writes a config file into a temporary folder
 * and points VH_CONFIG at it, so the first two benchmarks work on known contents. The parsing
 * benchmark needs no file: it formats a store to text in memory and parses that text again.
 */
#include "PlatConfig.h"
#include "PlatConfigStore.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// A store of 20 sections with 20 keys each, in a temporary config.ini.
class ConfigFixture : public benchmark::Fixture
{
public:
    void SetUp(const benchmark::State&) override
    {
        // mkdtemp writes the folder's final name over the X characters, so the pattern must be a
        // writable array and not a pointer to a literal.
        char pattern[] = "/tmp/vhconfigbenchXXXXXX";
        mFolder = ::mkdtemp(pattern);
        ::setenv("VH_CONFIG", (mFolder + "/config.ini").c_str(), 1);
        // Unloading after VH_CONFIG is set keeps settings held from an earlier run from standing
        // in for the new file.
        PlatConfigInternal::Unload();
        PlatConfigStore store;
        for (int section = 0; section < 20; ++section) {
            for (int key = 0; key < 20; ++key) {
                store.Set("Section " + std::to_string(section), "Key " + std::to_string(key),
                          std::to_string(key));
            }
        }
        FILE* const file = std::fopen((mFolder + "/config.ini").c_str(), "wb");
        const std::string text = store.Format();
        std::fwrite(text.data(), 1, text.size(), file);
        // Closing flushes the buffered text, so the file is complete before a benchmark reads it.
        std::fclose(file);
    }

    void TearDown(const benchmark::State&) override
    {
        PlatConfigInternal::Unload();
        ::unsetenv("VH_CONFIG");
        std::filesystem::remove_all(mFolder);
    }

    std::string mFolder;
};

BENCHMARK_F(ConfigFixture, GetIntLastKey)(benchmark::State& state)
{
    int32_t value = 0;
    for (auto _ : state) {
        // Asks for the last key of the last section written, the far end for a search in order,
        // and in a different letter case from the stored "Section 19" and "Key 19".
        benchmark::DoNotOptimize(PlatConfigGetInt("SECTION 19", "key 19", &value));
    }
}

BENCHMARK_F(ConfigFixture, SetIntAndSave)(benchmark::State& state)
{
    int32_t value = 0;
    for (auto _ : state) {
        // The value grows each time, so no call repeats the value set before it.
        benchmark::DoNotOptimize(PlatConfigSetInt("Section 10", "Key 10", ++value));
    }
}

// Reading a file of many keys: the time per key stays flat as the file grows.
void ParseManyKeys(benchmark::State& state)
{
    PlatConfigStore source;
    for (int64_t key = 0; key < state.range(0); ++key) {
        // Spreads the keys over 16 sections: key 17 goes to "Section 1", and 10,000 keys give 625
        // in each section.
        source.Set("Section " + std::to_string(key % 16), "Key " + std::to_string(key), "1");
    }
    const std::string text = source.Format();
    for (auto _ : state) {
        // A new store per iteration makes every parse start empty; building and destroying it is
        // part of the measured time.
        PlatConfigStore store;
        store.Parse(text);
        benchmark::DoNotOptimize(store.Sections().data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(ParseManyKeys)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);

} // namespace
