/*
 * Turns the two tile counts into a tile size for DrawTilesOver.
 */
#include "UIStretchedTiledBackground.h"

void UIStretchedTiledBackground::DrawBackground(const GERectangle& clip)
{
    // Written as negations so that NaN is turned away along with zero and below.
    if (!(mTileWidthPercent > 0.0f) || !(mTileHeightPercent > 0.0f))
        return;
    DrawTilesOver(clip, GetDesignedWidth() / mTileWidthPercent,
                  (mRectangle.bottom - mRectangle.top) / mTileHeightPercent, false, false);
}
