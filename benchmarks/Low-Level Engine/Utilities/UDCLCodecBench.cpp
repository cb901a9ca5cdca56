// Implode and explode throughput on text-like, binary and random data, memory to memory through
// the "PK01" wrapper, for each dictionary size. Bytes processed are the uncompressed bytes.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "UDataCompression.h"

namespace {

constexpr size_t kSize = 1 << 20;

std::vector<char> MakeText()
{
    static const char* const kWords[] = {"the",    "unit",  "archer",  "tower",  "of",    "and",
                                         "attack", "range", "hit",     "points", "epoch", "village",
                                         "wall",   "gate",  "upgrade", "food",   "wood",  "stone",
                                         "gold",   "iron",  "citizen", "priest"};
    std::vector<char> text;
    std::uint32_t state = 1;
    while (text.size() < kSize) {
        state = state * 1103515245u + 12345u;
        std::string word = kWords[(state >> 16) % (sizeof kWords / sizeof kWords[0])];
        if ((state >> 8) % 9 == 0) {
            word += " " + std::to_string((state >> 3) % 500);
        }
        word += (state >> 12) % 13 == 0 ? ".\n" : " ";
        text.insert(text.end(), word.begin(), word.end());
    }
    text.resize(kSize);
    return text;
}

// Records of little-endian numbers, as saved games hold them.
std::vector<char> MakeBinary()
{
    std::vector<char> data;
    std::uint32_t state = 7;
    std::uint32_t id = 1;
    while (data.size() < kSize) {
        state = state * 1664525u + 1013904223u;
        const std::uint32_t fields[6] = {
            id++, (state >> 20) % 64, 0, 100 + (state >> 24) % 8, 0x3F800000u, state & 0xFFFFu};
        for (std::uint32_t value : fields) {
            for (int b = 0; b < 4; ++b) {
                data.push_back(static_cast<char>(value >> (8 * b)));
            }
        }
    }
    data.resize(kSize);
    return data;
}

std::vector<char> MakeRandom()
{
    std::mt19937 generator(5);
    std::vector<char> data(kSize);
    for (char& c : data) {
        c = static_cast<char>(generator() >> 24);
    }
    return data;
}

const std::vector<char>& Data(int kind)
{
    static const std::vector<char> kData[3] = {MakeText(), MakeBinary(), MakeRandom()};
    return kData[kind];
}

const char* const kKindNames[3] = {"text", "binary", "random"};

void BM_Implode(benchmark::State& state)
{
    const std::vector<char>& input = Data(static_cast<int>(state.range(0)));
    const unsigned long dictionary = static_cast<unsigned long>(state.range(1));
    UDataCompression codec;
    std::vector<char> out(input.size() * 2 + 64);
    unsigned long length = 0;
    for (auto _ : state) {
        codec.Compress(input.data(), input.size(), out.data(), out.size(), length, dictionary);
        benchmark::DoNotOptimize(length);
    }
    state.SetLabel(kKindNames[state.range(0)]);
    state.counters["ratio"] = static_cast<double>(length) / static_cast<double>(input.size());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * input.size()));
}

void BM_Explode(benchmark::State& state)
{
    const std::vector<char>& input = Data(static_cast<int>(state.range(0)));
    const unsigned long dictionary = static_cast<unsigned long>(state.range(1));
    UDataCompression codec;
    std::vector<char> block(input.size() * 2 + 64);
    unsigned long blockLength = 0;
    codec.Compress(input.data(), input.size(), block.data(), block.size(), blockLength, dictionary);
    std::vector<char> out(input.size());
    unsigned long produced = 0;
    for (auto _ : state) {
        codec.Decompress(block.data(), blockLength, out.data(), out.size(), produced);
        benchmark::DoNotOptimize(produced);
    }
    state.SetLabel(kKindNames[state.range(0)]);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * input.size()));
}

BENCHMARK(BM_Implode)->ArgsProduct({{0, 1, 2}, {1024, 4096}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Explode)->ArgsProduct({{0, 1, 2}, {1024, 4096}})->Unit(benchmark::kMillisecond);

} // namespace
