// A texture set: the grid of textures (columns x rows cells) that one terrain draws with, tiled
// over the map with the terrain's tile coverage.
#pragma once

#include <vector>

#include "GETexture.h"

class GETextureSet
{
public:
    GETextureSet(unsigned long columns, unsigned long rows, long tileCoverage)
        : mColumns(columns), mRows(rows), mTileCoverage(tileCoverage),
          mCells(columns * rows, nullptr)
    {}

    // Puts a texture (or null) into the cell (column, row); a cell outside the grid is ignored.
    void SetTexture(unsigned long column, unsigned long row, GETexture* texture)
    {
        if (column < mColumns && row < mRows)
            mCells[row * mColumns + column] = texture;
    }

    GETexture* GetTexture(unsigned long column, unsigned long row) const
    {
        return column < mColumns && row < mRows ? mCells[row * mColumns + column] : nullptr;
    }

    unsigned long GetColumns() const { return mColumns; }
    unsigned long GetRows() const { return mRows; }
    long GetTileCoverage() const { return mTileCoverage; }

private:
    unsigned long mColumns;
    unsigned long mRows;
    long mTileCoverage;
    std::vector<GETexture*> mCells;
};
