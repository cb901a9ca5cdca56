/*
 * Drives aircraft through their actions and conditions and checks the path, turn order, goals and
 * home base that result. A typical test makes a plane in AirWorld, gives it a goal or home, starts
 * an action with mAir.Start and reads the waypoints back. The simulation answers as air traffic
 * control: tests set its airports, nearest airport and refusals beforehand and read its recorded
 * requests afterwards. Further fixtures add the geometry of a bomb drop and the birds, and a
 * scripted sortie is flown twice to show that equal starts give equal checksums.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "VHAircraftTestSupport.h"
#include "VHUCAirAnimal.h"
#include "VHUCAirplane.h"
#include "VHUCFlight.h"
#include "VHUGAttackUnit.h"
#include "VHUGLocation.h"
#include "VHUnitHelpers.h"

using namespace VHAircraftTest;
using namespace VHDbDataRoot;

namespace {

// Each test gets a new AirWorld, but class and upgrade values are shared by the units inside it,
// so a test that changes one puts it back before relying on it again.
class AirplaneTest : public ::testing::Test
{
protected:
    // The cast is unchecked; the first test confirms the class of this type with a dynamic_cast.
    static VHUCAirplane* Airplane()
    {
        return static_cast<VHUCAirplane*>(AirWorld::Class(kFixtureAirplane));
    }
    static VHUCAirplane* Bomber()
    {
        return static_cast<VHUCAirplane*>(AirWorld::Class(kFixtureBomber));
    }
    // Speed divided by turn rate: 4 tiles a second at 2 radians a second gives a circle of radius
    // 2. The rate must not be zero.
    static float TurnRadius(const VHComplexUnit* unit)
    {
        return unit->mPlayerUnitClass->mMaxVelocity / unit->mPlayerUnitClass->mMaxAngularVelocity;
    }
    // A plane of player 1 at a point, heading +y.
    VHComplexUnit* Plane(float x, float y, float z, long type = kFixtureAirplane)
    {
        return mAir.Make(type, 1, x, y, z);
    }
    // The quarter is written after placement and selects the runway's direction: 0 is +y, 1 is -y,
    // 2 is +x and 3 is -x.
    VHComplexUnit* Airport(float x, float y, long quarter)
    {
        VHComplexUnit* const airport = mAir.mWorld.Make(kFixtureAirport, 1, x, y);
        airport->mFacingQuarter = quarter;
        return airport;
    }
    // RefreshGoals follows at once, so that the action a test starts next already works with this
    // goal.
    static void GiveLocationGoal(VHComplexUnit* unit, float x, float y)
    {
        unit->SetGoal(new VHUGLocation(x, y, 0.0f, true, false, false, 0.0f, false, 0), false, 0);
        unit->RefreshGoals();
    }

    AirWorld mAir;
};

// Plain planes and bombers are both reached through VHUCAirplane, so IsBomber and not the C++ type
// tells them apart.
TEST_F(AirplaneTest, ClassesOfTheAirCategoriesAreAircraftKinds)
{
    EXPECT_NE(dynamic_cast<VHUCAirplane*>(AirWorld::Class(kFixtureAirplane)), nullptr);
    EXPECT_NE(dynamic_cast<VHUCAirAnimal*>(AirWorld::Class(kFixtureBird)), nullptr);
    EXPECT_TRUE(Bomber()->IsBomber());
    EXPECT_FALSE(Airplane()->IsBomber());
    EXPECT_TRUE(Airplane()->CanAttackMove());
    EXPECT_FALSE(AirWorld::Class(kFixtureBird)->CanAttackMove());
}

// UnitCreated is called by hand on a finished plane. The cruise altitude is set to 4 before, so
// the 0 afterwards must come from this call, and back() looks at the latest weighing only.
TEST_F(AirplaneTest, CreationWeighsThePlaneAtItsAirTrafficControlAndGroundsItsCruise)
{
    VHComplexUnit* const plane = Plane(60.5f, 60.5f, 0.0f);
    plane->mCruiseAltitude = 4.0f;
    Airplane()->UnitCreated(plane);
    ASSERT_FALSE(mAir.mSimulation.mWeights.empty());
    EXPECT_EQ(mAir.mSimulation.mWeights.back().first, plane);
    EXPECT_EQ(mAir.mSimulation.mWeights.back().second, 1);
    EXPECT_EQ(plane->mCruiseAltitude, 0.0f);
}

// Over flat ground the answer is 6. The hill of 4 on the way gives 4 + 6 = 10 and the hill of 5
// inside the left turn gives 11, while the plateau of 15 would need 21 and is held at 12.
TEST_F(AirplaneTest, HeightClearsTheTerrainAlongTheWayAndNeverPassesTwelve)
{
    VHComplexUnit* const plane = Plane(60.5f, 60.5f, 6.0f);
    const float radius = TurnRadius(plane);
    // A radius above 1 keeps the third hill out of the plane's own column: with 2.5 it stands at
    // column 63, the plane at 60.
    ASSERT_GT(radius, 1.0f);
    // A hill north of the plane, a plateau higher than 12 further on, and a hill on the right
    // where the centre of a left-hand turn lies (the hill on the way lies outside both turns).
    mAir.Raise(60, 67, 4.0f);
    mAir.Raise(60, 70, 15.0f);
    mAir.Raise(static_cast<long>(std::floor(60.5f + radius)), 60, 5.0f);
    // The order selects the ground that is searched: the line to the point when flying straight,
    // the turning circle otherwise. That is why the same point gives 6, 11 and 6 for straight,
    // left and right.
    const struct
    {
        int64_t order;
        GE3DPoint point;
        float height;
    } cases[] = {
        {kVHFlightStraight, GE3DPoint(60.5f, 62.5f, 6.0f), 6.0f},  // flat all the way
        {kVHFlightStraight, GE3DPoint(60.5f, 68.5f, 6.0f), 10.0f}, // over the hill
        {kVHFlightStraight, GE3DPoint(60.5f, 74.5f, 6.0f), 12.0f}, // over the plateau
        {kVHFlightStraight, GE3DPoint(60.5f, 62.5f, 20.0f), 12.0f},
        {kVHFlightTurnLeft, GE3DPoint(60.5f, 62.5f, 6.0f), 11.0f}, // turning over the hill
        {kVHFlightTurnRight, GE3DPoint(60.5f, 62.5f, 6.0f), 6.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.point.y);
        SCOPED_TRACE(c.order);
        plane->mPhysicsOrder = c.order;
        EXPECT_FLOAT_EQ(Airplane()->GetHeightAt(plane, c.point), c.height);
    }
    // A plane off the map clears the point's own tile; one turning on an absurd radius searches a
    // bounded circle.
    const int64_t tileX = plane->mTileX;
    plane->mTileX = kRTSOffMap;
    plane->mPhysicsOrder = kVHFlightStraight;
    EXPECT_FLOAT_EQ(Airplane()->GetHeightAt(plane, GE3DPoint(60.5f, 66.5f, 6.0f)), 10.0f);
    plane->mTileX = tileX;
    const float angular = plane->mPlayerUnitClass->mMaxAngularVelocity;
    // Dividing by so small a rate makes the radius ten thousand times the speed, far larger than
    // the map. The call must still return, and the distant circle meets none of the hills.
    plane->mPlayerUnitClass->mMaxAngularVelocity = 1.0e-4f;
    plane->mPhysicsOrder = kVHFlightTurnLeft;
    EXPECT_FLOAT_EQ(Airplane()->GetHeightAt(plane, GE3DPoint(60.5f, 62.5f, 6.0f)), 6.0f);
    plane->mPlayerUnitClass->mMaxAngularVelocity = angular;
    // The clearance is taken above the ground under the point.
    mAir.Raise(60, 57, 2.0f);
    plane->mPhysicsOrder = kVHFlightStraight;
    EXPECT_FLOAT_EQ(Airplane()->GetHeightAt(plane, GE3DPoint(60.5f, 57.5f, 6.0f)), 6.0f);
}

// Two conditions must hold together: the plane is above the ground and its flight time is used up.
// The four rows cover each combination.
TEST_F(AirplaneTest, FlightTimeAlarmOnlyInTheAir)
{
    VHComplexUnit* const plane = Plane(60.5f, 60.5f, 0.0f);
    const struct
    {
        float height;
        int64_t flightTime;
        long alarm;
    } cases[] = {{0.0f, 0, 0}, {3.0f, 0, 1}, {3.0f, 500, 0}, {0.0f, 500, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        plane->SetLocation(GE3DPoint(60.5f, 60.5f, c.height), true);
        plane->mFlightTime = c.flightTime;
        EXPECT_EQ(Airplane()->EvaluateCondition(plane, kVHConditionFlightTimeAlarm), c.alarm);
    }
}

// One update takes 100 off the flight time, so 60000 becomes 59900, and 50 stops at 0 instead of
// going negative. A cinematic or the idle action leaves the value alone.
TEST_F(AirplaneTest, FlightTimeRunsDownInFlightButNotWhenIdleOrDuringACinematic)
{
    VHComplexUnit* const plane = Plane(60.5f, 60.5f, 5.0f);
    const struct
    {
        long action;
        bool cinematic;
        int64_t before;
        int64_t after;
    } cases[] = {{kVHActionFly, false, 60000, 59900},
                 {kVHActionFly, false, 50, 0},
                 {kVHActionFly, true, 60000, 60000},
                 {kVHActionIdle, false, 60000, 60000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        mAir.SetAction(plane, c.action);
        mAir.mWorld.mWorld.mInCinematic = c.cinematic;
        plane->mFlightTime = c.before;
        Airplane()->Update(plane);
        EXPECT_EQ(plane->mFlightTime, c.after);
    }
    mAir.mWorld.mWorld.mInCinematic = false;
}

// A turn may be reversed only when the update carries the flight time into a new second: 5500 to
// 5400 stays within one, 5050 to 4950 crosses 5000. Starting a turn from straight flight and going
// back to straight need no such crossing.
TEST_F(AirplaneTest, TurnOrderChangesOncePerSecondButStraightensAtOnce)
{
    VHComplexUnit* const plane = Plane(60.5f, 60.5f, 5.0f);
    const float radius = TurnRadius(plane);
    // Half a tile ahead and one radius to the side, so the plane has to turn to reach it. The
    // point ahead lies six radii away on the present heading.
    const GE3DPoint right(60.5f + radius, 60.5f + 0.5f, 5.0f);
    const GE3DPoint left(60.5f - radius, 60.5f + 0.5f, 5.0f);
    const GE3DPoint ahead(60.5f, 60.5f + 6.0f * radius, 5.0f);
    const struct
    {
        int64_t order;
        GE3DPoint waypoint;
        long action;
        int64_t flightTime;
        int64_t expected;
    } cases[] = {
        {kVHFlightStraight, right, kVHActionFly, 5500, kVHFlightTurnRight},
        {kVHFlightStraight, left, kVHActionFly, 5500, kVHFlightTurnLeft},
        {kVHFlightTurnLeft, right, kVHActionFly, 5500, kVHFlightTurnLeft},  // same second
        {kVHFlightTurnLeft, right, kVHActionFly, 5050, kVHFlightTurnRight}, // a second passed
        {kVHFlightTurnLeft, right, kVHActionFly, 900, kVHFlightTurnRight},  // the last second
        {kVHFlightTurnLeft, right, kVHActionFaceEnemyUnit, 5050, kVHFlightTurnLeft},
        {kVHFlightTurnLeft, ahead, kVHActionFly, 5500, kVHFlightStraight},
        {kVHFlightTurnRight, right, kVHActionCircle, 5050, kVHFlightTurnRight},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flightTime);
        SCOPED_TRACE(c.order);
        mAir.SetAction(plane, c.action);
        // Clears the path of the previous case, so that the new point is the next waypoint and not
        // a later one.
        plane->DropPath();
        plane->AddWaypoint(c.waypoint, true);
        plane->mPhysicsOrder = c.order;
        // At 900 the update crosses no full second, yet the reversal is allowed, as less than a
        // second of flight is left.
        plane->mFlightTime = c.flightTime;
        Airplane()->Update(plane);
        EXPECT_EQ(plane->mPhysicsOrder, c.expected);
    }
}

// The path is a ground run of 3 tiles, a climb to 4.5 at 7 tiles and then the goal at 6, laid out
// along the direction of the airport's quarter. Starting also fills the flight time and sets
// straight flight.
TEST_F(AirplaneTest, TakeOffRunsAlongTheRunwayOfTheAirportsFacing)
{
    const struct
    {
        long quarter;
        float dx;
        float dy;
    } cases[] = {{0, 0.0f, 1.0f}, {1, 0.0f, -1.0f}, {2, 1.0f, 0.0f}, {3, -1.0f, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.quarter);
        VHComplexUnit* const airport = Airport(64.5f, 64.5f, c.quarter);
        VHComplexUnit* const plane = Plane(64.5f, 64.5f, 0.0f);
        plane->SetHomeBase(airport);
        // The goal lies 20 tiles out along the same runway, so no turn is needed to reach it.
        GiveLocationGoal(plane, 64.5f + 20.0f * c.dx, 64.5f + 20.0f * c.dy);
        mAir.Start(plane, kVHActionTakeoff);
        const std::vector<GE3DPoint> path = mAir.Waypoints(plane);
        ASSERT_GE(path.size(), 3u);
        EXPECT_FLOAT_EQ(path[0].x, 64.5f + 3.0f * c.dx);
        EXPECT_FLOAT_EQ(path[0].y, 64.5f + 3.0f * c.dy);
        EXPECT_FLOAT_EQ(path[0].z, 0.1f);
        EXPECT_FLOAT_EQ(path[1].x, 64.5f + 7.0f * c.dx);
        EXPECT_FLOAT_EQ(path[1].y, 64.5f + 7.0f * c.dy);
        EXPECT_FLOAT_EQ(path[1].z, 4.5f);
        EXPECT_FLOAT_EQ(path.back().x, 64.5f + 20.0f * c.dx);
        EXPECT_FLOAT_EQ(path.back().y, 64.5f + 20.0f * c.dy);
        EXPECT_FLOAT_EQ(path.back().z, 6.0f);
        EXPECT_EQ(plane->mFlightTime, 60000);
        EXPECT_EQ(plane->mPhysicsOrder, kVHFlightStraight);
        EXPECT_EQ(plane->mAnimation, kVHFlightAnimation);
        // The cruise altitude is worked out for the first point of the run, not for the goal.
        EXPECT_FLOAT_EQ(plane->mCruiseAltitude, Airplane()->GetHeightAt(plane, path[0]));
        // Lets go of the airport before the next case builds another one on the same spot.
        plane->SetHomeBase(nullptr);
    }
}

// The airport holding the plane is preferred if traffic control lists it; a plane held by nobody
// gets the first on the list. With an unlisted holder the plane stays without a home and its
// flight time remains 0, but it lives.
TEST_F(AirplaneTest, APlaneWithoutAHomeTakesOneFromItsAirTrafficControlOrDies)
{
    VHComplexUnit* const first = Airport(64.5f, 64.5f, 0);
    VHComplexUnit* const second = Airport(70.5f, 64.5f, 0);
    AirTrafficSimulation& traffic = mAir.mSimulation;

    // No airport at all: the plane is killed.
    VHComplexUnit* const lost = Plane(60.5f, 60.5f, 0.0f);
    mAir.Start(lost, kVHActionTakeoff);
    // A killed plane may be queued for deletion or just be out of hit points, so either one
    // counts.
    EXPECT_TRUE(lost->mQueuedForDelete || lost->mHitPoints == 0);
    EXPECT_EQ(lost->mHomeBase, nullptr);

    traffic.mAirports = {first, second};
    VHComplexUnit* const unlisted = Airport(80.5f, 64.5f, 0);
    const struct
    {
        VHComplexUnit* holder;
        VHComplexUnit* home;
    } cases[] = {{nullptr, first}, {second, second}, {unlisted, nullptr}};
    for (const auto& c : cases) {
        VHComplexUnit* const plane = Plane(60.5f, 60.5f, 0.0f);
        // Sets the carrier pointer directly, as if the plane stood inside that airport; the
        // reference is returned at the end of the case.
        VHSetCounted(plane->mTransport, c.holder);
        GiveLocationGoal(plane, 60.5f, 80.5f);
        mAir.Start(plane, kVHActionTakeoff);
        EXPECT_EQ(plane->mHomeBase, c.home);
        EXPECT_EQ(plane->mFlightTime, c.home != nullptr ? 60000 : 0);
        // The departure starts ahead of the plane whatever its home.
        EXPECT_FALSE(plane->mWaypoints.empty());
        VHReleaseCounted(plane->mTransport);
        plane->SetHomeBase(nullptr);
    }
}

// The side comes from the simulation's own generator, with a value below 0.5 meaning left. Exactly
// one number may be drawn, since an extra draw would shift the later results of a simulation that
// has to repeat exactly.
TEST_F(AirplaneTest, CirclingDrawsItsTurnFromTheSimulationAndForgetsTheOrder)
{
    // Six planes are started, each with a new draw, to give both sides a chance to come up.
    for (int i = 0; i < 6; ++i) {
        VHComplexUnit* const plane = Plane(60.5f, 60.5f, 5.0f);
        GiveLocationGoal(plane, 60.5f, 80.5f);
        plane->mInitialContactLocation = GE3DPoint(1.0f, 2.0f, 3.0f);
        // A copy taken before the action yields the same next number without advancing the real
        // generator.
        URandom copy = mAir.mSimulation.mRandom;
        const long draws = mAir.mSimulation.mDraws;
        mAir.Start(plane, kVHActionCircle);
        EXPECT_EQ(mAir.mSimulation.mDraws, draws + 1);
        EXPECT_EQ(plane->mPhysicsOrder,
                  copy.Generate() < 0.5 ? kVHFlightTurnLeft : kVHFlightTurnRight);
        EXPECT_EQ(plane->mCurrentGoal, nullptr);
        // Circling also clears the contact point, so the location set above must be gone.
        EXPECT_EQ(plane->mInitialContactLocation.x, kVHUnsetContact);
        EXPECT_FLOAT_EQ(plane->mCruiseAltitude,
                        Airplane()->GetHeightAt(plane, GE3DPoint(60.5f, 60.5f, 5.0f)));
    }
}

// The home base is asked first. If it refuses, the nearest airport is asked once and becomes the
// new home, and a plane with neither is killed.
TEST_F(AirplaneTest, LandingRequestsGoToTheHomeBaseThenOnceToTheNearestAirport)
{
    VHComplexUnit* const home = Airport(64.5f, 64.5f, 0);
    VHComplexUnit* const other = Airport(70.5f, 64.5f, 0);
    AirTrafficSimulation& traffic = mAir.mSimulation;
    // The asked list gives the exact order of requests, so a repeated or skipped one fails the
    // size check before any entry is compared.
    const struct
    {
        bool withHome;
        bool homeRefuses;
        VHComplexUnit* nearest;
        std::vector<VHComplexUnit*> asked;
        VHComplexUnit* finalHome;
        bool killed;
    } cases[] = {
        {true, false, other, {home}, home, false},
        {true, true, other, {home, other}, other, false},
        {false, false, other, {other}, other, false},
        {true, true, nullptr, {home}, home, true},
        // The nearest airport is the one that just refused: the request ends there.
        {true, true, home, {home}, home, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked.size());
        traffic.mRequests.clear();
        // Refusals stay in the simulation between cases, so they are cleared before the case adds
        // its own.
        traffic.mRefusing.clear();
        if (c.homeRefuses)
            traffic.mRefusing.insert(home);
        traffic.mNearest = c.nearest;
        VHComplexUnit* const plane = Plane(60.5f, 60.5f, 5.0f);
        if (c.withHome)
            plane->SetHomeBase(home);
        mAir.Start(plane, kVHActionRequestLanding);
        ASSERT_EQ(traffic.mRequests.size(), c.asked.size());
        for (size_t i = 0; i < c.asked.size(); ++i) {
            EXPECT_EQ(traffic.mRequests[i].mAirport, c.asked[i]);
            EXPECT_EQ(traffic.mRequests[i].mKind, 1);
        }
        EXPECT_EQ(plane->mHomeBase, c.finalHome);
        EXPECT_EQ(plane->mQueuedForDelete || plane->mHitPoints == 0, c.killed);
        if (!c.killed) {
            EXPECT_EQ(plane->mInitialContactLocation.x, kVHUnsetContact);
        }
        plane->SetHomeBase(nullptr);
    }
}

// Four waypoints still ahead are enough to break off and ask the nearest airport for a landing,
// three are not. With no airport even six do not save the plane.
TEST_F(AirplaneTest, EmergencyTakeoffTurnsToTheNearestAirportOrKillsThePlane)
{
    VHComplexUnit* const other = Airport(70.5f, 64.5f, 0);
    AirTrafficSimulation& traffic = mAir.mSimulation;
    const struct
    {
        VHComplexUnit* nearest;
        size_t waypoints;
        bool killed;
    } cases[] = {{other, 4, false}, {other, 3, true}, {nullptr, 6, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.waypoints);
        traffic.mRequests.clear();
        traffic.mNearest = c.nearest;
        VHComplexUnit* const plane = Plane(60.5f, 60.5f, 5.0f);
        for (size_t i = 0; i < c.waypoints; ++i)
            plane->AddWaypoint(GE3DPoint(60.5f, 61.5f + static_cast<float>(i), 5.0f), true);
        mAir.Start(plane, kVHActionEmergencyTakeoff);
        EXPECT_EQ(plane->mQueuedForDelete || plane->mHitPoints == 0, c.killed);
        if (!c.killed) {
            EXPECT_EQ(plane->mHomeBase, other);
            // The action moves on by itself to the landing request, which reaches the new home
            // within the same start.
            EXPECT_EQ(plane->GetActionID(), kVHActionRequestLanding);
            ASSERT_EQ(traffic.mRequests.size(), 1u);
            EXPECT_EQ(traffic.mRequests[0].mAirport, other);
        }
        plane->SetHomeBase(nullptr);
    }
}

// With no second target the attack order becomes a flight to the centre of the tile where the old
// target stands, at height 6.
TEST_F(AirplaneTest, WithoutASecondaryTargetThePlaneFliesToItsOldTargetsTile)
{
    // The plane has no attack of its own, so no new target is ever found.
    VHComplexUnit* const target = mAir.mWorld.Make(kFixtureSoldier, 2, 70.5f, 60.5f);
    VHComplexUnit* const plane = Plane(60.5f, 60.5f, 5.0f);
    plane->SetGoal(new VHUGAttackUnit(plane, target, false, false), false, 0);
    plane->RefreshGoals();
    mAir.Start(plane, kVHActionSearchForSecondaryTarget);
    VHUGLocation* const goal = VHAsLocationGoal(plane->mCurrentGoal);
    ASSERT_NE(goal, nullptr);
    // Derived from the tile and not from the exact position: tile 70 gives 70.5.
    EXPECT_FLOAT_EQ(goal->mLocation.x, static_cast<float>(target->mTileX) + 0.5f);
    EXPECT_FLOAT_EQ(goal->mLocation.y, static_cast<float>(target->mTileY) + 0.5f);
    EXPECT_FLOAT_EQ(goal->mLocation.z, 6.0f);
    // The location goal's start action ran: the plane is on its way.
    EXPECT_EQ(plane->GetActionID(), goal->GetStartAction());
    EXPECT_FALSE(plane->mWaypoints.empty());

    // A target off the map leaves nothing to fly to.
    VHComplexUnit* const other = Plane(60.5f, 62.5f, 5.0f);
    other->SetGoal(new VHUGAttackUnit(other, target, false, false), false, 0);
    other->RefreshGoals();
    // Taking only the column away makes the target count as off the map. The value is put back so
    // that the unit leaves the world from its real tile.
    const int64_t tileX = target->mTileX;
    target->mTileX = kRTSOffMap;
    mAir.Start(other, kVHActionSearchForSecondaryTarget);
    EXPECT_EQ(other->mCurrentGoal, nullptr);
    target->mTileX = tileX;
}

// A plane without a home takes one from the airport list first, and only an empty list kills it.
// While it waits it takes no commands.
TEST_F(AirplaneTest, HoldingPatternCirclesOverTheHomeOrKillsAPlaneWithoutAirports)
{
    VHComplexUnit* const lost = Plane(60.5f, 60.5f, 5.0f);
    mAir.Start(lost, kVHActionHoldingPattern);
    EXPECT_TRUE(lost->mQueuedForDelete || lost->mHitPoints == 0);

    VHComplexUnit* const airport = Airport(70.5f, 60.5f, 0);
    mAir.mSimulation.mAirports = {airport};
    VHComplexUnit* const plane = Plane(60.5f, 60.5f, 5.0f);
    // Copied after the lost plane's start, so that it matches the generator at the moment this
    // plane draws its side.
    URandom copy = mAir.mSimulation.mRandom;
    mAir.Start(plane, kVHActionHoldingPattern);
    EXPECT_EQ(plane->mHomeBase, airport);
    EXPECT_EQ(plane->mPhysicsOrder, copy.Generate() < 0.5 ? kVHFlightTurnLeft : kVHFlightTurnRight);
    EXPECT_FALSE(plane->mIsCommandable);
    ASSERT_FALSE(plane->mWaypoints.empty());
    const GE3DPoint last = plane->mWaypoints.back().mPoint;
    // The circle's last point lies one tile beyond the centre of the airport's tile on both axes,
    // at height 6.
    EXPECT_FLOAT_EQ(last.x, static_cast<float>(airport->mTileX) + 1.5f);
    EXPECT_FLOAT_EQ(last.y, static_cast<float>(airport->mTileY) + 1.5f);
    EXPECT_FLOAT_EQ(last.z, 6.0f);
    plane->SetHomeBase(nullptr);
}

// On ground and in air compare the waypoint with the terrain beneath it, the elevation triggers
// compare it with the plane. An ordinary plane answers 0 when it has no waypoint or is not
// following its path.
TEST_F(AirplaneTest, WaypointTriggersCompareTheNextWaypointWithTheGroundAndThePlane)
{
    // The raised tile makes height 2 count as ground at that spot and 2.5 as air.
    mAir.Raise(62, 60, 2.0f);
    VHComplexUnit* const plane = Plane(60.5f, 60.5f, 3.0f);
    VHComplexUnit* const carrierPlane = Plane(60.5f, 60.5f, 3.0f, kFixtureCarrierPlane);
    const GE3DPoint onGround(62.5f, 60.5f, 2.0f);
    const GE3DPoint inAir(62.5f, 60.5f, 2.5f);
    const GE3DPoint level(60.5f, 64.5f, 3.0f);
    const GE3DPoint below(60.5f, 64.5f, 1.0f);
    const struct
    {
        VHComplexUnit* unit;
        GE3DPoint waypoint;
        size_t count;
        bool following;
        unsigned long condition;
        long answer;
    } cases[] = {
        {plane, onGround, 1, true, kVHConditionWaypointOnGround, 1},
        {plane, onGround, 1, false, kVHConditionWaypointOnGround, 0}, // not following its path
        {plane, inAir, 1, true, kVHConditionWaypointOnGround, 0},
        {plane, inAir, 1, true, kVHConditionWaypointInAir, 1},
        {plane, level, 1, true, kVHConditionWaypointIsSameElevation, 1},
        {plane, level, 1, true, kVHConditionWaypointIsHigherElevation, 0},
        {plane, below, 1, true, kVHConditionWaypointIsLowerElevation, 1},
        {plane, below, 0, true, kVHConditionWaypointIsLowerElevation, 0}, // no waypoint
        // Carrier planes ask only how many waypoints are left.
        {carrierPlane, below, 1, false, kVHConditionWaypointIsSameElevation, 1},
        {carrierPlane, below, 2, false, kVHConditionWaypointIsSameElevation, 0},
        {carrierPlane, level, 1, false, kVHConditionWaypointIsLowerElevation, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.condition);
        SCOPED_TRACE(c.count);
        c.unit->DropPath();
        // The same point is added as often as the case asks, since the carrier plane's answer
        // depends on how many are left and not on where they are.
        for (size_t i = 0; i < c.count; ++i)
            c.unit->AddWaypoint(c.waypoint, true);
        c.unit->mMotionFlag = c.following;
        // Asked through the unit's own class, because the rows mix ordinary planes with carrier
        // planes.
        EXPECT_EQ(c.unit->mUnitClass->EvaluateCondition(c.unit, c.condition), c.answer);
    }
}

// A missing home counts as destroyed, just like one without hit points. The landing request stays
// valid while the plane has a place in either queue.
TEST_F(AirplaneTest, FlightTriggersReadTheHomeBaseAndTheQueues)
{
    VHComplexUnit* const home = Airport(64.5f, 64.5f, 0);
    VHComplexUnit* const plane = Plane(60.5f, 60.5f, 5.0f);
    EXPECT_EQ(Airplane()->EvaluateCondition(plane, kVHConditionAirportDestroyed), 1);
    plane->SetHomeBase(home);
    EXPECT_EQ(Airplane()->EvaluateCondition(plane, kVHConditionAirportDestroyed), 0);
    home->mHitPoints = 0;
    EXPECT_EQ(Airplane()->EvaluateCondition(plane, kVHConditionAirportDestroyed), 1);
    home->mHitPoints = 800;

    EXPECT_EQ(Airplane()->EvaluateCondition(plane, kVHConditionHoldingPatternComputed), 1);
    plane->mClearanceGranted = true;
    EXPECT_EQ(Airplane()->EvaluateCondition(plane, kVHConditionLandingClearanceGranted), 1);

    AirTrafficSimulation& traffic = mAir.mSimulation;
    // A place of -1 means not queued, and 0 is a real place, so the test for validity must not
    // treat 0 as absent.
    const struct
    {
        long landing;
        long takeoff;
        long valid;
    } cases[] = {{-1, -1, 0}, {0, -1, 1}, {-1, 2, 1}};
    for (const auto& c : cases) {
        traffic.mLandingPlace = c.landing;
        traffic.mTakeoffPlace = c.takeoff;
        EXPECT_EQ(Airplane()->EvaluateCondition(plane, kVHConditionRequestStillValid), c.valid);
    }
    plane->SetHomeBase(nullptr);
}

// A braking plane has arrived when at most 0.05 of its run is left, however far the waypoint is.
// Otherwise, and for carrier planes even when braking, the waypoint counts: 0.4 tiles away is
// close enough, 0.6 is not.
TEST_F(AirplaneTest, ArrivalByWaypointDistanceOrByTheBrakingRun)
{
    VHComplexUnit* const plane = Plane(60.5f, 60.5f, 1.0f);
    VHComplexUnit* const carrierPlane = Plane(60.5f, 60.5f, 1.0f, kFixtureCarrierPlane);
    const struct
    {
        VHComplexUnit* unit;
        long action;
        float waypointY;
        float distance;
        bool arrived;
    } cases[] = {
        {plane, kVHActionBrake, 70.5f, 0.05f, true},
        {plane, kVHActionBrake, 70.5f, 0.06f, false},
        {carrierPlane, kVHActionBrake, 70.5f, 0.05f, false}, // carriers use the waypoint
        {carrierPlane, kVHActionBrake, 60.9f, 9.0f, true},
        {plane, kVHActionFly, 60.9f, 9.0f, true},
        {plane, kVHActionFly, 61.1f, 0.0f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.distance);
        mAir.SetAction(c.unit, c.action);
        c.unit->DropPath();
        c.unit->AddWaypoint(GE3DPoint(60.5f, c.waypointY, 1.0f), true);
        EXPECT_EQ(c.unit->mUnitClass->HasArrived(c.unit, c.distance), c.arrived);
    }
}

// The approach comes down 7 tiles out on the runway side and then rolls through 3 and 1 to the
// airport itself at height 0.1.
TEST_F(AirplaneTest, LandingApproachEndsOnTheRunwayWithALocationGoalAtTheAirport)
{
    VHComplexUnit* const airport = Airport(64.5f, 64.5f, 2);
    VHComplexUnit* const plane = Plane(50.5f, 70.5f, 6.0f);
    plane->SetHomeBase(airport);
    GiveLocationGoal(plane, 30.5f, 60.5f);
    mAir.Start(plane, kVHActionLand);
    // The runway runs +x from the airport, wherever its placement put it.
    const GE3DPoint a = airport->mPhysicalModel.mTransformation.GetPosition();
    const std::vector<GE3DPoint> path = mAir.Waypoints(plane);
    ASSERT_GE(path.size(), 5u);
    // Points are counted from the end, as the number of points leading to the approach depends on
    // where the plane comes from.
    const size_t n = path.size();
    EXPECT_FLOAT_EQ(path[n - 3].x, a.x + 3.0f);
    EXPECT_FLOAT_EQ(path[n - 2].x, a.x + 1.0f);
    EXPECT_FLOAT_EQ(path[n - 1].x, a.x);
    for (size_t i = n - 3; i < n; ++i) {
        EXPECT_FLOAT_EQ(path[i].y, a.y);
        EXPECT_FLOAT_EQ(path[i].z, 0.1f);
    }
    EXPECT_FLOAT_EQ(path[n - 4].x, a.x + 7.0f); // the touch-down point
    // The touch-down point is at 6 * 0.15 = 0.9, still above the ground run.
    EXPECT_FLOAT_EQ(path[n - 4].z, 6.0f * 0.15f);
    // The earlier flight order is replaced, so the plane's only goal is now the airport.
    VHUGLocation* const goal = VHAsLocationGoal(plane->mCurrentGoal);
    ASSERT_NE(goal, nullptr);
    EXPECT_FLOAT_EQ(goal->mLocation.x, a.x);
    EXPECT_FLOAT_EQ(goal->mLocation.y, a.y);
    EXPECT_EQ(plane->GetQueueGoals(0).size(), 1u); // the order it had is gone
    EXPECT_EQ(plane->mPhysicsOrder, kVHFlightStraight);
    plane->SetHomeBase(nullptr);
}

// Take-off from a carrier has two stages: the first start puts the plane on the deck with a single
// waypoint, and the rest of the path is added by the taxi action after clearance.
TEST_F(AirplaneTest, CarrierPlanesStartFromTheDeckAndLeaveAlongTheCarriersHeading)
{
    VHComplexUnit* const carrier = mAir.Make(kFixtureCarrier, 1, 70.5f, 60.5f, 0.0f);
    VHComplexUnit* const plane = Plane(70.5f, 60.5f, 0.0f, kFixtureCarrierPlane);
    plane->SetHomeBase(carrier);
    GiveLocationGoal(plane, 70.5f, 90.5f);
    mAir.Start(plane, kVHActionTakeoff);
    const GE3DPoint at = plane->mPhysicalModel.mTransformation.GetPosition();
    EXPECT_FLOAT_EQ(at.z, 1.0f);
    const float scale = plane->mPlayerUnitClass->mScale;
    // The plane on deck is drawn smaller: 1/5 * 0.5 + 0.5 gives 0.6 of its normal scale.
    EXPECT_FLOAT_EQ(plane->mPhysicalModel.mScale, scale * (1.0f / 5.0f * 0.5f + 0.5f));
    ASSERT_EQ(plane->mWaypoints.size(), 1u); // the deck run
    // Less than the 60000 an ordinary plane of the fixture starts with.
    EXPECT_EQ(plane->mFlightTime, 45000);

    // Cleared to go, the plane leaves 10 ahead of the deck's end at 0.7 of its cruise.
    plane->mClearanceGranted = true;
    mAir.Start(plane, kVHActionContinueToTaxi);
    const std::vector<GE3DPoint> path = mAir.Waypoints(plane);
    ASSERT_GE(path.size(), 3u);
    EXPECT_FLOAT_EQ(path[1].x, 70.5f);
    // The deck run ends at 60.5, and 10 further along the heading gives 70.5. The height of 3.5 is
    // 0.7 of a cruise of 5.
    EXPECT_FLOAT_EQ(path[1].y, 70.5f);
    EXPECT_FLOAT_EQ(path[1].z, 3.5f);
    EXPECT_FLOAT_EQ(path.back().y, 90.5f);
    plane->SetHomeBase(nullptr);
}

// The last three points are the glide point behind the deck, the deck at height 1 and the carrier
// at height 0. The goal is set to the deck height, not to the last waypoint.
TEST_F(AirplaneTest, CarrierLandingGlidesDownBehindTheDeckOntoTheCarrier)
{
    VHComplexUnit* const carrier = mAir.Make(kFixtureCarrier, 1, 70.5f, 60.5f, 0.0f);
    VHComplexUnit* const plane = Plane(70.5f, 40.5f, 5.0f, kFixtureCarrierPlane);
    plane->SetHomeBase(carrier);
    mAir.Start(plane, kVHActionLand);
    const std::vector<GE3DPoint> path = mAir.Waypoints(plane);
    ASSERT_GE(path.size(), 4u);
    const size_t n = path.size();
    // The radius is rounded up before it is multiplied: 2.4 becomes 3 and gives a glide of 4.5
    // tiles.
    const float f = 1.5f * std::ceil(TurnRadius(plane));
    // The glide point f behind the touch-down point, the deck and the carrier itself.
    EXPECT_FLOAT_EQ(path[n - 3].y, 60.5f - f);
    // Three tenths of the way from the deck up to the plane's height of 5, which is 2.2.
    EXPECT_FLOAT_EQ(path[n - 3].z, 1.0f + (5.0f - 1.0f) * 0.3f);
    EXPECT_FLOAT_EQ(path[n - 2].y, 60.5f);
    EXPECT_FLOAT_EQ(path[n - 2].z, 1.0f);
    EXPECT_FLOAT_EQ(path[n - 1].z, 0.0f);
    // Plane and carrier share the same x, so no point of the path may leave that line.
    for (const GE3DPoint& point : path)
        EXPECT_FLOAT_EQ(point.x, 70.5f);
    VHUGLocation* const goal = VHAsLocationGoal(plane->mCurrentGoal);
    ASSERT_NE(goal, nullptr);
    EXPECT_FLOAT_EQ(goal->mLocation.y, 60.5f);
    EXPECT_FLOAT_EQ(goal->mLocation.z, 1.0f);
    plane->SetHomeBase(nullptr);
}

// Boarding takes the plane out of the airport's traffic and turns the home into its carrier. The
// home base is cleared, the cruise altitude falls to 0 and the plane takes commands again.
TEST_F(AirplaneTest, BoardingLoadsThePlaneIntoItsHome)
{
    VHComplexUnit* const airport = Airport(64.5f, 64.5f, 0);
    VHComplexUnit* const plane = Plane(64.5f, 64.5f, 0.0f);
    plane->SetHomeBase(airport);
    plane->mIsCommandable = false;
    plane->mCruiseAltitude = 3.0f;
    mAir.Start(plane, kVHActionBoardTransport);
    ASSERT_EQ(mAir.mSimulation.mRemoved.size(), 1u);
    EXPECT_EQ(mAir.mSimulation.mRemoved[0].first, airport);
    EXPECT_EQ(plane->mTransport, airport);
    ASSERT_EQ(airport->mCargo.size(), 1u);
    EXPECT_EQ(plane->mHomeBase, nullptr);
    EXPECT_TRUE(plane->mIsCommandable);
    EXPECT_EQ(plane->mCruiseAltitude, 0.0f);
    EXPECT_EQ(plane->mPhysicsAction, kVHFlightSearching);
}

// The crash takes its bank from the turn the plane was in. The path is dropped, and the dying
// condition holds only once the wreck has stopped moving.
TEST_F(AirplaneTest, DyingPlaneCrashesBankedByItsYawVelocity)
{
    VHComplexUnit* const plane = Plane(60.5f, 60.5f, 5.0f);
    plane->AddWaypoint(GE3DPoint(60.5f, 70.5f, 5.0f), true);
    const float angular = plane->mPlayerUnitClass->mMaxAngularVelocity;
    plane->mAngularVelocity.mYaw = angular * 0.6f;
    mAir.Start(plane, kVHActionDying);
    EXPECT_EQ(plane->mPhysicsAction, kVHFlightCrashing);
    EXPECT_TRUE(plane->mWaypoints.empty());
    // The turn is 0.6 of the maximum. Taking off 0.1 leaves 0.5, and 0.5 * 10/9 * 0.5 is about
    // 0.278.
    EXPECT_NEAR(plane->mAngularAcceleration.mRoll, 0.5f * (10.0f / 9.0f) * 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(plane->mAngularVelocity.mRoll, angular * 0.6f);
    plane->mVelocity = 2.0f;
    EXPECT_EQ(Airplane()->EvaluateCondition(plane, kVHConditionDyingAnimationFinished), 0);
    plane->mVelocity = 0.0f;
    EXPECT_EQ(Airplane()->EvaluateCondition(plane, kVHConditionDyingAnimationFinished), 1);
}

// Roll grows with the share of the maximum turn rate and keeps its sign, reaching 0.5 at full
// rate. Shares as small as 0.05 give no roll, so a slight correction does not tip the plane.
TEST_F(AirplaneTest, RollOfABankingPlane)
{
    VHComplexUnit* const plane = Plane(60.5f, 60.5f, 5.0f);
    const float angular = plane->mPlayerUnitClass->mMaxAngularVelocity;
    const struct
    {
        float share;
        float roll;
    } cases[] = {{1.0f, 0.5f}, {-1.0f, -0.5f}, {0.05f, 0.0f}, {-0.05f, 0.0f}, {0.0f, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.share);
        EXPECT_NEAR(VHComputeAirplaneRoll(plane, angular * c.share), c.roll, 1e-5f);
    }
}

// The bomber flies level toward the north; the target stands `offset` beyond the point where a
// bomb released now lands.
class BombReleaseTest : public AirplaneTest
{
protected:
    // Solves the free fall backwards: the fall time is sqrt(2 * fall / g), and the start lies that
    // time multiplied by the launch speed before the target. At height 6 the fall is 6.5, so with
    // g = 13 and speed 3 it takes 1 second and the plane starts 3 tiles short, plus the offset.
    // The result uses fixed coordinates, so the target has to stand at (70.5, 60.5).
    VHComplexUnit* BomberBefore(VHComplexUnit* target, float offset, float height)
    {
        const float g = AirWorld::Class(kFixtureAirBomb)->mAcceleration;
        VHComplexUnit* const bomber = Plane(70.5f, 40.5f, height, kFixtureBomber);
        const float s = bomber->mPlayerUnitClass->mLaunchSpeed;
        EXPECT_GT(s, 0.0f);
        const float fall = height + 0.5f; // released half a tile above the plane's centre
        const float t = std::sqrt(2.0f * fall / g);
        // The bomber is made first and moved afterwards, because the launch speed is read from its
        // own upgrade.
        bomber->SetLocation(GE3DPoint(70.5f, 60.5f - t * s - offset, height), true);
        bomber->SetGoal(new VHUGAttackUnit(bomber, target, false, false), false, 0);
        bomber->RefreshGoals();
        return bomber;
    }
};

// The permitted miss depends on the bombs left: half a tile is accepted with 4 but not with 1,
// which still accepts 0.2. Three tiles fail both short of the target and past it.
TEST_F(BombReleaseTest, BombsFallWithinTheAreaOfEffectOfTheDropLocation)
{
    VHComplexUnit* const target = mAir.mWorld.Make(kFixtureSoldier, 2, 70.5f, 60.5f);
    const struct
    {
        float offset;
        int64_t ammunition;
        bool onTarget;
    } cases[] = {{0.0f, 4, true}, {0.5f, 4, true},  {0.5f, 1, false},
                 {0.2f, 1, true}, {3.0f, 4, false}, {-3.0f, 4, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offset);
        SCOPED_TRACE(c.ammunition);
        VHComplexUnit* const bomber = BomberBefore(target, c.offset, 6.0f);
        bomber->mAmmunition = c.ammunition;
        EXPECT_EQ(Bomber()->IsBombOnTarget(bomber), c.onTarget);
    }
}

// Being on target matters only for the first bomb. With fewer than the full 4 the condition holds
// even 5 tiles off, and still does with none left.
TEST_F(BombReleaseTest, ABomberStaysInRangeAfterItsFirstBombUntilRearmed)
{
    VHComplexUnit* const target = mAir.mWorld.Make(kFixtureSoldier, 2, 70.5f, 60.5f);
    VHComplexUnit* const bomber = BomberBefore(target, 5.0f, 6.0f); // far off target
    bomber->mAmmunition = 4;
    EXPECT_EQ(Bomber()->EvaluateCondition(bomber, kVHConditionUnitInWeaponRange), 0);
    bomber->mAmmunition = 3;
    EXPECT_EQ(Bomber()->EvaluateCondition(bomber, kVHConditionUnitInWeaponRange), 1);
    bomber->mAmmunition = 0;
    EXPECT_EQ(Bomber()->EvaluateCondition(bomber, kVHConditionUnitInWeaponRange), 1);
    // Rearmed by the next take-off.
    mAir.mSimulation.mAirports = {};
    VHComplexUnit* const airport = Airport(64.5f, 64.5f, 0);
    bomber->SetHomeBase(airport);
    mAir.Start(bomber, kVHActionTakeoff);
    // Take-off refills the bombs, so the next attack is judged by its aim again.
    EXPECT_EQ(bomber->mAmmunition, 4);
    bomber->SetHomeBase(nullptr);
}

// The order against the unit becomes an attack on the ground where the unit stands. The bomber
// then flies straight and takes no commands during the run.
TEST_F(BombReleaseTest, AttackingBomberBombsTheGroundAtItsTarget)
{
    VHComplexUnit* const target = mAir.mWorld.Make(kFixtureSoldier, 2, 70.5f, 60.5f);
    VHComplexUnit* const bomber = BomberBefore(target, 5.0f, 6.0f);
    mAir.Start(bomber, kVHActionAttackEnemyUnit);
    ASSERT_NE(bomber->mCurrentGoal, nullptr);
    EXPECT_EQ(bomber->mCurrentGoal->GetKind(), kVHGoalAttackGround);
    GE3DPoint location;
    bomber->mCurrentGoal->GetGoalLocation(location);
    EXPECT_FLOAT_EQ(location.x, 70.5f);
    EXPECT_FLOAT_EQ(location.y, 60.5f);
    EXPECT_FALSE(bomber->mIsCommandable);
    EXPECT_EQ(bomber->mPhysicsOrder, kVHFlightStraight);
}

// A sortie of the script "Aircraft" on the straight-flight model: take-off, flight to the goal,
// the flight-time alarm, the landing request and the approach.
std::vector<unsigned long> FlySortie(long ticks, int64_t& lastAction)
{
    // Starts the goal counter from 0 for each run, so goals get the same numbers in both and
    // cannot make the checksums differ.
    VHUnitGoal::sGoalCounter = 0;
    AirWorld air;
    StraightFlightModel model;
    AirWorld::Class(kFixtureAirplane)->mPhysicsModel = &model;
    // Landing clearance comes with the request, so the approach begins without waiting in a queue.
    air.mSimulation.mGrantAtOnce = true;
    VHComplexUnit* const airport = air.mWorld.Make(kFixtureAirport, 1, 64.5f, 64.5f);
    airport->mFacingQuarter = 2;
    air.mSimulation.mAirports = {airport};
    VHComplexUnit* const plane = air.Make(kFixtureAirplane, 1, 64.5f, 64.5f, 0.0f);
    plane->SetHomeBase(airport);
    // Set before take-off, which loads the plane's flight time from it. The small value lets the
    // alarm fall within the ticks flown.
    plane->mPlayerUnitClass->mFlightTime = 4000;
    plane->SetGoal(new VHUGLocation(84.5f, 74.5f, 0.0f, true, false, false, 0.0f, false, 0), false,
                   0);
    plane->RefreshGoals();
    air.Start(plane, kVHActionTakeoff);
    std::vector<unsigned long> sums;
    for (long tick = 0; tick < ticks; ++tick) {
        // The clock and the tick count move first, then the script step, then the class update.
        // The checksum is taken last, so it covers the whole tick.
        air.mSimulation.mTime += air.mSimulation.mTickLength;
        ++air.mSimulation.mTickCount;
        plane->AIStep();
        plane->mUnitClass->Update(plane);
        sums.push_back(plane->GetChecksum(~0ul));
    }
    lastAction = plane->GetActionID();
    plane->SetHomeBase(nullptr);
    return sums;
}

// The tick-by-tick sums are compared and not just the end, so two runs that drift apart and meet
// again still fail.
TEST(AirplaneSortieTest, AScriptedSortieRunsTheSameTwice)
{
    int64_t firstAction = 0;
    int64_t secondAction = 0;
    const std::vector<unsigned long> first = FlySortie(120, firstAction);
    const std::vector<unsigned long> second = FlySortie(120, secondAction);
    EXPECT_EQ(first, second);
    EXPECT_EQ(firstAction, secondAction);
    // The flight time ran out and the plane was cleared to land.
    EXPECT_EQ(firstAction, kVHActionLand);
}

// Air animals.
class AirAnimalTest : public AirplaneTest
{
protected:
    static VHUnitClass* Bird() { return AirWorld::Class(kFixtureBird); }
};

// Rotting time adds up and one resource goes for each full 4000: 3950 + 100 is 4050, which takes
// one and leaves 50.
TEST_F(AirAnimalTest, DeadBirdsLoseOneResourcePerFourSecondsOfRotting)
{
    VHComplexUnit* const bird = mAir.Make(kFixtureBird, 0, 60.5f, 60.5f, 4.0f);
    mAir.SetAction(bird, kVHActionResourcesRotting);
    bird->mResourceAmount = 3;
    bird->mRottingAwayTime = 3950;
    mAir.mSimulation.mTickLength = 100;
    Bird()->Update(bird);
    EXPECT_EQ(bird->mResourceAmount, 2);
    EXPECT_EQ(bird->mRottingAwayTime, 50);
    // A long tick takes several at once, never below 0.
    mAir.mSimulation.mTickLength = 12000;
    Bird()->Update(bird);
    EXPECT_EQ(bird->mResourceAmount, 0);
    EXPECT_EQ(bird->mRottingAwayTime, 50);

    // In this second stage the same field counts down instead of up.
    mAir.SetAction(bird, kVHActionUnitRotting);
    bird->mRottingAwayTime = 5000;
    mAir.mSimulation.mTickLength = 100;
    Bird()->Update(bird);
    EXPECT_EQ(bird->mRottingAwayTime, 4900);
}

// Circling picks a side as it does for planes but keeps the contact point, which a plane would
// clear. When braking, a bird has arrived only at distance 0, where a plane accepts 0.05.
TEST_F(AirAnimalTest, BirdsCircleWithoutTouchingTheirContactAndBrakeToAStop)
{
    VHComplexUnit* const bird = mAir.Make(kFixtureBird, 0, 60.5f, 60.5f, 4.0f);
    bird->mInitialContactLocation = GE3DPoint(1.0f, 2.0f, 3.0f);
    mAir.Start(bird, kVHActionCircle);
    EXPECT_EQ(bird->mInitialContactLocation.x, 1.0f);
    EXPECT_TRUE(bird->mPhysicsOrder == kVHFlightTurnLeft ||
                bird->mPhysicsOrder == kVHFlightTurnRight);

    mAir.SetAction(bird, kVHActionBrake);
    // Ten tiles away, so the waypoint cannot be what makes the bird arrive.
    bird->AddWaypoint(GE3DPoint(60.5f, 70.5f, 4.0f), true);
    EXPECT_FALSE(Bird()->HasArrived(bird, 0.01f));
    EXPECT_TRUE(Bird()->HasArrived(bird, 0.0f));
}

} // namespace
