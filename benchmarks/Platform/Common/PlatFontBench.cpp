/*
 * Times drawing text into a memory buffer, measuring a long text, and creating and destroying a
 * font. Every benchmark first makes sure the built-in fonts are registered, then creates its font
 * by face name and destroys it when done. Drawing and measuring create the font outside the timed
 * loop, while the creation benchmark times that very step.
 */
#include "PlatFont.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

void RegisterOnce()
{
    // A function-local static is initialised on the first call only, so registration happens once
    // whichever benchmarks are selected and in whatever order they run.
    static const int sRegistered = PlatFontRegisterBuiltIn();
    (void)sRegistered;
}

// The caller owns the returned font and must pass it to PlatFontDestroy.
PlatFont* BenchFont(int antialiased)
{
    RegisterOnce();
    return PlatFontCreate("Arial", -12, 0, 0, 0, antialiased);
}

// 10,000 glyphs a run: 100 lines of 100 characters across a 1024 x 768 buffer.
void DrawTenThousandGlyphs(benchmark::State& state)
{
    PlatFont* const font = BenchFont(int(state.range(0)));
    std::vector<uint8_t> pixels(1024 * 768 * 4, 0);
    PlatFontTarget target{pixels.data(), 1024 * 4, 1024, 768, uint32_t(state.range(1))};
    char line[101];
    // Fills the line with visible characters from 33 to 126. Since 7 and 94 share no factor, the
    // first 94 are all different; i = 14 gives 33 + 98 % 94 = 37.
    for (int i = 0; i < 100; ++i)
        line[i] = char(33 + (i * 7) % 94);
    line[100] = 0;
    PlatFontMetrics metrics{};
    PlatFontGetMetrics(font, &metrics);
    for (auto _ : state) {
        for (int row = 0; row < 100; ++row) {
            // Wraps the rows so that each line's top stays above 768 - height: with a height of
            // 15, row 51 lands at 765 % 753 = 12.
            const int y = (row * metrics.height) % (768 - metrics.height);
            PlatFontDraw(font, line, 100, (row * 3) % 64, y, 0xFFE0C0, 0, 0, nullptr, &target);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 10000);
    PlatFontDestroy(font);
}
BENCHMARK(DrawTenThousandGlyphs)
    ->ArgNames({"antialiased", "blendAlpha"})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({0, 0});

void MeasureTenThousandGlyphs(benchmark::State& state)
{
    PlatFont* const font = BenchFont(1);
    std::vector<char> text(10000);
    // Cycles through the 95 characters from 32 to 126; index 95 starts again at the space.
    for (size_t i = 0; i < text.size(); ++i)
        text[i] = char(32 + i % 95);
    for (auto _ : state)
        benchmark::DoNotOptimize(PlatFontMeasure(font, text.data(), int(text.size())));
    state.SetItemsProcessed(state.iterations() * 10000);
    PlatFontDestroy(font);
}
BENCHMARK(MeasureTenThousandGlyphs);

void CreateFont(benchmark::State& state)
{
    RegisterOnce();
    for (auto _ : state) {
        PlatFont* const font = PlatFontCreate("Times New Roman", -16, 1, 0, 0, 1);
        benchmark::DoNotOptimize(font);
        PlatFontDestroy(font);
    }
}
BENCHMARK(CreateFont);

} // namespace
