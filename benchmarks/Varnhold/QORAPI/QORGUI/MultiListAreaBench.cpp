// One frame of a 30-row, 8-column list view (its row backgrounds, then each column in its own
// clip) against drawing the same cell texts with one clip per cell on the same surface.
#include <benchmark/benchmark.h>

#include "MultiListArea.h"
#include "PlatGraphics.h"
#include "PlatNativeImage.h"
#include "BenchFrame.h"

#include <string>

namespace QORAPI {
namespace {

// Both benchmarks draw the first 30 rows of the same GameList into a Frame. The baseline fetches
// the cells itself and draws each text within its own clip, while the other calls the list's Paint
// once. The baseline repeats the column width, row height and border offset of GameList, so a
// change to the layout has to be made in both places.
constexpr int kColumns = 8;
constexpr int kColumnWidth = 90;

// A 740 x 400 list of 200 rows; 30 of them are in view.
struct GameList
{
    GameList()
    {
        mFont = ArialFont();
        mList = new MultiListArea(kColumns);
        mList->mFont = mFont;
        for (int col = 0; col < kColumns; ++col)
            mList->SetColumnWidth(col, kColumnWidth, true);
        // The 4 extra pixels match the baseline's offset of 2 on each side; eight columns give 8 *
        // 90 + 4 = 724 pixels of width.
        mList->SetSize(kColumns * kColumnWidth + 4, 30 * mFont->GetHeight() + 4);
        // The list is not placed in a window here, so it is told of its visibility directly.
        mList->NotifyRootVisibility(true);
        mList->BeginUpdate();
        for (int row = 0; row < 200; ++row) {
            mList->InsertRow(-1);
            for (int col = 0; col < kColumns; ++col)
                mList->SetString(row, col, GUIString(Cell(row, col)), nullptr);
        }
        mList->EndUpdate();
        mList->SetSelItem(3, false);
    }
    static std::string Cell(const int row, const int col)
    {
        return "Game " + std::to_string(row) + " column " + std::to_string(col) + " text";
    }
    SmartPtr<Font> mFont;
    SmartPtr<MultiListArea> mList;
};

void BM_ListFrameBaselineClipPerCell(benchmark::State& state)
{
    GameList games;
    Frame frame;
    Graphics& g = *frame.mGraphics;
    const int height = games.mFont->GetHeight();
    for (auto _ : state) {
        g.SetFont(games.mFont.get());
        g.SetColor(0x000000);
        for (int row = 0; row < 30; ++row) {
            // The casts are unchecked: they rely on the list's rows being MultiListItem objects
            // and on the cells filled through SetString being TextListItem objects.
            const auto* const item = static_cast<MultiListItem*>(games.mList->GetItem(row));
            for (int col = 0; col < kColumns; ++col) {
                const auto* const cell = static_cast<const TextListItem*>(item->GetItem(col));
                const int x = 2 + col * kColumnWidth;
                const int y = 2 + row * height;
                // The clip is 5 pixels narrower than the column, which leaves a gap before the
                // next one: column 1 clips from x = 92 to 177 and its text starts at 94. Each push
                // is popped before the next cell, so clips do not nest.
                g.PushClipRect(x, y, kColumnWidth - 5, height);
                g.DrawString(cell->mText, x + 2, y);
                g.PopClipRect();
            }
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ListFrameBaselineClipPerCell);

void BM_ListFrame30Rows8Columns(benchmark::State& state)
{
    GameList games;
    Frame frame;
    for (auto _ : state) {
        games.mList->Paint(*frame.mGraphics);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ListFrame30Rows8Columns);

} // namespace
} // namespace QORAPI
