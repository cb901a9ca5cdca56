// A background of a picture repeated in both directions, one texture pixel per screen pixel.
// The tile holding a coordinate is floor((coordinate - the background's edge) / step), the step
// being the tile size + 1.
#pragma once

#include "UIBitmapBackground.h"

class UITiledBackground : public UIBitmapBackground
{
public:
    using UIBitmapBackground::UIBitmapBackground;

    void DrawBackground(const GERectangle& clip) override;
    // Draws the tiles of rows firstRow..lastRow and columns firstColumn..lastColumn that meet the
    // clip, each showing the whole texture rectangle.
    virtual void DrawTiledBackground(const GERectangle& clip, unsigned long firstRow,
                                     unsigned long lastRow, unsigned long firstColumn,
                                     unsigned long lastColumn, float tileWidth, float tileHeight);

protected:
    // The tile (row or column) holding `coordinate` from `edge` at that tile size, 0 before it;
    // false for a step that is not above 0 (or not a number), or a tile past kMaxTile (a place no
    // screen reaches), which draws nothing.
    static bool TileOf(float coordinate, float edge, float tileSize, unsigned long& tile);
    static constexpr float kMaxTile = 16777216.0f;
    // Draws the tiles meeting the visible part of `clip` at that tile size, all rows and columns.
    void DrawTilesOver(const GERectangle& clip, float tileWidth, float tileHeight, bool oneRow,
                       bool oneColumn);
    float TextureWidth() const { return mTextureRectangle.right - mTextureRectangle.left; }
    float TextureHeight() const { return mTextureRectangle.bottom - mTextureRectangle.top; }
};
