/*
 * Checks how the plain helicopter, the flying priest and the flying transport hold their height,
 * move, unload, crash and regenerate. The tests place units in the fixture's AirWorld, then either
 * question the unit's class directly or start an action and read back the waypoints, physics
 * action and conditions it leaves on the unit. Class objects are looked up by type and shared by
 * their units, while tile, altitude and waypoints belong to the single unit. Behaviour common to
 * the three kinds runs in a loop over their types, with the type traced so that a failure names
 * its kind.
 */
#include <gtest/gtest.h>

#include "VHAircraftTestSupport.h"
#include "VHUCAirplane.h"
#include "VHUCHelicopter.h"
#include "VHUCHelicopterPriest.h"
#include "VHUCHelicopterTransport.h"
#include "VHUGLocation.h"

using namespace VHAircraftTest;
using namespace VHDbDataRoot;

namespace {

class HelicopterTest : public ::testing::Test
{
protected:
    // Makes a unit of whatever type is passed, soldiers included. The z is the height at which the
    // unit is placed, not its cruise altitude.
    VHComplexUnit* Helicopter(long type, float x, float y, float z)
    {
        return mAir.Make(type, 1, x, y, z);
    }

    // GoogleTest builds a new fixture object for each test, so every test works in an AirWorld of
    // its own.
    AirWorld mAir;
};

TEST_F(HelicopterTest, ClassesOfTheHelicopterCategoriesAreHelicopterKinds)
{
    // dynamic_cast gives null for a wrong class, so these checks also back the unchecked
    // static_cast to VHUCHelicopterTransport in the unloading and rendezvous tests.
    EXPECT_NE(dynamic_cast<VHUCHelicopter*>(AirWorld::Class(kFixtureHelicopter)), nullptr);
    EXPECT_NE(dynamic_cast<VHUCHelicopterPriest*>(AirWorld::Class(kFixtureHelicopterPriest)),
              nullptr);
    EXPECT_NE(dynamic_cast<VHUCHelicopterTransport*>(AirWorld::Class(kFixtureHelicopterTransport)),
              nullptr);
    EXPECT_TRUE(AirWorld::Class(kFixtureHelicopter)->FliesOver());
    EXPECT_TRUE(AirWorld::Class(kFixtureHelicopterPriest)->FliesOver());
    EXPECT_EQ(AirWorld::Class(kFixtureHelicopterPriest)->GetPopulationCost(), 2);
}

TEST_F(HelicopterTest, HeightKeepsTheCruiseAltitudeAboveTheTerrainUpToTwelve)
{
    // The units start at y 60.5 with a cruise altitude of 3, and ground passed on the way counts.
    // The point at y 66.5 lies beyond the spot raised at 64 and still gets 2 + 3 = 5; the one at
    // 62.5 lies before it and gets 3. At 74.5 the plateau would give 15 + 3 = 18, which is cut to
    // 12.
    mAir.Raise(60, 64, 2.0f);
    mAir.Raise(60, 70, 15.0f); // a plateau higher than 12
    const struct
    {
        long type;
        GE3DPoint point;
        float height;
    } cases[] = {
        {kFixtureHelicopter, GE3DPoint(60.5f, 62.5f, 0.0f), 3.0f},
        {kFixtureHelicopter, GE3DPoint(60.5f, 66.5f, 0.0f), 5.0f},  // over the hill
        {kFixtureHelicopter, GE3DPoint(60.5f, 74.5f, 0.0f), 12.0f}, // over the plateau
        {kFixtureHelicopterTransport, GE3DPoint(60.5f, 66.5f, 0.0f), 5.0f},
        {kFixtureHelicopterTransport, GE3DPoint(60.5f, 74.5f, 0.0f), 12.0f},
        {kFixtureHelicopterPriest, GE3DPoint(60.5f, 74.5f, 0.0f), 12.0f},
        {kFixtureHelicopterPriest, GE3DPoint(60.5f, 62.5f, 20.0f), 12.0f},
    };
    // In the last case the ground up to the point is flat, which alone would give 3. The 12 comes
    // from the point's own z of 20, cut to the same ceiling.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        SCOPED_TRACE(c.point.y);
        VHComplexUnit* const unit = Helicopter(c.type, 60.5f, 60.5f, 3.0f);
        EXPECT_FLOAT_EQ(unit->mUnitClass->GetHeightAt(unit, c.point), c.height);
    }
}

TEST_F(HelicopterTest, OffTheMapOnlyThePlainHelicopterKeepsItsCruiseAltitude)
{
    // With no ground to read, the plain helicopter answers with its cruise altitude of 3, while
    // the other two hand back the z of the point, which is 0.5 in all the calls below.
    const struct
    {
        long type;
        float height;
    } cases[] = {{kFixtureHelicopter, 3.0f},
                 {kFixtureHelicopterTransport, 0.5f},
                 {kFixtureHelicopterPriest, 0.5f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        VHComplexUnit* const unit = Helicopter(c.type, 60.5f, 60.5f, 3.0f);
        // Writing the tile fields alone leaves the unit's position at 60.5, so the tile line
        // starts far off the map although the model has not moved.
        unit->mTileX = -500;
        unit->mTileY = -500;
        EXPECT_FLOAT_EQ(unit->mUnitClass->GetHeightAt(unit, GE3DPoint(-400.5f, -400.5f, 0.5f)),
                        c.height);
        // Points that name no tile or lie beyond any map, and a unit off the map, search no
        // endless tile line.
        const float far = 3.0e9f;
        // 3.0e9 is above 2147483647, the largest 32-bit long, so where long has 32 bits it cannot
        // be converted to a tile number. 9.0e6 converts, but names a column far beyond the map.
        EXPECT_FLOAT_EQ(unit->mUnitClass->GetHeightAt(unit, GE3DPoint(far, far, 0.5f)), c.height);
        EXPECT_FLOAT_EQ(unit->mUnitClass->GetHeightAt(unit, GE3DPoint(9.0e6f, 60.5f, 0.5f)),
                        c.height);
        unit->mTileX = kRTSOffMap;
        EXPECT_FLOAT_EQ(unit->mUnitClass->GetHeightAt(unit, GE3DPoint(-400.5f, -400.5f, 0.5f)),
                        c.height);
        // Puts the tile back in step with the position before the next kind joins the same world.
        unit->mTileX = 60;
        unit->mTileY = 60;
    }
}

TEST_F(HelicopterTest, CreationLiftsTheHelicopterToItsHeight)
{
    // Ground at 2 plus 3 of altitude makes 5. The unit is placed at z 0, so the 3 does not come
    // from its starting height. UnitCreated also stores the result: mCruiseAltitude ends at 5,
    // with the ground included.
    mAir.Raise(60, 60, 2.0f);
    for (const long type :
         {kFixtureHelicopter, kFixtureHelicopterPriest, kFixtureHelicopterTransport}) {
        SCOPED_TRACE(type);
        VHComplexUnit* const unit = Helicopter(type, 60.5f, 60.5f, 0.0f);
        unit->mUnitClass->UnitCreated(unit);
        EXPECT_FLOAT_EQ(unit->mPhysicalModel.mTransformation.GetPosition().z, 5.0f);
        EXPECT_FLOAT_EQ(unit->mCruiseAltitude, 5.0f);
    }
}

TEST_F(HelicopterTest, FlyingTransportsSetNothingDownOverTerrainOneOrNine)
{
    // Terrain 12 is open to a flying transport, whereas the naval transport refuses it.
    const struct
    {
        long terrain;
        bool unloads;
    } cases[] = {{0, true}, {1, false}, {9, false}, {12, true}, {2, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.terrain);
        mAir.Tile(62, 62)->mTerrainType = c.terrain;
        EXPECT_EQ(VHUCHelicopterTransport::IsUnloadTerrain(62, 62), c.unloads);
    }
    // Where there is no tile, there is no terrain to judge and the answer is false.
    EXPECT_FALSE(VHUCHelicopterTransport::IsUnloadTerrain(-300, -300));
}

TEST_F(HelicopterTest, AFlyingTransportUnloadsOnlyOverUnloadTerrainOfTheMap)
{
    // The transport stays at tile (60, 60) for all cases; the answer turns on the tile asked
    // about.
    VHComplexUnit* const transport = Helicopter(kFixtureHelicopterTransport, 60.5f, 60.5f, 3.0f);
    VHUnitClass& transportClass = *AirWorld::Class(kFixtureHelicopterTransport);
    mAir.Tile(62, 62)->mTerrainType = 1;
    mAir.Tile(63, 62)->mTerrainType = 9;
    mAir.Tile(64, 62)->mTerrainType = kRTSTerrainCliff;
    const struct
    {
        long x;
        long y;
        bool unloads;
    } cases[] = {
        {61, 62, true},
        {62, 62, false},
        {63, 62, false},
        // What every transport refuses: cliffs, the diamond's edge, no tile.
        {64, 62, false},
        {0, 63, false},
        {0, 0, false},
        {-300, -300, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(
            static_cast<VHUCHelicopterTransport&>(transportClass).CanUnloadAt(transport, c.x, c.y),
            c.unloads);
    }
}

TEST_F(HelicopterTest, AFlyingTransportMeetsItsPassengersAtTheNearestOfThemAndHasRoom)
{
    VHComplexUnit* const transport = Helicopter(kFixtureHelicopterTransport, 60.5f, 60.5f, 3.0f);
    auto& transportClass =
        static_cast<VHUCHelicopterTransport&>(*AirWorld::Class(kFixtureHelicopterTransport));
    // The first soldier is 10 away, the second about 3.6 (2 across, 3 up). The nearer one stands
    // second in the list, so picking simply the first passenger would fail.
    VHComplexUnit* const far = Helicopter(kFixtureSoldier, 70.5f, 60.5f, 0.0f);
    VHComplexUnit* const near = Helicopter(kFixtureSoldier, 58.5f, 63.5f, 0.0f);
    // No expected tile is (-1, -1), so an output that FindRendezvousTiles left unwritten would
    // show.
    const U2DPoint<long> unset(-1, -1);
    U2DPoint<long> transportTile = unset;
    U2DPoint<long> passengerTile = unset;
    transportClass.FindRendezvousTiles({far, near}, transport, transportTile, passengerTile);
    EXPECT_EQ(passengerTile, U2DPoint<long>(58, 63));
    EXPECT_EQ(transportTile, U2DPoint<long>(58, 63));
    // Without passengers both stay at the transport's own tile.
    transportTile = unset;
    passengerTile = unset;
    transportClass.FindRendezvousTiles({}, transport, transportTile, passengerTile);
    EXPECT_EQ(passengerTile, U2DPoint<long>(60, 60));
    EXPECT_EQ(transportTile, U2DPoint<long>(60, 60));
    EXPECT_TRUE(transportClass.HasRoom(transport, near));
}

TEST_F(HelicopterTest, DyingHelicopterHasFinishedOnlyBelowGroundLevel)
{
    // The ground is at 1.0 and the comparison is strict: at exactly 1.0 the crash is still going
    // on, at 0.9 it has finished. SetLocation moves the unit by hand, so no physics step is
    // needed.
    mAir.Raise(60, 60, 1.0f);
    for (const long type :
         {kFixtureHelicopter, kFixtureHelicopterPriest, kFixtureHelicopterTransport}) {
        SCOPED_TRACE(type);
        VHComplexUnit* const unit = Helicopter(type, 60.5f, 60.5f, 4.0f);
        // Gives the unit a path to lose; without it the check for empty waypoints would prove
        // nothing.
        unit->AddWaypoint(GE3DPoint(60.5f, 70.5f, 4.0f), true);
        mAir.Start(unit, kVHActionDying);
        EXPECT_EQ(unit->mPhysicsAction, kVHFlightCrashing);
        EXPECT_TRUE(unit->mWaypoints.empty());
        VHUnitClass* const c = unit->mUnitClass;
        EXPECT_EQ(c->EvaluateCondition(unit, kVHConditionDyingAnimationFinished), 0);
        unit->SetLocation(GE3DPoint(60.5f, 60.5f, 1.0f), true);
        EXPECT_EQ(c->EvaluateCondition(unit, kVHConditionDyingAnimationFinished), 0);
        unit->SetLocation(GE3DPoint(60.5f, 60.5f, 0.9f), true);
        EXPECT_EQ(c->EvaluateCondition(unit, kVHConditionDyingAnimationFinished), 1);
    }
}

TEST_F(HelicopterTest, PreparingToMoveFliesToTheGoalAndStopHovers)
{
    for (const long type :
         {kFixtureHelicopter, kFixtureHelicopterPriest, kFixtureHelicopterTransport}) {
        SCOPED_TRACE(type);
        VHComplexUnit* const unit = Helicopter(type, 60.5f, 60.5f, 3.0f);
        unit->SetGoal(new VHUGLocation(60.5f, 70.5f, 0.0f, true, false, false, 0.0f, false, 0),
                      false, 0);
        unit->RefreshGoals();
        VHUnitClass* const c = unit->mUnitClass;
        // Having a goal is not enough: the condition turns to 1 after the prepare action has laid
        // the path.
        EXPECT_EQ(c->EvaluateCondition(unit, kVHConditionMovePreparationComplete), 0);
        mAir.Start(unit, kVHActionPrepareToMove);
        EXPECT_EQ(unit->mPhysicsAction, kVHFlightSearching);
        ASSERT_FALSE(unit->mWaypoints.empty());
        EXPECT_FLOAT_EQ(unit->mWaypoints.back().mPoint.y, 70.5f);
        EXPECT_EQ(unit->mAnimation, kVHFlightAnimation);
        EXPECT_EQ(c->EvaluateCondition(unit, kVHConditionMovePreparationComplete), 1);
        mAir.Start(unit, kVHActionStop);
        EXPECT_EQ(unit->mPhysicsAction, kVHFlightStopping);
    }
}

// The way of a flight begins with the waypoint ahead: taking the next waypoint keeps it until the
// unit has reached it, so a helicopter (or a flying priest going for a target in range) sent less
// than one step away flies on to its one waypoint instead of dropping it and halting.
TEST_F(HelicopterTest, TheNextWaypointIsTakenOnlyOnceTheOneAheadIsReached)
{
    constexpr long kGetNextMoveWaypoint = 9000;
    constexpr unsigned long kNextWaypointRetrieved = 9005;
    for (const long type :
         {kFixtureHelicopter, kFixtureHelicopterPriest, kFixtureHelicopterTransport}) {
        SCOPED_TRACE(type);
        VHComplexUnit* const unit = Helicopter(type, 60.5f, 60.5f, 3.0f);
        // The goal is one unit east of the start, so the path has a single waypoint, and dropping
        // it too early would leave the unit with nowhere to fly.
        unit->SetGoal(new VHUGLocation(61.5f, 60.5f, 0.0f, true, false, false, 0.0f, false, 0),
                      false, 0);
        unit->RefreshGoals();
        VHUnitClass* const c = unit->mUnitClass;
        unit->mArrivedAtWaypoint = true; // left over from an earlier way
        // Preparing the move must clear the stale arrival flag. If it stayed true, the next fetch
        // would take the new waypoint for a reached one and drop it.
        mAir.Start(unit, kVHActionPrepareToMove);
        ASSERT_EQ(unit->mWaypoints.size(), 1u);
        EXPECT_FALSE(unit->mArrivedAtWaypoint);
        mAir.Start(unit, kGetNextMoveWaypoint);
        ASSERT_EQ(unit->mWaypoints.size(), 1u);
        EXPECT_FLOAT_EQ(unit->mWaypoints.front().mPoint.x, 61.5f);
        // Keeping the waypoint ahead also counts as having retrieved one, so the condition is 1
        // although the list did not change.
        EXPECT_EQ(c->EvaluateCondition(unit, kNextWaypointRetrieved), 1);
        // Reached (as the flight's step finds on arriving): the waypoint is dropped.
        unit->mArrivedAtWaypoint = true;
        mAir.Start(unit, kGetNextMoveWaypoint);
        EXPECT_TRUE(unit->mWaypoints.empty());
        EXPECT_FALSE(unit->mArrivedAtWaypoint);
    }
}

TEST_F(HelicopterTest, UpdateMovesKeepsTheHitPointsOfTheTickAndRegenerates)
{
    // Counts its steps, which lets the test tell an Update that flew the unit from one that did
    // not.
    StraightFlightModel model;
    AirWorld::Class(kFixtureHelicopter)->mPhysicsModel = &model;
    VHComplexUnit* const unit = Helicopter(kFixtureHelicopter, 60.5f, 60.5f, 3.0f);
    unit->AddWaypoint(GE3DPoint(60.5f, 70.5f, 3.0f), true);
    unit->mHitPoints = 50;
    unit->mLastHitPoints = 120;
    unit->mReloadTimer = 250;
    mAir.SetAction(unit, kVHActionIdle);
    // One Update covers a tick of 100 ms, so the reload timer falls from 250 to 150. The stale 120
    // in mLastHitPoints gives way to the 50 the unit has at this tick.
    AirWorld::Class(kFixtureHelicopter)->Update(unit);
    EXPECT_EQ(model.mSteps, 1);
    EXPECT_EQ(unit->mLastHitPoints, 50);
    EXPECT_EQ(unit->mReloadTimer, 150);
    EXPECT_GT(unit->mPhysicalModel.mTransformation.GetPosition().y, 60.5f);
    // Off the map the model is not stepped.
    unit->mTileX = kRTSOffMap;
    AirWorld::Class(kFixtureHelicopter)->Update(unit);
    EXPECT_EQ(model.mSteps, 1);
    unit->mTileX = 60;
}

} // namespace
