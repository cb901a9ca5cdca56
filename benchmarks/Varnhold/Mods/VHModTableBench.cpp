// Start-up work of the mod tables: opening a generated 1,500-row dbobjects image as rows and saving
// it back, against a plain copy of the same bytes, and finding each of its rows by number and by
// name.
#include "VHDTSchema.h"
#include "VHDataText.h"
#include "VHModTable.h"

#include "../../../tests/Varnhold/Database/VHDataTextSamples.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kRows = 1500;

// Compiled from generated text on the first call and kept for the rest of the run, so the
// benchmarks share the same bytes. Callers reach it before their timed loops, which keeps the
// compile out of the measurements.
const std::vector<uint8_t>& Image()
{
    static const std::vector<uint8_t> image = [] {
        const std::string text = VHDataTextSamples::UnitClassYaml(kRows);
        std::vector<uint8_t> bytes;
        std::string error;
        VHDataText::Compile("dbobjects", text.data(), text.size(), bytes, error);
        return bytes;
    }();
    return image;
}

// Loaded once from Image() and handed out as const, so the save and find benchmarks can share it
// in whatever order they run.
const VHModTable& Table()
{
    static const VHModTable table = [] {
        VHModTable loaded;
        std::string refusal;
        loaded.Load(*VHModTable::FindSpec("dbobjects"), Image(), refusal);
        return loaded;
    }();
    return table;
}

void BM_ModTableLoad(benchmark::State& state)
{
    const std::vector<uint8_t>& image = Image();
    const VHDTTable& spec = *VHModTable::FindSpec("dbobjects");
    std::string refusal;
    for (auto _ : state) {
        // A new table per pass makes each load start from nothing; building and destroying the
        // table therefore count in the measured time.
        VHModTable table;
        if (!table.Load(spec, image, refusal)) {
            state.SkipWithError(refusal.c_str());
            break;
        }
        benchmark::DoNotOptimize(table.mRows.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * image.size()));
}
BENCHMARK(BM_ModTableLoad)->Unit(benchmark::kMillisecond);

void BM_ModTableSave(benchmark::State& state)
{
    const VHModTable& table = Table();
    // Declared outside the loop so that capacity gained in one pass can serve the next.
    std::vector<uint8_t> saved;
    for (auto _ : state) {
        table.Save(saved);
        benchmark::DoNotOptimize(saved.data());
    }
    // The rate is taken over the image's size, as in the load and the plain copy, so the three
    // figures compare directly.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Image().size()));
}
BENCHMARK(BM_ModTableSave)->Unit(benchmark::kMillisecond);

// The baseline: a copy of the image's bytes into a buffer of their size.
void BM_ModTableImageMemcpy(benchmark::State& state)
{
    const std::vector<uint8_t>& image = Image();
    std::vector<uint8_t> copy(image.size());
    for (auto _ : state) {
        std::memcpy(copy.data(), image.data(), image.size());
        benchmark::DoNotOptimize(copy.data());
        // Makes the compiler treat the copied bytes as read, without which it could drop the copy.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * image.size()));
}
BENCHMARK(BM_ModTableImageMemcpy)->Unit(benchmark::kMillisecond);

// Every row found once, by "#n" and by its name.
void FindEveryRow(benchmark::State& state, const bool byName)
{
    const VHModTable& table = Table();
    // The keys are built before the loop so that string work is not timed; row 12 is looked up as
    // "#12" or by the name the table gives it.
    std::vector<std::string> names;
    for (size_t row = 0; row < table.mRows.size(); ++row)
        names.push_back(byName ? table.GetRowName(row) : "#" + std::to_string(row));
    for (auto _ : state) {
        // Summing uses each lookup's result, so none can be optimized away; the total has no other
        // meaning.
        long found = 0;
        for (const std::string& name : names)
            found += table.FindRow(name);
        benchmark::DoNotOptimize(found);
    }
    // One item is one lookup, 1,500 per pass.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * names.size()));
}

void BM_ModTableFindEveryRowByNumber(benchmark::State& state)
{
    FindEveryRow(state, false);
}
BENCHMARK(BM_ModTableFindEveryRowByNumber)->Unit(benchmark::kMillisecond);

void BM_ModTableFindEveryRowByName(benchmark::State& state)
{
    FindEveryRow(state, true);
}
BENCHMARK(BM_ModTableFindEveryRowByName)->Unit(benchmark::kMillisecond);

} // namespace
