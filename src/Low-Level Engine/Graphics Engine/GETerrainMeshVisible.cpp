// Visible terrain and tile passes of the terrain mesh: the tiles under the view, their texture
// layers and the triangles of the per-polygon drawing path.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>

#include "GE3DLine.h"
#include "GEConvexHull.h"
#include "GETerrainMesh.h"
#include "GETexture.h"
#include "GEViewport.h"

GETerrainMeshSlots gGETerrainMeshSlots = {
    GETerrainMesh::BuiltInGetWaterMaterialCount, GETerrainMesh::BuiltInGetWaterMaterialList,
    GETerrainMesh::BuiltInUpdateWaterAnimation,  GETerrainMesh::BuiltInAddWaterPolys,
    GETerrainMesh::BuiltInGetTileFaces,          GETerrainMesh::BuiltInGetTilePasses,
    GETerrainMesh::BuiltInUpdateVisibleTerrain,
};
const GETerrainMeshSlots kGETerrainMeshBuiltInSlots = gGETerrainMeshSlots;

namespace {

// The window never grows past 255 x 255 tiles from its low corner.
constexpr long kWindowReach = 254;
// Pool entries a tile may take: five passes of two triangles, and two water triangles.
constexpr unsigned long kTerrainBudgetPerTile = 10;
constexpr unsigned long kWaterBudgetPerTile = 2;

// A texture of a tile's layering and the span of the set that gave it.
struct TileTexture
{
    GETexture* mTexture = nullptr;
    unsigned long mSpan = 1;
};

// p mod n for n of at least 1; a power of two needs no division.
uint32_t Modulo(uint32_t p, uint32_t n)
{
    return (n & (n - 1)) == 0 ? p & (n - 1) : p % n;
}

// (p / span) mod n: the grid cell of position p.
uint32_t GridCell(uint32_t p, uint32_t span, unsigned long n)
{
    if (n == 1)
        return 0;
    return Modulo(span == 1 ? p : p / span, static_cast<uint32_t>(n));
}

// The texture that the set gives the tile (c, r), with the set's span (0 counts as 1): row
// (c / span) mod rows and column (r / span) mod columns of its grid. The grid and map sizes fit
// 32 bits, whose division is the quicker one.
TileTexture SetTexture(const GETextureSet* set, long c, long r)
{
    TileTexture t;
    if (set == nullptr || set->GetRows() == 0 || set->GetColumns() == 0)
        return t;
    const uint32_t span = static_cast<uint32_t>(std::max(set->GetSpan(), 1ul));
    const uint32_t row = GridCell(static_cast<uint32_t>(c), span, set->GetRows());
    const uint32_t column = GridCell(static_cast<uint32_t>(r), span, set->GetColumns());
    // A span of 0 takes the grid's first cell for every tile, as the set itself does.
    t.mTexture = set->GetSpan() == 0 ? set->GetTexture(0, 0) : set->GetTexture(row, column);
    t.mSpan = span;
    return t;
}

// The coordinates of a pass at columns c and c + 1 (or rows) for a span s: (c mod s) / s, and
// ((c + 1) mod s) / s with 0 becoming 1, so that a texture repeats every s tiles without a seam.
struct SpanCoordinates
{
    SpanCoordinates(long p, unsigned long s)
    {
        const uint32_t m = Modulo(static_cast<uint32_t>(p), static_cast<uint32_t>(s));
        const float side = static_cast<float>(s);
        // A power of two divides exactly by its reciprocal.
        if ((s & (s - 1)) == 0) {
            const float scale = 1.0f / side;
            mNear = static_cast<float>(m) * scale;
            mFar = m + 1 == s ? 1.0f : static_cast<float>(m + 1) * scale;
            return;
        }
        mNear = static_cast<float>(m) / side;
        mFar = m + 1 == s ? 1.0f : static_cast<float>(m + 1) / side;
    }
    float At(long corner) const { return corner != 0 ? mFar : mNear; }

    float mNear;
    float mFar;
};

// Fills a pass's texture and its corner coordinates for the tile (c, r).
void SetPassCoordinates(GETMTilePass& pass, long c, long r, unsigned long span)
{
    const SpanCoordinates u(c, span);
    const SpanCoordinates v(r, span);
    for (unsigned long k = 0; k < 4; ++k)
        pass.mTexCoords[k] = GETextureCoordinate(u.At(kGETMCornerX[k]), v.At(kGETMCornerY[k]));
}

// The last few texture-to-material pairs of the span loop.
class RecentMaterials
{
public:
    bool Find(const GETexture* texture, unsigned long& material) const
    {
        for (unsigned long i = 0; i < mCount; ++i) {
            if (mTextures[i] == texture) {
                material = mMaterials[i];
                return true;
            }
        }
        return false;
    }
    void Add(const GETexture* texture, unsigned long material)
    {
        mTextures[mNext] = texture;
        mMaterials[mNext] = material;
        mNext = (mNext + 1) % kSize;
        mCount = std::min(mCount + 1, kSize);
    }

private:
    static constexpr unsigned long kSize = 8;
    const GETexture* mTextures[kSize] = {};
    unsigned long mMaterials[kSize] = {};
    unsigned long mCount = 0;
    unsigned long mNext = 0;
};

float Same(const GETexture* a, const GETexture* b)
{
    return a == b ? 1.0f : 0.0f;
}

} // namespace

unsigned long GETerrainMesh::BuiltInGetWaterMaterialCount(const GETerrainMesh& mesh)
{
    return static_cast<unsigned long>(mesh.mWaterMaterials.size());
}

std::vector<GETMMaterial>& GETerrainMesh::BuiltInGetWaterMaterialList(GETerrainMesh& mesh)
{
    return mesh.mWaterMaterials;
}

unsigned long GETerrainMesh::BuiltInGetTileFaces(const GETerrainMesh&, long, long,
                                                 GETMTileFace (&)[kGETMMaxTileFaces])
{
    return 0;
}

unsigned long GETerrainMesh::BuiltInGetTilePasses(const GETerrainMesh& mesh, const long c,
                                                  const long r,
                                                  GETMTilePass (&passes)[kGETMMaxTilePasses])
{
    // Each source is evaluated at the tile itself; a missing neighbour or one of the tile's own
    // set gives the tile's own texture.
    const auto setIn = [&](long row, long col, long fallback) {
        if (static_cast<unsigned long>(row) >= mesh.mTileRowCount)
            return fallback;
        const GETMTileRow& tiles = mesh.mTileRows[row];
        const unsigned long i = static_cast<unsigned long>(col) - tiles.mFirst;
        return i < tiles.mCount ? static_cast<long>(tiles.mTiles[i].mTextureSet) : fallback;
    };
    const long ownSet = setIn(r, c, -1);
    const long sets[4] = {ownSet, setIn(r, c - 1, ownSet), setIn(r - 1, c - 1, ownSet),
                          setIn(r - 1, c, ownSet)};
    const TileTexture t0 = SetTexture(mesh.GetTextureSet(ownSet), c, r);
    if (sets[1] == ownSet && sets[2] == ownSet && sets[3] == ownSet) {
        // One texture all round: the single opaque pass.
        GETMTilePass& pass = passes[0];
        pass.mTexture = t0.mTexture;
        for (float& alpha : pass.mAlpha)
            alpha = 1.0f;
        SetPassCoordinates(pass, c, r, t0.mSpan);
        return 1;
    }
    const auto source = [&](int i) {
        return sets[i] == ownSet ? t0 : SetTexture(mesh.GetTextureSet(sets[i]), c, r);
    };
    const TileTexture tW = source(1);
    const TileTexture tSW = source(2);
    const TileTexture tS = source(3);
    TileTexture base = t0;
    for (const TileTexture& t : {tW, tSW, tS}) {
        if (std::less<GETexture*>()(t.mTexture, base.mTexture))
            base = t;
    }
    const GETexture* const b = base.mTexture;
    const bool pass1 = t0.mTexture != b;
    const bool pass2 = tW.mTexture != b && tW.mTexture != t0.mTexture;
    const bool pass3 =
        tSW.mTexture != b && tSW.mTexture != t0.mTexture && !(pass2 && tSW.mTexture == tW.mTexture);
    const bool pass4 = tS.mTexture != b && tS.mTexture != t0.mTexture &&
                       !(pass2 && tS.mTexture == tW.mTexture) &&
                       !(pass3 && tS.mTexture == tSW.mTexture);
    unsigned long n = 0;
    const auto add = [&](const TileTexture& t, float a0, float a1, float a2, float a3) {
        GETMTilePass& pass = passes[n++];
        pass.mTexture = t.mTexture;
        const float alpha[4] = {a0, a1, a2, a3};
        std::copy(alpha, alpha + 4, pass.mAlpha);
        SetPassCoordinates(pass, c, r, t.mSpan);
    };
    add(base, 1.0f, 1.0f, 1.0f, 1.0f);
    if (pass1)
        add(t0, 1.0f, Same(tW.mTexture, t0.mTexture), Same(tSW.mTexture, t0.mTexture),
            Same(tS.mTexture, t0.mTexture));
    if (pass2)
        add(tW, 0.0f, 1.0f, Same(tSW.mTexture, tW.mTexture), Same(tS.mTexture, tW.mTexture));
    if (pass3)
        add(tSW, 0.0f, 0.0f, 1.0f, Same(tS.mTexture, tSW.mTexture));
    if (pass4)
        add(tS, 0.0f, 0.0f, 0.0f, 1.0f);
    return n;
}

inline void GETerrainMesh::AddTriangles(const int col, const int row, const GETMQuad& quad,
                                        GETMPolygon*& next, const GETMPolygon* const end,
                                        GETMMaterial& material)
{
    // Corners of the quad: 0 (c+1, r+1), 1 (c, r+1), 2 (c, r), 3 (c+1, r). The tile splits along
    // the diagonal (c, r)-(c+1, r+1) into A = (2, 1, 0) and B = (2, 0, 3); a tile on a map edge
    // keeps only its inner half.
    const auto emit = [&](int a, int b, int d) {
        if (next >= end)
            return false; // the pool is spent: the rest of the view goes without ground
        GETMPolygon& polygon = *next++;
        const int corners[3] = {a, b, d};
        for (int k = 0; k < 3; ++k) {
            polygon.mVertices[k] = quad.mVertices[corners[k]];
            polygon.mAlpha[k] = quad.mAlpha[corners[k]];
            polygon.mTexCoords[k] = quad.mTexCoords[corners[k]];
        }
        material.mPolygons.push_back(&polygon);
        ++mPolygonCount;
        return true;
    };
    const long c = col;
    const long r = row;
    if (c + r == mRightEdgeSum)
        emit(2, 1, 3);
    else if (c + r == mLeftEdgeSum)
        emit(1, 0, 3);
    else if (r - c == mFrontEdgeDiff)
        emit(2, 0, 3);
    else if (c - r == mBackEdgeDiff)
        emit(2, 1, 0);
    else if (emit(2, 1, 0))
        emit(2, 0, 3);
}

void GETerrainMesh::AddTilePolys(const int col, const int row, GETMQuad& quad, GETMPolygon*& next,
                                 const unsigned long material)
{
    if (material < mMaterials.size())
        AddTriangles(col, row, quad, next, mPolygons + kPolygonCount, mMaterials[material]);
}

void GETerrainMesh::BuiltInAddWaterPolys(GETerrainMesh& mesh, const int col, const int row,
                                         GETMQuad& quad, GETMPolygon*& next,
                                         const unsigned long material)
{
    if (material < mesh.mWaterMaterials.size())
        mesh.AddTriangles(col, row, quad, next, mesh.mWaterPolygons + kWaterPolygonCount,
                          mesh.mWaterMaterials[material]);
}

void GETerrainMesh::TrackVisibleEdges(const long c, const long r) const
{
    const auto track = [c](U2DPoint<long>(&edge)[2], bool& has, U2DPoint<long> first,
                           U2DPoint<long> last) {
        if (!has) {
            edge[0] = first;
            edge[1] = last;
            has = true;
            return;
        }
        if (c < edge[0].mX)
            edge[0] = first;
        if (c + 1 > edge[1].mX)
            edge[1] = last;
    };
    if (c + r == mRightEdgeSum) {
        track(sRightEdge, sHasRightEdge, {c, r + 1}, {c + 1, r});
    } else if (c + r == mLeftEdgeSum) {
        track(sLeftEdge, sHasLeftEdge, {c, r + 1}, {c + 1, r});
    } else {
        if (r - c == mFrontEdgeDiff)
            track(sFrontEdge, sHasFrontEdge, {c, r}, {c + 1, r + 1});
        if (c - r == mBackEdgeDiff)
            track(sBackEdge, sHasBackEdge, {c, r}, {c + 1, r + 1});
    }
}

void GETerrainMesh::AddDenormalizedPointToList(const GEViewport& viewport, GE3DPoint& point,
                                               std::vector<U2DPoint<float>>& list,
                                               const bool orthographic)
{
    point.z = 0.0f;
    GE3DPoint atNear;
    GE3DPoint atFar;
    if (orthographic) {
        viewport.mOrthographicUnprojection.Apply(GE3DPoint(point.x, point.y, 0.0f), atNear);
        viewport.mOrthographicUnprojection.Apply(GE3DPoint(point.x, point.y, 1.0f), atFar);
    } else {
        // The perspective volume's depth z lands at near + z (far - near) / far: 0 at the near
        // distance and far at the far one, where x and y scale with the distance.
        const float nearDistance = viewport.mNear;
        const float farDistance = viewport.mFar;
        viewport.mPerspectiveUnprojection.Apply(
            GE3DPoint(point.x * nearDistance, point.y * nearDistance, 0.0f), atNear);
        viewport.mPerspectiveUnprojection.Apply(
            GE3DPoint(point.x * farDistance, point.y * farDistance, farDistance), atFar);
    }
    list.push_back(U2DPoint<float>(atNear.x, atNear.y));
    list.push_back(U2DPoint<float>(atFar.x, atFar.y));
}

void GETerrainMesh::GetTileRowsInVolume(const std::vector<GE3DPoint>& points,
                                        std::vector<std::pair<long, std::pair<long, long>>>& spans,
                                        U2DPoint<long>& low, U2DPoint<long>& high) const
{
    std::vector<U2DPoint<float>> ground;
    ground.reserve(points.size());
    for (const GE3DPoint& p : points)
        ground.emplace_back(p.x, p.y);
    GEConvexHull hull;
    hull.SetPoints(ground, false);
    std::map<long, std::pair<long, long>> rows;
    hull.GetScanLines(rows);
    low = U2DPoint<long>(INT_MAX, INT_MAX);
    high = U2DPoint<long>(INT_MIN, INT_MIN);
    for (const auto& [row, columns] : rows) {
        if (row >= static_cast<long>(mTileRowCount))
            break;
        if (row < 0)
            continue;
        const GETMTileRow& tiles = mTileRows[row];
        const long first = std::max(columns.first, static_cast<long>(tiles.mFirst));
        const long last =
            std::min(columns.second, static_cast<long>(tiles.mFirst + tiles.mCount) - 1);
        if (tiles.mCount == 0 || last < first)
            continue;
        spans.emplace_back(row, std::make_pair(first, last));
        low = U2DPoint<long>(std::min(low.mX, first), std::min(low.mY, row));
        high = U2DPoint<long>(std::max(high.mX, last), std::max(high.mY, row));
    }
}

GETMMaterial GETerrainMesh::TakeSpareMaterial(GETexture* texture)
{
    GETMMaterial material;
    if (!mSpareMaterials.empty()) {
        material = std::move(mSpareMaterials.back());
        mSpareMaterials.pop_back();
    }
    material.mTexture = texture;
    return material;
}

void GETerrainMesh::ReleaseFrameMaterials()
{
    for (const auto& entry : mMaterialIndex) {
        if (entry.first != nullptr)
            entry.first->Dereference();
    }
    mMaterialIndex.clear();
    // The lists keep their room for the next frame's materials.
    for (GETMMaterial& material : mMaterials) {
        material.mPolygons.clear();
        material.mUnclippedList.clear();
        material.mClippedList.clear();
        mSpareMaterials.push_back(std::move(material));
    }
    mMaterials.clear();
    for (GETMMaterial& material : mWaterMaterials) {
        material.mPolygons.clear();
        material.mUnclippedList.clear();
        material.mClippedList.clear();
    }
    mEdgeWorldPoints.clear();
    for (GETMRenderVertex* vertex : mEdgeRenderVertices)
        delete vertex;
    mEdgeRenderVertices.clear();
}

void GETerrainMesh::BuiltInUpdateVisibleTerrain(GETerrainMesh& mesh, const GETransformation&,
                                                GEViewport& viewport, unsigned long, unsigned long,
                                                unsigned long, const bool orthographic)
{
    mesh.mVisibilityVersion += 1;
    std::memset(mesh.mVisiblePoints, 0, sizeof mesh.mVisiblePoints);
    std::memset(mesh.mVisibleWaterPoints, 0, sizeof mesh.mVisibleWaterPoints);
    sHasFrontEdge = sHasBackEdge = sHasLeftEdge = sHasRightEdge = false;
    mesh.mPolygonCount = 0;
    mesh.mVisibleTileCount = 0;
    mesh.mVisibleRows.clear();

    std::vector<GE3DPoint> corners;
    viewport.GetFrustrumWorldPoints(viewport.mViewRectangle, corners, orthographic);
    U2DPoint<long> low;
    U2DPoint<long> high;
    mesh.GetTileRowsInVolume(corners, mesh.mVisibleRows, low, high);
    if (mesh.mVisibleRows.empty()) {
        low = U2DPoint<long>(0, 0);
        high = U2DPoint<long>(0, 0);
    }
    const bool build = mesh.mBuildPolygons;
    if (build && (high.mX - low.mX > kWindowReach || high.mY - low.mY > kWindowReach)) {
        std::vector<std::pair<long, std::pair<long, long>>> kept;
        for (const auto& span : mesh.mVisibleRows) {
            if (span.first - low.mY <= kWindowReach && span.second.first - low.mX <= kWindowReach)
                kept.emplace_back(
                    span.first, std::make_pair(span.second.first, std::min(span.second.second,
                                                                           low.mX + kWindowReach)));
        }
        mesh.mVisibleRows.swap(kept);
    }
    high = U2DPoint<long>(std::min(high.mX, low.mX + kWindowReach),
                          std::min(high.mY, low.mY + kWindowReach));
    mesh.mVisibleWidth = high.mX - low.mX;
    mesh.mVisibleHeight = high.mY - low.mY;
    mesh.mVisibleColumn = low.mX;
    mesh.mVisibleRow = low.mY;

    mesh.ReleaseFrameMaterials();
    mesh.mMaterialIndex.emplace(nullptr, 0);
    mesh.mMaterials.push_back(mesh.TakeSpareMaterial(nullptr)); // the map-edge skirts, untextured
    RecentMaterials recent;
    const long windowColumn = mesh.mVisibleColumn;
    const long windowRow = mesh.mVisibleRow;
    std::uint8_t* const visiblePoints = mesh.mVisiblePoints;
    GETMRenderVertex* const renderVertices = mesh.mRenderVertices;
    // Filled afresh for every tile; made once, as they are large.
    GETMQuad quad;
    GETMTilePass passes[kGETMMaxTilePasses];
    GETMPolygon* terrain = mesh.mPolygons;
    GETMPolygon* water = mesh.mWaterPolygons;
    const bool hasWater = mesh.GetHasWaterMaterials();

    for (size_t s = 0; s < mesh.mVisibleRows.size(); ++s) {
        const long r = mesh.mVisibleRows[s].first;
        const long f = mesh.mVisibleRows[s].second.first;
        long l = mesh.mVisibleRows[s].second.second;
        if (build) {
            const unsigned long tiles = static_cast<unsigned long>(l - f + 1);
            const unsigned long freeTerrain =
                static_cast<unsigned long>(mesh.mPolygons + kPolygonCount - terrain);
            const unsigned long usedWater = static_cast<unsigned long>(water - mesh.mWaterPolygons);
            if (freeTerrain < kTerrainBudgetPerTile * tiles ||
                usedWater + kWaterBudgetPerTile * tiles > kWaterPolygonCount) {
                mesh.mVisibleRows.resize(s);
                break;
            }
        }
        l = std::min(l, mesh.mVisibleColumn + kWindowReach);
        if (static_cast<unsigned long>(r - mesh.mVisibleRow) > kWindowReach || l < f)
            continue;
        mesh.mVisibleTileCount += static_cast<unsigned long>(l - f + 1);
        const GETMTileRow& tileRow = mesh.mTileRows[r];
        // The window slot of the tile's corner (c, r); the corners in quad order lie one column
        // (kWindowSize slots) and one row (1 slot) further.
        unsigned long base = static_cast<unsigned long>(f - windowColumn) * kWindowSize +
                             static_cast<unsigned long>(r - windowRow);
        for (long c = f; c <= l; ++c, base += kWindowSize) {
            const unsigned long slots[4] = {base + kWindowSize + 1, base + 1, base,
                                            base + kWindowSize};
            for (int k = 0; k < 4; ++k) {
                visiblePoints[slots[k]] = 1;
                quad.mVertices[k] = renderVertices + slots[k];
            }
            if (build) {
                const unsigned long n = mesh.GetTilePasses(c, r, passes);
                for (unsigned long i = 0; i < n && i < kGETMMaxTilePasses; ++i) {
                    GETexture* const texture = passes[i].mTexture;
                    // Neighbouring tiles mostly repeat the last textures: a small cache in front
                    // of the ordered index.
                    unsigned long material = 0;
                    if (!recent.Find(texture, material)) {
                        auto found = mesh.mMaterialIndex.find(texture);
                        if (found == mesh.mMaterialIndex.end()) {
                            found =
                                mesh.mMaterialIndex.emplace(texture, mesh.mMaterials.size()).first;
                            mesh.mMaterials.push_back(mesh.TakeSpareMaterial(texture));
                            if (texture != nullptr)
                                texture->Reference();
                        }
                        material = found->second;
                        recent.Add(texture, material);
                    }
                    std::copy(passes[i].mAlpha, passes[i].mAlpha + 4, quad.mAlpha);
                    std::copy(passes[i].mTexCoords, passes[i].mTexCoords + 4, quad.mTexCoords);
                    mesh.AddTilePolys(static_cast<int>(c), static_cast<int>(r), quad, terrain,
                                      material);
                }
            }
            mesh.TrackVisibleEdges(c, r);
            const std::uint8_t info =
                tileRow.mTiles[static_cast<unsigned long>(c) - tileRow.mFirst].mWaterInfo;
            if ((info & kGETMShoreBits) == 0)
                continue;
            // Shore corners (bits 3, 2, 1, 4 for the corners in quad order) are clear.
            static constexpr std::uint8_t kShoreBit[4] = {8, 4, 2, 16};
            static constexpr float kWaterU[4] = {1.0f, 0.0f, 0.0f, 1.0f};
            static constexpr float kWaterV[4] = {0.0f, 0.0f, 1.0f, 1.0f};
            GETMQuad waterQuad;
            for (int k = 0; k < 4; ++k) {
                mesh.mVisibleWaterPoints[slots[k]] = 1;
                waterQuad.mVertices[k] = &mesh.mWaterRenderVertices[slots[k]];
                waterQuad.mAlpha[k] = (info & kShoreBit[k]) != 0 ? 0.0f : 0.5f;
                waterQuad.mTexCoords[k] = GETextureCoordinate(kWaterU[k], kWaterV[k]);
            }
            if (build && hasWater)
                mesh.AddWaterPolys(
                    static_cast<int>(c), static_cast<int>(r), waterQuad, water,
                    mesh.mWaterMaterialTable[static_cast<unsigned long>(c) % kWaterTableSize]
                                            [static_cast<unsigned long>(r) % kWaterTableSize]);
        }
    }
    if (!build)
        sHasFrontEdge = sHasBackEdge = sHasLeftEdge = sHasRightEdge = false;
    mesh.GenerateSkirts(viewport, terrain);
    for (GETMMaterial& material : mesh.mMaterials) {
        material.mUnclippedList.resize(material.mPolygons.size() + 2);
        material.mClippedList.resize(material.mPolygons.size() + 2);
    }
    for (GETMMaterial& material : mesh.mWaterMaterials) {
        material.mUnclippedList.resize(material.mPolygons.size() + 2);
        material.mClippedList.resize(material.mPolygons.size() + 2);
    }
}
