// A translucent 400 x 300 component grabbed and blended as a window's repaint does it, against a
// plain per-pixel blend loop over the same rectangle of a 640 x 480 frame (the goal: within 3x);
// and the toolkit's BMP 24-bit and run-length TGA decoders against stb_image on the same 512 x
// 512 files made here. Items are pixels.
#include <benchmark/benchmark.h>

#include "BMPDecoder.h"
#include "Component.h"
#include "DisplayContext.h"
#include "PlatNativeImage.h"
#include "TGADecoder.h"
#include "Window.h"
#include "WindowManager.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_BMP
#define STBI_ONLY_TGA
#include <stb_image.h>

#include <cstdint>
#include <vector>

namespace QORAPI {
namespace {

constexpr int kFrameWidth = 640;
constexpr int kFrameHeight = 480;
constexpr int kWidth = 400;
constexpr int kHeight = 300;
constexpr uint32_t kColour = 0x204060;
constexpr int kLevel = 4;

void BM_PlainBlendLoop(benchmark::State& state)
{
    std::vector<uint32_t> frame(kFrameWidth * kFrameHeight);
    for (size_t i = 0; i < frame.size(); ++i)
        frame[i] = static_cast<uint32_t>(i * 0x010203);
    const uint32_t a = static_cast<uint32_t>((8 - kLevel) * 255 / 8);
    const auto mix = [a](const uint32_t old, const uint32_t colour) {
        return (old * (255 - a) + colour * a + 127) / 255;
    };
    for (auto _ : state) {
        for (int y = 100; y < 100 + kHeight; ++y) {
            uint32_t* const row = frame.data() + y * kFrameWidth;
            for (int x = 100; x < 100 + kWidth; ++x) {
                const uint32_t p = row[x];
                row[x] = (p & 0xFF000000) | mix((p >> 16) & 0xFF, (kColour >> 16) & 0xFF) << 16 |
                         mix((p >> 8) & 0xFF, (kColour >> 8) & 0xFF) << 8 |
                         mix(p & 0xFF, kColour & 0xFF);
            }
        }
        benchmark::DoNotOptimize(frame.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_PlainBlendLoop);

void BM_TranslucentGrabAndBlend(benchmark::State& state)
{
    WindowManager manager;
    SmartPtr<Window> window(new Window());
    window->mDisplayContext = new DisplayContext();
    window->mOffscreen = window->CreateImage(kFrameWidth, kFrameHeight);
    window->GetRootContainer()->SetSize(kFrameWidth, kFrameHeight);
    SmartPtr<Component> glass(new Component());
    glass->SetPosSize(100, 100, kWidth, kHeight);
    glass->SetTranslucentColor(kColour, kLevel);
    window->GetRootContainer()->AddChild(glass.get());
    Graphics& g = *window->GetOffscreenImage()->GetGraphics();
    g.Translate(100, 100);
    for (auto _ : state) {
        // Each frame that paints it grabs anew and blends.
        glass->ClearGrabBG();
        glass->Paint(g);
        benchmark::ClobberMemory();
    }
    g.Translate(-100, -100);
    window->GetRootContainer()->RemoveAllChildren();
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_TranslucentGrabAndBlend);

constexpr int kSide = 512;

void Put16(std::vector<uint8_t>& b, const uint32_t v)
{
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}

void Put32(std::vector<uint8_t>& b, const uint32_t v)
{
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

// A 24-bit bottom-up gradient.
std::vector<uint8_t> BMP24()
{
    std::vector<uint8_t> b = {'B', 'M'};
    const uint32_t rows = kSide * 3 * kSide;
    Put32(b, 54 + rows);
    Put32(b, 0);
    Put32(b, 54);
    Put32(b, 40);
    Put32(b, kSide);
    Put32(b, kSide);
    Put16(b, 1);
    Put16(b, 24);
    for (int i = 0; i < 6; ++i)
        Put32(b, i == 1 ? rows : 0);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            b.push_back(static_cast<uint8_t>(x));
            b.push_back(static_cast<uint8_t>(y));
            b.push_back(static_cast<uint8_t>(x ^ y));
        }
    return b;
}

// A 24-bit run-length picture of bands: runs of 24 equal pixels, then 8 pixels stored raw.
std::vector<uint8_t> TGARLE()
{
    std::vector<uint8_t> b = {0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    Put16(b, kSide);
    Put16(b, kSide);
    b.push_back(24);
    b.push_back(0x20);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; x += 32) {
            b.push_back(0x80 | 23);
            b.push_back(static_cast<uint8_t>(y));
            b.push_back(static_cast<uint8_t>(x));
            b.push_back(0x40);
            b.push_back(7);
            for (int i = 0; i < 8; ++i) {
                b.push_back(static_cast<uint8_t>(i));
                b.push_back(static_cast<uint8_t>(y + i));
                b.push_back(static_cast<uint8_t>(x + i));
            }
        }
    return b;
}

template <typename Decoder>
void Toolkit(benchmark::State& state, const std::vector<uint8_t>& file)
{
    Decoder decoder;
    for (auto _ : state) {
        const SmartPtr<RawImage> raw = decoder.DecodeRaw(file.data(), file.size());
        if (!raw)
            state.SkipWithError("the picture did not decode");
        benchmark::DoNotOptimize(raw.get());
    }
    state.SetItemsProcessed(state.iterations() * kSide * kSide);
}

void Stb(benchmark::State& state, const std::vector<uint8_t>& file)
{
    for (auto _ : state) {
        int w = 0, h = 0, channels = 0;
        stbi_uc* const pixels =
            stbi_load_from_memory(file.data(), static_cast<int>(file.size()), &w, &h, &channels, 4);
        if (pixels == nullptr)
            state.SkipWithError("stb_image did not decode the picture");
        benchmark::DoNotOptimize(pixels);
        stbi_image_free(pixels);
    }
    state.SetItemsProcessed(state.iterations() * kSide * kSide);
}

void BM_BMP24Toolkit(benchmark::State& state)
{
    Toolkit<BMPDecoder>(state, BMP24());
}
BENCHMARK(BM_BMP24Toolkit);

void BM_BMP24Stb(benchmark::State& state)
{
    Stb(state, BMP24());
}
BENCHMARK(BM_BMP24Stb);

void BM_TGARLEToolkit(benchmark::State& state)
{
    Toolkit<TGADecoder>(state, TGARLE());
}
BENCHMARK(BM_TGARLEToolkit);

void BM_TGARLEStb(benchmark::State& state)
{
    Stb(state, TGARLE());
}
BENCHMARK(BM_TGARLEStb);

} // namespace
} // namespace QORAPI
