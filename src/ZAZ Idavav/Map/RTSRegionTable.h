// Values (units, effects) filed by map area: a grid of square cells of a fixed number of tiles. The
// map makes the tables empty; their users file and find the values.
#pragma once

#include <cmath>
#include <vector>

template <class T>
class RTSRegionTable
{
public:
    // A table of cells of `cellSize` tiles covering a grid of `gridSize` tiles per side; the cell
    // count per side is the quotient taken in single precision and rounded up.
    RTSRegionTable(unsigned long cellSize, unsigned long gridSize)
        : mCellSize(cellSize), mCellArea(cellSize * cellSize)
    {
        const float quotient = static_cast<float>(gridSize) / static_cast<float>(cellSize);
        mColumns = static_cast<unsigned long>(std::ceil(quotient));
        mRows = mColumns;
        mCells = new std::vector<T>[mColumns * mRows > 0 ? mColumns * mRows : 1];
    }
    virtual ~RTSRegionTable() { delete[] mCells; }
    RTSRegionTable(const RTSRegionTable&) = delete;
    RTSRegionTable& operator=(const RTSRegionTable&) = delete;

    // The cell holding a tile, null outside the table.
    std::vector<T>* GetCell(long x, long y) const
    {
        if (x < 0 || y < 0)
            return nullptr;
        const unsigned long column = static_cast<unsigned long>(x) / mCellSize;
        const unsigned long row = static_cast<unsigned long>(y) / mCellSize;
        if (column >= mColumns || row >= mRows)
            return nullptr;
        return &mCells[row * mColumns + column];
    }

    std::vector<T>* mCells;
    unsigned long mCellSize;
    unsigned long mCellArea;
    unsigned long mColumns;
    unsigned long mRows;
};
