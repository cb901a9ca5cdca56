// The continent helpers: the land continent of a unit on a map with space, searched along the
// eight directions up to six tiles, and a random point ahead of a unit on its own continent.
#include "VHContinentHelpers.h"

#include <gtest/gtest.h>

#include <cmath>

#include "VHAIAnalysisTestMap.h"
#include "VHComplexUnit.h"
#include "VHUGLocation.h"

namespace {

using VHAIAnalysisTest::Analysis;
using VHAIPathTest::PathWorld;
using VHAIPathTest::Rows;
using VHDbDataRoot::kFixtureSpearman;

constexpr long kSpace = 12;

// Two rows of land above fourteen rows of space, in a border of space.
Rows LandAboveSpace()
{
    Rows rows(2, std::string(16, '.'));
    rows.resize(16, std::string(16, '*'));
    return rows;
}

TEST(VHContinentHelpersTest, AUnitOnSpaceTakesTheNearestLandAlongTheEightDirections)
{
    PathWorld world(LandAboveSpace(), {}, {}, kSpace);
    Analysis analysis(world);
    const U2DPoint<long> land = world.Tile(3, 1);
    const long continent = static_cast<long>(analysis.GetContinent(land, 4));
    ASSERT_NE(continent, 0);
    world.Map().mTerrainMesh.mSpaceTileCount = 1;
    struct Case
    {
        const char* name;
        long column;
        long row;
        long expected;
    };
    const Case cases[] = {
        {"on land", 3, 1, continent},
        // The first counting tile of the rings lies two tiles away diagonally.
        {"two tiles off the land", 5, 3, continent},
        {"seven rows off the land", 8, 8, 0},
    };
    for (const Case& c : cases) {
        VHComplexUnit* const unit = world.Place(kFixtureSpearman, 1, c.column, c.row);
        EXPECT_EQ(VHGetLandContinentOf(unit), c.expected) << c.name;
        world.Map().mTerrainMesh.mSpaceTileCount = 0;
        EXPECT_EQ(VHGetLandContinentOf(unit), 1) << c.name << ": no space on the map";
        world.Map().mTerrainMesh.mSpaceTileCount = 1;
    }
}

TEST(VHContinentHelpersTest, ARandomPointAheadLiesAFewTilesOffTheUnitOnItsContinent)
{
    PathWorld world(VHAIPathTest::Land(32, 32));
    Analysis analysis(world);
    VHComplexUnit* const unit = world.Place(kFixtureSpearman, 1, 16, 16);
    GE2DPoint point(5.0f, 5.0f);
    EXPECT_FALSE(VHGetRandomPointAhead(unit, &point)) << "no goal";
    EXPECT_FLOAT_EQ(point.x, 0.0f);
    EXPECT_FLOAT_EQ(point.y, 0.0f);
    GE3DPoint position;
    unit->GetPosition(position);
    // Every draw lies 4 to 12 map units off the unit on its own land.
    unit->SetGoal(
        new VHUGLocation(position.x, position.y - 6.0f, 0.0f, true, false, false, 0.0f, false, 0),
        false, 0);
    ASSERT_NE(unit->mCurrentGoal, nullptr);
    for (int draw = 0; draw < 20; ++draw) {
        ASSERT_TRUE(VHGetRandomPointAhead(unit, &point)) << draw;
        const double dx = static_cast<double>(point.x - position.x);
        const double dy = static_cast<double>(point.y - position.y);
        const double distance = std::sqrt(dx * dx + dy * dy);
        EXPECT_GE(distance, 4.0 - 1e-4) << draw;
        EXPECT_LE(distance, 12.0 + 1e-4) << draw;
    }
}

TEST(VHContinentHelpersTest, AUnitWithoutAnotherTileOfItsContinentInReachStaysWhereItIs)
{
    // A lone land tile amid deep water.
    Rows rows(32, std::string(32, '~'));
    rows[16][16] = '.';
    PathWorld world(rows);
    Analysis analysis(world);
    VHComplexUnit* const unit = world.Place(kFixtureSpearman, 1, 16, 16);
    unit->SetGoal(new VHUGLocation(1.0f, 1.0f, 0.0f, true, false, false, 0.0f, false, 0), false, 0);
    GE3DPoint position;
    unit->GetPosition(position);
    GE2DPoint point;
    EXPECT_FALSE(VHGetRandomPointAhead(unit, &point));
    EXPECT_FLOAT_EQ(point.x, position.x);
    EXPECT_FLOAT_EQ(point.y, position.y);
}

} // namespace
