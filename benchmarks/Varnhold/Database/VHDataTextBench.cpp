// Compile speed of the text tables: start-up compiles every text table (twice when mods run), so the
// compiler should stay well above 50 MB/s.
#include "VHDTSchema.h"
#include "VHDataText.h"

#include "../../../tests/Varnhold/Database/VHDataTextSamples.h"

#include <benchmark/benchmark.h>
#include <yaml.h>

#include <charconv>
#include <cstring>
#include <string>
#include <vector>

namespace {

using VHDataTextSamples::EffectsCsv;
using VHDataTextSamples::UnitClassYaml;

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

// The baseline of the YAML form: libyaml's parser reading the same text to its last event, building
// nothing. The compiler should stay at least 1.5 times as fast.
void BM_LibyamlEventParseUnitClassYaml2000(benchmark::State& state)
{
    static const std::string text = UnitClassYaml(2000);
    size_t events = 0;
    for (auto _ : state) {
        yaml_parser_t parser;
        yaml_parser_initialize(&parser);
        yaml_parser_set_input_string(&parser, reinterpret_cast<const unsigned char*>(text.data()),
                                     text.size());
        events = 0;
        bool done = false;
        while (!done) {
            yaml_event_t event;
            if (!yaml_parser_parse(&parser, &event)) {
                state.SkipWithError(parser.problem != nullptr ? parser.problem : "libyaml failed");
                break;
            }
            done = event.type == YAML_STREAM_END_EVENT;
            ++events;
            yaml_event_delete(&event);
        }
        yaml_parser_delete(&parser);
        benchmark::DoNotOptimize(events);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(text.size()));
    state.counters["events"] = static_cast<double>(events);
}
BENCHMARK(BM_LibyamlEventParseUnitClassYaml2000)->Unit(benchmark::kMillisecond);

void BM_CompileEffectsCsv10000(benchmark::State& state)
{
    static const std::string text = EffectsCsv(10000);
    Compile(state, "dbgfxeffects", text);
}
BENCHMARK(BM_CompileEffectsCsv10000)->Unit(benchmark::kMillisecond);

// The 16 MB dbgfxeffects.csv of 65,536 rows; the floor below works on the same bytes.
const std::string& LargeEffectsCsv()
{
    static const std::string text = EffectsCsv(65536);
    return text;
}

void BM_CompileEffectsCsv65536(benchmark::State& state)
{
    Compile(state, "dbgfxeffects", LargeEffectsCsv());
}
BENCHMARK(BM_CompileEffectsCsv65536)->Unit(benchmark::kMillisecond);

// The floor of any CSV compiler: splitting the records into cells and converting every cell of a
// number column with std::from_chars (text cells are only measured), into one output array.
void BM_SplitAndConvertFloor(benchmark::State& state)
{
    const std::string& text = LargeEffectsCsv();
    const VHDTStruct& record = *FindTable("dbgfxeffects")->record;
    std::vector<uint8_t> types;
    for (uint64_t f = 0; f < record.fieldCount; ++f) {
        types.push_back(record.fields[f].type);
    }
    std::vector<uint32_t> out;
    for (auto _ : state) {
        out.clear();
        const char* p = text.data();
        const char* const end = p + text.size();
        p = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p))) + 1;
        p = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p))) + 1;
        size_t column = 0;
        while (p < end) {
            const char* cell = p;
            while (p < end && *p != ',' && *p != '\n') {
                ++p;
            }
            const uint8_t type = types[column];
            uint32_t value = static_cast<uint32_t>(p - cell);
            if (type == kVHDTF32 || type == kVHDTF32Pair) {
                float f = 0;
                std::from_chars(cell, p, f);
                std::memcpy(&value, &f, 4);
            } else if (type == kVHDTFlag) {
                value = *cell == 't' || *cell == '1';
            } else if (type != kVHDTText) {
                int64_t i = 0;
                std::from_chars(cell, p, i);
                value = static_cast<uint32_t>(i);
            }
            out.push_back(value);
            column = *p == '\n' ? 0 : column + 1;
            ++p;
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_SplitAndConvertFloor)->Unit(benchmark::kMillisecond);

} // namespace
