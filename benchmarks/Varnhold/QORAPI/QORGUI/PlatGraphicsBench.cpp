// The drawing front end on an 800 x 600 native image: a full fill and a blended fill (items are
// pixels), 10,000 short lines, and 1,000 texts of 20 characters in the built-in Arial.
#include <benchmark/benchmark.h>

#include "PlatGraphics.h"
#include "PlatNativeImage.h"

namespace QORAPI {
namespace {

// Each benchmark creates its own Frame, an image with the graphics object obtained from it, and
// repeats one kind of drawing call on it. Coordinates are derived from the loop index, so each
// pass draws the same figures at the same places. Nothing is cleared between passes, so the
// blended fill works on the result of the one before.
struct Frame
{
    Frame()
        : mImage(new PlatNativeImage(nullptr, 800, 600, 1.0f)),
          mGraphics(static_cast<PlatGraphics*>(mImage->GetGraphics()))
    {
        mGraphics->SetColor(0x336699);
    }
    // Must stay declared before mGraphics, because members are initialised in declaration order
    // and mGraphics is obtained from this image.
    SmartPtr<PlatNativeImage> mImage;
    PlatGraphics* mGraphics;
};

void BM_FillRect800x600(benchmark::State& state)
{
    Frame frame;
    for (auto _ : state) {
        frame.mGraphics->FillRect(0, 0, 800, 600);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 800 * 600);
}
BENCHMARK(BM_FillRect800x600);

void BM_BlendFill800x600(benchmark::State& state)
{
    Frame frame;
    for (auto _ : state) {
        frame.mGraphics->FillRectBlend(0, 0, 800, 600, 128);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 800 * 600);
}
BENCHMARK(BM_BlendFill800x600);

void BM_ShortLines10000(benchmark::State& state)
{
    Frame frame;
    for (auto _ : state) {
        for (int i = 0; i < 10000; ++i) {
            // The starts keep the lines inside the image: the largest end point is 779 + 5 + 12 =
            // 796 across and 579 + 10 = 589 down.
            const int x = (i * 37) % 780;
            const int y = (i * 53) % 580;
            frame.mGraphics->DrawLine(x, y, x + 5 + i % 13, y + i % 11);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_ShortLines10000);

void BM_Texts1000(benchmark::State& state)
{
    // Set before the font is created, so that the font is made at a known scale.
    PlatGUISetScale(1.0f);
    Frame frame;
    SmartPtr<PlatGUIFont> font(new PlatGUIFont(nullptr, FontDescriptor("Arial", 0, 9)));
    frame.mGraphics->SetFont(font.get());
    const GUIString text("Lobby chat line 0123");
    for (auto _ : state) {
        // Texts start at scattered points: i = 100 gives x = 2900 % 650 = 300 and y = 1700 % 580 =
        // 540.
        for (int i = 0; i < 1000; ++i)
            frame.mGraphics->DrawString(text, (i * 29) % 650, (i * 17) % 580);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_Texts1000);

} // namespace
} // namespace QORAPI
