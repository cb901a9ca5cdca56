// Stretching a 1,600 x 1,200 picture to 2,560 x 1,600 through PlatGUIStretchImage against
// stb_image_resize's bilinear filter on the same pixels, and building 100 nine-piece buttons of
// 120 x 30 (tiled and stretched) against copying their pixels from a finished button. Items are
// target pixels.
#include <benchmark/benchmark.h>

#include "PlatNativeImage.h"
#include "StretchImage.h"

#include <stb_image_resize.h>

#include <cstring>
#include <vector>

namespace QORAPI {
namespace {

// The two axes grow by different factors, 1.6 across and 1.33 down, so neither is a whole-number
// scale.
constexpr int kSourceWidth = 1600;
constexpr int kSourceHeight = 1200;
constexpr int kTargetWidth = 2560;
constexpr int kTargetHeight = 1600;

SmartPtr<PlatNativeImage> Backdrop()
{
    SmartPtr<PlatNativeImage> image(
        new PlatNativeImage(nullptr, kSourceWidth, kSourceHeight, 1.0f));
    uint32_t* const pixels = image->GetPixels();
    // Rows are addressed by the pitch, which may be wider than the picture. The largest value,
    // 1599 * 0x010203 + 1199 * 7, is about 105.6 million: it fits an int but passes 24 bits, so
    // the top byte varies from 0 to 6 across the picture.
    for (int y = 0; y < kSourceHeight; ++y)
        for (int x = 0; x < kSourceWidth; ++x)
            pixels[y * image->GetPitchPixels() + x] = static_cast<uint32_t>(x * 0x010203 + y * 7);
    return image;
}

void BM_PlatGUIStretchImage(benchmark::State& state)
{
    const SmartPtr<PlatNativeImage> image = Backdrop();
    for (auto _ : state) {
        // The result is released at the end of each pass, so its creation and release are part of
        // the time.
        const SmartPtr<NativeImage> out =
            PlatGUIStretchImage(image.get(), kTargetWidth, kTargetHeight);
        benchmark::DoNotOptimize(out.get());
    }
    // The iteration count comes first so that the product is computed in its 64-bit type. One pass
    // is 4,096,000 pixels, and an int would overflow at 525 passes.
    state.SetItemsProcessed(state.iterations() * kTargetWidth * kTargetHeight);
}
BENCHMARK(BM_PlatGUIStretchImage)->Unit(benchmark::kMillisecond);

void BM_StbResizeBackdrop(benchmark::State& state)
{
    const SmartPtr<PlatNativeImage> image = Backdrop();
    for (auto _ : state) {
        // Allocated inside the loop because the stretch above also yields a new image per pass.
        // The vector's zero fill is timed as well.
        std::vector<uint32_t> out(static_cast<size_t>(kTargetWidth) * kTargetHeight);
        // The input stride is in bytes, hence the pitch times 4, and an output stride of 0 means
        // tightly packed rows. With no alpha channel named and a linear colour space, all four
        // bytes are filtered alike, without premultiplying or sRGB conversion.
        stbir_resize_uint8_generic(
            reinterpret_cast<const unsigned char*>(image->GetPixels()), kSourceWidth, kSourceHeight,
            image->GetPitchPixels() * 4, reinterpret_cast<unsigned char*>(out.data()), kTargetWidth,
            kTargetHeight, 0, 4, STBIR_ALPHA_CHANNEL_NONE, 0, STBIR_EDGE_CLAMP,
            STBIR_FILTER_TRIANGLE, STBIR_COLORSPACE_LINEAR, nullptr);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * kTargetWidth * kTargetHeight);
}
BENCHMARK(BM_StbResizeBackdrop)->Unit(benchmark::kMillisecond);

constexpr int kButtons = 100;
constexpr int kButtonWidth = 120;
constexpr int kButtonHeight = 30;

// The largest sum, 23 * 0x0A0B0C + 23, stays below 24 bits, so every pixel keeps its alpha of
// 0xFF.
SmartPtr<RawImage32> ButtonSource()
{
    SmartPtr<RawImage32> source(new RawImage32(24, 24));
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x)
            source->SetPixel(x, y, 0xFF000000u | static_cast<uint32_t>(x * 0x0A0B0C + y));
    return source;
}

void NinePieceButtons(benchmark::State& state, const bool tile)
{
    const SmartPtr<RawImage32> source = ButtonSource();
    for (auto _ : state) {
        for (int i = 0; i < kButtons; ++i) {
            // Borders of 6 leave a 12 x 12 middle in the source and 108 x 18 in the button: 9
            // tiles across but 1.5 down, so tiling does not come out even vertically. The filter
            // is set up anew for each button, within the time.
            StretchImageFilter filter(kButtonWidth, kButtonHeight, 6, 6, 6, 6);
            filter.mTileHorizontally = tile;
            filter.mTileVertically = tile;
            const SmartPtr<RawImage> out = filter.Filter(source.get());
            benchmark::DoNotOptimize(out.get());
        }
    }
    state.SetItemsProcessed(state.iterations() * kButtons * kButtonWidth * kButtonHeight);
}

void BM_NinePieceButtonsTiled(benchmark::State& state)
{
    NinePieceButtons(state, true);
}
BENCHMARK(BM_NinePieceButtonsTiled);

void BM_NinePieceButtonsStretched(benchmark::State& state)
{
    NinePieceButtons(state, false);
}
BENCHMARK(BM_NinePieceButtonsStretched);

// The baseline: a new picture of each button filled by copying a finished one.
void BM_CopyFinishedButtons(benchmark::State& state)
{
    StretchImageFilter filter(kButtonWidth, kButtonHeight, 6, 6, 6, 6);
    const SmartPtr<RawImage32> source = ButtonSource();
    const SmartPtr<RawImage> finished = filter.Filter(source.get());
    for (auto _ : state) {
        for (int i = 0; i < kButtons; ++i) {
            SmartPtr<RawImage32> out(new RawImage32(kButtonWidth, kButtonHeight));
            // The byte count comes from the finished button, so the new picture must have the same
            // size and pixel format, or the copy would run past its buffer.
            std::memcpy(out->GetBuffer(), finished->GetBuffer(), finished->GetBufferSize());
            benchmark::DoNotOptimize(out.get());
        }
    }
    state.SetItemsProcessed(state.iterations() * kButtons * kButtonWidth * kButtonHeight);
}
BENCHMARK(BM_CopyFinishedButtons);

} // namespace
} // namespace QORAPI
