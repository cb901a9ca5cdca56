// The ground's full chunk build of a 512 x 512 map (1,024 chunks) against one edit at a chunk
// corner, which rebuilds the four chunks around it.
#include <benchmark/benchmark.h>

#include <memory>

#include "DX7Ground.h"
#include "GETerrainMesh.h"
#include "GETexture.h"

namespace {

// Holds one textured mesh and the ground built from it, shared by both benchmarks through the
// static in Map(). Each timed pass notes a change on the mesh and then calls Update, which does
// the rebuilding. The chunks counter reports the size of the last update's build list, a check
// that the intended amount of work was done.
struct ChunkMap
{
    ChunkMap() : mMesh(std::make_unique<GETerrainMesh>())
    {
        mMesh->CreateFlatMesh(512, 512);
        for (int i = 0; i < 3; ++i) {
            mTextures[i] = new GETexture(static_cast<GETextureManager*>(nullptr));
            GETextureSet* const set = new GETextureSet(1, 1, 4);
            set->SetTexture(0, 0, mTextures[i]);
            unsigned long index = 0;
            mMesh->RegisterTextureSet(set, index);
        }
        // Mixes the three texture sets in bands nine tiles wide that shift every four rows: tile
        // 20 of row 8 gets (2 + 2) % 3 = 1. A row's tiles are stored from mFirst on, hence the
        // offset.
        for (unsigned long r = 0; r < mMesh->mTileRowCount; ++r) {
            GETMTileRow& row = mMesh->mTileRows[r];
            for (unsigned long i = 0; i < row.mCount; ++i)
                row.mTiles[i].mTextureSet =
                    static_cast<std::uint8_t>(((row.mFirst + i) / 9 + r / 4) % 3);
        }
    }
    ~ChunkMap()
    {
        // The ground is cleared while the mesh and textures still exist.
        mGround.Clear();
        mMesh.reset();
        for (GETexture* texture : mTextures)
            texture->Dereference();
    }

    std::unique_ptr<GETerrainMesh> mMesh;
    GETexture* mTextures[3];
    DX7Ground mGround;
};

ChunkMap& Map()
{
    static ChunkMap map;
    return map;
}

void BM_GroundFullBuild(benchmark::State& state)
{
    ChunkMap& map = Map();
    for (auto _ : state) {
        map.mMesh->NoteChangedAll();
        map.mGround.Update(nullptr, *map.mMesh);
    }
    state.counters["chunks"] = static_cast<double>(map.mGround.mLastBuilt.size());
}
BENCHMARK(BM_GroundFullBuild)->Unit(benchmark::kMillisecond);

void BM_GroundEditOfFourChunks(benchmark::State& state)
{
    ChunkMap& map = Map();
    // Brings the shared ground up to date untimed, so the loop's updates have only the one edit to
    // handle.
    map.mMesh->NoteChangedAll();
    map.mGround.Update(nullptr, *map.mMesh);
    for (auto _ : state) {
        map.mMesh->NoteChanged(512,
                               512); // the corner of chunks (15, 15), (16, 15), (15, 16), (16, 16)
        map.mGround.Update(nullptr, *map.mMesh);
    }
    state.counters["chunks"] = static_cast<double>(map.mGround.mLastBuilt.size());
}
BENCHMARK(BM_GroundEditOfFourChunks)->Unit(benchmark::kMillisecond);

} // namespace
