// Unit movement: the short path around a blocked way (collision states, the avoid list, giving
// up), the melee side-step, the step test of the next waypoint, arrival, straight waypoint lines,
// fleeing, the escape of computer players' units, the tiles around a unit and the planners' flags.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "VHCPASGFlags.h"
#include "VHModOverridables.h"
#include "VHPathManager.h"
#include "VHUGAttackUnit.h"
#include "VHUGLocation.h"
#include "VHUUTileGeometry.h"
#include "VHUnitAction.h"
#include "VHUnitTestSupport.h"

namespace {

using namespace VHUnitTest;
using VHDbDataRoot::kFixtureGalley;
using VHDbDataRoot::kFixtureSpearman;
using VHDbDataRoot::kFixtureSubmarine;
using VHDbDataRoot::kFixtureWall;

// The bounded search of the tests answers a scripted list and records what it was asked.
struct BoundedScript
{
    std::vector<GE3DPoint> mPoints;
    long mCalls = 0;
    long mKind = 0;
    U2DPoint<long> mStart;
    U2DPoint<long> mGoal;
    std::vector<U2DPoint<long>> mAvoided;
};
BoundedScript* gScript = nullptr;

bool ScriptedBoundedPath(VHPathManager*, VHComplexUnit* unit, VHMap*, long kind,
                         const U2DPoint<long>& start, const U2DPoint<long>& goal,
                         std::vector<GE3DPoint>& points, long, bool, bool* reached)
{
    ++gScript->mCalls;
    gScript->mKind = kind;
    gScript->mStart = start;
    gScript->mGoal = goal;
    gScript->mAvoided = unit->mAvoidTiles;
    points.insert(points.end(), gScript->mPoints.begin(), gScript->mPoints.end());
    if (reached != nullptr)
        *reached = !gScript->mPoints.empty();
    return !gScript->mPoints.empty();
}

// A path service whose long requests are only counted.
class CountingPaths : public VHPathManager
{
public:
    CountingPaths() { gPathManager = this; }
    ~CountingPaths() override { gPathManager = nullptr; }
    void RequestUnitPath(VHComplexUnit*, const U2DPoint<long>&, const U2DPoint<long>&, bool, long,
                         bool planRoute, VHAIGraphPathGoalModifierBase*, bool) override
    {
        ++mRequests;
        mPlannedRoutes += planRoute ? 1 : 0;
    }
    void CancelPaths(VHComplexUnit*, bool) override {}
    long mRequests = 0;
    long mPlannedRoutes = 0;
};

bool Contains(const std::vector<U2DPoint<long>>& tiles, long x, long y)
{
    for (const U2DPoint<long>& tile : tiles) {
        if (tile.mX == x && tile.mY == y)
            return true;
    }
    return false;
}

class VHUnitClassMovementTest : public ::testing::Test
{
protected:
    VHUnitClassMovementTest()
        : mClasses(true), mWorld(64),
          mSlot(gVHModOverridables.Find("VHPathManager::FindBoundedPath")),
          mUnit(mWorld.Make(kFixtureSpearman, 1, 64.5f, 64.5f))
    {
        gScript = &mScript;
        mSlot->mFunction = reinterpret_cast<VHModFunction>(&ScriptedBoundedPath);
    }
    ~VHUnitClassMovementTest() override
    {
        mSlot->mFunction = mSlot->mDefault;
        gScript = nullptr;
    }
    VHUnitClass& Class() { return *mUnit->mUnitClass; }
    std::vector<U2DPoint<long>> WaypointTiles() const
    {
        std::vector<U2DPoint<long>> tiles;
        for (const VHComplexUnitWaypoint& w : mUnit->mWaypoints)
            tiles.emplace_back(VHFloorToTile(w.mPoint.x), VHFloorToTile(w.mPoint.y));
        return tiles;
    }

    DrivenSimulation mSimulation;
    RecordingPresentation mPresentation;
    FixtureClasses mClasses;
    UnitWorld mWorld;
    CountingPaths mPaths;
    BoundedScript mScript;
    VHModOverridable* mSlot;
    VHComplexUnit* mUnit;
};

TEST_F(VHUnitClassMovementTest, AFoundShortPathReplacesTheWayToTheLookaheadWaypoint)
{
    mUnit->AddWaypoint(GE3DPoint(68.5f, 64.5f, 0.0f), false);
    mUnit->AddWaypoint(GE3DPoint(72.5f, 64.5f, 0.0f), false);
    mUnit->mArrivedAtWaypoint = true;
    mScript.mPoints = {GE3DPoint(64.5f, 64.5f, 0.0f), GE3DPoint(65.5f, 65.5f, 0.0f),
                       GE3DPoint(68.5f, 66.5f, 0.0f), GE3DPoint(72.2f, 64.2f, 0.0f)};
    Class().FindPath(mUnit);
    EXPECT_EQ(mScript.mKind, kVHPathKindLand);
    EXPECT_EQ(mScript.mStart, U2DPoint<long>(64, 64));
    EXPECT_EQ(mScript.mGoal, U2DPoint<long>(72, 64));
    // The straight way to the first waypoint is avoided, not the unit's own tile nor the goal.
    for (long x = 65; x <= 68; ++x)
        EXPECT_TRUE(Contains(mScript.mAvoided, x, 64)) << x;
    EXPECT_FALSE(Contains(mScript.mAvoided, 64, 64));
    EXPECT_FALSE(Contains(mScript.mAvoided, 72, 64));
    EXPECT_EQ(mUnit->mCollisionState, 1);
    EXPECT_FALSE(mUnit->mArrivedAtWaypoint);
    const std::vector<U2DPoint<long>> expected = {U2DPoint<long>(65, 65), U2DPoint<long>(68, 66),
                                                  U2DPoint<long>(72, 64)};
    EXPECT_EQ(WaypointTiles(), expected);
    // The last point became the exact waypoint it leads to.
    EXPECT_EQ(mUnit->mWaypoints.back().mPoint, GE3DPoint(72.5f, 64.5f, 0.0f));
}

TEST_F(VHUnitClassMovementTest, ABlockersTileIsAvoidedAndTwoFailuresInARowGiveUp)
{
    VHComplexUnit* const blocker = mWorld.Make(kFixtureSpearman, 2, 66.5f, 62.5f);
    mUnit->AddWaypoint(GE3DPoint(68.5f, 64.5f, 0.0f), false);
    mUnit->SetBlockingUnit(blocker);
    mUnit->mCollisionResolutionCount = 3.0f;
    mUnit->mVelocity = 2.0f;
    Class().FindPath(mUnit);
    EXPECT_TRUE(Contains(mScript.mAvoided, 66, 62));
    EXPECT_EQ(mUnit->mBlockingUnit, nullptr);
    EXPECT_EQ(mUnit->mCollisionResolutionCount, 0.0f);
    EXPECT_EQ(mUnit->mCollisionState, 2);
    EXPECT_EQ(mUnit->mWaypoints.size(), 1u);
    EXPECT_EQ(mUnit->mVelocity, 2.0f);
    // The second failure in a row: the unit stops and idles.
    Class().FindPath(mUnit);
    EXPECT_EQ(mUnit->mCollisionState, 0);
    EXPECT_EQ(mUnit->mVelocity, 0.0f);
    EXPECT_EQ(mUnit->mPhysicsAction, 6);
    EXPECT_EQ(mScript.mCalls, 2);
    // A path found again resets the count.
    mScript.mPoints = {GE3DPoint(64.5f, 64.5f, 0.0f), GE3DPoint(68.5f, 64.5f, 0.0f)};
    Class().FindPath(mUnit);
    EXPECT_EQ(mUnit->mCollisionState, 1);
}

TEST_F(VHUnitClassMovementTest, AUnitOnItsDestinationTileHasArrived)
{
    mUnit->AddWaypoint(GE3DPoint(64.9f, 64.1f, 0.0f), false);
    mUnit->SetBlockingUnit(mUnit);
    Class().FindPath(mUnit);
    EXPECT_EQ(mUnit->mCollisionState, 8);
    EXPECT_TRUE(mUnit->mArrivedAtWaypoint);
    EXPECT_EQ(mUnit->mBlockingUnit, nullptr);
    EXPECT_EQ(mScript.mCalls, 0);
    EXPECT_TRUE(Class().HasArrived(mUnit, 3.0f));
}

TEST_F(VHUnitClassMovementTest, WaterUnitsSearchTheSeaKind)
{
    // A water unit with at most two waypoints heads for its goal's destination.
    VHComplexUnit* const galley = mWorld.Make(kFixtureGalley, 1, 62.5f, 62.5f);
    galley->SetGoal(new VHUGLocation(67.5f, 62.5f, 0.0f, true, false, false, 0.0f, false,
                                     static_cast<unsigned char>(0)),
                    false, 0);
    // Its search leads to the first waypoint at least 6 away.
    galley->AddWaypoint(GE3DPoint(63.5f, 62.5f, 0.0f), false);
    galley->AddWaypoint(GE3DPoint(70.5f, 62.5f, 0.0f), false);
    galley->mUnitClass->FindPath(galley);
    EXPECT_EQ(mScript.mKind, kVHPathKindWater);
    EXPECT_EQ(mScript.mGoal, U2DPoint<long>(70, 62));
    for (long x = 63; x <= 67; ++x)
        EXPECT_TRUE(Contains(mScript.mAvoided, x, 62)) << x;
}

TEST_F(VHUnitClassMovementTest, AStuckMeleeUnitSideStepsToTheLessCrowdedSide)
{
    Class().mIsMelee = true;
    // The target stands two tiles along +x: the left side is +y, the right side -y.
    struct Case
    {
        float crowdX, crowdY; // a friendly unit, or none at x 0
        float sideY;
    } cases[] = {
        {0.0f, 0.0f, 65.1f},   // equal sides: the left one
        {64.5f, 65.5f, 63.9f}, // a unit beside the unit on the left: the right side
        {66.5f, 65.5f, 63.9f}, // a unit beside the target on the left
        {66.5f, 63.5f, 65.1f}, // crowded right: the left side
    };
    float off = 0.0f;
    for (const Case& c : cases) {
        off += 10.0f; // each case on ground of its own
        VHComplexUnit* const unit = mWorld.Make(kFixtureSpearman, 1, 64.5f, 64.5f + off);
        VHComplexUnit* const target = mWorld.Make(kFixtureSpearman, 2, 66.5f, 64.5f + off);
        if (c.crowdX != 0.0f)
            mWorld.Make(kFixtureSpearman, 1, c.crowdX, c.crowdY + off);
        VHUGAttackUnit* const attack = new VHUGAttackUnit(unit, target, true, false);
        attack->mActualDestination = GE3DPoint(66.5f, 64.5f + off, 0.0f);
        unit->SetGoal(attack, false, 0);
        unit->mVelocity = 1.0f;
        unit->AddWaypoint(GE3DPoint(65.5f, 64.5f + off, 0.0f), false);
        const int64_t attempts = attack->mPathAttempts;
        unit->mUnitClass->FindPath(unit);
        ASSERT_EQ(unit->mWaypoints.size(), 2u) << c.crowdX << " " << c.crowdY;
        EXPECT_NEAR(unit->mWaypoints[0].mPoint.x, 64.5f, 1e-5);
        EXPECT_NEAR(unit->mWaypoints[0].mPoint.y, c.sideY + off, 1e-5);
        EXPECT_NEAR(unit->mWaypoints[1].mPoint.x, 66.5f, 1e-5);
        EXPECT_NEAR(unit->mWaypoints[1].mPoint.y, c.sideY + off, 1e-5);
        EXPECT_EQ(attack->mPathAttempts, attempts + 8);
        EXPECT_EQ(attack->mStuckAttempts, 1);
        EXPECT_EQ(mScript.mCalls, 0);
    }
}

TEST_F(VHUnitClassMovementTest, TheStepToTheSecondWaypointIsTestedForBlockers)
{
    struct Case
    {
        float toX, toY;
        std::vector<U2DPoint<long>> walls;
        bool blocked;
        bool blockerIsWall;
    } cases[] = {
        {66.5f, 64.5f, {}, false, false},
        {66.5f, 64.5f, {U2DPoint<long>(66, 64)}, true, true},
        // A diagonal step: blocked only when both corner tiles are.
        {66.5f, 65.5f, {U2DPoint<long>(66, 64)}, false, false},
        {66.5f, 65.5f, {U2DPoint<long>(66, 64), U2DPoint<long>(65, 65)}, true, false},
    };
    long off = 0;
    for (const Case& c : cases) {
        off += 10; // each case on ground of its own
        const float y = static_cast<float>(off);
        VHComplexUnit* const unit = mWorld.Make(kFixtureSpearman, 1, 64.5f, 64.5f + y);
        VHComplexUnit* wall = nullptr;
        for (const U2DPoint<long>& tile : c.walls)
            wall = mWorld.Make(kFixtureWall, 2, static_cast<float>(tile.mX) + 0.5f,
                               static_cast<float>(tile.mY + off) + 0.5f);
        unit->AddWaypoint(GE3DPoint(65.5f, 64.5f + y, 0.0f), false);
        unit->AddWaypoint(GE3DPoint(c.toX, c.toY + y, 0.0f), false);
        unit->mUnitClass->NextWaypoint(unit);
        EXPECT_EQ(unit->mCollisionState, c.blocked ? 2 : 0) << c.toX << " " << c.toY;
        EXPECT_EQ(unit->mBlockingUnit, c.blockerIsWall ? wall : nullptr);
        EXPECT_EQ(unit->mWaypoints.size(), 1u);
    }
}

TEST_F(VHUnitClassMovementTest, ArrivalDependsOnTheWaypointsLeftAndTheDistance)
{
    struct Case
    {
        long waypoints;
        bool moreGoals;
        float wayX; // the next waypoint's x (y 32.5)
        float distance;
        bool arrived;
    } cases[] = {
        {1, false, 67.5f, 0.04f, true},
        {1, false, 67.5f, 0.06f, false},
        {0, false, 67.5f, 0.01f, false},
        // A move followed by further orders goes on as with two waypoints.
        {1, true, 67.5f, 0.04f, true},
        {1, true, 67.5f, 0.2f, false},
        {1, true, 64.7f, 0.2f, true},   // within the sphere on the waypoint's tile
        {1, true, 64.7f, 0.31f, false}, // beyond the inner sphere (0.3)
        {2, false, 64.7f, 0.2f, true},
        {2, false, 67.5f, 0.04f, true},
        {2, false, 67.5f, 0.1f, false},
    };
    for (const Case& c : cases) {
        mUnit->ClearGoalQueue(0);
        mUnit->DropPath();
        mUnit->mCollisionState = 0;
        if (c.moreGoals) {
            mUnit->QueueGoal(new VHUGLocation(67.5f, 64.5f, 0.0f, true, false, false, 0.0f, false,
                                              static_cast<unsigned char>(0)),
                             0);
            mUnit->QueueGoal(new VHUGLocation(68.5f, 64.5f, 0.0f, true, false, false, 0.0f, false,
                                              static_cast<unsigned char>(0)),
                             0);
        }
        for (long i = 0; i < c.waypoints; ++i)
            mUnit->AddWaypoint(GE3DPoint(c.wayX + static_cast<float>(i), 64.5f, 0.0f), false);
        EXPECT_EQ(Class().HasArrived(mUnit, c.distance), c.arrived)
            << c.waypoints << " " << c.moreGoals << " " << c.wayX << " " << c.distance;
    }
}

TEST_F(VHUnitClassMovementTest, PathTowardLaysAStraightLineAndNeverAnEndlessOne)
{
    struct Case
    {
        float velocity, angular;
        long count;
    } cases[] = {
        {1.0f, 2.0f, 10}, // a step of 1: nine waypoints after the start, then the end
        {0.0f, 2.0f, 1},  // no velocity: the destination alone
        {1.0f, 0.0f, 1},  // no turning: the destination alone
    };
    Class().mCruiseAltitude = 2.0f;
    const GE3DPoint from(62.5f, 64.5f, 0.0f);
    const GE3DPoint to(72.0f, 64.5f, 0.0f);
    for (const Case& c : cases) {
        mUnit->DropPath();
        mUnit->mPlayerUnitClass->mMaxVelocity = c.velocity;
        mUnit->mPlayerUnitClass->mMaxAngularVelocity = c.angular;
        Class().PathToward(mUnit, from, to, false);
        ASSERT_EQ(static_cast<long>(mUnit->mWaypoints.size()), c.count) << c.velocity;
        if (c.count == 1) {
            EXPECT_EQ(mUnit->mWaypoints[0].mPoint, to);
            continue;
        }
        for (long i = 0; i < c.count; ++i) {
            EXPECT_NEAR(mUnit->mWaypoints[i].mPoint.x,
                        i + 1 < c.count ? 63.5f + static_cast<float>(i) : 72.0f, 1e-4);
            EXPECT_EQ(mUnit->mWaypoints[i].mPoint.z, 2.0f);
        }
    }
    // Two points less than 0.01 apart give the destination alone.
    mUnit->DropPath();
    mUnit->mPlayerUnitClass->mMaxVelocity = 1.0f;
    mUnit->mPlayerUnitClass->mMaxAngularVelocity = 2.0f;
    Class().PathToward(mUnit, from, GE3DPoint(62.505f, 64.5f, 0.0f), false);
    EXPECT_EQ(mUnit->mWaypoints.size(), 1u);
}

TEST_F(VHUnitClassMovementTest, AUnitFleesAwayFromItsAttackerAndForgetsIt)
{
    mUnit->mPlayerUnitClass->mLineOfSight = 4.0f;
    VHComplexUnit* const attacker = mWorld.Make(kFixtureSpearman, 2, 67.5f, 64.5f);
    for (long i = 0; i < 8; ++i) {
        mUnit->ClearGoalQueue(0);
        mUnit->SetLastAttacker(attacker);
        const long draws = mSimulation.mDraws;
        Class().FleeAttacker(mUnit);
        EXPECT_EQ(mSimulation.mDraws, draws + 2); // the turn and its sense
        EXPECT_EQ(mUnit->mLastAttacker, nullptr);
        ASSERT_NE(mUnit->mCurrentGoal, nullptr);
        ASSERT_EQ(mUnit->mCurrentGoal->mKind, kVHGoalLocation);
        GE3DPoint point;
        mUnit->mCurrentGoal->GetGoalLocation(point);
        // Six tiles (sight 4 times 1.5) in a direction at least square to the attacker's.
        const long dx = VHFloorToTile(point.x) - 64;
        const long dy = VHFloorToTile(point.y) - 64;
        EXPECT_LE(dx, 0);
        EXPECT_EQ(std::max(std::labs(dx), std::labs(dy)), 6);
    }
}

TEST_F(VHUnitClassMovementTest, WithoutAPursuerAUnitDoesNotFlee)
{
    Class().Flee(mUnit);
    EXPECT_EQ(mUnit->mCurrentGoal, nullptr);
    Class().FleeAttacker(mUnit);
    EXPECT_EQ(mUnit->mCurrentGoal, nullptr);
}

TEST_F(VHUnitClassMovementTest, OnlyComputerPlayersUnitsLookForASafeLocation)
{
    mUnit->mPlayerUnitClass->mLineOfSight = 6.0f;
    mWorld.Make(kFixtureSpearman, 2, 66.5f, 64.5f);
    mWorld.mPlayers[1]->mHuman = true;
    Class().FindSafeLocation(mUnit);
    EXPECT_EQ(mUnit->mCurrentGoal, nullptr);
    mWorld.mPlayers[1]->mHuman = false;
    Class().FindSafeLocation(mUnit);
    ASSERT_NE(mUnit->mCurrentGoal, nullptr);
    GE3DPoint point;
    mUnit->mCurrentGoal->GetGoalLocation(point);
    EXPECT_LT(point.x, 64.5f);
}

TEST_F(VHUnitClassMovementTest, SurroundingTilesRingTheFootprint)
{
    std::vector<U2DPoint<long>> tiles = {U2DPoint<long>(1, 1)};
    Class().GetSurroundingTiles(mUnit, tiles, 1, false);
    EXPECT_EQ(tiles.size(), 8u);
    EXPECT_FALSE(Contains(tiles, 1, 1));
    EXPECT_TRUE(Contains(tiles, 63, 63));
    EXPECT_TRUE(Contains(tiles, 65, 65));
    EXPECT_FALSE(Contains(tiles, 64, 64));
    Class().GetSurroundingTiles(mUnit, tiles, 1, true);
    EXPECT_EQ(tiles.size(), 16u);
}

TEST_F(VHUnitClassMovementTest, TerrainFlagsTellThePlannersWhereAUnitMayGo)
{
    struct Case
    {
        long unitType;
        bool withUnit;
        std::vector<long> set;
    } cases[] = {
        {kFixtureSpearman, true, {1}},         {kFixtureSpearman, false, {1}},
        {kFixtureGalley, true, {2, 7, 9, 11}}, {kFixtureGalley, false, {2, 7, 9, 11}},
        {kFixtureSubmarine, true, {2, 7}},
    };
    for (const Case& c : cases) {
        VHComplexUnit* const unit = c.withUnit ? mWorld.Make(c.unitType, 1, 52.5f, 62.5f) : nullptr;
        VHCPASGFlags flags;
        for (uint8_t& kind : flags.mKinds)
            kind = 1;
        FixtureClasses::Get(c.unitType)->GetTerrainFlags(unit, flags);
        for (long k = 0; k < static_cast<long>(kVHCPASGFlagKinds); ++k) {
            const bool expected = std::find(c.set.begin(), c.set.end(), k) != c.set.end();
            EXPECT_EQ(flags.MayEnter(k), expected) << c.unitType << " " << c.withUnit << " " << k;
        }
    }
    // An air unit may go everywhere.
    Class().mPathFlags = kVHPathAir;
    VHCPASGFlags flags;
    Class().GetTerrainFlags(mUnit, flags);
    for (long k = 0; k < static_cast<long>(kVHCPASGFlagKinds); ++k)
        EXPECT_EQ(flags.MayEnter(k), k != 15) << k;
}

TEST_F(VHUnitClassMovementTest, AUnitMovesToItsTilesCentreFacingIt)
{
    mUnit->SetLocation(GE3DPoint(64.2f, 64.8f, 0.0f), true);
    Class().MoveToTileCentre(mUnit);
    // Without a goal it is sent there.
    ASSERT_NE(mUnit->mCurrentGoal, nullptr);
    GE3DPoint point;
    mUnit->mCurrentGoal->GetGoalLocation(point);
    EXPECT_EQ(point.x, 64.5f);
    EXPECT_EQ(point.y, 64.5f);
    EXPECT_EQ(mUnit->mPhysicsAction, 0);
    // With one it is put there at once, facing the way it moved.
    Class().MoveToTileCentre(mUnit);
    GE3DPoint position;
    mUnit->GetPosition(position);
    EXPECT_NEAR(position.x, 64.5f, 1e-5);
    EXPECT_NEAR(position.y, 64.5f, 1e-5);
    EXPECT_NEAR(mUnit->GetHeading(), -2.3561945f, 1e-3);
    EXPECT_NEAR(mUnit->mInitialYaw, -2.3561945f, 1e-3);
    EXPECT_EQ(mUnit->mTileX, 64);
}

// A goal asks for a route over the sub-sectors first; a leg of a planned route (a route waypoint
// goal) asks for its tile path alone, else every leg would plan a route of legs again.
TEST_F(VHUnitClassMovementTest, OnlyAGoalThatIsNoRouteLegAsksForARoute)
{
    const struct
    {
        bool leg;
        long routes;
    } cases[] = {{false, 1}, {true, 0}};
    for (const auto& c : cases) {
        mPaths.mRequests = 0;
        mPaths.mPlannedRoutes = 0;
        mUnit->SetGoal(new VHUGLocation(72.5f, 64.5f, 0.0f, false, false, false, 0.0f, c.leg,
                                        static_cast<unsigned char>(0)),
                       false, 0);
        Class().PathToGoal(mUnit);
        EXPECT_EQ(mPaths.mRequests, 1) << c.leg;
        EXPECT_EQ(mPaths.mPlannedRoutes, c.routes) << c.leg;
    }
}

// A move to the very point the unit stands on asks for no path: the unit takes that point as its
// one waypoint, so that its move's preparation completes and it arrives, instead of waiting in
// the preparation for ever (an explorer sent to its own tile's centre stood so).
TEST_F(VHUnitClassMovementTest, AMoveToThePointTheUnitStandsOnCompletesAtOnce)
{
    GE3DPoint position;
    mUnit->GetPosition(position);
    VHUnitGoal* const goal = new VHUGLocation(position.x, position.y, position.z, false, false,
                                              false, 0.0f, false, static_cast<unsigned char>(0));
    mUnit->SetGoal(goal, false, 0);
    GE3DPoint destination;
    goal->GetDestination(mUnit, destination);
    ASSERT_EQ(destination.x, position.x);
    ASSERT_EQ(destination.y, position.y);
    ASSERT_EQ(destination.z, position.z);
    Class().PathToGoal(mUnit);
    EXPECT_EQ(mPaths.mRequests, 0);
    ASSERT_EQ(mUnit->mWaypoints.size(), 1u);
    EXPECT_EQ(mUnit->mWaypoints.front().mPoint.x, position.x);
    EXPECT_EQ(mUnit->mWaypoints.front().mPoint.y, position.y);
    EXPECT_NE(mUnit->mPhysicsAction, 4); // stopped
    EXPECT_TRUE(Class().HasArrived(mUnit, 0.0));
    // A step off the point asks for a path as before.
    mUnit->DropPath();
    mUnit->SetLocationXY(position.x + 0.25f, position.y, true);
    Class().PathToGoal(mUnit);
    EXPECT_EQ(mPaths.mRequests, 1);
    mUnit->ClearGoals(0);
}

} // namespace

// An attack's approach whose path group planning (or a route) asked for takes that path without
// asking again; once the range check ends the approach, the next move asks for a path of its own,
// else the attacker would wait for ever for a path nobody asks for (as it did at a wall, where
// both sides' soldiers stood in the move action next to each other). Other goals keep the mark.
TEST_F(VHUnitClassMovementTest, AnAttackAsksForItsOwnPathOnceTheRangeCheckEndsAPlannedApproach)
{
    VHComplexUnit* const enemy = mWorld.Make(kFixtureSpearman, 2, 72.5f, 64.5f);
    const struct
    {
        bool attack;
        long requests; // after the range check
    } cases[] = {{true, 1}, {false, 0}};
    // The actions are entered as the unit's script enters them.
    VHUnitAction action(0);
    const auto enter = [&](long id) {
        action.mID = id;
        mUnit->mAction = &action;
        Class().ActionChanged(mUnit);
    };
    for (const auto& c : cases) {
        VHUnitGoal* const goal =
            c.attack ? static_cast<VHUnitGoal*>(new VHUGAttackUnit(mUnit, enemy, false, false))
                     : new VHUGLocation(72.5f, 64.5f, 0.0f, false, false, false, 0.0f, false,
                                        static_cast<unsigned char>(0));
        mUnit->SetGoal(goal, false, 0);
        goal->mPathPlanned = true;
        mPaths.mRequests = 0;
        enter(kVHActionPrepareToMove);
        EXPECT_EQ(mPaths.mRequests, 0) << c.attack;
        enter(kVHActionCheckRange);
        EXPECT_EQ(goal->mPathPlanned, !c.attack);
        enter(kVHActionPrepareToMove);
        EXPECT_EQ(mPaths.mRequests, c.requests) << c.attack;
        mUnit->mAction = nullptr;
        mUnit->ClearGoals(0);
    }
}
