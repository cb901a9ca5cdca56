// The map's rolling checksum on a 220 x 220 map for 17 players against the same sums over flat
// arrays, and the load of that map's chunk with the cliff pass over the whole map.
#include <benchmark/benchmark.h>

#include <vector>

#include "FSMemoryFile.h"
#include "VHMap.h"
#include "VHMapTestTerrain.h"
#include "VHPlayer.h"
#include "VHTile.h"

namespace {

constexpr long kSide = 220;
constexpr unsigned long kPlayers = 17;

// A 220 x 220 map with hills, some sight for every player, so that the sums are not all zero.
std::unique_ptr<VHMap> MakeBenchMap()
{
    std::unique_ptr<VHMap> map = VHMapTest::MakeMap(kSide, kSide, kPlayers);
    const long n = static_cast<long>(map->mGridSize);
    for (long y = 0; y <= n; ++y) {
        for (long x = 0; x <= n; ++x) {
            const long wave = (x * 7 + y * 13) % 23;
            VHMapTest::SetHeight(*map, x, y, static_cast<float>(wave) * 0.11f - 0.8f);
        }
    }
    VHPlayer players[kPlayers];
    for (unsigned long p = 0; p < kPlayers; ++p)
        players[p].mPlayerNumber = static_cast<long>(p);
    for (long y = 0; y < n; ++y) {
        for (long x = 0; x < n; ++x) {
            VHTile* const tile = map->GetTileAtLocation(x, y);
            if (tile != nullptr)
                tile->AddSight(&players[static_cast<unsigned long>(x + y) % kPlayers]);
        }
    }
    return map;
}

void BM_MapChecksumBlock(benchmark::State& state)
{
    VHMapTest::TerrainDatabase database;
    const std::unique_ptr<VHMap> map = MakeBenchMap();
    unsigned long sum = 0;
    for (auto _ : state) {
        sum += map->ComputeChecksum();
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MapChecksumBlock);

// The same sums over plain arrays: per cell a tile flag, the visibility words and the terrain type,
// and a row-major height array of the vertices, walked block by block with the same cursor.
void BM_FlatArrayChecksumBlock(benchmark::State& state)
{
    VHMapTest::TerrainDatabase database;
    const std::unique_ptr<VHMap> map = MakeBenchMap();
    const unsigned long n = map->mGridSize;
    const unsigned long words = RTSTile::WordsFor(kPlayers);
    std::vector<uint8_t> present(n * n);
    std::vector<uint32_t> visibility(n * n * words);
    std::vector<long> terrain(n * n);
    std::vector<float> heights((n + 1) * (n + 1), 0.0f);
    for (unsigned long y = 0; y < n; ++y) {
        for (unsigned long x = 0; x < n; ++x) {
            const RTSTile* const tile = map->GetTile(static_cast<long>(x), static_cast<long>(y));
            present[y * n + x] = tile != nullptr ? 1 : 0;
            if (tile == nullptr)
                continue;
            terrain[y * n + x] = tile->mTerrainType;
            for (unsigned long w = 0; w < words; ++w)
                visibility[(y * n + x) * words + w] = tile->mVisibility[w];
        }
    }
    for (unsigned long y = 0; y <= n; ++y) {
        for (unsigned long x = 0; x <= n; ++x) {
            const float* const z = map->GetVertexHeight(static_cast<long>(x), static_cast<long>(y));
            heights[y * (n + 1) + x] = z != nullptr ? *z : 0.0f;
        }
    }
    unsigned long cursor = 0;
    unsigned long total = 0;
    for (auto _ : state) {
        const unsigned long y0 = cursor / n;
        const unsigned long x0 = cursor % n;
        unsigned long sum = 0;
        for (unsigned long y = y0; y < y0 + 64 && y < n; ++y) {
            for (unsigned long x = x0; x < x0 + 64 && x < n; ++x) {
                const unsigned long cell = y * n + x;
                if (present[cell] == 0)
                    continue;
                for (unsigned long p = 0; p < kPlayers; ++p) {
                    const uint32_t word = visibility[cell * words + p / 2];
                    const uint32_t count = (p % 2) == 0 ? word & 0xFFFF : word >> 16;
                    sum += count > 255 ? 255 : count;
                }
                sum += static_cast<unsigned long>(terrain[cell]);
                const float* const row = &heights[y * (n + 1) + x];
                sum += static_cast<unsigned long>(static_cast<long>(row[0] * 1000.0f));
                sum += static_cast<unsigned long>(static_cast<long>(row[1] * 1000.0f));
                sum += static_cast<unsigned long>(static_cast<long>(row[n + 1] * 1000.0f));
                sum += static_cast<unsigned long>(static_cast<long>(row[n + 2] * 1000.0f));
            }
        }
        cursor = x0 + 64 < n ? cursor + 64 : ((y0 + 64) * n > n * n ? 0 : (y0 + 64) * n);
        total += sum;
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FlatArrayChecksumBlock);

// Loading the map chunk: tiles, the mesh block, the terrain uses and the cliff pass over the whole
// map that ends every load.
void BM_MapChunkLoad(benchmark::State& state)
{
    VHMapTest::TerrainDatabase database;
    std::vector<uint8_t> chunk;
    {
        const std::unique_ptr<VHMap> map = MakeBenchMap();
        chunk = VHMapTest::SaveChunk(*map);
    }
    for (auto _ : state) {
        unsigned long result = 0;
        std::unique_ptr<VHMap> loaded = VHMapTest::LoadChunk(chunk, 0, 231, result);
        benchmark::DoNotOptimize(result);
        state.PauseTiming(); // the map's destruction is not part of the load
        loaded.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MapChunkLoad)->Unit(benchmark::kMillisecond);

// The cliff pass alone over the whole map.
void BM_MapUpdateCliffs(benchmark::State& state)
{
    VHMapTest::TerrainDatabase database;
    const std::unique_ptr<VHMap> map = MakeBenchMap();
    const long n = static_cast<long>(map->mGridSize);
    for (auto _ : state)
        map->UpdateCliffs(0, n, 0, n);
}
BENCHMARK(BM_MapUpdateCliffs)->Unit(benchmark::kMillisecond);

} // namespace
