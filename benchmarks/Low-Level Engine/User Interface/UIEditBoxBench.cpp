// Typing into a multi-line edit box 400 pixels wide holding 20 KB of text (the time per key), and
// its re-wrap on a font change, against the label's split of the same text in the same run.
#include <benchmark/benchmark.h>

#include <string>

#include "GEFont.h"
#include "UIBenchText.h"
#include "UIEditBox.h"
#include "UIFontTable.h"
#include "UIForm.h"
#include "UIScrollBar.h"
#include "UITextLabel.h"

namespace {

// A text area 400 pixels wide beside the scroll bar, 30 lines high.
GERectangle BoxRectangle(const UIForm& form)
{
    const float bar = static_cast<float>(UIScrollBar::GetWidth(&form));
    return GERectangle::FromEdges(0.0f, 0.0f, 400.0f + bar, 30.0f * 19.0f);
}

void BM_SplitLabelTextForEditBox(benchmark::State& state)
{
    GEFont* const font = UIBenchFont(16);
    const UWideString text(UIBenchText().c_str());
    UIForm form(1);
    // The same edges as the rectangle in the label's own benchmark, so the two splits do equal
    // work.
    UITextLabel label(UWideString(), font, 1,
                      GERectangle::FromEdges(0.0f, 0.0f, 403.0f, 30.0f * 19.0f + 4.0f), &form, 1, 0,
                      1);
    for (auto _ : state) {
        label.SetText(text, true);
        benchmark::DoNotOptimize(label.GetLines().size());
    }
    // Gives back the one reference that UIBenchFont handed over.
    font->Dereference();
}
BENCHMARK(BM_SplitLabelTextForEditBox);

void BM_EditBoxRewrapOnAFontChange(benchmark::State& state)
{
    GEFont* const small = UIBenchFont(16);
    GEFont* const large = UIBenchFont(17);
    UIForm form(1);
    UIEditBox box(1, small, 0, false, BoxRectangle(form), &form, 0, 0, true, false);
    box.SetText(UWideString(UIBenchText().c_str()));
    bool toLarge = true;
    for (auto _ : state) {
        // The two sizes alternate, so each iteration brings a font that differs from the current
        // one and the text must be wrapped anew.
        box.ChangeFont(toLarge ? large : small);
        toLarge = !toLarge;
        benchmark::DoNotOptimize(box.GetLines().size());
    }
    // The count belongs to the font set last: the large one after an odd number of iterations, the
    // small one after an even number.
    state.counters["lines"] = static_cast<double>(box.GetLines().size());
    small->Dereference();
    large->Dereference();
}
BENCHMARK(BM_EditBoxRewrapOnAFontChange);

void BM_TypeAThousandCharactersIntoTheBox(benchmark::State& state)
{
    GEFont* const font = UIBenchFont(16);
    UIForm form(1);
    UIEditBox box(1, font, 0, false, BoxRectangle(form), &form, 0, 0, true, false);
    const UWideString text(UIBenchText().c_str());
    const char* const typed = "the quick brown fox jumps over the lazy dog ";
    for (auto _ : state) {
        state.PauseTiming();
        // Restores the text off the clock; otherwise the typed characters would pile up and later
        // iterations would work on a longer text.
        box.SetText(text);
        // Puts the caret halfway down the lines, so that the keys go into the middle of the text
        // and not onto its end.
        box.SetCaretLocation(0, box.GetLines().size() / 2);
        state.ResumeTiming();
        for (int key = 0; key < 1000; ++key) {
            // 44 is the length of the sentence with its final space, so key 44 starts again at its
            // first letter. The 1000 keys make 22 full rounds and 32 more characters.
            const char one[2] = {typed[key % 44], 0};
            box.UpdateTranslatedKey(one, 1);
        }
    }
    // Items are keys, so the reported rate is keys per second.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 1000);
    font->Dereference();
}
BENCHMARK(BM_TypeAThousandCharactersIntoTheBox)->Unit(benchmark::kMillisecond);

} // namespace
