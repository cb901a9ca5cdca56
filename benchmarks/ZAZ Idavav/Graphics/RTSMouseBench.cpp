// The renderer's own pointer at scale 2 (a 64 x 64 rectangle) on a 1920 x 1080 memory surface:
// save-under, keyed draw and restore of one frame, against three plain row copies of the same
// rectangles in the same run (the goal: within 3x). And one frame of the graphics thread through
// six empty layers on the headless rasterizer.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "FSFileSpec.h"
#include "FSPath.h"
#include "GEMemoryRasterizer.h"
#include "GETargaFile.h"
#include "GEWindow.h"
#include "RTSGraphics.h"
#include "RTSRenderObject.h"
#include "VHDbDataRoot.h"
#include "VHMouse.h"
#include "VHPointerTextures.h"
#include "VHPreferences.h"

namespace {

constexpr unsigned long kWidth = 1920;
constexpr unsigned long kHeight = 1080;
constexpr unsigned long kSide = 64; // the 32 x 32 picture at scale 2

GEMemorySurface* MakeTarget()
{
    GESurfaceDescription description;
    description.mWidth = kWidth;
    description.mHeight = kHeight;
    description.mBitDepth = 32;
    GEMemorySurface* const target = new GEMemorySurface(description);
    for (size_t i = 0; i < target->mPixels.size(); ++i)
        target->mPixels[i] = static_cast<uint32_t>(i * 2654435761u);
    return target;
}

// The positions the pointer visits, all clear of the edges.
float PositionX(unsigned long frame)
{
    return static_cast<float>(100 + (frame * 37) % 1700);
}

float PositionY(unsigned long frame)
{
    return static_cast<float>(100 + (frame * 53) % 900);
}

void BM_PointerSaveDrawRestoreAtScale2(benchmark::State& state)
{
    VHDbDataRoot::Folder folder;
    for (const auto& [name, bytes] : VHDemoRoot::PointerTextures())
        folder.Write(name, bytes);
    FSPath path;
    path.AddDirectory(FSFileSpec(folder.GameFolder()), true);
    gTextureSearchPath = &path;
    gMouseScale = 200;
    // A 32-bit mode (the second), as the target's: pictures and save-under in the target's format.
    GEMemoryScreen screen;
    screen.SetMode(1);
    VHMouse mouse;
    if (mouse.Load(&screen) != keseOK) {
        state.SkipWithError("the pointer pictures did not load");
        return;
    }
    mouse.mSkipRestore = false;
    mouse.SetBounds(0, 0, kWidth, kHeight);
    GEMemorySurface* const target = MakeTarget();
    unsigned long frame = 0;
    for (auto _ : state) {
        mouse.mPosition = GE2DPoint(PositionX(frame), PositionY(frame));
        ++frame;
        mouse.BeginFrame();
        mouse.SaveUnder(target, GE2DPoint());
        mouse.Draw(target, GE2DPoint());
        mouse.RestoreUnder(target, GE2DPoint(), true);
        mouse.EndFrame();
        benchmark::DoNotOptimize(target->mPixels.data());
    }
    target->Dereference();
    mouse.Release();
    gTextureSearchPath = nullptr;
    gMouseScale = 0;
}
BENCHMARK(BM_PointerSaveDrawRestoreAtScale2);

// The baseline: the same three rectangles as plain row copies (save, a picture's rows, restore).
void BM_ThreeRowCopiesOfThePointerRectangle(benchmark::State& state)
{
    GEMemorySurface* const target = MakeTarget();
    std::vector<uint32_t> saved(kSide * kSide);
    std::vector<uint32_t> picture(kSide * kSide, 0xFF28FA00u);
    uint32_t* const pixels = target->mPixels.data();
    unsigned long frame = 0;
    for (auto _ : state) {
        const size_t x = static_cast<size_t>(PositionX(frame));
        const size_t y = static_cast<size_t>(PositionY(frame));
        ++frame;
        for (size_t row = 0; row < kSide; ++row)
            std::memcpy(&saved[row * kSide], pixels + (y + row) * kWidth + x, kSide * 4);
        for (size_t row = 0; row < kSide; ++row)
            std::memcpy(pixels + (y + row) * kWidth + x, &picture[row * kSide], kSide * 4);
        for (size_t row = 0; row < kSide; ++row)
            std::memcpy(pixels + (y + row) * kWidth + x, &saved[row * kSide], kSide * 4);
        benchmark::DoNotOptimize(pixels);
    }
    target->Dereference();
}
BENCHMARK(BM_ThreeRowCopiesOfThePointerRectangle);

class EmptyLayer : public RTSRenderObject
{
public:
    void FrameStarting() override {}
    void SceneStarting() override {}
    void RenderScene() override {}
    void FrameDone() override {}
};

// The graphics object with its thread ended, so that the benchmark draws its frames itself.
class FrameGraphics : public RTSGraphics
{
public:
    explicit FrameGraphics(GERasterizer* rasterizer)
        : RTSGraphics(rasterizer, 0, nullptr, nullptr, true, 0)
    {
        Shutdown();
    }
    void Push(RTSRenderObject* layer)
    {
        HandleMessage(kRTSGraphicsPushRenderObject, reinterpret_cast<uintptr_t>(layer), 0);
    }
    void Frame() { Render(false, true); }
};

void BM_FrameOfSixEmptyLayers(benchmark::State& state)
{
    GEMemoryRasterizer rasterizer;
    rasterizer.Activate();
    GEWindow window(nullptr, 0, 0, 640, 480);
    rasterizer.ActivateScreen(0, nullptr, &window, 1, false, 0);
    FrameGraphics graphics(&rasterizer);
    graphics.SetSurface(rasterizer.GetRenderSurface(0));
    EmptyLayer layers[6];
    for (EmptyLayer& layer : layers)
        graphics.Push(&layer);
    for (auto _ : state)
        graphics.Frame();
    rasterizer.Deactivate();
}
BENCHMARK(BM_FrameOfSixEmptyLayers);

} // namespace
