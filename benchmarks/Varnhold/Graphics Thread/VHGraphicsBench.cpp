// The game renderer's frame time against a partial selection on a copy of the same 31 intervals
// (the goal: within 1.5x, and no allocation after the first call), and the lighting update of a
// frame whose time of day moves, on the headless rasterizer.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>

#include "GEMemoryRasterizer.h"
#include "RTSClock.h"
#include "RTSGraphics.h"
#include "VHBenchAllocations.h"
#include "VHGraphics.h"
#include "VHLighting.h"
#include "VHRenderObject.h"
#include "VHWorld.h"

namespace {

// A clock that moves by a steady frame with a little jitter at every reading.
double sNow = 0.0;
uint32_t sStep = 0;
double SteppedClock()
{
    sStep = sStep * 1664525u + 1013904223u;
    sNow += 0.0166 + static_cast<double>(sStep >> 24) * 1e-6;
    return sNow;
}
void NoSleep(uint32_t) {}

void BM_FrameSeconds(benchmark::State& state)
{
    RTSSetClock(SteppedClock, NoSleep);
    gRTSFrameLimited = false;
    VHGraphics::ResetFrameSeconds();
    double sum = VHGraphics::FrameSeconds();
    const long before = VHBenchAllocationCount();
    for (auto _ : state)
        sum += VHGraphics::FrameSeconds();
    const long after = VHBenchAllocationCount();
    benchmark::DoNotOptimize(sum);
    state.counters["allocations"] = static_cast<double>(after - before);
    if (before >= 0 && after != before)
        state.SkipWithError("the frame time allocated");
    RTSSetClock(nullptr, nullptr);
}
BENCHMARK(BM_FrameSeconds);

// The baseline: the median of a copy of 31 stored intervals by std::nth_element.
void BM_NthElementOf31(benchmark::State& state)
{
    double times[31];
    sStep = 0;
    for (double& time : times) {
        sStep = sStep * 1664525u + 1013904223u;
        time = 0.0166 + static_cast<double>(sStep >> 24) * 1e-6;
    }
    size_t next = 0;
    double sum = 0.0;
    for (auto _ : state) {
        sStep = sStep * 1664525u + 1013904223u;
        times[next] = 0.0166 + static_cast<double>(sStep >> 24) * 1e-6;
        next = (next + 1) % 31;
        double copy[31];
        std::copy(times, times + 31, copy);
        std::nth_element(copy, copy + 15, copy + 31);
        sum += copy[15];
        benchmark::DoNotOptimize(copy);
    }
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_NthElementOf31);

// One frame's lighting update with the time of day moving, the terrain relit every frame.
void BM_LightingUpdate(benchmark::State& state)
{
    GEMemoryRasterizer rasterizer;
    rasterizer.Activate();
    gRasterizer = &rasterizer;
    VHWorld world;
    world.mDaylightDirection = GE3DPoint(0.0f, 0.6f, -0.8f);
    world.mDaylightOpposite = GE3DPoint(0.0f, -0.6f, -0.8f);
    gWorld = &world;
    VHResetLighting();
    gCameraFollowing.store(true);
    float t = 0.0f;
    for (auto _ : state) {
        t += 0.0001f;
        if (t >= 1.0f)
            t = 0.0f;
        world.mTimeOfDay = t;
        VHAdvanceLightClocks(16.0f);
        VHUpdateLighting();
    }
    benchmark::DoNotOptimize(gRenderEnvironment);
    gCameraFollowing.store(false);
    gWorld = nullptr;
    gRasterizer = nullptr;
}
BENCHMARK(BM_LightingUpdate);

} // namespace
