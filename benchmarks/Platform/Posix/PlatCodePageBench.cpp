/*
 * Times conversion from code page 936 text to wide characters and back, and the counting of its
 * characters. Each benchmark switches the code page, prepares its text and buffers outside the
 * timed loop, and sets page 1252 when it ends.
 */
#include "PlatCodePage.h"
#include "PlatText.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// 1,000 characters of mixed ASCII and two-byte text in page 936.
std::string MixedText()
{
    std::string text;
    for (int index = 0; index < 500; ++index) {
        // Three bytes for two characters, so the 500 rounds give 1,500 bytes.
        text += "a\xB0\xA1";
    }
    return text;
}

void BM_TextToWide936(benchmark::State& state)
{
    PlatSetCodePage(936);
    const std::string text = MixedText();
    // One unit per byte plus a terminator is always enough here, since no character takes less
    // than one byte: 1,501 units for 1,000 characters.
    std::vector<wchar_t> units(text.size() + 1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            PlatTextToWide(text.c_str(), -1, units.data(), static_cast<int32_t>(units.size())));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    // The page setting outlives this function, so leaving 936 in place would carry over into
    // whatever runs next.
    PlatSetCodePage(1252);
}
BENCHMARK(BM_TextToWide936);

void BM_WideToText936(benchmark::State& state)
{
    PlatSetCodePage(936);
    const std::string text = MixedText();
    std::vector<wchar_t> units(text.size() + 1);
    // The conversion back takes this count and not units.size(), because the buffer is longer than
    // the converted text.
    const int32_t count =
        PlatTextToWide(text.c_str(), -1, units.data(), static_cast<int32_t>(units.size()));
    std::string out(text.size() + 1, 0);
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            PlatWideToText(units.data(), count, out.data(), static_cast<int32_t>(out.size())));
    }
    state.SetItemsProcessed(state.iterations() * count);
    PlatSetCodePage(1252);
}
BENCHMARK(BM_WideToText936);

void BM_MbsLen936(benchmark::State& state)
{
    PlatSetCodePage(936);
    const std::string text = MixedText();
    for (auto _ : state) {
        benchmark::DoNotOptimize(PlatMbsLen(text.c_str()));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    PlatSetCodePage(1252);
}
BENCHMARK(BM_MbsLen936);

} // namespace
