// Vertex colours of the terrain mesh.
#include <cmath>

#include "GETerrainMesh.h"
#include "U2DFractal.h"

void GETerrainMesh::SetColorTable(const std::vector<GEColor>& colors)
{
    NoteChangedAll();
    for (unsigned long i = 0; i < 256; ++i)
        mColorTable[i] = i < colors.size() ? colors[i] : GEColor{1.0f, 1.0f, 1.0f};
}

void GETerrainMesh::SetColorSet(unsigned long col, unsigned long row, unsigned long set)
{
    NoteChanged(col, row);
    GETMPoint* const point = GetPoint(static_cast<long>(col), static_cast<long>(row));
    const std::vector<unsigned long>* const found = GetNonEmptyColorSet(set);
    // Having at least one colour also keeps size() - 1 below from wrapping.
    if (point == nullptr || found == nullptr)
        return; // a missing or empty colour set leaves the point as it is
    const std::vector<unsigned long>& colors = *found;
    // Points at the same position modulo 64 get the same variation.
    const float v = mFractal->GetValue(col & 63, row & 63);
    // The value is spread over the list and rounded to the nearest entry: with 5 colours and v =
    // 0.6, 4 × 0.6 = 2.4 picks entry 2.
    const double position = static_cast<double>(colors.size() - 1) * v;
    unsigned long i = static_cast<unsigned long>(std::nearbyint(position));
    if (i >= colors.size())
        i = static_cast<unsigned long>(colors.size() - 1);
    // The lookup is one byte, so entries of a colour set must lie in 0 to 255, the range of
    // mColorTable.
    point->mColorLookup = static_cast<std::uint8_t>(colors[i]);
}

void GETerrainMesh::SetColorFromColorTableIndex(unsigned long col, unsigned long row,
                                                unsigned char index)
{
    NoteChanged(col, row);
    GETMPoint* const point = GetPoint(static_cast<long>(col), static_cast<long>(row));
    if (point != nullptr)
        point->mColorLookup = index;
}

namespace {

// The weight of a tile at each of its corners: unexplored 0, explored 1/8, in sight 1/4.
float FogWeight(const GETMTile* tile)
{
    if (tile == nullptr || tile->mFog == 0)
        return 0.0f;
    // Any state other than 0 and 1 counts as in sight. Four such tiles around a point add up to 1,
    // the same as allVisible; two in sight and one explored give 0.625.
    return tile->mFog == 1 ? 0.125f : 0.25f;
}

} // namespace

void GETerrainMesh::UpdateFogOfWar(const bool allVisible)
{
    // Both counters are read before any tile, so a change made during the pass leaves them
    // different from the stored values and the next call computes again.
    const unsigned long sight = mSightVersion.load(std::memory_order_acquire);
    const unsigned long changes = mChangeCount.load();
    if (mFogValid && mFogAllVisible == allVisible && mFogSightVersion == sight &&
        mFogVisibilityVersion == mVisibilityVersion && mFogChangeCount == changes)
        return;
    mFogValid = true;
    mFogAllVisible = allVisible;
    mFogSightVersion = sight;
    mFogVisibilityVersion = mVisibilityVersion;
    mFogChangeCount = changes;
    // The state is already stored, so an empty view is not tried again until something changes,
    // and the water and space shares keep their last values.
    if (mVisibleRows.empty())
        return;
    double waterSum = 0.0;
    double spaceSum = 0.0;
    for (long r = mVisibleRow; r <= mVisibleRow + mVisibleHeight + 1; ++r) {
        for (long c = mVisibleColumn; c <= mVisibleColumn + mVisibleWidth + 1; ++c) {
            // Offsets run from 0 to the window size plus 1, so a side of 255 tiles ends at 256,
            // the last index of the grid. Two columns and three rows in, the slot is 2 × 257 + 3 =
            // 517.
            const unsigned long slot = static_cast<unsigned long>(c - mVisibleColumn) * kWindowSize +
                                       static_cast<unsigned long>(r - mVisibleRow);
            if (mVisiblePoints[slot] != 1)
                continue;
            // The four tiles that share this point as a corner are summed; those off the map add
            // 0, so points on the border stay darker.
            const float f = allVisible ? 1.0f
                                       : FogWeight(GetTile(c - 1, r)) + FogWeight(GetTile(c, r)) +
                                             FogWeight(GetTile(c - 1, r - 1)) +
                                             FogWeight(GetTile(c, r - 1));
            mRenderVertices[slot].mFog = f;
            if (mVisibleWaterPoints[slot] == 1) {
                mWaterRenderVertices[slot].mFog = f;
                waterSum += f;
            }
            // Space is counted through the one tile that starts at this point, so no tile is added
            // twice.
            const GETMTile* const tile = GetTile(c, r);
            if (tile != nullptr && (tile->mWaterInfo & kGETMSpaceBit) != 0)
                spaceSum += f;
        }
    }
    const double tiles = static_cast<double>(mVisibleTileCount);
    // Fog-weighted sums are divided by the visible tiles: 10 fully lit water points over 40 tiles
    // give 0.25. Without tiles the share is 0 instead of a division by zero.
    mVisibleWater = mVisibleTileCount == 0 ? 0.0f : static_cast<float>(waterSum / tiles);
    mVisibleSpace = mVisibleTileCount == 0 ? 0.0f : static_cast<float>(spaceSum / tiles);
}
