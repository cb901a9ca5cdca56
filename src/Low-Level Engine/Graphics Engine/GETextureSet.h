// A texture set: the small grid of textures (rows x columns) that one terrain draws with. The
// terrain gives a tile the texture at row (i / span) mod rows and column (j / span) mod columns of
// the grid, so that one texture covers span x span tiles (with span 0 every tile takes the
// texture at row 0, column 0). Each filled cell holds one counted reference of its texture. The
// set has no lock; its users serialise access.
#pragma once

#include <cstdint>
#include <vector>

class GETexture;

class GETextureSet
{
public:
    // A rows x columns grid of empty cells.
    GETextureSet(unsigned long rows, unsigned long columns, unsigned long span);
    // Releases every filled cell.
    ~GETextureSet();
    GETextureSet(const GETextureSet&) = delete;
    GETextureSet& operator=(const GETextureSet&) = delete;

    // Puts a texture (or null) into the cell, referencing the new one and releasing the old one;
    // a cell outside the grid is ignored.
    void SetTexture(unsigned long row, unsigned long column, GETexture* texture);
    GETexture* GetTexture(unsigned long row, unsigned long column) const
    {
        return row < mRows && column < mColumns ? mTextures[row][column] : nullptr;
    }
    // The texture of the grid for the tile at positions (i, j) along the rows and the columns.
    GETexture* GetSpanTexture(unsigned long i, unsigned long j) const;

    unsigned long GetRows() const { return static_cast<unsigned long>(mRows); }
    unsigned long GetColumns() const { return static_cast<unsigned long>(mColumns); }
    unsigned long GetSpan() const { return static_cast<unsigned long>(mSpan); }

private:
    std::vector<std::vector<GETexture*>> mTextures;
    uint64_t mRows;
    uint64_t mColumns;
    uint64_t mSpan;
};
