// Where a loaded naval transport puts its cargo ashore: at the coast of the tile it was told to
// unload at, reached by the water it sails, wherever the transport happens to stand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "VHAIAnalysisTestMap.h"
#include "VHComplexUnit.h"
#include "VHUCNavalTransport.h"
#include "VHUGUnloadTransport.h"

namespace {

using VHAIAnalysisTest::Analysis;
using VHAIPathTest::PathWorld;
using VHAIPathTest::Rows;
using VHDbDataRoot::kFixtureMilitaryTransportShip;
using VHDbDataRoot::kFixtureSpearman;

// Home land in columns 0 to 9, a strait in columns 10 to 19 and a long island from column 20
// on, 40 rows from north to south.
Rows HomeStraitAndIsland()
{
    return Rows(40, std::string(10, '.') + std::string(10, '~') + std::string(20, '.'));
}

long RingDistance(const U2DPoint<long>& a, const U2DPoint<long>& b)
{
    return std::max(std::labs(a.mX - b.mX), std::labs(a.mY - b.mY));
}

// The ship stands in the strait at one end of the island and is told to unload at a tile by the
// island's coast at the other end (or at the same end, or inland): it steers to the island's
// coast by that tile and puts its cargo ashore there, not at the coast nearest itself.
TEST(VHUCNavalTransportTest, ALoadedShipLandsItsCargoAtTheCoastByTheTileItWasToldToUnloadAt)
{
    struct Case
    {
        const char* name;
        long shipRow;
        long wantedColumn;
        long wantedRow;
    };
    const Case cases[] = {
        {"the far end of the island", 3, 22, 36},
        {"the end where the ship stands", 3, 22, 4},
        {"the far end, inland", 3, 30, 36},
        {"the far end, from the south", 36, 22, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PathWorld world(HomeStraitAndIsland());
        Analysis analysis(world);
        VHComplexUnit* const ship = world.Place(kFixtureMilitaryTransportShip, 1, 15, c.shipRow);
        ASSERT_NE(dynamic_cast<VHUCNavalTransport*>(ship->mUnitClass), nullptr);
        VHComplexUnit* const rider = world.Place(kFixtureSpearman, 1, 5, c.shipRow);
        ASSERT_EQ(ship->LoadCargo(rider, true, false), keseOK);
        const U2DPoint<long> wanted = world.Tile(c.wantedColumn, c.wantedRow);
        VHUGUnloadTransport goal(ship, wanted.mX, wanted.mY, true);
        // The island's first column by the wanted tile's row, and the strait beside it.
        const U2DPoint<long> coast = world.Tile(20, c.wantedRow);
        const U2DPoint<long> landing = world.Ascii(goal.mUnloadTile);
        EXPECT_LE(RingDistance(goal.mTransportDestination, coast), 1)
            << "steers to " << world.Ascii(goal.mTransportDestination).mX << " "
            << world.Ascii(goal.mTransportDestination).mY;
        EXPECT_GE(landing.mX, 20) << "unloads on the island";
        EXPECT_LE(std::labs(landing.mY - c.wantedRow), 1)
            << "unloads at " << landing.mX << " " << landing.mY;
        EXPECT_LE(RingDistance(goal.mFirstCargoTile, coast), 1);
    }
}

} // namespace
