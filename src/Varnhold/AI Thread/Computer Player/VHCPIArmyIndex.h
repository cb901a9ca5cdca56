// Finds the armies near a tile among many without asking every army. The map is cut into square
// cells; an army with tiles is listed in every cell that its box, grown by the reach of its near
// distance, touches (listed again in the new cells as its box grows), and an army without tiles,
// which is near every tile, is listed apart. A tile's candidates are those of its cell and those
// without tiles, each asked with VHCPIArmy::IsNearTile, so the answer is the one a walk over
// every army gives, in the same order. Tiles and boxes outside the cells count in the nearest
// edge cells, so any tile is answered rightly. Simulation thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "U2DPoint.h"

class VHCPIArmy;

class VHCPIArmyIndex
{
public:
    // The width of a cell in tiles (wider over bounds too wide for kMaxCellsPerSide cells).
    static constexpr long kCellTiles = 16;
    static constexpr long kMaxCellsPerSide = 256;

    // Starts over without armies, with cells over the bounds (largest y, smallest x, largest x,
    // smallest y) in which the armies' tiles and the tiles asked about mostly lie; inverted
    // bounds give a single cell.
    void Reset(const U2DRectangle<long>& bounds);
    // The army joins the end of the list, at the next place. It stays where it is in memory
    // while it is listed.
    void Append(const VHCPIArmy* army);
    // The army at the place took tiles, its box grew or its near distance changed (the index
    // keeps a copy of its box and near distance, which FindNear reads).
    void Update(size_t place);
    // The army at the place leaves the list; the places of the others stay.
    void Remove(size_t place);
    // The places of the listed armies near the tile, from the last to the first.
    void FindNear(const U2DPoint<long>& tile, std::vector<size_t>& near);

private:
    struct Entry
    {
        const VHCPIArmy* mArmy = nullptr;
        // The cells the army is listed in (inclusive), when it has tiles.
        long mLeft = 0;
        long mRight = -1;
        long mBottom = 0;
        long mTop = -1;
        // The tiles those cells cover (the edge cells reach on without end): a box whose grown
        // form stays within them needs no new cells.
        long mCoverLeft = 0;
        long mCoverRight = -1;
        long mCoverBottom = 0;
        long mCoverTop = -1;
        // The near distance the reach was worked out for, and the reach: a tile whose gap to
        // the box passes it on either axis is not near.
        int64_t mNearSquared = -1;
        long mReach = 0;
        bool mInCells = false;
        bool mWithoutTiles = false;
    };
    // The cell column of x, and the cell row of y, the edge ones for a value outside the cells.
    long ColumnOf(long x) const;
    long RowOf(long y) const;

    long mLeft = 0;
    long mBottom = 0;
    long mCellTiles = kCellTiles;
    // The power of two that mCellTiles is, or -1.
    int mCellShift = -1;
    long mColumns = 1;
    long mRows = 1;
    std::vector<Entry> mEntries;
    // What FindNear asks of a listed army with tiles, by place: its box and near distance as the
    // last Update saw them, kept together so that the test reads no army.
    struct Shape
    {
        U2DRectangle<long> mBox;
        // The box grown by the reach: no tile outside it is near.
        U2DRectangle<long> mGrown;
        int64_t mNearSquared = 0;
        bool mListed = false;
    };
    std::vector<Shape> mShapes;
    // The places of the armies listed in each cell (row by row), and of those without tiles.
    std::vector<std::vector<uint32_t>> mCells;
    std::vector<uint32_t> mWithoutTiles;
    // The near distance whose reach was worked out last, and that reach.
    int64_t mKnownNearSquared = 0;
    long mKnownReach = 1;
};
