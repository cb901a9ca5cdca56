// The generator's conventions (rounding down, random indexes, rotation by the table cosine) and
// its grid tests and marks.
#include <gtest/gtest.h>

#include <limits>

#include "KVRGenerator.h"
#include "UMFastMath.h"
#include "VHRMNumbers.h"
#include "VHRMGeneratorTestSupport.h"
#include "VHRMScript.h"

TEST(KVRConventionsTest, FloorIsTheRoundedValueLessOneWhenItLiesAbove)
{
    const struct
    {
        float mValue;
        int64_t mFloor;
    } cases[] = {{2.5f, 2},
                 {3.5f, 3},
                 {-0.5f, -1},
                 {-1.0f, -1},
                 {3.0f, 3},
                 {2.75f, 2},
                 {-2.5f, -3},
                 {0.49999997f, 0},
                 // Beyond the 32-bit range the rounding gives -2^31, and so does the floor.
                 {1e10f, -2147483648LL},
                 {std::numeric_limits<float>::quiet_NaN(), -2147483648LL}};
    for (const auto& c : cases)
        EXPECT_EQ(KVRFloor(c.mValue), c.mFloor) << c.mValue;
}

TEST(KVRConventionsTest, ARandomIndexRoundsAndKeepsBelowTheCount)
{
    // For each count the index from a generator's draw, and how many draws were taken.
    const struct
    {
        uint64_t mCount;
        uint32_t mState;
    } cases[] = {{0, 1}, {1, 1}, {1, 99}, {3, 5}, {7, 12345}, {2, 0x7fffffff}};
    for (const auto& c : cases) {
        URandom random = kURandomStandard;
        random.mState = c.mState;
        URandom copy = random;
        const double u = copy.Generate();
        int64_t expected = VHRMRound(static_cast<float>(u * static_cast<double>(c.mCount)));
        if (expected == static_cast<int64_t>(c.mCount))
            expected = static_cast<int64_t>(c.mCount) - 1;
        const int64_t index = KVRRandomIndex(random, c.mCount);
        EXPECT_EQ(index, expected) << c.mCount << " " << c.mState;
        EXPECT_EQ(random.mState, copy.mState);
        if (c.mCount == 0)
            EXPECT_EQ(index, -1);
        else if (c.mCount == 1)
            EXPECT_EQ(index, 0);
        else
            EXPECT_LT(index, static_cast<int64_t>(c.mCount));
    }
}

TEST(KVRConventionsTest, RotationUsesTheTableCosineAndSine)
{
    const float angles[] = {0.0f, 0.3f, kUMHalfPi, -2.0f, kUMPi};
    for (const float t : angles) {
        const GE2DPoint along = KVRRotateLength(2.0f, t);
        EXPECT_EQ(along.x, 2.0f * UMCos(t)) << t;
        EXPECT_EQ(along.y, 2.0f * UMCos(kUMHalfPi - t)) << t;
        // (0, r) turns into (-r sin t, r cos t).
        const GE2DPoint up = KVRRotate(GE2DPoint(0.0f, 3.0f), t);
        EXPECT_EQ(up.x, -3.0f * UMCos(kUMHalfPi - t)) << t;
        EXPECT_EQ(up.y, 3.0f * UMCos(t)) << t;
    }
    EXPECT_EQ(KVRNormalize(GE2DPoint(0.00005f, 0.00005f)), GE2DPoint());
    EXPECT_EQ(KVRNormalize(GE2DPoint(3.0f, 4.0f)), GE2DPoint(0.6f, 0.8f));
}

TEST(KVRGridTest, ASquareIsOpenWhenACornerLeavesTheMap)
{
    const std::unique_ptr<VHRandomMap> map = VHRMGenTest::MakeGridRecord(8);
    const VHRMGrid<uint8_t>& grid = map->mData.mInMapGrid;
    const struct
    {
        int64_t mX, mY, mR;
        bool mOpen;
    } cases[] = {
        {0, 0, 0, false}, // (0,0), (0,1), (1,0), (1,1)
        {0, 0, 1, true},  // (-1,-1) is outside
        {6, 6, 0, false}, // (7,7) is the last cell in the map
        {7, 7, 0, true},  // (8,8) is a grid cell outside the map
        {6, 3, 1, true},  // one further on the positive side: (8, ...)
        {3, 3, 2, false}, {3, 3, 3, false}, {3, 3, 4, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsSquareOpen(grid, c.mX, c.mY, c.mR), c.mOpen)
            << c.mX << "," << c.mY << " " << c.mR;
}

TEST(KVRGridTest, TheMasksLookAtTheClampedSquare)
{
    const std::unique_ptr<VHRandomMap> map = VHRMGenTest::MakeGridRecord(8);
    VHRMGenTest::FillLand(*map, 2);
    VHRandomMapData& data = map->mData;
    data.mLandGrid[5][5] = 0x8000; // an owner of 0 in the low bits: water
    EXPECT_TRUE(IsAnyMaskedTileClear(data.mInMapGrid, data.mLandGrid, 3, 3, 2));
    EXPECT_FALSE(IsAnyMaskedTileClear(data.mInMapGrid, data.mLandGrid, 2, 2, 2));
    // Water outside the map is no water in reach.
    data.mLandGrid[5][5] = 2;
    data.mLandGrid[8][8] = 0;
    EXPECT_FALSE(IsAnyMaskedTileClear(data.mInMapGrid, data.mLandGrid, 7, 7, 3));
    EXPECT_TRUE(AreAllMasked(data.mInMapGrid, data.mOccupiedGrid, 2, 2, 1));
    data.mOccupiedGrid[3][1] = 1;
    EXPECT_FALSE(AreAllMasked(data.mInMapGrid, data.mOccupiedGrid, 2, 2, 1));
    // The clamped square reaches the last row, which is not in the map.
    EXPECT_FALSE(AreAllMasked(data.mInMapGrid, data.mOccupiedGrid, 7, 2, 1));
    // A square wholly beyond the grid is empty: all (none) are masked.
    EXPECT_TRUE(AreAllMasked(data.mInMapGrid, data.mOccupiedGrid, -20, -20, 1));
}

TEST(KVRGridTest, WaterTouchingLandAndTheOwnerTest)
{
    const std::unique_ptr<VHRandomMap> map = VHRMGenTest::MakeGridRecord(8);
    VHRandomMapData& data = map->mData;
    data.mLandGrid[4][4] = 1025;
    EXPECT_TRUE(Unit11_1581c(data.mLandGrid, 3, 3));
    EXPECT_TRUE(Unit11_1581c(data.mLandGrid, 5, 4));
    EXPECT_FALSE(Unit11_1581c(data.mLandGrid, 4, 4)); // land
    EXPECT_FALSE(Unit11_1581c(data.mLandGrid, 1, 1)); // water far from land
    EXPECT_FALSE(Unit11_1581c(data.mLandGrid, -1, 4));
    EXPECT_TRUE(IsTileOfType(data.mLandGrid, 4, 4, 1, true));
    EXPECT_FALSE(IsTileOfType(data.mLandGrid, 4, 4, 1, false));
    data.mLandGrid[4][4] = 0x8000 | 2;
    EXPECT_TRUE(IsTileOfType(data.mLandGrid, 4, 4, 1, false));
}

TEST(KVRGridTest, ATileIsSteepWhenItsCornersDifferByMoreThanOneLevel)
{
    const std::unique_ptr<VHRandomMap> map = VHRMGenTest::MakeGridRecord(8);
    VHRandomMapData& data = map->mData;
    VHRMGenTest::FillHeights(*map, 0.6f);
    EXPECT_FALSE(IsSteep(*map, 2, 2));
    data.mHeights[3][3] = 0.7f; // exactly one level (as floats, a hair above or below)
    EXPECT_EQ(IsSteep(*map, 2, 2), 0.7f - 0.6f > 0.1f);
    data.mHeights[3][3] = 0.75f;
    EXPECT_TRUE(IsSteep(*map, 2, 2));
    EXPECT_TRUE(IsSteep(*map, 3, 3));
    EXPECT_FALSE(IsSteep(*map, 4, 4));
    EXPECT_EQ(CountSteepCells(*map, 3, 3, 1), 4);
    // A corner outside the map makes no steep tile.
    data.mHeights[8][2] = 0.0f;
    EXPECT_FALSE(IsSteep(*map, 7, 1));
}

TEST(KVRGridTest, AResourceNeverGoesOnAStartAReservedTileOrATreeOnASpecialArea)
{
    const std::unique_ptr<VHRandomMap> map = VHRMGenTest::MakeGridRecord(16);
    VHRandomMapData& data = map->mData;
    VHRMGenTest::FillLand(*map, 2);
    VHRMGenTest::FillHeights(*map, 0.6f);
    map->mResourceToEdgeDistance = 1;
    map->mResourceToWaterDistance = 1;
    VHRMPlayer area;
    area.mStart = GE2DPoint(5.5f, 5.9f);
    data.mPlayers.push_back(area);
    data.mAvailableForests = {0};
    EXPECT_TRUE(CanPlaceResource(*map, kVHRMGold, 8, 8));
    EXPECT_TRUE(CanPlaceResource(*map, kVHRMTree, 8, 8));
    EXPECT_FALSE(CanPlaceResource(*map, kVHRMGold, 5, 5)); // the start's floor
    data.mOccupiedGrid[8][8] = 1;
    EXPECT_FALSE(CanPlaceResource(*map, kVHRMGold, 8, 8));
    data.mLandGrid[9][9] = 0x8000 | 1024;
    EXPECT_TRUE(CanPlaceResource(*map, kVHRMGold, 9, 9));
    EXPECT_FALSE(CanPlaceResource(*map, kVHRMTree, 9, 9));
    // Too close to the edge, to water, too low, too high for a tree but not for gold.
    EXPECT_FALSE(CanPlaceResource(*map, kVHRMGold, 14, 3));
    data.mLandGrid[11][3] = 0;
    EXPECT_FALSE(CanPlaceResource(*map, kVHRMGold, 10, 3));
    data.mHeights[3][10] = 0.4f;
    EXPECT_FALSE(CanPlaceResource(*map, kVHRMGold, 3, 10));
    map->mMaxTreeElevation = 0.55f;
    EXPECT_FALSE(CanPlaceResource(*map, kVHRMTree, 10, 10));
    EXPECT_TRUE(CanPlaceResource(*map, kVHRMGold, 10, 10));
    // Forests tied to land: the owner code names the forest, which must be available.
    map->mMaxTreeElevation = 1.0f;
    map->mMapCharacteristics = 4;
    map->mForestModulus = 3;
    EXPECT_FALSE(CanPlaceResource(*map, kVHRMTree, 10, 10)); // code 2 % 3 names the third
    data.mAvailableForests = {0, 1, 1};
    EXPECT_TRUE(CanPlaceResource(*map, kVHRMTree, 10, 10));
}

TEST(KVRGridTest, AMarkedLineBetweenEqualPointsMarksOneCell)
{
    const std::unique_ptr<VHRandomMap> map = VHRMGenTest::MakeGridRecord(8);
    VHRMGrid<uint8_t>& grid = map->mData.mOccupiedGrid;
    MarkLine(grid, GE2DPoint(3.5f, 4.5f), GE2DPoint(3.5f, 4.5f), 0.75f);
    int marked = 0;
    for (const std::vector<uint8_t>& column : grid)
        for (const uint8_t cell : column)
            marked += cell;
    EXPECT_EQ(marked, 1);
    EXPECT_EQ(grid[3][4], 1);
    // A line along x marks its cells; a square marks only inside cells.
    MarkLine(grid, GE2DPoint(0.5f, 1.5f), GE2DPoint(5.5f, 1.5f), 0.75f);
    for (size_t x = 0; x <= 5; ++x)
        EXPECT_EQ(grid[x][1], 1) << x;
    EXPECT_EQ(grid[6][1], 0);
    MarkSquare(grid, 7, 7, 4);
    EXPECT_EQ(grid[8][8], 1);
}

TEST(KVRLimitsTest, CountsBeyondTheGeneratorsBoundsAreTakenAtTheBoundWithAnError)
{
    const std::unique_ptr<VHRandomMap> map = VHRMGenTest::MakeGridRecord(8);
    VHRMClearScriptErrors();
    map->mNumOuterNeutrals = 1000000000;
    map->mPlayerLandClumps = -3;
    map->mRiverWidth = 4611686018427387904LL;
    map->mResourcePerPlayer[kVHRMGold] = 5000;
    map->mNumInnerNeutrals = 2;
    map->mWaterBorder = -7;
    KVRLimitScriptValues(map.get());
    EXPECT_EQ(map->mNumOuterNeutrals, kKVRMostNeutralAreas);
    EXPECT_EQ(map->mPlayerLandClumps, 0);
    EXPECT_EQ(map->mRiverWidth, kKVRWidestSpan);
    EXPECT_EQ(map->mResourcePerPlayer[kVHRMGold], kKVRMostClumps);
    // Values within the bounds stay.
    EXPECT_EQ(map->mNumInnerNeutrals, 2);
    EXPECT_EQ(map->mWaterBorder, -7);
    EXPECT_TRUE(VHRMTest::HasError("NumOuterNeutrals 1000000000 lies outside 0 to 256"));
    EXPECT_TRUE(VHRMTest::HasError("PlayerLandClumps -3"));
    EXPECT_EQ(VHRMGetScriptErrors().size(), 4u);
}
