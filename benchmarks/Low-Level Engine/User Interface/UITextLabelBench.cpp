// Re-splitting a 20 KB text into a multi-line label 400 pixels wide, against the least any layout
// of it must do: the same characters' advances summed from a table of the font's advances, word
// by word, with the greedy line choice at each word's end; and the relayout of 50 long labels after
// a change of font.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "GEFont.h"
#include "PlatFont.h"
#include "UIBenchText.h"
#include "UIFontTable.h"
#include "UIForm.h"
#include "UITextLabel.h"

namespace {

// A label with a text area 400 pixels wide (the rectangle less a border of 1 and a pixel each
// side) and 30 lines high.
constexpr long kLabelTextWidth = 400;
GERectangle LabelRectangle()
{
    return GERectangle::FromEdges(0.0f, 0.0f, 403.0f, 30.0f * 19.0f + 4.0f);
}

// The font's advance of every byte, as one table.
std::array<int, 256> AdvanceTable(const GEFont* font)
{
    std::array<int, 256> advances{};
    for (int code = 1; code < 256; ++code) {
        const char character = static_cast<char>(code);
        advances[static_cast<size_t>(code)] = PlatFontMeasure(font->mPlatformFont, &character, 1);
    }
    return advances;
}

// The least any layout of the text into lines `width` pixels wide must do: each character's
// advance from the table added to its word, and at each word's end the greedy choice whether the
// word still fits on the line (a line feed ends the line). Its answer is the number of lines.
[[gnu::noinline]] long GreedyLineCount(const std::string& text,
                                       const std::array<int, 256>& advances, const long width)
{
    const long space = advances[static_cast<unsigned char>(' ')];
    long lines = 1;
    long line = 0;
    long word = 0;
    for (const char character : text) {
        if (character != ' ' && character != '\n') {
            word += advances[static_cast<unsigned char>(character)];
            continue;
        }
        if (line > 0 && line + word > width) {
            ++lines;
            line = 0;
        }
        line += word;
        word = 0;
        if (character == '\n') {
            ++lines;
            line = 0;
        } else {
            line += space;
        }
    }
    return lines;
}

void BM_GreedyLineCount(benchmark::State& state)
{
    GEFont* const font = UIBenchFont(16);
    const std::string text = UIBenchText();
    const std::array<int, 256> advances = AdvanceTable(font);
    long lines = 0;
    for (auto _ : state) {
        lines = GreedyLineCount(text, advances, kLabelTextWidth);
        benchmark::DoNotOptimize(lines);
    }
    state.counters["lines"] = static_cast<double>(lines);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    font->Dereference();
}
BENCHMARK(BM_GreedyLineCount);

void BM_SplitLabelText(benchmark::State& state)
{
    GEFont* const font = UIBenchFont(16);
    const UWideString text(UIBenchText().c_str());
    UIForm form(1);
    UITextLabel label(UWideString(), font, 1, LabelRectangle(), &form, 1, 0, 1);
    for (auto _ : state) {
        label.SetText(text, true);
        benchmark::DoNotOptimize(label.GetLines().size());
    }
    state.counters["lines"] = static_cast<double>(label.GetLines().size());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * text.GetByteLength());
    font->Dereference();
}
BENCHMARK(BM_SplitLabelText);

// Both in one run, in turns, so that a busy machine slows both alike: "ratio" is the label's split
// time over the baseline's (the goal: below 3).
void BM_SplitLabelTextAgainstGreedyLineCount(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    GEFont* const font = UIBenchFont(16);
    const std::string bytes = UIBenchText();
    const UWideString text(bytes.c_str());
    const std::array<int, 256> advances = AdvanceTable(font);
    UIForm form(1);
    UITextLabel label(UWideString(), font, 1, LabelRectangle(), &form, 1, 0, 1);
    Clock::duration split{}, plain{};
    for (auto _ : state) {
        for (int turn = 0; turn < 4; ++turn) {
            const Clock::time_point start = Clock::now();
            label.SetText(text, true);
            benchmark::DoNotOptimize(label.GetLines().size());
            const Clock::time_point middle = Clock::now();
            benchmark::DoNotOptimize(GreedyLineCount(bytes, advances, kLabelTextWidth));
            const Clock::time_point end = Clock::now();
            split += middle - start;
            plain += end - middle;
        }
    }
    state.counters["ratio"] =
        plain.count() > 0 ? static_cast<double>(split.count()) / plain.count() : 0.0;
    font->Dereference();
}
BENCHMARK(BM_SplitLabelTextAgainstGreedyLineCount);

void BM_RelayoutFiftyLabelsAfterAFontChange(benchmark::State& state)
{
    GEFont* const small = UIBenchFont(14);
    GEFont* const large = UIBenchFont(18);
    const UWideString text(UIBenchText().substr(0, 4000).c_str());
    UIForm form(1);
    std::vector<std::unique_ptr<UITextLabel>> labels;
    for (unsigned long index = 0; index < 50; ++index)
        labels.emplace_back(new UITextLabel(text, small, index, LabelRectangle(), &form, 1, 0, 1));
    bool toLarge = true;
    for (auto _ : state) {
        for (const std::unique_ptr<UITextLabel>& label : labels) {
            label->ChangeFont(toLarge ? large : small);
            label->RecomputeDisplayRange();
        }
        toLarge = !toLarge;
    }
    labels.clear();
    small->Dereference();
    large->Dereference();
}
BENCHMARK(BM_RelayoutFiftyLabelsAfterAFontChange)->Unit(benchmark::kMillisecond);

} // namespace
