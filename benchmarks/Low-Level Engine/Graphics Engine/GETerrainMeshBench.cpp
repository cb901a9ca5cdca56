// The terrain mesh's queries at 10^6 random points of a 220 × 220 map, against the same
// two-triangle interpolation over a plain row-major array of the heights; the quantisation of
// 10^6 random vectors; and the load of that map's mesh block with its normal pass.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "FSMemoryFile.h"
#include "GETerrainMesh.h"
#include "URandom.h"

namespace {

constexpr long kSide = 220;
constexpr long kRows = 2 * kSide;   // tile rows of the map
// A row of 440 tiles has 441 points, so the plain array holds 441 x 441 = 194,481 heights.
constexpr long kStride = kRows + 1; // points per row of the plain array
constexpr int kQueries = 1000000;

// Holds the mesh, a row-major copy of its heights, the query points and the saved mesh block. The
// order of the constructor's steps matters: the points are tested against the mesh's tiles, and
// the block must be saved after the random heights are in place.
struct Map
{
    Map() : mMesh(std::make_unique<GETerrainMesh>())
    {
        mMesh->CreateFlatMesh(kSide, kSide);
        URandom random = kURandomStandard;
        mPlain.assign(static_cast<size_t>(kStride * kStride), 0.0f);
        for (unsigned long r = 0; r < mMesh->mPointRowCount; ++r) {
            // A point row begins at column mFirst, so the plain index adds it: point 3 of row 10,
            // if that row begins at column 200, lands at 10 * 441 + 203 = 4613. Cells outside the
            // rows keep the 0 given by assign.
            const GETMPointRow& row = mMesh->mPointRows[r];
            for (unsigned long i = 0; i < row.mCount; ++i) {
                const float z = static_cast<float>(random.Generate() * 8.0 - 2.0);
                row.mPoints[i].mZ = z;
                mPlain[r * kStride + row.mFirst + i] = z;
            }
        }
        // Points over existing tiles only, as the world asks.
        while (mPoints.size() < static_cast<size_t>(kQueries)) {
            // A point that misses the tiles is drawn again, until kQueries are held. This also
            // keeps PlainZ inside its array: for column 439 of row 439 the far corner is 440 * 441
            // + 440 = 194,480, the last element.
            const float x = static_cast<float>(random.Generate() * kRows);
            const float y = static_cast<float>(random.Generate() * kRows);
            if (mMesh->GetTile(static_cast<long>(x), static_cast<long>(y)) != nullptr)
                mPoints.push_back(GE3DPoint(x, y, 0.0f));
        }
        auto file = std::make_unique<FSMemoryFile>(1000, true, 1);
        mMesh->Save(*file);
        // The bytes are copied out because the file is destroyed at the end of this constructor.
        mBlock.assign(file->GetData(), file->GetData() + file->GetDataLength());
    }

    // The same split and weights as the mesh, on the plain array.
    float PlainZ(float x, float y) const
    {
        // There is no range check: x and y must lie from 0 to below kRows. At (2.25, 5.75) the
        // fractions are 0.25 and 0.75, so the first branch weighs row[0], row[kStride] and
        // row[kStride + 1] by 0.25, 0.5 and 0.25. The weights sum to 1, and on the diagonal fx ==
        // fy both branches agree.
        const long c = static_cast<long>(std::floor(x));
        const long r = static_cast<long>(std::floor(y));
        const float fx = x - static_cast<float>(c);
        const float fy = y - static_cast<float>(r);
        const float* const row = &mPlain[static_cast<size_t>(r * kStride + c)];
        if (fy >= fx)
            return (1.0f - fy) * row[0] + (fy - fx) * row[kStride] + fx * row[kStride + 1];
        return (1.0f - fx) * row[0] + (fx - fy) * row[1] + fy * row[kStride + 1];
    }

    std::unique_ptr<GETerrainMesh> mMesh;
    std::vector<float> mPlain;
    std::vector<GE3DPoint> mPoints;
    std::vector<unsigned char> mBlock;
};

const Map& TheMap()
{
    // Built on the first call, which the benchmarks make before their timed loops. The const does
    // not reach through the unique_ptr, so a benchmark must take care itself not to alter the
    // shared mesh.
    static const Map map;
    return map;
}

void BM_GetMeshZ(benchmark::State& state)
{
    const Map& map = TheMap();
    for (auto _ : state) {
        float sum = 0.0f;
        for (const GE3DPoint& p : map.mPoints)
            sum += map.mMesh->GetMeshZ(p.x, p.y);
        // Without a use of the sum the compiler could drop the loop's work.
        benchmark::DoNotOptimize(sum);
    }
    // One item is one query, so the reported rate is queries per second.
    state.SetItemsProcessed(state.iterations() * kQueries);
}
BENCHMARK(BM_GetMeshZ)->Unit(benchmark::kMillisecond);

void BM_PlainArrayZ(benchmark::State& state)
{
    // The same points in the same order as BM_GetMeshZ, so the two times can be compared directly.
    const Map& map = TheMap();
    for (auto _ : state) {
        float sum = 0.0f;
        for (const GE3DPoint& p : map.mPoints)
            sum += map.PlainZ(p.x, p.y);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kQueries);
}
BENCHMARK(BM_PlainArrayZ)->Unit(benchmark::kMillisecond);

void BM_GetClosestTile(benchmark::State& state)
{
    const Map& map = TheMap();
    for (auto _ : state) {
        long sum = 0;
        for (const GE3DPoint& p : map.mPoints) {
            long col = 0;
            long row = 0;
            map.mMesh->GetClosestTile(p, col, row);
            sum += col + row;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kQueries);
}
BENCHMARK(BM_GetClosestTile)->Unit(benchmark::kMillisecond);

void BM_GetQuantizedVersion(benchmark::State& state)
{
    // The vectors are made before the timed loop. Their components are drawn independently and not
    // normalised, so their lengths vary.
    std::vector<GEVector> vectors;
    URandom random = kURandomStandard;
    for (int i = 0; i < kQueries; ++i) {
        vectors.emplace_back(static_cast<float>(random.Generate() * 2.0 - 1.0),
                             static_cast<float>(random.Generate() * 2.0 - 1.0),
                             static_cast<float>(random.Generate() * 2.0 - 1.0));
    }
    for (auto _ : state) {
        unsigned long sum = 0;
        for (const GEVector& v : vectors)
            sum += GEVector::GetQuantizedIndex(v.GetQuantizedVersion());
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kQueries);
}
BENCHMARK(BM_GetQuantizedVersion)->Unit(benchmark::kMillisecond);

void BM_LoadMeshBlock(benchmark::State& state)
{
    const Map& map = TheMap();
    // One mesh serves all passes, so from the second pass on the load goes into a mesh that was
    // loaded before.
    auto mesh = std::make_unique<GETerrainMesh>();
    for (auto _ : state) {
        // A new buffer is filled in each pass, and this allocation and copy are part of the
        // measured time.
        unsigned char* const buffer = new unsigned char[map.mBlock.size()];
        std::copy(map.mBlock.begin(), map.mBlock.end(), buffer);
        FSMemoryFile file(buffer, static_cast<unsigned long>(map.mBlock.size()), 1000, true);
        benchmark::DoNotOptimize(mesh->Load(0, 0, file));
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * static_cast<long>(map.mBlock.size()));
}
BENCHMARK(BM_LoadMeshBlock)->Unit(benchmark::kMillisecond);

} // namespace
