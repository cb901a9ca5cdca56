// The mesh block of the map's saved data. Little-endian, no header of its own (the map's chunk
// carries the version):
//   PlayableWidth, PlayableHeight    signed 32-bit each
//   per tile, row by row:            TextureSet, WaterInfo (unsigned 8-bit each)
//   per point, row by row:           Z (32-bit float), ColorLookup (unsigned 8-bit)
//   FractalSeed                      unsigned 32-bit, the low half of the seed
// so 4 + 4 + 2 × tiles + 5 × points + 4 bytes. Normals are recomputed on load.
#include <cmath>
#include <cstring>
#include <vector>

#include "FSFile.h"
#include "FSRemainingBytes.h"
#include "GETerrainMesh.h"
#include "U2DFractal.h"

namespace {

constexpr unsigned long kTileBytes = 2;
constexpr unsigned long kPointBytes = 5;

// A block cut short is bad data, whichever way the file reports its end.
ESResult ShortBlockResult(ESResult result)
{
    return result == keseEndOfFile ? keseBadData : result;
}

// Tiles and points of a w × h diamond, from the same column ranges as the mesh's rows.
void CountDiamond(long w, long h, unsigned long& tiles, unsigned long& points)
{
    tiles = 0;
    points = 0;
    const long rows = w + h;
    long first = 0;
    long last = 0;
    for (long j = 0; j < rows; ++j) {
        GETerrainMesh::GetTileRowRange(w, h, j, first, last);
        tiles += static_cast<unsigned long>(last - first + 1);
    }
    for (long j = 0; j <= rows; ++j) {
        GETerrainMesh::GetPointRowRange(w, h, j, first, last);
        points += static_cast<unsigned long>(last - first + 1);
    }
}

// Reads exactly n bytes.
ESResult ReadBlock(FSFile& file, unsigned char* destination, unsigned long n)
{
    unsigned long count = 0;
    const ESResult result = file.Read(destination, n, count);
    if (result != keseOK)
        return ShortBlockResult(result);
    return count == n ? keseOK : keseBadData;
}

} // namespace

ESResult GETerrainMesh::Save(FSFile& file) const
{
    const unsigned long tiles = GetTileCount();
    const unsigned long points = GetPointCount();
    std::vector<unsigned char> body(tiles * kTileBytes + points * kPointBytes);
    unsigned char* out = body.data();
    for (unsigned long r = 0; r < mTileRowCount; ++r) {
        const GETMTileRow& row = mTileRows[r];
        for (unsigned long i = 0; i < row.mCount; ++i) {
            *out++ = row.mTiles[i].mTextureSet;
            *out++ = row.mTiles[i].mWaterInfo;
        }
    }
    for (unsigned long r = 0; r < mPointRowCount; ++r) {
        const GETMPointRow& row = mPointRows[r];
        for (unsigned long i = 0; i < row.mCount; ++i) {
            std::memcpy(out, &row.mPoints[i].mZ, sizeof(float));
            out[4] = row.mPoints[i].mColorLookup;
            out += kPointBytes;
        }
    }
    ESResult result = file.Write(static_cast<int>(mPlayableWidth));
    if (result == keseOK)
        result = file.Write(static_cast<int>(mPlayableHeight));
    if (result == keseOK && !body.empty()) {
        unsigned long written = 0;
        result = file.Write(body.data(), static_cast<unsigned long>(body.size()), written);
        if (result == keseOK && written != body.size())
            result = keseFailed;
    }
    if (result == keseOK)
        result = file.Write(static_cast<unsigned int>(mFractalSeed & 0xFFFFFFFFul));
    return result;
}

ESResult GETerrainMesh::Load(unsigned long, unsigned long, FSFile& file)
{
    NoteChangedAll();
    int w = 0;
    int h = 0;
    ESResult result = file.Read(w);
    if (result == keseOK)
        result = file.Read(h);
    if (result != keseOK)
        return ShortBlockResult(result);
    // The sizes decide every allocation below: a damaged block is refused before the mesh changes.
    if (w < 1 || h < 1 || w > kGETerrainMeshMaxSide || h > kGETerrainMeshMaxSide)
        return keseBadData;
    unsigned long tiles = 0;
    unsigned long points = 0;
    CountDiamond(w, h, tiles, points);
    // A block cut short is refused before its body is allocated at the size its header says.
    const uint64_t bodyBytes =
        static_cast<uint64_t>(tiles) * kTileBytes + static_cast<uint64_t>(points) * kPointBytes;
    uint64_t remaining = 0;
    if (FSRemainingBytes(&file, remaining) && bodyBytes > remaining)
        return keseBadData;
    std::vector<unsigned char> body(static_cast<size_t>(bodyBytes));
    result = ReadBlock(file, body.data(), static_cast<unsigned long>(body.size()));
    if (result != keseOK)
        return result;
    const unsigned char* const pointBytes = body.data() + tiles * kTileBytes;
    for (unsigned long i = 0; i < points; ++i) {
        float z = 0.0f;
        std::memcpy(&z, pointBytes + i * kPointBytes, sizeof(float));
        if (!std::isfinite(z))
            return keseBadData; // every height of the mesh must be a number
    }

    mPlayableWidth = w;
    mPlayableHeight = h;
    CreateFlatMesh(w, h);
    const unsigned char* in = body.data();
    for (unsigned long r = 0; r < mTileRowCount; ++r) {
        const GETMTileRow& row = mTileRows[r];
        for (unsigned long i = 0; i < row.mCount; ++i) {
            GETMTile& tile = row.mTiles[i];
            const std::uint8_t set = *in++;
            tile.mTextureSet = set < mTextureSets.size() && mTextureSets[set] != nullptr ? set : 0;
            tile.mWaterInfo = *in++;
            if ((tile.mWaterInfo & kGETMSpaceBit) != 0)
                ++mSpaceTileCount;
        }
    }
    for (unsigned long r = 0; r < mPointRowCount; ++r) {
        const GETMPointRow& row = mPointRows[r];
        for (unsigned long i = 0; i < row.mCount; ++i) {
            GETMPoint& point = row.mPoints[i];
            std::memcpy(&point.mZ, in, sizeof(float));
            point.mColorLookup = in[4];
            in += kPointBytes;
            if (point.mZ < mMinHeight)
                mMinHeight = point.mZ;
            else if (point.mZ > mMaxHeight)
                mMaxHeight = point.mZ;
        }
    }
    unsigned int seed = 0;
    result = ShortBlockResult(file.Read(seed));
    if (result == keseOK)
        mFractalSeed = seed;
    mFractal->ComputeFractal(0.0f, 10.5f, mFractalSeed);
    for (unsigned long r = 0; r < mPointRowCount; ++r) {
        const GETMPointRow& row = mPointRows[r];
        for (unsigned long i = 0; i < row.mCount; ++i)
            ComputeVertexNormal(row.mFirst + i, r);
    }
    return result;
}
