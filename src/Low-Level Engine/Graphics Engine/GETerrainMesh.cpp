/*
 * Builds and frees the point and tile rows of the diamond, finds records in them, and keeps the
 * vertex normals, the registered sets and the notes of what changed. CreateFlatMesh sizes each row
 * from the range functions, so a row holds only its own columns and GetPoint and GetTile answer
 * null for the rest. The noting functions collect edits under mMutex until TakeChanges hands them
 * over. The rows themselves are read and replaced here without that lock.
 */
#include "GETerrainMesh.h"

#include <algorithm>

#include "ESVerify.h"
#include "GETexture.h"
#include "PlatMutex.h"
#include "U2DFractal.h"

U2DPoint<long> GETerrainMesh::sFrontEdge[2];
U2DPoint<long> GETerrainMesh::sBackEdge[2];
U2DPoint<long> GETerrainMesh::sLeftEdge[2];
U2DPoint<long> GETerrainMesh::sRightEdge[2];
bool GETerrainMesh::sHasFrontEdge = false;
bool GETerrainMesh::sHasBackEdge = false;
bool GETerrainMesh::sHasLeftEdge = false;
bool GETerrainMesh::sHasRightEdge = false;
unsigned long GETerrainMesh::sWaterLastTime = 0;

namespace {

// A row holds column c when c − first, taken unsigned, is below its count: negative columns are
// missing too.
template <class Row>
bool RowHolds(const Row& row, long col)
{
    // One comparison tests both ends: with mFirst 3 and mCount 4, columns 3 to 6 pass, while
    // column 2 wraps to a huge value and fails.
    return static_cast<unsigned long>(col) - row.mFirst < row.mCount;
}

// The record at (col, row) of a row table, null when the position does not exist.
template <class Row, class Record>
Record* RowEntry(const Row* rows, unsigned long rowCount, long col, long row, Record* Row::*records)
{
    // The cast turns a negative row into a huge one, so this test refuses it as well.
    if (static_cast<unsigned long>(row) >= rowCount)
        return nullptr;
    const Row& entries = rows[row];
    // The result points into the row's own array, so it must not be kept across FreeRows.
    return RowHolds(entries, col)
               ? &(entries.*records)[static_cast<unsigned long>(col) - entries.mFirst]
               : nullptr;
}

} // namespace

GETerrainMesh::GETerrainMesh()
{
    for (GEColor& color : mColorTable)
        color = GEColor{1.0f, 1.0f, 1.0f};
    mMutex = PlatMutexCreate();
    ES_VERIFY(mMutex != nullptr);
    mFractalSeed = kGETerrainMeshFractalSeed;
    mFractal = new U2DFractal(64, 0.0f, 10.5f, mFractalSeed);
}

GETerrainMesh::~GETerrainMesh()
{
    // No change may be noted from here on, since the noting functions lock this mutex.
    PlatMutexDestroy(mMutex);
    for (GETextureSet* set : mTextureSets)
        delete set;
    for (GETMRenderVertex* vertex : mCliffRenderVertices)
        delete vertex;
    FreeRows();
    delete mFractal;
    ReleaseFrameMaterials(); // the texture references and the skirt vertices
}

void GETerrainMesh::FreeRows()
{
    // The counts and tables are still needed to reach each row's data, so this comes before the
    // tables are deleted.
    for (unsigned long r = 0; r < mPointRowCount; ++r)
        mPointRows[r].DeallocateInternalData();
    for (unsigned long r = 0; r < mTileRowCount; ++r)
        mTileRows[r].DeallocateInternalData();
    delete[] mPointRows;
    delete[] mTileRows;
    // Null tables with zero counts make a second call harmless and let GetPoint and GetTile answer
    // null until new rows exist.
    mPointRows = nullptr;
    mTileRows = nullptr;
    mPointRowCount = 0;
    mTileRowCount = 0;
}

void GETerrainMesh::CreateFlatMesh(long w, long h)
{
    NoteChangedAll();
    const GEVector* const up = GEVector(0.0f, 0.0f, 1.0f).GetQuantizedVersion();
    FreeRows();
    // A negative sum gives no tile rows; one point row is still made below.
    const long tileRows = std::max(w + h, 0L);
    mSpaceTileCount = 0;
    mPlayableWidth = w;
    mPlayableHeight = h;
    mTileRowCount = static_cast<unsigned long>(tileRows);
    // IsOnEdge compares against these four values. For a 2 × 2 map they are 1, 2, 5 and 2: tile
    // (1, 0) is on the left edge because 1 + 0 = 1, tile (3, 2) on the right because 3 + 2 = 5.
    mLeftEdgeSum = h - 1;
    mFrontEdgeDiff = h;
    mRightEdgeSum = 2 * w + h - 1;
    mBackEdgeDiff = h;
    mTileRows = new GETMTileRow[mTileRowCount];
    for (long j = 0; j < tileRows; ++j) {
        long first = 0;
        long last = 0;
        GetTileRowRange(w, h, j, first, last);
        // The range is tested before the casts, because a negative first column would become a
        // huge unsigned one.
        if (first >= 0 && last >= first)
            mTileRows[j].Initialize(static_cast<unsigned long>(first),
                                    static_cast<unsigned long>(last));
    }
    mPointRowCount = static_cast<unsigned long>(tileRows + 1);
    mPointRows = new GETMPointRow[mPointRowCount];
    for (long j = 0; j <= tileRows; ++j) {
        long first = 0;
        long last = 0;
        GetPointRowRange(w, h, j, first, last);
        // No test for a negative first column is needed here, as GetPointRowRange never goes below
        // 0.
        if (last >= first)
            mPointRows[j].Initialize(static_cast<unsigned long>(first),
                                     static_cast<unsigned long>(last), up);
    }
    // This must follow the filling of the tile rows, whose first columns it reads.
    ComputeBoundaryPlanes();
    mMinHeight = 0.0f;
    mMaxHeight = 0.0f;
}

void GETerrainMesh::GetTileRowRange(long w, long h, long j, long& first, long& last)
{
    // The left and back edges bound the upper rows, the front and right edges the lower ones. For
    // w = h = 2, rows 0 to 3 hold columns 1-2, 0-3, 0-3 and 1-2.
    first = std::max(h - 1 - j, j - h);
    last = std::min(h + j, 2 * w + h - 1 - j);
}

void GETerrainMesh::GetPointRowRange(long w, long h, long j, long& first, long& last)
{
    // A point row serves the tiles above and below it, so it spans the wider of both plus one
    // column for the right-hand corners. For w = h = 2, rows 0 to 4 hold columns 1-3, 0-4, 0-4,
    // 0-4 and 1-3. The 0 matters at j = h, where both other terms are -1.
    first = std::max({h - 1 - j, 0L, j - h - 1});
    last = std::min({h + 1 + j, w + h, 2 * w + h + 1 - j});
}

void GETerrainMesh::ComputeBoundaryPlanes()
{
    if (mTileRowCount == 0)
        return;
    // The back and left lines meet at (f + 1, 0), the front and right lines at (l + 1, r). On a 2
    // × 2 map these are (2, 0) and (2, 4), so the left plane is x + y = 2, the diagonal of the
    // left edge tiles.
    const float f = static_cast<float>(mTileRows[0].mFirst);
    const float l = static_cast<float>(mTileRows[mTileRowCount - 1].mFirst);
    const float r = static_cast<float>(mTileRowCount);
    const auto plane = [](float x, float y, float nx, float ny) {
        GEVector normal(nx, ny, 0.0f);
        normal.Normalize();
        return GE3DPlane(GE3DPoint(x, y, 0.0f), normal);
    };
    mFrontPlane = plane(l + 1.0f, r, 1.0f, -1.0f);
    mBackPlane = plane(f + 1.0f, 0.0f, -1.0f, 1.0f);
    mLeftPlane = plane(f + 1.0f, 0.0f, 1.0f, 1.0f);
    mRightPlane = plane(l + 1.0f, r, -1.0f, -1.0f);
}

ESResult GETerrainMesh::RegisterTextureSet(GETextureSet* set, unsigned long& index)
{
    NoteChangedAll();
    // Taken before the push, the size is the slot that the set lands in. A set must be registered
    // only once, because the destructor deletes every entry.
    index = static_cast<unsigned long>(mTextureSets.size());
    mTextureSets.push_back(set);
    return keseOK;
}

ESResult GETerrainMesh::RegisterColorSet(const std::vector<unsigned long>& set,
                                         unsigned long& index)
{
    // No change is noted, since a new set alters no point until SetColorSet picks from it.
    index = static_cast<unsigned long>(mColorSets.size());
    mColorSets.push_back(set);
    return keseOK;
}

GETMPoint* GETerrainMesh::GetPoint(long col, long row) const
{
    return RowEntry(mPointRows, mPointRowCount, col, row, &GETMPointRow::mPoints);
}

GETMTile* GETerrainMesh::GetTile(long col, long row) const
{
    return RowEntry(mTileRows, mTileRowCount, col, row, &GETMTileRow::mTiles);
}

const std::vector<unsigned long>* GETerrainMesh::GetNonEmptyColorSet(unsigned long set) const
{
    // The pointer is good only until the next RegisterColorSet, which may move the list.
    return set < mColorSets.size() && !mColorSets[set].empty() ? &mColorSets[set] : nullptr;
}

unsigned long GETerrainMesh::GetTileCount() const
{
    unsigned long count = 0;
    for (unsigned long r = 0; r < mTileRowCount; ++r)
        count += mTileRows[r].mCount;
    return count;
}

unsigned long GETerrainMesh::GetPointCount() const
{
    unsigned long count = 0;
    for (unsigned long r = 0; r < mPointRowCount; ++r)
        count += mPointRows[r].mCount;
    return count;
}

void GETerrainMesh::ComputeVertexNormal(unsigned long col, unsigned long row)
{
    NoteChanged(col, row);
    GETMPoint* const point = GetPoint(static_cast<long>(col), static_cast<long>(row));
    if (point == nullptr)
        return; // a point off the mesh has no normal to keep
    const long c = static_cast<long>(col);
    const long r = static_cast<long>(row);
    const auto z = [&](long dx, long dy) {
        const GETMPoint* const neighbour = GetPoint(c + dx, r + dy);
        return neighbour != nullptr ? neighbour->mZ : point->mZ;
    };
    // This is 1/√2, the weight of the diagonal neighbours in the slope.
    constexpr float k = 0.70710677f;
    const float a = k * (z(-1, -1) - z(1, 1));
    const float b = k * (z(-1, 1) - z(1, -1));
    // Each component is the height on the lower side minus that on the higher side, so the normal
    // leans downhill. Ground rising 1 per column gives nx = -2 - 4 × 0.7071 = -4.83 and ny = 0;
    // with z = 5 that is close to the true 45 degrees. Level ground gives (0, 0, 5).
    const float nx = static_cast<float>((static_cast<double>(z(-1, 0)) - z(1, 0)) + a + b);
    const float ny = (z(0, -1) - z(0, 1)) + a - b;
    point->mNormal = GEVector(nx, ny, 5.0f).GetQuantizedVersion();
}

void GETerrainMesh::NoteChanged(unsigned long col, unsigned long row)
{
    // The mask keeps the column out of the row's bits: point (3, 2) becomes 0x20003.
    NoteChange((row << 16) | (col & 0xFFFFul));
}

void GETerrainMesh::NoteChange(unsigned long note)
{
    PlatMutexLock(mMutex);
    // The count rises even when the note itself is dropped, because UpdateFogOfWar compares it to
    // see that something changed.
    mChangeCount.fetch_add(1);
    if (!mAllChanged) {
        // Repeated notes of one point are all kept and count towards the limit. Once it is
        // reached, the flag stands for the whole list, which is emptied.
        if (mChanges.size() >= kGETerrainMeshMaxChanges) {
            mAllChanged = true;
            mChanges.clear();
        } else {
            mChanges.push_back(note);
        }
    }
    PlatMutexUnlock(mMutex);
}

void GETerrainMesh::NoteChangedAll()
{
    PlatMutexLock(mMutex);
    mChangeCount.fetch_add(1);
    mAllChanged = true;
    mChanges.clear();
    PlatMutexUnlock(mMutex);
}

bool GETerrainMesh::TakeChanges(std::vector<unsigned long>& out)
{
    PlatMutexLock(mMutex);
    const bool all = mAllChanged;
    // The caller's old buffer comes back through the swap and is emptied, so its room serves the
    // next notes. When everything changed, the list handed out is empty. mChangeCount is left
    // alone, as it must keep rising for the fog pass.
    out.swap(mChanges);
    mChanges.clear();
    mAllChanged = false;
    PlatMutexUnlock(mMutex);
    return all;
}
