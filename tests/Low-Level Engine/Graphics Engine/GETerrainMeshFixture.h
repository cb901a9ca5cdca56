// Small hand-made terrain meshes for the tests. The mesh is large, so it lives on the heap.
#pragma once

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "GETerrainMesh.h"

// A flat w × h mesh.
inline std::unique_ptr<GETerrainMesh> GEFlatMesh(long w, long h)
{
    auto mesh = std::make_unique<GETerrainMesh>();
    mesh->CreateFlatMesh(w, h);
    return mesh;
}

// The inclusive column ranges of a row table, for comparing with the diamond's tables.
template <class Row>
std::vector<std::pair<unsigned long, unsigned long>> GERowRanges(const Row* rows,
                                                                 unsigned long count)
{
    std::vector<std::pair<unsigned long, unsigned long>> ranges;
    for (unsigned long r = 0; r < count; ++r)
        ranges.emplace_back(rows[r].mFirst, rows[r].mFirst + rows[r].mCount - 1);
    return ranges;
}

inline std::vector<std::pair<unsigned long, unsigned long>> GETileRanges(const GETerrainMesh& mesh)
{
    return GERowRanges(mesh.mTileRows, mesh.mTileRowCount);
}

inline std::vector<std::pair<unsigned long, unsigned long>> GEPointRanges(const GETerrainMesh& mesh)
{
    return GERowRanges(mesh.mPointRows, mesh.mPointRowCount);
}

// Sets the height of an existing point and keeps the height range, as the world does.
inline void GESetHeight(GETerrainMesh& mesh, long col, long row, float z)
{
    mesh.GetPoint(col, row)->mZ = z;
    mesh.mMinHeight = std::min(mesh.mMinHeight, z);
    mesh.mMaxHeight = std::max(mesh.mMaxHeight, z);
}
