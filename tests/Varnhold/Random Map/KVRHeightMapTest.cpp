// The height map: the fractal that follows the land grid, and the filter's slope limit and coast
// at sea level.
#include <gtest/gtest.h>

#include "HMUFractal.h"
#include "KVRGenerator.h"
#include "VHRMGeneratorTestSupport.h"

namespace {

// Land on the left half, one flat tile on it, water on the right half.
std::unique_ptr<VHRandomMap> HalfLand(uint32_t seed)
{
    std::unique_ptr<VHRandomMap> map = VHRMGenTest::MakeGridRecord(16, seed);
    for (uint64_t x = 0; x < 8; ++x)
        for (uint64_t y = 0; y < 16; ++y)
            map->mData.mLandGrid[x][y] = 2;
    map->mData.mFlatGrid[3][3] = 1;
    map->mFlatElevation = 0.55f;
    map->mHeightMapChaos = 1.0f;
    map->mElevationScale = 1.0f;
    map->mInitialElevation = 0.5f;
    map->mSeed = seed;
    return map;
}

} // namespace

TEST(KVRHeightMapTest, HeightsFollowLandFlatGroundShoresAndWater)
{
    for (const uint32_t seed : {3u, 12345u}) {
        std::unique_ptr<VHRandomMap> map = HalfLand(seed);
        const uint32_t stateA = map->mData.mRandom.mState;
        EXPECT_EQ(KVRCreateHeightMap(map.get()), 0);
        // No share of deeper water: generator A is not drawn from.
        EXPECT_EQ(map->mData.mRandom.mState, stateA);
        const float t = map->mLandElevationThreshold;
        const float s = map->mElevationNormalizer;
        const VHRMGrid<float>& h = map->mData.mHeights;
        EXPECT_EQ(h[3][3], 0.55f);
        for (uint64_t x = 0; x < 16; ++x) {
            for (uint64_t y = 0; y < 16; ++y) {
                if (x == 0 && y == 0)
                    continue;
                if (x == 3 && y == 3)
                    continue;
                if (x < 8) {
                    EXPECT_GE(h[x][y], t) << x << "," << y;
                    EXPECT_LE(h[x][y], 1.0f) << x << "," << y;
                } else if (x == 8) {
                    EXPECT_EQ(h[x][y], t - s * 0.5f) << "the shore " << y;
                } else {
                    EXPECT_LE(h[x][y], t - s) << x << "," << y;
                    EXPECT_GE(h[x][y], 0.0f) << x << "," << y;
                }
            }
        }
        // The corner the fractal starts from and the last row keep their heights.
        EXPECT_EQ(h[0][0], 0.0f);
        EXPECT_EQ(h[16][5], 0.0f);
    }
}

TEST(KVRHeightMapTest, DeeperWaterDrawsFromGeneratorA)
{
    std::unique_ptr<VHRandomMap> a = HalfLand(9);
    std::unique_ptr<VHRandomMap> b = HalfLand(9);
    b->mCoastalToDeeperWaterPercentage = 0.5f;
    KVRCreateHeightMap(a.get());
    KVRCreateHeightMap(b.get());
    EXPECT_NE(b->mData.mRandom.mState, a->mData.mRandom.mState);
    // Shores and flat ground keep their fixed heights; open water stays a level below the
    // threshold and may go a level deeper.
    const float t = b->mLandElevationThreshold;
    const float s = b->mElevationNormalizer;
    EXPECT_EQ(a->mData.mHeights[8], b->mData.mHeights[8]);
    EXPECT_EQ(b->mData.mHeights[3][3], 0.55f);
    for (uint64_t x = 9; x < 16; ++x)
        for (uint64_t y = 0; y < 16; ++y)
            EXPECT_LE(b->mData.mHeights[x][y], t - s);
}

TEST(KVRHeightMapTest, TheFilterCutsSlopesAndBringsCoastsToSeaLevel)
{
    std::unique_ptr<VHRandomMap> map = VHRMGenTest::MakeGridRecord(8);
    map->mMaxIntElevation = 20;
    map->mMinIntElevation = -10;
    const float z = 10.0f / 30.0f;
    const float s = 1.0f / 30.0f;
    VHRMGenTest::FillHeights(*map, 0.5f);
    VHRMGrid<float>& h = map->mData.mHeights;
    h[4][4] = 0.9f;
    h[1][6] = 0.45f;
    h[8][8] = 0.9f; // beyond the N x N cells: untouched
    KVRFilterHeightMap(map.get());
    EXPECT_LE(h[4][4], 0.5f + s);
    EXPECT_EQ(h[1][6], 0.45f); // a low cell is not raised
    EXPECT_EQ(h[8][8], 0.9f);
    EXPECT_EQ(h[2][2], 0.5f);

    // Land beside water below sea level: the coast comes to sea level exactly.
    VHRMGenTest::FillHeights(*map, 0.5f);
    for (uint64_t x = 0; x < 8; ++x)
        for (uint64_t y = 4; y < 8; ++y)
            h[x][y] = 0.2f;
    KVRFilterHeightMap(map.get());
    bool coast = false;
    for (uint64_t x = 0; x < 8; ++x) {
        for (uint64_t y = 0; y < 8; ++y) {
            coast = coast || h[x][y] == z;
            // No cell stays above a neighbour it was filtered against by more than a level.
            EXPECT_LE(h[x][y], 0.5f) << x << "," << y;
        }
    }
    EXPECT_TRUE(coast);
}
