// The CPU side of drawing model parts: DrawPart plus GXFlushParts for 10,000 parts over 200
// distinct runs with 8 textures against DrawPartVertices (each part drawn alone) of the same parts
// in the same run (goal: batched at most 0.3 times the unbatched time); and BuildUniform for
// 10,000 draws alternating one state against a plain 1,520-byte copy a draw (goal: within 2
// times). The part benchmarks draw on the WebGPU library and lavapipe into a 64 x 64 target; the
// submission and the wait for the GPU after each frame are not timed.
#include "GXBenchParts.h"
#include "GXCore.h"
#include "GXDevice.h"
#include "GXDirectDraw.h"
#include "GXFixedFunction.h"
#include "GXLock.h"
#include "GXParts.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kParts = 10000;
constexpr int kRuns = 200;
constexpr int kTextures = 8;

struct Scene
{
    GXDirectDraw* directDraw = nullptr;
    GXSurface* target = nullptr;
    GXDevice* device = nullptr;
    std::vector<GXSurface*> textures;
    std::vector<std::vector<uint8_t>> vertices;
    std::vector<std::vector<uint16_t>> indices;
    std::vector<GXPART> parts;
    std::string configFolder;

    bool Open()
    {
        // The pipelines made at draws are listed beside a configuration of the benchmark's own.
        if (std::getenv("VH_CONFIG") == nullptr) {
            char folder[] = "/tmp/gx-bench-XXXXXX";
            if (mkdtemp(folder) != nullptr) {
                configFolder = folder;
                setenv("VH_CONFIG", (configFolder + "/config.ini").c_str(), 1);
            }
        }
        if (GXCreateDirectDraw(nullptr, &directDraw) != kGXOK)
            return false;
        GXSURFACEDESC desc;
        desc.flags = kGXDescCaps | kGXDescWidth | kGXDescHeight | kGXDescPixelFormat;
        desc.width = desc.height = 64;
        desc.caps = 0x2040;
        desc.pixelFormat = GXMakePixelFormat(32, 0xFF0000, 0xFF00, 0xFF);
        directDraw->CreateSurface(&desc, &target, nullptr);
        directDraw->CreateDevice(kGXIIDDirect3D, target, &device);
        device->SetRenderState(kGXRSCullMode, 1);
        for (int i = 0; i < kTextures; ++i) {
            GXSURFACEDESC texture = desc;
            texture.width = texture.height = 4;
            texture.caps = kGXCapsTexture;
            GXSurface* surface = nullptr;
            directDraw->CreateSurface(&texture, &surface, nullptr);
            textures.push_back(surface);
        }
        GXMakeBenchRuns(kRuns, 0.01f, vertices, indices);
        for (int i = 0; i < kParts; ++i) {
            GXPART part{};
            part.hasColours = 1;
            part.frameA = vertices[i % kRuns].data();
            part.vertexCount = kGXBenchRunVertices;
            part.indices = indices[i % kRuns].data();
            part.indexCount = kGXBenchRunIndices;
            for (int c = 0; c < 4; ++c) {
                part.world[c][c] = 1.0f;
                part.diffuse[c] = part.ambient[c] = 1.0f;
            }
            part.world[3][0] = static_cast<float>(i % 100) * 0.02f - 1.0f;
            part.world[3][1] = static_cast<float>(i / 100) * 0.02f - 1.0f;
            parts.push_back(part);
        }
        return true;
    }

    void Close()
    {
        {
            GXLockGuard guard;
            GXGetCore().Submit();
            GXGetCore().Wait();
        }
        device->SetTexture(0, nullptr);
        for (GXSurface* const texture : textures)
            texture->Release();
        device->Release();
        target->Release();
        directDraw->Release();
        if (!configFolder.empty())
            std::filesystem::remove_all(configFolder);
    }

    // One frame of every part, batched or each drawn alone; the texture changes with the part.
    void Frame(const bool batched)
    {
        GXLockGuard guard;
        for (int i = 0; i < kParts; ++i) {
            device->SetTexture(0, textures[i % kTextures]);
            if (batched)
                device->DrawPart(&parts[i]);
            else
                DrawPartVertices(*device->Data(), parts[i]);
        }
        GXFlushParts();
    }

    void EndFrame()
    {
        GXLockGuard guard;
        GXGetCore().Submit();
        GXGetCore().Wait();
    }
};

void RunParts(benchmark::State& state, const bool batched)
{
    Scene scene;
    if (!scene.Open()) {
        state.SkipWithError("no WebGPU device");
        return;
    }
    // The first frame uploads the runs into the pools.
    scene.Frame(batched);
    scene.EndFrame();
    for (auto _ : state) {
        scene.Frame(batched);
        state.PauseTiming();
        scene.EndFrame();
        state.ResumeTiming();
    }
    scene.Close();
}

void BM_DrawPartBatched(benchmark::State& state)
{
    RunParts(state, true);
}
BENCHMARK(BM_DrawPartBatched)->Unit(benchmark::kMillisecond);

void BM_DrawPartVerticesUnbatched(benchmark::State& state)
{
    RunParts(state, false);
}
BENCHMARK(BM_DrawPartVerticesUnbatched)->Unit(benchmark::kMillisecond);

constexpr int kDraws = 10000;

GXDeviceData BenchDevice()
{
    GXSurface* const target = new GXSurface;
    target->Data()->width = 640;
    target->Data()->height = 480;
    GXDevice* const device = new GXDevice(target);
    GXDeviceData data = *device->Data();
    data.renderTarget = nullptr;
    device->Release();
    target->Release();
    data.lightEnabled[0] = 1;
    data.lights[0].type = kGXLightDirectional;
    data.lights[0].direction[2] = 1.0f;
    return data;
}

void BM_BuildUniformAlternating(benchmark::State& state)
{
    GXDeviceData device = BenchDevice();
    std::vector<uint8_t> ring(kDraws * 1536);
    for (auto _ : state) {
        // As a draw puts its block into the uniform ring: built in place.
        for (int i = 0; i < kDraws; ++i) {
            device.renderStates[kGXRSAmbient] = (i & 1) != 0 ? 0xFF404040 : 0xFF808080;
            BuildUniform(device, nullptr,
                         *reinterpret_cast<GXFixedFunctionUniform*>(ring.data() + i * 1536));
        }
        benchmark::DoNotOptimize(ring.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BuildUniformAlternating)->Unit(benchmark::kMicrosecond);

void BM_UniformPlainCopy(benchmark::State& state)
{
    GXDeviceData device = BenchDevice();
    GXFixedFunctionUniform blocks[2];
    BuildUniform(device, nullptr, blocks[0]);
    BuildUniform(device, nullptr, blocks[1]);
    std::vector<uint8_t> ring(kDraws * 1536);
    for (auto _ : state) {
        for (int i = 0; i < kDraws; ++i)
            std::memcpy(ring.data() + i * 1536, &blocks[i & 1], sizeof blocks[0]);
        benchmark::DoNotOptimize(ring.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_UniformPlainCopy)->Unit(benchmark::kMicrosecond);

} // namespace
