// A picture repeated at a size that follows the form's design: mTileWidthPercent tiles across the
// designed width and mTileHeightPercent tiles down the background.
#pragma once

#include "UITiledBackground.h"

class UIStretchedTiledBackground : public UITiledBackground
{
public:
    UIStretchedTiledBackground(uint64_t backgroundID, const UString& textureName,
                               const GETextureDescription& description,
                               const GERectangle& textureRectangle, const UILayoutUtility& layout,
                               UIForm* form, uint64_t drawPriority, bool visible,
                               float tileWidthPercent, float tileHeightPercent)
        : UITiledBackground(backgroundID, textureName, description, textureRectangle, layout, form,
                            drawPriority, visible),
          mTileWidthPercent(tileWidthPercent), mTileHeightPercent(tileHeightPercent)
    {}

    void DrawBackground(const GERectangle& clip) override;

    float mTileWidthPercent;
    float mTileHeightPercent;
};
