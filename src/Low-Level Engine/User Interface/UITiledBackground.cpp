/*
 * Covers the background's rectangle with repeated copies of its texture, drawing just the tiles
 * that the clip touches. DrawBackground derives the tile size from the texture, DrawTilesOver
 * turns the visible area into inclusive row and column ranges, and DrawTiledBackground places each
 * tile and cuts it to that area. Tile sizes are passed as one less than the step throughout, so
 * each stage adds the 1 back.
 */
#include "UITiledBackground.h"

#include <cmath>

bool UITiledBackground::TileOf(const float coordinate, const float edge, const float tileSize,
                               unsigned long& tile)
{
    const float step = tileSize + 1.0f;
    // With edge 10 and tile size 63 the step is 64, so coordinate 138 gives floor(128 / 64) = tile
    // 2.
    const float index = std::floor((coordinate - edge) / step);
    // Not a number, or a place no screen reaches.
    if (!(step > 0.0f) || !(index < kMaxTile))
        return false;
    // Converting a negative float to an unsigned type is undefined, so places before the edge
    // become tile 0 first.
    tile = index > 0.0f ? static_cast<unsigned long>(index) : 0;
    return true;
}

void UITiledBackground::DrawTilesOver(const GERectangle& clip, const float tileWidth,
                                      const float tileHeight, const bool oneRow,
                                      const bool oneColumn)
{
    GERectangle visible;
    if (!clip.And(mRectangle, visible))
        return;
    // A direction flagged as single keeps 0 for both its first and last index, which still draws
    // one tile.
    unsigned long firstColumn = 0, lastColumn = 0, firstRow = 0, lastRow = 0;
    if (!oneColumn && (!TileOf(visible.left, mRectangle.left, tileWidth, firstColumn) ||
                       !TileOf(visible.right, mRectangle.left, tileWidth, lastColumn)))
        return;
    if (!oneRow && (!TileOf(visible.top, mRectangle.top, tileHeight, firstRow) ||
                    !TileOf(visible.bottom, mRectangle.top, tileHeight, lastRow)))
        return;
    DrawTiledBackground(visible, firstRow, lastRow, firstColumn, lastColumn, tileWidth, tileHeight);
}

void UITiledBackground::DrawBackground(const GERectangle& clip)
{
    // A texture 64 wide gives tile size 63 and step 64.
    DrawTilesOver(clip, TextureWidth() - 1.0f, TextureHeight() - 1.0f, false, false);
}

void UITiledBackground::DrawTiledBackground(const GERectangle& clip, const unsigned long firstRow,
                                            const unsigned long lastRow,
                                            const unsigned long firstColumn,
                                            const unsigned long lastColumn, const float tileWidth,
                                            const float tileHeight)
{
    const float stepX = tileWidth + 1.0f;
    const float stepY = tileHeight + 1.0f;
    if (!(stepX > 0.0f) || !(stepY > 0.0f))
        return;
    for (unsigned long row = firstRow; row <= lastRow; ++row)
        for (unsigned long column = firstColumn; column <= lastColumn; ++column) {
            // The right and bottom edges use the next index, so they equal the neighbouring tile's
            // left and top before rounding.
            GERectangle tile =
                GERectangle::FromEdges(mRectangle.left + stepX * static_cast<float>(column),
                                       mRectangle.top + stepY * static_cast<float>(row),
                                       mRectangle.left + stepX * static_cast<float>(column + 1),
                                       mRectangle.top + stepY * static_cast<float>(row + 1));
            tile.RoundToNearest();
            // Taken off after rounding, so a tile from 0 to 64 ends at 63 and the next starts at
            // 64.
            tile.right -= 1.0f;
            tile.bottom -= 1.0f;
            GERectangle part;
            if (!tile.And(clip, part))
                continue;
            part.RoundToNearest();
            DrawStrectchedBackground(tile, part);
        }
}
