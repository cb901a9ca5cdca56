/*
 * Tiles horizontally, passing the rectangle's height and the texture width less one.
 */
#include "UILRTiledBackground.h"

void UILRTiledBackground::DrawBackground(const GERectangle& clip)
{
    DrawTilesOver(clip, TextureWidth() - 1.0f, mRectangle.bottom - mRectangle.top, true, false);
}
