// Re-splitting a 20 KB text into a multi-line label 400 pixels wide, against summing the advance
// widths of the same characters from a table of the font's advances (the least any layout must
// do); and the relayout of 50 long labels after a change of font.
#include <benchmark/benchmark.h>

#include <array>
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
GERectangle LabelRectangle()
{
    return GERectangle::FromEdges(0.0f, 0.0f, 403.0f, 30.0f * 19.0f + 4.0f);
}

void BM_SumAdvances(benchmark::State& state)
{
    GEFont* const font = UIBenchFont(16);
    const std::string text = UIBenchText();
    std::array<int, 256> advances{};
    for (int code = 1; code < 256; ++code) {
        const char character = static_cast<char>(code);
        advances[static_cast<size_t>(code)] = PlatFontMeasure(font->mPlatformFont, &character, 1);
    }
    for (auto _ : state) {
        long total = 0;
        for (const char character : text)
            total += advances[static_cast<unsigned char>(character)];
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    font->Dereference();
}
BENCHMARK(BM_SumAdvances);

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
