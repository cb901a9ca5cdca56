/*
 * Hands DrawTilesOver the background's full width and the texture's height less one pixel.
 */
#include "UITBTiledBackground.h"

void UITBTiledBackground::DrawBackground(const GERectangle& clip)
{
    DrawTilesOver(clip, mRectangle.right - mRectangle.left, TextureHeight() - 1.0f, false, true);
}
