/*
 * Keeps a grid of counted texture references and maps tile positions onto it; both the indexing
 * and the wrap-around rely on mRows and mColumns matching the vectors built in the constructor.
 */
#include "GETextureSet.h"

#include "GETexture.h"

GETextureSet::GETextureSet(const unsigned long rows, const unsigned long columns,
                           const unsigned long span)
    : mTextures(rows, std::vector<GETexture*>(columns, nullptr)), mRows(rows), mColumns(columns),
      mSpan(span)
{}

GETextureSet::~GETextureSet()
{
    for (std::vector<GETexture*>& row : mTextures)
        for (GETexture*& texture : row)
            if (texture != nullptr) {
                texture->Dereference();
                texture = nullptr;
            }
}

void GETextureSet::SetTexture(const unsigned long row, const unsigned long column,
                              GETexture* const texture)
{
    if (row >= mRows || column >= mColumns)
        return;
    GETexture*& cell = mTextures[row][column];
    // The new reference first, so that putting a cell's own texture again never lets it go.
    if (texture != nullptr)
        texture->Reference();
    if (cell != nullptr)
        cell->Dereference();
    cell = texture;
}

GETexture* GETextureSet::GetSpanTexture(const unsigned long i, const unsigned long j) const
{
    // An empty grid has no cell at 0, 0, and the remainders below would divide by zero.
    if (mRows == 0 || mColumns == 0)
        return nullptr;
    if (mSpan == 0)
        return mTextures[0][0];
    // With span 2 and 2 rows, i = 5 gives 5 / 2 = 2, and 2 mod 2 = row 0.
    return mTextures[(i / mSpan) % mRows][(j / mSpan) % mColumns];
}
