// Records for the generator's tests: a record of no plug-in whose grids are all N + 1 square,
// with every cell below N in the map, the land threshold and elevation levels set, and small
// helpers to fill its grids.
#pragma once

#include <memory>

#include "VHRMScriptTestSupport.h"
#include "VHRandomMap.h"

namespace VHRMGenTest {

inline std::unique_ptr<VHRandomMap> MakeGridRecord(uint64_t n, uint32_t seed = 7)
{
    std::unique_ptr<VHRandomMap> map = VHRMTest::MakeRecord(2, 0, seed);
    map->mGridSize = n;
    map->mGridWidth = n;
    map->mGridHeight = n;
    map->mMapHalfSize = static_cast<float>(n) * 0.5f;
    map->mTileCount = n * n;
    const size_t cells = static_cast<size_t>(n + 1);
    VHRandomMapData& data = map->mData;
    data.mOccupiedGrid.assign(cells, std::vector<uint8_t>(cells, 0));
    data.mLandGrid.assign(cells, std::vector<uint64_t>(cells, 0));
    data.mHeights.assign(cells, std::vector<float>(cells, 0.0f));
    data.mFlatGrid.assign(cells, std::vector<uint8_t>(cells, 0));
    data.mInMapGrid.assign(cells, std::vector<uint8_t>(cells, 0));
    for (uint64_t x = 0; x < n; ++x)
        for (uint64_t y = 0; y < n; ++y)
            data.mInMapGrid[x][y] = 1;
    map->mLandElevationThreshold = 0.5f;
    map->mElevationNormalizer = 0.1f;
    map->mMaxTreeElevation = 1.0f;
    map->mMaxResourceElevation = 1.0f;
    map->mMaxLoopCount = 20;
    map->mMaxIterationsClumpGrowth = 20;
    const GE2DPoint centre(map->mMapHalfSize, map->mMapHalfSize);
    map->mPlayerRing = {centre, 2.0f, 4.0f};
    map->mNeutralRing = {centre, 0.0f, 1.0f};
    map->mBorderRing = {centre, 4.0f, 5.0f};
    return map;
}

// Every cell of the land grid below N owned by the code.
inline void FillLand(VHRandomMap& map, uint64_t code)
{
    for (uint64_t x = 0; x < map.mGridSize; ++x)
        for (uint64_t y = 0; y < map.mGridSize; ++y)
            map.mData.mLandGrid[x][y] = code;
}

inline void FillHeights(VHRandomMap& map, float height)
{
    for (std::vector<float>& column : map.mData.mHeights)
        for (float& h : column)
            h = height;
}

} // namespace VHRMGenTest
