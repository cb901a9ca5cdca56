/*
 * Checks the ship helpers against small seas: the berth search around a dock, the thinning of a
 * naval path and the depth a submarine keeps. Tests place units by column and row of the drawn
 * map, call the helper, and judge the position it returns. The berth search takes the ship's size
 * from its unit class and leaves its progress in the dock's mDockAngle, so one call depends on the
 * calls and placements before it. The submarine test builds its own scene, with a sea bed set
 * around the boat.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "GETransformation.h"
#include "UMFastMath.h"
#include "VHAIAnalysisTestMap.h"
#include "VHComplexUnit.h"
#include "VHShipTestSupport.h"
#include "VHUUShips.h"
#include "VHUUTileGeometry.h"

using VHAIAnalysisTest::Analysis;
using VHAIPathTest::PathWorld;
using VHAIPathTest::Rows;
using VHUnitTest::FixtureClasses;
using namespace VHDbDataRoot;

namespace {

// Open water with a strip of land along the top row.
const Rows kSea = {
    "....................", "~~~~~~~~~~~~~~~~~~~~", "~~~~~~~~~~~~~~~~~~~~", "~~~~~~~~~~~~~~~~~~~~",
    "~~~~~~~~~~~~~~~~~~~~", "~~~~~~~~~~~~~~~~~~~~", "~~~~~~~~~~~~~~~~~~~~", "~~~~~~~~~~~~~~~~~~~~",
    "~~~~~~~~~~~~~~~~~~~~", "~~~~~~~~~~~~~~~~~~~~", "~~~~~~~~~~~~~~~~~~~~", "~~~~~~~~~~~~~~~~~~~~",
    "~~~~~~~~~~~~~~~~~~~~", "~~~~~~~~~~~~~~~~~~~~", "~~~~~~~~~~~~~~~~~~~~", "~~~~~~~~~~~~~~~~~~~~",
};

// A dock of two by two tiles out in the water (its footprint's water is its continent).
class DockTest : public testing::Test
{
protected:
    DockTest() : mAnalysis(mWorld)
    {
        mDock = mWorld.Place(kFixtureHouse, 1, 9, 8);
        mShip = FixtureClasses::Get(kFixtureGalley);
        mShip->mOuterCollisionSphere = 1.2f;
        mShip->mPathFlags = kVHPathWater;
    }

    // Hands back the position alone and drops the facing. The position means something only when
    // found comes back true.
    GE3DPoint Berth(bool& found)
    {
        GETransformation placement;
        found = VHGetDockShipFacing(GE3DPoint(), mShip, mDock, false, placement);
        return placement.GetPosition();
    }

    // Must stay declared ahead of mAnalysis, which is constructed from it; members are initialised
    // in declaration order.
    PathWorld mWorld{kSea};
    Analysis mAnalysis;
    VHComplexUnit* mDock = nullptr;
    VHUnitClass* mShip = nullptr;
};

TEST_F(DockTest, ShipsTakeBerthsSideBySideAroundTheDock)
{
    std::vector<GE3DPoint> berths;
    for (long ship = 0; ship < 4; ++ship) {
        SCOPED_TRACE(ship);
        bool found = false;
        const GE3DPoint berth = Berth(found);
        ASSERT_TRUE(found);
        // On the dock's water, at the berth radius from its centre.
        const U2DPoint<long> tile(VHFloorToTile(berth.x), VHFloorToTile(berth.y));
        EXPECT_EQ(mWorld.Map().GetTileAtLocation(tile)->mTerrainType, kRTSTerrainDeepWater);
        // The footprint is two tiles wide, so its centre lies one tile in from the corner tile on
        // both axes.
        const float dx = berth.x - (static_cast<float>(mDock->mTileX) + 1.0f);
        const float dy = berth.y - (static_cast<float>(mDock->mTileY) + 1.0f);
        EXPECT_NEAR(std::sqrt(dx * dx + dy * dy), 2.3f, 1e-3f);
        for (const GE3DPoint& other : berths)
            EXPECT_NE(U2DPoint<long>(VHFloorToTile(other.x), VHFloorToTile(other.y)), tile);
        berths.push_back(berth);
        // A real galley goes onto the berth's tile, so the next call has to find another one.
        // Place takes drawn columns and rows, hence the way back through Ascii.
        const U2DPoint<long> ascii = mWorld.Ascii(tile);
        mWorld.Place(kFixtureGalley, 1, ascii.mX, ascii.mY);
    }
}

TEST_F(DockTest, ABerthSearchForAShipWithoutACollisionSphereEndsWhenEveryBerthIsTaken)
{
    // Ships on every tile around the dock: no angle is free. A class of sphere 0 has no width to
    // step by, and the sweep still comes to its end.
    mShip->mOuterCollisionSphere = 0.0f;
    // Fills three tiles on every side of the dock: 8 x 8 tiles less the four of the footprint
    // makes 60 galleys.
    for (long column = 6; column <= 13; ++column) {
        for (long row = 5; row <= 12; ++row) {
            if (column < 9 || column > 10 || row < 8 || row > 9)
                mWorld.Place(kFixtureGalley, 2, column, row);
        }
    }
    const float before = mDock->mDockAngle;
    // Starts as true so that the false below can come only from the search.
    bool found = true;
    Berth(found);
    EXPECT_FALSE(found);
    EXPECT_NE(mDock->mDockAngle, before);
    // The failed sweep leaves the angle moved, but no further than about one full turn.
    EXPECT_LE(mDock->mDockAngle, static_cast<float>(kUMTwoPi) + 0.1f);
}

TEST(VHUUShipsTest, ADockWithoutWaterGivesNoBerthAndMovesItsAngleOn)
{
    PathWorld world(kSea);
    VHComplexUnit* const dock = world.Place(kFixtureHouse, 1, 9, 8);
    VHUnitClass* const ship = FixtureClasses::Get(kFixtureGalley);
    ship->mOuterCollisionSphere = 1.2f;
    // Half the angular width of a ship: 0.6 is half the sphere of 1.2 and 2.3 is the berth radius,
    // which gives about 0.130 radians.
    const float w = 0.6f / 2.3f * 0.5f;
    dock->mDockAngle = 1.0f;
    for (long call = 1; call <= 3; ++call) {
        GETransformation placement;
        // Read before the call, because the call itself changes mDockAngle. Each failure adds
        // twice w plus 0.0174, about 0.278, so three calls take the angle from 1.0 to about 1.835.
        const float start = dock->mDockAngle + w;
        EXPECT_FALSE(VHGetDockShipFacing(GE3DPoint(), ship, dock, false, placement));
        EXPECT_FLOAT_EQ(dock->mDockAngle, start + w + 0.0174f);
    }
}

// A galley on the sea, off the building-region cells, with a path along one row.
class NavalPathTest : public testing::Test
{
protected:
    NavalPathTest()
    {
        mShip = mWorld.Place(kFixtureGalley, 1, 1, 5);
        mWorld.Lift(mShip);
    }

    // Builds a path of tile centres from column 1 eastwards, lets VHAdjustNavalPath edit it in
    // place, and returns the original indices of the points left.
    std::vector<long> Thin(long row, long count, bool thin)
    {
        std::vector<GE3DPoint> path;
        for (long i = 0; i < count; ++i) {
            const U2DPoint<long> tile = mWorld.Tile(1 + i, row);
            path.push_back(GE3DPoint(static_cast<float>(tile.mX) + 0.5f,
                                     static_cast<float>(tile.mY) + 0.5f, 0.0f));
        }
        VHAdjustNavalPath(mShip, path, thin);
        std::vector<long> kept;
        // Taking 1 off the column undoes the 1 + i above. The y is given as 0 because just the
        // column is read back.
        for (const GE3DPoint& point : path)
            kept.push_back(mWorld.Ascii(U2DPoint<long>(VHFloorToTile(point.x), 0)).mX - 1);
        return kept;
    }

    PathWorld mWorld{kSea};
    VHComplexUnit* mShip = nullptr;
};

TEST_F(NavalPathTest, AShipSailsStraightAcrossOpenWaterAndKeepsPointsAlongTheShore)
{
    struct Case
    {
        const char* name;
        long row;
        long count;
        bool thin;
        std::vector<long> kept;
    };
    // The first and last points survive in every case, and paths of up to three points come back
    // whole.
    const Case cases[] = {
        {"two points", 5, 2, true, {0, 1}},
        {"three points", 5, 3, true, {0, 1, 2}},
        {"one point", 5, 1, true, {0}},
        {"not asked", 5, 7, false, {0, 1, 2, 3, 4, 5, 6}},
        // The first four inner points stay; then at most three dropped in a row.
        {"open water", 5, 14, true, {0, 1, 2, 3, 4, 9, 13}},
        // Beside the land every other point stays: the land flanks the way.
        {"along the shore", 1, 14, true, {0, 1, 2, 3, 4, 6, 8, 10, 12, 13}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Thin(c.row, c.count, c.thin), c.kept);
    }
}

TEST_F(NavalPathTest, PointsNearOtherUnitsAreKept)
{
    const std::vector<long> open = Thin(5, 14, true);
    // The house stands next to the row the path follows. The second path is built afresh, so a
    // larger count comes from the house and not from the first thinning.
    mWorld.Place(kFixtureHouse, 1, 11, 6);
    const std::vector<long> near = Thin(5, 14, true);
    EXPECT_GT(near.size(), open.size());
}

TEST(VHUUShipsTest, ASubmarineHoldsItsDiveDepthAndRisesUnderAHighSeaBed)
{
    struct Case
    {
        const char* name;
        float seabed;
        float start;
        float firstStep;
        float settled;
    };
    // One call moves the depth by 0.005. The dive from -0.4 to -1.5 takes about 220 calls and the
    // rise from -1.0 to -0.4 about 120, so the 400 below are enough for both and also show that
    // the depth then holds.
    const Case cases[] = {
        {"deep water: down to the dive depth", -3.0f, -0.4f, -0.405f, -1.5f},
        {"a high sea bed: up to -0.4", -0.2f, -1.0f, -0.995f, -0.4f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VHShipTest::SeaScene scene;
        VHShipTest::SetSeabed(*scene.Map(), 50, 50, 70, 70, c.seabed);
        VHComplexUnit* const diver = scene.Ship(kFixtureDiver, 60.5f, 60.5f, 1, c.start);
        GE3DPoint point(60.5f, 60.5f, c.start);
        VHAdjustDiveDepth(diver, point);
        EXPECT_FLOAT_EQ(point.z, c.firstStep);
        float last = point.z;
        for (long call = 0; call < 400; ++call) {
            VHAdjustDiveDepth(diver, point);
            EXPECT_LE(std::fabs(point.z - last), 0.005f + 1e-6f);
            last = point.z;
        }
        EXPECT_FLOAT_EQ(point.z, c.settled);
        // VHGetSeabedDepth reaches the settled depth in a single call. A start of -1.0 under a bed
        // at -0.2 gives -0.4, while -0.4 above a bed at -3.0 gives -1.5.
        GE3DPoint made(60.5f, 60.5f, c.start);
        VHGetSeabedDepth(diver, made);
        EXPECT_FLOAT_EQ(made.z, c.start <= c.seabed ? -0.4f : -1.5f);
    }
}

} // namespace
