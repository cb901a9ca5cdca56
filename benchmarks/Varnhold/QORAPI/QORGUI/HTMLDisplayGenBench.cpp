// A generated page scrolling by: painting a 600-pixel window in the middle of a laid-out 100 KB
// page with 20 tables (each holding a nested table) against drawing the same visible text runs
// with DrawString on the same surface; and, as figures only, generating and laying out that page
// at three widths, and converting 20 KB of plain text to HTML.
#include <benchmark/benchmark.h>

#include "BenchFrame.h"
#include "FontWindow.h"
#include "HTMLDisplayGen.h"
#include "HTMLFromText.h"
#include "HTMLParser.h"
#include "TableElement.h"
#include "Window.h"
#include "WindowManager.h"

#include <string>
#include <vector>

namespace QORAPI {
namespace {

std::wstring Page()
{
    std::wstring page = L"<body>";
    const std::wstring para = L"<p>Lorem <b>ipsum</b> dolor sit amet, <a href=x>consectetur</a> "
                              L"adipiscing elit, sed do eiusmod tempor incididunt ut labore.</p>";
    for (int t = 0; t < 20; ++t) {
        for (int i = 0; i < 30; ++i)
            page += para;
        page += L"<table border=1 width=90%><tr><td>cell one<td>cell two with text<tr><td "
                L"colspan=2><table><tr><td>inner a<td>inner b</table></table>";
    }
    return page + L"</body>";
}

struct GeneratedPage
{
    GeneratedPage() : mWindow(new FontWindow()), mFlow(new MultiLineElement())
    {
        PlatGUISetScale(1.0f);
        mManager.SetDefaultWindow(mWindow.get());
        HTMLParser parser;
        parser.ParseFromText(Page());
        HTMLDisplayGen gen;
        gen.Generate(parser.mDocument.get(), mFlow.get(), nullptr);
        SegmentContextGuard::Number(mFlow.get());
        mFlow->SetMaxWidth(800);
        mFlow->SetViewport(nullptr, 0, 0);
        mScroll = mFlow->GetHeight() / 2;
    }
    ~GeneratedPage() { mManager.SetDefaultWindow(nullptr); }

    // The texts of the flow and its tables' cells that meet the window, where layout put them.
    void VisibleRuns(MultiLineElement& flow, std::vector<TextLineSegment*>& out) const
    {
        for (const SmartPtr<LineElement>& line : flow.mLines)
            for (const SmartPtr<LineSegment>& s : line->mSegments)
                Collect(s.get(), out);
    }
    void Collect(LineSegment* const s, std::vector<TextLineSegment*>& out) const
    {
        if (auto* const line = dynamic_cast<LineElement*>(s)) {
            for (const SmartPtr<LineSegment>& child : line->mSegments)
                Collect(child.get(), out);
        } else if (auto* const table = dynamic_cast<TableElement*>(s)) {
            for (TableElement::RowInfo& row : table->mRows)
                for (TableElement::CellInfo& cell : row.mCells)
                    if (cell.mContents)
                        VisibleRuns(*cell.mContents, out);
        } else if (auto* const text = dynamic_cast<TextLineSegment*>(s)) {
            if (s->mY + s->GetHeight() >= mScroll && s->mY <= mScroll + 600)
                out.push_back(text);
        }
    }

    WindowManager mManager;
    SmartPtr<FontWindow> mWindow;
    SmartPtr<MultiLineElement> mFlow;
    int mScroll = 0;
};

void BM_GeneratedPageBaselineDrawString(benchmark::State& state)
{
    GeneratedPage page;
    Frame frame;
    std::vector<TextLineSegment*> runs;
    page.VisibleRuns(*page.mFlow, runs);
    for (auto _ : state) {
        for (TextLineSegment* const r : runs) {
            frame.mGraphics->SetFont(r->mFont.get());
            frame.mGraphics->SetColor(r->mColor);
            frame.mGraphics->DrawString(r->mText, 0, r->mText.length(), r->mX,
                                        r->mY - page.mScroll);
        }
        benchmark::ClobberMemory();
    }
    state.counters["runs"] = static_cast<double>(runs.size());
}
BENCHMARK(BM_GeneratedPageBaselineDrawString);

void BM_GeneratedPagePaint(benchmark::State& state)
{
    GeneratedPage page;
    Frame frame;
    for (auto _ : state) {
        ElementPaintInfo info;
        info.mClipX = 0;
        info.mClipY = page.mScroll;
        info.mClipWidth = 800;
        info.mClipHeight = 600;
        frame.mGraphics->Translate(0, -page.mScroll);
        page.mFlow->Paint(*frame.mGraphics, 0, 0, info);
        frame.mGraphics->Translate(0, page.mScroll);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_GeneratedPagePaint);

void BM_GeneratedPageGenerateAndLayOut(benchmark::State& state)
{
    GeneratedPage page;
    HTMLParser parser;
    parser.ParseFromText(Page());
    for (auto _ : state) {
        const SmartPtr<MultiLineElement> flow(new MultiLineElement());
        HTMLDisplayGen gen;
        gen.Generate(parser.mDocument.get(), flow.get(), nullptr);
        for (const int width : {400, 800, 1600}) {
            SegmentContextGuard::Number(flow.get());
            flow->SetMaxWidth(width);
        }
        benchmark::DoNotOptimize(flow->GetHeight());
    }
}
BENCHMARK(BM_GeneratedPageGenerateAndLayOut)->Unit(benchmark::kMillisecond);

void BM_PlainTextToHTML(benchmark::State& state)
{
    std::string text;
    while (text.size() < 20000)
        text += "News at www.varnhold.example today, mail mailto:help@varnhold.example\r\n";
    for (auto _ : state) {
        HTMLFromText converter;
        benchmark::DoNotOptimize(converter.Generate(GUIString(text), 0));
    }
}
BENCHMARK(BM_PlainTextToHTML)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace QORAPI
