// The patrol goal: the walk along open routes, loops and lone points, clones one point behind,
// and the record with routes and points that are gone.
#include "VHUGPatrol.h"

#include <gtest/gtest.h>

#include "FSMemoryFile.h"
#include "VHOrderTestSupport.h"
#include "VHPPatrolGroup.h"
#include "VHUGLocation.h"
#include "VHUnitGoalTestSupport.h"
#include "VHUnitTestSupport.h"

namespace {

using namespace VHUnitTest;
using namespace VHDbDataRoot;

class VHUGPatrolTest : public ::testing::Test
{
protected:
    ~VHUGPatrolTest() override
    {
        for (VHPPatrolGroup* const route : mRoutes) {
            mWorld.mPlayers[1]->RemovePatrolGroup(route);
            route->Dereference();
        }
    }
    VHComplexUnit* Make(long x, long y)
    {
        return mWorld.Make(kFixtureSwordsman, 1, static_cast<float>(x) + 0.5f,
                           static_cast<float>(y) + 0.5f);
    }
    // A route of the player's through points on the tiles (x, 2).
    VHPPatrolGroup* Route(std::initializer_list<long> xs, bool loop)
    {
        VHPPatrolGroup* const route = new VHPPatrolGroup();
        for (const long x : xs) {
            VHComplexUnit* const point = Make(x, 2);
            point->Reference();
            route->mPoints.push_back(point);
        }
        route->mClosed = loop;
        mWorld.mPlayers[1]->AddPatrolGroup(route);
        mRoutes.push_back(route);
        return route;
    }
    // The tile x of the point the goal heads for after the unit asks for the next one.
    long Next(VHUGPatrol& goal, VHComplexUnit* unit)
    {
        unit->StartAction(kVHActionGetNextPatrolPoint);
        goal.Step(unit);
        EXPECT_EQ(unit->GetActionID(), kVHActionPrepareToMove);
        return goal.GetCurrentPatrolPoint() != nullptr
                   ? static_cast<long>(goal.GetCurrentPatrolPoint()->mTileX)
                   : -1;
    }

    VHOrderTest::OrderSimulation mSimulation;
    RecordingPresentation mPresentation;
    FixtureClasses mClasses;
    TestScript mScript{FixtureClasses::Get(kFixtureSwordsman),
                       {kVHActionIdle, kVHActionPrepareToMove, kVHActionGetNextPatrolPoint},
                       {}};
    UnitWorld mWorld{16};
    std::vector<VHPPatrolGroup*> mRoutes;
};

TEST_F(VHUGPatrolTest, OpenRoutesTurnAtTheirEndsAndLoopsKeepCircling)
{
    struct Case
    {
        const char* name;
        bool loop;
        std::vector<long> visits;
    };
    const Case cases[] = {
        {"an open route", false, {2, 6, 10, 6, 2, 6, 10}},
        {"a loop", true, {2, 6, 10, 2, 6, 10, 2}},
    };
    for (const Case& c : cases) {
        VHPPatrolGroup* const route = Route({2, 6, 10}, c.loop);
        VHComplexUnit* const unit = Make(1, 4);
        VHUGPatrol goal(route, nullptr, true);
        EXPECT_EQ(goal.GetStartAction(), kVHActionGetNextPatrolPoint);
        goal.Start(unit);
        ASSERT_NE(goal.GetCurrentPatrolPoint(), nullptr) << c.name;
        std::vector<long> visits = {static_cast<long>(goal.GetCurrentPatrolPoint()->mTileX)};
        while (visits.size() < c.visits.size())
            visits.push_back(Next(goal, unit));
        EXPECT_EQ(visits, c.visits) << c.name;
        // Another action than 8020 does not move the goal on.
        unit->StartAction(kVHActionIdle);
        VHComplexUnit* const current = goal.GetCurrentPatrolPoint();
        goal.Step(unit);
        EXPECT_EQ(goal.GetCurrentPatrolPoint(), current) << c.name;
    }

    // A lone point: the unit is sent to it and then stays while it stands on its tile.
    VHPPatrolGroup* const lone = Route({7}, false);
    VHComplexUnit* const unit = Make(3, 3);
    VHUGPatrol goal(lone, nullptr, false);
    goal.Start(unit);
    EXPECT_EQ(Next(goal, unit), 7);
    unit->mTileX = 7;
    unit->mTileY = 2;
    unit->StartAction(kVHActionGetNextPatrolPoint);
    goal.Step(unit);
    EXPECT_EQ(unit->GetActionID(), kVHActionGetNextPatrolPoint);
}

TEST_F(VHUGPatrolTest, AClonePicksUpOnePointBehind)
{
    VHPPatrolGroup* const route = Route({2, 6, 10}, false);
    VHUGPatrol goal(route, route->mPoints[1], true);
    std::unique_ptr<VHUnitGoal> clone(goal.Clone());
    VHUGPatrol& copy = static_cast<VHUGPatrol&>(*clone);
    EXPECT_EQ(copy.GetPatrolGroup(), route);
    EXPECT_EQ(copy.GetCurrentPatrolPoint(), route->mPoints[0]);
    EXPECT_TRUE(copy.mPlayerInitiated);
    // From the first point of an open route the clone starts without a point and walks to it.
    std::unique_ptr<VHUnitGoal> again(copy.Clone());
    EXPECT_EQ(static_cast<VHUGPatrol&>(*again).GetCurrentPatrolPoint(), nullptr);
    EXPECT_EQ(Next(static_cast<VHUGPatrol&>(*again), Make(1, 1)), 2);
}

TEST_F(VHUGPatrolTest, TheRecordFindsRouteAndPointAgainAndAGoalWithoutThemFails)
{
    VHPPatrolGroup* const route = Route({2, 6, 10}, false);
    VHUGPatrol goal(route, route->mPoints[2], true);
    goal.mGoingForward = false;
    const std::vector<uint8_t> bytes = SavedGoalBytes(goal);
    std::unique_ptr<VHUnitGoal> loaded(VHUnitGoal::CreateGoal(kVHGoalPatrol));
    ASSERT_EQ(loaded->Load(2, 0, *BytesReader(bytes)), keseOK);
    ASSERT_EQ(loaded->RepairPointers(2, 0), keseOK);
    VHUGPatrol& copy = static_cast<VHUGPatrol&>(*loaded);
    EXPECT_EQ(copy.GetPatrolGroup(), route);
    EXPECT_EQ(copy.GetCurrentPatrolPoint(), route->mPoints[2]);
    EXPECT_FALSE(copy.mGoingForward);
    EXPECT_EQ(SavedGoalBytes(*loaded), bytes);
    EXPECT_EQ(loaded->GetOutOfSynchChecksum(), goal.GetOutOfSynchChecksum());
    for (size_t length = 0; length < bytes.size(); ++length) {
        std::unique_ptr<VHUnitGoal> cut(VHUnitGoal::CreateGoal(kVHGoalPatrol));
        const std::vector<uint8_t> part(bytes.begin(), bytes.begin() + static_cast<long>(length));
        EXPECT_NE(cut->Load(2, 0, *BytesReader(part)), keseOK) << length;
        EXPECT_NE(cut->RepairPointers(2, 0), keseOK) << length;
    }

    // A route that is not the point owner's, a point that names nobody, and a route saved
    // without points all leave the goal without route and fail the repair.
    const size_t routeAt = bytes.size() - 9;
    const size_t pointAt = bytes.size() - 5;
    struct Case
    {
        const char* name;
        size_t at;
        uint32_t id;
        bool keepsPoint;
    };
    const Case cases[] = {
        {"an unknown route", routeAt, 0x7FFFu, true},
        {"a route without points", routeAt, 0xFFFFFFFFu, true},
        {"an unknown point", pointAt, 0x00FFFFF0u, false},
        {"no point", pointAt, 0xFFFFFFFFu, false},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> damaged = bytes;
        std::memcpy(damaged.data() + c.at, &c.id, sizeof c.id);
        std::unique_ptr<VHUnitGoal> orphan(VHUnitGoal::CreateGoal(kVHGoalPatrol));
        ASSERT_EQ(orphan->Load(2, 0, *BytesReader(damaged)), keseOK) << c.name;
        EXPECT_EQ(orphan->RepairPointers(2, 0), keseNotFound) << c.name;
        VHUGPatrol& lost = static_cast<VHUGPatrol&>(*orphan);
        EXPECT_EQ(lost.GetPatrolGroup(), nullptr) << c.name;
        EXPECT_EQ(lost.GetCurrentPatrolPoint() != nullptr, c.keepsPoint) << c.name;
        // Without a route the start, the checksum and the dump read nothing of one.
        VHComplexUnit* const unit = Make(1, 1);
        lost.Start(unit);
        EXPECT_EQ(lost.GetCurrentPatrolPoint(), nullptr) << c.name;
        EXPECT_EQ(lost.GetOutOfSynchChecksum(), int64_t{0xFFFFFFFF}) << c.name;
        const std::string dump = PrintedText([&](std::FILE* file) { lost.DumpOutOfSynch(file); });
        EXPECT_NE(dump.find("Current Patrol Point #ffffffff\n"), std::string::npos) << c.name;
        UWideString text;
        lost.GetDebugLine(text);
        lost.GetDebugText(text);
    }

    // A route whose points are all gone is saved without its id.
    VHPPatrolGroup* const empty = Route({}, false);
    VHUGPatrol bare(empty, route->mPoints[0], false);
    const std::vector<uint8_t> bareBytes = SavedGoalBytes(bare);
    uint32_t savedRoute = 0;
    std::memcpy(&savedRoute, bareBytes.data() + routeAt, sizeof savedRoute);
    EXPECT_EQ(savedRoute, 0xFFFFFFFFu);
}

} // namespace
