// The waypoint queue, found paths and the placement of complex units.
#include <gtest/gtest.h>

#include "VHComplexUnit.h"
#include "VHComputerPlayerHost.h"
#include "VHFleeFromLocationScreenBase.h"
#include "VHUGLocation.h"
#include "VHUnitGoalTestSupport.h"
#include "VHUnitTestGoal.h"
#include "VHTile.h"
#include "VHUnitTestSupport.h"

namespace {

using namespace VHUnitTest;
using VHDbDataRoot::kFixtureSwordsman;

// The unit under test is a swordsman of player 1 at (10.5, 9.5), so on tile (10, 9); the distances
// and tiles expected below are worked out from that spot.
class VHComplexUnitWaypointsTest : public ::testing::Test
{
protected:
    VHComplexUnitWaypointsTest() : mUnit(mWorld.Make(kFixtureSwordsman, 1, 10.5f, 9.5f)) {}

    // Members are built in this order and destroyed in reverse: mUnit is made by mWorld in the
    // constructor's initializer, so it must stay declared after mWorld.
    std::string mLog;
    DrivenSimulation mSimulation;
    FixtureClasses mClasses;
    UnitWorld mWorld;
    VHComplexUnit* mUnit;
};

TEST_F(VHComplexUnitWaypointsTest, RimTilesAreRefusedUnlessAllowed)
{
    // (9, 6) lies on the rim line x + y = H - 1 of the 16 x 16 diamond.
    const GE3DPoint rim(9.5f, 6.5f, 0.0f);
    // The unit stands at (10.5, 9.5), so this leg runs straight along y and is 12.5 - 9.5 = 3
    // long.
    mUnit->AddWaypoint(GE3DPoint(10.5f, 12.5f, 0.0f), false);
    mUnit->AddWaypoint(rim, false);
    ASSERT_EQ(mUnit->mWaypoints.size(), 1u);
    EXPECT_EQ(mUnit->mWaypoints[0].mPathDistance, 3.0f);
    // The same point that was just turned away now enters the queue. Its leg begins where the
    // first one ended, at 3, and runs 1 in x and 6 in y, so the path distance is 3 + sqrt(37),
    // about 9.08.
    mUnit->AddWaypoint(rim, true);
    ASSERT_EQ(mUnit->mWaypoints.size(), 2u);
    EXPECT_EQ(mUnit->mWaypoints[1].mLegStartDistance, 3.0f);
    EXPECT_NEAR(mUnit->mWaypoints[1].mPathDistance, 3.0f + std::sqrt(1.0f + 36.0f), 1e-5);
}

// Each waypoint holds where its leg starts and where it ends, counted along the whole path: 0 to 5
// for the first (a 3-4-5 triangle), then 5 to 8 for the second.
TEST_F(VHComplexUnitWaypointsTest, PathLengthsRunFromTheStartOfThePath)
{
    mUnit->AddWaypoint(GE3DPoint(13.5f, 13.5f, 0.0f), false); // 5 from the unit
    mUnit->AddWaypoint(GE3DPoint(13.5f, 16.5f, 0.0f), false); // 3 more
    EXPECT_EQ(mUnit->mWaypoints[0].mLegStartDistance, 0.0f);
    EXPECT_EQ(mUnit->mWaypoints[0].mPathDistance, 5.0f);
    float length = 0.0f;
    GE3DPoint start;
    ASSERT_EQ(mUnit->GetPathStart(start, length), keseOK);
    EXPECT_EQ(length, 8.0f);
    // A value other than 0 is set first, so that the 0 read after NextWaypoint shows the reset.
    // Further down the same is done on an empty queue, where the call reports keseNoMore but still
    // resets the count.
    mUnit->mCollisionResolutionCount = 4.0f;
    ASSERT_EQ(mUnit->NextWaypoint(), keseOK);
    EXPECT_EQ(mUnit->mCollisionResolutionCount, 0.0f);
    ASSERT_EQ(mUnit->GetPathLength(length), keseOK);
    // The unit has not moved, yet the length is 8 - 5 = 3: it counts from the end of the leg just
    // dropped, not from the unit, which is about 7.6 away from the remaining point.
    EXPECT_EQ(length, 3.0f);
    GE3DPoint second;
    EXPECT_EQ(mUnit->GetSecondWaypoint(second), keseNoMore);
    mUnit->NextWaypoint();
    mUnit->mCollisionResolutionCount = 4.0f;
    EXPECT_EQ(mUnit->NextWaypoint(), keseNoMore);
    EXPECT_EQ(mUnit->mCollisionResolutionCount, 0.0f);
    // On an empty queue the out parameters must keep what the caller put in them, so both are
    // given values that no path would produce here.
    GE3DPoint untouched(1.0f, 2.0f, 3.0f);
    length = -1.0f;
    EXPECT_EQ(mUnit->GetPathStart(untouched, length), keseNoMore);
    EXPECT_EQ(untouched, GE3DPoint(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(length, -1.0f);
    EXPECT_EQ(mUnit->GetNextWaypointPoint(untouched), keseNoMore);
}

// A found path comes with its far end first, so TakePath has to queue the points in reverse. The
// last point is the first step; it is left out when it lies on the unit's tile (10, 9), as (10.25,
// 9.75) does, unless it is the whole path, as in the first case.
TEST_F(VHComplexUnitWaypointsTest, TakePathSkipsAFirstStepOnTheUnitsOwnTile)
{
    struct Case
    {
        std::vector<GE3DPoint> points;
        std::vector<GE3DPoint> waypoints;
    } cases[] = {
        {{GE3DPoint(10.25f, 9.75f, 0.0f)}, {GE3DPoint(10.25f, 9.75f, 0.0f)}},
        {{GE3DPoint(12.5f, 9.5f, 0.0f), GE3DPoint(11.5f, 9.5f, 0.0f),
          GE3DPoint(10.25f, 9.75f, 0.0f)},
         {GE3DPoint(11.5f, 9.5f, 0.0f), GE3DPoint(12.5f, 9.5f, 0.0f)}},
        {{GE3DPoint(12.5f, 9.5f, 0.0f), GE3DPoint(11.5f, 9.5f, 0.0f)},
         {GE3DPoint(11.5f, 9.5f, 0.0f), GE3DPoint(12.5f, 9.5f, 0.0f)}},
    };
    for (Case& c : cases) {
        // The cases share one unit, so the waypoints of the case before must go or they would be
        // counted again.
        mUnit->DropPath();
        mUnit->TakePath(c.points, false);
        ASSERT_EQ(mUnit->mWaypoints.size(), c.waypoints.size());
        for (size_t i = 0; i < c.waypoints.size(); ++i)
            EXPECT_EQ(mUnit->mWaypoints[i].mPoint, c.waypoints[i]) << i;
    }
}

// The goal replaces the last waypoint when both share a tile: (12.25, 9.75) and (12.5, 9.5) are
// both on (12, 9). A goal on (13, 9) leaves the waypoint alone.
TEST_F(VHComplexUnitWaypointsTest, TheLastWaypointSnapsToTheGoalOnItsTileButNotOnARim)
{
    struct Case
    {
        GE3DPoint goal;
        GE3DPoint last;
        size_t count;
        GE3DPoint expected;
    } cases[] = {
        {GE3DPoint(12.25f, 9.75f, 0.0f), GE3DPoint(12.5f, 9.5f, 0.0f), 2,
         GE3DPoint(12.25f, 9.75f, 0.0f)},
        {GE3DPoint(13.25f, 9.75f, 0.0f), GE3DPoint(12.5f, 9.5f, 0.0f), 2,
         GE3DPoint(12.5f, 9.5f, 0.0f)},
        // The goal lies on the rim: the last waypoint goes and nothing comes in its place.
        {GE3DPoint(9.25f, 6.75f, 0.0f), GE3DPoint(9.5f, 6.5f, 0.0f), 1,
         GE3DPoint(11.5f, 9.5f, 0.0f)},
    };
    for (const Case& c : cases) {
        mUnit->ClearGoalQueue(0);
        mUnit->DropPath();
        // SnapLastWaypoint takes no point, so the goal it compares with has to be queued first,
        // and the goal of the case before cleared.
        mUnit->QueueGoal(new VHUGLocation(&c.goal, true, false, false, 0.0f, false, 0), 0);
        // Rim points are allowed for both waypoints, since the last case needs one on the rim tile
        // (9, 6) to get into the queue.
        mUnit->AddWaypoint(GE3DPoint(11.5f, 9.5f, 0.0f), true);
        mUnit->AddWaypoint(c.last, true);
        mUnit->SnapLastWaypoint();
        ASSERT_EQ(mUnit->mWaypoints.size(), c.count);
        EXPECT_EQ(mUnit->mWaypoints.back().mPoint, c.expected);
    }
}

// Both waypoints fall on tile (11, 9) once their fractions are cut off. The address is compared,
// so the result has to be the queue's own first element and not a copy.
TEST_F(VHComplexUnitWaypointsTest, FindWaypointAtTileFindsTheFirstOnTheTile)
{
    mUnit->AddWaypoint(GE3DPoint(11.5f, 9.5f, 0.0f), false);
    mUnit->AddWaypoint(GE3DPoint(11.75f, 9.25f, 0.0f), false);
    const VHComplexUnitWaypoint* found = nullptr;
    ASSERT_TRUE(mUnit->FindWaypointAtTile(11, 9, found));
    EXPECT_EQ(found, &mUnit->mWaypoints[0]);
    EXPECT_FALSE(mUnit->FindWaypointAtTile(12, 9, found));
}

// Going from x 10.5 to 11.25 crosses a tile border and gives the unit a new mTile; going on to
// 11.75 stays on tile 11.
TEST_F(VHComplexUnitWaypointsTest, ATileChangeMovesTheUnitOnTheMap)
{
    const VHTile* const before = mUnit->mTile;
    mUnit->SetLocationXY(11.25f, 9.5f, true);
    EXPECT_EQ(mUnit->mTileX, 11);
    EXPECT_NE(mUnit->mTile, before);
    mUnit->SetLocationXY(11.75f, 9.5f, true);
    EXPECT_EQ(mUnit->mTileX, 11);
}

// The expected headings follow atan2(-dx, dy): 0 along +y and a quarter turn, pi / 2, toward -x.
// For the square, dx is 13.5 - 10.5 = 3 and dy is 10.5 - 9.5 = 1.
TEST_F(VHComplexUnitWaypointsTest, FacingTowardPointsAndSquaresUsesTheHeadingFormula)
{
    mUnit->FaceToward(GE3DPoint(10.5f, 12.5f, 0.0f)); // straight up +y
    EXPECT_NEAR(mUnit->GetHeading(), 0.0f, 2e-4);
    mUnit->FaceToward(GE3DPoint(7.5f, 9.5f, 0.0f)); // toward -x
    EXPECT_NEAR(mUnit->GetHeading(), 1.5707964f, 2e-4);
    // A 2-tile square at (12, 9) has its centre tile (13, 10): faced at (13.5, 10.5).
    mUnit->FaceTowardSquare(12, 9, 2);
    EXPECT_NEAR(mUnit->GetHeading(), static_cast<float>(std::atan2(-3.0, 1.0)), 2e-4);
}

// Keeps each candidate it is shown and refuses them until mAcceptAt have come. The count is taken
// after the push, so a value of 2 accepts the second one, and those after it too, as nothing
// resets the list.
class CountingScreen : public VHFleeFromLocationScreenBase
{
public:
    bool Screen(const GE3DPoint& candidate) override
    {
        mCandidates.push_back(candidate);
        return mCandidates.size() >= mAcceptAt;
    }
    std::vector<GE3DPoint> mCandidates;
    size_t mAcceptAt = 2;
};

TEST_F(VHComplexUnitWaypointsTest, AFleePointComesFromTheSimulationsDrawsAndTheScreen)
{
    GE3DPoint from(10.5f, 5.5f, 0.0f);
    GE3DPoint out(-1.0f, -1.0f, -1.0f);
    CountingScreen screen;
    const long draws = mSimulation.mDraws;
    // With a count of 0 there is nothing to try: the call fails, takes no draw from the simulation
    // and leaves out as it was.
    EXPECT_FALSE(mUnit->FindFleePoint(&from, &out, 0, 0.0f, 0.0f, 2.0f, 4.0f, &screen));
    EXPECT_EQ(mSimulation.mDraws, draws);
    EXPECT_EQ(out, GE3DPoint(-1.0f, -1.0f, -1.0f));
    // Equal bounds fix the distance at 3 and the angle at 0, so the result does not depend on the
    // draws. The unit stands at (10.5, 9.5), straight up +y from the point, which gives 10.5 + 3 =
    // 13.5 for x.
    ASSERT_TRUE(mUnit->FindFleePoint(&from, &out, 5, 0.0f, 0.0f, 3.0f, 3.0f, &screen));
    EXPECT_EQ(screen.mCandidates.size(), 2u);
    // Heading 0 (away from the point along +y) puts the candidate at (x + d cos h, y + d sin h):
    // the flee direction is kept as the game has it.
    EXPECT_NEAR(out.x, 13.5f, 1e-3);
    EXPECT_NEAR(out.y, 9.5f, 1e-3);
    EXPECT_EQ(out.z, 0.0f);
}

// Installs itself as the global computer player host for as long as it lives and leaves none
// behind, so two of them must not overlap.
class RecordingComputerPlayer : public VHComputerPlayerHost
{
public:
    RecordingComputerPlayer() { VHSetComputerPlayerHost(this); }
    ~RecordingComputerPlayer() override { VHSetComputerPlayerHost(nullptr); }
    bool HasComputerPlayer(VHPlayer* player) override { return player == mPlayer; }
    bool MoveAwayFromCast(VHComplexUnit*) override { return mProphet; }
    VHPlayer* mPlayer = nullptr;
    bool mProphet = false;
};

// The unit goes from 8000 to 5000 in one case: its player is a computer player and the host's
// MoveAwayFromCast returns false. When the host returns true the running action is left alone.
TEST_F(VHComplexUnitWaypointsTest, OnlyComputerPlayersUnitsFleeAfterACalamity)
{
    TestScript script(mUnit->mUnitClass, {5000, 8000}, {});
    RecordingComputerPlayer computer;
    struct Case
    {
        bool computerPlayer;
        bool prophet;
        int64_t action;
    } cases[] = {{false, false, 8000}, {true, true, 8000}, {true, false, 5000}};
    for (const Case& c : cases) {
        computer.mPlayer = c.computerPlayer ? mUnit->mPlayer : nullptr;
        computer.mProphet = c.prophet;
        mUnit->StartAction(8000);
        mUnit->FleeAfterCalamity(7);
        EXPECT_EQ(mUnit->GetActionID(), c.action) << c.computerPlayer << c.prophet;
    }
    // The script ends with this test while the unit lives on in the fixture, so the unit's action
    // is cleared first.
    mUnit->mAction = nullptr;
}

TEST_F(VHComplexUnitWaypointsTest, HaltingClearsTheOrdersAndIdlesOrCirclesAirplanes)
{
    TestScript script(mUnit->mUnitClass, {5000, 1008, 8000}, {});
    VHUnitClass* const unitClass = mUnit->mUnitClass;
    // The roles belong to the class and not to the unit, so they are kept here and put back after
    // both passes.
    const uint64_t roles = unitClass->mRoles;
    for (const bool airplane : {false, true}) {
        // The two passes differ in the role bit of value 2 alone; the class's other roles stay as
        // they were.
        unitClass->mRoles = airplane ? roles | 2 : roles & ~uint64_t(2);
        mUnit->QueueGoal(new TestGoal(&mLog), 0);
        mUnit->StartAction(8000);
        mUnit->Halt();
        EXPECT_TRUE(mUnit->GetQueueGoals(0).empty());
        EXPECT_EQ(mUnit->GetActionID(), airplane ? 1008 : 5000);
    }
    unitClass->mRoles = roles;
    mUnit->mAction = nullptr;
}

// Without the water flag the state is 0 whatever the kind. With it, kind 2 gives 3, kind 1 gives 2
// and kind 0 gives 0.
TEST_F(VHComplexUnitWaypointsTest, TheWaterStateFollowsTheClassesWaterKind)
{
    VHUnitClass* const unitClass = mUnit->mUnitClass;
    const uint8_t flags = unitClass->mPathFlags;
    const int64_t kind = unitClass->mWaterKind;
    struct Case
    {
        uint8_t flags;
        int64_t kind;
        int64_t state;
    } cases[] = {{0, 2, 0}, {kVHPathWater, 2, 3}, {kVHPathWater, 1, 2}, {kVHPathWater, 0, 0}};
    for (const Case& c : cases) {
        unitClass->mPathFlags = c.flags;
        unitClass->mWaterKind = c.kind;
        // 9 is none of the expected states, so a call that wrote nothing would be noticed.
        mUnit->mWaterState = 9;
        mUnit->UpdateWaterState(false);
        EXPECT_EQ(mUnit->mWaterState, c.state);
    }
    // Off the map the state stays.
    unitClass->mPathFlags = kVHPathWater;
    mUnit->MoveTo(kRTSOffMap, kRTSOffMap, true);
    mUnit->mWaterState = 9;
    mUnit->UpdateWaterState(true);
    EXPECT_EQ(mUnit->mWaterState, 9);
    unitClass->mPathFlags = flags;
    unitClass->mWaterKind = kind;
}

// The outcome depends on the running action and on who builds. Units in 5000 and 4004 step aside
// for player 1, their owner, those in 4026 and 2001 do not, and player 2 moves the unit only with
// force.
TEST_F(VHComplexUnitWaypointsTest, UnitsStepAsideForTheirOwnersAndAlliesBuilding)
{
    TestScript script(mUnit->mUnitClass, {4004, 4026, 5000, 8000, 2001}, {});
    VHUnitClass* const house = FixtureClasses::Get(VHDbDataRoot::kFixtureHouse);
    mUnit->mPlayerUnitClass->mMovementMask = ~uint64_t(0);
    struct Case
    {
        long action;
        long placer;
        bool force;
        bool steps;
        // The size of queue 0 after the call, with one test goal in it before: stepping aside from
        // 5000 leaves 1, from 4004 it leaves 2.
        size_t goals;
    } cases[] = {
        {5000, 1, false, true, 1},  {4004, 1, false, true, 2},  {4026, 1, false, false, 1},
        {2001, 1, false, false, 1}, {5000, 2, false, false, 1}, {5000, 2, true, true, 1},
    };
    for (const Case& c : cases) {
        mUnit->ClearGoalQueue(0);
        mUnit->QueueGoal(new TestGoal(&mLog), 0);
        mUnit->StartAction(c.action);
        const bool stepped = mUnit->StepAside(mWorld.mPlayers[c.placer], house, 10, 9, c.force);
        EXPECT_EQ(stepped, c.steps) << c.action << " " << c.placer;
        EXPECT_EQ(mUnit->GetQueueGoals(0).size(), c.goals) << c.action << " " << c.placer;
        // A refusal gives the unit no move, so there is no location goal to look at.
        if (!stepped)
            continue;
        VHUGLocation* const goal = VHAsLocationGoal(mUnit->mCurrentGoal);
        ASSERT_NE(goal, nullptr);
        EXPECT_TRUE(goal->mForcedMove);
        // The new spot lies on the ring just outside the 2 x 2 site.
        const long x = static_cast<long>(goal->mLocation.x);
        const long y = static_cast<long>(goal->mLocation.y);
        // The side lines lie 3 tiles from tile (10, 9): 10 - 3 = 7, 10 + 3 = 13, 9 - 3 = 6 and 9 +
        // 3 = 12.
        EXPECT_TRUE(x == 7 || x == 13 || y == 6 || y == 12) << x << "," << y;
        EXPECT_EQ(mUnit->GetActionID(), 8000);
    }
    mUnit->mAction = nullptr;
}

TEST_F(VHComplexUnitWaypointsTest, DistancesAreMeasuredFromThePosition)
{
    // Tile coordinates are taken as they are, without the half tile to the centre: 13 - 10.5 = 2.5
    // and 13 - 9.5 = 3.5.
    EXPECT_DOUBLE_EQ(mUnit->DistanceSquaredToTileXY(13, 13), 2.5 * 2.5 + 3.5 * 3.5);
    EXPECT_DOUBLE_EQ(mUnit->DistanceSquared3D(GE3DPoint(10.5f, 9.5f, 2.0f)), 4.0);
    VHComplexUnit* const other = mWorld.Make(kFixtureSwordsman, 2, 12.5f, 9.5f);
    EXPECT_DOUBLE_EQ(mUnit->DistanceSquaredToUnit(other), 4.0);
    mUnit->ClearCollisionState();
    EXPECT_EQ(mUnit->mCollisionTileX, kRTSOffMap);
}

} // namespace
