// The parse of a 10,000-vertex, 20-frame model file from a memory file, against reading the same
// bytes with one memcpy per section (the goal: within 4 times); and the level-of-detail reduction
// of one-material grids of 1,000 and 5,000 triangles (offline work: time and peak working memory
// are reported, there is no goal).
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "FSMemoryFile.h"
#include "GEModel.h"

namespace {

constexpr unsigned long kVertices = 10000;
constexpr unsigned long kFrames = 20;

// A one-material model of a grid of columns x rows squares (two triangles each) in every frame,
// each frame lifted a little.
GEModel* Grid(const unsigned long columns, const unsigned long rows, const unsigned long frames)
{
    const unsigned long vertices = (columns + 1) * (rows + 1);
    const unsigned long triangles = 2 * columns * rows;
    GEModel* const model =
        new GEModel(triangles, vertices, 1, 1, frames, 0, UString("grid"), 0, nullptr);
    for (unsigned long f = 0; f < frames; ++f)
        for (unsigned long y = 0; y <= rows; ++y)
            for (unsigned long x = 0; x <= columns; ++x) {
                const float height = static_cast<float>((x * 7 + y * 3 + f) % 5) * 0.1f;
                model->GetVertexList(f)->SetPoint(
                    GE3DPoint(static_cast<float>(x), static_cast<float>(y), height),
                    y * (columns + 1) + x);
            }
    unsigned long at = 0;
    for (unsigned long y = 0; y < rows; ++y)
        for (unsigned long x = 0; x < columns; ++x) {
            const unsigned long a = y * (columns + 1) + x;
            model->GetPolygonList(0)->SetVertexIndices(at++, a, a + 1, a + columns + 2);
            model->GetPolygonList(0)->SetVertexIndices(at++, a, a + columns + 2, a + columns + 1);
        }
    GEMaterial& material = *model->GetMaterial(0);
    material.mFirstPolygons[0] = 0;
    material.mPolygonCounts[0] = triangles;
    material.mFirstVertex = 0;
    material.mVertexCount = vertices;
    model->mTagPointNames[0] = "attack";
    model->ComputeModelNormals();
    return model;
}

std::vector<unsigned char> SavedModel()
{
    GEModel* const model = Grid(99, kVertices / 100 - 1, kFrames); // 100 x 100 = 10,000 vertices
    FSMemoryFile file(1000, true, 1);
    model->Save(file);
    model->Dereference();
    return std::vector<unsigned char>(file.GetData(), file.GetData() + file.GetDataLength());
}

std::unique_ptr<FSMemoryFile> ReadFile(const std::vector<unsigned char>& bytes)
{
    unsigned char* const buffer = new unsigned char[bytes.size()];
    std::memcpy(buffer, bytes.data(), bytes.size());
    return std::make_unique<FSMemoryFile>(buffer, static_cast<unsigned long>(bytes.size()), 1000,
                                          true);
}

void BM_ModelFileParse(benchmark::State& state)
{
    const std::vector<unsigned char> bytes = SavedModel();
    for (auto _ : state) {
        auto file = ReadFile(bytes);
        GEModel* const model = new GEModel(static_cast<GEModelManager*>(nullptr));
        GEModel::SharedFrameMap none;
        if (model->Load(*file, none, false) != keseOK)
            state.SkipWithError("the model did not load");
        benchmark::DoNotOptimize(model);
        model->Dereference();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ModelFileParse)->Unit(benchmark::kMillisecond);

// The baseline: the same bytes copied section by section (header and counts, each level's
// polygons, each frame) into arrays of the same sizes, read through the same memory file.
void BM_ModelFileMemcpyPerSection(benchmark::State& state)
{
    const std::vector<unsigned char> bytes = SavedModel();
    const size_t triangles = 2 * 99 * (kVertices / 100 - 1);
    const size_t head = 8 + 28 + 4 + 5 + 12 + 4;
    const size_t frameBytes = 4 + 32 * kVertices + 12 + 64 + 24;
    for (auto _ : state) {
        auto file = ReadFile(bytes);
        std::vector<unsigned char> header(head);
        std::vector<std::uint32_t> polygons(3 * triangles);
        std::vector<std::vector<float>> frames(kFrames, std::vector<float>(frameBytes / 4));
        file->ReadInPlace(header.data(), header.size());
        file->ReadInPlace(polygons.data(), 12 * triangles);
        std::vector<unsigned char> rest(bytes.size() - head - 12 * triangles -
                                        kFrames * frameBytes);
        file->ReadInPlace(rest.data(), rest.size());
        for (std::vector<float>& frame : frames)
            file->ReadInPlace(frame.data(), frameBytes);
        benchmark::DoNotOptimize(frames.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ModelFileMemcpyPerSection)->Unit(benchmark::kMillisecond);

// The heap this program holds, counted by its own operator new and delete, and the most it held
// since the last reset.
std::atomic<size_t> gHeapInUse{0};
std::atomic<size_t> gHeapPeak{0};

void ResetHeapPeak()
{
    gHeapPeak = gHeapInUse.load();
}

// Reduction of one material to 4 levels; the most heap the reduction held beyond the model
// itself is reported.
void BM_LODReduction(benchmark::State& state)
{
    const unsigned long triangles = static_cast<unsigned long>(state.range(0));
    const unsigned long columns = 25;
    const unsigned long rows = triangles / (2 * columns);
    size_t growth = 0;
    for (auto _ : state) {
        state.PauseTiming();
        GEModel* const model = Grid(columns, rows, 1);
        const size_t before = gHeapInUse.load();
        ResetHeapPeak();
        state.ResumeTiming();
        model->ComputeLODReduction(4);
        state.PauseTiming();
        growth = std::max(growth, gHeapPeak.load() - before);
        model->Dereference();
        state.ResumeTiming();
    }
    state.counters["triangles"] = static_cast<double>(2 * columns * rows);
    state.counters["peak_heap_KiB"] = static_cast<double>(growth) / 1024.0;
}
BENCHMARK(BM_LODReduction)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

void* operator new(size_t size)
{
    void* const block = std::malloc(size == 0 ? 1 : size);
    if (block == nullptr)
        throw std::bad_alloc();
    const size_t now = gHeapInUse += malloc_usable_size(block);
    size_t peak = gHeapPeak.load();
    while (now > peak && !gHeapPeak.compare_exchange_weak(peak, now)) {
    }
    return block;
}

void* operator new[](size_t size)
{
    return operator new(size);
}

void operator delete(void* block) noexcept
{
    if (block == nullptr)
        return;
    gHeapInUse -= malloc_usable_size(block);
    std::free(block);
}

void operator delete[](void* block) noexcept
{
    operator delete(block);
}

void operator delete(void* block, size_t) noexcept
{
    operator delete(block);
}

void operator delete[](void* block, size_t) noexcept
{
    operator delete(block);
}

// The nothrow forms go through the same counted heap: a block they give is freed by the counted
// delete above, so it must come from the counted new.
void* operator new(size_t size, const std::nothrow_t&) noexcept
{
    try {
        return operator new(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void* operator new[](size_t size, const std::nothrow_t&) noexcept
{
    return operator new(size, std::nothrow);
}

void operator delete(void* block, const std::nothrow_t&) noexcept
{
    operator delete(block);
}

void operator delete[](void* block, const std::nothrow_t&) noexcept
{
    operator delete(block);
}
