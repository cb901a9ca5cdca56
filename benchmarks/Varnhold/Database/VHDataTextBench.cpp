// Compile speed of the text tables: start-up compiles every text table (twice when mods run), so the
// compiler should stay well above 50 MB/s.
#include "VHDTSchema.h"
#include "VHDataText.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// A value of the field's type, varied by row.
std::string Value(const VHDTField& field, const int row)
{
    switch (field.type) {
    case kVHDTText: return "Name " + std::to_string(row);
    case kVHDTFlag: return row % 2 ? "true" : "0";
    case kVHDTF32:
    case kVHDTF32Pair: return std::to_string(row % 97) + ".25";
    case kVHDTU32: return std::to_string(row * 7);
    default: return std::to_string(row % 1000 - 500);
    }
}

// A dbobjects.yaml that gives every field of every row.
std::string UnitClassYaml(const int rows)
{
    const VHDTStruct& record = *FindTable("dbobjects")->record;
    std::string text = "vhdata: dbobjects\nformat: 2\nrecords:\n";
    for (int row = 0; row < rows; ++row) {
        for (uint64_t f = 0; f < record.fieldCount; ++f) {
            const VHDTField& field = record.fields[f];
            text += f == 0 ? "- " : "  ";
            text += field.name;
            text += ": ";
            if (field.type != kVHDTText && field.count > 1) {
                text += "[1, 2, 3, 4, 5, 6, 7, " + std::to_string(row) + "]";
            } else if (field.type == kVHDTText) {
                text += '"';
                text += Value(field, row);
                text += '"';
            } else {
                text += Value(field, row);
            }
            text += "\n";
        }
    }
    return text;
}

// A dbgfxeffects.csv with a column for every field.
std::string EffectsCsv(const int rows)
{
    const VHDTStruct& record = *FindTable("dbgfxeffects")->record;
    std::string text = "#vhdata dbgfxeffects\n";
    for (uint64_t f = 0; f < record.fieldCount; ++f) {
        text += f == 0 ? "" : ",";
        text += record.fields[f].name;
    }
    text += "\n";
    for (int row = 0; row < rows; ++row) {
        for (uint64_t f = 0; f < record.fieldCount; ++f) {
            text += f == 0 ? "" : ",";
            text += Value(record.fields[f], row);
        }
        text += "\n";
    }
    return text;
}

void Compile(benchmark::State& state, const char* table, const std::string& text)
{
    std::vector<uint8_t> image;
    std::string error;
    for (auto _ : state) {
        if (!VHDataText::Compile(table, text.data(), text.size(), image, error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        benchmark::DoNotOptimize(image.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(text.size()));
    state.counters["image_bytes"] = static_cast<double>(image.size());
}

void BM_CompileUnitClassYaml2000(benchmark::State& state)
{
    static const std::string text = UnitClassYaml(2000);
    Compile(state, "dbobjects", text);
}
BENCHMARK(BM_CompileUnitClassYaml2000)->Unit(benchmark::kMillisecond);

void BM_CompileEffectsCsv10000(benchmark::State& state)
{
    static const std::string text = EffectsCsv(10000);
    Compile(state, "dbgfxeffects", text);
}
BENCHMARK(BM_CompileEffectsCsv10000)->Unit(benchmark::kMillisecond);

} // namespace
