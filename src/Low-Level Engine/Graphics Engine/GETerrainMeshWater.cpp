// Water, shorelines and space tiles of the terrain mesh.
#include <algorithm>
#include <cmath>

#include "GETerrainMesh.h"
#include "TMTime.h"
#include "URandom.h"

namespace {

// Shoreline neighbours: column offset, row offset and the corner bits the neighbour touches. A
// diagonal neighbour marks the one corner it shares with the tile, a side neighbour the two corners
// of that side.
struct ShoreNeighbour
{
    long mDx;
    long mDy;
    std::uint8_t mBits;
};
// A side entry is the OR of the two corners at its ends: the side (0, 1) has 12 = 4 | 8, the bits
// of the diagonals (-1, 1) and (1, 1). Neighbours that overlap therefore set the same bit twice
// without harm.
constexpr ShoreNeighbour kShoreNeighbours[8] = {{-1, 1, 4}, {1, 1, 8},  {-1, -1, 2}, {1, -1, 16},
                                                {0, 1, 12}, {1, 0, 24}, {0, -1, 18}, {-1, 0, 6}};

} // namespace

void GETerrainMesh::SetGlobalWaterState(unsigned long textureSet, unsigned long colorSet,
                                        unsigned long interval, float depth)
{
    NoteChangedAll();
    mWaterTextureSet = textureSet;
    mWaterColorSet = colorSet;
    mWaterInterval = interval;
    mWaterDepthScale = 1.0f / depth;
    mWaterMaterials.clear();
    const GETextureSet* const set = GetTextureSet(static_cast<long>(textureSet));
    const unsigned long columns = set != nullptr ? set->GetColumns() : 0;
    const unsigned long rows = set != nullptr ? set->GetRows() : 0;
    // The materials lie column after column: row j of column i gets index i * rows + j. Without a
    // texture set both counts are 0 and the list stays empty, which makes
    // BuiltInUpdateWaterAnimation return at once.
    for (unsigned long i = 0; i < columns; ++i) {
        for (unsigned long j = 0; j < rows; ++j) {
            GETMMaterial material;
            material.mTexture = set->GetSpanTexture(j, i);
            mWaterMaterials.push_back(material);
        }
    }
    // The same spread of animation phases on every machine and every call.
    URandom random = kURandomStandard;
    const unsigned long count = rows * columns;
    for (auto& line : mWaterMaterialTable) {
        for (unsigned long& entry : line) {
            const double drawn = random.Generate() * static_cast<double>(count);
            const unsigned long index = static_cast<unsigned long>(std::nearbyint(drawn));
            // Rounding to nearest can reach the count itself, hence the cap: with 4 materials a
            // draw of 0.9 gives 3.6, rounds to 4 and becomes 3. The count is tested first because
            // count - 1 would wrap at 0.
            entry = count == 0 ? 0 : std::min(index, count - 1);
        }
    }
    // SetWaterColorSet reads the colour set and the depth scale, so this pass must follow their
    // assignment. A row stores its points from column mFirst on, hence the sum.
    for (unsigned long r = 0; r < mPointRowCount; ++r) {
        const GETMPointRow& row = mPointRows[r];
        for (unsigned long i = 0; i < row.mCount; ++i) {
            if (row.mPoints[i].mZ < 0.0f)
                SetWaterColorSet(row.mFirst + i, r);
        }
    }
}

void GETerrainMesh::SetWaterColorSet(unsigned long col, unsigned long row)
{
    GETMPoint* const point = GetPoint(static_cast<long>(col), static_cast<long>(row));
    const std::vector<unsigned long>* const found = GetNonEmptyColorSet(mWaterColorSet);
    if (point == nullptr || found == nullptr)
        return; // a missing or empty colour set leaves the point as it is
    const std::vector<unsigned long>& set = *found;
    const unsigned long last = static_cast<unsigned long>(set.size() - 1);
    // The depth has to carry the sign of mZ: with a depth of -8, a point at -4 and five entries,
    // -4 * -0.125 * 4 gives entry 2.
    const double position = static_cast<double>(point->mZ) * mWaterDepthScale * last;
    // Truncation; negative (and not-a-number) positions give the first entry.
    unsigned long i = 0;
    // The comparison comes before the conversion because a double too large for the integer type
    // has no defined result; it also keeps i within the set.
    if (position >= static_cast<double>(last))
        i = last;
    else if (position > 0.0)
        i = static_cast<unsigned long>(position);
    point->mColorLookup = static_cast<std::uint8_t>(set[i]);
}

void GETerrainMesh::ComputeShorelines(unsigned long col, unsigned long row)
{
    NoteChanged(col, row);
    const long c = static_cast<long>(col);
    const long r = static_cast<long>(row);
    GETMTile* const tile = GetTile(c, r);
    if (tile != nullptr) {
        std::uint8_t bits = 0;
        bool write = true;
        if (mSpaceTileCount == 0) {
            // Without space tiles, a tile that holds no shore bit is left unwritten. A neighbour
            // off the mesh adds no corner, so the mesh's edge draws no shoreline.
            write = (tile->mWaterInfo & kGETMShoreBits) != 0;
            bits = kGETMWaterBit;
            for (const ShoreNeighbour& n : kShoreNeighbours) {
                const GETMTile* const neighbour = GetTile(c + n.mDx, r + n.mDy);
                if (neighbour != nullptr && (neighbour->mWaterInfo & kGETMShoreBits) == 0)
                    bits |= n.mBits;
            }
        } else if ((tile->mWaterInfo & kGETMSpaceBit) != 0) {
            // Once the mesh has a space tile, the space bit alone decides. A tile without it keeps
            // bits at 0 and loses its water bits in the write below; a space tile whose only other
            // neighbour is at (1, 0) gets 24.
            for (const ShoreNeighbour& n : kShoreNeighbours) {
                const GETMTile* const neighbour = GetTile(c + n.mDx, r + n.mDy);
                if (neighbour != nullptr && (neighbour->mWaterInfo & kGETMSpaceBit) == 0)
                    bits |= n.mBits;
            }
        }
        if (write)
            tile->mWaterInfo = static_cast<std::uint8_t>((tile->mWaterInfo & kGETMSpaceBit) | bits);
    }
    NoteChanged(col, row);
}

void GETerrainMesh::SetIsSpace(unsigned long col, unsigned long row, bool space)
{
    NoteChanged(col, row);
    GETMTile* const tile = GetTile(static_cast<long>(col), static_cast<long>(row));
    if (tile == nullptr)
        return;
    const bool isSpace = (tile->mWaterInfo & kGETMSpaceBit) != 0;
    // Setting the same state again must not touch mSpaceTileCount, which counts one for each tile
    // whose bit is set here.
    if (space == isSpace)
        return;
    if (space) {
        tile->mWaterInfo |= kGETMSpaceBit;
        ++mSpaceTileCount;
    } else {
        tile->mWaterInfo &= static_cast<std::uint8_t>(~kGETMSpaceBit);
    }
    // The recomputation runs while a cleared tile still counts as space.
    const long c = static_cast<long>(col);
    const long r = static_cast<long>(row);
    // The eight neighbours are recomputed too, since their corners depend on this tile's bit. The
    // indices are signed so that column 0 yields -1, which GetTile rejects before it could wrap.
    for (long y = r - 1; y <= r + 1; ++y) {
        for (long x = c - 1; x <= c + 1; ++x) {
            if (GetTile(x, y) != nullptr)
                ComputeShorelines(static_cast<unsigned long>(x), static_cast<unsigned long>(y));
        }
    }
    // Lowering the count before the loop would make ComputeShorelines use the water rule when the
    // last space tile is cleared.
    if (!space)
        --mSpaceTileCount;
}

bool GETerrainMesh::GetIsSpaceTile(unsigned long col, unsigned long row) const
{
    const GETMTile* const tile = GetTile(static_cast<long>(col), static_cast<long>(row));
    return tile != nullptr && (tile->mWaterInfo & kGETMSpaceBit) != 0;
}

namespace {

std::atomic<uint32_t (*)()> sWaterClock{nullptr};

} // namespace

void GETerrainMesh::SetWaterClock(uint32_t (*const clock)())
{
    sWaterClock.store(clock);
}

void GETerrainMesh::BuiltInUpdateWaterAnimation(GETerrainMesh& mesh)
{
    const unsigned long count = static_cast<unsigned long>(mesh.mWaterMaterials.size());
    if (count == 0)
        return; // no water: neither the counter nor the clock moves
    // One load serves both the test and the call, so a concurrent SetWaterClock cannot put a null
    // between them.
    uint32_t (*const clock)() = sWaterClock.load();
    const uint32_t now = clock != nullptr ? clock() : TMGetTime();
    // Unsigned 32-bit subtraction stays right when the clock wraps: from 0xFFFFFFF0 to 0x10 is 32.
    const uint32_t elapsed = now - static_cast<uint32_t>(sWaterLastTime);
    const unsigned long interval = mesh.mWaterInterval;
    if (interval != 0 && elapsed < interval)
        return;
    // An interval of 0 freezes the animation: no steps, the materials keep their frames.
    const unsigned long steps = interval == 0 ? 0 : elapsed / interval;
    mesh.mWaterFrame = (mesh.mWaterFrame + steps) % count;
    // Only whole steps are consumed: at an interval of 100, 250 elapsed gives 2 steps, moves the
    // time by 200 and leaves 50 for the next call.
    sWaterLastTime = static_cast<uint32_t>(sWaterLastTime + steps * interval);
    const GETextureSet* const set = mesh.GetTextureSet(static_cast<long>(mesh.mWaterTextureSet));
    if (set == nullptr || set->GetRows() == 0 || set->GetColumns() == 0)
        return;
    const unsigned long span = std::max(set->GetSpan(), 1ul);
    // Integer division: a span of 1 gives column 1, or 0 in a set of one column, and a larger span
    // gives column 0.
    const unsigned long column = (1 / span) % set->GetColumns();
    for (unsigned long i = 0; i < count; ++i) {
        // Each material runs i frames ahead, which keeps table entries out of phase: with 8
        // materials, frame 6 and i = 3 give k = 1.
        const unsigned long k = (mesh.mWaterFrame + i) % count;
        mesh.mWaterMaterials[i].mTexture = set->GetTexture((k / span) % set->GetRows(), column);
    }
}
