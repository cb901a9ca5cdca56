// The storages of the region floods: a terrain storage with a label grid of one entry per grid
// slot. The label grid is made once per storage and grid size and is never cleared, so the labels
// of every flood of one step stay for the driver to read afterwards; between floods only the
// rows around the region just made are cleared in the tile byte and node grids.
#pragma once

#include <cstdint>
#include <cstring>

#include "VHAIAStarStorage.h"

// A continent's label: its kind and id.
struct VHAIContinentLabel
{
    uint8_t mKind;
    uint16_t mID;
};

// A hill's label: its continent and the hill.
struct VHAIHillLabel
{
    uint16_t mContinentID;
    uint16_t mHillID;
};

template <class Label>
class VHAIAStarRegionStorage : public VHAIAStarTerrainStorage
{
public:
    VHAIAStarRegionStorage() = default;
    ~VHAIAStarRegionStorage() override { delete[] mLabels; }

    void PrepareGrid(long width, long height) override
    {
        const uint64_t oldWidth = mGridWidth;
        const uint64_t oldHeight = mGridHeight;
        const uint64_t w = static_cast<uint64_t>(width);
        const uint64_t h = static_cast<uint64_t>(height);
        const uint64_t size = w * h > 0 ? w * h : 1;
        if (mLabels == nullptr || mTiles == nullptr || mNodeGrid == nullptr || w != oldWidth ||
            h != oldHeight) {
            delete[] mLabels;
            mLabels = new Label[size]();
            delete[] mTiles;
            delete[] mNodeGrid;
            mTiles = nullptr;
            mNodeGrid = nullptr;
            SizeGrids(width, height);
            ClearRange(0, w * h);
        } else if (mRegionMinX <= mRegionMaxX && mRegionMinY <= mRegionMaxY) {
            const int64_t x0 = mRegionMinX - 1 > 0 ? mRegionMinX - 1 : 0;
            const int64_t y0 = mRegionMinY - 1 > 0 ? mRegionMinY - 1 : 0;
            const int64_t x1 = mRegionMaxX + 1 < static_cast<int64_t>(w) - 1
                                   ? mRegionMaxX + 1
                                   : static_cast<int64_t>(w) - 1;
            const int64_t y1 = mRegionMaxY + 1 < static_cast<int64_t>(h) - 1
                                   ? mRegionMaxY + 1
                                   : static_cast<int64_t>(h) - 1;
            // The range includes its last slot: a tile rejected there by the last flood would
            // otherwise stay rejected for the next one and split its region in two.
            ClearRange(static_cast<uint64_t>(x0) * w + static_cast<uint64_t>(y0),
                       static_cast<uint64_t>(x1) * w + static_cast<uint64_t>(y1) + 1);
        } else {
            ClearRange(0, w * h);
        }
        mTouchedValid = 0;
        mRegionMaxY = 0;
        mRegionMinX = 0;
        mRegionMaxX = 0;
        mRegionMinY = 0;
    }

    // The label of a tile inside the grid.
    Label& LabelAt(long x, long y) { return mLabels[TileIndex(x, y)]; }
    const Label& LabelAt(long x, long y) const { return mLabels[TileIndex(x, y)]; }
    // The region rectangle becomes the tiles' bounding rectangle (largest y, smallest x, largest
    // x, smallest y).
    void SetRegion(int64_t maxY, int64_t minX, int64_t maxX, int64_t minY)
    {
        mRegionMaxY = maxY;
        mRegionMinX = minX;
        mRegionMaxX = maxX;
        mRegionMinY = minY;
    }

    // Null until the first flood.
    Label* mLabels = nullptr;

private:
    void ClearRange(uint64_t first, uint64_t end)
    {
        if (end <= first)
            return;
        ClearTiles(first, end);
        std::memset(mNodeGrid + first, 0, (end - first) * sizeof(VHAIAStarNode*));
    }
};

class VHAIAStarChokePointStorage : public VHAIAStarRegionStorage<int64_t>
{};
class VHAIAStarContinentStorage : public VHAIAStarRegionStorage<VHAIContinentLabel>
{};
class VHAIAStarHillStorage : public VHAIAStarRegionStorage<VHAIHillLabel>
{};
class VHAIAStarPathAreaStorage : public VHAIAStarRegionStorage<uint16_t>
{};
class VHAIAStarPathSectorStorage : public VHAIAStarRegionStorage<uint16_t>
{};
