// Parsing generated HTML of 10 KB and of 100 KB (tags, character references and text in the
// proportion 1:1:3 by bytes), in bytes per second: the 10 KB page is the baseline, and equal
// figures show that the time per byte does not grow with the page.
#include <benchmark/benchmark.h>

#include "HTMLParser.h"

#include <string>

namespace QORAPI {
namespace {

std::wstring GeneratedPage(const size_t bytes)
{
    // 10 bytes of tag, 10 of references, 30 of text.
    const std::wstring unit = L"<td wid=5>&amp;&#65;.lorem ipsum dolor sit amet ok ";
    std::wstring page;
    while (page.size() + unit.size() <= bytes)
        page += unit;
    return page;
}

void BM_HTMLParse(benchmark::State& state)
{
    const std::wstring page = GeneratedPage(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        HTMLParser parser;
        parser.ParseFromText(page);
        benchmark::DoNotOptimize(parser.mDocument.get());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(page.size()));
}
BENCHMARK(BM_HTMLParse)->Arg(10 * 1024)->Arg(100 * 1024);

} // namespace
} // namespace QORAPI
