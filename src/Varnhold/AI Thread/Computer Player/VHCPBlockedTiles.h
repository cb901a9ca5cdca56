// A summed-area table of the tiles of the map that cannot take a unit type for a player: a block
// test over any rectangle then costs four look-ups instead of a test per tile, with the same answer
// as the placement test of every tile of the block (an empty block passes, tiles off the map never
// take a unit). The site searches make one for the class they look for and drop it at their end,
// since units move between searches.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class VHPlayer;

class VHCPBlockedTiles
{
public:
    // Tests every tile of the world's map for the class and sums the tiles that cannot take it.
    void Build(VHPlayer* player, long unitType);
    void Clear();
    bool IsBuilt() const { return mBuilt; }
    long GetUnitType() const { return mUnitType; }
    // Whether every tile of [x0, x0 + width) x [y0, y0 + height) can take the class.
    bool Takes(long x0, long y0, long width, long height) const;

private:
    // Blocked tiles in [0, x) x [0, y).
    int64_t Sum(long x, long y) const
    {
        return mSums[static_cast<size_t>(x) * static_cast<size_t>(mHeight + 1) +
                     static_cast<size_t>(y)];
    }

    std::vector<int32_t> mSums;
    long mWidth = 0;
    long mHeight = 0;
    long mUnitType = 0;
    bool mBuilt = false;
};
