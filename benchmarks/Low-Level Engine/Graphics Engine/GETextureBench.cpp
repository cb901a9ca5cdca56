// The mip chain of a 1024 x 1024 32-bit texture made with the memory surface's CopyWithFilter,
// against a plain 2 x 2 box filter over the same pixels; and the load of a 5-frame 256 x 256
// texture file written in memory by the texture's own Save.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "FSMemoryFile.h"
#include "GEMemoryRasterizer.h"
#include "GETexture.h"
#include "UString.h"

namespace {

constexpr unsigned long kMipSide = 1024;
constexpr unsigned long kFrameSide = 256;
constexpr unsigned long kFrames = 5;

GESurfaceDescription TextureDescription(const unsigned long side)
{
    GESurfaceDescription description;
    description.mType = kgeSurfaceTexture;
    description.mWidth = side;
    description.mHeight = side;
    description.mBitDepth = 32;
    return description;
}

// Pixels that vary in every channel, so no sum is trivially constant.
void FillPattern(std::vector<uint32_t>& pixels, uint32_t seed)
{
    // The seed is a by-value copy and the unsigned arithmetic wraps at 32 bits, so equal seeds
    // give equal pixels. Seed 1 makes the first pixel 1664525 + 1013904223 = 1015568748.
    for (uint32_t& pixel : pixels) {
        seed = seed * 1664525u + 1013904223u;
        pixel = seed;
    }
}

GERectangle Whole(const unsigned long side)
{
    return GERectangle::FromEdges(0.0f, 0.0f, static_cast<float>(side), static_cast<float>(side));
}

// Levels 1024, 512, ..., 1 as separate memory surfaces, the top one filled.
struct MipChain
{
    // Level i has side 1024 >> i, which makes 11 levels. The loop ends after side 1, because 1 / 2
    // is 0. The lower levels need no pattern, since each pass writes them from the level above.
    MipChain()
    {
        for (unsigned long side = kMipSide; side >= 1; side /= 2)
            mLevels.push_back(std::make_unique<GEMemorySurface>(TextureDescription(side)));
        FillPattern(mLevels[0]->mPixels, 1);
    }

    std::vector<std::unique_ptr<GEMemorySurface>> mLevels;
};

void BM_MipChainCopyWithFilter(benchmark::State& state)
{
    MipChain chain;
    for (auto _ : state) {
        // The levels must be made from the top down, as each one is the source of the next: 10
        // reductions for 11 levels.
        for (size_t i = 0; i + 1 < chain.mLevels.size(); ++i) {
            const unsigned long side = chain.mLevels[i]->GetWidth();
            // The first rectangle covers the whole source level and the second the whole target,
            // which has half the side.
            const ESResult result = chain.mLevels[i]->CopyWithFilter(chain.mLevels[i + 1].get(),
                                                                     Whole(side), Whole(side / 2));
            benchmark::DoNotOptimize(result);
        }
        benchmark::DoNotOptimize(chain.mLevels.back()->mPixels.data());
        // Makes the compiler treat the pixels as read, so the writes of a pass cannot be left out.
        benchmark::ClobberMemory();
    }
    // Counts the top level alone, 1024 * 1024 * 4 = 4,194,304 bytes a pass. The plain filter
    // reports by the same figure, so the two rates are comparable.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kMipSide * kMipSide * 4);
}
BENCHMARK(BM_MipChainCopyWithFilter)->Unit(benchmark::kMicrosecond);

// Each byte lane of a 32-bit pixel is the rounded mean of its 2 x 2 source pixels' lanes.
void BoxFilterHalf(const uint32_t* in, const unsigned long side, uint32_t* out)
{
    // Both images are taken as rows without padding, side pixels long in the source and half in
    // the target. The side must be even for all source pixels to count; a side of 1 writes
    // nothing.
    const unsigned long half = side / 2;
    for (unsigned long y = 0; y < half; ++y) {
        const uint32_t* const row0 = in + 2 * y * side;
        const uint32_t* const row1 = row0 + side;
        for (unsigned long x = 0; x < half; ++x) {
            const uint32_t a = row0[2 * x], b = row0[2 * x + 1];
            const uint32_t c = row1[2 * x], d = row1[2 * x + 1];
            uint32_t pixel = 0;
            for (unsigned shift = 0; shift < 32; shift += 8) {
                // The lanes are summed apart, so no carry passes from one channel into the next.
                const uint32_t sum = ((a >> shift) & 0xFFu) + ((b >> shift) & 0xFFu) +
                                     ((c >> shift) & 0xFFu) + ((d >> shift) & 0xFFu);
                // Adding 2 before the division rounds to nearest, with halves going up: lanes 1,
                // 2, 3 and 4 sum to 10 and give 12 / 4 = 3. The largest case, (1020 + 2) / 4 =
                // 255, still fits its lane.
                pixel |= ((sum + 2) / 4) << shift;
            }
            out[y * half + x] = pixel;
        }
    }
}

void BM_MipChainPlainBoxFilter(benchmark::State& state)
{
    // A chain of its own, filled from the same seed, so both filters start from identical pixels.
    MipChain chain;
    for (auto _ : state) {
        for (size_t i = 0; i + 1 < chain.mLevels.size(); ++i)
            BoxFilterHalf(chain.mLevels[i]->mPixels.data(), chain.mLevels[i]->GetWidth(),
                          chain.mLevels[i + 1]->mPixels.data());
        benchmark::DoNotOptimize(chain.mLevels.back()->mPixels.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kMipSide * kMipSide * 4);
}
BENCHMARK(BM_MipChainPlainBoxFilter)->Unit(benchmark::kMicrosecond);

// A texture file of kFrames frames of kFrameSide x kFrameSide 32-bit Targa images, written by
// GETexture::Save from frames made in memory.
std::unique_ptr<FSMemoryFile> FiveFrameFile()
{
    GETexture texture(static_cast<GETextureManager*>(nullptr));
    auto* const first = new GEMemorySurface(TextureDescription(kFrameSide));
    FillPattern(first->mPixels, 1);
    texture.SetSurface(first);
    // Gives up this function's own reference once the texture has been handed the surface.
    first->Dereference();
    texture.mFrames = new GETexture*[kFrames];
    // The texture is its own frame 0; the loop creates separate texture objects for frames 1 to 4
    // only.
    texture.mFrames[0] = &texture;
    for (unsigned long f = 1; f < kFrames; ++f) {
        auto* const surface = new GEMemorySurface(TextureDescription(kFrameSide));
        // Seeds 2 to 5, after seed 1 for the first frame, give each frame different pixels.
        FillPattern(surface->mPixels, static_cast<uint32_t>(f + 1));
        texture.mFrames[f] = new GETexture(surface, nullptr);
        surface->Dereference();
    }
    // The frame fields are set by hand here and must be complete before Save is called.
    texture.mFrameCount = kFrames;
    texture.mSingleSurface = 0;
    auto file = std::make_unique<FSMemoryFile>(1u << 16, true, 1);
    // A failed save yields a null pointer, which the benchmark checks before its loop.
    if (texture.Save(*file, kgeImageTarga, 0) != keseOK)
        return nullptr;
    file->SetFile(UString("five.kxt"));
    return file;
}

void BM_TextureLoadFiveFrames(benchmark::State& state)
{
    const std::unique_ptr<FSMemoryFile> file = FiveFrameFile();
    if (file == nullptr) {
        state.SkipWithError("the texture file could not be written");
        return;
    }
    // The argument selects the frame layout passed to Load, so the same file is measured once as
    // separate frames and once as an atlas.
    const unsigned long layout = static_cast<unsigned long>(state.range(0));
    // Declared outside the loop, so the screen outlives the texture of every pass and its
    // construction is not timed.
    GEMemoryScreen screen;
    for (auto _ : state) {
        // Load reads on from the file's current position, so each pass must go back to the start.
        file->SetPosition(0, 0, false);
        // A fresh texture for each pass; its construction and destruction fall within the measured
        // time.
        GETexture texture(static_cast<GETextureManager*>(nullptr));
        GESurfaceDescription description;
        description.mBitDepth = 32;
        const ESResult result = texture.Load(*file, description, &screen, false, 0, layout);
        if (result != keseOK) {
            state.SkipWithError("the texture file did not load");
            // SkipWithError does not leave the loop by itself, so the break is needed to stop
            // after a failed load.
            break;
        }
        benchmark::DoNotOptimize(texture.mSurface);
    }
    // Counts the length of the saved file, not of the decoded pixels, so both layouts report
    // against the same number of bytes.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(file->GetDataLength()));
}
BENCHMARK(BM_TextureLoadFiveFrames)
    ->ArgName("atlas")
    ->Arg(static_cast<int64_t>(kgeSeparateFrames))
    ->Arg(static_cast<int64_t>(kgeAtlasFrames))
    ->Unit(benchmark::kMicrosecond);

} // namespace
