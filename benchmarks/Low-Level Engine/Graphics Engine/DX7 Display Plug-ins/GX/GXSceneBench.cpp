// The CPU side of the sun shadows: 5,000 lit model parts drawn in a scene with shadows on (their
// caster and receiver notes, then the scene's end with the cascades' set-up and the recording of
// the casters and the darkening) against the same parts drawn with every effect off, in the same
// run (goal: within 1.5 times); and the fire light's merging of 500 glows a frame into the pass's
// lights (reported in microseconds). The parts draw on the WebGPU library and lavapipe into a
// 64 x 64 target with a depth surface; the submission and the wait for the GPU are not timed.
#include "GXBenchParts.h"
#include "GXCore.h"
#include "GXDevice.h"
#include "GXDirectDraw.h"
#include "GXEffects.h"
#include "GXGlows.h"
#include "GXLock.h"
#include "GXParts.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <time.h>

namespace {

constexpr int kParts = 5000;
constexpr int kRuns = 50;

// The calling thread's processor time, in seconds.
double ThreadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

struct ShadowScene
{
    GXDirectDraw* directDraw = nullptr;
    GXSurface* target = nullptr;
    GXSurface* depth = nullptr;
    GXDevice* device = nullptr;
    std::vector<std::vector<uint8_t>> vertices;
    std::vector<std::vector<uint16_t>> indices;
    std::vector<GXPART> parts;
    std::string configFolder;

    bool Open()
    {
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
        GXSURFACEDESC depthDesc;
        depthDesc.flags = kGXDescCaps | kGXDescWidth | kGXDescHeight;
        depthDesc.width = depthDesc.height = 64;
        depthDesc.caps = kGXCapsDepth;
        directDraw->CreateSurface(&depthDesc, &depth, nullptr);
        target->AddAttachedSurface(depth);
        directDraw->CreateDevice(kGXIIDDirect3D, target, &device);
        device->SetRenderState(kGXRSCullMode, 1);
        device->SetRenderState(kGXRSLighting, 1);
        GXMATRIX projection{};
        projection.m[0][0] = projection.m[1][1] = 1.0f;
        projection.m[2][2] = 1.0f;
        projection.m[2][3] = 1.0f;
        projection.m[3][2] = -1.0f;
        device->SetTransform(kGXTransformProjection, &projection);
        GXSetSunLight(0.3f, 0.5f, -0.8f, 1.0f, 0.3f, false);
        GXMakeBenchRuns(kRuns, 0.05f, vertices, indices);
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
            // A field of parts 5 to 25 units ahead, within the view.
            part.world[3][0] = static_cast<float>(i % 50) * 0.2f - 5.0f;
            part.world[3][1] = static_cast<float>((i / 50) % 10) * 0.2f - 1.0f;
            part.world[3][2] = 5.0f + static_cast<float>(i / 250);
            parts.push_back(part);
        }
        return true;
    }

    void Close()
    {
        EndFrame();
        device->Release();
        depth->Release();
        target->Release();
        directDraw->Release();
        GXGetEffects() = GXEffectRecord{};
        if (!configFolder.empty())
            std::filesystem::remove_all(configFolder);
    }

    // One frame of every part; the scene (when one is open) ends and is shaded. The processor
    // time of the end is added to `ending` (seconds).
    void Frame(double& ending)
    {
        GXLockGuard guard;
        for (int i = 0; i < kParts; ++i)
            device->DrawPart(&parts[i]);
        GXFlushParts();
        const double start = ThreadSeconds();
        GXSceneEnd();
        ending += ThreadSeconds() - start;
    }

    void EndFrame()
    {
        GXLockGuard guard;
        GXGetCore().Submit();
        GXGetCore().Wait();
        device->Clear(0, nullptr, kGXClearZBuffer, 0, 1.0f, 0);
    }
};

void RunShadowParts(benchmark::State& state, const unsigned long shadows)
{
    ShadowScene scene;
    if (!scene.Open()) {
        state.SkipWithError("no WebGPU device");
        return;
    }
    GXSetEffect(kGXEffectShadows, shadows);
    double ending = 0;
    scene.EndFrame();
    scene.Frame(ending);
    scene.EndFrame();
    ending = 0;
    for (auto _ : state) {
        scene.Frame(ending);
        state.PauseTiming();
        scene.EndFrame();
        state.ResumeTiming();
    }
    state.counters["end_ms"] = ending * 1000.0 / static_cast<double>(state.iterations());
    scene.Close();
}

void BM_PartsWithEffectsOff(benchmark::State& state)
{
    RunShadowParts(state, 0);
}
BENCHMARK(BM_PartsWithEffectsOff)->Unit(benchmark::kMillisecond);

void BM_PartsCastingSunShadows(benchmark::State& state)
{
    RunShadowParts(state, 1);
}
BENCHMARK(BM_PartsCastingSunShadows)->Unit(benchmark::kMillisecond);

void BM_GlowMerging500(benchmark::State& state)
{
    // 500 flat glowing quads in clusters of ten, as the fires of a battle.
    std::vector<uint8_t> quads(500 * 4 * 36, 0);
    for (int g = 0; g < 500; ++g) {
        const float x = static_cast<float>(g / 10) * 4.0f + static_cast<float>(g % 10) * 0.1f;
        const float y = static_cast<float>((g * 7) % 13);
        const float corners[4][2] = {{-0.3f, -0.3f}, {0.3f, -0.3f}, {0.3f, 0.3f}, {-0.3f, 0.3f}};
        for (int v = 0; v < 4; ++v) {
            const float p[3] = {x + corners[v][0], y + corners[v][1], 1.0f};
            std::memcpy(&quads[(g * 4 + v) * 36], p, sizeof p);
        }
    }
    const float world[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    const float colour[3] = {1.0f, 0.6f, 0.2f};
    GXLightMemory memory;
    uint64_t now = 1000;
    for (auto _ : state) {
        GXGlowNotes notes;
        for (int g = 0; g < 500; ++g)
            notes.Note(GXShapeOfGlow(&quads[g * 4 * 36], 4, world), colour);
        std::vector<GXLight> lights = notes.Lights();
        memory.Smooth(lights, now);
        now += 16;
        benchmark::DoNotOptimize(lights.data());
    }
}
BENCHMARK(BM_GlowMerging500)->Unit(benchmark::kMicrosecond);

} // namespace
