// A page scrolling by: painting a 600-pixel window in the middle of a 10,000-line flow against
// drawing the same visible runs with DrawString on the same surface (both in the built-in Arial);
// and, as figures only, laying out 100 KB of text segments at three widths and a hit test at the
// bottom of that flow.
#include <benchmark/benchmark.h>

#include "MultiLineElement.h"
#include "BenchFrame.h"
#include "TextLineSegment.h"

#include <string>
#include <vector>

namespace QORAPI {
namespace {

std::string LineText(const int n, const size_t length)
{
    std::string text = "line " + std::to_string(n) + " ";
    while (text.size() < length)
        text += "lorem ipsum dolor ";
    text.resize(length);
    return text;
}

// 10,000 lines of one text each, laid out 800 wide.
struct TallFlow
{
    TallFlow() : mFont(ArialFont()), mFlow(new MultiLineElement())
    {
        for (int n = 0; n < 10000; ++n)
            mFlow->AddSegment(SmartPtr<LineSegment>(new TextLineSegment(GUIString(LineText(n, 80)),
                                                                        0x000000, mFont.get()))
                                  .get(),
                              SegmentFlag_BreakAfter);
        LineSegment::mCounter = 0;
        mFlow->SetSelIndex();
        mFlow->SetMaxWidth(800);
        mFlow->SetViewport(nullptr, 0, 0);
        mScroll = mFlow->GetHeight() / 2;
    }
    SmartPtr<Font> mFont;
    SmartPtr<MultiLineElement> mFlow;
    int mScroll = 0;
};

void BM_PageScrollBaselineDrawString(benchmark::State& state)
{
    TallFlow tall;
    Frame frame;
    struct Run
    {
        TextLineSegment* mText;
        int mX;
        int mY;
    };
    // The texts whose lines meet the window, where the flow puts them.
    std::vector<Run> runs;
    for (const SmartPtr<LineElement>& line : tall.mFlow->mLines) {
        if (line->mTop + line->mHeight < tall.mScroll || line->mTop > tall.mScroll + 600)
            continue;
        for (const SmartPtr<LineSegment>& s : line->mSegments)
            if (auto* const text = dynamic_cast<TextLineSegment*>(s.get()))
                runs.push_back({text, s->mX, s->mY - tall.mScroll});
    }
    for (auto _ : state) {
        for (const Run& r : runs) {
            frame.mGraphics->SetFont(r.mText->mFont.get());
            frame.mGraphics->SetColor(r.mText->mColor);
            frame.mGraphics->DrawString(r.mText->mText, 0, r.mText->mText.length(), r.mX, r.mY);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PageScrollBaselineDrawString);

void BM_PageScrollPaintFlow(benchmark::State& state)
{
    TallFlow tall;
    Frame frame;
    for (auto _ : state) {
        ElementPaintInfo info;
        info.mClipX = 0;
        info.mClipY = 0;
        info.mClipWidth = 800;
        info.mClipHeight = 600;
        tall.mFlow->Paint(*frame.mGraphics, 0, -tall.mScroll, info);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PageScrollPaintFlow);

// About 100 KB of text in 1,000 segments of 100 characters, one paragraph break in ten.
SmartPtr<MultiLineElement> HundredKilobytes(Font* const font)
{
    const SmartPtr<MultiLineElement> flow(new MultiLineElement());
    for (int n = 0; n < 1000; ++n)
        flow->AddSegment(
            SmartPtr<LineSegment>(new TextLineSegment(GUIString(LineText(n, 100)), 0, font)).get(),
            n % 10 == 9 ? SegmentFlag_BreakAfter : 0);
    LineSegment::mCounter = 0;
    flow->SetSelIndex();
    return flow;
}

void BM_LayOutHundredKilobytes(benchmark::State& state)
{
    const SmartPtr<Font> font = ArialFont();
    const SmartPtr<MultiLineElement> flow = HundredKilobytes(font.get());
    const int width = static_cast<int>(state.range(0));
    for (auto _ : state) {
        flow->SetMaxWidth(width);
        benchmark::DoNotOptimize(flow->GetHeight());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LayOutHundredKilobytes)->Arg(300)->Arg(800)->Arg(1600)->Unit(benchmark::kMillisecond);

void BM_HitTestAtTheBottom(benchmark::State& state)
{
    const SmartPtr<Font> font = ArialFont();
    const SmartPtr<MultiLineElement> flow = HundredKilobytes(font.get());
    flow->SetMaxWidth(800);
    flow->SetViewport(nullptr, 0, 0);
    for (auto _ : state) {
        int x = 200;
        int y = flow->GetHeight() - 3;
        benchmark::DoNotOptimize(flow->GetSegmentAt(x, y, false));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HitTestAtTheBottom);

} // namespace
} // namespace QORAPI
