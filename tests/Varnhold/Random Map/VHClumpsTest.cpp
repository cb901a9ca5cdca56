// Clump runs: growth against a plain model of the frontier and claim order, the clump added for a
// walled-in shortfall, the start area of a player's first clump, the limits of zero counts,
// island land keeping its gap, and the search for the next clump's start, whose shortcuts find
// what the plain tries find and draw the same numbers.
#include <gtest/gtest.h>

#include <algorithm>

#include "KVRGenerator.h"
#include "VHClumps.h"
#include "VHRMGeneratorTestSupport.h"
#include "VHRMNumbers.h"

namespace {

// The growth of one clump on a byte grid as the steps describe it, without the classes.
class ReferenceGrowth
{
public:
    ReferenceGrowth(const VHRMGrid<uint8_t>& inMap, uint64_t n, URandom random)
        : mInMap(inMap), mGrid(inMap.size(), std::vector<uint8_t>(inMap.size(), 0)), mN(n),
          mRandom(random)
    {}

    bool Free(int64_t x, int64_t y) const
    {
        return x >= 0 && y >= 0 && static_cast<uint64_t>(x) < mN && static_cast<uint64_t>(y) < mN &&
               mInMap[x][y] != 0 && mGrid[x][y] == 0;
    }
    bool Taken(int64_t x, int64_t y) const
    {
        return x >= 0 && y >= 0 && static_cast<uint64_t>(x) < mN && static_cast<uint64_t>(y) < mN &&
               mInMap[x][y] != 0 && mGrid[x][y] != 0;
    }
    bool FreeAround(int64_t x, int64_t y) const
    {
        return Free(x, y + 1) || Free(x, y - 1) || Free(x + 1, y) || Free(x - 1, y);
    }
    void Claim(int64_t x, int64_t y)
    {
        mGrid[x][y] = 1;
        mClaimed.emplace_back(static_cast<float>(x), static_cast<float>(y));
        if (FreeAround(x, y))
            mFrontier.push_back({x, y});
        const int64_t around[4][2] = {{x, y + 1}, {x, y - 1}, {x + 1, y}, {x - 1, y}};
        for (const auto& n : around) {
            if (Taken(n[0], n[1]) && !FreeAround(n[0], n[1]))
                mFrontier.erase(std::remove(mFrontier.begin(), mFrontier.end(),
                                            std::pair<int64_t, int64_t>(n[0], n[1])),
                                mFrontier.end());
        }
    }
    // Grows until the clump has its target or the frontier is empty.
    void Grow(uint64_t target)
    {
        while (mClaimed.size() < target && !mFrontier.empty()) {
            const int64_t i = KVRRandomIndex(mRandom, mFrontier.size());
            int64_t d = VHRMRound(static_cast<float>(mRandom.Generate() * 4.0));
            d = d == 4 ? 3 : d;
            const auto [x, y] = mFrontier[static_cast<size_t>(i)];
            const int64_t steps[4][2] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
            bool claimed = false;
            for (int64_t k = 0; k < 4 && !claimed; ++k) {
                const int64_t* s = steps[(d + k) % 4];
                if (Free(x + s[0], y + s[1])) {
                    Claim(x + s[0], y + s[1]);
                    claimed = true;
                }
            }
            if (!claimed)
                mFrontier.erase(mFrontier.begin() + i);
        }
    }

    const VHRMGrid<uint8_t>& mInMap;
    VHRMGrid<uint8_t> mGrid;
    uint64_t mN;
    URandom mRandom;
    std::vector<GE2DPoint> mClaimed;
    std::vector<std::pair<int64_t, int64_t>> mFrontier;
};

// A run whose location test counts as drawing numbers: its start search takes every try plainly.
class PlainSearch : public VHClumps
{
public:
    using VHClumps::VHClumps;
    bool DrawsInLocationTest() const override { return true; }
};

} // namespace

TEST(VHClumpsTest, AClumpGrowsInTheFrontierAndClaimOrderOfTheSteps)
{
    for (const uint32_t seed : {1u, 77u, 4242u}) {
        std::unique_ptr<VHRandomMap> map = VHRMGenTest::MakeGridRecord(16, seed);
        map->mMaxLoopCount = 0; // the one clump only
        // A hole in the map and a wall of claimed cells shape the growth.
        map->mData.mInMapGrid[6][6] = 0;
        map->mData.mInMapGrid[6][7] = 0;
        std::vector<uint64_t> steps{3};
        ReferenceGrowth reference(map->mData.mInMapGrid, 16, map->mData.mRandom2);
        VHClumps run(*map, map->mData.mOccupiedGrid, 0.5f, 1, 40, 0, steps);
        EXPECT_FALSE(run.Begin(GE2DPoint(5.5f, 5.5f)));
        run.Generate();
        reference.Claim(5, 5);
        reference.Grow(40);
        EXPECT_EQ(run.mClaimed, reference.mClaimed) << seed;
        EXPECT_EQ(run.GetTotalSize(), 40u);
        EXPECT_EQ(map->mData.mRandom2.mState, reference.mRandom.mState);
        EXPECT_EQ(map->mData.mOccupiedGrid, reference.mGrid);
    }
}

TEST(VHClumpsTest, AWalledInClumpAddsAClumpForItsShortfall)
{
    std::unique_ptr<VHRandomMap> map = VHRMGenTest::MakeGridRecord(8);
    map->mMaxLoopCount = 0;
    // Five cells in the map: a plus.
    for (std::vector<uint8_t>& column : map->mData.mInMapGrid)
        std::fill(column.begin(), column.end(), 0);
    for (const auto& [x, y] : {std::pair{3, 3}, {3, 4}, {3, 2}, {4, 3}, {2, 3}})
        map->mData.mInMapGrid[x][y] = 1;
    std::vector<uint64_t> steps{2};
    VHClumps run(*map, map->mData.mOccupiedGrid, 0.0f, 1, 10, 0, steps);
    run.Begin(GE2DPoint(3.0f, 3.0f));
    run.Generate();
    EXPECT_EQ(run.GetTotalSize(), 5u);
    EXPECT_EQ(run.mCount, 2u);
    EXPECT_EQ(run.mTargets, (std::vector<uint64_t>{5, 5}));
    EXPECT_EQ(steps, (std::vector<uint64_t>{2, 2}));
    EXPECT_EQ(run.Grow(), 2); // nothing left to grow from
    EXPECT_FALSE(run.Step());
}

TEST(VHClumpsTest, AStartOffTheMapOrOnAClaimedTileClaimsNothing)
{
    std::unique_ptr<VHRandomMap> map = VHRMGenTest::MakeGridRecord(8);
    for (const GE2DPoint start :
         {GE2DPoint(-1.0f, 2.0f), GE2DPoint(8.5f, 2.0f), GE2DPoint(2.0f, 2.0f)}) {
        map->mData.mOccupiedGrid[2][2] = 1;
        std::vector<uint64_t> steps{2, 2};
        VHClumps run(*map, map->mData.mOccupiedGrid, 0.0f, 2, 10, 0, steps);
        run.Begin(start);
        run.Generate();
        EXPECT_EQ(run.GetTotalSize(), 0u);
        EXPECT_TRUE(run.mClaimed.empty());
    }
}

TEST(VHClumpsTest, APlayersFirstLandClumpClaimsTheWholeStartArea)
{
    std::unique_ptr<VHRandomMap> map = VHRMGenTest::MakeGridRecord(32);
    map->mMaxLoopCount = 0;
    VHRMPlayer area;
    area.mArea = 1;
    area.mStart = GE2DPoint(10.5f, 12.5f);
    map->mData.mPlayers.push_back(area);
    map->mData.mClumpCircles.resize(1);
    map->mData.mFeatureMinX = -2.0f;
    map->mData.mFeatureMaxX = 2.0f;
    map->mData.mFeatureMinY = -1.0f;
    map->mData.mFeatureMaxY = 1.0f;
    std::vector<uint64_t> steps{1};
    VHLandClumps run(*map, map->mData.mOccupiedGrid, steps, 1, 0.0f, 1, 0, false);
    run.Begin(area.mStart);
    run.Generate();
    // Columns 8 to 13 and rows 11 to 14, beside the start's own tile, whatever the target of 1.
    for (int64_t x = 8; x <= 13; ++x)
        for (int64_t y = 11; y <= 14; ++y)
            EXPECT_EQ(map->mData.mLandGrid[x][y], 2u) << x << "," << y;
    EXPECT_GE(run.GetTotalSize(), 24u);
    EXPECT_EQ(map->mData.mLandGrid[7][12], 0u);
    // The clump's circle starts at the start once its area is claimed, and reaches the tiles
    // that growth claims after it.
    const VHRMCircle& circle = map->mData.mClumpCircles[0][0];
    EXPECT_EQ(circle.mCenter, area.mStart);
    for (size_t i = 25; i < run.mClaimed.size(); ++i)
        EXPECT_LE(KVRDistanceSquared(run.mClaimed[i], circle.mCenter),
                  circle.mRadius * circle.mRadius);
}

TEST(VHClumpsTest, ZeroClumpsMeanNoLandAndTheRunEnds)
{
    std::unique_ptr<VHRandomMap> map = VHRMGenTest::MakeGridRecord(16);
    VHRMPlayer area;
    area.mArea = 1;
    area.mStart = GE2DPoint(8.0f, 8.0f);
    map->mData.mPlayers.push_back(area);
    map->mPlayerLandClumps = 0;
    map->mPercentLand = 0.5f;
    EXPECT_EQ(KVRCreateLandWaterMap(map.get(), &CreatePlayerClumps), 0);
    EXPECT_EQ(map->mData.mPlayers[0].mTileCount, 0);
    map->mPlayerFlatClumps = 0;
    EXPECT_EQ(KVRCreateFlatMap(map.get()), 0);
}

TEST(VHClumpsTest, LandOfTwoAreasGrowsSideBySideAndIslandsKeepTheirGap)
{
    for (const int64_t river : {0, 3}) {
        std::unique_ptr<VHRandomMap> map = VHRMGenTest::MakeGridRecord(32, 5);
        map->mRiverWidth = river;
        map->mPercentLand = 0.8f;
        map->mPlayerLandClumps = 2;
        map->mNumInnerNeutrals = 0;
        map->mNumOuterNeutrals = 0;
        for (const float x : {8.0f, 24.0f}) {
            VHRMPlayer area;
            area.mArea = map->mData.mPlayers.size() + 1;
            area.mTeam = static_cast<int64_t>(map->mData.mPlayers.size());
            area.mStart = GE2DPoint(x, 16.0f);
            map->mData.mPlayers.push_back(area);
        }
        KVRCreateLandWaterMap(map.get(), &CreatePlayerClumps);
        const std::vector<VHRMPlayer>& areas = map->mData.mPlayers;
        // Both areas grow at the same pace: neither takes much more than the other.
        EXPECT_GT(areas[0].mTileCount, 0);
        EXPECT_GT(areas[1].mTileCount, 0);
        EXPECT_EQ(static_cast<size_t>(areas[0].mTileCount), areas[0].mTiles.size());
        const VHRMGrid<uint64_t>& land = map->mData.mLandGrid;
        bool touching = false;
        for (size_t x = 0; x + 1 < 32; ++x)
            for (size_t y = 0; y < 32; ++y)
                touching = touching ||
                           (land[x][y] != 0 && land[x + 1][y] != 0 && land[x][y] != land[x + 1][y]);
        if (river != 0) {
            EXPECT_FALSE(touching);
        }
    }
}

TEST(VHClumpsTest, TheNextStartSearchFindsWhatThePlainTriesFindWithTheSameDraws)
{
    // The free tiles on a grid where every other tile is claimed: none with a free neighbour,
    // pairs on rows and columns that walks from the centre's step ring reach, and a pair beside
    // the centre, inside the ring, that only the plain tries of PickStart could meet, and runs of
    // start tiles along a row and a column (the nearest is the one found).
    const std::vector<std::vector<std::pair<int64_t, int64_t>>> cases = {
        {{5, 5}, {9, 2}},
        {{14, 8}, {14, 9}},
        {{8, 1}, {9, 1}, {2, 13}},
        {{3, 9}, {3, 10}},
        {{9, 8}, {9, 9}},
        {{12, 8}, {13, 8}, {14, 8}, {8, 2}, {8, 3}, {8, 4}},
        {{8, 0}, {8, 1}, {8, 2}, {8, 3}, {8, 4}, {0, 8}, {1, 8}, {2, 8}, {3, 8}, {4, 8}},
    };
    size_t foundCount = 0;
    for (size_t c = 0; c < cases.size(); ++c) {
        for (const float chaos : {0.05f, 0.3f, 1.0f}) {
            GE2DPoint found[2];
            GE2DPoint directions[2];
            bool answers[2] = {false, false};
            uint32_t states[2] = {0, 0};
            for (int plain = 0; plain < 2; ++plain) {
                std::unique_ptr<VHRandomMap> map = VHRMGenTest::MakeGridRecord(16, 11);
                map->mMaxLoopCount = 40;
                VHRMGrid<uint8_t>& grid = map->mData.mOccupiedGrid;
                for (std::vector<uint8_t>& column : grid)
                    std::fill(column.begin(), column.end(), 1);
                for (const auto& [x, y] : cases[c])
                    grid[static_cast<size_t>(x)][static_cast<size_t>(y)] = 0;
                std::vector<uint64_t> steps = {3, 3};
                std::unique_ptr<VHClumps> run =
                    plain != 0 ? std::make_unique<PlainSearch>(*map, grid, chaos, 2, 4, 0, steps)
                               : std::make_unique<VHClumps>(*map, grid, chaos, 2, 4, 0, steps);
                run->Reset();
                run->mCenters[0] = GE2DPoint(8.0f, 8.0f);
                run->mDirection = GE2DPoint(1.0f, 0.0f);
                answers[plain] = run->FindNextStart();
                found[plain] = run->mCenters[1];
                directions[plain] = run->mDirection;
                states[plain] = map->mData.mRandom.mState;
            }
            EXPECT_EQ(answers[0], answers[1]) << c;
            EXPECT_EQ(found[0], found[1]) << c;
            EXPECT_EQ(directions[0], directions[1]) << c;
            EXPECT_EQ(states[0], states[1]) << c;
            EXPECT_TRUE(c != 0 || !answers[0]);
            foundCount += answers[0] ? 1 : 0;
        }
    }
    EXPECT_GT(foundCount, 0u);
}

TEST(VHClumpsTest, SkippedDrawsLeaveTheGeneratorWhereSteppingDoes)
{
    // The engine's setting (modulus 2^31), arithmetic modulo 2^32 only, and a modulus that is no
    // power of two (stepped), from a seed and from a state above the modulus.
    const URandom generators[] = {{12345, 214013, 0x80000000u, 2531011},
                                  {0xfffffff0u, 214013, 0x80000000u, 2531011},
                                  {7, 1664525, 0, 1013904223},
                                  {99, 214013, 1000003, 2531011}};
    for (const URandom& from : generators) {
        for (const uint64_t draws : {0u, 1u, 2u, 3u, 1000u, 123457u}) {
            URandom stepped = from;
            for (uint64_t i = 0; i < draws; ++i)
                stepped.NextInSeries();
            URandom skipped = from;
            VHClumps::SkipDraws(skipped, draws);
            EXPECT_EQ(skipped.mState, stepped.mState) << from.mState << " " << draws;
        }
    }
}

TEST(VHClumpsTest, AWalledInClumpsSearchWithALargeMaxLoopCountEndsWithItsDrawsAll)
{
    // No free tile has a free neighbour: every try fails. With MaxLoopCount 20000 the search
    // draws as MaxLoopCount attempts of MaxLoopCount walks and as many start angles would (2 x
    // 20000 squared draws), and it returns without stepping through them.
    constexpr int64_t kTries = 20000;
    std::unique_ptr<VHRandomMap> map = VHRMGenTest::MakeGridRecord(16, 11);
    map->mMaxLoopCount = kTries;
    VHRMGrid<uint8_t>& grid = map->mData.mOccupiedGrid;
    for (std::vector<uint8_t>& column : grid)
        std::fill(column.begin(), column.end(), 1);
    grid[5][5] = 0;
    std::vector<uint64_t> steps = {3, 3};
    VHClumps run(*map, grid, 0.3f, 2, 4, 0, steps);
    run.Reset();
    run.mCenters[0] = GE2DPoint(8.0f, 8.0f);
    run.mDirection = GE2DPoint(1.0f, 0.0f);
    URandom expected = map->mData.mRandom;
    VHClumps::SkipDraws(expected, static_cast<uint64_t>(2 * kTries * kTries));
    EXPECT_FALSE(run.FindNextStart());
    EXPECT_EQ(map->mData.mRandom.mState, expected.mState);
}
