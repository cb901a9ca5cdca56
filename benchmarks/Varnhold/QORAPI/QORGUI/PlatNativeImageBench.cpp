// A 256 x 256 native image drawn the four ways of a lobby frame (opaque, masked, with an alpha
// plane, and resampled from scale 1 to 1.5) against a memcpy of the same rows and, for the
// resampling, stb_image_resize's bilinear filter on the same pixels. Items are pixels drawn.
#include <benchmark/benchmark.h>

#include "PlatNativeImage.h"

#define STB_IMAGE_RESIZE_IMPLEMENTATION
#include <stb_image_resize.h>

#include <cstring>
#include <vector>

namespace QORAPI {
namespace {

// Picture makes the same patterned source for each drawing benchmark, which then adds a mask or an
// alpha plane, or asks for a larger target scale. Draw holds the shared timed loop, so those
// benchmarks differ only in what they prepared. The memcpy and stb_image_resize loops are the
// baselines and write to plain vectors instead of a native image.
constexpr int kSize = 256;

SmartPtr<PlatNativeImage> Picture()
{
    SmartPtr<PlatNativeImage> image(new PlatNativeImage(nullptr, kSize, kSize, 1.0f));
    uint32_t* const pixels = image->GetPixels();
    // Rows are addressed through the pitch, since a row in memory may be longer than the picture
    // is wide. The pixel at x = 2, y = 1 gets 0x020406 + 7 = 0x02040D.
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            pixels[y * image->GetPitchPixels() + x] = static_cast<uint32_t>(x * 0x010203 + y * 7);
    return image;
}

void BM_MemcpyRows(benchmark::State& state)
{
    const std::vector<uint32_t> source(kSize * kSize, 0x123456);
    std::vector<uint32_t> destination(kSize * kSize);
    for (auto _ : state) {
        // Copied one row of 1,024 bytes at a time, as a draw that goes row by row would move them.
        for (int y = 0; y < kSize; ++y)
            std::memcpy(destination.data() + y * kSize, source.data() + y * kSize, kSize * 4);
        benchmark::DoNotOptimize(destination.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kSize * kSize);
}
BENCHMARK(BM_MemcpyRows);

void Draw(benchmark::State& state, PlatNativeImage& image, const float targetScale)
{
    const SmartPtr<PlatNativeImage> target(new PlatNativeImage(nullptr, kSize, kSize, targetScale));
    for (auto _ : state) {
        image.Draw(target->GetContext(), 0, 0, 0, 0, kSize, kSize);
        benchmark::DoNotOptimize(target->GetPixels());
        benchmark::ClobberMemory();
    }
    // Read from the surface rather than from kSize, because items are the pixels of the target: a
    // surface 384 wide counts 147,456 per draw, not 65,536.
    const int64_t side = target->GetSurface()->GetWidth();
    state.SetItemsProcessed(state.iterations() * side * side);
}

void BM_NativeDrawOpaque(benchmark::State& state)
{
    const SmartPtr<PlatNativeImage> image = Picture();
    Draw(state, *image, 1.0f);
}
BENCHMARK(BM_NativeDrawOpaque);

void BM_NativeDrawMasked(benchmark::State& state)
{
    const SmartPtr<PlatNativeImage> image = Picture();
    // One bit per pixel, so a row takes 32 bytes and the whole mask 8,192.
    std::vector<uint8_t> bits(kSize / 8 * kSize, 0);
    // Every third byte has four of its eight bits set and the others stay 0, about one set bit in
    // six. As 32 is no multiple of 3, the pattern shifts from row to row: row 0 starts with byte
    // 0, row 1 with its second byte.
    for (size_t i = 0; i < bits.size(); i += 3)
        bits[i] = 0xA5;
    image->SetMask(new PlatNativeMask(nullptr, kSize, kSize, kSize / 8, bits.data()));
    Draw(state, *image, 1.0f);
}
BENCHMARK(BM_NativeDrawMasked);

void BM_NativeDrawAlpha(benchmark::State& state)
{
    const SmartPtr<PlatNativeImage> image = Picture();
    // The plane needs one byte per pixel before the loop can fill it.
    image->AlphaPlane().resize(kSize * kSize);
    // Multiplying by 7 and keeping the low 8 bits runs through all 256 alpha values, from 0 to
    // 255; i = 37 gives 259, stored as 3.
    for (size_t i = 0; i < image->AlphaPlane().size(); ++i)
        image->AlphaPlane()[i] = static_cast<uint8_t>(i * 7);
    Draw(state, *image, 1.0f);
}
BENCHMARK(BM_NativeDrawAlpha);

void BM_NativeDrawBilinear(benchmark::State& state)
{
    const SmartPtr<PlatNativeImage> image = Picture();
    Draw(state, *image, 1.5f);
}
BENCHMARK(BM_NativeDrawBilinear);

void BM_StbResizeBilinear(benchmark::State& state)
{
    const SmartPtr<PlatNativeImage> image = Picture();
    // Multiplying before dividing keeps this exact in integers: 256 * 3 / 2 = 384, the same factor
    // as the 1.5 above.
    const int out = kSize * 3 / 2;
    std::vector<uint32_t> destination(static_cast<size_t>(out) * out);
    for (auto _ : state) {
        // Four channels with none marked as alpha, so all four bytes of a pixel are filtered
        // alike. The triangle filter is bilinear when enlarging, and the linear colour space
        // avoids any gamma conversion.
        stbir_resize_uint8_generic(reinterpret_cast<const unsigned char*>(image->GetPixels()),
                                   kSize, kSize, 0,
                                   reinterpret_cast<unsigned char*>(destination.data()), out, out,
                                   0, 4, STBIR_ALPHA_CHANNEL_NONE, 0, STBIR_EDGE_CLAMP,
                                   STBIR_FILTER_TRIANGLE, STBIR_COLORSPACE_LINEAR, nullptr);
        benchmark::DoNotOptimize(destination.data());
    }
    state.SetItemsProcessed(state.iterations() * out * out);
}
BENCHMARK(BM_StbResizeBilinear);

} // namespace
} // namespace QORAPI
