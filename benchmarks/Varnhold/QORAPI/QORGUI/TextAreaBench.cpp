// A chat line of about 100 characters formatted into a text area full at its default limit (every
// add trims), against measuring the same characters' advances and appending them to a
// std::u32string; a full 800 x 600 chat repaint against drawing the same visible runs with
// DrawString on the same surface (both in the built-in Arial); and the re-wrap of a full area at
// three widths.
#include <benchmark/benchmark.h>

#include "PlatGraphics.h"
#include "PlatNativeImage.h"
#include "SurfaceFrame.h"
#include "StringLocalize.h"
#include "TextArea.h"

#include <string>

namespace QORAPI {
namespace {

SmartPtr<Font> ArialFont()
{
    PlatGUISetScale(1.0f);
    return SmartPtr<Font>(new PlatGUIFont(nullptr, FontDescriptor("Arial", 0, 9)));
}

std::string ChatText(const int n)
{
    std::string text = "message " + std::to_string(n) + " ";
    while (text.size() < 92)
        text += "lorem ipsum ";
    text.resize(92);
    return text;
}

// An area 600 high, shown, filled to its default limit of 160,000 characters.
struct FullArea
{
    explicit FullArea(const int width = 800)
    {
        mFont = ArialFont();
        mArea = new TextArea();
        mArea->SetFont(mFont.get());
        mArea->SetLinkFont(mFont.get());
        mArea->SetSize(width, 600);
        mArea->NotifyRootVisibility(true);
        // 1,700 lines of about 105 characters pass the limit: the oldest have been trimmed.
        for (int n = 0; n < 1700; ++n)
            Append(n);
    }
    void Append(const int n)
    {
        const GUIString name("Player" + std::to_string(n % 1000));
        const GUIString text(ChatText(n));
        const GUIString* strings[] = {&name, &text};
        const int colors[] = {0x2040C0, 0x000000};
        LobbyAppendFormattedText(mArea.get(), GUIString("<c1><s1>: <c2><s2>"), strings, 2, colors,
                                 2, nullptr, 0, nullptr, 0, true);
    }
    SmartPtr<Font> mFont;
    SmartPtr<TextArea> mArea;
};

void BM_ChatLineBaselineMeasureAndAppend(benchmark::State& state)
{
    const SmartPtr<Font> font = ArialFont();
    std::u32string log;
    int n = 0;
    int64_t width = 0;
    for (auto _ : state) {
        const std::string line = "Player" + std::to_string(n % 1000) + ": " + ChatText(n);
        ++n;
        for (const char c : line) {
            width += font->GetCharacterWidth(static_cast<uint8_t>(c));
            log.push_back(static_cast<char32_t>(static_cast<uint8_t>(c)));
        }
        log.push_back(U'\n');
        // Kept from growing past a few megabytes; the clear is rare enough not to count.
        if (log.size() > (1u << 20))
            log.clear();
        benchmark::DoNotOptimize(width);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ChatLineBaselineMeasureAndAppend);

void BM_ChatLineIntoFullArea(benchmark::State& state)
{
    FullArea full;
    int n = 0;
    for (auto _ : state)
        full.Append(n++);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ChatLineIntoFullArea);

void BM_ChatRepaintBaselineDrawString(benchmark::State& state)
{
    FullArea full;
    SurfaceFrame frame;
    // The same runs the area shows, at the same places.
    struct Run
    {
        const TextSegment* mSegment;
        int mFrom;
        int mCount;
        int mX;
        int mY;
    };
    std::vector<Run> runs;
    TextArea& area = *full.mArea;
    for (size_t i = static_cast<size_t>(area.mTopLine); i < area.mLines.size(); ++i) {
        const TextLine* const line = area.mLines[i].get();
        if (!area.IsLineVisible(line))
            break;
        for (const SmartPtr<TextSegmentBase>& s : line->mSegments) {
            if (auto* const piece = dynamic_cast<TextSegmentPiece*>(s.get()))
                runs.push_back({piece->mActual, piece->mStartIndex,
                                piece->mEndIndex - piece->mStartIndex, s->mX, line->mTop + s->mY});
            else if (auto* const text = dynamic_cast<TextSegment*>(s.get()))
                runs.push_back({text, 0, text->mText.length(), s->mX, line->mTop + s->mY});
        }
    }
    const int dy = 5 - area.mVertOffset;
    for (auto _ : state) {
        for (const Run& r : runs) {
            frame.mGraphics->SetColor(static_cast<unsigned int>(r.mSegment->mColor));
            frame.mGraphics->SetFont(r.mSegment->mFont.get());
            frame.mGraphics->DrawString(r.mSegment->mText, static_cast<unsigned short>(r.mFrom),
                                        static_cast<unsigned short>(r.mCount), 5 + r.mX, dy + r.mY);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ChatRepaintBaselineDrawString);

void BM_ChatRepaintFullArea(benchmark::State& state)
{
    FullArea full;
    SurfaceFrame frame;
    for (auto _ : state) {
        full.mArea->Paint(*frame.mGraphics);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ChatRepaintFullArea);

void BM_ReWrapFullArea(benchmark::State& state)
{
    FullArea full(static_cast<int>(state.range(0)));
    for (auto _ : state)
        full.mArea->RecalcWordWrap(true);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReWrapFullArea)->Arg(300)->Arg(800)->Arg(1600)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace QORAPI
