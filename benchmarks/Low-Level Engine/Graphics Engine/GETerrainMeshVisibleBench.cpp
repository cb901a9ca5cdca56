// The visible-terrain build of a 256 x 256 map with six texture sets under a view over its whole
// window, against making the same number of triangles with a plain loop over the window's tiles
// (two triangles of four corner records each, filed under the texture the tile's set gives it,
// with the set's span coordinates; no blending passes, no material index, no edges).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "GETerrainMesh.h"
#include "GETexture.h"
#include "GEViewport.h"

namespace {

constexpr long kSide = 256;

// The mesh with its six texture sets, and the view. It keeps its own pointers to the textures,
// both to release them at the end and to let the plain loop find a texture's list by comparing
// pointers.
struct VisibleMap
{
    VisibleMap() : mMesh(std::make_unique<GETerrainMesh>())
    {
        mMesh->CreateFlatMesh(kSide, kSide);
        for (int i = 0; i < 6; ++i) {
            mTextures.push_back(new GETexture(static_cast<GETextureManager*>(nullptr)));
            GETextureSet* const set = new GETextureSet(1, 1, 4);
            set->SetTexture(0, 0, mTextures.back());
            unsigned long index = 0;
            // The index handed back is not read; the tiles below are given the set numbers 0 to 5
            // by formula.
            mMesh->RegisterTextureSet(set, index);
        }
        for (unsigned long r = 0; r < mMesh->mTileRowCount; ++r) {
            GETMTileRow& row = mMesh->mTileRows[r];
            // Makes patches 7 columns wide and 5 rows high, with the set changing from one patch
            // to the next: column 20 of row 12 gets (20 / 7 + 12 / 5) % 6 = 4.
            for (unsigned long i = 0; i < row.mCount; ++i)
                row.mTiles[i].mTextureSet =
                    static_cast<std::uint8_t>(((row.mFirst + i) / 7 + r / 5) % 6);
        }
        // Straight down over the map's centre, 255 tiles wide.
        const float m[4][4] = {{1, 0, 0, kSide}, {0, 0, 1, kSide}, {0, -1, 0, 60}, {0, 0, 0, 1}};
        mViewport = GEViewport(GERectangle::FromEdges(0, 0, 640, 480),
                               GERectangle::FromEdges(0, 0, 254, 190), GETransformation(m), 1.0f,
                               120.0f, 1.5707964f);
    }
    ~VisibleMap()
    {
        // Members are destroyed after this body, so without the explicit reset the textures would
        // be released while the mesh and its sets still exist.
        mMesh.reset();
        for (GETexture* texture : mTextures)
            texture->Dereference();
    }

    std::unique_ptr<GETerrainMesh> mMesh;
    std::vector<GETexture*> mTextures;
    GEViewport mViewport;
};

VisibleMap& Map()
{
    // Not const, because UpdateVisibleTerrain rewrites the mesh's visible state. Both benchmarks
    // share that state.
    static VisibleMap map;
    return map;
}

void BM_UpdateVisibleTerrain(benchmark::State& state)
{
    VisibleMap& map = Map();
    for (auto _ : state) {
        map.mMesh->UpdateVisibleTerrain(GETransformation(), map.mViewport, 2, 1, 3, false);
        benchmark::DoNotOptimize(map.mMesh->mPolygonCount);
    }
    // Read after the loop, so this is the count left by the last build.
    state.counters["polygons"] = static_cast<double>(map.mMesh->mPolygonCount);
}
BENCHMARK(BM_UpdateVisibleTerrain)->Unit(benchmark::kMillisecond);

void BM_PlainWindowLoop(benchmark::State& state)
{
    VisibleMap& map = Map();
    // An untimed build with the same arguments as BM_UpdateVisibleTerrain fills the window's rows,
    // origin and vertices, so this benchmark also works when it is run alone.
    map.mMesh->UpdateVisibleTerrain(GETransformation(), map.mViewport, 2, 1, 3, false);
    const auto spans = map.mMesh->mVisibleRows;
    const unsigned long wanted = map.mMesh->mPolygonCount;
    std::vector<GETMPolygon> pool(GETerrainMesh::kPolygonCount);
    std::vector<std::vector<GETMPolygon*>> lists(6);
    // Any one list could receive all the triangles, so each reserves the whole pool. As clear
    // keeps the capacity, push_back does not allocate in the timed loop.
    for (auto& list : lists)
        list.reserve(pool.size());
    // The list of each texture, found by a scan of the six.
    const auto listOf = [&](const GETexture* texture) -> std::vector<GETMPolygon*>& {
        // The scan stops before the last texture: after five misses the last list is taken without
        // a comparison.
        for (size_t i = 0; i + 1 < map.mTextures.size(); ++i) {
            if (map.mTextures[i] == texture)
                return lists[i];
        }
        return lists.back();
    };
    GETMRenderVertex* const window = map.mMesh->mRenderVertices;
    const long column = map.mMesh->mVisibleColumn;
    const long row0 = map.mMesh->mVisibleRow;
    for (auto _ : state) {
        for (auto& list : lists)
            list.clear();
        unsigned long made = 0;
        for (const auto& [r, columns] : spans) {
            const GETMTileRow& tiles = map.mMesh->mTileRows[r];
            // The span includes its last column. Triangles are made in pairs and stop at the
            // mesh's own count: with 7 wanted, the loop ends at 6, because 6 + 2 exceeds 7.
            for (long c = columns.first; c <= columns.second && made + 2 <= wanted; ++c) {
                const GETextureSet* const set = map.mMesh->GetTextureSet(
                    tiles.mTiles[static_cast<unsigned long>(c) - tiles.mFirst].mTextureSet);
                std::vector<GETMPolygon*>& list = listOf(set->GetSpanTexture(
                    static_cast<unsigned long>(c), static_cast<unsigned long>(r)));
                // The coordinates repeat every 4 tiles: column 13 gives 13 % 4 / 4 = 0.25. All
                // three corners of both triangles store this one pair.
                const float u = static_cast<float>(c % 4) / 4.0f;
                const float v = static_cast<float>(r % 4) / 4.0f;
                // The window is stored column by column, 257 vertices apart. With its origin at
                // column 10, row 20, tile (12, 21) has its near corner at 2 * 257 + 1 = 515 and
                // its far corner at 3 * 257 + 2 = 773.
                GETMRenderVertex* const corners[4] = {
                    &window[(c + 1 - column) * 257 + (r + 1 - row0)],
                    &window[(c - column) * 257 + (r + 1 - row0)],
                    &window[(c - column) * 257 + (r - row0)],
                    &window[(c + 1 - column) * 257 + (r - row0)]};
                // Both triangles share the diagonal from corner 2, at (c, r), to corner 0, at (c +
                // 1, r + 1).
                static constexpr int kTriangles[2][3] = {{2, 1, 0}, {2, 0, 3}};
                for (const auto& triangle : kTriangles) {
                    // Each pass refills the pool from its start. The lists keep pointers into it,
                    // so it must not be resized while they are in use.
                    GETMPolygon& polygon = pool[made++];
                    for (int k = 0; k < 3; ++k) {
                        polygon.mVertices[k] = corners[triangle[k]];
                        polygon.mAlpha[k] = 1.0f;
                        polygon.mTexCoords[k] = GETextureCoordinate(u, v);
                    }
                    list.push_back(&polygon);
                }
            }
        }
        benchmark::DoNotOptimize(lists.data());
        benchmark::DoNotOptimize(made);
    }
    state.counters["polygons"] = static_cast<double>(wanted);
}
BENCHMARK(BM_PlainWindowLoop)->Unit(benchmark::kMillisecond);

} // namespace
