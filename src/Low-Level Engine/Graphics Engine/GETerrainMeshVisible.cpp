// Visible terrain and tile passes of the terrain mesh: the tiles under the view, their texture
// layers and the triangles of the per-polygon drawing path.
#include <algorithm>
#include <bit>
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

// p / n for n of at least 1; a power of two is a shift.
uint32_t Divide(uint32_t p, uint32_t n)
{
    return (n & (n - 1)) == 0 ? p >> std::countr_zero(n) : p / n;
}

// (p / span) mod n: the grid cell of position p.
uint32_t GridCell(uint32_t p, uint32_t span, unsigned long n)
{
    if (n == 1)
        return 0;
    return Modulo(Divide(p, span), static_cast<uint32_t>(n));
}

// The coordinates of a pass at columns c and c + 1 (or rows) for a span s: (c mod s) / s and
// ((c mod s) + 1) / s, which is exactly 1 at the span's last tile, so that a texture repeats every
// s tiles without a seam.
struct SpanCoordinates
{
    float mNear = 0.0f;
    float mFar = 1.0f;
};

// A span of at least 1 with what its coordinates divide by.
struct Span
{
    explicit Span(unsigned long s)
        : mSpan(s), mSide(static_cast<float>(s)), mScale(1.0f / mSide),
          mPowerOfTwo((s & (s - 1)) == 0)
    {}
    SpanCoordinates At(long p) const
    {
        const uint32_t m = Modulo(static_cast<uint32_t>(p), static_cast<uint32_t>(mSpan));
        // A power of two divides exactly by its reciprocal.
        if (mPowerOfTwo)
            return {static_cast<float>(m) * mScale, static_cast<float>(m + 1) * mScale};
        return {static_cast<float>(m) / mSide, static_cast<float>(m + 1) / mSide};
    }

    unsigned long mSpan;
    float mSide;
    float mScale;
    bool mPowerOfTwo;
};

// The four corner coordinates of a pass of span s at the tile (c, r), in corner order.
struct PassCoordinates
{
    PassCoordinates(long c, long r, unsigned long s)
        : PassCoordinates(Span(s).At(c), Span(s).At(r), s)
    {}
    PassCoordinates(const SpanCoordinates& u, const SpanCoordinates& v, unsigned long s) : mSpan(s)
    {
        mCorners[0] = GETextureCoordinate(u.mFar, v.mFar);
        mCorners[1] = GETextureCoordinate(u.mNear, v.mFar);
        mCorners[2] = GETextureCoordinate(u.mNear, v.mNear);
        mCorners[3] = GETextureCoordinate(u.mFar, v.mNear);
    }
    void CopyTo(GETextureCoordinate (&corners)[4]) const
    {
        std::copy(mCorners, mCorners + 4, corners);
    }

    unsigned long mSpan;
    GETextureCoordinate mCorners[4];
};
static_assert(kGETMCornerX[0] == 1 && kGETMCornerX[1] == 0 && kGETMCornerX[2] == 0 &&
                  kGETMCornerX[3] == 1 && kGETMCornerY[0] == 1 && kGETMCornerY[1] == 1 &&
                  kGETMCornerY[2] == 0 && kGETMCornerY[3] == 0,
              "PassCoordinates writes the corners in the order of the tile records");

float Same(const GETexture* a, const GETexture* b)
{
    return a == b ? 1.0f : 0.0f;
}

// The texture layers of the tiles of one tile row r. A tile's four sources are the texture sets
// of itself, of its neighbour at c - 1 in its row and of those at c - 1 and c in row r - 1, each
// evaluated at the tile itself; a missing neighbour, or one of the tile's own set, gives the
// tile's own texture. What a set gives along the row (its grid column, its v coordinates and, for
// a grid of one row, its texture) is worked out once for the few sets met last.
class TilePassRow
{
public:
    TilePassRow(const GETerrainMesh& mesh, long r)
        : mMesh(mesh), mRow(r), mOwn(RowAt(mesh, r)), mFront(RowAt(mesh, r - 1))
    {}

    // The passes of tile (c, r), 1 to 5.
    unsigned long Passes(long c, GETMTilePass (&passes)[kGETMMaxTilePasses]);

private:
    // A texture set along the row.
    struct SetInRow
    {
        long mSet = 0;
        const GETextureSet* mGrid = nullptr; // null when every tile of the row takes mTexture
        GETexture* mTexture = nullptr;
        uint32_t mSpan = 1;   // 0 counts as 1
        uint32_t mColumn = 0; // grid column (r / span) mod columns
        Span mU = Span(1);    // along the row
        SpanCoordinates mV;
    };

    static const GETMTileRow* RowAt(const GETerrainMesh& mesh, long r)
    {
        return static_cast<unsigned long>(r) < mesh.mTileRowCount ? &mesh.mTileRows[r] : nullptr;
    }
    // The set of tile c of the row, or the fallback where there is none.
    static long SetOf(const GETMTileRow* row, long c, long fallback)
    {
        if (row == nullptr)
            return fallback;
        const unsigned long i = static_cast<unsigned long>(c) - row->mFirst;
        return i < row->mCount ? static_cast<long>(row->mTiles[i].mTextureSet) : fallback;
    }
    // The entry of the set index, made in place of the oldest when it is not among them. The
    // reference lasts until the next call.
    const SetInRow& Find(long set);
    // The texture that the set gives tile (c, r), with the set's span: row (c / span) mod rows
    // and column (r / span) mod columns of its grid; a set that is missing or has an empty grid
    // gives none, and a span of 0 takes the grid's first cell for every tile, as the set does.
    static TileTexture TextureAt(const SetInRow& set, long c)
    {
        TileTexture t;
        t.mSpan = set.mSpan;
        t.mTexture = set.mGrid == nullptr
                         ? set.mTexture
                         : set.mGrid->GetTexture(
                               GridCell(static_cast<uint32_t>(c), set.mSpan, set.mGrid->GetRows()),
                               set.mColumn);
        return t;
    }

    const GETerrainMesh& mMesh;
    const long mRow;
    const GETMTileRow* const mOwn;
    const GETMTileRow* const mFront;
    static constexpr unsigned kSize = 4;
    SetInRow mSets[kSize];
    unsigned mCount = 0;
    unsigned mNext = 0;
    unsigned mLast = 0;
};

const TilePassRow::SetInRow& TilePassRow::Find(const long set)
{
    if (mCount != 0 && mSets[mLast].mSet == set)
        return mSets[mLast];
    for (unsigned i = 0; i < mCount; ++i) {
        if (mSets[i].mSet == set) {
            mLast = i;
            return mSets[i];
        }
    }
    mLast = mNext;
    mNext = (mNext + 1) % kSize;
    mCount = std::min(mCount + 1, kSize);
    SetInRow& entry = mSets[mLast];
    entry = SetInRow();
    entry.mSet = set;
    const GETextureSet* const grid = mMesh.GetTextureSet(set);
    if (grid != nullptr && grid->GetRows() != 0 && grid->GetColumns() != 0) {
        entry.mSpan = static_cast<uint32_t>(std::max(grid->GetSpan(), 1ul));
        if (grid->GetSpan() == 0) {
            entry.mTexture = grid->GetTexture(0, 0);
        } else {
            entry.mColumn = GridCell(static_cast<uint32_t>(mRow), entry.mSpan, grid->GetColumns());
            if (grid->GetRows() == 1)
                entry.mTexture = grid->GetTexture(0, entry.mColumn);
            else
                entry.mGrid = grid;
        }
    }
    entry.mU = Span(entry.mSpan);
    entry.mV = entry.mU.At(mRow);
    return entry;
}

unsigned long TilePassRow::Passes(const long c, GETMTilePass (&passes)[kGETMMaxTilePasses])
{
    const long r = mRow;
    const long ownSet = SetOf(mOwn, c, -1);
    const long sets[4] = {ownSet, SetOf(mOwn, c - 1, ownSet), SetOf(mFront, c - 1, ownSet),
                          SetOf(mFront, c, ownSet)};
    const SetInRow& own = Find(ownSet);
    const TileTexture t0 = TextureAt(own, c);
    const PassCoordinates ownCoordinates(own.mU.At(c), own.mV, own.mSpan);
    if (sets[1] == ownSet && sets[2] == ownSet && sets[3] == ownSet) {
        // One texture all round: the single opaque pass.
        GETMTilePass& pass = passes[0];
        pass.mTexture = t0.mTexture;
        for (float& alpha : pass.mAlpha)
            alpha = 1.0f;
        ownCoordinates.CopyTo(pass.mTexCoords);
        return 1;
    }
    const auto source = [&](int i) { return sets[i] == ownSet ? t0 : TextureAt(Find(sets[i]), c); };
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
        // The sets of one map mostly share their span.
        if (t.mSpan == ownCoordinates.mSpan)
            ownCoordinates.CopyTo(pass.mTexCoords);
        else
            PassCoordinates(c, r, t.mSpan).CopyTo(pass.mTexCoords);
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

// Texture-to-material pairs met lately in the span loop, one per slot of a small table chosen by
// the texture's address; a slot keeps the last texture that fell on it. Every slot starts with
// the null texture, whose material is always 0.
class RecentMaterials
{
public:
    bool Find(const GETexture* texture, unsigned long& material) const
    {
        const Entry& entry = mEntries[Slot(texture)];
        if (entry.mTexture != texture)
            return false;
        material = entry.mMaterial;
        return true;
    }
    void Add(const GETexture* texture, unsigned long material)
    {
        mEntries[Slot(texture)] = Entry{texture, material};
    }

private:
    static constexpr unsigned long kSize = 16;
    struct Entry
    {
        const GETexture* mTexture = nullptr;
        unsigned long mMaterial = 0;
    };
    static unsigned long Slot(const GETexture* texture)
    {
        const auto address = reinterpret_cast<std::uintptr_t>(texture);
        return static_cast<unsigned long>((address >> 4) ^ (address >> 9)) & (kSize - 1);
    }
    Entry mEntries[kSize];
};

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
    TilePassRow row(mesh, r);
    return row.Passes(c, passes);
}

GETMTileEdge GETerrainMesh::GetTileEdge(const long c, const long r) const
{
    if (c + r == mRightEdgeSum)
        return GETMTileEdge::kRight;
    if (c + r == mLeftEdgeSum)
        return GETMTileEdge::kLeft;
    if (r - c == mFrontEdgeDiff)
        return GETMTileEdge::kFront;
    if (c - r == mBackEdgeDiff)
        return GETMTileEdge::kBack;
    return GETMTileEdge::kInner;
}

inline void GETerrainMesh::AddEdgeTriangles(const GETMTileEdge edge, const GETMQuad& quad,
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
    switch (edge) {
    case GETMTileEdge::kRight: emit(2, 1, 3); break;
    case GETMTileEdge::kLeft: emit(1, 0, 3); break;
    case GETMTileEdge::kFront: emit(2, 0, 3); break;
    case GETMTileEdge::kBack: emit(2, 1, 0); break;
    case GETMTileEdge::kInner:
        if (emit(2, 1, 0))
            emit(2, 0, 3);
        break;
    }
}

inline void GETerrainMesh::AddTriangles(const int col, const int row, const GETMQuad& quad,
                                        GETMPolygon*& next, const GETMPolygon* const end,
                                        GETMMaterial& material)
{
    AddEdgeTriangles(GetTileEdge(col, row), quad, next, end, material);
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
    // Only the tiles of GetTileEdge other than kInner are recorded.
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
    const GETMPolygon* const terrainEnd = mesh.mPolygons + kPolygonCount;
    GETMPolygon* water = mesh.mWaterPolygons;
    const bool hasWater = mesh.GetHasWaterMaterials();
    // With the mesh's own body in the slot, the passes share their row's look-ups.
    const bool ownPasses = gGETerrainMeshSlots.mGetTilePasses == &BuiltInGetTilePasses;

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
        TilePassRow passRow(mesh, r);
        // The window slot of the tile's corner (c, r); the corners in quad order lie one column
        // (kWindowSize slots) and one row (1 slot) further.
        unsigned long base = static_cast<unsigned long>(f - windowColumn) * kWindowSize +
                             static_cast<unsigned long>(r - windowRow);
        // The corners of the span's tiles are seen: columns f to l + 1 of rows r and r + 1,
        // marked in one pass rather than tile by tile.
        const unsigned long lastSlot = base + static_cast<unsigned long>(l - f + 1) * kWindowSize;
        for (unsigned long slot = base; slot <= lastSlot; slot += kWindowSize) {
            visiblePoints[slot] = 1;
            visiblePoints[slot + 1] = 1;
        }
        for (long c = f; c <= l; ++c, base += kWindowSize) {
            const unsigned long slots[4] = {base + kWindowSize + 1, base + 1, base,
                                            base + kWindowSize};
            for (int k = 0; k < 4; ++k)
                quad.mVertices[k] = renderVertices + slots[k];
            const GETMTileEdge edge = mesh.GetTileEdge(c, r);
            if (build) {
                const unsigned long n =
                    ownPasses ? passRow.Passes(c, passes) : mesh.GetTilePasses(c, r, passes);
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
                    // The index names an existing material, as AddTilePolys requires.
                    mesh.AddEdgeTriangles(edge, quad, terrain, terrainEnd,
                                          mesh.mMaterials[material]);
                }
            }
            if (edge != GETMTileEdge::kInner)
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
