// The editor's paint actions: the elevation tool's test of a rectangle against the level's target
// height, the heights hills and cliffs leave at levels and radii, rectangles applied newest first,
// and the bulldozer, which removes each unit of the painted tiles once (a large unit listed on many
// tiles, the head of a chain) and empties a resource first; terrain painting and the planting of
// ambient units from a fixed editor seed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

#include "RTSTile.h"
#include "VHMap.h"
#include "VHOrderTestSupport.h"
#include "VHSEAPaint.h"
#include "VHSETestServices.h"
#include "VHTerrainTable.h"
#include "VHMapTestTerrain.h"
#include "VHUnit.h"
#include "VHUnitClass.h"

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

namespace {

// The world player's units as (type, x, y), in the player's order.
std::vector<std::tuple<long, long, long>> NatureUnits(OrderWorld& world)
{
    std::vector<std::tuple<long, long, long>> units;
    VHPlayer* const nature = world.Player(0);
    nature->AddPendingUnits(false, true);
    for (RTSUnit* unit = nature->GetFirstUnit(); unit != nullptr; unit = unit->mNextInPlayer) {
        const VHUnit* const u = static_cast<VHUnit*>(unit);
        GE3DPoint p;
        u->GetPosition(p);
        units.emplace_back(static_cast<long>(u->mUnitClass->mUnitType), static_cast<long>(p.x),
                           static_cast<long>(p.y));
    }
    return units;
}

// Paints the sand, made a terrain of ambient soldiers and citizens (classes that may stand on the
// test map's land) with the chance, over a rectangle of the
// world's map with a fixed editor seed; the sand's own values come back afterwards.
std::vector<std::tuple<long, long, long>> PlantTrees(OrderWorld& world, bool ambientsOnly,
                                                     long chance)
{
    VHTerrainTable* const sand = VHTerrainTable::Get(VHMapTest::kSand);
    const uint8_t onlyAmbients = sand->mIsAmbientsOnly;
    const int64_t keptChance = sand->mAmbientUnitChance;
    const std::vector<int64_t> keptClasses = sand->mAmbientUnitClasses;
    sand->mIsAmbientsOnly = ambientsOnly ? 1 : 0;
    sand->mAmbientUnitChance = chance;
    sand->mAmbientUnitClasses = {kFixtureSoldier, VHDbDataRoot::kFixtureCitizen};
    VHSESetEditorSeed(true, 77);
    const long o = OrderWorld::Tile(0);
    VHSEAPaintTerrain* const paint =
        new VHSEAPaintTerrain(gWorld->GetMap(), VHMapTest::kSand, VHMapTest::kLandType);
    EXPECT_TRUE(paint->SetArea(o - 4, o + 4, o + 4, o - 4));
    paint->Virtual4();
    paint->Dereference();
    VHSESetEditorSeed(false);
    sand->mIsAmbientsOnly = onlyAmbients;
    sand->mAmbientUnitChance = keptChance;
    sand->mAmbientUnitClasses = keptClasses;
    return NatureUnits(world);
}

} // namespace

TEST(VHSEAPaintTest, TerrainPaintingSetsTheTilesTerrainAndTouchesOnlyTheMap)
{
    OrderWorld world;
    VHMap* const map = gWorld->GetMap();
    const long o = OrderWorld::Tile(0);
    VHSEAPaintTerrain* const paint =
        new VHSEAPaintTerrain(map, VHMapTest::kSand, VHMapTest::kLandType);
    EXPECT_FALSE(paint->SetArea(-10, -2, -3, -9));
    EXPECT_TRUE(paint->SetArea(o - 1, o + 1, o + 1, o - 1));
    paint->Virtual4();
    paint->Dereference();
    const long sand = VHTerrainTable::Get(VHMapTest::kSand)->mTextureSetIndex;
    for (long x = o - 1; x <= o + 1; ++x)
        for (long y = o - 1; y <= o + 1; ++y)
            EXPECT_EQ(map->GetMeshTile(x, y)->mTextureSet, sand) << x << "," << y;
    EXPECT_NE(map->GetMeshTile(o + 3, o + 3)->mTextureSet, sand);
    // The sand plants nothing of its own.
    EXPECT_TRUE(NatureUnits(world).empty());
}

TEST(VHSEAPaintTest,
     AmbientPlantingFromAFixedSeedPlantsTheSameUnitsAndAnAmbientsOnlyTerrainKeepsTheGround)
{
    std::vector<std::tuple<long, long, long>> runs[2];
    for (auto& run : runs) {
        OrderWorld world;
        const long o = OrderWorld::Tile(0);
        const long before = world.mWorld.mWorld.GetMap()->GetMeshTile(o, o)->mTextureSet;
        run = PlantTrees(world, true, 50);
        EXPECT_EQ(world.mWorld.mWorld.GetMap()->GetMeshTile(o, o)->mTextureSet, before);
        world.mWorld.EndTick();
    }
    EXPECT_FALSE(runs[0].empty());
    EXPECT_LT(runs[0].size(), 81u);
    EXPECT_EQ(runs[0], runs[1]);
    // A chance of 1 plants nothing: no roll is below 1.
    OrderWorld world;
    EXPECT_TRUE(PlantTrees(world, false, 1).empty());
}

namespace {

std::vector<GERectangle> sShownAreas;

void ShowArea(const GERectangle& area)
{
    sShownAreas.push_back(area);
}

} // namespace

TEST(VHSEAPaintTest, AnAreaRunsFromItsAnchorToItsCornerAndTheSameCornerPostsNothing)
{
    VHSETest::RecordingServices services;
    sShownAreas.clear();
    VHSEAPaintArea* const area = new VHSEAPaintArea(10, 20, &ShowArea);
    ASSERT_EQ(services.mActions.size(), 1u);
    area->SetCorner(4, 25);
    area->SetCorner(4, 25);
    EXPECT_EQ(services.mActions.size(), 2u);
    area->Virtual4();
    // Back over the anchor: one tile again.
    area->SetCorner(10, 20);
    area->Virtual4();
    ASSERT_EQ(sShownAreas.size(), 2u);
    EXPECT_EQ(sShownAreas[0].left, 4.0f);
    EXPECT_EQ(sShownAreas[0].right, 10.0f);
    EXPECT_EQ(sShownAreas[0].top, 20.0f);
    EXPECT_EQ(sShownAreas[0].bottom, 25.0f);
    EXPECT_EQ(sShownAreas[1].left, sShownAreas[1].right);
    EXPECT_EQ(sShownAreas[1].top, sShownAreas[1].bottom);
    area->Dereference();
}
