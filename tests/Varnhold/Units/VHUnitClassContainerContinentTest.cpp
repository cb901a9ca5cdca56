// The continent that holds a building for the units that work it: the land beside it, so that a
// building standing partly on water (a dock) is worked from the shore.
#include <gtest/gtest.h>

#include <string>

#include "VHAIAnalysisTestMap.h"
#include "VHAIContinent.h"
#include "VHComplexUnit.h"
#include "VHPlacementSearch.h"
#include "VHUUTileGeometry.h"
#include "VHUnitClass.h"

namespace {

using VHAIAnalysisTest::Analysis;
using VHAIPathTest::PathWorld;
using VHAIPathTest::Rows;
using VHDbDataRoot::kFixtureHouse;
using VHDbDataRoot::kFixtureSpearman;

// Land above a lake; a cliff column splits the land's right end from the rest. Row 4 is the
// shore.
Rows Shore()
{
    Rows rows(5, std::string(10, '.') + "#" + std::string(5, '.'));
    rows.resize(11, std::string(16, '~'));
    return rows;
}

TEST(VHUnitClassContainerContinentTest, ABuildingOnTheWaterIsHeldByTheLandBesideIt)
{
    PathWorld world(Shore());
    Analysis analysis(world);
    const auto id = [&](long column, long row) {
        const U2DPoint<long> tile = world.Tile(column, row);
        return gContinentManager->GetContinentID(tile.mX, tile.mY);
    };
    const uint16_t land = id(3, 3);
    const uint16_t right = id(13, 3);
    const uint16_t lake = id(3, 7);
    ASSERT_NE(land, 0);
    ASSERT_NE(right, 0);
    ASSERT_NE(land, right);
    ASSERT_NE(lake, land);
    ASSERT_NE(gContinentManager->GetContinentByID(lake)->mContinentKind, 1);
    struct Case
    {
        const char* name;
        long column;
        long row;
        long container; // a spearman's column on row 1 (on the lake: -2), -1 for none
        uint16_t expected;
    };
    const Case cases[] = {
        {"on land", 3, 2, -1, land},
        // The footprint's upper row stands on the shore, the lower on the lake.
        {"half on the water", 3, 4, -1, land},
        {"one row out on the water", 3, 5, -1, land},
        // The shore above holds both lands: the container's is taken.
        {"by the cliff, with a container on the left", 10, 5, 1, land},
        {"by the cliff, with a container on the right", 10, 5, 13, right},
        {"by the cliff, with a container on the lake", 10, 5, -2, 0},
        {"out in the lake", 6, 8, -1, 0},
    };
    for (const Case& c : cases) {
        VHComplexUnit* const house = world.Place(kFixtureHouse, 1, c.column, c.row);
        VHComplexUnit* container = nullptr;
        if (c.container >= 0)
            container = world.Place(kFixtureSpearman, 1, c.container, 1);
        else if (c.container == -2)
            container = world.Place(kFixtureSpearman, 1, 6, 9);
        EXPECT_EQ(house->mUnitClass->GetContainerContinent(house, container), c.expected) << c.name;
        world.Lift(house);
        if (container != nullptr)
            world.Lift(container);
    }
}

TEST(VHUnitClassContainerContinentTest, AWorkerOnTheShoreFindsItsPlaceBesideABuildingOnTheWater)
{
    PathWorld world(Shore());
    Analysis analysis(world);
    // The house's upper row on the lake's first row, its tile in the lake: the tiles above it
    // are the shore's, on another continent than the tile under the house.
    VHComplexUnit* const house = world.Place(kFixtureHouse, 1, 3, 5);
    VHComplexUnit* const worker = world.Place(kFixtureSpearman, 1, 3, 1);
    const U2DPoint<long> shore = world.Tile(3, 4);
    GE3DPoint place;
    ASSERT_TRUE(VHPickTileNear({shore}, worker, house, true, place));
    EXPECT_EQ(VHFloorToTile(place.x), shore.mX);
    EXPECT_EQ(VHFloorToTile(place.y), shore.mY);
    // A tile of the lake is no place for a land worker.
    EXPECT_FALSE(VHPickTileNear({world.Tile(2, 6)}, worker, house, true, place));
}

} // namespace
