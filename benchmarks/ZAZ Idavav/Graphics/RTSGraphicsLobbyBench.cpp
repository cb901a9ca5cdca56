// The lobby's frame while the lobby shows: one pass of RenderLobby with a new 1920 x 1080 frame
// every pass (the lobby lock, the frame's lock, the copy and pixel conversion into the lobby
// surface and its letterboxed draw), against a plain copy of the same bytes in the same run
// (the goal: within 3x).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "GERecordingRasterizer.h"
#include "RTSGraphicsTestSupport.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

std::vector<uint32_t> Frame()
{
    std::vector<uint32_t> frame(static_cast<size_t>(kWidth) * kHeight);
    for (size_t i = 0; i < frame.size(); ++i)
        frame[i] = static_cast<uint32_t>(i * 2654435761u) & 0x00FFFFFFu;
    return frame;
}

void BM_RenderLobbyNewFrame(benchmark::State& state)
{
    GERecordingRasterizer rasterizer;
    rasterizer.Activate();
    rasterizer.ActivateRenderingSurface(0, nullptr, nullptr, kWidth, kHeight);
    RTSGraphicsTestSupport::RecordingHost host;
    host.mLobbyShown = true;
    host.mHasFrame = true;
    host.mFrame = Frame();
    host.mFrameWidth = kWidth;
    host.mFrameHeight = kHeight;
    host.mFramePitch = kWidth * 4;
    RTSGraphicsTestSupport::DrivenGraphics graphics(&rasterizer);
    graphics.RenderLobby();
    for (auto _ : state) {
        ++host.mFrameSerial;
        graphics.RenderLobby();
        rasterizer.ClearCalls();
        host.mCalls.clear();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kWidth * kHeight * 4);
}
BENCHMARK(BM_RenderLobbyNewFrame)->Unit(benchmark::kMillisecond);

void BM_RenderLobbyBaselineCopy(benchmark::State& state)
{
    const std::vector<uint32_t> frame = Frame();
    std::vector<uint32_t> copy(frame.size());
    for (auto _ : state) {
        std::memcpy(copy.data(), frame.data(), frame.size() * sizeof(uint32_t));
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kWidth * kHeight * 4);
}
BENCHMARK(BM_RenderLobbyBaselineCopy)->Unit(benchmark::kMillisecond);

} // namespace
