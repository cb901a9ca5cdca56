// The editor's paint actions: the elevation tool's test of a rectangle against the level's target
// height, the heights hills and cliffs leave at levels and radii, rectangles applied newest first,
// and the bulldozer, which removes each unit of the painted tiles once (a large unit listed on many
// tiles, the head of a chain) and empties a resource first.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "RTSTile.h"
#include "VHMap.h"
#include "VHOrderTestSupport.h"
#include "VHSEAPaint.h"

namespace {

using VHDbDataRoot::kFixtureGoldMine;
using VHDbDataRoot::kFixtureSoldier;
using VHDbDataRoot::kFixtureTownCentre;
using VHOrderTest::OrderWorld;

void Flatten(VHMap& map, float height)
{
    const unsigned long side = map.mGridSize;
    for (unsigned long x = 0; x <= side; ++x)
        for (unsigned long y = 0; y <= side; ++y)
            if (float* const h = map.GetVertexHeight(static_cast<long>(x), static_cast<long>(y)))
                *h = height;
}

// A posted paint action as the surface uses it: one reference, released after the test.
template <class T, class... A>
T* Make(A... arguments)
{
    return new T(arguments...);
}

} // namespace

TEST(VHSEAPaintTest, ARectangleIsPaintedOnlyWhereAVertexDiffersFromTheLevelsTargetHeight)
{
    const std::unique_ptr<VHMap> map = VHMapTest::MakeMap(16, 16, 2);
    const struct
    {
        VHSEElevationTool mTool;
        int8_t mLevel;
        float mGround;
        bool mPaints;
    } cases[] = {
        {VHSEElevationTool::kHills, 0, 0.0f, false},
        {VHSEElevationTool::kHills, 4, 0.0f, true},
        // Ground at level 4's height (not at the height 4.0) has nothing to paint.
        {VHSEElevationTool::kHills, 4, 4.0f * 0.20412414f, false},
        {VHSEElevationTool::kHills, 4, 4.0f, true},
        {VHSEElevationTool::kCliffs, 2, 2.0f * 0.81649655f, false},
        {VHSEElevationTool::kCliffs, -3, 0.0f, true},
        // Cliff paths change no height directly: they always smooth.
        {VHSEElevationTool::kCliffPaths, 0, 0.0f, true},
    };
    for (const auto& c : cases) {
        Flatten(*map, c.mGround);
        VHSEAPaintElevation* const paint = Make<VHSEAPaintElevation>(map.get(), c.mTool, c.mLevel);
        EXPECT_EQ(paint->SetArea(14, 16, 16, 14), c.mPaints)
            << static_cast<int>(c.mLevel) << " over " << c.mGround;
        paint->Dereference();
    }
    // A rectangle wholly off the map has no vertex to differ.
    VHSEAPaintElevation* const paint =
        Make<VHSEAPaintElevation>(map.get(), VHSEElevationTool::kHills, 4);
    EXPECT_FALSE(paint->SetArea(-20, -10, -15, -12));
    paint->Dereference();
}

TEST(VHSEAPaintTest, HillsAndCliffsLeaveTheirLevelsHeightUnderTheBrush)
{
    const struct
    {
        VHSEElevationTool mTool;
        int8_t mLevel;
        long mRadius;
    } cases[] = {
        {VHSEElevationTool::kHills, 4, 0},  {VHSEElevationTool::kHills, 10, 2},
        {VHSEElevationTool::kHills, -6, 1}, {VHSEElevationTool::kCliffs, 1, 1},
        {VHSEElevationTool::kCliffs, 3, 4},
    };
    for (const auto& c : cases) {
        const std::unique_ptr<VHMap> map = VHMapTest::MakeMap(32, 32, 2);
        Flatten(*map, 0.0f);
        const long x = 30;
        const long y = 30;
        VHSEAPaintElevation* const paint = Make<VHSEAPaintElevation>(map.get(), c.mTool, c.mLevel);
        ASSERT_TRUE(paint->SetArea(x - c.mRadius, y + c.mRadius, x + c.mRadius, y - c.mRadius));
        paint->Virtual4();
        const float target = VHSEAPaintElevation::TargetHeight(c.mTool, c.mLevel);
        for (long vx = x - c.mRadius; vx <= x + c.mRadius + 1; ++vx) {
            for (long vy = y - c.mRadius; vy <= y + c.mRadius + 1; ++vy) {
                const float* const h = map->GetVertexHeight(vx, vy);
                ASSERT_NE(h, nullptr);
                EXPECT_NEAR(*h, target, 1e-5f)
                    << static_cast<int>(c.mLevel) << " at " << vx << "," << vy;
            }
        }
        // The applied rectangle holds the brush and the ground around it changed too.
        ASSERT_EQ(paint->mDone.size(), 1u);
        EXPECT_LE(paint->mLastChanged.mXMin, x - c.mRadius);
        EXPECT_GE(paint->mLastChanged.mXMax, x + c.mRadius);
        // A second stroke at the level posts nothing.
        EXPECT_FALSE(paint->SetArea(x - c.mRadius, y + c.mRadius, x + c.mRadius, y - c.mRadius));
        paint->Dereference();
    }
}

TEST(VHSEAPaintTest, RectanglesGatheredBeforeARunAreAppliedNewestFirst)
{
    const std::unique_ptr<VHMap> map = VHMapTest::MakeMap(32, 32, 2);
    Flatten(*map, 0.0f);
    VHSEAPaintElevation* const paint =
        Make<VHSEAPaintElevation>(map.get(), VHSEElevationTool::kHills, 4);
    ASSERT_TRUE(paint->SetArea(20, 30, 20, 30));
    ASSERT_TRUE(paint->SetArea(40, 30, 40, 30));
    paint->Virtual4();
    ASSERT_EQ(paint->mDone.size(), 2u);
    EXPECT_EQ(paint->mDone[0].mXMin, 40);
    EXPECT_EQ(paint->mDone[1].mXMin, 20);
    // A run with nothing gathered changes nothing and reports no rectangle.
    paint->Virtual4();
    EXPECT_EQ(paint->mDone.size(), 2u);
    EXPECT_EQ(paint->mLastChanged.mXMax, 0);
    paint->Dereference();
}

TEST(VHSEAPaintTest, TheBulldozerRemovesEveryUnitOfThePaintedTilesOnce)
{
    OrderWorld world;
    VHComplexUnit* const centre = world.Unit(kFixtureTownCentre, 1, 0, 0);
    VHComplexUnit* const soldier = world.Unit(kFixtureSoldier, 2, 2, 0);
    VHComplexUnit* const outside = world.Unit(kFixtureSoldier, 2, 8, 8);
    VHUnit* const mine = world.Simple(kFixtureGoldMine, 0, -2, 0);
    ASSERT_GT(mine->mResourceAmount, 0);
    VHMap* const map = gWorld->GetMap();
    VHSEAPaintMoutains* const bulldozer = Make<VHSEAPaintMoutains>(map);
    // Two overlapping rectangles over the town centre's footprint, the soldier and the mine.
    const long o = OrderWorld::Tile(0);
    EXPECT_TRUE(bulldozer->SetArea(o - 3, o + 2, o + 3, o - 2));
    EXPECT_TRUE(bulldozer->SetArea(o - 1, o + 1, o + 1, o - 1));
    bulldozer->Virtual4();
    const auto killed = [&world](long player) {
        return static_cast<VHUnitTest::FakePlayer*>(world.Player(player))->mKilled;
    };
    const std::vector<RTSUnit*> first = killed(1);
    EXPECT_EQ(std::count(first.begin(), first.end(), centre), 1);
    const std::vector<RTSUnit*> second = killed(2);
    EXPECT_EQ(std::count(second.begin(), second.end(), soldier), 1);
    EXPECT_EQ(std::count(second.begin(), second.end(), outside), 0);
    const std::vector<RTSUnit*> nature = killed(0);
    EXPECT_EQ(std::count(nature.begin(), nature.end(), mine), 1);
    EXPECT_EQ(mine->mResourceAmount, 0);
    bulldozer->Dereference();
    world.mWorld.EndTick();
}
