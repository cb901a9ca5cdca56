/*
 * Checks how far a unit has to walk to a tile, whether it counts as able to reach a target, and
 * which kinds may enter which containers. The fixture puts riders on a small map and stands a
 * recording path service in for the real one, so a test can block tiles and then read back the
 * rectangle, kind, limit and modifier of each search. Goals are passed by reference and may be
 * overwritten, and one global service pointer and one class record are shared, so the tests refill
 * goals and put changed globals back before going on.
 */
#include "VHPathLength.h"

#include <gtest/gtest.h>

#include "VHUnitTestSupport.h"

namespace {

using namespace VHUnitTest;
using VHDbDataRoot::kFixtureLandTransport;
using VHDbDataRoot::kFixtureRider;

class VHPathLengthTest : public ::testing::Test
{
protected:
    VHComplexUnit* Make(long type, long x, long y)
    {
        return mWorld.Make(type, 1, static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
    }

    DrivenSimulation mSimulation;
    RecordingPresentation mPresentation;
    FixtureClasses mClasses{false, false, false, false, false, true};
    UnitWorld mWorld{64};
    // Takes the map out of mWorld, so it has to stay declared after it: members are built in
    // declaration order and destroyed in reverse.
    CoastAnalysis mAnalysis{*mWorld.mWorld.GetMap()};
    BoundedPaths mPaths;
};

TEST_F(VHPathLengthTest, AReachedGoalGivesTheTruncatedStraightDistance)
{
    VHComplexUnit* const unit = Make(kFixtureRider, 10, 10);
    struct Case
    {
        U2DPoint<long> goal;
        float length;
    };
    // From (10, 10) to (13, 14) is 3 and 4 tiles, so 5 exactly. To (11, 12) it is the root of 1 +
    // 4, about 2.24, which comes back as 2. A unit already on its goal gets 0, not the 10000 that
    // marks a failure.
    const Case cases[] = {
        {{13, 14}, 5.0f},
        // The square root of 5, truncated.
        {{11, 12}, 2.0f},
        {{10, 10}, 0.0f},
    };
    for (const Case& c : cases) {
        // The call writes to its goal argument, so it gets a copy and the table entry stays intact
        // for the comparison.
        U2DPoint<long> goal = c.goal;
        EXPECT_FLOAT_EQ(VHGetPathLengthTo(unit, goal, 16, false), c.length);
        EXPECT_EQ(goal, c.goal);
    }
    // An unreached goal.
    mPaths.mBlocked.push_back(U2DPoint<long>(13, 14));
    U2DPoint<long> goal(13, 14);
    EXPECT_FLOAT_EQ(VHGetPathLengthTo(unit, goal, 16, false), 10000.0f);
    EXPECT_EQ(goal, U2DPoint<long>(-1, -1));
}

TEST_F(VHPathLengthTest, WithoutAPathServiceEveryTileOfTheMapIsReached)
{
    VHComplexUnit* const unit = Make(kFixtureRider, 40, 40);
    gPathManager = nullptr;
    U2DPoint<long> goal(43, 44);
    EXPECT_FLOAT_EQ(VHGetPathLengthTo(unit, goal, 16, false), 5.0f);
    EXPECT_EQ(goal, U2DPoint<long>(43, 44));
    // A goal off the map is never reached.
    goal = U2DPoint<long>(0, 0);
    EXPECT_FLOAT_EQ(VHGetPathLengthTo(unit, goal, 16, false), 10000.0f);
    EXPECT_EQ(goal, U2DPoint<long>(-1, -1));
    // The pointer is global and outlives this test body, so the fixture's service is put back.
    gPathManager = &mPaths;
}

TEST_F(VHPathLengthTest, TheSearchRectangleGrowsWithTheDistanceAndStaysOnTheMap)
{
    struct Case
    {
        U2DPoint<long> start;
        U2DPoint<long> goal;
        U2DPoint<long> low;
        U2DPoint<long> high;
    };
    // The margin round the two points is half their distance, rounded down: 2 gives 1, 20 gives
    // 10, 7 gives 3. The second case is cut off at 0 and the third at 127, the last tile of a map
    // of 128.
    const Case cases[] = {
        {{10, 10}, {12, 11}, {9, 9}, {13, 12}},
        {{0, 0}, {20, 0}, {0, 0}, {30, 10}},
        {{120, 126}, {127, 127}, {117, 123}, {127, 127}},
    };
    for (const Case& c : cases) {
        U2DPoint<long> low;
        U2DPoint<long> high;
        VHGetPathLengthRectangle(c.start, c.goal, 128, low, high);
        EXPECT_EQ(low, c.low);
        EXPECT_EQ(high, c.high);
    }
    // The search gets that rectangle, path kind 11, the capped limit and the walls modifier.
    VHComplexUnit* const unit = Make(kFixtureRider, 10, 10);
    U2DPoint<long> goal(12, 11);
    VHGetPathLengthTo(unit, goal, 80, true);
    // Refilled because the first call may have changed it to (-1, -1).
    goal = U2DPoint<long>(12, 11);
    VHGetPathLengthTo(unit, goal, 16, false);
    ASSERT_EQ(mPaths.mSearches.size(), 2u);
    const BoundedPaths::Search& first = mPaths.mSearches[0];
    // Low corner (9, 9) and high corner (13, 12), the first case of the table above; in this
    // constructor the high y comes first and the high x third.
    EXPECT_EQ(first.rectangle, U2DRectangle<long>(12, 9, 13, 9));
    EXPECT_EQ(first.kind, 11);
    // The asked limit of 80 is cut to 50, while 16 in the second search passes through unchanged.
    EXPECT_EQ(first.revs, 50);
    EXPECT_TRUE(first.wallsDoNotBlock);
    EXPECT_EQ(mPaths.mSearches[1].revs, 16);
    EXPECT_FALSE(mPaths.mSearches[1].wallsDoNotBlock);
}

TEST_F(VHPathLengthTest, UnitsThatNeedNoSearchReachTheirTarget)
{
    VHComplexUnit* const rider = Make(kFixtureRider, 33, 61);
    VHComplexUnit* const sameSector = Make(kFixtureRider, 34, 62);
    VHComplexUnit* const otherSector = Make(kFixtureRider, 37, 61);
    VHComplexUnit* const noSector = Make(kFixtureRider, 20, 20);
    // A value that no answer gives, set again before each call, so that (0, 0) afterwards proves
    // the call wrote it.
    U2DPoint<long> out(7, 7);
    EXPECT_TRUE(VHHasPathToTarget(rider, sameSector, &out, false, 0));
    EXPECT_EQ(out, U2DPoint<long>(0, 0));
    out = U2DPoint<long>(7, 7);
    EXPECT_TRUE(VHHasPathToTarget(rider, noSector, &out, false, 0));
    EXPECT_EQ(out, U2DPoint<long>(0, 0));
    // A unit that does not move.
    FixtureClasses::Get(kFixtureRider)->mMaxVelocity = 0.0f;
    out = U2DPoint<long>(7, 7);
    EXPECT_TRUE(VHHasPathToTarget(rider, otherSector, &out, false, 0));
    EXPECT_EQ(out, U2DPoint<long>(0, 0));
    // The class record is shared by all riders, so the speed must be back before the carried unit
    // is tested.
    FixtureClasses::Get(kFixtureRider)->mMaxVelocity = 4.0f;
    // A carried unit reaches nothing.
    VHComplexUnit* const transport = Make(kFixtureLandTransport, 38, 62);
    ASSERT_EQ(transport->LoadCargo(rider, true, false), keseOK);
    // Gives the carried rider its old tile again, so that the refusal comes from being carried and
    // not from a position off the map.
    rider->mTileX = 33;
    rider->mTileY = 61;
    out = U2DPoint<long>(7, 7);
    EXPECT_FALSE(VHHasPathToTarget(rider, otherSector, &out, false, 0));
    EXPECT_EQ(out, U2DPoint<long>(0, 0));
    rider->mTileX = kRTSOffMap;
    rider->mTileY = kRTSOffMap;
}

TEST(VHCanEnterUnitTest, EntryNeedsAMatchingPairOfKindBits)
{
    struct Case
    {
        unsigned long entering;
        unsigned long container;
        bool enters;
    };
    // The pairs have a direction: 0x20000 enters 0x10000 but not the reverse. One matching bit is
    // enough, as 0x2C00 contains 0x2000, which goes with 0x4000. With no kind bits nothing is
    // entered, even if the container has all of them.
    const Case cases[] = {
        {0x400, 0x80, true},       {0x400, 0x100, false},  {0x800, 0x100, true},
        {0x1000, 0x200, true},     {0x1000, 0x80, false},  {0x20000, 0x10000, true},
        {0x10000, 0x20000, false}, {0x2000, 0x4000, true}, {0x2C00, 0x4000, true},
        {0, 0xFFFFFFFF, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VHCanEnterUnit(c.entering, c.container), c.enters)
            << std::hex << c.entering << " into " << c.container;
}

} // namespace
