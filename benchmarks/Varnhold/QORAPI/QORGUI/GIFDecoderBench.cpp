// Decoding a 1,024 x 1,024 GIF of 256 colours (bands and noise, made by the data root generator's
// LZW writer) through the toolkit's GIF decoder to a raw picture, beside stb_image decoding the
// same stream to RGBA. Items are pixels.
#include <benchmark/benchmark.h>

#include "GIFDecoder.h"
#include "VHGUIFixtures.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_GIF
#include <stb_image.h>

#include <vector>

namespace QORAPI {
namespace {

constexpr int kSide = 1024;
constexpr int64_t kPixels = int64_t{kSide} * kSide;

const std::vector<uint8_t>& Stream()
{
    static const std::vector<uint8_t> stream = [] {
        std::vector<uint32_t> colors(256);
        for (int i = 0; i < 256; ++i)
            colors[static_cast<size_t>(i)] = VHGUIFixtures::GifNoiseColor(i);
        std::vector<uint8_t> indexes;
        indexes.reserve(static_cast<size_t>(kPixels));
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                indexes.push_back(y % 64 < 48 ? static_cast<uint8_t>((x / 16 + y / 64) & 0xFF)
                                              : VHGUIFixtures::GifNoiseIndex(x, y));
        return VHGUIFixtures::GifOfIndexes(kSide, kSide, indexes, colors);
    }();
    return stream;
}

void BM_GIFDecoderRaw(benchmark::State& state)
{
    const std::vector<uint8_t>& bytes = Stream();
    GIFDecoder decoder;
    for (auto _ : state) {
        const SmartPtr<RawImage> raw = decoder.DecodeRaw(bytes.data(), bytes.size());
        if (!raw || raw->GetWidth() != kSide)
            state.SkipWithError("the picture did not decode");
        benchmark::DoNotOptimize(raw.get());
    }
    state.SetItemsProcessed(state.iterations() * kPixels);
}
BENCHMARK(BM_GIFDecoderRaw)->Unit(benchmark::kMillisecond);

void BM_GIFStbImageBaseline(benchmark::State& state)
{
    const std::vector<uint8_t>& bytes = Stream();
    for (auto _ : state) {
        int w = 0;
        int h = 0;
        int channels = 0;
        stbi_uc* const pixels = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()),
                                                      &w, &h, &channels, 4);
        if (pixels == nullptr || w != kSide)
            state.SkipWithError("stb_image did not decode the picture");
        benchmark::DoNotOptimize(pixels);
        stbi_image_free(pixels);
    }
    state.SetItemsProcessed(state.iterations() * kPixels);
}
BENCHMARK(BM_GIFStbImageBaseline)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace QORAPI
