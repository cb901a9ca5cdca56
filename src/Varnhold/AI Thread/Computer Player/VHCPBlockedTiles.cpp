/*
 * Builds a table of running counts of blocked tiles and answers block tests from it. Build must
 * come before Takes, because a cleared table has size 0 and refuses every block that is not empty.
 */
#include "VHCPBlockedTiles.h"

#include "VHMap.h"
#include "VHUUFootprints.h"
#include "VHWorld.h"

void VHCPBlockedTiles::Build(VHPlayer* player, long unitType)
{
    Clear();
    const VHMap* const map = gWorld != nullptr ? gWorld->GetMap() : nullptr;
    if (map == nullptr)
        return;
    mWidth = static_cast<long>(map->mGridSize);
    mHeight = static_cast<long>(map->mGridSize);
    mUnitType = unitType;
    mSums.assign(static_cast<size_t>(mWidth + 1) * static_cast<size_t>(mHeight + 1), 0);
    const size_t stride = static_cast<size_t>(mHeight + 1);
    for (long x = 0; x < mWidth; ++x) {
        int32_t column = 0;
        for (long y = 0; y < mHeight; ++y) {
            if (!VHPlayerBlockTakes(player, unitType, x, y, 1, 1, 0))
                ++column;
            // The entry at (x + 1, y + 1) adds this column's blocked tiles down to y to the total
            // of the columns before it. Index 0 on either axis stays 0, so a block at the map's
            // edge needs no special case.
            const size_t at = static_cast<size_t>(x + 1) * stride + static_cast<size_t>(y + 1);
            mSums[at] = mSums[at - stride] + column;
        }
    }
    mBuilt = true;
}

void VHCPBlockedTiles::Clear()
{
    mSums.clear();
    mWidth = 0;
    mHeight = 0;
    mUnitType = 0;
    mBuilt = false;
}

bool VHCPBlockedTiles::Takes(long x0, long y0, long width, long height) const
{
    if (width <= 0 || height <= 0)
        return true;
    // Tiles off the map take no unit.
    if (x0 < 0 || y0 < 0 || x0 + width > mWidth || y0 + height > mHeight)
        return false;
    // With one blocked tile at (2, 3), Takes(2, 3, 1, 1) computes 1 - 0 - 0 + 0 = 1 and refuses.
    const int64_t blocked =
        Sum(x0 + width, y0 + height) - Sum(x0, y0 + height) - Sum(x0 + width, y0) + Sum(x0, y0);
    return blocked == 0;
}
